/*
 * Shows one text on a plate made of a quad and a text field, and fades it out on hide. show()
 * builds a new plate each time; hide() turns shown_ false at once but keeps the plate until the
 * tween ends. The callback of a running hide waits in fadingCallback_, where the finished fade or
 * a later show() takes it and calls it.
 */
#include "game_view/overlay/learning/LessonBanner.h"

#include "display/Mesh.h"
#include "display/TextField.h"
#include "display/TouchEvent.h"
#include "game_view/ViewEnv.h"

namespace game {

// Leaves fadingCallback_ alone: show() takes it out before coming here, since the killed fade will
// not answer it.
void LessonBanner::clear() {
    fade_.kill();
    if (plate_) plate_->removeFromParent(true);
    if (tapArea_) tapArea_->removeFromParent(true);
    plate_.reset();
    label_.reset();
    tapArea_.reset();
    shown_ = false;
}

void LessonBanner::show(const std::string& text, std::function<void()> click) {
    // A text that replaces one still fading out cuts that fade short: its hide
    // is over, and is answered once the new text stands.
    auto cutShort = std::move(fadingCallback_);
    fadingCallback_ = nullptr;
    clear();
    const float width = 640, height = 90;
    plate_ = std::make_shared<display::Sprite>();
    auto back = std::make_shared<display::Quad>(width, height, 0x1E3A6E);
    back->setAlpha(0.92f);
    plate_->addChild(back);
    display::TextFormat format;
    format.font = "Corvella_Bold";
    format.size = 26;
    format.color = 0xFFFFFF;
    format.horizontalAlign = display::HAlign::Center;
    format.verticalAlign = display::VAlign::Center;
    label_ = std::make_shared<display::TextField>(width - 30, height, text, format);
    label_->setWordWrap(true);
    label_->setX(15);
    plate_->addChild(label_);
    // Centred on a whole pixel: a game width of 1001 gives 500 - 320 = 180.
    plate_->setX(float(int(ViewEnv::gameWidth() / 2) - width / 2));
    plate_->setY(12);
    if (click) {
        tapArea_ = std::make_shared<display::Quad>(float(ViewEnv::gameWidth()), float(ViewEnv::gameHeight()), 0x000000);
        tapArea_->setAlpha(0);
        std::weak_ptr<bool> alive = alive_;
        tapArea_->addEventListener(display::TouchEvent::TOUCH, [this, alive, click](runtime::Event& event) {
            if (!alive.lock()) return;
            auto& touch = static_cast<display::TouchEvent&>(event);
            if (touch.getTouch(tapArea_.get(), display::TouchPhase::Began)) click();
        });
        addChild(tapArea_);
    }
    addChild(plate_);
    shown_ = true;
    // Called last, so a callback that calls show() or hide() finds the new banner complete.
    if (cutShort) cutShort();
}

// A second hide during the fade finds shown_ false and is answered at once, before the first.
void LessonBanner::hide(std::function<void()> callback) {
    if (!shown_) {
        if (callback) callback();
        return;
    }
    shown_ = false;
    if (tapArea_) tapArea_->removeFromParent(true);
    tapArea_.reset();
    auto plate = plate_;
    std::weak_ptr<bool> alive = alive_;
    fade_.kill();
    fadingCallback_ = std::move(callback);
    fade_ = ViewEnv::tweens().to(static_cast<tween::TargetKey>(plate.get()), HIDE_TIME);
    fade_.prop("alpha", [plate] { return double(plate->alpha()); }, [plate](double a) { plate->setAlpha(float(a)); }, 0)
        .onComplete([this, alive, plate] {
            if (!alive.lock()) return;
            plate->removeFromParent(true);
            if (plate_ == plate) {
                plate_.reset();
                label_.reset();
            }
            // Moved out before the call, so a hide() made by the callback can store its own.
            auto done = std::move(fadingCallback_);
            fadingCallback_ = nullptr;
            if (done) done();
        })
        .tieTo(alive_);
}

std::string LessonBanner::text() const { return label_ && shown_ ? label_->text() : std::string(); }

// A hide still fading is dropped without its callback.
void LessonBanner::dispose() {
    alive_.reset();
    fade_.kill();
    display::Sprite::dispose();
}

}  // namespace game
