/*
 * Plays the totem's build, loss and prize wheel animations on child clips of one "Totem" clip,
 * each ending in a callback. If a needed clip is missing, the callback runs at once, so the round
 * does not stall. The wheel moves a texture strip and a reward strip together, then finishWheel
 * shows the winning slot in a separate clip and puts it back afterwards. Deferred callbacks hold a
 * weak reference to alive_, which destroy drops first, so they do nothing once the view is gone.
 */
#include "game_view/totem/TotemGameFieldTotemView.h"

#include <algorithm>
#include <cmath>

#include "anim/ClipParts.h"
#include "core/utils/Random.h"
#include "display/Mesh.h"
#include "core/time/TimeUtils.h"
#include "game_view/FieldSounds.h"
#include "game_view/ViewEnv.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"

namespace game::totem {

namespace {
// The wheel's window: only the part of a strip inside it shows.
void maskToWindow(anim::MovieClip& box) {
    // The window covers x from -125 to 125 and y from -46 to 54 in the box's own coordinates.
    auto window = std::make_shared<display::Quad>(250.f, 100.f);
    window->setX(-125);
    window->setY(-46);
    box.setMask(window);
}
void sound(const std::string& name) {
    if (IFieldSounds* s = ViewEnv::sounds()) s->play(name);
}
// Turns the raw pointer from clip() into a shared one, which the animation helpers take. A null
// parent or an absent child gives null, so lookups can be chained with one check at the end.
std::shared_ptr<anim::MovieClip> child(anim::MovieClip* parent, const std::string& name) {
    if (!parent) return nullptr;
    anim::MovieClip* c = parent->clip(name);
    return c ? std::dynamic_pointer_cast<anim::MovieClip>(c->shared_from_this()) : nullptr;
}
}  // namespace

// The data is kept for the wheel's reward list. If the clip cannot be created totem_ stays null,
// and the later animations go straight to their callbacks.
void TotemGameFieldTotemView::prepare(std::shared_ptr<TotemGameData> data) {
    data_ = std::move(data);
    totem_ = SMovieClip::create("Totem");
    if (!totem_) return;
    totem_->gotoAndStop(1);
    totem_->stop(true);
    addChild(totem_);
}

void TotemGameFieldTotemView::showStartAnimation(std::function<void()> callback) {
    auto start = totem_ ? child(totem_.get(), "totem_start") : nullptr;
    sound("totem_build_mp3");
    if (!start) {
        if (callback) callback();
        return;
    }
    totem_->gotoAndStop(1);
    std::weak_ptr<bool> alive = alive_;
    GAFMCUtils::create(start)->setDestroyer(destroyer_).playOnce().then([alive, callback] {
        if (alive.lock() && callback) callback();
    });
    // The nested clips are started separately and play alongside; the callback waits for
    // totem_start alone.
    if (auto growth = child(start.get(), "growth")) {
        GAFMCUtils::create(growth)->setDestroyer(destroyer_).playOnce();
        if (auto bot = child(growth.get(), "bot")) GAFMCUtils::create(bot)->setDestroyer(destroyer_).playOnce();
    }
}

void TotemGameFieldTotemView::showLooseAnimation(std::function<void()> callback) {
    auto idle = totem_ ? child(totem_.get(), "totem_idle") : nullptr;
    if (!idle) {
        if (callback) callback();
        return;
    }
    totem_->gotoAndStop(2);
    // Looked up afresh and checked, since an earlier wheel run may have removed it already.
    if (auto start = child(totem_.get(), "totem_start")) start->removeFromParent(true);
    idle->gotoAndStop(std::string("loose"));
    std::weak_ptr<bool> alive = alive_;
    GAFMCUtils::create(idle)->setDestroyer(destroyer_).playOnce().then([alive, callback] {
        if (alive.lock() && callback) callback();
    });
}

void TotemGameFieldTotemView::showWheelOfFortuneAnimation(const RewardData& totemReward, std::function<void()> callback) {
    // Held in a member because finishWheel has several ways in: missing clips or data, a slot that
    // could not be drawn, and the reward strip's own finish.
    wheelCallback_ = std::move(callback);
    wheelFinished_ = false;
    auto idle = totem_ ? child(totem_.get(), "totem_idle") : nullptr;
    anim::MovieClip* textureBox = idle ? idle->clip("texture_box") : nullptr;
    anim::MovieClip* itemBox = idle ? idle->clip("masked_item_box") : nullptr;
    if (!textureBox || !itemBox || !data_) {
        finishWheel();
        return;
    }
    totem_->gotoAndStop(2);
    if (auto start = child(totem_.get(), "totem_start")) start->removeFromParent(true);
    // The list: the opened card's reward first, the rest shuffled.
    list_ = FortuneItemsManager::createRewardList(*data_, totemReward, [](std::vector<RewardData>& l) {
        // Swaps from the end down: a list of 4 makes three swaps, with i at 4, 3 and 2, each
        // picking a partner by a random number bounded by i.
        for (std::size_t i = l.size(); i > 1; --i) std::swap(l[i - 1], l[std::size_t(Random::nextDouble(double(i)))]);
    });
    // Lets go of the strips of an earlier run before their boxes are emptied and refilled.
    destroyStrips();
    // The texture strip: three textures at the time of day's frame fill its period.
    textureBox->removeChildren(0, -1, true);
    maskToWindow(*textureBox);
    textures_ = std::make_unique<FortuneTextureManager>(*textureBox);
    for (std::size_t i = 0; i < 3; ++i) {
        auto texture = std::make_shared<FortuneManagerItem>("TotemWheelTexture");
        if (texture->item()) texture->item()->gotoAndStop(std::string("day"));
        textures_->addItem(texture, i, FortuneTextureManager::OFFSET);
    }
    // The reward strip: three slots, taking the list's icons 0, 1, 2.
    itemBox->removeChildren(0, -1, true);
    maskToWindow(*itemBox);
    rewards_ = std::make_unique<FortuneItemsManager>(*itemBox, list_);
    // One slot without a drawable item is enough to skip the spin and go directly to finishWheel.
    bool drawn = true;
    for (std::size_t i = 0; i < 3; ++i) {
        auto slot = std::make_shared<FortuneItem>();
        drawn = drawn && slot->item();
        rewards_->addItem(slot, i);
    }
    if (!drawn) {
        finishWheel();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    rewards_->setAnimationFinishCallback([this, alive] {
        if (alive.lock()) finishWheel();
    });
    // Both strips travel the same distance in the same time, the textures from TO down to 0.
    textures_->fromPoint(rewards_->toPoint());
    textures_->start();
    rewards_->start();
    IFieldSounds* sounds = ViewEnv::sounds();
    // 0 means that no loop is playing, and both finishWheel and destroy test for it before
    // stopping.
    loopChannel_ = sounds ? sounds->startLoop("totem_roulette_loop_mp3") : 0;
    idle->gotoAndStop(std::string("idle"));
    GAFMCUtils::create(idle)->setDestroyer(destroyer_).loop(std::string("idle_finish"));
}

void TotemGameFieldTotemView::finishWheel() {
    wheelFinished_ = true;
    if (IFieldSounds* s = ViewEnv::sounds(); s && loopChannel_) s->stopLoop(loopChannel_, true);
    loopChannel_ = 0;
    // Moved out and cleared before any call, so it cannot run twice and may itself begin a new
    // wheel without its callback being wiped afterwards.
    std::function<void()> callback = std::move(wheelCallback_);
    wheelCallback_ = nullptr;
    auto idle = totem_ ? child(totem_.get(), "totem_idle") : nullptr;
    FortuneItem* currentSlot = rewards_ ? rewards_->currentItem() : nullptr;
    if (!currentSlot || !idle) {
        if (callback) callback();
        return;
    }
    idle->stop(true);
    auto current = std::dynamic_pointer_cast<FortuneItem>(currentSlot->shared_from_this());
    if (!current) {
        if (callback) callback();
        return;
    }
    auto win = SMovieClip::create("TotemWinItem", false);
    sound("totem_roulette_win_mp3");
    if (!win) {
        if (callback) callback();
        return;
    }
    // Measured in totem_'s space, because win becomes its child, and before current is moved into
    // the glow box. Bounds of x 10, y 20, width 100 and height 40 place win at (60, 42).
    const display::Rectangle b = current->getBounds(totem_.get());
    win->setX(float(b.x + b.width / 2));
    win->setY(float(b.y + b.height / 2 + 2));
    win->gotoAndStop(1);
    // Remembered because current is set to (0, 0) inside the glow box and must return to its exact
    // place in the strip.
    const float currentX = current->x(), currentY = current->y();
    if (anim::MovieClip* boxScale = win->clip("box_scale")) {
        boxScale->removeChildren(0, -1, true);
        // A second item is built for the scale box, since current itself goes into the glow box
        // and cannot sit in both. Icon 0 is the head of the list, the opened card's reward.
        auto shown = std::make_shared<FortuneItem>();
        shown->setIcon(rewards_->createIcon(0));
        if (shown->item()) boxScale->addChild(shown);
    }
    if (anim::MovieClip* boxGlow = win->clip("box_glow")) {
        boxGlow->removeChildren(0, -1, true);
        current->setX(0);
        current->setY(0);
        boxGlow->addChild(current);
    }
    totem_->addChild(win);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<anim::MovieClip> weakWin = win;
    std::weak_ptr<FortuneItem> weakCurrent = current;
    GAFMCUtils::create(win)->setDestroyer(destroyer_).playOnce().then(
        [this, alive, weakWin, weakCurrent, currentX, currentY, callback, idle] {
            if (!alive.lock()) return;
            if (callback) callback();
            // Checked again because the callback may have destroyed this view; the members used
            // below would then be gone.
            if (!alive.lock()) return;
            // Goes back to the strip before win is removed, as it still sits inside win's glow box
            // and would leave the stage with it.
            if (auto c = weakCurrent.lock(); c && rewards_) {
                c->setX(currentX);
                c->setY(currentY);
                rewards_->container()->addChild(c);
            }
            if (auto w = weakWin.lock()) w->removeFromParent(true);
            if (anim::MovieClip* eyes = idle->clip("bottom_eyes")) {
                auto e = std::dynamic_pointer_cast<display::DisplayObject>(eyes->shared_from_this());
                Motion(e, 0.6).alpha(0);
            }
        });
}

// Also accepts strips that were never built, so both the wheel's setup and destroy can call it at
// any time.
void TotemGameFieldTotemView::destroyStrips() {
    if (textures_) textures_->destroy();
    if (rewards_) rewards_->destroy();
    textures_.reset();
    rewards_.reset();
}

void TotemGameFieldTotemView::destroy() {
    // Dropped first, so an animation callback set off by the teardown below finds the token
    // expired. A wheel still turning is ended without calling its callback.
    alive_.reset();
    destroyStrips();
    if (IFieldSounds* s = ViewEnv::sounds(); s && loopChannel_) s->stopLoop(loopChannel_, false);
    loopChannel_ = 0;
    destroyer_.destroy();
    if (totem_) totem_->removeFromParent(true);
    totem_.reset();
    DestroyableSprite::destroy();
}

}  // namespace game::totem
