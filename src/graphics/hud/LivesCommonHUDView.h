#pragma once

#include <cstdint>
#include <functional>

#include "graphics/hud/CommonHUDView.h"

namespace game {

// The HUD of a lives game: the base view with the lives plate, its count and
// the countdown to the next life (or the full text).
class LivesCommonHUDView : public CommonHUDView {
public:
    // The lives count at which the plate is full (no plus sign, no presses).
    LivesCommonHUDView(Callbacks callbacks, Options options, std::function<uint32_t()> maxLives);

    void setLives(uint32_t lives);
    // Whole seconds to the next life; -1 shows the full text.
    void setLivesTimer(int64_t seconds);
    int64_t livesTimer() const { return livesTimer_; }
    void setOnMoreLivesClicked(std::function<void()> handler) { onMoreLivesClicked_ = std::move(handler); }
    void setMoreLiveButtonVisible(bool value);
    void setExitButtonAvailable(bool available) override;
    void localizationUpdate() override;
    void destroy() override;

    GameButton* livesButton() const { return btnMoreLives_.get(); }
    std::string timerText() const;

private:
    void writeTimer();
    anim::MovieClip* livesContent() const;

    std::function<uint32_t()> maxLives_;
    std::shared_ptr<GameButton> btnMoreLives_;
    std::function<void()> onMoreLivesClicked_;
    bool liveButtonWasHided_ = false;
    int64_t livesTimer_ = 0;
};

}  // namespace game
