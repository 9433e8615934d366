#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comics/ComicsController.h"

namespace game {

class AppLearning;
class ILayer;
class IntroLayer;
class LayerManager;
class ResourceManager;
class ResourceProcessor;
class ResourcesLoadingQueue;
class StoryComics;

// The hub's part for the comics: the intro before level 1-1 (when the server
// asks for it), the island 1 ending, and their pages' art, which is loaded
// when a comics starts rather than at start-up.
class AppComics {
public:
    struct Env {
        // Asked each time: none once the hub has let them go.
        std::function<LayerManager*()> layers;
        std::function<ResourceManager*()> resources;
        std::function<ResourceProcessor*()> processor;
        // The tutorial: the intro's steps, and level 1-1 after it.
        AppLearning* learning = nullptr;
    };
    explicit AppComics(Env env);
    ~AppComics();

    // The pages' resources of every comics.
    static std::vector<std::string> pageResources();
    // The intro when the server asks for it, then level 1-1; level 1-1 at once otherwise.
    void startIntroOrFirstLevel();
    // Plays the story's comics `resource` (the island 1 ending), then `done`;
    // at once when it does not load.
    void playStoryComics(const std::string& resource, std::function<void()> done);

private:
    ComicsController::Env comicsEnv();
    void loadComicsArt(const std::vector<std::string>& names, std::function<void()> loaded,
                       std::function<void(const std::string&)> failed);
    StoryComics& storyComics();
    // Shows or releases the loading overlay of a comics' art, the screen beneath
    // taking no touches while it is up.
    void coverScreenForComics(const void* process, bool on);
    void startFirstTutorialLevel();
    LayerManager* layers() const { return env_.layers ? env_.layers() : nullptr; }
    ResourceManager* resources() const { return env_.resources ? env_.resources() : nullptr; }
    ResourceProcessor* processor() const { return env_.processor ? env_.processor() : nullptr; }

    Env env_;
    std::unique_ptr<StoryComics> storyComics_;
    std::weak_ptr<ILayer> comicsCovered_;  // the screen a comics' loading overlay covers
    std::shared_ptr<IntroLayer> introLayer_;
    std::shared_ptr<ResourcesLoadingQueue> comicsQueue_;
};

}  // namespace game
