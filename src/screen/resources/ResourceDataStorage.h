#pragma once

#include <functional>
#include <string>
#include <vector>

namespace game {

// What the resource groups are made from: lists that other parts of the game
// own (the build configuration's fonts, the registered bitmap fonts, the game
// and totem backgrounds, the map's islands, the comics) and the player's
// current island. The application fills it from its data classes.
struct ResourceGroupSources {
    std::function<std::vector<std::string>()> fontResources;
    std::function<std::vector<std::string>()> bitmapFontResources;
    std::function<std::vector<std::string>()> gameBackgroundResources;
    std::function<std::vector<std::string>()> totemBackgroundResources;
    // The map resource of every island, in island order (one per island).
    std::function<std::vector<std::string>()> islandMapResources;
    std::function<std::vector<std::string>()> introResources;
    std::function<std::vector<std::string>()> storyResources;
    std::function<int()> currentIsland;
};

// Names the groups into which the game's resources fall for loading. Every
// list answered is a new list that the caller may change.
class ResourceDataStorage {
public:
    explicit ResourceDataStorage(ResourceGroupSources sources) : sources_(std::move(sources)) {}

    static std::vector<std::string> mainResources() { return {"main_layer", "common_HUD"}; }
    static std::vector<std::string> gameResources() { return {"game_HUD", "cards", "card_animations", "mini_game"}; }
    static std::vector<std::string> dialogsToPreloadResources() { return {"start_win_loose_level_dialog", "help_dialog"}; }

    // The configured font resources (the information dialogs' art is packed in
    // the application).
    std::vector<std::string> preloadResources() const;
    std::vector<std::string> bitmapFontsResources() const;
    // Distinct names, first occurrence first.
    std::vector<std::string> backgroundResources() const;
    std::vector<std::string> islandResources() const;
    // For each island resource, its locked preview id, then its unlocked one.
    std::vector<std::string> islandPreviewResources() const;
    std::vector<std::string> totemBackgroundResources() const;
    bool isComicsResource(const std::string& name) const;
    // Preview ids of islands 1 to `islandCount` (all islands when negative):
    // with `checkLocked` one id an island, locked beyond the player's current
    // island; without it the locked and the unlocked id of each.
    std::vector<std::string> getIslandsPreviewIds(bool checkLocked, int islandCount = -1) const;

    static bool isIslandPreviewResource(const std::string& name) {
        return name.find("_island_preview") != std::string::npos;
    }
    // An island's preview id: its map resource, "_preview_" and the lock state.
    static std::string getPreviewIdByIsland(const std::string& islandResId, bool locked) {
        return islandResId + "_preview_" + (locked ? "locked" : "unlocked");
    }

private:
    static std::vector<std::string> call(const std::function<std::vector<std::string>()>& fn) {
        return fn ? fn() : std::vector<std::string>();
    }
    ResourceGroupSources sources_;
};

}  // namespace game
