/*
 * Shows a booster lesson by lending the dialog's own button to a flying overlay and putting it
 * back afterwards. showLesson checks that the button and the card's art exist, then hands the
 * caller a lesson object whose destruction ends the lesson. The lesson notes the button's parent,
 * index, place and scale at the start, and destroy() restores them. Whether a lesson is due, and
 * that it was taken, is left to the learning controller.
 */
#include "app/BoosterLessons.h"

#include <algorithm>
#include <cmath>

#include "display/DisplayObjectContainer.h"
#include "game_view/overlay/OverlayServices.h"
#include "game_view/overlay/learning/LessonOverlays.h"
#include "learning/LearningController.h"
#include "core/logger/Log.h"
#include "screen/graphics/GafStorage.h"
#include "screen/layers/DisplayContent.h"
#include "screen/layers/LayerManager.h"
#include "screen/stage3d/GameButton.h"

namespace game {

namespace {

// One lesson on the screen; its destroy ends it and gives the button back.
class BoosterLesson : public IDestroyable {
public:
    BoosterLesson(LayerManager& layers, std::shared_ptr<display::DisplayObject> button)
        : layers_(layers), button_(std::move(button)) {}
    ~BoosterLesson() override { destroy(); }

    // A button that has no parent can't be lifted out, so done runs at once and no overlay is
    // made.
    void start(const std::string& title, const std::string& message, std::function<void()> done) {
        display::DisplayObjectContainer* parent = button_->parent();
        if (!parent) {
            if (done) done();
            return;
        }
        parent_ = std::static_pointer_cast<display::DisplayObjectContainer>(parent->shared_from_this());
        index_ = parent->getChildIndex(button_.get());
        place_ = {button_->x(), button_->y()};
        scale_ = {button_->scaleX(), button_->scaleY()};
        // The same place and size on the screen, measured before it leaves the dialog.
        const display::Point from = parent->localToGlobal(place_);
        // Two points one unit apart in the parent show how much the screen magnifies it. If they
        // land 0.5 apart and the button's own scale is 0.8, the overlay gets 0.4.
        const display::Point unit = parent->localToGlobal({place_.x + 1, place_.y});
        const double screenScale = std::abs(unit.x - from.x) * button_->scaleX();
        button_->setTouchable(false);
        // The texts come localised: the overlay shows them as they are.
        overlay_ = std::make_shared<FlyingLessonOverlay>(button_, from, screenScale, 1.3, false, true, title, message,
                                                         std::make_shared<const OverlayServices>());
        content_ = std::make_unique<DisplayContent>(std::initializer_list<std::shared_ptr<display::DisplayObject>>{overlay_});
        layers_.addChildToOverlay(*content_);
        // The callback may come after the lesson has ended. The weak pointer then fails to lock,
        // and neither this nor done is touched.
        std::weak_ptr<bool> alive = alive_;
        overlay_->show([this, alive, done] {
            if (!alive.lock()) return;
            button_->setTouchable(true);
            if (done) done();
        });
    }

    // Runs at most once: the first call drops alive_, which also silences the overlay's callback,
    // and the destructor's call then returns at once.
    void destroy() override {
        if (!alive_) return;
        alive_.reset();
        // The button goes home first: the overlay it flew in is disposed after.
        if (auto parent = parent_.lock()) {
            button_->setX(float(place_.x));
            button_->setY(float(place_.y));
            button_->setScaleX(float(scale_.x));
            button_->setScaleY(float(scale_.y));
            button_->setRotation(0);
            // The dialog may have lost children meanwhile: with index 5 noted and 3 children left,
            // the button goes in at 3, the end.
            parent->addChildAt(button_, std::min(index_, parent->numChildren()));
        }
        button_->setTouchable(true);
        if (overlay_) {
            if (content_) layers_.removeChildFromOverlay(*content_);
            overlay_->dispose();
        }
        overlay_.reset();
    }

    const std::shared_ptr<FlyingLessonOverlay>& overlay() const { return overlay_; }

private:
    LayerManager& layers_;
    std::shared_ptr<display::DisplayObject> button_;
    std::weak_ptr<display::DisplayObjectContainer> parent_;
    int index_ = 0;
    display::Point place_, scale_;
    std::shared_ptr<FlyingLessonOverlay> overlay_;
    std::unique_ptr<DisplayContent> content_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

bool BoosterLessons::needBoosterLearning(const std::string& boosterId) { return learning_.needBoosterLearning(boosterId); }

void BoosterLessons::boosterLearningComplete(const std::string& boosterId) { learning_.boosterLearningComplete(boosterId); }

// Null means no lesson was started, and done is not called then. Nothing is recorded here; that
// takes a call to boosterLearningComplete.
std::shared_ptr<IDestroyable> BoosterLessons::showLesson(GameButton& button, const std::string& title,
                                                         const std::string& message, std::function<void()> done) {
    if (!button.target()) return nullptr;
    // Without the lesson card's art there is no lesson this time (and it stays due).
    if (!GafStorage::instance().getTimeline("SpecialCardLearningOverlay")) {
        Log::w("BoosterLessons", "no lesson card clip: the booster lesson waits for another showing");
        return nullptr;
    }
    auto lesson = std::make_shared<BoosterLesson>(layers_, button.target());
    lesson->start(title, message, std::move(done));
    return lesson;
}

}  // namespace game
