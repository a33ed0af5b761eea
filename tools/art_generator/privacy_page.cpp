// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The privacy page for parents: plain words, plain HTML, nothing loaded from
// anywhere else, so it reads the same in any simple rich-text view.
#include "families.h"

namespace art {

// Returns the whole page as fixed bytes, with no input and no state, and main writes them
// unchanged into the --share folder. The text makes promises about the game and names its settings
// path, its picture folder and the Ctrl+S key, so a change to one of those in the game needs the
// same change here. The colours sit in style attributes on the tags, so a new heading needs its
// own copy of the attribute.
QByteArray PrivacyPage()
{
    // In a raw string, quotes, backslashes and line breaks are kept as typed, so nothing is
    // escaped for C++. The literal ends at the first closing bracket directly followed by a double
    // quote, so that pair must not occur in the text. HTML's own rules still hold: a literal
    // ampersand or less-than sign has to be written as an entity. The page declares utf-8, so
    // accented letters must be stored in that encoding. The doctype follows the opening bracket at
    // once, which keeps it the first thing in the file.
    return QByteArray(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>"Curlywink" Privacy Policy</title>
</head>
<body style="background-color:#FFF0F3; color:#4A364E; font-family:sans-serif;">
<h1 style="color:#C85A9A;">"Curlywink" Privacy Policy</h1>
<p>Curlywink is a dress-up game for young children. This page tells parents, in plain words,
what the game does with information. The short answer: <b>it keeps nothing about your child
and sends nothing anywhere.</b></p>

<h2 style="color:#C85A9A;">What the game collects</h2>
<p>Nothing. The game does not collect, store or share any personal information. There are no
accounts, no sign-ins, no names or ages asked for, no analytics and no tracking.</p>

<h2 style="color:#C85A9A;">Network</h2>
<p>The game never connects to the internet or to any other computer. It works completely
offline. There are no advertisements and no in-game purchases.</p>

<h2 style="color:#C85A9A;">The camera</h2>
<p>Camera mode is only used when the player turns it on. The camera picture is shown live
inside the game, and a photo taken in the game is shown only inside the game window while
it runs. Camera pictures and photos are <b>never saved to a file and never sent
anywhere</b>; they are gone when camera mode ends or the game closes. A picture of the doll
saved by a parent (below) never holds anything from the camera.</p>

<h2 style="color:#C85A9A;">What the game writes</h2>
<p>The game writes only two kinds of file, both on this computer and nowhere else.</p>
<p><b>The settings file.</b> When the game closes it remembers the outfit the doll was
wearing (the numbers of the chosen hairstyle, dress and other items), so the doll is dressed
the same way next time, in one small text file:</p>
<p><code>~/.config/Tavenkor/Curlywink.ini</code></p>
<p>(If the <code>XDG_CONFIG_HOME</code> setting is used on your computer, the file is in
<code>Tavenkor/Curlywink.ini</code> inside that folder instead.)</p>
<p><b>Pictures you save.</b> A parent can keep a picture of the dressed doll by pressing
<b>Ctrl+S</b> while playing; there is no button for it on the screen. The picture shows
only the doll on the game's own background, never a camera picture or a photo. It goes into
your Pictures folder, in a folder of its own, as a PNG file named by the date and time:</p>
<p><code>~/Pictures/Curlywink/</code></p>
<p>The game says where it put each picture. Nothing is saved unless Ctrl+S is pressed.</p>

<h2 style="color:#C85A9A;">How to remove it</h2>
<p>Close the game and delete the file <code>Curlywink.ini</code> from the folder above, for
example in a terminal with:</p>
<p><code>rm ~/.config/Tavenkor/Curlywink.ini</code></p>
<p>The game then simply starts with its default outfit. Saved pictures are yours to keep or
delete like any other picture, for example with <code>rm -r ~/Pictures/Curlywink</code>.
Removing the game, this file and that folder removes everything the game ever wrote.</p>

<h2 style="color:#C85A9A;">Questions</h2>
<p>This policy may only change with a new version of the game, and any new version will say
so on this page. If this page and the game ever disagree, the game does less, never more.</p>
</body>
</html>
)");
}

}  // namespace art
