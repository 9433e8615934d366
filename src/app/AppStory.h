#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/LevelId.h"

namespace game {

class LayerManager;
class NarrativeManager;

// The hub's part for the story: the conversations' manager made at start
// from the packed dialogs document, and the map queue's story step after a
// newly passed level.
class AppStory {
public:
    struct Env {
        LayerManager* layers = nullptr;
        // Plays a story comics (the island 1 ending), then `done`.
        std::function<void(const std::string& resource, std::function<void()> done)> comics;
    };
    explicit AppStory(Env env);
    ~AppStory();

    NarrativeManager& narrativeManager() const { return *narrative_; }
    // The story of a newly passed level, then `done`.
    void levelPassed(const LevelId& levelId, std::function<void()> done);

private:
    std::unique_ptr<NarrativeManager> narrative_;
};

}  // namespace game
