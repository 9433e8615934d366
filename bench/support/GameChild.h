#pragma once

// Pieces shared by the benchmarks that run the whole game in a child process of
// their own: the window they open, the peak memory they report, and a tap a
// player's finger would make on a named object.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "display/DisplayHost.h"
#include "display/InputScript.h"
#include "display/Stage.h"

namespace bench {

// The window every game benchmark opens: the game's default size, no vsync (the
// offscreen surface has none to wait for).
inline display::DisplayHostOptions gameWindowOptions() {
    display::DisplayHostOptions o;
    o.window.width = 1152;
    o.window.height = 720;
    o.window.vsync = false;
    return o;
}

// Peak resident memory of this process so far, in KiB (0 when unknown).
inline long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The centre of the shown object named `name`, when a tap there reaches it (or
// a part of it) through the stage's hit test: nothing covers it and nothing on
// its way up refuses touches.
inline std::optional<display::Point> tappable(display::DisplayHost& host, const std::string& name) {
    const auto bounds =
        display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(host.stage(), name);
    if (!bounds) return std::nullopt;
    const display::Point centre{bounds->x + bounds->width / 2, bounds->y + bounds->height / 2};
    const std::string last = name.substr(name.rfind('/') + 1);
    for (display::DisplayObject* hit = host.stage().hitTest(centre); hit; hit = hit->parent())
        if (hit->name() == last) return centre;
    return std::nullopt;
}

// Pressed and let go as a player's finger would, through the window, one frame
// (`frame`) between the two.
inline void tapThrough(display::DisplayHost& host, display::Point stagePoint, const std::function<void()>& frame) {
    const display::Point p = host.stageToWindow(stagePoint.x, stagePoint.y);
    host.window().postPointer(true, p.x, p.y);
    frame();
    host.window().postPointer(false, p.x, p.y);
}

}  // namespace bench
