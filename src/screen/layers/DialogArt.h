#pragma once

#include <functional>
#include <string>
#include <vector>

namespace game {

// The resources (animation archives and their atlases) a dialog is drawn
// from. A dialog looks its clips and pictures up by name while it is built,
// so they must be in memory before it is made; a web page leaves the art of
// the dialogs the map does not show at once out of its package and fetches
// it when one of them first opens. Each dialog's opener names its art group
// and builds the dialog in `whenLoaded`.
class DialogArt {
public:
    // The art groups left out of a web page's package.
    static constexpr const char* SYSTEM = "system_dialogs";  // settings, language, cheats
    static constexpr const char* HELP = "help_dialog";
    static constexpr const char* MARKET = "market_dialogs";  // the shop, more coins, more lives
    static constexpr const char* SALES = "sale_dialogs";
    static constexpr const char* EXPERT_LEVELS = "expert_levels";
    static constexpr const char* VIRAL = "viral_dialogs";  // lives announcement, new lives, progress recovery
    static constexpr const char* STORY = "story_dialog";
    static constexpr const char* SELECTORS = "selector_dialog";  // send coins, ask, invite
    static std::vector<std::string> fetchedGroups() {
        return {SYSTEM, HELP, MARKET, SALES, EXPERT_LEVELS, VIRAL, STORY, SELECTORS};
    }

    // Brings `resources` into memory and then calls `ready`, once; it never
    // calls it when they cannot be had (and says so on screen itself).
    using Loader = std::function<void(const std::vector<std::string>& resources, std::function<void()> ready)>;
    // None (the default, and a build without a resource manager): every dialog opens at once.
    static void setLoader(Loader loader) { loader_() = std::move(loader); }
    // Runs `open` once `group`'s art is in memory: at once when it already is
    // (always so on the desktop, whose content is all local), else after the fetch.
    static void whenLoaded(const std::string& group, std::function<void()> open) {
        whenLoaded(std::vector<std::string>{group}, std::move(open));
    }
    static void whenLoaded(const std::vector<std::string>& groups, std::function<void()> open) {
        if (!open) return;
        if (const Loader& loader = loader_())
            loader(groups, std::move(open));
        else
            open();
    }

private:
    static Loader& loader_() {
        static Loader loader;
        return loader;
    }
};

}  // namespace game
