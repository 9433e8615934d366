#pragma once

// What the dialog tests share: the generated art and fonts decoded once, the
// packed string table, a layer manager over a stage with a touch processor,
// and a tween manager and juggler stepped by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../screen/layers/LayerFixtures.h"
#include "screen/graphics/BitmapFontProvider.h"
#include "screen/graphics/GafStorage.h"
#include "screen/graphics/PexParticleProvider.h"
#include "display/DisplayHost.h"
#include "graphics/particles/DisplayParticleProvider.h"
#include "graphics/particles/ParticleRenderer.h"
#include "screen/display/ArtContract.h"
#include "screen/layers/LayerManager.h"
#include "core/localization/Localization.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/KeyboardEvent.h"
#include "display/Texture.h"
#include "display/TouchProcessor.h"
#include "graphics/starling/BitmapFontTexts.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Random.h"

namespace dialogtest {

namespace fs = std::filesystem;
using namespace game;

inline fs::path binDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }
inline fs::path contentDir() { return binDir() / "content" / "packed"; }

// The generated file whose name starts with `prefix` and ends with `extension`.
inline fs::path generated(const std::string& prefix, const std::string& extension) {
    const fs::path dir = contentDir();
    if (!fs::exists(dir)) return {};
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == extension) return entry.path();
    }
    return {};
}

class PngFactory : public ICTextureFactory {
public:
    explicit PngFactory(std::vector<uint8_t> bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {}
    std::shared_ptr<display::Texture> create(double) override { return display::Texture::fromPngBytes(bytes_, name_); }
    void createAsync(double csf, TextureCallback callback) override {
        if (callback) callback(create(csf));
    }
    void dispose() override {}

private:
    std::vector<uint8_t> bytes_;
    std::string name_;
};

// Decodes the archive into the clip store; an empty answer means success.
inline std::string decodeArchive(const std::string& prefix) {
    const fs::path archive = generated(prefix, ".zip");
    if (archive.empty()) return "no generated archive " + prefix;
    auto read = runtime::Files::readFile(archive);
    if (!read) return "unreadable " + archive.string();
    std::string error;
    bool ok = false;
    GafDecoder::decodeZip(
        std::make_shared<runtime::Bytes>(std::move(*read)), [&] { ok = true; }, [&](const std::string& m) { error = m; },
        false, &GafStorage::instance(), archive.filename().string());
    return ok ? std::string() : (error.empty() ? "not decoded" : error);
}

// The art, fonts and texts every dialog test needs, loaded once for the program.
class Content {
public:
    static Content& instance() {
        static Content content;
        return content;
    }
    const std::string& error() const { return error_; }
    bool hasGpu() const { return host_ != nullptr; }
    void useLocale(const VLocale& locale) { Localization::setLocale(locale); }

private:
    Content() {
        // Fonts measure and draw through textures, which need a GPU context.
        display::DisplayHostOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.highDpi = false;
        options.window.vsync = false;
        std::string hostError;
        host_ = display::DisplayHost::create(options, runtime::Clock::instance(), &hostError);
        if (!host_) error_ += "no OpenGL ES context: " + hostError + "; ";
        for (const char* prefix : {"dialog_kit_", "dialog_views_", "system_dialogs_", "market_dialogs_", "sale_dialogs_", "expert_levels_", "viral_dialogs_", "inbox_"}) {
            std::string e = decodeArchive(prefix);
            if (!e.empty()) error_ += e + "; ";
        }
        for (const auto& entry : fs::directory_iterator(contentDir())) {
            if (entry.path().extension() != ".fnt") continue;
            // Both files carry the hash of their own bytes after the face name.
            const std::string stem = entry.path().stem().string();
            const fs::path png = generated(stem.substr(0, stem.rfind('_') + 1), ".png");
            auto image = runtime::Files::readFile(png);
            auto text = runtime::Files::readFile(entry.path());
            if (!image || !text) continue;
            const std::string name = stem.substr(0, stem.rfind('_'));
            fonts_.addImage(name, std::make_shared<PngFactory>(std::vector<uint8_t>(image->begin(), image->end()), name), 1);
            fonts_.addXML(name, std::string(text->begin(), text->end()));
        }
        if (fonts_.resources().empty()) error_ += "no fonts; ";
        BitmapFontTexts::install(fonts_);
        const fs::path pex = generated("winPopupCoins_", ".pex");
        if (auto xml = runtime::Files::readFile(pex)) particles_.addBehaviour("winPopupCoins", std::string(xml->begin(), xml->end()));
        else error_ += "no coin trail particles; ";
        ParticleRenderer::particleProvider = &particleSystems_;
        auto table = runtime::Files::readFile(binDir() / "content" / "strings" / "strings.json");
        if (!table) error_ += "no string table; ";
        else Localization::init(std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"), VLocale::EN);
    }
public:
    display::DisplayHost* host() const { return host_.get(); }

private:
    std::unique_ptr<display::DisplayHost> host_;
    BitmapFontProvider fonts_;
    PexParticleProvider particles_;
    DisplayParticleProvider particleSystems_{particles_};
    std::string error_;
};

// A layer manager on an 870 x 670 stage, touches and keys through the stage,
// time stepped by hand.
class DialogTest : public ::testing::Test {
protected:
    DialogTest()
        : tweens(std::make_shared<tween::TweenManager>()),
          juggler(std::make_shared<runtime::Juggler>()),
          scoped(clock),
          dm(std::make_shared<layertest::GpuDisplayManager>()),
          lm(dm, std::make_shared<layertest::Config>()),
          touches(*dm->stage()) {
        StarlingEnv::setTweens(tweens);
        StarlingEnv::setJuggler(juggler);
        lm.showLayer(std::make_shared<layertest::FakeLayer>("map", journal));
    }
    ~DialogTest() override {
        // Every part a dialog named as one it needs is in the generated art.
        EXPECT_EQ(ArtContract::faults(), 0) << (ArtContract::told().empty() ? "" : ArtContract::told().front());
        ArtContract::reset();
        StarlingEnv::setTweens(nullptr);
        StarlingEnv::setJuggler(nullptr);
    }
    void SetUp() override {
        if (!Content::instance().hasGpu()) GTEST_SKIP() << Content::instance().error();
        ASSERT_EQ(Content::instance().error(), "");
        Content::instance().useLocale(VLocale::EN);
    }

    // Frames of 1/60 s on the clock, the juggler and the tweens.
    void advance(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            clock.advance(17);
            juggler->advanceTime(1.0 / 60);
            tweens->advanceTime(1.0 / 60);
        }
    }
    void tapAt(float x, float y) {
        touches.enqueue(0, display::TouchPhase::Began, x, y);
        touches.enqueue(0, display::TouchPhase::Ended, x, y);
        touches.advanceTime(0.016);
        touches.advanceTime(0.016);
    }
    // Taps the middle of an object as it stands on the stage.
    void tap(display::DisplayObject* object) {
        ASSERT_NE(object, nullptr);
        const display::Rectangle b = object->getBounds(dm->stage().get());
        tapAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    void pressBack() {
        display::KeyboardEvent key(display::DisplayEvent::KEY_DOWN, display::Keyboard::BACK);
        dm->stage()->broadcastEvent(key);
    }

    layertest::Journal journal;
    std::shared_ptr<tween::TweenManager> tweens;
    std::shared_ptr<runtime::Juggler> juggler;
    runtime::ManualClock clock{10000};
    runtime::ScopedClock scoped;
    std::shared_ptr<layertest::GpuDisplayManager> dm;
    LayerManager lm;
    display::TouchProcessor touches;
};

}  // namespace dialogtest
