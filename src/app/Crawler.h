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
class DisplayObjectContainer;
}  // namespace display
namespace vector {
class DisplayObject;
}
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
    // When set, the first screen's taps are only on the objects whose name holds
    // this ("/totem"): a short walk aimed at one way from the map, and what it leads to.
    std::string aim;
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
    // Plants more cases of named kinds, for the walk's own test that each check
    // sees what it should: "sound" (a button that answers by a sound alone, which
    // is no fault), "click" (a button that plays the press's click alone: a dead
    // tap), "classic-dead" (a button of the classic tree that answers nothing),
    // "cut-word" (a classic text whose word is cut over two lines),
    // "overlap" (two texts drawn over each other), all on the first screen, and
    // "edge" (a text of the first dialog the walk opens, running past the
    // window's edge), "empty-value" (the first text that a dialog the walk
    // opens declares as holding a value, emptied before the dialog is looked at).
    std::vector<std::string> plants;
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
        display::Point finger;      // where a tap on it lands: its middle, kept inside the window
        const void* dialog = nullptr;  // the open dialog it belongs to; valid until the next frame
    };

    // Every object on `stage` that takes a tap where a finger at its middle reaches it.
    static std::vector<Target> targetsOn(display::Stage& stage);
    // One text the window shows.
    struct Text {
        std::string name;  // its name path
        std::string text;
        bool classic = false;  // on the classic (vector) tree
        display::Rectangle box;    // its box, in stage points
        display::Rectangle drawn;  // where its characters are, in stage points
        bool outsideBox = false;   // runs outside a box that does not grow to it
        bool valueBeside = false;  // a label ending in a colon whose value is a text beside it
        std::string sizes;         // the text's and the box's sizes, for the report
        int wordsBroken = 0;       // words the wrap cut over two lines
        const void* dialog = nullptr;  // the open dialog it belongs to
    };

    // What one walk over the shown display trees gathers; taken at most once a
    // frame, and again within a frame only when more is asked of it.
    struct Scene {
        long frame = -1;
        int needs = 0;
        std::string signature;  // the layer and the open dialogs, in drawing order
        std::string island;     // the map's island title
        uint64_t digest = 0;    // what a player can tell apart: names shown and texts
        bool spinner = false;
        const void* topDialog = nullptr;
        bool topDialogDeaf = false;  // the top dialog takes no touches (it fades)
        display::DisplayObjectContainer* topGpuDialog = nullptr;  // the last dialog of the GPU tree
        const void* topGpuDialogKey = nullptr;                    // … as `topDialog` names it
        long classicShown = 0;       // objects of the classic tree that draw something shown
        std::vector<Target> targets;
        std::vector<Text> texts;
        // A dialog's objects that take taps but lie mostly outside the window (gathered with the texts).
        std::vector<std::string> cutOff;
    };
    enum Needs { kBasic = 1, kTargets = 2, kTexts = 4 };

private:
    using Path = std::vector<std::string>;  // target keys from the first screen

    // Frames.
    void frame();
    void frames(long n);
    // Runs frames until the screen has settled (no fade, no spinner); false when a spinner stayed.
    bool settle();
    // The shown trees as of this frame, with at least `needs` gathered.
    const Scene& look(int needs = kBasic);
    void walkGpu(display::DisplayObject& o, const std::string& name, bool shown, bool touchable, const void* dialog,
                 Scene& scene, std::map<std::string, int>& seen);
    void walkClassic(vector::DisplayObject& o, const std::string& name, bool shown, const void* dialog, Scene& scene,
                     std::map<std::string, int>& seen);
    std::string signature() { return look().signature; }
    std::vector<Target> targets() { return look(kTargets).targets; }
    std::optional<Target> findTarget(const std::string& key);
    // What takes a tap on the screen shown; on one where nothing does yet (a
    // round still deals), what does once it comes, within a few seconds.
    std::vector<Target> targetsOnceTheyCome();
    void tapAt(display::Point stagePoint);
    void pressKey(uint32_t code);
    // Resizes the window once its tap is due; the walk goes on at the new size.
    void resizeWhenDue();
    // A first start's intro comics, tapped through to the start's next screen.
    void throughTheIntro();
    // A first start's lesson round, played as its tutorial shows: the card its
    // hint marks, the banner that waits for a tap, the buttons of what the round
    // opens, until the map shows. Its taps are logged; the walk's bound counts
    // the map's taps, not these.
    void throughTheLesson();
    void plantFault(const std::string& kind);
    bool planting(const std::string& kind) const;

    // Keeps of the first screen's targets those the walk is aimed at, and says so in the report.
    void aimAt(const std::string& screen, std::vector<Target>& here);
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
    // The texts each open dialog declares as holding a value: each shown, with a number other than nought.
    void checkValuedTexts(const Path& path);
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
    std::vector<std::string> sounds_;        // every sound the game started, in order
    std::map<std::string, long> classicOn_;  // screen → most classic objects it showed
    std::map<std::string, std::vector<std::string>> shownTexts_;  // screen → the texts it showed when first looked at
    Scene scene_;
    std::string currentScreen_;
    bool spinning_ = false, deaf_ = false;
    // While the walk is inside objects that clip what they hold (a scrolling
    // list's view, a mask), the part of the stage they let be drawn, in stage points.
    std::optional<display::Rectangle> clipArea_;
    std::shared_ptr<display::DisplayObject> planted_;
    std::vector<std::shared_ptr<void>> plantedMore_;
    bool edgePlanted_ = false;
    bool emptyValuePlanted_ = false;
    Path currentPath_;
    bool resized_ = false;
};

}  // namespace game
