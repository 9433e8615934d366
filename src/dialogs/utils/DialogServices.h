#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/IDestroyable.h"

namespace display {
class DisplayObject;
}

namespace game {

class IDialog;
class GameButton;

// The common HUD (coins and lives plates) as the dialogs move it above their shade.
class IDialogHUD {
public:
    virtual ~IDialogHUD() = default;
    virtual void moveViewOn(IDialog& dialog) = 0;
    virtual bool isViewOn(const IDialog& dialog) const = 0;
    // Back onto the layer manager's current layer.
    virtual void moveViewOnCurrentLayer() = 0;
    virtual void unattachView() = 0;
    virtual void menuAvailability(bool available) = 0;
    // The lives plate's more-lives button (a lives game's HUD only; nothing otherwise).
    virtual void setMoreLiveButtonVisible(bool visible) = 0;
    // The lowest edge of the HUD's plates along the top of the screen, in the
    // coordinates of `space`, for a dialog to keep clear of; 0 when none is shown.
    virtual double topPlatesBottom(const display::DisplayObject& space) const = 0;
};

// Tooltips shown while a target is hovered.
class ITooltips {
public:
    virtual ~ITooltips() = default;
    virtual void registerTooltip(display::DisplayObject* target, const std::string& label, int direction = 0,
                                 float offsetX = 0, float offsetY = 0) = 0;
    virtual void unregisterTooltip(display::DisplayObject* target) = 0;
};

// The booster lessons of the tutorial: which booster still needs one, and the
// lesson itself over a booster button.
class IBoosterLearning {
public:
    virtual ~IBoosterLearning() = default;
    virtual bool needBoosterLearning(const std::string& boosterId) = 0;
    virtual void boosterLearningComplete(const std::string& boosterId) = 0;
    // Shows the lesson over the button; `done` once the player has confirmed it.
    // The answer ends it early (the button goes back) when destroyed; none: no lesson.
    virtual std::shared_ptr<IDestroyable> showLesson(GameButton& button, const std::string& title,
                                                     const std::string& message, std::function<void()> done) = 0;
};

// What the dialogs reach of the application beyond the layer manager; the
// application hub sets these once. Each may be missing: no sound, no HUD over
// the dialogs, no tooltips, no lessons.
struct DialogServices {
    static std::function<void(const std::string&)>& playSound();
    static IDialogHUD*& hud();
    static ITooltips*& tooltips();
    static IBoosterLearning*& boosterLearning();
    static void sound(const std::string& name) {
        if (playSound()) playSound()(name);
    }
};

}  // namespace game
