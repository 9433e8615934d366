#pragma once

#include "comics/BubbleView.h"
#include "comics/ComicsData.h"
#include "comics/IBubbleController.h"
#include "tween/Tween.h"

namespace game {

// Runs one bubble: it starts small at its start position, flies to its place at
// full scale in its fly time, then widens for half a second and shows its text.
class BubbleController : public IBubbleController {
public:
    // Art units to page units.
    static constexpr double SCALE = 0.667;
    static constexpr double START_SCALE = 0.6;
    static constexpr double EXPAND_TIME = 0.5;

    explicit BubbleController(BubbleConfig config);
    ~BubbleController() override;

    const std::shared_ptr<BubbleView>& getView() override { return view_; }
    void play() override;
    void gotoFinish() override;
    bool finished() const override { return finished_; }
    bool flying() const { return flying_; }
    bool expanding() const { return expanding_; }
    const BubbleConfig& config() const { return config_; }
    void destroy() override;

private:
    void expandOnce();
    std::string text() const;

    BubbleConfig config_;
    std::shared_ptr<BubbleView> view_;
    tween::Tween flight_;
    bool flying_ = false, expanding_ = false, finished_ = false;
};

}  // namespace game
