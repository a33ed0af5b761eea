// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// What a window manager does to a window, for the scripts that drive the real
// game from outside:
//   curlywink_x11_probe close WINDOW
//     asks the window to close as its close button does (WM_DELETE_WINDOW).
//   curlywink_x11_probe watch WINDOW
//     pings the window as a window manager does (_NET_WM_PING) every 20 ms
//     until the window goes or the probe gets SIGTERM or SIGINT. The game
//     answers from its event loop, so an answer that takes long is the time
//     the game's thread was held (a long frame or anything else). Each answer
//     over 50 ms is printed as "stall MS at SECONDS", and at the end
//     "pings N stalls M longest MS". A window that goes first says "window gone at SECONDS".
//   curlywink_x11_probe settle WINDOW SECONDS
//     waits up to SECONDS for the game to answer two pings in a row: by then
//     it has taken every tap and key sent before (the X server hands them over
//     in order). "settled after S s" (status 0) or "no answer in S s" (1).
//   curlywink_x11_probe cover WINDOW SECONDS
//     puts a window of its own over WINDOW, says "covered", and waits up to
//     SECONDS for WINDOW to come back above it, as a game brought to the
//     front does: "forward after S s" (status 0) or "still covered" (1).
// WINDOW is a window id as xdotool prints it (decimal or 0x hex).
#include <xcb/xcb.h>

#include <poll.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr long kStallMs = 50;
constexpr long kPingEveryMs = 20;

volatile std::sig_atomic_t stop_asked = 0;

extern "C" void OnStop(int)
{
    stop_asked = 1;
}

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void SendProtocol(xcb_connection_t* c, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t protocol, uint32_t stamp)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = protocol;
    event.data.data32[1] = stamp;
    event.data.data32[2] = window;
    // No mask: the event goes to the client that made the window. Waited for:
    // a request still unread when the probe hangs up may be dropped by the server.
    std::free(xcb_request_check(
        c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event))));
}

bool WindowExists(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool exists = reply != nullptr;
    std::free(reply);
    return exists;
}

int Watch(xcb_connection_t* c, xcb_screen_t* screen, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t ping)
{
    // The answer goes to the root window, to those who watch its structure.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    const double start = NowMs();
    long pings = 0, stalls = 0;
    double longest = 0;
    uint32_t stamp = 1;
    double sent = NowMs();
    SendProtocol(c, window, protocols, ping, stamp);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    double last_check = sent;
    while (!stop_asked && !xcb_connection_has_error(c)) {
        ::poll(&fd, 1, 10);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (reply->data.data32[0] == ping && reply->data.data32[1] == stamp) {
                    const double now = NowMs();
                    const double took = now - sent;
                    ++pings;
                    longest = took > longest ? took : longest;
                    if (took > kStallMs) {
                        ++stalls;
                        std::printf("stall %.0f at %.1f\n", took, (sent - start) / 1000.0);
                        std::fflush(stdout);
                    }
                    ++stamp;
                    sent = -1;
                }
            }
            std::free(event);
        }
        const double now = NowMs();
        if (sent < 0 && !stop_asked) {
            ::poll(nullptr, 0, int(kPingEveryMs));
            sent = NowMs();
            SendProtocol(c, window, protocols, ping, stamp);
        } else if (now - last_check > 1000) {
            // A window that is gone answers nothing: that is the end, not a stall.
            last_check = now;
            if (!WindowExists(c, window)) {
                std::printf("window gone at %.1f\n", (now - start) / 1000.0);
                break;
            }
        }
    }
    // A ping still unanswered as the watch ends is a stall too: the game may be held right now.
    if (sent > 0 && NowMs() - sent > kStallMs) {
        ++stalls;
        std::printf("stall %.0f at %.1f (unanswered when the watch ended)\n", NowMs() - sent, (sent - start) / 1000.0);
    }
    std::printf("pings %ld stalls %ld longest %.0f\n", pings, stalls, longest);
    return 0;
}

