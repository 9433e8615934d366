/*
 * Sets up the process-wide state that tests derived from MapTest rely on and clears it after each
 * one. Decoding is paid for once per process because loadArchive remembers its results, while
 * SetUp installs the juggler, tweens, constants, islands and services for each test and TearDown
 * takes them out again. Tests move time with step or frame, which hand one frame in turn to the
 * clock, the tweens, the juggler and the animator. A test can call reach to fill the progress the
 * services point to and use ClickRecorder to collect clicked level ids.
 */
#pragma once

// The map's test bench: the generated map art and island backgrounds decoded
// once, a manual clock driving tweens, clip runners and the shared animator,
// the map's services over a plain player progress, and the level catalogue of
// the packed first-start answer (13 islands of 18 levels).
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/Animator.h"
#include "anim/Settings.h"
#include "screen/graphics/GafStorage.h"
#include "screen/layers/ResizeComponent.h"
#include "core/notifications/NotificationObserver.h"
#include "screen/stage3d/StarlingEnv.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "display/Stage.h"
#include "map/MapServices.h"
#include "player/PlayerProgress.h"
#include "runtime/Clock.h"
#include "runtime/Files.h"
#include "runtime/Juggler.h"
#include "tween/TweenManager.h"

namespace maptest {

namespace fs = std::filesystem;

inline fs::path binDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Returns an empty string on success and a message otherwise. Both outcomes are remembered by
// prefix, so a failed load is not tried again in the same process. The first matching directory
// entry is used, and directory order is unspecified, so a prefix should fit a single archive.
inline std::string loadArchive(const std::string& prefix) {
    static std::map<std::string, std::string> done;
    if (auto found = done.find(prefix); found != done.end()) return found->second;
    std::string error = "no generated archive " + prefix;
    const fs::path dir = binDir() / "content" / "packed";
    if (fs::exists(dir))
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".zip") continue;
            auto read = runtime::Files::readFile(entry.path());
            if (!read) break;
            auto bytes = std::make_shared<runtime::Bytes>(std::move(*read));
            bool ok = false;
            // From here on, an empty error with ok still false means that neither callback ran.
            // Both are read right after decodeZip, so it has to call back before it returns.
            error.clear();
            game::GafDecoder::decodeZip(
                bytes, [&] { ok = true; }, [&](const std::string& m) { error = m; }, false,
                &game::GafStorage::instance(), name);
            if (!ok && error.empty()) error = "archive not decoded";
            break;
        }
    done[prefix] = error;
    return error;
}

// The packed first-start answer's islands.
inline runtime::Json packedIslands() {
    auto bytes = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content" / "server" / "first_start.json");
    if (!bytes) return runtime::Json::array();
    return runtime::Json::parse(std::string(bytes->begin(), bytes->end()))["data"]["islands"];
}

// Wins every level before `island`.`level` with one star.
inline void reach(game::PlayerProgress& progress, uint32_t island, uint32_t level) {
    // Only the last island is cut short: reach(progress, 2, 3) wins 1-1 to 1-18, then 2-1 and 2-2,
    // 20 wins in all, and reach(progress, 1, 1) wins none.
    for (uint32_t i = 1; i <= island; ++i)
        for (uint32_t l = 1; l <= 18 && (i < island || l < level); ++l)
            progress.updateLevelScore(game::LevelId(i, l), 100, game::LevelStars::createFromMask(1));
}

// The levels the map reports clicked, in order.
struct ClickRecorder : game::NotificationObserver {
    std::vector<game::LevelId> clicked;
    void onClick(const game::LevelId& id) { clicked.push_back(id); }
    game::NotificationHandler notificationHandler(std::string_view method) override {
        static const game::NotificationHandlers<ClickRecorder> handlers{
            {"onClick", game::MainLayerNotifications::START_LEVEL_CLICKED, &ClickRecorder::onClick}};
        return handlers.bind(*this, method);
    }
};

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
        // TearDown, which must therefore cope with a null stage.
        ASSERT_EQ(loadArchive("map_"), "") << "the map art must be generated before the map tests run";
        for (const char* bg : {"lake_island_", "whirlpool_island_", "tomb_island_"}) ASSERT_EQ(loadArchive(bg), "");
        game::StarlingEnv::setJuggler(juggler);
        game::StarlingEnv::setTweens(tweens);
        anim::Settings::juggler = juggler;
        game::ResizeComponent::setDefaultSize(870, 670);
        game::Constants::init(runtime::Json{{"islands_count", 13}});
        game::IslandsStorage::init(packedIslands());
        services.progress = &progress;
        game::MapServices::install(&services);
        stage = std::make_shared<display::Stage>(870, 670);
    }
    void TearDown() override {
        stage.reset();
        tweens->killAll();
        // The installed pointer leads to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        game::MapServices::install(nullptr);
        game::IslandsStorage::reset();
        game::Constants::reset();
        anim::Settings::juggler.reset();
        game::StarlingEnv::setTweens(nullptr);
        game::StarlingEnv::setJuggler(nullptr);
    }

    // Moves time on by `seconds` in frames of 1/60 s.
    void step(double seconds) {
        // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives one, and zero
        // gives none.
        int frames = int(seconds * 60 + 0.5);
        while (frames-- > 0) frame();
    }
    void frame() {
        // The clock moves in whole steps of 16, so 60 frames add 960 to it while the tweens
        // receive a full second.
        clock.advance(16);
        const double s = 1.0 / 60;
        tweens->advanceTime(s);
        juggler->advanceTime(s);
        if (auto animator = anim::Settings::animator()) animator->advanceTime(s);
    }

    runtime::ManualClock clock{100000};
    // Declared after clock, so it is built on a live clock and destroyed before it.
    runtime::ScopedClock scopedClock{clock};
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<tween::TweenManager> tweens = std::make_shared<tween::TweenManager>();
    game::PlayerProgress progress;
    game::MapServices services;
    std::shared_ptr<display::Stage> stage;
};

}  // namespace maptest
