/*
 * Loads the overlay's art once per process, then drives the code under test on simulated time and
 * records what it calls. SetUp builds a services record whose closures point back into the
 * fixture, so it must not be used after the fixture is gone. A test moves time only through run,
 * which steps tweens, jugglers, timers and touches together. Sounds and coins record calls are
 * stamped from the same seconds counter and can be compared; the plate's log keeps order alone.
 */
#pragma once

// The overlay's test bench: the views' bench with the overlay's generated art,
// the coin flights' art, the fonts and the particle behaviours of the victory,
// a touch processor on the stage, and fakes of the coins record and the coins
// plate that log every call with the time it came.
#include <cmath>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "screen/graphics/BitmapFontProvider.h"
#include "screen/graphics/PexParticleProvider.h"
#include "display/TouchProcessor.h"
#include "game_view/field/ViewComponentData.h"
#include "game_view/overlay/EndGameCoinsAnimationData.h"
#include "game_view/overlay/OverlayServices.h"
#include "game_view/overlay/win/IVictoryCoinsPlate.h"
#include "graphics/particles/DisplayParticleProvider.h"
#include "graphics/particles/ParticleRenderer.h"
#include "graphics/starling/BitmapFontTexts.h"
#include "runtime/Files.h"
#include "runtime/Json.h"

