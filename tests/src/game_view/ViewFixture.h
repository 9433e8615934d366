#pragma once

// The views' test bench: the generated card art decoded once, a manual clock
// that drives the tweens, the clip runners, the shared animator and the
// millisecond timers together, and a stage to put views on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "display/DisplayHost.h"
#include "screen/graphics/GafStorage.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/Stage.h"
#include "screen/display/ArtContract.h"
#include "game_view/GameAnimationConfig.h"
#include "game_view/ViewEnv.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Juggler.h"
#include "runtime/Timers.h"
#include "tween/TweenManager.h"

namespace viewtest {

namespace fs = std::filesystem;

// The generated content lies in the install folder, beside the test programs.
inline fs::path contentDir() { return fs::read_symlink("/proc/self/exe").parent_path() / "content" / "packed"; }

inline fs::path generated(const std::string& prefix, const std::string& extension) {
    const fs::path dir = contentDir();
    if (!fs::exists(dir)) return {};
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == extension) return entry.path();
    }
    return {};
}

// Decodes a generated archive into the shared store once; answers an error or "".
inline std::string loadArchive(const std::string& prefix) {
    static std::map<std::string, std::string> done;
    auto found = done.find(prefix);
    if (found != done.end()) return found->second;
    std::string error;
    const fs::path archive = generated(prefix, ".zip");
    if (archive.empty()) {
        error = "no generated archive " + prefix;
    } else if (auto read = runtime::Files::readFile(archive)) {
        auto bytes = std::make_shared<runtime::Bytes>(std::move(*read));
        bool ok = false;
        game::GafDecoder::decodeZip(
            bytes, [&] { ok = true; }, [&](const std::string& m) { error = m; }, false, &game::GafStorage::instance(),
            archive.filename().string());
        if (!ok && error.empty()) error = "archive not decoded";
    } else {
        error = "unreadable " + archive.string();
    }
    done[prefix] = error;
    return error;
}

// One window for the whole test program, 1280 x 720 on the table's green: the
// textures of the shared art store belong to the first GL context that draws
// them, so every suite that draws uses this one. Null without a GL context.
inline display::DisplayHost* sharedHost() {
    // Kept to the program's end, past the art store's own teardown.
    static display::DisplayHost* host = [] {
        display::DisplayHostOptions options;
        options.window.width = 1280;
        options.window.height = 720;
        options.window.highDpi = false;
        options.window.vsync = false;
        options.color = 0xFF1E6B45;
        std::string error;
        return display::DisplayHost::create(options, runtime::Clock::instance(), &error).release();
    }();
    return host;
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string error = loadArchive("cards_");
        ASSERT_EQ(error, "") << "the card art must be generated before the view tests run";
        game::StarlingEnv::setJuggler(juggler);
        game::StarlingEnv::setTweens(tweens);
        game::ViewEnv::setTimers(&timers);
        game::GameAnimationConfig::reset();
        stage = std::make_shared<display::Stage>(870, 670);
    }
    void TearDown() override {
        EXPECT_EQ(game::ArtContract::faults(), 0)
            << "every clip, part and label the views named exists in the art; the first missing: "
            << (game::ArtContract::told().empty() ? "" : game::ArtContract::told().front());
        game::ArtContract::reset();
        stage.reset();
        tweens->killAll();
        game::ViewEnv::setTimers(nullptr);
        game::StarlingEnv::setTweens(nullptr);
        game::StarlingEnv::setJuggler(nullptr);
    }

    // Moves time on by `seconds` in frames of at most 1/60 s.
    void step(double seconds) {
        int64_t ms = int64_t(seconds * 1000 + 0.5);
        while (ms > 0) {
            const int64_t dt = ms < 16 ? ms : 16;
            ms -= dt;
            clock.advance(dt);
            const double s = dt / 1000.0;
            tweens->advanceTime(s);
            juggler->advanceTime(s);
            anim::Settings::animator()->advanceTime(s);
            timers.update();
        }
    }

    runtime::ManualClock clock{100000};
    runtime::ScopedClock scopedClock{clock};
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    runtime::Timers timers{clock};
    std::shared_ptr<display::Stage> stage;
};

}  // namespace viewtest
