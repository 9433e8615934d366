#include "app/Crawler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif
#endif

#include "app/App.h"
#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "app/AppSounds.h"
#include "console/Console.h"
#include "core/logger/Logger.h"
#include "core/utils/ClassName.h"
#include "display/DisplayEvent.h"
#include "display/DisplayHost.h"
#include "display/DisplayObjectContainer.h"
#include "display/InputScript.h"
#include "display/KeyboardEvent.h"
#include "display/Stage.h"
#include "display/Mesh.h"
#include "display/TextField.h"
#include "native/UrlOpener.h"
#include "runtime/Clock.h"
#include "screen/layers/LayerManager.h"
#include "screen/layers/AbstractDialog.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/audio/AudioEngine.h"
#include "vector/SimpleButton.h"
#include "vector/Sprite.h"
#include "vector/Stage.h"
#include "vector/TextField.h"
#include "vector/VectorEvent.h"
#include "vector/VectorLayer.h"

namespace fs = std::filesystem;

namespace game {

namespace {

// A screen is settled once nothing fades and no spinner turns for this many frames.
constexpr long kCalmFrames = 20;
// The longest a screen may take to settle: a spinner still up then is a fault.
constexpr long kSpinnerFrames = 600;
// How long after a tap its effect may take to show.
constexpr long kTapEffectFrames = 60;
// How long a screen just reached may take no taps yet (a round deals its cards
// first) before it counts as one on which nothing takes a tap; looked at each second.
constexpr long kTargetsComeFrames = 480;

bool inside(const display::DisplayObject* inner, const display::DisplayObject* outer) {
    for (const display::DisplayObject* o = inner; o; o = o->parent())
        if (o == outer) return true;
    return false;
}

// Where a finger tapping `o` lands, when `o` is a button to tap: its middle,
// kept inside the window, where the stage's hit lies within `o`. A surface as
// large as most of the window (the map's strip, a shade) is swiped or closes
// what lies over it: it is no button to tap.
std::optional<display::Point> fingerOn(display::Stage& stage, display::DisplayObject& o,
                                       display::Rectangle& bounds) {
    const float w = stage.stageWidth(), h = stage.stageHeight();
    const display::Rectangle b = o.getBounds(&stage);
    bounds = b;
    if (b.width < 4 || b.height < 4 || b.width * b.height > 0.5f * w * h) return std::nullopt;
    display::Point p{std::clamp(b.x + b.width / 2, 1.f, w - 1), std::clamp(b.y + b.height / 2, 1.f, h - 1)};
    display::DisplayObject* hit = stage.hitTest(p);
    if (!hit || !inside(hit, &o) || p.x < b.x || p.x > b.x + b.width || p.y < b.y || p.y > b.y + b.height)
        return std::nullopt;
    return p;
}

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const auto b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A value a dialog shows where it should show terms: a discount of nothing, a
// slot of no units, a label with nothing after its colon.
std::optional<std::string> placeholderValue(const std::string& text) {
    const std::string t = trimmed(text);
    if (t == "-0%" || t == "0%" || t == "x0" || t == "х0" || t == "+0") return "shows \"" + t + "\"";
    if (!t.empty() && t.back() == ':' && t.size() < 40) return "shows \"" + t + "\" with nothing after it";
    return std::nullopt;
}

// The map's level marks after every other target: each leads to a round, and
// leaving a round costs a life, so the screens that a player's full lives
// change (the inbox's gift of a life) are walked before any round is.
bool leadsToARound(const std::string& name) {
    // The totem's mark stands on its level's mark, but its round costs no life.
    return name.find("/level_") != std::string::npos && name.find("/totem") == std::string::npos;
}

void roundsLast(std::vector<Crawler::Target>& targets) {
    std::stable_partition(targets.begin(), targets.end(),
                          [](const Crawler::Target& t) { return !leadsToARound(t.name); });
}

// A label that ends in a colon ("Old price:", "The offer ends in:") whose value
// is a text of its own beside it. The label's group is its nearest ancestor that
// holds another text (the label may sit alone in a clip of its own); the label
// holds a value when a text of that group has a digit in it.
bool labelHasItsValue(const display::TextField& label) {
    for (const display::DisplayObjectContainer* group = label.parent(); group; group = group->parent()) {
        bool other = false, digit = false;
        std::function<void(const display::DisplayObject&)> look = [&](const display::DisplayObject& o) {
            if (!o.visible()) return;
            if (auto* t = dynamic_cast<const display::TextField*>(&o); t && t != &label) {
                other = true;
                const std::string& text = t->text();
                digit = digit || std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            }
            if (auto* c = dynamic_cast<const display::DisplayObjectContainer*>(&o))
                for (int i = 0; i < c->numChildren(); ++i) look(*c->getChildAt(i));
        };
        look(*group);
        if (other) return digit;
    }
    return false;
}

// The dialogs that show a sale's or pack's terms: their texts must hold values.
bool showsTerms(const std::string& screen) {
    for (const char* part : {"Sale", "StarterPack", "Market", "Pack"})
        if (screen.find(part) != std::string::npos) return true;
    return false;
}

// Objects that take taps and may answer by nothing a picture shows, each with its reason.
struct DeadTapException {
    const char* objectPart;
    const char* reason;
};
constexpr DeadTapException kDeadTapExceptions[] = {
    {"map_view", "the map's strip takes a touch to swipe; a tap without a move is no swipe"},
    {"layers/island", "an island's picture takes a touch to swipe the map; a tap without a move is no swipe"},
    {"hitArea_bg", "a dialog's plate under its buttons takes touches so that they do not reach the shade"},
    {"field_bg", "the field's background takes a tap to cancel a hint only"},
    {"card_", "a card that cannot be played shakes at most, and may not"},
    {"level_", "a locked level's mark shows its lock, which it already shows"},
    {"pile", "the open deck card takes taps only when the undo is due"},
    {"/container", "a list's container takes a touch to scroll; a tap without a move is no scroll"},
    {"support_btn", "the support button opens the support page in the system's browser, outside the game"},
    {"MarketDialog/coins", "the coins plate opens the shop, which is the dialog already open"},
    {"HelpDialog : dialogs/HelpDialog/view#",
     "the help's list takes a touch to scroll (by its page, not its buttons); a tap without a move is no scroll"},
    {"UpdateAvailableDialog : dialogs/InfoDialog/view/image_content/btn_confirm",
     "the update opens the application's store page, and a desktop build names none: the tap has nothing to open"},
};

// Objects the walk does not tap, each with its reason: their tap ends the run the
// walk is in, so whatever they lead to is the walk's end, not a screen to come back from.
constexpr DeadTapException kWalkEnds[] = {
    {"CheatDialog/btn_progress",
     "a progress cheat moves the player's level on the server; the dialog then offers only a new start"},
    {"CheatDialog/btn_refresh",
     "the debug settings' new start loads the game again from its boot, ending this run"},
};

const char* walkEnd(const std::string& name) {
    for (const auto& e : kWalkEnds)
        if (name.find(e.objectPart) != std::string::npos) return e.reason;
    return nullptr;
}

// Ways that close once walked, each with its reason: a screen reached through one
// of these objects may be reached no more once the walk has played it out.
constexpr DeadTapException kWaysWalkedOnce[] = {
    {"/totem",
     "the totem's round is dealt once: once the walk has played it out, the level's mark opens the level "
     "and the round is not reached again"},
    {"TotemDialog", "the totem's round is dealt once: once played out, its dialog is not reached again"},
    // A sale is bought once: once the walk has bought it, its offer is gone.
    {"SpecialOfferDialog/anim/buy_btn", "a sale is bought once: once bought, its offer is gone"},
    {"SaleStarterPackDialog/btn_confirm", "the starter pack is bought once: once bought, its offer is gone"},
    {"FlashSaleDialog/topAnim/btn_confirm", "a flash sale is bought once: once bought, its offer is gone"},
};

const char* wayWalkedOnce(const std::vector<std::string>& names) {
    for (const auto& name : names)
        for (const auto& e : kWaysWalkedOnce)
            if (name.find(e.objectPart) != std::string::npos) return e.reason;
    return nullptr;
}

// Two texts drawn over each other by less than this, either way, are apart.
constexpr float kOverlapPoints = 4;
// … or over less than this share of the smaller one.
constexpr float kOverlapShare = 0.1f;

// The first sound started since `from` that answers a tap: the press's own
// click, which every button plays whether anything hears the tap or not, is none.
std::string answeringSound(const std::vector<std::string>& sounds, size_t from) {
    for (size_t i = from; i < sounds.size(); ++i)
        if (sounds[i] != AppSounds::BUTTON_CLICK && sounds[i] != AppSounds::BUTTON_GUIDE) return sounds[i];
    return {};
}

const char* deadTapException(const std::string& name) {
    for (const auto& e : kDeadTapExceptions)
        if (name.find(e.objectPart) != std::string::npos) return e.reason;
    return nullptr;
}

// Takes the game's requests to open a web address instead of starting the
// system's browser: the walk counts such a request as the tap's answer.
class AddressRecorder final : public native::UrlOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

AddressRecorder& addressRecorder() {
    static AddressRecorder recorder;
    return recorder;
}

#if !defined(__EMSCRIPTEN__)
// What a crash writes, formatted before each tap: a handler of a fatal signal,
// or a sanitizer's last call, may write bytes but build no strings.
char crashHead[6144];   // " on <screen> after <taps>, tapping <target>"
char crashTail[256];    // the report's last line, the crash counted
char crashReport[2048]; // the report's path
volatile sig_atomic_t crashWritten = 0;

void writeAll(int fd, const char* text) {
    for (size_t left = std::strlen(text); left > 0;) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= size_t(n);
    }
}

void writeCrash(const char* cause) {
    if (crashWritten || !crashReport[0]) return;
    crashWritten = 1;
    const char* said[] = {"velkaro: crawl: FAULT crash", crashHead, ": ", cause, "\n"};
    for (const char* part : said) writeAll(2, part);
    const int fd = ::open(crashReport, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const char* kept[] = {"faults:\n  crash", crashHead, ": ", cause, crashTail};
    for (const char* part : kept) writeAll(fd, part);
    ::close(fd);
}

#if defined(__SANITIZE_ADDRESS__)
void onSanitizerDeath() { writeCrash("a sanitizer report (above)"); }
#else
void onFatalSignal(int signal) {
    writeCrash(signal == SIGSEGV ? "a bad memory access (SIGSEGV)"
               : signal == SIGBUS ? "a bad memory access (SIGBUS)"
               : signal == SIGABRT ? "an abort (SIGABRT)"
               : signal == SIGFPE ? "an arithmetic fault (SIGFPE)"
                                  : "an illegal instruction (SIGILL)");
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

// From here on a crash is reported with the step it came at.
void installCrashReport(const std::string& reportPath) {
    std::snprintf(crashReport, sizeof crashReport, "%s", reportPath.c_str());
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(onSanitizerDeath);
#else
    for (int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(s, onFatalSignal);
#endif
}
#endif

}  // namespace

Crawler::Crawler(display::DisplayHost& host, App& app, runtime::ManualClock& clock, CrawlOptions options)
    : host_(host), app_(app), clock_(clock), options_(std::move(options)) {}

bool Crawler::quit() const { return host_.quitRequested() || frame_ >= options_.maxFrames; }

void Crawler::frame() {
    try {
        host_.step();
    } catch (const std::exception& e) {
        fault("error", std::string("an error reached the frame's handler: ") + e.what(), currentPath_);
    } catch (...) {
        fault("error", "an unknown error reached the frame's handler", currentPath_);
    }
    clock_.advance((frame_ + 1) * 1000 / 60 - frame_ * 1000 / 60);
    ++frame_;
}

void Crawler::frames(long n) {
    for (long i = 0; i < n && !quit(); ++i) frame();
}

void Crawler::tapAt(display::Point p) {
    const display::Point w = host_.stageToWindow(p.x, p.y);
    host_.window().postPointer(true, w.x, w.y);
    frame();
    host_.window().postPointer(false, w.x, w.y);
    frame();
}

void Crawler::pressKey(uint32_t code) {
    host_.window().postKey(code, true);
    frame();
    host_.window().postKey(code, false);
    frame();
}

void Crawler::resizeWhenDue() {
    if (resized_ || !options_.resizeTo) return;
    const long due = options_.resizeAfterTaps > 0 ? options_.resizeAfterTaps : std::max(1L, options_.maxTaps / 3);
    if (taps_ < due) return;
    resized_ = true;
    const int w = int(options_.resizeTo->x), h = int(options_.resizeTo->y);
    log_.push_back("the window resized to " + std::to_string(w) + "x" + std::to_string(h) + " after " +
                   std::to_string(taps_) + " taps");
    host_.window().setSize(w, h);
    settle();
    // What was looked at before is looked at again in the new shape.
    checked_.clear();
    checkScreen(signature(), currentPath_);
}

void Crawler::throughTheIntro() {
    // Read as a player reads it: each page looked at, then its next button
    // tapped (or the page, which shows what it has left), until the start goes on.
    for (int step = 1; step <= 80 && !quit() && signature().rfind("IntroLayer", 0) == 0; ++step) {
        const std::string page = "IntroLayer (step " + std::to_string(step) + ")";
        checkScreen(page, {});
        if (step == 1) {
            screens_["IntroLayer"] = "intro.png";
            host_.saveScreenshot((fs::path(options_.outDir) / "intro.png").string());
        }
        auto at = display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(
            host_.stage(), "btn_comics_next", true);
        if (!at)
            at = display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(host_.stage(),
                                                                                                 "comics_page", true);
        if (!at) {
            frames(20);
            continue;
        }
        tapAt({at->x + at->width / 2, at->y + at->height / 2});
        log_.push_back(std::string("IntroLayer : ") + "the intro read on (step " + std::to_string(step) + ")");
        settle();
    }
    if (signature().rfind("IntroLayer", 0) == 0) fault("no way out", "the intro comics do not end after 80 taps", {});
}

namespace {

// The tutorial's banner while it waits for a tap (a tap anywhere closes it).
const display::DisplayObject* tappableBanner(const display::DisplayObject& o) {
    if (!o.visible()) return nullptr;
    if (o.name() == "banner" && o.parent() && o.parent()->name() == "learning_text" &&
        o.hasEventListener(display::DisplayEvent::TOUCH))
        return &o;
    if (auto* c = dynamic_cast<const display::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto* found = tappableBanner(*c->getChildAt(i))) return found;
    return nullptr;
}

}  // namespace

void Crawler::throughTheLesson() {
    using display::boundsOfNamePath;
    using Container = display::DisplayObjectContainer;
    using Object = display::DisplayObject;
    constexpr int kLessonTaps = 400;
    // The round's buttons that lead on from what the round opens (its end, a lesson card).
    // A close comes last: it gives up what the dialog offers (more cards when the moves run out).
    static const std::vector<const char*> kOn = {"btn_continue", "btn_next", "btn_ok", "btn_confirm", "btn_play",
                                                 "btn_get", "btn_take"};
    auto middle = [](const display::Rectangle& r) { return display::Point{r.x + r.width / 2, r.y + r.height / 2}; };
    std::set<std::string> tried;  // the cards tapped since the round last changed
    int taps = 0, waits = 0;
    for (; taps < kLessonTaps && !quit(); ++taps) {
        settle();
        const std::string screen = signature();
        if (screen.rfind("MainLayer", 0) == 0) break;
        if (!screens_.count(screen)) {
            const std::string picture = "lesson-" + std::to_string(screens_.size() + 1) + ".png";
            screens_[screen] = picture;
            host_.saveScreenshot((fs::path(options_.outDir) / picture).string());
        }
        checkScreen(screen, {});
        const uint64_t before = look().digest;
        std::string what;
        display::Point at{};
        // The card the tutorial marks to play (its selection drawn over the card),
        // then the banner that waits for a tap anywhere.
        if (auto hint = boundsOfNamePath<Container, Object>(host_.stage(), "CardLearningSelection")) {
            at = middle(*hint);
            what = "the card the tutorial marks";
        } else if (const Object* banner = tappableBanner(host_.stage())) {
            at = middle(banner->getBounds(&host_.stage()));
            what = "the tutorial's banner";
        } else {
            const std::vector<Target> here = targets();
            const void* top = look().topDialog;
            std::optional<Target> way;
            // Something over the round (its end, a lesson's card): its way on.
            for (const char* part : kOn) {
                for (const auto& t : here)
                    if ((!top || t.dialog == top) && t.name.find(part) != std::string::npos) {
                        way = t;
                        break;
                    }
                if (way) break;
            }
            for (int closing = 0; closing < 2 && !way && top; ++closing)
                for (const auto& t : here)
                    if (t.dialog == top && (closing || t.name.find("close") == std::string::npos)) {
                        way = t;
                        break;
                    }
            // No mark yet: a while for the hint, then the round played on by its cards and its deck.
            if (!way && waits < 2) {
                ++waits;
                frames(120);
                --taps;
                continue;
            }
            if (!way)
                for (const auto& t : here)
                    if (t.name.find("card_") != std::string::npos && tried.insert(t.key).second) {
                        way = t;
                        break;
                    }
            if (!way)
                for (const auto& t : here)
                    if (t.name.find("deck") != std::string::npos || t.name.find("pile") != std::string::npos) {
                        way = t;
                        tried.clear();
                        break;
                    }
            if (!way) {
                if (here.empty()) {
                    frames(120);
                    continue;
                }
                way = here[size_t(taps) % here.size()];
            }
            at = way->finger;
            what = way->name;
        }
        noteStep(screen, {}, what);
        tapAt(at);
        settle();
        if (look().digest != before) {
            tried.clear();
            waits = 0;
        }
        log_.push_back(screen + " : " + what + " (the lesson) → " + (signature() != screen ? signature() : "(same screen)"));
    }
    if (signature().rfind("MainLayer", 0) != 0)
        fault("no way out", "the lesson round does not lead to the map after " + std::to_string(taps) + " taps", {});
}

namespace {

void mix(uint64_t& h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xFF) * 1099511628211ull;
}

std::string joined(const std::string& path, const std::string& name) {
    return name.empty() ? path : (path.empty() ? name : path + "/" + name);
}

display::Rectangle spanOf(display::Point a, display::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

const Crawler::Scene& Crawler::look(int needs) {
    needs |= kBasic;
    if (scene_.frame == frame_ && (scene_.needs & needs) == needs) return scene_;
    Scene scene;
    scene.frame = frame_;
    scene.needs = needs | (scene_.frame == frame_ ? scene_.needs : 0);
    LayerManager& lm = app_.layerManager();
    scene.signature = lm.currentLayer() ? getShortClassName(*lm.currentLayer()) : std::string("none");
    scene.digest = 1469598103934665603ull;
    std::map<std::string, int> seen;
    walkGpu(host_.stage(), "", true, true, nullptr, scene, seen);
    // The classic tree is drawn above the GPU tree: its dialogs come last.
    if (const auto& layer = app_.vectorLayer(); layer && layer->vectorStage())
        walkClassic(*layer->vectorStage(), "", true, nullptr, scene, seen);
    mix(scene.digest, scene.signature);
    scene_ = std::move(scene);
    return scene_;
}

namespace {

// The part of the stage that `o` itself lets what it holds be drawn in, when
// it clips: its clip rectangle (a scrolling list's view) and its mask, which
// stands on the tree or, off it, in `o`'s own space. An inverted mask hides
// only what lies under it, so it lets the rest be drawn: it is left out.
std::optional<display::Rectangle> ownClip(const display::DisplayObject& o, display::Stage& stage) {
    std::optional<display::Rectangle> area;
    const auto inStage = [&](const display::Rectangle& local) {
        const display::Matrix m = o.getTransformationMatrix(&stage);
        return spanOf(m.transformPoint(local.x, local.y), m.transformPoint(local.right(), local.bottom()));
    };
    if (auto* sprite = dynamic_cast<const display::Sprite*>(&o); sprite && sprite->clipRect())
        area = inStage(*sprite->clipRect());
    if (const auto& mask = o.mask(); mask && !o.maskInverted()) {
        const display::Rectangle r =
            mask->parent() ? mask->getBounds(&stage) : inStage(mask->getBounds(nullptr));
        area = area ? area->intersection(r) : r;
    }
    return area;
}

}  // namespace

void Crawler::walkGpu(display::DisplayObject& o, const std::string& path, bool shown, bool touchable, const void* dialog,
                      Scene& scene, std::map<std::string, int>& seen) {
    if (!o.visible()) return;
    // A dialog is counted while it fades in (shown or not); what it holds, only once shown.
    shown = shown && o.alpha() > 0.01f;
    touchable = touchable && o.touchable();
    const std::string here = joined(path, o.name());
    display::Stage& stage = host_.stage();
    // What the clips over `o` let be drawn (a list's view, a mask), `o`'s own among them.
    const std::optional<display::Rectangle> outerClip = clipArea_;
    if (scene.needs & kTexts)
        if (const auto own = ownClip(o, stage)) clipArea_ = outerClip ? outerClip->intersection(*own) : *own;
    if (!dialog)
        if (auto* d = dynamic_cast<const StarlingDialog*>(&o)) {
            // A dialog shown above another, which the layer manager does not list, counts too.
            scene.signature += " > " + getShortClassName(*d);
            scene.topDialog = d;
            scene.topDialogDeaf = !touchable;
            scene.topGpuDialog = dynamic_cast<display::DisplayObjectContainer*>(&o);
            scene.topGpuDialogKey = d;
            dialog = d;
            // A spinner that a dialog drawn after it covers (a list's row waiting under
            // the question it asked) waits for the player, not for a load.
            scene.spinner = false;
        }
    if (shown) {
        if (!o.name().empty()) mix(scene.digest, o.name());
        if (o.name() == "spiner") scene.spinner = true;
    }
    if (auto* t = dynamic_cast<const display::TextField*>(&o)) {
        if (scene.island.empty() && here.size() >= 20 && here.compare(here.size() - 20, 20, "/title/content/label") == 0)
            scene.island = t->text();
        if (shown) mix(scene.digest, t->text());
        if (shown && (scene.needs & kTexts)) {
            const std::string text = trimmed(t->text());
            if (!text.empty()) {
                Text seenText;
                seenText.name = here;
                seenText.text = text;
                seenText.box = t->getBounds(&stage);
                const display::Rectangle r = t->textBounds();
                const display::Matrix m = t->getTransformationMatrix(&stage);
                seenText.drawn = spanOf(m.transformPoint(r.x, r.y), m.transformPoint(r.right(), r.bottom()));
                // Inside a list, only what its view or its mask lets through is drawn: a row
                // scrolled partly past it (even past the window's edge) is cut, as lists are.
                if (clipArea_) seenText.drawn = seenText.drawn.intersection(*clipArea_);
                // Wider than its box, or taller by more than a line's worth.
                const float slack = 8;
                const bool wide = r.x < -slack || r.x + r.width > t->boxWidth() + slack;
                const bool tall = r.y + r.height > 2 * t->boxHeight() + slack;
                using AutoSize = display::TextField::AutoSize;
                seenText.outsideBox = (t->autoSize() == AutoSize::None || t->autoSize() == AutoSize::Vertical) &&
                                      (wide || (tall && t->autoSize() == AutoSize::None));
                char size[96];
                std::snprintf(size, sizeof size, " (text %.0f×%.0f at %.0f,%.0f in a box of %.0f×%.0f)", r.width, r.height, r.x,
                              r.y, t->boxWidth(), t->boxHeight());
                seenText.sizes = size;
                seenText.dialog = dialog;
                // A label ending in a colon may have its value in a text beside it.
                seenText.valueBeside = text.back() == ':' && labelHasItsValue(*t);
                // A row scrolled wholly out of its list is not seen.
                if (!clipArea_ || (seenText.drawn.width > 0 && seenText.drawn.height > 0))
                    scene.texts.push_back(std::move(seenText));
            }
        }
    }
    if (shown && touchable && (scene.needs & kTargets) && &o != &stage && o.hasEventListener(display::DisplayEvent::TOUCH)) {
        display::Rectangle b;
        if (const auto p = fingerOn(stage, o, b)) {
            const std::string readable = here.empty() ? std::string("(unnamed)") : here;
            // Told apart by name and, for names shown twice, by their order.
            scene.targets.push_back({readable + "#" + std::to_string(seen[readable]++), readable, b, *p, dialog});
        } else if (dialog && (scene.needs & kTexts) && b.width >= 4 && b.height >= 4) {
            // A dialog's button that no finger reaches because the window cuts it
            // off (a close drawn past the window's edge), unless a list's clip hides it.
            const float w = stage.stageWidth(), h = stage.stageHeight();
            const display::Rectangle seenPart = b.intersection({0, 0, w, h});
            const bool clipped =
                clipArea_ && clipArea_->intersection(b).width * clipArea_->intersection(b).height <
                                 0.5f * b.width * b.height;
            if (!clipped && b.width * b.height <= 0.5f * w * h &&
                seenPart.width * seenPart.height < 0.5f * b.width * b.height)
                scene.cutOff.push_back(here.empty() ? std::string("(unnamed)") : here);
        }
    }
    if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i) walkGpu(*c->getChildAt(i), here, shown, touchable, dialog, scene, seen);
    clipArea_ = outerClip;
}

void Crawler::walkClassic(vector::DisplayObject& o, const std::string& path, bool shown, const void* dialog, Scene& scene,
                          std::map<std::string, int>& seen) {
    if (!o.visible()) return;
    shown = shown && o.alpha() > 0.01f;
    const std::string here = joined(path, o.name());
    auto* c = dynamic_cast<vector::DisplayObjectContainer*>(&o);
    // What draws something of its own: the tree's containers (the stage, the document,
    // its layers, a layer's classic side) may stand there empty.
    if (shown && (!c || c->numChildren() == 0) && !o.contentBounds().isEmpty()) ++scene.classicShown;
    if (!dialog)
        if (auto* d = dynamic_cast<const AbstractDialog*>(&o)) {
            scene.signature += " > " + getShortClassName(*d);
            scene.topDialog = d;
            scene.topDialogDeaf = false;
            dialog = d;
        }
    if (shown && !o.name().empty()) mix(scene.digest, o.name());
    if (auto* t = dynamic_cast<const vector::TextField*>(&o)) {
        if (shown) mix(scene.digest, t->text());
        if (shown && (scene.needs & kTexts)) {
            const std::string text = trimmed(t->text());
            if (!text.empty()) {
                Text seenText;
                seenText.name = here;
                seenText.text = text;
                seenText.classic = true;
                seenText.box = t->getBounds(nullptr);
                const display::Rectangle r = t->textBounds();
                seenText.drawn = spanOf(t->localToGlobal({r.x, r.y}), t->localToGlobal({r.right(), r.bottom()}));
                // A box that does not grow: a line wider than it, or lines below it.
                const float slack = 8;
                seenText.outsideBox = t->autoSize() == vector::TextField::AutoSize::None &&
                                      (r.right() > t->boxWidth() + slack || r.bottom() > 2 * t->boxHeight() + slack);
                seenText.wordsBroken = t->wordsBroken();
                char size[96];
                std::snprintf(size, sizeof size, " (text %.0f×%.0f in a box of %.0f×%.0f)", r.width, r.height, t->boxWidth(),
                              t->boxHeight());
                seenText.sizes = size;
                seenText.dialog = dialog;
                scene.texts.push_back(std::move(seenText));
            }
        }
    }
    auto* stage = app_.vectorLayer() ? app_.vectorLayer()->vectorStage().get() : nullptr;
    if (shown && stage && (scene.needs & kTargets) && &o != stage &&
        (o.hasEventListener(vector::MouseEvent::CLICK) || o.hasEventListener(vector::MouseEvent::MOUSE_DOWN) ||
         o.hasEventListener(vector::MouseEvent::MOUSE_UP) || dynamic_cast<const vector::SimpleButton*>(&o))) {
        const display::Rectangle b = o.getBounds(nullptr);
        const float w = host_.stage().stageWidth(), h = host_.stage().stageHeight();
        if (b.width >= 4 && b.height >= 4 && b.width * b.height <= 0.5f * w * h) {
            const display::Point p{std::clamp(b.x + b.width / 2, 1.f, w - 1), std::clamp(b.y + b.height / 2, 1.f, h - 1)};
            bool reached = false;
            for (const vector::DisplayObject* hit = stage->targetAt(p.x, p.y); hit && !reached; hit = hit->parent())
                reached = hit == &o;
            if (reached) {
                const std::string readable = here.empty() ? std::string("(unnamed)") : here;
                scene.targets.push_back({readable + "#" + std::to_string(seen[readable]++), readable, b, p, dialog});
            }
        }
    }
    if (c)
        for (int i = 0; i < c->numChildren(); ++i) walkClassic(*c->getChildAt(i), here, shown, dialog, scene, seen);
}

bool Crawler::settle() {
    long calm = 0, waited = 0;
    std::string last = signature();
    while (!quit()) {
        frame();
        ++waited;
        // A spinner turning, or the top dialog taking no input while it fades in or out.
        const Scene& now = look();
        if (now.signature != last) {
            last = now.signature;
            calm = 0;
        }
        spinning_ = now.spinner;
        deaf_ = now.topDialog && now.topDialogDeaf;
        calm = spinning_ || deaf_ ? 0 : calm + 1;
        if (calm >= kCalmFrames) return true;
        if (waited >= kSpinnerFrames) return false;
    }
    return true;
}

std::vector<Crawler::Target> Crawler::targetsOn(display::Stage& stage) {
    std::vector<Target> out;
    std::map<std::string, int> seen;
    std::function<void(display::DisplayObject&, const std::string&)> walk = [&](display::DisplayObject& o,
                                                                              const std::string& name) {
        if (!o.visible() || !o.touchable() || o.alpha() <= 0.01f) return;
        if (o.hasEventListener(display::DisplayEvent::TOUCH) && &o != &stage) {
            display::Rectangle b;
            if (const auto p = fingerOn(stage, o, b)) {
                const std::string readable = name.empty() ? std::string("(unnamed)") : name;
                out.push_back({readable + "#" + std::to_string(seen[readable]++), readable, b, *p, nullptr});
            }
        }
        if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(&o))
            for (int i = 0; i < c->numChildren(); ++i) {
                auto child = c->getChildAt(i);
                const std::string& n = child->name();
                walk(*child, n.empty() ? name : (name.empty() ? n : name + "/" + n));
            }
    };
    walk(stage, "");
    return out;
}

std::optional<Crawler::Target> Crawler::findTarget(const std::string& key) {
    for (auto& t : look(kTargets).targets)
        if (t.key == key) return t;
    return std::nullopt;
}

std::vector<Crawler::Target> Crawler::targetsOnceTheyCome() {
    std::vector<Target> here = targets();
    for (long waited = 0; here.empty() && waited < kTargetsComeFrames && !quit(); waited += 60) {
        frames(60);
        here = targets();
    }
    return here;
}

std::string Crawler::describe(const Path& path) const {
    std::string s;
    for (const auto& key : path) {
        auto it = names_.find(key);
        s += (s.empty() ? "" : " → ") + (it == names_.end() ? key : it->second);
    }
    return s.empty() ? std::string("(the first screen)") : s;
}

void Crawler::fault(const std::string& kind, const std::string& what, const Path& path) {
    const std::string key = kind + "|" + currentScreen_ + "|" + what;
    if (!faultKeys_.insert(key).second) return;
    CrawlFault f{kind, currentScreen_, describe(path), what, {}, {}};
    for (const auto& k : known_)
        if (k.kind == kind && (k.screen == "*" || currentScreen_.find(k.screen) != std::string::npos) &&
            what.find(k.object) != std::string::npos) {
            f.knownBy = k.issue;
            break;
        }
    if (kind == "no way out") {
        f.what += "; it shows " + signature() + ", whose taps are:";
        for (const auto& t : targets()) {
            char at[64];
            std::snprintf(at, sizeof at, " (%.0f,%.0f %.0f×%.0f)", t.bounds.x, t.bounds.y, t.bounds.width, t.bounds.height);
            f.what += " " + t.name + at;
        }
    }
    f.picture = "fault-" + std::to_string(faults_.size() + 1) + ".png";
    host_.saveScreenshot((fs::path(options_.outDir) / f.picture).string());
    std::fprintf(stderr, "velkaro: crawl: %s%s on %s after %s: %s\n", f.knownBy.empty() ? "FAULT " : "known fault ",
                 kind.c_str(), currentScreen_.c_str(), f.path.c_str(), what.c_str());
    faults_.push_back(std::move(f));
}

std::string Crawler::openedAddresses() {
    std::string said;
    for (const auto& url : addressRecorder().opened) said += " (asks to open " + url + ")";
    addressRecorder().opened.clear();
    return said;
}

void Crawler::noteStep(const std::string& screen, const Path& path, const std::string& tapping) {
#if !defined(__EMSCRIPTEN__)
    long unknown = 0;
    for (const auto& f : faults_) unknown += f.knownBy.empty();
    std::snprintf(crashHead, sizeof crashHead, " on %s after %s, tapping %s", screen.c_str(), describe(path).c_str(),
                  tapping.c_str());
    std::snprintf(crashTail, sizeof crashTail, "\n\ncrawl: screens %zu, taps %ld, faults %ld\n", screens_.size(), taps_ + 1,
                  unknown + 1);
#else
    (void)screen, (void)path, (void)tapping;
#endif
}

void Crawler::walkBootScreen() {
    const std::string boot = "boot screen";
    const std::string layer = signature();
    const std::string mapRoot = rootSignature_;
    rootSignature_ = layer;  // what the way back looks for, while on the boot screen
    std::set<std::string> tapped;
    for (const Target& target : targets()) {
        if (quit()) break;
        // Play and the login buttons lead on to the game, which the walk reaches next.
        if (target.name.find("btn_play") != std::string::npos || target.name.find("btn_login") != std::string::npos) continue;
        if (!tapped.insert(target.key).second) continue;
        auto live = findTarget(target.key);
        if (!live) continue;
        names_[target.key] = target.name;
        const Path path{target.key};
        currentPath_ = path;
        currentScreen_ = boot;
        noteStep(boot, {}, target.name);
        const uint64_t before = look().digest;
        const size_t soundsBefore = sounds_.size();
        tapAt(live->finger);
        ++taps_;
        bool changed = false;
        std::string sound;
        for (long f = 0; f < kTapEffectFrames && !changed && sound.empty() && !quit(); ++f) {
            frame();
            changed = look().digest != before;
            sound = answeringSound(sounds_, soundsBefore);
        }
        changed = changed || !sound.empty();
        settle();
        const std::string addresses = openedAddresses();
        const bool opened = !addresses.empty();
        const std::string after = signature();
        log_.push_back(boot + " : " + target.name + " → " + (after == layer ? "(same screen)" : after) + addresses);
        if (!changed && !opened && after == layer && !deadTapException(target.name))
            fault("dead tap", target.name + " changes nothing on screen", path);
        if (after != layer) {
            checkScreen(after, path);
            currentScreen_ = boot;
            if (!backToRoot()) fault("no way out", "no way back to the boot screen after a tap on " + target.name, path);
        }
    }
    currentScreen_ = boot;
    rootSignature_ = mapRoot;
}

void Crawler::checkScreen(const std::string& screen, const Path& path) {
    currentScreen_ = screen;
    for (const auto& id : pendingTexts_) fault("missing text", id, path);
    pendingTexts_.clear();
    if (!checked_.insert(screen).second) return;
    if (planting("edge") && !edgePlanted_) plantFault("edge");
    const Scene& scene = look(kTargets | kTexts);
    if (scene.classicShown > 0) classicOn_[screen] = std::max(classicOn_[screen], scene.classicShown);
    display::Stage& stage = host_.stage();
    const float w = stage.stageWidth(), h = stage.stageHeight();
    const bool terms = showsTerms(screen);
    // Copied so that a fault's own look at the screen leaves these as they are.
    const std::vector<Text> texts = scene.texts;
    const std::vector<Target> taps = scene.targets;
    const std::vector<std::string> cutOff = scene.cutOff;
    auto seenHere = [w, h](const display::Rectangle& b) { return b.x < w && b.y < h && b.right() > 0 && b.bottom() > 0; };
    std::vector<std::string>* shown = shownTexts_.count(screen) ? nullptr : &shownTexts_[screen];
    for (const Text& t : texts) {
        // Only what the window shows: an island's label off to the side is not seen.
        if (!seenHere(t.box)) continue;
        if (shown) shown->push_back(t.text);
        if (t.outsideBox) fault("text outside its box", t.name + " \"" + t.text + "\"" + t.sizes, path);
        if (t.wordsBroken > 0) fault("text cut mid-word", t.name + " \"" + t.text + "\" is wrapped inside a word" + t.sizes, path);
        if (terms)
            if (auto why = placeholderValue(t.text); why && !(t.text.back() == ':' && t.valueBeside))
                fault("empty value", t.name + " " + *why, path);
        // A dialog's text must be whole inside the window, however little of the dialog is outside.
        const float edge = 1;
        if (t.dialog && (t.drawn.x < -edge || t.drawn.y < -edge || t.drawn.right() > w + edge || t.drawn.bottom() > h + edge)) {
            char where[96];
            std::snprintf(where, sizeof where, " (drawn at %.0f,%.0f to %.0f,%.0f in a window of %.0f×%.0f)", t.drawn.x, t.drawn.y,
                          t.drawn.right(), t.drawn.bottom(), w, h);
            fault("text outside the window", t.name + " \"" + t.text + "\" is cut by the window's edge" + where, path);
        }
    }
    // Two texts of one place (the same dialog, or the screen under every dialog)
    // drawn over each other. Not counted: a text and a copy of its words drawn
    // with it (its shadow or outline); texts of two places (a dialog covers what
    // lies under it); texts into each other by less than kOverlapPoints either
    // way or a kOverlapShare of the smaller (glyph boxes touching across lines).
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const Text& a = texts[i];
            const Text& b = texts[j];
            if (a.dialog != b.dialog || a.text == b.text || !seenHere(a.drawn) || !seenHere(b.drawn)) continue;
            const display::Rectangle common = a.drawn.intersection(b.drawn);
            const float smaller = std::min(a.drawn.width * a.drawn.height, b.drawn.width * b.drawn.height);
            if (common.width < kOverlapPoints || common.height < kOverlapPoints ||
                common.width * common.height < kOverlapShare * smaller)
                continue;
            char size[64];
            std::snprintf(size, sizeof size, " (over %.0f×%.0f points)", common.width, common.height);
            fault("texts overlap", a.name + " \"" + a.text + "\" and " + b.name + " \"" + b.text + "\"" + size, path);
        }
    // Each open dialog lies inside the window, at least for the most part.
    for (const auto& d : app_.layerManager().currentDialogs()) {
        auto* object = dynamic_cast<const display::DisplayObject*>(d.get());
        if (!object) continue;
        const display::Rectangle b = object->getBounds(&stage);
        const float ix = std::max(0.f, std::min(b.x + b.width, w) - std::max(b.x, 0.f));
        const float iy = std::max(0.f, std::min(b.y + b.height, h) - std::max(b.y, 0.f));
        if (b.width > 0 && b.height > 0 && ix * iy < 0.5f * b.width * b.height)
            fault("outside the window", getShortClassName(*d) + " is drawn mostly outside the window", path);
    }
    for (const auto& t : taps) {
        const float cx = t.bounds.x + t.bounds.width / 2, cy = t.bounds.y + t.bounds.height / 2;
        if (cx < 0 || cy < 0 || cx > w || cy > h) fault("outside the window", t.name + " takes taps outside the window", path);
    }
    for (const auto& name : cutOff)
        fault("outside the window",
              name + " takes taps but is drawn mostly outside the window, where no finger reaches it", path);
    checkValuedTexts(path);
}

namespace {

// The text a part of a clip shows: its own, or its first text field's below it.
const anim::ClipTextField* clipTextIn(const display::DisplayObject& o) {
    if (auto* t = dynamic_cast<const anim::ClipTextField*>(&o)) return t;
    if (auto* c = dynamic_cast<const display::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto* found = clipTextIn(*c->getChildAt(i))) return found;
    return nullptr;
}

}  // namespace

void Crawler::checkValuedTexts(const Path& path) {
    for (const auto& d : app_.layerManager().currentDialogs()) {
        auto* dialog = dynamic_cast<StarlingDialog*>(d.get());
        if (!dialog || !dialog->mainMovieClip()) continue;
        const std::string name = getShortClassName(*d);
        for (const std::string& part : dialog->valuedTexts()) {
            display::DisplayObject* at = dialog->mainMovieClip()->partByPath(part);
            auto* text = at ? const_cast<anim::ClipTextField*>(clipTextIn(*at)) : nullptr;
            if (text && planting("empty-value") && !emptyValuePlanted_) {
                text->setText("");
                emptyValuePlanted_ = true;
            }
            bool shown = text != nullptr;
            for (const display::DisplayObject* o = text; o && o != dialog && shown; o = o->parent())
                shown = o->visible() && o->alpha() > 0.01f;
            const std::string value = text ? trimmed(text->text()) : std::string();
            const bool number = std::any_of(value.begin(), value.end(), [](char c) { return c >= '1' && c <= '9'; });
            if (!text)
                fault("empty value", name + "'s " + part + " is not in its art: the value it should hold is not shown", path);
            else if (!shown)
                fault("empty value", name + "'s " + part + " is hidden: the value it should hold is not shown", path);
            else if (!number)
                fault("empty value", name + "'s " + part + " shows \"" + value + "\" where it should hold a value", path);
        }
    }
}

namespace {

// A text field of the GPU tree shown with a font, to copy its face from.
const display::TextField* shownTextWithFont(const display::DisplayObject& o) {
    if (!o.visible()) return nullptr;
    if (auto* t = dynamic_cast<const display::TextField*>(&o)) return t->font() ? t : nullptr;
    if (auto* c = dynamic_cast<const display::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto* found = shownTextWithFont(*c->getChildAt(i))) return found;
    return nullptr;
}

}  // namespace

bool Crawler::planting(const std::string& kind) const {
    return std::find(options_.plants.begin(), options_.plants.end(), kind) != options_.plants.end();
}

void Crawler::plantFault(const std::string& kind) {
    display::Stage& stage = host_.stage();
    const float w = stage.stageWidth(), h = stage.stageHeight();
    const display::TextField* face = shownTextWithFont(stage);
    auto text = [face](const char* name, const char* words) {
        auto t = std::make_shared<display::TextField>(220, 40, words, face ? face->format() : display::TextFormat{});
        if (face) t->setFont(face->font());
        t->setName(name);
        return t;
    };
    if (kind == "sound" || kind == "click") {
        // A button that answers by a sound alone (alive), or by the press's click alone (dead).
        auto button = std::make_shared<display::Quad>(60, 60, 0x00FFFF);
        button->setName(kind == "sound" ? "planted_sound_button" : "planted_click_button");
        button->setX(w / 2 + (kind == "sound" ? 60 : 140));
        button->setY(h / 2 - 30);
        const bool own = kind == "sound";
        AudioEngine* audio = &app_.audioEngine();
        button->addEventListener(display::DisplayEvent::TOUCH, [own, audio](runtime::Event&) {
            audio->playSFXFromPool(own ? AppSounds::DIALOG_HIDING_SFX : AppSounds::BUTTON_CLICK);
        });
        stage.addChild(button);
        plantedMore_.push_back(button);
    } else if (kind == "classic-dead") {
        // A button of the classic tree that answers nothing.
        auto button = std::make_shared<vector::Sprite>();
        button->setName("planted_classic_button");
        button->graphics().beginFill(0xFFFF00);
        button->graphics().drawRect(0, 0, 60, 60);
        button->setX(w / 2 - 150);
        button->setY(h / 2 - 30);
        button->addEventListener(vector::MouseEvent::CLICK, [](runtime::Event&) {});
        if (const auto& layer = app_.vectorLayer(); layer && layer->vectorStage()) layer->vectorStage()->addChild(button);
        plantedMore_.push_back(button);
    } else if (kind == "cut-word") {
        // A classic text whose one word is wider than its box.
        auto t = std::make_shared<vector::TextField>();
        t->setName("planted_cut_word");
        t->setWordWrap(true);
        t->setMultiline(true);
        vector::TextFormat format;
        format.size = 20;
        t->setDefaultTextFormat(format);
        t->setWidth(70);
        t->setHeight(80);
        t->setText("Unbreakable");
        t->setX(w / 2 - 35);
        t->setY(h * 0.7f);
        if (const auto& layer = app_.vectorLayer(); layer && layer->vectorStage()) layer->vectorStage()->addChild(t);
        plantedMore_.push_back(t);
    } else if (kind == "overlap") {
        auto a = text("planted_overlap_one", "Planted one");
        auto b = text("planted_overlap_two", "Planted two");
        for (auto& t : {a, b}) {
            t->setX(w / 2 - 110);
            t->setY(h / 4);
            stage.addChild(t);
            plantedMore_.push_back(t);
        }
        b->setY(h / 4 + 6);
    } else if (kind == "edge") {
        // A text of the top dialog running past the window's right edge.
        const Scene& scene = look();
        display::DisplayObjectContainer* dialog = scene.topGpuDialog;
        if (!dialog || scene.topDialog != static_cast<const void*>(scene.topGpuDialogKey)) return;
        auto t = text("planted_edge_text", "Planted edge text");
        const display::Point at = dialog->globalToLocal({w - 60, h / 2});
        t->setX(at.x);
        t->setY(at.y);
        dialog->addChild(t);
        plantedMore_.push_back(t);
        // A button of the dialog wholly past the window's edge: no finger reaches it.
        auto button = std::make_shared<display::Quad>(60, 60, 0x00FF00);
        button->setName("planted_edge_button");
        const display::Point past = dialog->globalToLocal({w + 20, h / 2});
        button->setX(past.x);
        button->setY(past.y);
        button->addEventListener(display::DisplayEvent::TOUCH, [](runtime::Event&) {});
        dialog->addChild(button);
        plantedMore_.push_back(button);
        // … and one past the edge too, but outside its list's clip, which no player sees: no fault.
        auto list = std::make_shared<display::Sprite>();
        list->setName("planted_clipped_list");
        const display::Point inWindow = dialog->globalToLocal({w / 2, h / 2});
        list->setX(inWindow.x);
        list->setY(inWindow.y);
        list->setClipRect(display::Rectangle{0, 0, 100, 40});
        auto hidden = text("planted_clipped_text", "Planted clipped text");
        hidden->setX(w);
        list->addChild(hidden);
        dialog->addChild(list);
        plantedMore_.push_back(list);
        edgePlanted_ = true;
    }
    scene_.frame = -1;
}

void Crawler::aimAt(const std::string& screen, std::vector<Target>& here) {
    const size_t all = here.size();
    here.erase(
        std::remove_if(here.begin(), here.end(),
                       [this](const Target& t) { return t.name.find(options_.aim) == std::string::npos; }),
        here.end());
    log_.push_back(screen + " : the walk is aimed at \"" + options_.aim + "\": " +
                   std::to_string(here.size()) + " of its " + std::to_string(all) + " objects tapped");
    if (here.empty())
        fault("aimed at nothing",
              "nothing on the first screen is named \"" + options_.aim + "\", which the walk is aimed at",
              {});
}

bool Crawler::backToRoot() {
    int inner = 0, played = 0;
    for (int attempt = 0; attempt < 14 && !quit(); ++attempt) {
        if (signature() == rootSignature_) {
            // The map back on the island it first showed, by its arrows.
            for (int turn = 0; turn < 14 && !rootIsland_.empty() && look().island != rootIsland_ && !quit(); ++turn) {
                auto left = display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(
                    host_.stage(), "btn_left", true);
                if (!left) break;
                tapAt({left->x + left->width / 2, left->y + left->height / 2});
                settle();
            }
            return true;
        }
        if (attempt % 2 == 0) {
            pressKey(display::Keyboard::BACK);
        } else {
            // The top dialog's own way out: its close, back, no or cancel button.
            // Out of a round: its menu, then the menu's way to the map, confirmed.
            const std::vector<Target> here = targetsOnceTheyCome();
            const bool inRound = signature().rfind("GameLayer", 0) == 0 && rootSignature_.rfind("GameLayer", 0) != 0;
            static const std::vector<const char*> kClose = {"btn_close", "btn_back", "btn_no", "btn_cancel", "btn_ok", "close"};
            static const std::vector<const char*> kLeave = {"btn_menu", "exit", "map", "leave", "btn_yes", "confirm",
                                                            "btn_close", "close"};
            std::optional<Target> way;
            for (const char* part : inRound ? kLeave : kClose) {
                for (const auto& t : here)
                    if (t.name.find(part) != std::string::npos) {
                        way = t;
                        break;
                    }
                if (way) break;
            }
            // A dialog with no such button is left by its own choices (a prize picked).
            const void* top = look().topDialog;
            if (!way && top) {
                std::vector<Target> own;
                for (const auto& t : here)
                    if (t.dialog == top) own.push_back(t);
                if (!own.empty()) way = own[size_t(inner++) % own.size()];
            }
            // A screen of its own whose only way out is its play (a totem round
            // ends once its cards are turned): its objects are tapped in turn,
            // up to a bound of their own, without using up the attempts.
            constexpr int kPlayOutTaps = 60;
            if (!way && !top && !inRound && played < kPlayOutTaps && !here.empty()) {
                way = here[size_t(played++) % here.size()];
                --attempt;
            }
            // Nothing here is a way out, or nothing took a tap while it was waited for: the back key next.
            if (!way) continue;
            const float cx = way->bounds.x + way->bounds.width / 2, cy = way->bounds.y + way->bounds.height / 2;
            const display::Stage& stage = host_.stage();
            if (cx < 0 || cy < 0 || cx > stage.stageWidth() || cy > stage.stageHeight())
                fault("outside the window", way->name + " takes taps outside the window", currentPath_);
            tapAt(way->finger);
        }
        settle();
    }
    return signature() == rootSignature_;
}

bool Crawler::replay(const Path& path) {
    Path done;
    for (const auto& key : path) {
        // What a step taps may come only once the screen has played in (a round's
        // HUD once its cards are dealt): it is waited for as the walk's own loop waits.
        auto t = findTarget(key);
        for (long waited = 0; !t && waited < kTargetsComeFrames && !quit(); waited += 60) {
            frames(60);
            t = findTarget(key);
        }
        if (!t) return false;
        noteStep(signature(), done, t->name);
        done.push_back(key);
        tapAt(t->finger);
        settle();
    }
    return true;
}

void Crawler::loadKnownFaults() {
    if (options_.knownFaultsFile.empty()) return;
    std::ifstream in(options_.knownFaultsFile);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> parts;
        std::stringstream s(line);
        for (std::string p; std::getline(s, p, '|');) parts.push_back(trimmed(p));
        if (parts.size() == 4) known_.push_back({parts[0], parts[1], parts[2], parts[3]});
    }
}

