#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "comics/ComicsAction.h"
#include "comics/ComicsData.h"
#include "comics/ComicsView.h"
#include "comics/IBubbleController.h"
#include "comics/IFrameController.h"
#include "runtime/Json.h"
#include "tween/Tween.h"

namespace game {

// Runs a comics page by page: a page's timeline plays, its bubbles come at
// their frames, the next button comes shortly before its end, and a tap shows
// at once everything the page has left to show. Plain pages replace what was
// shown and release the art of the pages before; overlay pages slide in over
// the pages before them, which keep their art until the next plain page.
class ComicsController : public IDestroyable {
public:
    struct Env {
        double screenWidth = 1280;
        double screenHeight = 720;
        // Releases a page's art once the page has left the player.
        std::function<void(const std::string& resource)> releaseResource;
    };

    ComicsController(const runtime::Json& config, Env env);
    ~ComicsController() override;

    const std::shared_ptr<ComicsView>& getView() const { return view_; }
    void start();
    void setOnFinish(std::function<void()> handler) { onFinish_ = std::move(handler); }
    void setOnAction(std::function<void(const ComicsAction&)> handler) { onAction_ = std::move(handler); }
    void destroy() override;

    // What a player does: a press of the next button, a tap on the page.
    void onNextButton();
    void onRewind();

    int frameNum() const { return frameNum_; }
    IFrameController* currentFrame() const { return frames_.empty() ? nullptr : frames_.front().get(); }
    std::size_t framesShown() const { return frames_.size(); }
    const std::vector<std::unique_ptr<IBubbleController>>& bubbles() const { return bubbles_; }
    const FrameConfigProvider& provider() const { return provider_; }

private:
    void setCurrentFrame(std::unique_ptr<IFrameController> frame);
    void dropFrames();
    void onBubble(const BubbleConfig& config, bool animate);
    void onPreviousFramesShift(double shift, double delay, double time);
    void action(const char* type, int frameNum = 0);

    Env env_;
    FrameConfigProvider provider_;
    std::shared_ptr<ComicsView> view_;
    std::function<void()> onFinish_;
    std::function<void(const ComicsAction&)> onAction_;
    int frameNum_ = 1;
    std::deque<std::unique_ptr<IFrameController>> frames_;  // the current page first
    std::vector<std::unique_ptr<IBubbleController>> bubbles_;
    std::vector<tween::Tween> shifts_;
    bool destroyed_ = false;
};

}  // namespace game
