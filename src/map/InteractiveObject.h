#pragma once

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "display/DisplayObjectContainer.h"
#include "runtime/Json.h"
#include "tween/Tween.h"

namespace anim {
class MovieClip;
}

namespace game {

class InteractiveObject;

// The automatic animation of one tappable decor clip: seconds to its first
// stir, and the mean and spread of the pauses between the later ones.
struct InteractiveObjectRandomConfig {
    double firstDelay = 0, averageInterval = 0, intervalDeviation = 0;
    // None unless all three are numbers (a missing one would give no delay at all).
    static std::optional<InteractiveObjectRandomConfig> fromObject(const runtime::Json& data);
};

// One decor clip's settings from its island document.
struct InteractiveObjectConfig {
    std::vector<std::string> touchableStates;
    std::optional<InteractiveObjectRandomConfig> random;
    // Off only for the boolean false; 0 and any other value leave it on.
    bool enabled = true;
    static std::optional<InteractiveObjectConfig> fromObject(const runtime::Json& data);
};

// One labelled frame range of a decor clip's content.
class InteractiveAnimationState {
public:
    InteractiveAnimationState(std::shared_ptr<anim::MovieClip> content, int from, int to, bool loop);
    ~InteractiveAnimationState();
    // Notes the frame every nested clip shows at the range's first frame.
    void setFramesConfig();
    void play(std::function<void()> finishCallback = {});
    void stop();
    std::unique_ptr<InteractiveAnimationState> createLoopState() const;
    bool isLoop() const { return isLoop_; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool value) { touchable_ = value; }
    int from() const { return from_; }
    int to() const { return to_; }
    void dispose();

private:
    void goToStart();
    std::shared_ptr<anim::MovieClip> content_;
    int from_, to_;
    bool isLoop_;
    bool touchable_ = true;
    std::vector<std::pair<std::weak_ptr<display::DisplayObject>, int>> framesConfig_;
    std::shared_ptr<GAFMCUtils> animation_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// What drives a decor clip by itself.
class IInteractiveAnimationController : public IDestroyable {
public:
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void setObject(InteractiveObject* object) = 0;
};

// Fires the automatic transitions at random pauses: the first after its first
// delay, each later one drawn anew whenever the object enters a loop state.
class InteractiveAutomationController : public IInteractiveAnimationController {
public:
    explicit InteractiveAutomationController(InteractiveObjectRandomConfig config,
                                             std::function<double()> random = {});
    ~InteractiveAutomationController() override { destroy(); }
    void setObject(InteractiveObject* object) override { object_ = object; }
    void start() override;
    void stop() override;
    void destroy() override;
    // The pause after a loop state is entered, for a draw u in [0, 1).
    double delayFor(double u) const;

private:
    void schedule(double seconds);
    InteractiveObjectRandomConfig config_;
    std::function<double()> random_;
    InteractiveObject* object_ = nullptr;
    tween::Tween call_;
    runtime::ListenerId listener_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A tappable decor clip of an island's background, read as numbered states:
// loops it stays in ("loop" + n), transitions a tap plays to the next loop
// ("transition" + n) and automatic transitions back to the same loop
// ("auto_transition" + n).
class InteractiveObject : public display::Sprite {
public:
    static constexpr const char* LOOP_LABEL = "loop";
    static constexpr const char* TRANSITION_LABEL = "transition";
    static constexpr const char* AUTO_TRANSITION_LABEL = "auto_transition";
    static constexpr const char* ON_LOOP_STATE = "onLoopState";

    // Wraps the clip and puts the wrapper in the clip's place in its parent.
    static std::shared_ptr<InteractiveObject> wrap(std::shared_ptr<anim::MovieClip> source,
                                                   std::optional<InteractiveObjectConfig> config = std::nullopt);
    InteractiveObject(std::shared_ptr<anim::MovieClip> source, std::optional<InteractiveObjectConfig> config);
    ~InteractiveObject() override;

    void setAutomation(std::unique_ptr<IInteractiveAnimationController> controller);
    bool hasAutomation() const { return automationController_ != nullptr; }
    void autoSwitchState();
    // What a touch that begins on the object does.
    void onTap();
    bool isInTransitionState() const { return isInTransitionState_; }
    int currentStateId() const { return currentStateId_; }
    int numStates() const { return numStates_; }
    bool hasLoop(int n) const { return loopStates_.count(n) != 0; }
    bool hasTransition(int n) const { return transitionStates_.count(n) != 0; }
    bool hasAutoTransition(int n) const { return autoTransitionStates_.count(n) != 0; }
    const std::optional<InteractiveObjectConfig>& config() const { return config_; }
    const std::shared_ptr<anim::MovieClip>& content() const { return content_; }
    void dispose() override;

private:
    void readStates();
    void enterLoop(int n);
    void playTransition(InteractiveAnimationState* state, int step);
    int nextLoop(int step) const;

    std::shared_ptr<anim::MovieClip> source_, content_;
    std::map<int, std::unique_ptr<InteractiveAnimationState>> loopStates_, transitionStates_, autoTransitionStates_;
    int numStates_ = 0, currentStateId_ = 0;
    InteractiveAnimationState* currentState_ = nullptr;
    bool isInTransitionState_ = false;
    std::optional<InteractiveObjectConfig> config_;
    std::unique_ptr<IInteractiveAnimationController> automationController_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
