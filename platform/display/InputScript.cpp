/*
 * Drives the running program from a text script, one command to a line. The parser checks the
 * whole text first and yields either the full list of commands or nothing and a message with the
 * line number. The player is then called once before each frame and works through the list,
 * posting pointer and key events to the host's window and looking up display objects by name path.
 * Its state between frames is the next command, the frames left to wait, the count of looks at an
 * awaited thing and a press still to be let go. Checks, pictures and lookups take no frame, while
 * presses and waits end the call.
 */
#include "display/InputScript.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "display/DisplayHost.h"
#include "display/DisplayObjectContainer.h"
#include "display/KeyboardEvent.h"

namespace display {

namespace {

// A script is a hand-written text: these bounds keep a damaged or hostile one
// from making the run allocate or wait without end.
constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;
constexpr size_t kMaxCommands = 100000;
constexpr long kMaxWaitFrames = 10'000'000;
constexpr long kDefaultWaitNameFrames = 1800;
constexpr long kDefaultTapIfFrames = 60;
constexpr float kMaxCoordinate = 100000;

// Accepts plain digits only, so a sign, a point or a blank is refused. The length limit comes
// before the conversion and keeps very long digit strings from reaching it. The result is written
// even when it turns out to be over max, so callers must go by the return value.
bool wholeNumber(const std::string& s, long max, long& out) {
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return out <= max;
}

// The whole word must be a number: "435px" leaves end on the "p" and is refused. An empty word
// needs its own test, as strtof stops at its terminator just as after a good number. The range is
// written as a negated "inside" test so that NaN, for which every comparison is false, is refused
// too.
bool coordinate(const std::string& s, float& out) {
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (s.empty() || !end || *end || !(v >= -kMaxCoordinate && v <= kMaxCoordinate)) return false;
    out = v;
    return true;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Names match in any case. Letters give the code of their capital, so "a" and "A" are both 65, and
// digits give their character code, so "5" is 53. An unknown name gives 0, which callers take as
// "no such key".
uint32_t keyCodeForName(const std::string& raw) {
    const std::string name = lower(raw);
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(std::toupper(c));
        if (c >= '0' && c <= '9') return static_cast<uint32_t>(c);
        if (c == '`') return Keyboard::BACKQUOTE;
        if (c == ' ') return Keyboard::SPACE;
    }
    static const struct { const char* name; uint32_t code; } kNames[] = {
        {"escape", Keyboard::BACK}, {"back", Keyboard::BACK}, {"return", Keyboard::ENTER}, {"enter", Keyboard::ENTER},
        {"backquote", Keyboard::BACKQUOTE}, {"space", Keyboard::SPACE}, {"tab", Keyboard::TAB},
        {"backspace", Keyboard::BACKSPACE}, {"left", Keyboard::LEFT}, {"right", Keyboard::RIGHT},
        {"up", Keyboard::UP}, {"down", Keyboard::DOWN}, {"menu", Keyboard::MENU}, {"delete", Keyboard::DELETE_KEY},
        {"home", Keyboard::HOME}, {"end", Keyboard::END},
    };
    for (const auto& n : kNames)
        if (name == n.name) return n.code;
    // A lone "f" was already answered as a letter. "f12" becomes F1 + 11, while "f0" and "f13"
    // fall through to 0.
    if (name.size() >= 2 && name[0] == 'f') {
        long n = 0;
        if (wholeNumber(name.substr(1), 12, n) && n >= 1) return Keyboard::F1 + static_cast<uint32_t>(n - 1);
    }
    return 0;
}

// Stops at the first bad line and gives back no partial list, so a script with an error near its
// end does not start at all. The error pointer may be null.
std::optional<std::vector<ScriptCommand>> parseInputScript(const std::string& text, std::string* error) {
    auto failed = [&](int line, const std::string& why) -> std::optional<std::vector<ScriptCommand>> {
        if (error) *error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    if (text.size() > kMaxScriptBytes) return failed(0, "the script is larger than 4 MiB");
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Words are never empty, so the first character can be read once there is a word. A "#"
        // starts a comment only as the first word; after a command it counts as a further
        // argument.
        if (w.empty() || w[0][0] == '#') continue;
        if (out.size() >= kMaxCommands) return failed(lineNo, "more than 100000 commands");
        ScriptCommand c;
        c.line = lineNo;
        const std::string& verb = w[0];
        const size_t args = w.size() - 1;
        if (verb == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (args != 1 || !wholeNumber(w[1], kMaxWaitFrames, c.frames))
                return failed(lineNo, "wait takes a number of frames, as in \"wait 30\"");
        } else if (verb == "tap") {
            c.kind = ScriptCommand::Kind::Tap;
            if (args != 2 || !coordinate(w[1], c.x) || !coordinate(w[2], c.y))
                return failed(lineNo, "tap takes two numbers of the game area, as in \"tap 435 335\"");
        } else if (verb == "tap-name" || verb == "expect-name" || verb == "wait-name" || verb == "wait-shown" ||
                   verb == "locate" || verb == "tap-name-if") {
            c.kind = verb == "tap-name"      ? ScriptCommand::Kind::TapName
                     : verb == "expect-name" ? ScriptCommand::Kind::ExpectName
                     : verb == "locate"      ? ScriptCommand::Kind::Locate
                     : verb == "wait-shown"  ? ScriptCommand::Kind::WaitShown
                     : verb == "tap-name-if" ? ScriptCommand::Kind::TapNameIf
                                             : ScriptCommand::Kind::WaitName;
            const bool waits = c.kind == ScriptCommand::Kind::WaitName || c.kind == ScriptCommand::Kind::WaitShown ||
                               c.kind == ScriptCommand::Kind::TapNameIf;
            // Only the commands that wait take a second word, their limit in frames. As words are
            // split at blanks, a path cannot contain one.
            const size_t most = waits ? 2 : 1;
            if (args < 1 || args > most) return failed(lineNo, verb + " takes the path of a display object");
            c.text = w[1];
            // The default goes in first and is overwritten when the line gives its own limit.
            c.frames = c.kind == ScriptCommand::Kind::TapNameIf ? kDefaultTapIfFrames : kDefaultWaitNameFrames;
            if (args == 2 && !wholeNumber(w[2], kMaxWaitFrames, c.frames))
                return failed(lineNo, verb + "'s limit is a number of frames");
        } else if (verb == "wait-input") {
            c.kind = ScriptCommand::Kind::WaitInput;
            c.frames = kDefaultWaitNameFrames;
            if (args > 1 || (args == 1 && !wholeNumber(w[1], kMaxWaitFrames, c.frames)))
                return failed(lineNo, "wait-input's limit is a number of frames");
        } else if (verb == "key") {
            c.kind = ScriptCommand::Kind::Key;
            long code = 0;
            if (args != 1) return failed(lineNo, "key takes one key code or key name");
            // A single digit is the key of that name, not a code: "key 5" presses the 5 key (code
            // 53), while "key 13" sends code 13. A result of 0 is refused below, and the player
            // relies on that, since it reads a release key of 0 as a pointer press.
            c.keyCode = wholeNumber(w[1], 0x7fffffff, code) && w[1].size() > 1 ? static_cast<uint32_t>(code)
                                                                               : keyCodeForName(w[1]);
            if (c.keyCode == 0) return failed(lineNo, "no key is named \"" + w[1] + "\"");
        } else if (verb == "shot") {
            c.kind = ScriptCommand::Kind::Shot;
            if (args != 1) return failed(lineNo, "shot takes the file to write");
            c.text = w[1];
        } else {
            return failed(lineNo, "unknown command \"" + verb +
                                      "\" (wait, tap, tap-name, tap-name-if, key, shot, expect-name, wait-name, wait-shown, locate, wait-input)");
        }
        out.push_back(std::move(c));
    }
    return out;
}

ScriptPlayer::ScriptPlayer(DisplayHost& host, std::vector<ScriptCommand> commands, Hooks hooks)
    : host_(host), commands_(std::move(commands)), hooks_(std::move(hooks)) {}

// The host's own stage is asked first; the hook is consulted only when nothing there matches.
std::optional<Rectangle> ScriptPlayer::find(const std::string& path, bool touchable) const {
    if (auto r = boundsOfNamePath<DisplayObjectContainer, DisplayObject>(host_.stage(), path, touchable)) return r;
    if (hooks_.findElsewhere) return hooks_.findElsewhere(path, touchable);
    return std::nullopt;
}

bool ScriptPlayer::fail(const ScriptCommand& c, const std::string& why) {
    error_ = "line " + std::to_string(c.line) + ": " + why;
    return false;
}

// Takes a stage point but remembers the window point, so the release lands exactly where the press
// did even if the stage's scaling changes in between. Clearing the release key marks the pending
// release as a pointer one.
void ScriptPlayer::pressAt(Point p) {
    const Point w = host_.stageToWindow(p.x, p.y);
    host_.window().postPointer(true, w.x, w.y);
    releaseAt_ = w;
    releaseKey_ = 0;
    pendingRelease_ = 1;
}

// Answers false once the script has failed and true otherwise, also after the last command. The
// order matters: a pending release goes first, then a running wait, and only then new commands.
bool ScriptPlayer::beforeFrame() {
    if (failed()) return false;
    // What was pressed last frame is let go now.
    if (pendingRelease_) {
        pendingRelease_ = 0;
        if (releaseKey_) host_.window().postKey(releaseKey_, false);
        else host_.window().postPointer(false, releaseAt_.x, releaseAt_.y);
        // The release has this frame to itself. A tap thus takes two calls, press and release, and
        // the next command starts on the third.
        return true;
    }
    if (waitLeft_ > 0) {
        --waitLeft_;
        return true;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_];
        // The waiting commands stay at the same place in the list and are looked at again each
        // call, so they advance the position themselves. The look count being 0 marks the first
        // look, which is when the hook is told, once per command. It must return to 0 on success,
        // or the next waiting command would start part-way through its limit.
        if (c.kind == ScriptCommand::Kind::WaitName || c.kind == ScriptCommand::Kind::WaitShown) {
            const bool touches = c.kind == ScriptCommand::Kind::WaitName;
            if (waitedFor_ == 0 && hooks_.onCommand) hooks_.onCommand(c);
            if (find(c.text, touches)) {
                waitedFor_ = 0;
                ++next_;
                continue;
            }
            // The limit counts frames let through: with 30, the first look and 30 more are made,
            // and the 31st miss fails. A limit of 0 looks once.
            if (++waitedFor_ > c.frames)
                return fail(c, "nothing named \"" + c.text + (touches ? "\" was shown to take a tap within " : "\" was shown within ") +
                                   std::to_string(c.frames) + " frames");
            return true;
        }
        // Waits like wait-name, but running out of frames is no failure. The following command
        // then runs in this same call.
        if (c.kind == ScriptCommand::Kind::TapNameIf) {
            if (waitedFor_ == 0 && hooks_.onCommand) hooks_.onCommand(c);
            if (const auto r = find(c.text, true)) {
                waitedFor_ = 0;
                ++next_;
                pressAt({r->x + r->width / 2, r->y + r->height / 2});
                return true;
            }
            if (++waitedFor_ > c.frames) {
                // Nothing came: the run goes on.
                waitedFor_ = 0;
                ++next_;
                continue;
            }
            return true;
        }
        if (c.kind == ScriptCommand::Kind::WaitInput) {
            if (waitedFor_ == 0) {
                if (hooks_.onCommand) hooks_.onCommand(c);
                // The count is taken at the first look, so input from before this command does not
                // satisfy it: if it stands at 3 here, the wait ends when it reaches 4.
                inputBefore_ = host_.window().outsideReleases();
            }
            if (host_.window().outsideReleases() > inputBefore_) {
                waitedFor_ = 0;
                ++next_;
                continue;
            }
            if (++waitedFor_ > c.frames)
                return fail(c, "no click or key came from outside within " + std::to_string(c.frames) + " frames");
            return true;
        }
        // The commands from here on are done in one go, so the position moves on before they run
        // and both "continue" and "return" leave it right.
        ++next_;
        if (hooks_.onCommand) hooks_.onCommand(c);
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                // The current frame counts as the first: "wait 30" leaves 29 for later calls, and
                // the next command runs on the 31st. "wait 0" takes no frame.
                if (c.frames == 0) continue;
                waitLeft_ = c.frames - 1;
                return true;
            case ScriptCommand::Kind::Tap: {
                // Script coordinates belong to the game area; without the hook they are taken as
                // stage coordinates.
                const Point p = hooks_.gameToStage ? hooks_.gameToStage({c.x, c.y}) : Point{c.x, c.y};
                pressAt(p);
                return true;
            }
            case ScriptCommand::Kind::TapName: {
                const auto r = find(c.text);
                if (!r) return fail(c, "nothing named \"" + c.text + "\" is shown to tap");
                pressAt({r->x + r->width / 2, r->y + r->height / 2});
                return true;
            }
            case ScriptCommand::Kind::Key:
                // The release is noted only after the window accepted the press, so a refused key
                // leaves nothing to let go.
                if (!host_.window().postKey(c.keyCode, true)) return fail(c, "no key of this keyboard has that code");
                releaseKey_ = c.keyCode;
                pendingRelease_ = 1;
                return true;
            case ScriptCommand::Kind::Shot:
                if (!host_.saveScreenshot(c.text)) return fail(c, "could not write " + c.text);
                continue;
            case ScriptCommand::Kind::ExpectName:
                if (!find(c.text)) return fail(c, "nothing named \"" + c.text + "\" is shown");
                continue;
            case ScriptCommand::Kind::Locate: {
                const auto r = find(c.text);
                if (!r) return fail(c, "nothing named \"" + c.text + "\" is shown to locate");
                // Both corners are converted and the size taken from their difference, which
                // brings the stage's scaling into it: at twice the size, a 10 by 10 object is
                // reported as 20 by 20. The middle goes the other way, into game coordinates, so
                // it can be written into a tap command as it is.
                const Point a = host_.stageToWindow(r->x, r->y);
                const Point b = host_.stageToWindow(r->x + r->width, r->y + r->height);
                const Point middle{r->x + r->width / 2, r->y + r->height / 2};
                const Point tap = hooks_.stageToGame ? hooks_.stageToGame(middle) : middle;
                if (hooks_.onLocate) hooks_.onLocate(c.text, Rectangle(a.x, a.y, b.x - a.x, b.y - a.y), tap);
                continue;
            }
            // These four were dealt with before the switch and do not reach it.
            case ScriptCommand::Kind::WaitName:
            case ScriptCommand::Kind::WaitShown:
            case ScriptCommand::Kind::WaitInput:
            case ScriptCommand::Kind::TapNameIf: break;
        }
    }
    // The script is at its end; later calls come here again and do nothing.
    return true;
}

}  // namespace display
