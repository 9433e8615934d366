#pragma once

// The crawler: walks every screen of the running game that taps can reach,
// through the window's own input queue, on the frame clock. On each screen it
// finds every object that takes a tap, taps each in turn, follows where it
// leads breadth-first and comes back by the screen's own back key or close
// button. At every step it checks what a player would notice: an error out of
// a frame, a tap that changes nothing, a dialog with no way out, a text id
// without text, a text outside its box, an empty value where a dialog shows
// terms, a spinner that never goes, an object drawn mostly outside the window.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "display/Point.h"
#include "display/Rectangle.h"

namespace display {
class DisplayHost;
class DisplayObject;
class Stage;
}  // namespace display
namespace runtime {
class ManualClock;
}

namespace game {

class App;

struct CrawlOptions {
    // Where the report and the screens' pictures go.
    std::string outDir = "crawl";
    // The profile's name, for the report ("new", "first-start", "sale-FlashSale" …).
    std::string profile = "new";
    // The language the walk shows ("en" or "ru").
    std::string language = "en";
    // Console lines run once the map is reached, before the walk (a sale started, a cheat).
    std::vector<std::string> setup;
    // The walk's bounds: taps, and the depth of screens below the first one.
    long maxTaps = 400;
    int maxDepth = 3;
    long maxFrames = 400000;
    // Faults known and owned by an issue: "kind|screen part|object part|issue" a line.
    std::string knownFaultsFile;
    // Puts a button that does nothing on the stage: the walk's own proof that it sees.
    bool plantDeadButton = false;
    // A live resize: the window's new size in points, asked for through the
    // window after this many taps (0: a third of the bound); every screen is
    // looked at again at the new size.
    std::optional<display::Point> resizeTo;
    long resizeAfterTaps = 0;
    // Puts a button on the stage whose tap crashes the program: the crash's report must name it.
    bool plantCrashButton = false;
};

struct CrawlFault {
    std::string kind;    // "error", "dead tap", "no way out", "missing text", "text outside its box", …
    std::string screen;  // the screen it was found on
    std::string path;    // the taps that led there
    std::string what;    // what is wrong
    std::string knownBy; // the issue that mends it, when it is a known fault
    std::string picture; // the screen as the fault was found
};

class Crawler {
public:
    Crawler(display::DisplayHost& host, App& app, runtime::ManualClock& clock, CrawlOptions options);

    // Runs the walk; answers 0 when every fault found is a known one, 5 otherwise.
    int run();

    const std::vector<CrawlFault>& faults() const { return faults_; }

    // One object that takes a tap on a screen.
    struct Target {
        std::string key;   // its name path with sibling indices: stable while the screen is
        std::string name;  // its readable path
        display::Rectangle bounds;  // in stage points
        const display::DisplayObject* object = nullptr;  // valid until the next frame
    };

    // Every object on `stage` that takes a tap where a finger at its middle reaches it.
    static std::vector<Target> targetsOn(display::Stage& stage);

private:
    using Path = std::vector<std::string>;  // target keys from the first screen

    // Frames.
    void frame();
    void frames(long n);
    // Runs frames until the screen has settled (no fade, no spinner); false when a spinner stayed.
    bool settle();
    std::string signature() const;
    const display::DisplayObject* topDialog() const;
    std::string mapIsland() const;
    std::vector<Target> targets() const;
    std::optional<Target> findTarget(const std::string& key) const;
    void tapAt(display::Point stagePoint);
    void pressKey(uint32_t code);
    // Resizes the window once its tap is due; the walk goes on at the new size.
    void resizeWhenDue();
    // A first start's intro comics, tapped through to the start's next screen.
    void throughTheIntro();
    uint64_t digest() const;

    // Comes back to the first screen; false when no way was found.
    bool backToRoot();
    // From the first screen along `path`; false when a step is not there.
    bool replay(const Path& path);

    // The boot screen's own buttons but Play and the login ones, each tapped once and
    // checked as any other tap; the boot screen is then shown again by its own close.
    void walkBootScreen();

    // The web addresses the game asked to open since the last look, for the
    // report; the walk counts such a request as a tap's answer.
    std::string openedAddresses();
    // Keeps what a crash report says: the screen, the taps that led there and the
    // tap under way. Written out by the crash's own handler, which cannot build strings.
    void noteStep(const std::string& screen, const Path& path, const std::string& tapping);

    void checkScreen(const std::string& screen, const Path& path);
    void fault(const std::string& kind, const std::string& what, const Path& path);
    std::string describe(const Path& path) const;
    void loadKnownFaults();
    void writeReport() const;
    bool quit() const;

    display::DisplayHost& host_;
    App& app_;
    runtime::ManualClock& clock_;
    CrawlOptions options_;
    long frame_ = 0;
    long taps_ = 0;
    std::string rootSignature_;
    std::string rootIsland_;
    std::map<std::string, std::string> screens_;  // signature → picture file
    std::set<std::string> checked_;
    std::set<std::string> faultKeys_;
    std::vector<CrawlFault> faults_;
    std::vector<std::string> log_;
    std::map<std::string, std::string> names_;  // target key → readable name
    struct Known {
        std::string kind, screen, object, issue;
    };
    std::vector<Known> known_;
    std::vector<std::string> pendingTexts_;  // missing text ids seen since the last step
    std::string currentScreen_;
    bool spinning_ = false, deaf_ = false;
    std::shared_ptr<display::DisplayObject> planted_;
    Path currentPath_;
    bool resized_ = false;
};

}  // namespace game