void Crawler::writeReport() const {
    std::ofstream out(fs::path(options_.outDir) / "report.txt");
    out << "profile " << options_.profile << ", language " << options_.language << "\n\nscreens:\n";
    for (const auto& [screen, picture] : screens_) {
        out << "  " << screen << "  (" << picture << ")";
        if (auto c = classicOn_.find(screen); c != classicOn_.end()) out << "  [the classic tree shows " << c->second << " objects]";
        out << "\n";
    }
    out << "\ntaps:\n";
    for (const auto& line : log_) out << "  " << line << "\n";
    out << "\nfaults:\n";
    for (const auto& f : faults_)
        out << "  " << f.kind << " on " << f.screen << " after " << f.path << ": " << f.what
            << (f.knownBy.empty() ? "" : "  [known: " + f.knownBy + "]") << "  (" << f.picture << ")\n";
    long clicks = 0;
    for (const auto& name : sounds_) clicks += answeringSound({name}, 0).empty();
    out << "\nsounds the game started: " << sounds_.size() << " (" << clicks << " of them a press's click)\n";
    long unknown = 0;
    for (const auto& f : faults_) unknown += f.knownBy.empty();
    out << "\ncrawl: screens " << screens_.size() << ", taps " << taps_ << ", faults " << unknown << "\n";
    // What each screen says, for a reader of the walk (and its test) to see the language it was shown in.
    std::ofstream said(fs::path(options_.outDir) / "texts.txt");
    for (const auto& [screen, texts] : shownTexts_) {
        said << screen << ":\n";
        for (std::string text : texts) {
            std::replace(text.begin(), text.end(), '\n', ' ');
            said << "  " << text << "\n";
        }
    }
}

