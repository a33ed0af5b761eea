// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Taps a window as a player does and times each tap until the X server is
// told that the window's pixels changed, for bench/tap_bench.sh:
//   curlywink_tap_bench game WINDOW TARGETS [TAPS]
//     the game's window at 1920 x 1080, its controls where TARGETS (the
//     output of curlywink_window_targets) lays them: hairstyle taps on the
//     first page shown, four arrow taps, accessory (mask) taps, Tools taps.
//   curlywink_tap_bench reference WINDOW X Y W H [TAPS]
//     a reference window (curlywink_idle_probe tap) whose every tap repaints
//     the rectangle X Y W H.
//   curlywink_tap_bench frames WINDOW SECONDS
//     no tap: the frames the window shows over SECONDS, for bench/idle_bench.sh.
// A tap is a pointer move, a press (and its frame) and, 80 ms later, a
// release through XTest; the clock runs from the release's request to the
// first damage event the server reports for the window in the part that
// answers (the doll above the strip, the cards, the menu), read on this program's own
// connection (XDamage, raw rectangles). Between taps the window is left
// until it has been still for a while, as a child waits for what a tap does.
// Prints one line per kind: "KIND p90 P median M worst W ms (N taps) area WxH".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Meets(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool Inside(const Rect& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
    Rect United(const Rect& o) const
    {
        if (w <= 0 || h <= 0)
            return o;
        const int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(x + w, o.x + o.w) - l, std::max(y + h, o.y + o.h) - t};
    }
    Rect Centred() const { return {x - w / 2, y - h / 2, w, h}; }
};

struct Seen {
    double at;
    Rect area;
};

class Player {
public:
    Player(Display* display, Window window) : display_(display), window_(window)
    {
        int error_base = 0;
        if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) {
            std::fprintf(stderr, "the X server has no DAMAGE extension\n");
            std::exit(1);
        }
        int a, b, c, d;
        if (!XTestQueryExtension(display_, &a, &b, &c, &d)) {
            std::fprintf(stderr, "the X server has no XTEST extension\n");
            std::exit(1);
        }
        damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
        Window child;
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &origin_x_, &origin_y_, &child);
        XSync(display_, False);
    }

    // Damage events that arrive within `ms` (all of them, in order).
    std::vector<Seen> Collect(double ms)
    {
        std::vector<Seen> seen;
        const double until = NowMs() + ms;
        for (;;) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == damage_event_ + XDamageNotify) {
                    const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    seen.push_back({NowMs(), {d.area.x, d.area.y, d.area.width, d.area.height}});
                }
            }
            const double left = until - NowMs();
            if (left <= 0)
                return seen;
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, int(left) + 1);
        }
    }

    // Waits until nothing is drawn for `still_ms` (or `longest_ms` passed).
    void WaitStill(double still_ms = 300, double longest_ms = 8000)
    {
        const double give_up = NowMs() + longest_ms;
        while (NowMs() < give_up)
            if (Collect(still_ms).empty())
                return;
    }

    void Move(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, origin_x_ + x, origin_y_ + y, CurrentTime);
        XFlush(display_);
    }
    void Button(bool press)
    {
        XTestFakeButtonEvent(display_, 1, press ? True : False, CurrentTime);
        XFlush(display_);
    }

    // Up to the release, then the release sent: its moment.
    double TapUpToRelease(int x, int y)
    {
        Move(x, y);
        Collect(60);
        Button(true);
        Collect(80);  // the press's own frame (a card or an icon swells)
        const double at = NowMs();
        Button(false);
        return at;
    }

    // A tap, not timed; then the window left until it is still.
    void Tap(int x, int y)
    {
        TapUpToRelease(x, y);
        WaitStill();
    }

    // A timed tap: milliseconds from the release to the first damage that
    // meets `answer`. -1 when none came within 3 s. `area` gets what that first frame
    // damaged (its events within 2 ms).
    double TimedTap(int x, int y, const Rect& answer, Rect* area)
    {
        const double released = TapUpToRelease(x, y);
        double answered = -1;
        *area = {};
        while (answered < 0 && NowMs() - released < 3000) {
            for (const Seen& d : Collect(5)) {
                if (answered < 0 && d.area.Meets(answer))
                    answered = d.at;
                if (answered >= 0 && d.at - answered <= 2 && d.area.Meets(answer))
                    *area = area->United(d.area);
            }
        }
        if (answered >= 0)
            for (const Seen& d : Collect(2))
                if (d.at - answered <= 2 && d.area.Meets(answer))
                    *area = area->United(d.area);
        WaitStill();
        return answered < 0 ? -1 : answered - released;
    }

    // A tap on the Tools icon: from the release to its first frame, and to
    // the first frame that draws outside what the first one drew (an icon
    // has come out from under the Tools icon).
    void ToolsTap(int x, int y, double* first, double* flight, Rect* area)
    {
        const double released = TapUpToRelease(x, y);
        *first = *flight = -1;
        *area = {};
        while (*flight < 0 && NowMs() - released < 3000) {
            for (const Seen& d : Collect(4)) {
                if (*first < 0)
                    *first = d.at - released;
                if (d.at - released - *first <= 2)
                    *area = area->United(d.area);
                else if (*flight < 0 && !d.area.Inside(*area))
                    *flight = d.at - released;
            }
        }
        WaitStill();
    }

    // The pixels of `r` as the server holds them.
    std::vector<unsigned long> Pixels(const Rect& r)
    {
        XImage* image = XGetImage(display_, window_, r.x, r.y, unsigned(r.w), unsigned(r.h), AllPlanes, ZPixmap);
        std::vector<unsigned long> pixels;
        if (!image)
            return pixels;
        pixels.reserve(std::size_t(r.w) * std::size_t(r.h));
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                pixels.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return pixels;
    }

    // An arrow tap: from the release to the first damage in `cards`, and to
    // the first frame in which their pixels differ from before the tap.
    void ArrowTap(int x, int y, const Rect& cards, double* first_damage, double* first_move)
    {
        const std::vector<unsigned long> before = Pixels(cards);
        const double released = TapUpToRelease(x, y);
        *first_damage = *first_move = -1;
        while (*first_move < 0 && NowMs() - released < 3000) {
            bool in_cards = false;
            for (const Seen& d : Collect(4))
                if (d.area.Meets(cards)) {
                    in_cards = true;
                    if (*first_damage < 0)
                        *first_damage = d.at - released;
                }
            if (in_cards && Pixels(cards) != before)
                *first_move = NowMs() - released;
        }
        WaitStill();
    }

