#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "display/DisplayObjectContainer.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_view/field/FieldEventData.h"
#include "game_view/field/ViewComponentData.h"
#include "runtime/Json.h"

namespace display {
class Quad;
}

namespace game {

// How a bonus is shown: `animation` 1 for the streak meter's animations,
// the meter's alpha setter, and no shade for it.
struct GameBonusExtras {
    int animation = -1;
    std::function<void(double)> smAlphaSetter;
    bool withoutShadow = false;
};

// Shows a round's bonuses where they were won (at the streak meter, or over
// the play-on offer with a half-dark shade) and, when the engine applies them,
// flies their picture where they go (a bonus card onto the deck's open card, a
// wild card into its button, extra cards fanned out at the streak meter for
// the deck to take) and calls back. It owns every tween and timer it starts
// and stops them when it is destroyed; nothing calls back afterwards.
class GameBonusAnimator {
public:
    using Backs = GameBonusAnimationData::Backs;
    using Callback = std::function<void(const Backs&, const std::shared_ptr<display::DisplayObjectContainer>&)>;
    // Where its container goes (above the level screen and its dialogs); none: nowhere until placed.
    using Place = std::function<void(const std::shared_ptr<display::DisplayObject>&)>;

    using AdditionalData = GameBonusExtras;

    explicit GameBonusAnimator(Place place = {});
    ~GameBonusAnimator();

    void addBonus(const GameBonusPtr& bonus, const ViewComponentData& place, const AdditionalData& data = {});
    void playBonusAnimation(const GameBonusPtr& bonus, const std::optional<ViewComponentData>& destination,
                            Callback callback);
    void destroy();

    const std::shared_ptr<display::Sprite>& container() const { return container_; }
    const std::shared_ptr<display::Quad>& shadow() const { return shadow_; }
    int shadedBonuses() const { return bonusCount_; }
    std::size_t bonusesShown() const { return bonusMap_.size(); }

private:
    struct Entry {
        std::vector<std::shared_ptr<display::DisplayObject>> cards;
        AdditionalData data;
    };
    static bool supported(const GameBonus& bonus, const AdditionalData& data);
    void updateShadow();
    void delayed(double seconds, std::function<void()> fn);
    void align(const std::shared_ptr<display::DisplayObject>& card, const ViewComponentData& to, std::function<void()> then);
    void fly(const std::shared_ptr<display::DisplayObject>& card, const ViewComponentData& to, std::function<void()> landed);
    void deal(const Entry& entry, std::function<void()> done);
    // Flips the card in place half-turn by half-turn: `next` gives the next
    // half-turn's time after each tick (numbered from 0), `at` does the tick's
    // step; after tick 13 and 300 ms, `done`.
    void spin(const std::shared_ptr<display::DisplayObject>& card, double d, std::function<double(int, double)> next,
              std::function<void(int)> at, std::function<void()> done, int tick = 0, bool narrowing = true);
    void fadeStreakMeter(const AdditionalData& data, bool in);

    std::shared_ptr<display::Sprite> container_;
    std::shared_ptr<display::Quad> shadow_;
    std::map<const GameBonus*, std::pair<GameBonusPtr, Entry>> bonusMap_;
    int bonusCount_ = 0;
    std::map<const display::DisplayObject*, double> spinScale_;
    Destroyer destroyer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