int Crawler::run() {
    fs::create_directories(options_.outDir);
    loadKnownFaults();
    native::UrlOpener::setInstance(&addressRecorder());
#if !defined(__EMSCRIPTEN__)
    installCrashReport((fs::path(options_.outDir) / "report.txt").string());
#endif
    Logger::instance().setWatcher([this](uint32_t, const std::string&, const std::string& text) {
        const std::string head = "No localization text for id: ";
        if (text.rfind(head, 0) == 0) pendingTexts_.push_back(text.substr(head.size()));
    });
    app_.audioEngine().setPlayWatcher([this](const std::string& name) { sounds_.push_back(name); });

    // The boot screen, then Play, then whatever the start shows over the map.
    currentScreen_ = "boot";
    settle();
    for (long waited = 0; waited < 2400 && !quit(); ++waited) {
        if (display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(host_.stage(), "btn_play/hitArea", true))
            break;
        frame();
    }
    {
        const std::string boot = "boot screen";
        checkScreen(boot, {});
        screens_[boot] = "boot.png";
        host_.saveScreenshot((fs::path(options_.outDir) / "boot.png").string());
        walkBootScreen();
    }
    if (auto play = display::boundsOfNamePath<display::DisplayObjectContainer, display::DisplayObject>(host_.stage(),
                                                                                                      "btn_play/hitArea", true))
        tapAt({play->x + play->width / 2, play->y + play->height / 2});
    // The map, or the tutorial's round for a first start, which its intro comics come before.
    auto reached = [this](bool intro) {
        for (long waited = 0; waited < 3600 && !quit(); ++waited) {
            const std::string s = signature();
            if (s.rfind("MainLayer", 0) == 0 || s.rfind("GameLayer", 0) == 0) break;
            if (intro && s.rfind("IntroLayer", 0) == 0) break;
            frame();
        }
    };
    reached(true);
    settle();
    auto* console = console::Console::instance();
    if (console && options_.language != "en") console->execute("loc " + options_.language);
    if (signature().rfind("IntroLayer", 0) == 0) {
        throughTheIntro();
        reached(false);
        settle();
    }
    // A first start goes on to its lesson round, which leads to the map.
    if (signature().rfind("GameLayer", 0) == 0) {
        throughTheLesson();
        reached(false);
        settle();
    }
    if (console) {
        for (const auto& line : options_.setup) std::fprintf(stderr, "velkaro: crawl: %s: %s\n", line.c_str(), console->execute(line).c_str());
    }
    settle();
    // What the start puts over the map is looked at, then closed as a player closes it:
    // the walk starts from the bare map and reaches these dialogs again by its buttons.
    {
        const std::string start = signature();
        checkScreen(start, {});
        screens_[start] = "start.png";
        host_.saveScreenshot((fs::path(options_.outDir) / "start.png").string());
        rootSignature_ = start.substr(0, start.find(" > "));
        if (!backToRoot()) {
            fault("no way out", "the dialogs the start shows do not close", {});
            rootSignature_ = signature();
        }
        rootIsland_ = look().island;
    }
    if (options_.plantDeadButton) {
        // A button that answers nothing, for the walk's own test: it must be reported.
        auto planted = std::make_shared<display::Quad>(60, 60, 0xFF00FF);
        planted->setName("planted_dead_button");
        planted->setX(host_.stage().stageWidth() / 2 - 30);
        planted->setY(host_.stage().stageHeight() / 2 - 30);
        planted->addEventListener(display::DisplayEvent::TOUCH, [](runtime::Event&) {});
        host_.stage().addChild(planted);
        planted_ = planted;
    }
#if !defined(__EMSCRIPTEN__)
    if (options_.plantCrashButton) {
        // A button whose tap ends the program as a bad memory access does: the
        // crash must be reported with the screen and the tap.
        auto planted = std::make_shared<display::Quad>(60, 60, 0xFF0000);
        planted->setName("planted_crash_button");
        planted->setX(host_.stage().stageWidth() / 2 - 30);
        planted->setY(host_.stage().stageHeight() / 2 - 30);
        planted->addEventListener(display::DisplayEvent::TOUCH, [](runtime::Event&) { std::raise(SIGSEGV); });
        host_.stage().addChild(planted);
        planted_ = planted;
    }
#endif
    for (const auto& kind : options_.plants)
        if (kind != "edge") plantFault(kind);
    // The first screen is looked at again, with what was planted on it.
    checked_.erase(rootSignature_);
    scene_.frame = -1;

    // Breadth-first over screens, each reached from the first one by its taps.
    std::deque<Path> queue{Path{}};
    // Screens reached through a level's mark, walked once every other screen has been:
    // their Play starts a round, and leaving it costs a life, which changes what the
    // screens a player's full lives lead to show (the inbox's question over a gift life).
    std::deque<Path> throughRounds;
    std::set<std::string> queued{rootSignature_};
    int index = 0;
    while ((!queue.empty() || !throughRounds.empty()) && taps_ < options_.maxTaps && !quit()) {
        if (queue.empty()) {
            queue.push_back(throughRounds.front());
            throughRounds.pop_front();
        }
        const Path path = queue.front();
        queue.pop_front();
        if (!backToRoot() || !replay(path)) {
            currentPath_ = path;
            std::vector<std::string> through;
            for (const auto& key : path) through.push_back(names_.count(key) ? names_.at(key) : key);
            if (const char* once = wayWalkedOnce(through))
                log_.push_back(describe(path) + " : no longer reached (" + once + ")");
            else
                fault("no way out", "the walk could not come back to " + describe(path), path);
            if (!backToRoot()) break;
            continue;
        }
        const std::string screen = signature();
        currentPath_ = path;
        checkScreen(screen, path);
        if (!screens_.count(screen)) {
            const std::string picture = "screen-" + std::to_string(++index) + ".png";
            screens_[screen] = picture;
            host_.saveScreenshot((fs::path(options_.outDir) / picture).string());
        }
        std::vector<Target> here = targetsOnceTheyCome();
        if (here.empty()) log_.push_back(screen + " : nothing on it takes a tap");
        if (path.empty() && !options_.aim.empty()) aimAt(screen, here);
        roundsLast(here);
        std::set<std::string> tapped;
        std::string lastTapped;
        for (size_t i = 0; i < here.size() && taps_ < options_.maxTaps && !quit(); ++i) {
            const Target target = here[i];
            if (!tapped.insert(target.key).second) continue;
            if (const char* end = walkEnd(target.name)) {
                log_.push_back(screen + " : " + target.name + " not tapped (" + end + ")");
                continue;
            }
            names_[target.key] = target.name;
            // Back where this screen is, for each tap after the first.
            if (signature() != screen) {
                const bool backAtRoot = backToRoot();
                if (backAtRoot && !replay(path)) {
                    // The last tap took away the way here (a sale bought is over, and its
                    // countdown with it): the map is reached, the screen no longer is.
                    log_.push_back(screen + " : no longer reached after the tap on " + lastTapped);
                    break;
                }
                if (!backAtRoot || signature() != screen) {
                    fault("no way out", "no way back to this screen after a tap on " + target.name + " (it stays on " + signature() + ")", path);
                    if (!backToRoot()) break;
                    if (!replay(path)) break;
                }
            }
            auto live = findTarget(target.key);
            if (!live) continue;  // the screen changed under the last tap and the object went
            const uint64_t before = look().digest;
            const size_t soundsBefore = sounds_.size();
            Path next = path;
            next.push_back(target.key);
            currentPath_ = next;
            noteStep(screen, path, target.name);
            tapAt(live->finger);
            ++taps_;
            lastTapped = target.name;
            // Within a second: anything the screen shows differently, or a sound of its own.
            bool changed = false;
            std::string sound;
            for (long f = 0; f < kTapEffectFrames && !changed && sound.empty() && !quit(); ++f) {
                frame();
                changed = look().digest != before;
                sound = answeringSound(sounds_, soundsBefore);
            }
            const bool calm = settle();
            const std::string addresses = openedAddresses();
            changed = changed || !addresses.empty();
            const std::string after = signature();
            log_.push_back(screen + " : " + target.name + " → " +
                           (after != screen ? after : changed || sound.empty() ? "(same screen)" : "(same screen, sound " + sound + ")") +
                           addresses);
            if (!calm && spinning_)
                fault("spinner", "a spinner or loading overlay stayed over 10 s after a tap on " + target.name, next);
            else if (!calm && deaf_)
                fault("no way out", "the top dialog takes no taps 10 s after a tap on " + target.name, next);
            if (!changed && sound.empty() && after == screen) {
                // Named by the screen it is on, as a dialog's art may serve several dialogs,
                // and by its key, whose "#" ends its name.
                if (!deadTapException(screen + " : " + target.key))
                    fault("dead tap", target.name + " changes nothing on screen and plays no sound", next);
            }
            checkScreen(after, next);
            resizeWhenDue();
            currentScreen_ = screen;
            if (after != screen && !queued.count(after) && int(next.size()) <= options_.maxDepth) {
                queued.insert(after);
                (leadsToARound(target.name) ? throughRounds : queue).push_back(next);
            }
        }
    }
    Logger::instance().setWatcher(nullptr);
    native::UrlOpener::setInstance(nullptr);
    app_.audioEngine().setPlayWatcher(nullptr);
    writeReport();
#if !defined(__EMSCRIPTEN__)
    crashReport[0] = 0;  // the report is whole: what comes after the walk does not replace it
#endif
    long unknown = 0;
    for (const auto& f : faults_) unknown += f.knownBy.empty();
    std::fprintf(stderr, "crawl: screens %zu, taps %ld, faults %ld\n", screens_.size(), taps_, unknown);
    return unknown == 0 ? 0 : 5;
}

}  // namespace game
