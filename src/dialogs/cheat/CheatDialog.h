#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "model/LevelId.h"
#include "screen/layers/StarlingDialog.h"
#include "dialogs/utils/ClipButtons.h"
#include "screen/stage3d/GameButton.h"

namespace game {

class BackendCheatProxy;

// The debug builds' cheats: coins (+1K, +1M) and progress (+1 level,
// +18 levels, clear) through the backend's "mobile_cheat" area. Once a
// progress cheat has moved the player's level the game must start again: the
// dialog can no longer be closed, and its reload button starts the game again.
class CheatDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "CheatDialog";

    CheatDialog(BackendCheatProxy* proxy, std::function<std::optional<LevelId>()> currentLevel);

    GameButton* button(const std::string& name) const;
    // The two captions of a cheat button.
    std::pair<std::string, std::string> captions(const std::string& buttonName) const;
    bool reloadShown() const;
    void destroy() override;

protected:
    void closeAction() override;
    // Once a progress change is sent the shadow and the back key wait for its
    // answer; the close button still closes (unless the answer asks a reload).
    void onCloseRequested(CloseRoute route) override {
        if (route == CloseRoute::CloseButton || closable()) closeAction();
    }
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;

private:
    std::shared_ptr<GameButton> makeButton(const std::string& name, std::function<void()> onSelect);
    void setCaptions(const std::string& buttonName, const std::string& first, const std::string& second);
    void showProgress(const std::optional<LevelId>& level);
    void sendProgress(int count);
    void onProgressAnswer(bool changed, const std::optional<LevelId>& level);

    BackendCheatProxy* proxy_;
    std::function<std::optional<LevelId>()> currentLevel_;
    ClipButtons buttons_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Destroyer destroyer_;
};

}  // namespace game