private:
    Display* display_;
    Window window_;
    Damage damage_ = 0;
    int damage_event_ = 0;
    int origin_x_ = 0, origin_y_ = 0;
};

struct Figures {
    double p90 = -1, median = -1, worst = -1;
    int count = 0;
};

Figures Summarise(std::vector<double> ms)
{
    std::erase_if(ms, [](double v) { return v < 0; });
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    // The nearest rank: at least 90 % of the taps took this long or less.
    const std::size_t rank = (ms.size() * 9 + 9) / 10;
    return {ms[rank - 1], ms[ms.size() / 2], ms.back(), int(ms.size())};
}

void Report(const char* kind, const std::vector<double>& ms, const Rect& area, int missed)
{
    const Figures f = Summarise(ms);
    std::printf("%-28s p90 %6.1f  median %6.1f  worst %6.1f ms  (%d taps, %d unanswered)  area %dx%d\n", kind, f.p90,
                f.median, f.worst, f.count, missed, area.w, area.h);
    std::fflush(stdout);
}

int Missed(const std::vector<double>& ms)
{
    return int(std::count_if(ms.begin(), ms.end(), [](double v) { return v < 0; }));
}

// "CardFace3" -> its centre and size on the play screen, from the targets' lines.
std::map<std::string, Rect> ReadTargets(const char* path, const std::string& screen)
{
    std::map<std::string, Rect> targets;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string size, on, name;
        Rect r;
        words >> size >> on >> name >> r.x >> r.y >> r.w >> r.h;
        if (words && on == screen)
            targets[name] = r;
    }
    return targets;
}

