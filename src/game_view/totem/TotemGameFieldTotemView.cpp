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
    auto window = std::make_shared<display::Quad>(250.f, 100.f);
    window->setX(-125);
    window->setY(-46);
    box.setMask(window);
}
void sound(const std::string& name) {
    if (IFieldSounds* s = ViewEnv::sounds()) s->play(name);
}
std::shared_ptr<anim::MovieClip> child(anim::MovieClip* parent, const std::string& name) {
    if (!parent) return nullptr;
    anim::MovieClip* c = parent->clip(name);
    return c ? std::dynamic_pointer_cast<anim::MovieClip>(c->shared_from_this()) : nullptr;
}
}  // namespace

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
    if (auto start = child(totem_.get(), "totem_start")) start->removeFromParent(true);
    idle->gotoAndStop(std::string("loose"));
    std::weak_ptr<bool> alive = alive_;
    GAFMCUtils::create(idle)->setDestroyer(destroyer_).playOnce().then([alive, callback] {
        if (alive.lock() && callback) callback();
    });
}

std::string TotemGameFieldTotemView::slotText(std::size_t slot) const {
    if (slot >= slots_.size()) return {};
    anim::ClipTextField* label = slots_[slot]->textField("label");
    return label ? label->text() : std::string();
}

void TotemGameFieldTotemView::setIcon(anim::MovieClip& item, std::size_t icon) {
    if (icon >= icons_.size()) return;
    const FortuneIconSpec& spec = icons_[icon];
    if (anim::MovieClip* box = item.clip("box")) {
        box->removeChildren(0, -1, true);
        std::shared_ptr<display::DisplayObject> picture = spec.clip.empty() ? nullptr : SMovieClip::create(spec.clip, false);
        if (picture && spec.booster) {
            const display::Rectangle b = picture->getBounds(picture.get());
            if (b.width > 0) picture->setScale(float(58 / b.width));
            picture->setX(4.5f);
        }
        if (picture) box->addChild(picture);
    }
    if (anim::ClipTextField* label = item.textField("label")) label->setText(spec.text);
}

std::shared_ptr<anim::MovieClip> TotemGameFieldTotemView::makeItem(std::size_t icon) {
    auto item = SMovieClip::create("TotemContainer", false);
    if (item) setIcon(*item, icon);
    return item;
}

void TotemGameFieldTotemView::place(double X) {
    if (!strip_) return;
    strip_->update(X, [this](std::size_t slot, std::size_t icon) {
        if (slot < slots_.size()) setIcon(*slots_[slot], icon);
    });
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const RewardStrip::Place p = RewardStrip::place(X, strip_->offset(i));
        auto& slot = slots_[i];
        slot->setX(float(p.x));
        slot->setY(float(p.y));
        slot->setVisible(p.x >= 0 && p.x <= RewardStrip::LIMIT_MAX);
        if (display::DisplayObject* glow = slot->part("glow")) glow->setAlpha(float(std::clamp(p.glow, 0.0, 1.0)));
    }
    const double textureX = strip_->toPoint() - X;
    for (std::size_t i = 0; i < textures_.size(); ++i)
        textures_[i]->setX(float(TextureStrip::x(textureX, TextureStrip::OFFSET + double(TextureStrip::STEP + TextureStrip::ITEM_MAX_WIDTH) * double(i))));
}

