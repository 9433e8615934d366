// The hub's side of the story: the conversations' manager made at start from
// the packed dialogs document, and the map queue's story step after a newly
// passed level.
#include "app/App.h"
#include "core/logger/Log.h"
#include "dialogs/narrative/NarrativeManager.h"
#include "runtime/Files.h"

namespace game {

void App::createNarrativeManager() {
    const auto file = runtime::Files::installFolder() / NarrativeManager::PACKED_PATH;
    std::string document;
    if (auto bytes = runtime::Files::readFile(file))
        document.assign(bytes->begin(), bytes->end());
    else
        Log::e("NarrativeManager", "the story's dialogs are missing: " + file.string());
    // The story's comics entries (the island 1 ending) play on the comics' screen.
    NarrativeManager::ComicsPlayer comics = [this](const std::string& resource, std::function<void()> done) {
        playStoryComics(resource, std::move(done));
    };
    // A missing or broken document costs the conversations, not the game.
    try {
        narrativeManager_ = std::make_unique<NarrativeManager>(document, layerManager_.get(), comics);
    } catch (const std::exception& e) {
        if (!document.empty()) Log::e("NarrativeManager", e.what());
        narrativeManager_ = std::make_unique<NarrativeManager>("{\"islands\": {}}", layerManager_.get(), comics);
    }
}

void App::LevelRoadWorld::storyLevelPassed(const LevelId& levelId, Done done) {
    if (!app_.narrativeManager_) return StandInLevelRoadWorld::storyLevelPassed(levelId, std::move(done));
    app_.narrativeManager_->onLevelPassed(levelId, [done] {
        if (done) done();
    });
}

}  // namespace game
