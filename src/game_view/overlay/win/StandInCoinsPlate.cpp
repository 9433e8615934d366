/*
 * Draws a small plate with a coin and a counter, and keeps two amounts: the one shown and the one
 * stored. Added coins change only the stored amount; releasing the counter tweens the shown amount
 * up to it and redraws the text on each update.
 */
#include "game_view/overlay/win/StandInCoinsPlate.h"

#include <algorithm>
#include <cmath>

#include "screen/stage3d/SMovieClip.h"
#include "core/utils/VStringUtils.h"
#include "display/Mesh.h"
#include "display/TextField.h"
#include "game_view/ViewEnv.h"

namespace game {

StandInCoinsPlate::StandInCoinsPlate(int32_t coins) : shown_(coins), stored_(coins) {
    view_ = std::make_shared<display::Sprite>();
    view_->setX(20);
    view_->setY(14);
    auto plate = std::make_shared<display::Quad>(150, 40, 0x3A1E08);
    plate->setAlpha(0.85f);
    view_->addChild(plate);
    // Without the clip a plain square takes its place: 26 wide at 7, its centre falls on 20, the
    // same point where the clip is placed.
    if (auto coin = SMovieClip::create("TotalCoinAnimation")) {
        coin->setX(20);
        coin->setY(20);
        coin->setScaleX(0.6f);
        coin->setScaleY(0.6f);
        coin_ = coin;
    } else {
        auto quad = std::make_shared<display::Quad>(26, 26, 0xF2C14E);
        quad->setX(7);
        quad->setY(7);
        coin_ = quad;
    }
    view_->addChild(coin_);
    display::TextFormat format;
    format.font = "Corvella_Bold";
    format.size = 24;
    format.color = 0xFFF3B0;
    format.verticalAlign = display::VAlign::Center;
    counter_ = std::make_shared<display::TextField>(100, 40, "", format);
    counter_->setX(44);
    view_->addChild(counter_);
    coinsContainer_ = std::make_shared<display::Sprite>();
    show();
}

StandInCoinsPlate::~StandInCoinsPlate() {
    // The roll's update calls into this object, so both its token and the tween end here.
    alive_.reset();
    roll_.kill();
}

void StandInCoinsPlate::show() {
    // Rounded down, so a roll passing 99.9 still reads 99 and the final amount appears only once
    // reached.
    counter_->setText(VStringUtils::intToStringWithDelimiters(int32_t(std::floor(shown_))));
}

void StandInCoinsPlate::moveViewOn(display::DisplayObjectContainer& container) {
    container.addChild(view_);
    // The flying coins are drawn above the plate.
    if (auto* parent = view_->parent()) parent->addChild(coinsContainer_);
}

void StandInCoinsPlate::moveViewBack() {
    // It had no place before the sequence: it leaves the sequence's container, whole.
    view_->removeFromParent();
    coinsContainer_->removeFromParent();
}

display::Point StandInCoinsPlate::getMarketButtonPosition() const {
    // The middle of the bounds serves both kinds of coin, whatever their origin.
    const display::Rectangle b = coin_->getBounds(nullptr);
    return display::Point(b.x + b.width / 2, b.y + b.height / 2);
}

void StandInCoinsPlate::resumeCoinsChanging(double tweenTime) {
    const double difference = std::fabs(stored_ - shown_);
    // Without a given time the roll lasts longer for a larger gap, up to a limit: 40 coins take
    // 0.75 * 0.4 = 0.3 seconds, and 100 or more take 0.75.
    const double time = std::isnan(tweenTime) ? 0.75 * std::min(difference / 100, 1.0) : tweenTime;
    lastRollTime_ = time;
    roll_.kill();
    // Starts from the amount now shown, so a release during a roll continues from there. The
    // target is read at this moment; coins stored later need another release.
    roll_ = ViewEnv::tweens().to(static_cast<tween::TargetKey>(this), time);
    roll_.prop("coins", shown_, double(stored_)).onUpdate([this] { show(); }).tieTo(alive_);
}

}  // namespace game
