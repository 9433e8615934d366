#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "model/ProgressRecoveryPoint.h"
#include "screen/layers/StarlingDialog.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// One state in short inside the recovery dialog: the captions `tf_1` (level)
// and `tf_2` (coins) and their values `tf_1_value` and `tf_2_value`. The coins
// stay right-aligned on the right edge their field has in the art, and a value
// wider than that field is scaled down to fit it.
class ProgressPreview : public IDestroyable {
public:
    static constexpr double TEXT_PADDING_RIGHT = 4;
    ProgressPreview(std::shared_ptr<anim::MovieClip> clip, const ProgressRecoveryPoint& point);
    std::string level() const;
    std::string coins() const;
    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }
    void destroy() override { clip_.reset(); }

private:
    std::shared_ptr<anim::MovieClip> clip_;
};

// The choice between two states of the player's progress, on the clip
// "ProgressRecoveryDialog": this device's first, the one saved on the server
// second, each with its button. It cannot be closed without a choice; a
// button closes the dialog and then calls its handler.
class RecoverProgressDialog : public StarlingDialog {
public:
    static constexpr const char* CLIP_NAME = "ProgressRecoveryDialog";
    RecoverProgressDialog(const ProgressRecoveryPoint& first, const ProgressRecoveryPoint& second,
                          std::function<void()> onFirst, std::function<void()> onSecond);
    ~RecoverProgressDialog() override;

    GameButton* firstButton() const { return first_.get(); }
    GameButton* secondButton() const { return second_.get(); }
    ProgressPreview* firstPreview() const { return firstPreview_.get(); }
    ProgressPreview* secondPreview() const { return secondPreview_.get(); }
    void destroy() override;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    void playShowAnimation(std::function<void()> completeCallback) override;

private:
    void choose(bool first);

    std::function<void()> onFirst_, onSecond_;
    std::shared_ptr<GameButton> first_, second_;
    std::shared_ptr<ProgressPreview> firstPreview_, secondPreview_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    Destroyer destroyer_;
    bool answered_ = false;
};

}  // namespace game