int Game(Player& player, const char* targets_path, int taps)
{
    auto play = ReadTargets(targets_path, "play");
    for (const char* name : {"CardFace0", "CardFace1", "CardFace8", "CardFace9", "OutputImageLayer3D",
                             "ToolsIconRectangle"})
        if (!play.count(name)) {
            std::fprintf(stderr, "no %s in %s\n", name, targets_path);
            return 1;
        }
    const Rect first_card = play["CardFace1"].Centred();
    const Rect cards = first_card.United(play["CardFace8"].Centred());
    // The doll above the strip: the doll's layer reaches down behind the cards,
    // and a tapped card's own frame is not the doll's answer.
    Rect doll = play["OutputImageLayer3D"].Centred();
    doll.h = std::min(doll.h, cards.y - first_card.h / 4 - doll.y);
    const auto card = [&](int slot) { return play["CardFace" + std::to_string(slot)]; };
    player.WaitStill(500, 20000);

    // Hairstyles: the page the game opens on.
    std::vector<double> hair;
    Rect hair_area, area;
    for (int i = 0; i < taps; ++i) {
        const Rect c = card(1 + i % 8);
        hair.push_back(player.TimedTap(c.x, c.y, doll, &area));
        if (i == 0)
            hair_area = area;
    }

    // Four pages on, to the second page of masks; each turn timed.
    std::vector<double> turn_damage, turn_move;
    for (int i = 0; i < 4; ++i) {
        double damage = -1, move = -1;
        player.ArrowTap(card(9).x, card(9).y, cards, &damage, &move);
        turn_damage.push_back(damage);
        turn_move.push_back(move);
    }

    std::vector<double> accessory;
    Rect accessory_area;
    for (int i = 0; i < taps; ++i) {
        const Rect c = card(1 + i % 8);
        accessory.push_back(player.TimedTap(c.x, c.y, doll, &area));
        if (i == 0)
            accessory_area = area;
    }

    // Tools: the tap that opens the menu is timed, the one that closes it not.
    const Rect tools_icon = play["ToolsIconRectangle"];
    std::vector<double> tools_first, tools_flight;
    Rect tools_area;
    for (int i = 0; i < taps; ++i) {
        double first = -1, flight = -1;
        player.ToolsTap(tools_icon.x, tools_icon.y, &first, &flight, &area);
        tools_first.push_back(first);
        tools_flight.push_back(flight);
        if (i == 0)
            tools_area = area;
        player.Tap(tools_icon.x, tools_icon.y);
    }

    Report("hairstyle tap", hair, hair_area, Missed(hair));
    Report("accessory tap", accessory, accessory_area, Missed(accessory));
    Report("Tools tap, first frame", tools_first, tools_area, Missed(tools_first));
    Report("Tools tap, first flight", tools_flight, {}, Missed(tools_flight));
    Report("arrow tap, cards drawn", turn_damage, {}, Missed(turn_damage));
    Report("arrow tap, first card moves", turn_move, {}, Missed(turn_move));
    return 0;
}

// Frames the window shows while nobody touches it: damage events closer than
// 4 ms to the one before are parts of the same frame. The server reports the
// whole window once as the damage is made; that report, in the first 50 ms,
// is no frame.
int Frames(Player& player, double seconds)
{
    player.Collect(50);
    const std::vector<Seen> seen = player.Collect(seconds * 1000.0);
    int frames = 0;
    double last = -1e9;
    for (const Seen& s : seen) {
        if (s.at - last > 4.0)
            ++frames;
        last = s.at;
    }
    std::printf("%.1f frames/s (%d in %.0f s)\n", frames / seconds, frames, seconds);
    return 0;
}

int Reference(Player& player, const Rect& answer, int taps)
{
    player.WaitStill(300, 10000);
    std::vector<double> ms;
    Rect area;
    for (int i = 0; i < taps; ++i)
        ms.push_back(player.TimedTap(answer.x + answer.w / 2, answer.y + answer.h / 2, answer, &area));
    Report("reference repaint", ms, area, Missed(ms));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc < 4 || (mode != "game" && mode != "reference" && mode != "frames") ||
        (mode == "reference" && argc < 7)) {
        std::fprintf(stderr, "usage: curlywink_tap_bench game WINDOW TARGETS [TAPS]\n"
                             "       curlywink_tap_bench reference WINDOW X Y W H [TAPS]\n"
                             "       curlywink_tap_bench frames WINDOW SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window window = Window(std::strtoul(argv[2], nullptr, 0));
    Player player(display, window);
    int result = 0;
    if (mode == "game") {
        result = Game(player, argv[3], argc > 4 ? std::atoi(argv[4]) : 30);
    } else if (mode == "frames") {
        result = Frames(player, std::max(1.0, std::atof(argv[3])));
    } else {
        const Rect answer{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
        result = Reference(player, answer, argc > 7 ? std::atoi(argv[7]) : 30);
    }
    XCloseDisplay(display);
    return result;
}
