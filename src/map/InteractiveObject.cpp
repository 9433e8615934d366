/*
 * Turns a clip's labelled frame ranges into numbered states and moves between them on taps and
 * timed calls. The InteractiveObject constructor reads the ranges, enters loop 1 and listens for
 * touches; a tap or autoSwitchState plays a transition, whose finish callback enters the next loop
 * or the same one again. Entering a loop dispatches ON_LOOP_STATE, the automation controller's cue
 * to schedule its next switch. Deferred callbacks hold a weak pointer to an alive flag and do
 * nothing once it has expired.
 */
#include "map/InteractiveObject.h"

#include <algorithm>
#include <cstdlib>

#include "anim/MovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "core/utils/Random.h"
#include "display/DisplayEvent.h"
#include "display/TouchEvent.h"
#include "runtime/Event.h"
#include "tween/TweenManager.h"

namespace game {

namespace {

// The number after a label's stem: "loop2" gives 2; an empty or bad rest gives 0.
int stateNumber(const std::string& label, const std::string& stem) {
    const std::string rest = label.substr(stem.size());
    // At most six digits, so atoi stays within int: "loop999999" gives 999999, while "loop1000000"
    // and "loop2b" give 0.
    if (rest.empty() || rest.size() > 6 || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::atoi(rest.c_str());
}

bool startsWith(const std::string& text, const std::string& stem) { return text.compare(0, stem.size(), stem) == 0; }

// Lists a clip before the clips nested in it. goToStart restores frames in this order, so an outer
// clip is set first and its inner ones after it.
void collectClips(anim::MovieClip& clip, std::vector<anim::MovieClip*>& out) {
    for (int i = 0; i < clip.numChildren(); ++i)
        if (auto* nested = dynamic_cast<anim::MovieClip*>(clip.getChildAt(i).get())) {
            out.push_back(nested);
            collectClips(*nested, out);
        }
}

}  // namespace

// --- settings ----------------------------------------------------------------------

std::optional<InteractiveObjectRandomConfig> InteractiveObjectRandomConfig::fromObject(const runtime::Json& data) {
    if (!data.is_object()) return std::nullopt;
    for (const char* key : {"firstDelay", "averageInterval", "intervalDeviation"})
        if (!data.contains(key) || !data[key].is_number()) return std::nullopt;
    InteractiveObjectRandomConfig c;
    // Seconds, kept within a day so that no pause is negative or endless.
    auto seconds = [&](const char* key) { return std::clamp(data[key].get<double>(), 0.0, 86400.0); };
    c.firstDelay = seconds("firstDelay");
    c.averageInterval = seconds("averageInterval");
    // The spread never exceeds the mean, which keeps delayFor from going below zero: a mean of 10
    // with a deviation of 15 becomes 10 and 10, so pauses run from 0 to 20.
    c.intervalDeviation = std::min(seconds("intervalDeviation"), c.averageInterval);
    return c;
}

std::optional<InteractiveObjectConfig> InteractiveObjectConfig::fromObject(const runtime::Json& data) {
    if (!data.is_object()) return std::nullopt;
    InteractiveObjectConfig c;
    // Entries that are not strings are skipped and no more than 64 are kept; a missing or
    // non-array value leaves the list empty.
    if (data.contains("touchableStates") && data["touchableStates"].is_array())
        for (const auto& s : data["touchableStates"])
            if (s.is_string() && c.touchableStates.size() < 64) c.touchableStates.push_back(s.get<std::string>());
    // Malformed timing only leaves `random` empty; the other settings still stand.
    if (data.contains("random")) c.random = InteractiveObjectRandomConfig::fromObject(data["random"]);
    c.enabled = !(data.contains("enabled") && data["enabled"].is_boolean() && !data["enabled"].get<bool>());
    return c;
}

// --- one state ----------------------------------------------------------------------

InteractiveAnimationState::InteractiveAnimationState(std::shared_ptr<anim::MovieClip> content, int from, int to, bool loop)
    : content_(std::move(content)), from_(from), to_(to), isLoop_(loop) {}

InteractiveAnimationState::~InteractiveAnimationState() { dispose(); }

void InteractiveAnimationState::setFramesConfig() {
    if (!content_) return;
    // The nested frames are read after this jump, since they must match the range's first frame.
    // The content is left stopped there.
    content_->gotoAndStop(from_);
    std::vector<anim::MovieClip*> nested;
    collectClips(*content_, nested);
    framesConfig_.clear();
    for (anim::MovieClip* clip : nested) framesConfig_.emplace_back(clip->sharedSelf(), clip->currentFrame());
}

// Rewinds the content first and the nested clips second. Nested clips that no longer exist are
// skipped. content_ must be set; play checks it before calling.
void InteractiveAnimationState::goToStart() {
    content_->gotoAndStop(from_);
    for (auto& [weak, frame] : framesConfig_)
        if (auto object = weak.lock())
            if (auto* clip = dynamic_cast<anim::MovieClip*>(object.get())) clip->gotoAndStop(frame);
}

void InteractiveAnimationState::play(std::function<void()> finishCallback) {
    stop();
    if (!content_) return;
    goToStart();
    // A range of one frame has nothing to run: a loop just holds the frame, while a transition
    // finishes at once, inside this call.
    if (to_ <= from_) {
        if (!isLoop_ && finishCallback) finishCallback();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    animation_ = GAFMCUtils::create(content_);
    animation_->setAutoDestroy(false).setSkipFrames(false).setPlayChildren(true);
    animation_->playUntilFrame(to_).then([this, alive, finishCallback] {
        if (alive.expired()) return;
        // A loop starts over through play, which also returns the nested clips to their noted
        // frames. Its finishCallback is therefore never called.
        if (isLoop_) {
            play(finishCallback);
            return;
        }
        stop();
        if (finishCallback) finishCallback();
    });
}

void InteractiveAnimationState::stop() {
    if (animation_) animation_->destroy();
    animation_.reset();
}

std::unique_ptr<InteractiveAnimationState> InteractiveAnimationState::createLoopState() const {
    // Stands in for a missing loop by holding the range's first frame: a transition over frames 20
    // to 45 gives a loop from 20 to 20.
    return std::make_unique<InteractiveAnimationState>(content_, from_, from_, true);
}

void InteractiveAnimationState::dispose() {
    // Dropped before stop(), so that a finish call set off by the teardown finds the flag expired.
    // The destructor calls dispose again, which then finds nothing left to release.
    alive_.reset();
    stop();
    framesConfig_.clear();
    content_.reset();
}

// --- automation ----------------------------------------------------------------------

InteractiveAutomationController::InteractiveAutomationController(InteractiveObjectRandomConfig config,
                                                                 std::function<double()> random)
    : config_(config), random_(std::move(random)) {
    if (!random_) random_ = [] { return Random::nextDouble(); };
}

double InteractiveAutomationController::delayFor(double u) const {
    // Maps the draw evenly onto mean ± deviation. With a mean of 10 and a deviation of 4, u = 0
    // gives 6, u = 0.5 gives 10 and u = 0.75 gives 12.
    return config_.averageInterval - config_.intervalDeviation * (1 - 2 * u);
}

void InteractiveAutomationController::schedule(double seconds) {
    // One call at most is pending: entering a loop early, say after a tap, replaces the old pause
    // instead of adding a second one.
    if (call_.isAlive()) call_.kill();
    auto tweens = StarlingEnv::tweens();
    if (!tweens) return;
    std::weak_ptr<bool> alive = alive_;
    call_ = tweens->delayedCall(seconds, [this, alive] {
        if (alive.expired()) return;
        // Cleared before the switch, because a one-frame transition enters its loop inside
        // autoSwitchState and schedules a new call; clearing afterwards would lose that handle.
        call_ = tween::Tween();
        // Nothing is rescheduled here. The next ON_LOOP_STATE does that, so a state without an
        // automatic transition rests until a tap leads to another loop entry.
        if (object_ && !object_->isInTransitionState()) object_->autoSwitchState();
    });
}

void InteractiveAutomationController::start() {
    if (!object_) return;
    // Calling start again keeps the one listener and only restarts the first delay.
    if (!listener_) {
        std::weak_ptr<bool> alive = alive_;
        listener_ = object_->addEventListener(InteractiveObject::ON_LOOP_STATE, [this, alive](runtime::Event&) {
            if (!alive.expired()) schedule(delayFor(random_()));
        });
    }
    schedule(config_.firstDelay);
}

void InteractiveAutomationController::stop() {
    if (call_.isAlive()) call_.kill();
    call_ = tween::Tween();
    if (listener_ && object_) object_->removeEventListener(listener_);
    listener_ = 0;
}

void InteractiveAutomationController::destroy() {
    // stop() comes first because it needs object_ to remove the listener.
    stop();
    object_ = nullptr;
}

// --- the object ------------------------------------------------------------------------

InteractiveObject::InteractiveObject(std::shared_ptr<anim::MovieClip> source, std::optional<InteractiveObjectConfig> config)
    : source_(std::move(source)), config_(std::move(config)) {
    source_->setTouchGroup(true);
    // The wrapper takes the clip's transformation; `wrap` puts it in the clip's place.
    setTransformationMatrix(source_->transformationMatrix());
    // Reset to identity, or the transformation would apply twice: a clip placed at x = 50 would
    // appear at 100.
    source_->setTransformationMatrix(display::Matrix());
    addChild(source_);
    anim::MovieClip* content = source_->clip("content");
    // The labels may sit one level deeper, in a "content" inside "content"; the inner one then
    // wins.
    if (content && content->clip("content")) content = content->clip("content");
    if (content) content_ = std::dynamic_pointer_cast<anim::MovieClip>(content->sharedSelf());
    readStates();
    source_->play(true);
    // No controller is attached yet and so none hears this loop's event, which is why
    // InteractiveAutomationController::start schedules the first delay itself.
    enterLoop(1);
    std::weak_ptr<bool> alive = alive_;
    addEventListener(display::DisplayEvent::TOUCH, [this, alive](runtime::Event& e) {
        if (alive.expired()) return;
        auto* touch = dynamic_cast<display::TouchEvent*>(&e);
        if (touch && touch->getTouch(this, display::TouchPhase::Began)) onTap();
    });
}

std::shared_ptr<InteractiveObject> InteractiveObject::wrap(std::shared_ptr<anim::MovieClip> source,
                                                          std::optional<InteractiveObjectConfig> config) {
    if (!source) return nullptr;
    // Parent and index are read up front: `source` is moved from below, and the constructor makes
    // the clip a child of the wrapper. Without a parent the wrapper is returned unplaced.
    display::DisplayObjectContainer* parent = source->parent();
    const int index = parent ? parent->getChildIndex(source.get()) : -1;
    auto object = std::make_shared<InteractiveObject>(std::move(source), std::move(config));
    if (parent) parent->addChildAt(object, index);
    return object;
}

InteractiveObject::~InteractiveObject() { alive_.reset(); }

void InteractiveObject::readStates() {
    if (!content_) return;
    auto sequences = content_->getSequences();
    // Sorting by start frame settles duplicates: "loop1" and "loop01" both give 1, and the range
    // that starts later replaces the earlier one.
    std::sort(sequences.begin(), sequences.end(), [](const auto& a, const auto& b) { return a.startFrame < b.startFrame; });
    for (const auto& sequence : sequences) {
        const std::string& label = sequence.id;
        std::map<int, std::unique_ptr<InteractiveAnimationState>>* table = nullptr;
        int n = 0;
        bool loop = false;
        // Tried in this order: "auto_transition" also begins with neither of the others.
        if (startsWith(label, LOOP_LABEL)) {
            table = &loopStates_;
            n = stateNumber(label, LOOP_LABEL);
            loop = true;
        } else if (startsWith(label, TRANSITION_LABEL)) {
            table = &transitionStates_;
            n = stateNumber(label, TRANSITION_LABEL);
        } else if (startsWith(label, AUTO_TRANSITION_LABEL)) {
            table = &autoTransitionStates_;
            n = stateNumber(label, AUTO_TRANSITION_LABEL);
        }
        // Unknown labels and those without a positive number make no state.
        if (!table || n <= 0) continue;
        auto state = std::make_unique<InteractiveAnimationState>(content_, sequence.startFrame, sequence.endFrame, loop);
        state->setFramesConfig();
        state->setTouchable(true);
        (*table)[n] = std::move(state);
        numStates_ = std::max(numStates_, n);
    }
    // numStates_ is the highest number found, not a count. With only loop1, transition1 and
    // transition3 it is 3: loop 3 is made from its transition, and number 2 stays without a loop.
    for (int n = 1; n <= numStates_; ++n)
        if (!loopStates_.count(n) && transitionStates_.count(n)) loopStates_[n] = transitionStates_[n]->createLoopState();
}

int InteractiveObject::nextLoop(int step) const {
    if (numStates_ <= 0) return 0;
    // Wraps from the last state to the first. With three states, step 1 leads from 2 to 3 and from
    // 3 to 0 + 1 = 1; step 0 stays put, where 3 % 3 = 0 is turned back into 3.
    const int next = currentStateId_ % numStates_ + step;
    return next == 0 ? numStates_ : next;
}

void InteractiveObject::enterLoop(int n) {
    auto found = loopStates_.find(n);
    setTouchable(true);
    currentStateId_ = n;
    if (currentState_) currentState_->stop();
    isInTransitionState_ = false;
    // A number without a loop still becomes the current id and sends the event, but nothing plays.
    currentState_ = found != loopStates_.end() ? found->second.get() : nullptr;
    if (currentState_) currentState_->play();
    // Sent last, so that listeners see the new id and the cleared transition flag.
    runtime::Event event(ON_LOOP_STATE);
    dispatchEvent(event);
}

void InteractiveObject::playTransition(InteractiveAnimationState* state, int step) {
    setTouchable(state->touchable());
    if (currentState_) currentState_->stop();
    isInTransitionState_ = true;
    currentState_ = state;
    std::weak_ptr<bool> alive = alive_;
    // A one-frame transition calls enterLoop before play returns, so code placed after this call
    // could not count on the transition still running.
    state->play([this, alive, step] {
        if (!alive.expired()) enterLoop(nextLoop(step));
    });
}

void InteractiveObject::onTap() {
    // The id changes only in enterLoop, so during a transition it still names the loop that was
    // left, and a tap then starts that loop's transition from its beginning.
    auto found = transitionStates_.find(currentStateId_);
    if (found == transitionStates_.end()) {
        enterLoop(nextLoop(1));
        return;
    }
    playTransition(found->second.get(), 1);
}

void InteractiveObject::autoSwitchState() {
    if (isInTransitionState_) return;
    auto found = autoTransitionStates_.find(currentStateId_);
    if (found != autoTransitionStates_.end()) playTransition(found->second.get(), 0);
}

void InteractiveObject::setAutomation(std::unique_ptr<IInteractiveAnimationController> controller) {
    if (automationController_) automationController_->destroy();
    automationController_ = std::move(controller);
    if (automationController_) {
        // The object has to be set before start, which returns at once without one.
        automationController_->setObject(this);
        automationController_->start();
    }
}

void InteractiveObject::dispose() {
    // The order matters: the flag goes first to silence pending callbacks, the controller goes
    // while this object can still remove its listener, and currentState_ is cleared before the
    // maps that own the state it points to.
    alive_.reset();
    if (automationController_) automationController_->destroy();
    automationController_.reset();
    currentState_ = nullptr;
    loopStates_.clear();
    transitionStates_.clear();
    autoTransitionStates_.clear();
    config_.reset();
    display::Sprite::dispose();
}
}  // namespace game