namespace overlaytest {

namespace fs = std::filesystem;
using namespace game;

// Keeps the encoded PNG and decodes it anew on each create, whatever scale is asked for.
// createAsync calls back before it returns, so no waiting is needed in a test, and dispose keeps
// the bytes, so create still works afterwards.
class PngFactory : public ICTextureFactory {
public:
    PngFactory(std::vector<uint8_t> bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {}
    std::shared_ptr<display::Texture> create(double) override { return display::Texture::fromPngBytes(bytes_, name_); }
    void createAsync(double csf, TextureCallback callback) override {
        if (callback) callback(create(csf));
    }
    void dispose() override {}

private:
    std::vector<uint8_t> bytes_;
    std::string name_;
};

// The fonts and particle behaviours, loaded once for the program.
class OverlayContent {
public:
    // Built on the first call and kept until the program ends; the pointers handed out by the
    // constructor rely on that lifetime.
    static OverlayContent& instance() {
        static OverlayContent content;
        return content;
    }
    // Gathers the load failures, each ended by "; ". Empty means the required art was found;
    // otherwise SetUp fails for each test, not just the first.
    std::string error;
    // The English text of a key of the packed string table (the key itself when missing).
    std::string english(const std::string& key) const {
        // A key that is in the table but has no "en" entry also comes back unchanged.
        if (strings_.contains(key) && strings_[key].contains("en")) return strings_[key]["en"].get<std::string>();
        return key;
    }

private:
    OverlayContent() {
        const fs::path table = viewtest::contentDir().parent_path() / "strings" / "strings.json";
        // A table that is absent, does not parse or lacks "loc" is no error here: strings_ stays
        // an empty object and english returns its keys.
        if (auto text = runtime::Files::readFile(table)) {
            auto parsed = runtime::parseJson(std::string(text->begin(), text->end()));
            if (parsed && parsed->contains("loc")) strings_ = (*parsed)["loc"];
        }
        for (const char* prefix : {"game_overlay_", "dialog_kit_", "game_HUD_"}) {
            const std::string e = viewtest::loadArchive(prefix);
            if (!e.empty()) error += e + "; ";
        }
        for (const auto& entry : fs::directory_iterator(viewtest::contentDir())) {
            if (entry.path().extension() != ".fnt") continue;
            const std::string stem = entry.path().stem().string();
            // The picture is looked up by prefix, not by the full stem: for "title_ab.fnt" the
            // prefix is "title_" and the font's name below is "title". A stem needs an underscore,
            // since without one the prefix would be empty.
            const fs::path png = viewtest::generated(stem.substr(0, stem.rfind('_') + 1), ".png");
            auto image = runtime::Files::readFile(png);
            auto text = runtime::Files::readFile(entry.path());
            // A font with either half missing is skipped without a word in error.
            if (!image || !text) continue;
            const std::string name = stem.substr(0, stem.rfind('_'));
            fonts_.addImage(name, std::make_shared<PngFactory>(std::vector<uint8_t>(image->begin(), image->end()), name), 1);
            fonts_.addXML(name, std::string(text->begin(), text->end()));
        }
        BitmapFontTexts::install(fonts_);
        for (const char* name : {"winPopupCoins", "winAnimation1", "winAnimation2", "StreakMeterCardParticle", "starMeterBlink"}) {
            const fs::path pex = viewtest::generated(std::string(name) + "_", ".pex");
            // Two of the five behaviours are optional: StreakMeterCardParticle and starMeterBlink
            // may be missing, while the other three add to error.
            if (auto xml = runtime::Files::readFile(pex))
                particles_.addBehaviour(name, std::string(xml->begin(), xml->end()));
            else if (std::string(name) != "StreakMeterCardParticle" && std::string(name) != "starMeterBlink")
                error += std::string("no particles ") + name + "; ";
        }
        ParticleRenderer::particleProvider = &systems_;
    }
    runtime::Json strings_ = runtime::Json::object();
    BitmapFontProvider fonts_;
    PexParticleProvider particles_;
    // Must stay declared below particles_, as members are initialised in order of declaration and
    // this one is built from it.
    DisplayParticleProvider systems_{particles_};
};

// The coins record as the HUD fills it, with a star meter that logs its calls.
class FakeCoinsData : public IEndGameCoinsAnimationData {
public:
    // The clock is borrowed and must outlive this record; tests pass the fixture's now. With a
    // null clock each call is stamped 0.
    FakeCoinsData(LevelStars before, GameFinishInfo info, const double* clock) : prev_(before), info_(info), clock_(clock) {}
    ViewComponentData moveStarMeterTo(display::DisplayObjectContainer& container) override {
        log("moveStarMeterTo");
        return ViewComponentData::createFromPoint(display::Point(), container);
    }
    void moveStarMeterBack() override { log("moveStarMeterBack"); }
    // Not logged, so count and timeOf never see it.
    void keepStarMeterClearOf(Obstacle) override {}
    void activateStar(int32_t index) override { log("activateStar " + std::to_string(index)); }
    // Indexes 0, 1 and 2 give x 330, 390 and 450, so the stars' targets can be told apart.
    display::Point getStarPivot(int32_t index) override {
        log("getStarPivot " + std::to_string(index));
        return display::Point(330 + 60 * index, 40);
    }
    display::Point getScoresPivot() override {
        log("getScoresPivot");
        return display::Point(420, 70);
    }
    // After destroy this and gameFinishInfo come back empty, but the log stays readable.
    std::optional<LevelStars> prevStars() const override { return destroyed ? std::nullopt : std::optional(prev_); }
    std::optional<GameFinishInfo> gameFinishInfo() const override {
        return destroyed ? std::nullopt : std::optional(info_);
    }
    void scoreBlink() override { log("scoreBlink"); }
    void destroy() override {
        // Logged on each call, so count("destroy") shows a repeated one.
        log("destroy");
        destroyed = true;
    }
    // The first time `call` came, or -1.
    double timeOf(const std::string& call) const {
        // The whole entry must match, argument included, as in "activateStar 2".
        for (const auto& [name, at] : calls)
            if (name == call) return at;
        return -1;
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c.first == call;
        return n;
    }
    std::vector<std::pair<std::string, double>> calls;
    bool destroyed = false;

private:
    void log(const std::string& call) { calls.push_back({call, clock_ ? *clock_ : 0}); }
    LevelStars prev_;
    GameFinishInfo info_;
    const double* clock_;
};

// The common HUD's coins plate: logs its calls, and its container sits on the stage.
class FakeCoinsPlate : public IVictoryCoinsPlate {
public:
    explicit FakeCoinsPlate(std::shared_ptr<display::Sprite> container) : container_(std::move(container)) {}
    bool visible() const override { return shown; }
    void marketAvailability(bool v) override { calls.push_back(std::string("market ") + (v ? "on" : "off")); }
    void openMarketAvailability(bool v) override { calls.push_back(std::string("open market ") + (v ? "on" : "off")); }
    void menuAvailability(bool v) override { calls.push_back(std::string("menu ") + (v ? "on" : "off")); }
    void moveViewOn(display::DisplayObjectContainer&) override { calls.push_back("moveViewOn"); }
    void moveViewBack() override { calls.push_back("moveViewBack"); }
    std::shared_ptr<display::DisplayObjectContainer> coinsAnimationContainer() override { return container_; }
    display::Point getMarketButtonPosition() const override { return display::Point(60, 30); }
    void fakeAddCoinsToCounter(int32_t value) override { calls.push_back("fakeAdd " + std::to_string(value)); }
    void resumeCoinsChanging(double time) override {
        // Keeps the last argument; the log entry carries no time. It is -1 until the first call.
        resumeTime = time;
        calls.push_back("resume");
    }
    void startCoinsUpdateAnimation() override { calls.push_back("start coin"); }
    void stopCoinsUpdateAnimation() override { calls.push_back("stop coin"); }
    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    std::vector<std::string> calls;
    double resumeTime = -1;
    bool shown = true;

private:
    std::shared_ptr<display::Sprite> container_;
};

class OverlayTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        // A fatal failure here leaves the members below null and the test body does not run,
        // though TearDown still does.
        ASSERT_EQ(OverlayContent::instance().error, "") << "the overlay's art must be generated before its tests run";
        touches = std::make_unique<display::TouchProcessor>(*stage);
        plateContainer = std::make_shared<display::Sprite>();
        stage->addChild(plateContainer);
        plate = std::make_shared<FakeCoinsPlate>(plateContainer);
        auto s = std::make_shared<OverlayServices>();
        s->playSound = [this](const std::string& name) { sounds.push_back({name, now}); };
        // A raw pointer: the fixture's plate member keeps the object alive.
        s->coinsPlate = plate.get();
        s->loc = [](const std::string& key) { return OverlayContent::instance().english(key); };
        s->winAdsMultiplier = 2;
        services = s;
    }
    void TearDown() override {
        // The processor works on the stage, so it goes before the base class tears that down.
        touches.reset();
        viewtest::ViewTest::TearDown();
    }
    // Time on, in frames of at most 1/60 s, with the touches of the stage.
    void run(double seconds) {
        // Only whole frames are run: 1.5 s makes 90, and anything under half a frame makes none.
        const int frames = int(std::lround(seconds * 60));
        const double dt = 1.0 / 60;
        for (int i = 0; i < frames; ++i) {
            // Moved first, so whatever is logged during the frame carries the time of its end.
            now += dt;
            // Taken from the running total so that rounding does not pile up: the first frames
            // give 17, 16 and 17 ms, and 60 frames give 1000, where rounding each alone would give
            // 1020.
            const int64_t ms = int64_t(std::lround(now * 1000)) - elapsedMs;
            elapsedMs += ms;
            clock.advance(ms);
            tweens->advanceTime(dt);
            juggler->advanceTime(dt);
            anim::Settings::animator()->advanceTime(dt);
            timers.update();
            touches->advanceTime(dt);
        }
    }
    // A tap through the stage's hit test.
    void tap(float x, float y) {
        // Press and release each get their own pass of zero length, so the press is handled first
        // and now does not move; timed effects of the tap wait for run.
        touches->enqueue(1, display::TouchPhase::Began, x, y);
        touches->advanceTime(0);
        touches->enqueue(1, display::TouchPhase::Ended, x, y);
        touches->advanceTime(0);
    }
    // The first time the sound was played, or -1 if it was not.
    double soundTime(const std::string& name) const {
        for (const auto& [n, at] : sounds)
            if (n == name) return at;
        return -1;
    }

    double now = 0;
    int64_t elapsedMs = 0;
    std::unique_ptr<display::TouchProcessor> touches;
    std::shared_ptr<display::Sprite> plateContainer;
    std::shared_ptr<FakeCoinsPlate> plate;
    std::shared_ptr<const OverlayServices> services;
    std::vector<std::pair<std::string, double>> sounds;
};

}  // namespace overlaytest