int Settle(xcb_connection_t* c, xcb_screen_t* screen, xcb_window_t window, xcb_atom_t protocols, xcb_atom_t ping,
           double seconds)
{
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // Stamps of its own, apart from a watch's on the same window (those count up from 1).
    uint32_t stamp = 0x80000000u;
    int answered = 0;
    const double start = NowMs();
    SendProtocol(c, window, protocols, ping, stamp);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (answered < 2 && NowMs() - start < seconds * 1000 && !xcb_connection_has_error(c)) {
        ::poll(&fd, 1, 50);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && reply->data.data32[0] == ping
                && reply->data.data32[1] == stamp) {
                ++answered;
                ++stamp;
                if (answered < 2)
                    SendProtocol(c, window, protocols, ping, stamp);
            }
            std::free(event);
        }
    }
    if (answered < 2) {
        std::printf("no answer in %.0f s\n", seconds);
        return 1;
    }
    std::printf("settled after %.1f s\n", (NowMs() - start) / 1000.0);
    return 0;
}

// Where `window` lies among the root window's children, bottom first; -1 when it is not one.
int StackPlace(xcb_connection_t* c, xcb_window_t root, xcb_window_t window)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return -1;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    int place = -1;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        if (children[i] == window)
            place = i;
    std::free(tree);
    return place;
}

int Cover(xcb_connection_t* c, xcb_screen_t* screen, xcb_window_t window, double seconds)
{
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, screen->root, 0, 0), nullptr);
    if (!geometry || !at) {
        std::fprintf(stderr, "no such window\n");
        std::free(geometry);
        std::free(at);
        return 2;
    }
    // Left alone by a window manager, so it stays where it is put: over the game.
    const xcb_window_t cover = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, screen->root, at->dst_x, at->dst_y, geometry->width,
                      geometry->height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    std::free(geometry);
    std::free(at);
    xcb_map_window(c, cover);
    const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(c, cover, XCB_CONFIG_WINDOW_STACK_MODE, above);
    xcb_flush(c);
    if (StackPlace(c, screen->root, window) < 0) {
        std::fprintf(stderr, "the window is not a top-level window\n");
        return 2;
    }
    std::printf("covered\n");
    std::fflush(stdout);
    const double start = NowMs();
    int status = 1;
    while (NowMs() - start < seconds * 1000) {
        const int place = StackPlace(c, screen->root, window);
        if (place < 0) {
            std::printf("the window went\n");
            break;
        }
        if (place > StackPlace(c, screen->root, cover)) {
            std::printf("forward after %.1f s\n", (NowMs() - start) / 1000.0);
            status = 0;
            break;
        }
        ::poll(nullptr, 0, 50);
    }
    if (status != 0)
        std::printf("still covered after %.0f s\n", seconds);
    xcb_destroy_window(c, cover);
    xcb_flush(c);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool cover = argc == 4 && std::strcmp(argv[1], "cover") == 0;
    const bool settle = argc == 4 && std::strcmp(argv[1], "settle") == 0;
    if (!cover && !settle
        && (argc != 3 || (std::strcmp(argv[1], "close") != 0 && std::strcmp(argv[1], "watch") != 0))) {
        std::fprintf(stderr, "usage: %s close|watch WINDOW, or cover|settle WINDOW SECONDS\n", argv[0]);
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[2], nullptr, 0));
    int screen_number = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen_number; ++i)
        xcb_screen_next(&screens);
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    int status = 0;
    if (cover)
        status = Cover(c, screens.data, window, std::strtod(argv[3], nullptr));
    else if (settle)
        status = Settle(c, screens.data, window, protocols, Atom(c, "_NET_WM_PING"), std::strtod(argv[3], nullptr));
    else if (std::strcmp(argv[1], "close") == 0)
        SendProtocol(c, window, protocols, Atom(c, "WM_DELETE_WINDOW"), XCB_CURRENT_TIME);
    else
        status = Watch(c, screens.data, window, protocols, Atom(c, "_NET_WM_PING"));
    xcb_disconnect(c);
    return status;
}
