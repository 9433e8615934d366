#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/IDestroyable.h"
#include "display/DisplayObjectContainer.h"
#include "map/GameButtonExpertLevels.h"

namespace game {

// The expert levels' chest button as a layer would place it: the progress
// text, an idling chest, a tooltip with the expert levels' title, and the
// start animation with an arrow above the chest that points the player to it
// once the expert levels open. A press calls the select handler and takes the
// arrow away.
class ExpertLevelsButtonView : public display::Sprite, public IDestroyable {
public:
    static constexpr const char* ARROW_TIMELINE = "ArrowExpertLevelUnlock";
    static constexpr float ARROW_GAP = 14;
    static constexpr double ARROW_FADE = 0.3;

    explicit ExpertLevelsButtonView(std::shared_ptr<anim::MovieClip> buttonTarget);
    ~ExpertLevelsButtonView() override;

    void showProgress(const std::string& progress);
    void showStartAnimation();
    void setSelectHandler(std::function<void()> handler) { clickHandler_ = std::move(handler); }
    const std::shared_ptr<anim::MovieClip>& button() const { return target_; }
    GameButtonExpertLevels* gameButton() const { return button_.get(); }
    const std::shared_ptr<anim::MovieClip>& arrow() const { return arrow_; }

    void destroy() override;
    void dispose() override;

private:
    void onPressed();
    void hideArrow();

    std::shared_ptr<anim::MovieClip> target_;
    std::unique_ptr<GameButtonExpertLevels> button_;
    std::function<void()> clickHandler_;
    std::shared_ptr<anim::MovieClip> arrow_;
    bool destroyed_ = false;
};

}  // namespace game
