// The hub's side of the story: the conversations' manager made at start from
// the packed dialogs document, and the map queue's story step after a newly
// passed level.
#include "app/AppStory.h"

#include "core/logger/Log.h"
#include "dialogs/narrative/NarrativeManager.h"
#include "runtime/Files.h"

namespace game {

AppStory::AppStory(Env env) {
    const auto file = runtime::Files::installFolder() / NarrativeManager::PACKED_PATH;
    std::string document;
    if (auto bytes = runtime::Files::readFile(file))
        document.assign(bytes->begin(), bytes->end());
    else
        Log::e("NarrativeManager", "the story's dialogs are missing: " + file.string());
    // The story's comics entries (the island 1 ending) play on the comics' screen.
    NarrativeManager::ComicsPlayer comics = std::move(env.comics);
    // A missing or broken document costs the conversations, not the game.
    try {
        narrative_ = std::make_unique<NarrativeManager>(document, env.layers, comics);
    } catch (const std::exception& e) {
        if (!document.empty()) Log::e("NarrativeManager", e.what());
        narrative_ = std::make_unique<NarrativeManager>("{\"islands\": {}}", env.layers, comics);
    }
}

AppStory::~AppStory() = default;

void AppStory::levelPassed(const LevelId& levelId, std::function<void()> done) {
    narrative_->onLevelPassed(levelId, [done] {
        if (done) done();
    });
}

}  // namespace game
