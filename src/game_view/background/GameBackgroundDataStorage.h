#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_management/module/outside/OutsideServices.h"
#include "model/LevelId.h"

namespace game {

class ResourceManager;
class ResourceProcessor;

// Loads and frees the scenery resources by name.
class ISceneryResources {
public:
    virtual ~ISceneryResources() = default;
    // `ready` runs once the resource is loaded (at once when it already is).
    virtual void load(const std::string& name, std::function<void()> ready) = 0;
    // Every holder releases the name, and a later load processes it again.
    virtual void dispose(const std::string& name) = 0;
};

// The main resource manager and its processor.
class ResourceManagerSceneryResources : public ISceneryResources {
public:
    // `roundArt`: the art every round draws with; a name of it not in memory
    // yet (a web page fetches it when first needed) loads with the scenery, so
    // the round's one wait covers both. It stays once loaded.
    // `decodeAhead`, when given, has the scenery's pictures decoded on workers
    // before the round's first frame draws them.
    ResourceManagerSceneryResources(ResourceManager& manager, ResourceProcessor& processor,
                                    std::vector<std::string> roundArt = {},
                                    std::function<void(const std::string& name)> decodeAhead = {})
        : manager_(manager), processor_(processor), roundArt_(std::move(roundArt)), decodeAhead_(std::move(decodeAhead)) {}
    void load(const std::string& name, std::function<void()> ready) override;
    void dispose(const std::string& name) override;

private:
    ResourceManager& manager_;
    ResourceProcessor& processor_;
    std::vector<std::string> roundArt_;
    std::function<void(const std::string& name)> decodeAhead_;
};

// The sceneries packed with the application (content/backgrounds/scenery.json):
// 26 scenes at day, sunset and night, and the island table that picks one by
// the level's first-level key. Expert levels show the volcano at day. Holds
// the provider of the round in progress and has its resource loaded before the
// round and freed after it.
class GameBackgroundDataStorage {
public:
    static constexpr const char* PACKED_PATH = "content/backgrounds/scenery.json";
    static constexpr const char* FALLBACK_RES = "volcano_day";

    using Ready = std::function<void(std::shared_ptr<GameBackgroundDataProvider>)>;

    // Makes the level's provider the current one, starts loading its resource
    // and returns it; `callback` gets the provider current when the load ends.
    static std::shared_ptr<GameBackgroundDataProvider> prepareBgDataProvider(const LevelId& levelId, bool withMask,
                                                                             Ready callback);
    static std::string levelResName(const LevelId& levelId);
    // Every scenery of the island table, each once.
    static std::vector<std::string> resourcesList();
    // The resource of every scenery the document describes, whether a level uses it or not.
    static std::vector<std::string> sceneryResources();
    // The art every round draws with, whatever its scenery: the overlay, the
    // cards, the HUD and the field's effects.
    static std::vector<std::string> roundArtResources() {
        return {"game_overlay", "cards", "game_HUD", "field_effects"};
    }
    // None of it is decoded ahead: each atlas decodes at its first draw, a
    // band at a time straight into its texture, so its whole picture never
    // waits in memory beside the map's art while the round comes in (decoded
    // ahead, the cards' and the HUD's pictures held 14 MiB at that moment).
    // Frees the current provider's resource and forgets it; nothing without one.
    static void destroyBgDataProvider();

    static std::shared_ptr<GameBackgroundDataProvider> current();
    static void setResources(std::shared_ptr<ISceneryResources> resources);
    // Replaces the packed document (tests, tools); empty text reads the packed file again.
    static void setDocument(std::string text);
    // The level's descriptor. A level the table does not hold (an island
    // outside it, a level number below 1) gets the volcano at day with a
    // warning, and a document that cannot be read a built-in one, so that a
    // round always has a scenery.
    static SceneryDescriptor descriptorFor(const LevelId& levelId);
    // The descriptor of a scenery name, when the document holds it.
    static std::optional<SceneryDescriptor> descriptorByName(const std::string& name);
};

// The field view's preparations through the scenery table; the effect pools
// are ready at once.
class SceneryViewPreparation : public IGameViewPreparation {
public:
    void prepareBgDataProvider(const LevelId& levelId, bool flag,
                               std::function<void(std::shared_ptr<GameBackgroundDataProvider>)> ready) override {
        GameBackgroundDataStorage::prepareBgDataProvider(levelId, flag, std::move(ready));
    }
    void initPools(std::function<void()> ready) override {
        if (ready) ready();
    }
};

}  // namespace game
