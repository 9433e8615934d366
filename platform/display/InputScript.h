#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/DisplayObject.h"
#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "display/Rectangle.h"

namespace display {

class DisplayHost;

// A scripted run: input played back through the window's own event queue, one
// command after another, frame by frame. Tests drive the real program with it,
// and a bug report can carry the taps that led to a fault.
//
//   wait N            lets N frames pass
//   tap X Y           presses and releases at X, Y of the game area
//   tap-name PATH     the same at the centre of the display object PATH names
//                     (what lies there takes the tap, as under a finger)
//   key CODE          presses and releases a key: its code (192, 16777238 …) or its
//                     name ("escape", "backquote", "return", "a")
//   shot FILE         writes the frame as PNG
//   expect-name PATH  fails the run when PATH names nothing shown
//   wait-name PATH [N]  waits until PATH names something shown that takes
//                     touches (a button once it is enabled); fails after N
//                     frames (default 1800)
//   wait-shown PATH [N] the same for something shown, touches or not
//   tap-name-if PATH [N] waits up to N frames (default 60) for PATH to name
//                     something shown that takes touches and taps it; when
//                     nothing comes, goes on without failing (a message that
//                     shows only on some runs, such as a first-time lesson)
//   locate PATH       tells (through `onLocate`) where PATH is shown, in window
//                     pixels, and the game-area point of its middle that `tap`
//                     takes; fails when it names nothing shown
//   wait-input [N]    waits until a press from outside the script (a mouse
//                     button or key of the window system) is let go; fails after
//                     N frames (default 1800). A test driving the real window from
//                     outside plays its clicks and keys between the script's steps.
//
// A PATH is names joined by '/'; each name is looked for anywhere below the
// previous one, so "map/level_1" finds the first object named "level_1" inside the
// first one named "map". Blank lines and lines starting with '#' are skipped.
struct ScriptCommand {
    enum class Kind { Wait, Tap, TapName, Key, Shot, ExpectName, WaitName, WaitShown, Locate, WaitInput, TapNameIf };
    Kind kind = Kind::Wait;
    int line = 0;
    long frames = 0;   // Wait, WaitName, WaitShown, WaitInput, TapNameIf
    float x = 0, y = 0;  // Tap
    uint32_t keyCode = 0;  // Key
    std::string text;  // TapName, ExpectName, WaitName: the path; Shot: the file
};

// Whether a display object takes touches itself (each tree answers in its own terms).
inline bool takesTouches(const DisplayObject& object) { return object.touchable(); }

// Whether a finger at `global` reaches `node`: the object the root hits there
// lies within the nearest object at or above `node` that listens for touches
// (nothing else covers it there: no overlay, shade or comic on top). An object
// with no listener above it, and another tree, answer by `takesTouches` alone.
inline bool tapReaches(DisplayObject& root, const DisplayObject& node, const Point& global) {
    const DisplayObject* listener = &node;
    while (listener && !listener->hasEventListener("touch")) listener = listener->parent();
    if (!listener || listener == &root) return true;
    for (const DisplayObject* o = root.hitTest(root.globalToLocal(global)); o; o = o->parent())
        if (o == listener) return true;
    return false;
}
template <class Object>
bool tapReaches(Object&, const Object&, const Point&) {
    return true;
}

// Bounds (in the root's global space) of what a name path names below `root`,
// when it and every object above it are shown (and, with `touchable`, take
// touches). Works on either display tree: `Container` is the tree's container class.
template <class Container, class Object>
std::optional<Rectangle> boundsOfNamePath(Object& root, const std::string& path, bool touchable = false) {
    // Depth-first: the first object named `name` at or below `node` that is shown.
    auto findNamed = [](auto& self, Object& node, const std::string& name) -> Object* {
        if (!node.visible()) return nullptr;
        if (node.name() == name) return &node;
        if (auto* container = dynamic_cast<Container*>(&node))
            for (int i = 0; i < container->numChildren(); ++i)
                if (auto child = container->getChildAt(i))
                    if (Object* found = self(self, *child, name)) return found;
        return nullptr;
    };
    Object* node = &root;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!name.empty()) {
            Object* found = nullptr;
            // Below the previous name, not the previous object itself.
            if (auto* container = dynamic_cast<Container*>(node))
                for (int i = 0; i < container->numChildren() && !found; ++i)
                    if (auto child = container->getChildAt(i)) found = findNamed(findNamed, *child, name);
            if (!found) return std::nullopt;
            node = found;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (node == &root) return std::nullopt;
    for (auto* up = node; up; up = up->parent())
        if (!up->visible() || (touchable && !takesTouches(*up))) return std::nullopt;
    const auto bounds = node->getBounds(nullptr);
    // A tap lands in the middle, as `tap-name` puts it: it must reach the object there.
    if (touchable && !tapReaches(root, *node, Point{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2}))
        return std::nullopt;
    return bounds;
}

// Reads a script; on a fault answers nothing and sets `error` to "line N: …".
std::optional<std::vector<ScriptCommand>> parseInputScript(const std::string& text, std::string* error);

// The key code a key name stands for (the codes the window reports), or 0.
uint32_t keyCodeForName(const std::string& name);

// Plays a parsed script into a host, a command at a time; `stepFrame` is called
// once before each frame the host runs.
class ScriptPlayer {
public:
    struct Hooks {
        // Game-area point → stage point (default: the same point).
        std::function<Point(Point)> gameToStage;
        // Its inverse, stage point → game-area point (default: the same point).
        std::function<Point(Point)> stageToGame;
        // Finds a named object outside the stage's tree (for example a second
        // display tree drawn over it): its bounds in stage points when shown
        // (and, with `touchable`, when it takes touches).
        std::function<std::optional<Rectangle>(const std::string& path, bool touchable)> findElsewhere;
        // Told of each command as it starts, for the run's log.
        std::function<void(const ScriptCommand&)> onCommand;
        // Where a `locate` found its object: the bounds in window pixels, and the
        // game-area point of its middle, as `tap` takes it.
        std::function<void(const std::string& path, const Rectangle& window, Point tap)> onLocate;
    };

    ScriptPlayer(DisplayHost& host, std::vector<ScriptCommand> commands, Hooks hooks);

    // Runs the commands due before the next frame. False once the script failed.
    bool beforeFrame();
    bool finished() const { return next_ >= commands_.size() && pendingRelease_ == 0 && waitLeft_ == 0; }
    bool failed() const { return !error_.empty(); }
    // "line N: …" of the command that failed.
    const std::string& error() const { return error_; }

private:
    bool fail(const ScriptCommand& c, const std::string& why);
    std::optional<Rectangle> find(const std::string& path, bool touchable = false) const;
    void pressAt(Point stagePoint);

    DisplayHost& host_;
    std::vector<ScriptCommand> commands_;
    Hooks hooks_;
    size_t next_ = 0;
    long waitLeft_ = 0;
    long waitedFor_ = 0;
    // The window's count of outside releases when a `wait-input` began.
    long inputBefore_ = 0;
    // A tap is pressed in one frame and released in the next, as a finger would.
    int pendingRelease_ = 0;
    Point releaseAt_{};
    uint32_t releaseKey_ = 0;
    std::string error_;
};

}  // namespace display
