/*
 * Runs a looping strip of reward icons whose places all follow from one shared position.
 * createRewardList() prepares the rewards with the won one in front, and the constructor turns
 * them into icon specs. Slots joined by addItem() are then moved by positionItem(), which hands a
 * slot the next icon each time it wraps round. Index 0 is special throughout: the slot that
 * receives it becomes current_.
 */
#include "game_view/totem/FortuneItemsManager.h"

#include <algorithm>
#include <cmath>

#include "anim/ClipParts.h"
#include "core/time/TimeUtils.h"
#include "core/utils/Random.h"
#include "screen/stage3d/SMovieClip.h"

namespace game::totem {

namespace {
constexpr double PI = 3.14159265358979323846;
double rad(double degrees) { return degrees * PI / 180.0; }
}  // namespace

FortuneItemIcon::FortuneItemIcon(std::shared_ptr<display::DisplayObject> picture, std::string text)
    : picture_(std::move(picture)), text_(std::move(text)) {
    if (picture_) addChild(picture_);
}

// The icon is kept even when there is no clip to show it in. Old contents of the box are disposed,
// so an icon that has been replaced can't be used again.
void FortuneItem::setIcon(std::shared_ptr<FortuneItemIcon> icon) {
    icon_ = std::move(icon);
    if (!item()) return;
    if (anim::MovieClip* box = item()->clip("box")) {
        box->removeChildren(0, -1, true);
        if (icon_) box->addChild(icon_);
    }
    if (anim::ClipTextField* label = item()->textField("label")) label->setText(icon_ ? icon_->text() : std::string());
}

// place() yields a glow between -0.8 and 0.8; the clamp turns the negative half into no glow.
void FortuneItem::setGlow(double glow) {
    if (!item()) return;
    if (display::DisplayObject* g = item()->part("glow")) g->setAlpha(float(std::clamp(glow, 0.0, 1.0)));
}

std::string FortuneItem::labelText() const {
    anim::ClipTextField* label = item() ? item()->textField("label") : nullptr;
    return label ? label->text() : std::string();
}

// An empty reward list counts as one, which keeps the modulo in giveNextIcon() from dividing by
// zero; createIcon() then hands out blank icons.
FortuneItemsManager::FortuneItemsManager(display::DisplayObjectContainer& view, const std::vector<RewardData>& rewards)
    : FortuneManager(view, {LIMIT, GAP, ITEM_WIDTH, CONTAINER_X}), rewards_(rewards.empty() ? 1 : rewards.size()) {
    toPoint(toPointFor(rewards_));
    const auto fraction = [] { return Random::nextDouble(); };
    const auto hours = [](int64_t minutes) { return TimeUtils::getDayTime(uint32_t(std::clamp<int64_t>(minutes, 0, 4294967295))); };
    // The specs are built once, so a random coin amount stays the same every time its icon comes
    // round.
    for (const RewardData& r : rewards) icons_.push_back(iconSpec(r, fraction, hours));
}

std::shared_ptr<FortuneItemIcon> FortuneItemsManager::createIcon(std::size_t index) const {
    if (index >= icons_.size()) return std::make_shared<FortuneItemIcon>(nullptr, std::string());
    const IconSpec& spec = icons_[index];
    std::shared_ptr<display::DisplayObject> picture;
    if (!spec.clip.empty()) {
        auto clip = SMovieClip::create(spec.clip, false);
        if (clip && spec.booster) {
            // A booster's icon stands in a sprite of its own, 58 wide.
            auto holder = std::make_shared<display::Sprite>();
            holder->addChild(clip);
            const display::Rectangle b = clip->getBounds(clip.get());
            // A clip 116 wide is scaled by 0.5. An empty one keeps its scale, which avoids a
            // division by zero.
            if (b.width > 0) holder->setScale(float(58 / b.width));
            holder->setX(4.5f);
            picture = holder;
        } else {
            picture = clip;
        }
    }
    return std::make_shared<FortuneItemIcon>(std::move(picture), spec.text);
}

// Icons go out in list order and start over: with 3 rewards, the hand-out numbered 4 from zero
// gives icon 1.
void FortuneItemsManager::giveNextIcon(FortuneItem& item) {
    const std::size_t icon = handedOut_ % rewards_;
    item.setIcon(createIcon(icon));
    if (icon == 0) current_ = &item;
    item.setVisible(true);
    ++handedOut_;
}

// Slots stand one step plus one item width apart. They must be added in display order, since each
// takes the next icon as it joins. Items that are not a FortuneItem are ignored.
void FortuneItemsManager::addItem(std::shared_ptr<FortuneManagerItem> item, std::size_t index, double offset) {
    auto* slot = dynamic_cast<FortuneItem*>(item.get());
    if (!slot) return;
    item->setOffset(double(STEP + ITEM_MAX_WIDTH) * double(index) + offset);
    giveNextIcon(*slot);
    join(std::move(item));
}

// x falls from LIMIT towards 0 as the position grows. The height offset is 0 at both ends and 16
// in the middle; the glow is -0.8 at the ends, 0 at the quarter points and 0.8 in the middle. The
// skew is zero at x = 120 and changes sign there.
FortuneItemsManager::Place FortuneItemsManager::place(double X, double offset) {
    Place p{};
    p.x = LIMIT - truncatedMod(X - offset, LIMIT);
    p.y = 16 * std::sin(rad(p.x * 180.0 / LIMIT));
    p.glow = 0.8 * std::sin(rad(p.x * 360.0 / LIMIT - 90));
    p.skewB = std::tan(rad(-25 * (p.x - 120) / LIMIT));
    return p;
}

// A remainder that got smaller means a lap was completed: if LIMIT were 100, going from 95 to 105
// compares 95 with 5. This holds for forward steps shorter than LIMIT; a backward step would also
// read as a lap.
bool FortuneItemsManager::wrapped(double lastX, double X, double offset) {
    return truncatedMod(lastX - offset, LIMIT) > truncatedMod(X - offset, LIMIT);
}

void FortuneItemsManager::positionItem(FortuneManagerItem& item) {
    auto& slot = static_cast<FortuneItem&>(item);
    // The icon is swapped before placing, because giveNextIcon() makes the slot visible and the
    // range check below must have the last word.
    if (wrapped(lastX(), position(), slot.offset())) giveNextIcon(slot);
    const Place p = place(position(), slot.offset());
    slot.setX(float(p.x));
    slot.setY(float(p.y));
    slot.setVisible(p.x >= 0 && p.x <= LIMIT);
    slot.setGlow(p.glow);
    // The matrix's vertical skew component b, as the angle whose tangent it is.
    slot.setSkewY(float(std::atan(p.skewB)));
}

// Decides which list entry stands for the reward won. Boosters match by name, coins by amount,
// other types by type alone.
bool FortuneItemsManager::matchesTotemReward(const RewardData& entry, const RewardData& totemReward) {
    if (totemReward.type == TotemRewardType::BOOSTER) return entry.type == TotemRewardType::BOOSTER && entry.name == totemReward.name;
    if (totemReward.type == TotemRewardType::COINS) {
        // The type is compared too: a wild-cards entry of a large count is no coins entry.
        if (entry.type != TotemRewardType::COINS) return false;
        // An entry of 100 to 500 matches a win of 300. A fixed entry matches when it is at least
        // as large, so 500 matches 300 but 200 doesn't.
        if (entry.randomCountMax > 0)
            return totemReward.count >= entry.randomCountMin && totemReward.count <= entry.randomCountMax;
        return entry.count >= totemReward.count;
    }
    return entry.type == totemReward.type;
}

// Edits the list inside data and returns a reference to it, so the changes stay after the call. An
// opened reward passed in takes precedence over the card stored in data.
std::vector<RewardData>& FortuneItemsManager::createRewardList(TotemGameData& data, const std::optional<RewardData>& openedTotemReward,
                                                               const std::function<void(std::vector<RewardData>&)>& shuffle) {
    std::vector<RewardData>& list = data.totemRewards();
    const std::optional<RewardData> totem = openedTotemReward ? openedTotemReward : data.getRewardTotemCard();
    auto booster = std::find_if(list.begin(), list.end(), [](const RewardData& r) { return r.type == TotemRewardType::BOOSTER; });
    // The first booster entry is a placeholder for one entry per available booster; with none
    // available it simply disappears.
    if (booster != list.end()) {
        list.erase(booster);
        for (const std::string& name : data.availableBoosters) {
            RewardData entry;
            entry.type = TotemRewardType::BOOSTER;
            entry.name = name;
            entry.count = 1;
            list.push_back(entry);
        }
    }
    if (totem) {
        // Removes the first matching entry, so the reward inserted below takes its place instead
        // of adding to it.
        auto same = std::find_if(list.begin(), list.end(), [&](const RewardData& r) { return matchesTotemReward(r, *totem); });
        if (same != list.end()) list.erase(same);
    }
    if (shuffle) shuffle(list);
    // Inserted after the shuffle so that the won reward stays at index 0.
    if (totem) list.insert(list.begin(), *totem);
    return list;
}

// The random source and the time formatter are passed in, and either may be empty: the amount then
// falls to the minimum and the time text is blank. A type not handled here gives an empty spec.
FortuneItemsManager::IconSpec FortuneItemsManager::iconSpec(const RewardData& reward, const std::function<double()>& fraction,
                                                            const std::function<std::string(int64_t)>& dayTimeText) {
    IconSpec spec;
    if (reward.type == TotemRewardType::COINS) {
        int64_t amount = reward.count;
        if (reward.randomCountMax > 0) {
            const double f = fraction ? fraction() : 0;
            // From 100 to 500 a fraction of 0.25 gives 200; any decimals are cut off.
            amount = int64_t(reward.randomCountMin + f * double(reward.randomCountMax - reward.randomCountMin));
        }
        spec.clip = amount >= 1000 ? "TotemBigCoins" : "TotemCoins";
        spec.text = std::to_string(amount);
    } else if (reward.type == TotemRewardType::LIVES) {
        spec.clip = "TotemLives";
        spec.text = std::to_string(reward.count);
    } else if (reward.type == TotemRewardType::INFINITE_LIVES) {
        spec.clip = "TotemLives";
        // The count is in hours and the formatter takes minutes, so 2 becomes 120. The cast comes
        // first, so the product is computed in 64 bits.
        spec.text = dayTimeText ? dayTimeText(int64_t(reward.count) * 60) : std::string();
    } else if (reward.type == TotemRewardType::WILD) {
        spec.clip = "TotemWild";
    } else if (reward.type == TotemRewardType::BOOSTER) {
        spec.clip = reward.name + "BoosterIcon";
        spec.booster = true;
        // A single booster shows no number.
        if (reward.count > 1) spec.text = std::to_string(reward.count);
    }
    return spec;
}

}  // namespace game::totem