void TotemGameFieldTotemView::showWheelOfFortuneAnimation(const RewardData& totemReward, std::function<void()> callback) {
    wheelCallback_ = std::move(callback);
    wheelFinished_ = false;
    totemReward_ = totemReward;
    auto idle = totem_ ? child(totem_.get(), "totem_idle") : nullptr;
    if (!idle || !data_) {
        finishWheel();
        return;
    }
    totem_->gotoAndStop(2);
    if (auto start = child(totem_.get(), "totem_start")) start->removeFromParent(true);
    // The list: the opened card's reward first, the rest shuffled.
    list_ = createRewardList(*data_, totemReward, [](std::vector<RewardData>& l) {
        for (std::size_t i = l.size(); i > 1; --i) std::swap(l[i - 1], l[std::size_t(Random::nextDouble(double(i)))]);
    });
    icons_.clear();
    const auto fraction = [] { return Random::nextDouble(); };
    const auto hours = [](int64_t minutes) { return TimeUtils::getDayTime(uint32_t(std::clamp<int64_t>(minutes, 0, 4294967295))); };
    for (const RewardData& r : list_) icons_.push_back(fortuneIconSpec(r, fraction, hours));
    strip_ = std::make_unique<FortuneItemsStrip>(list_.size());
    // The texture strip.
    if (anim::MovieClip* box = idle->clip("texture_box")) {
        box->removeChildren(0, -1, true);
        maskToWindow(*box);
        textureContainer_ = std::make_shared<display::Sprite>();
        textureContainer_->setX(float(TextureStrip::CONTAINER_X));
        box->addChild(textureContainer_);
        textures_.clear();
        for (int i = 0; i < 3; ++i) {
            auto texture = SMovieClip::create("TotemWheelTexture", false);
            if (!texture) continue;
            texture->gotoAndStop(std::string("day"));
            textureContainer_->addChild(texture);
            textures_.push_back(texture);
        }
    }
    // The reward strip.
    if (anim::MovieClip* box = idle->clip("masked_item_box")) {
        box->removeChildren(0, -1, true);
        maskToWindow(*box);
        rewardContainer_ = std::make_shared<display::Sprite>();
        rewardContainer_->setX(float(RewardStrip::CONTAINER_X));
        box->addChild(rewardContainer_);
        slots_.clear();
        for (std::size_t i = 0; i < 3; ++i) {
            strip_->addSlot(i);
            auto item = makeItem(strip_->icon(i));
            if (!item) continue;
            rewardContainer_->addChild(item);
            slots_.push_back(item);
        }
    }
    if (slots_.size() != 3) {
        finishWheel();
        return;
    }
    place(0);
    IFieldSounds* sounds = ViewEnv::sounds();
    loopChannel_ = sounds ? sounds->startLoop("totem_roulette_loop_mp3") : 0;
    idle->gotoAndStop(std::string("idle"));
    std::weak_ptr<bool> alive = alive_;
    GAFMCUtils::create(idle)->setDestroyer(destroyer_).loop(std::string("idle_finish"));
    scroll_ = 0;
    ViewEnv::tweens()
        .to(static_cast<tween::TargetKey>(&scroll_), RewardStrip::TIME)
        .prop("x", scroll_, double(strip_->toPoint()))
        .ease(tween::Ease::quadOut())
        .onUpdate([this, alive] {
            if (alive.lock()) place(scroll_);
        })
        .onComplete([this, alive] {
            if (!alive.lock()) return;
            place(scroll_);
            finishWheel();
        });
}

void TotemGameFieldTotemView::finishWheel() {
    wheelFinished_ = true;
    if (IFieldSounds* s = ViewEnv::sounds(); s && loopChannel_) s->stopLoop(loopChannel_, true);
    loopChannel_ = 0;
    std::function<void()> callback = std::move(wheelCallback_);
    wheelCallback_ = nullptr;
    auto idle = totem_ ? child(totem_.get(), "totem_idle") : nullptr;
    if (!strip_ || slots_.empty() || !idle) {
        if (callback) callback();
        return;
    }
    idle->stop(true);
    auto current = slots_[std::min(strip_->currentItem(), slots_.size() - 1)];
    auto win = SMovieClip::create("TotemWinItem", false);
    sound("totem_roulette_win_mp3");
    if (!win) {
        if (callback) callback();
        return;
    }
    const display::Rectangle b = current->getBounds(totem_.get());
    win->setX(float(b.x + b.width / 2));
    win->setY(float(b.y + b.height / 2 + 2));
    win->gotoAndStop(1);
    const float currentX = current->x(), currentY = current->y();
    if (anim::MovieClip* boxScale = win->clip("box_scale")) {
        boxScale->removeChildren(0, -1, true);
        if (auto item = makeItem(0)) boxScale->addChild(item);
    }
    if (anim::MovieClip* boxGlow = win->clip("box_glow")) {
        boxGlow->removeChildren(0, -1, true);
        current->setX(0);
        current->setY(0);
        boxGlow->addChild(current);
    }
    totem_->addChild(win);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<anim::MovieClip> weakWin = win, weakCurrent = current;
    GAFMCUtils::create(win)->setDestroyer(destroyer_).playOnce().then(
        [this, alive, weakWin, weakCurrent, currentX, currentY, callback, idle] {
            if (!alive.lock()) return;
            if (callback) callback();
            if (!alive.lock()) return;
            if (auto c = weakCurrent.lock(); c && rewardContainer_) {
                c->setX(currentX);
                c->setY(currentY);
                rewardContainer_->addChild(c);
            }
            if (auto w = weakWin.lock()) w->removeFromParent(true);
            if (anim::MovieClip* eyes = idle->clip("bottom_eyes")) {
                auto e = std::dynamic_pointer_cast<display::DisplayObject>(eyes->shared_from_this());
                Motion(e, 0.6).alpha(0);
            }
        });
}

void TotemGameFieldTotemView::destroy() {
    alive_.reset();
    ViewEnv::tweens().killTweensOf(static_cast<tween::TargetKey>(&scroll_));
    if (IFieldSounds* s = ViewEnv::sounds(); s && loopChannel_) s->stopLoop(loopChannel_, false);
    loopChannel_ = 0;
    destroyer_.destroy();
    slots_.clear();
    textures_.clear();
    if (totem_) totem_->removeFromParent(true);
    totem_.reset();
    DestroyableSprite::destroy();
}

}  // namespace game::totem
