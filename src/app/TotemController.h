#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "model/LevelId.h"
#include "runtime/Json.h"

namespace game {

// Knows at which map level the server offers the totem mini-game and whether
// the player may play it now.
class TotemController {
public:
    static constexpr const char* WAS_TOTEM_DIALOG_AUTO_SHOWN = "WAS_TOTEM_DIALOG_AUTO_SHOWN";

    // The dialog is built by its own subsystem; the controller only keeps one.
    using DialogFactory = std::function<std::shared_ptr<void>()>;

    // The level the player stands on: the hub passes its player progress's current level.
    using CurrentLevel = std::function<LevelId()>;

    explicit TotemController(CurrentLevel currentLevel = {}, DialogFactory dialogFactory = {})
        : currentLevel_(std::move(currentLevel)), dialogFactory_(std::move(dialogFactory)) {}

    // The login payload's "totem" object {island, level}; null (or anything
    // without both numbers) clears the totem level. The hub passes null when the
    // server constants say the totem is not available.
    void update(const runtime::Json& totem);
    bool hasTotem() const { return levelId_.has_value(); }
    const std::optional<LevelId>& levelId() const { return levelId_; }
    void clear() { levelId_.reset(); }

    bool isTotemLevel(const LevelId& levelId) const { return levelId_ && *levelId_ == levelId; }
    // The totem stands on the level the player has reached.
    bool isTotemGameAvailable() const;
    static int minTotemAvailableLevel();

    bool wasDialogAutoShown() const;
    void changeStateShownDialog(bool shown);
    bool wasTotemAnimationShown() const { return animationShown_; }
    void setWasTotemAnimationShown(bool shown) { animationShown_ = shown; }

    // The totem dialog, made on first use; `dialogHidden` drops it.
    std::shared_ptr<void> dialog();
    void dialogHidden() { dialog_.reset(); }

    void setCurrentLevel(CurrentLevel currentLevel) { currentLevel_ = std::move(currentLevel); }

private:
    CurrentLevel currentLevel_;
    DialogFactory dialogFactory_;
    std::optional<LevelId> levelId_;
    bool animationShown_ = false;
    std::shared_ptr<void> dialog_;
};

}  // namespace game
