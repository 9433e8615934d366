#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/core/cards/Card.h"
#include "game_view/field/ViewComponentData.h"

namespace game {

// Payloads of the events the field sends to the overlay. Each callback is
// called once by whoever shows the thing asked for.

// "GameOverlayEvent_SHOW_TITLE_TEXT": a title line shown over the field; the
// callback once it has been shown.
struct TitleTextData {
    std::string text;
    bool isLongText = false;
    std::string sound;
    std::function<void()> callback;
};

// "GameOverlayEvent_SHOW_BONUS_LEARNING_TEXT": the lesson of a bonus card just
// opened, pointing at `position` (a stage point); the callback when it closes.
struct BonusLearningTextData {
    CardPtr card;
    display::Point position;
    std::function<void()> callback;
};

// "GameOverlayEvent_PLAY_GAME_BONUS_ANIMATION": fly a won bonus to `to`. The
// callback gets the flown card backs and their container when the bonus added
// closed cards, and nothing otherwise.
struct GameBonusAnimationData {
    using Backs = std::vector<std::shared_ptr<display::DisplayObject>>;
    GameBonusPtr bonus;
    std::optional<ViewComponentData> to;
    std::function<void(const Backs&, const std::shared_ptr<display::DisplayObjectContainer>&)> callback;
};

// "GameViewEvent_CARD_ACTION_SHOWN" carries {"id": the card step's uid} as JSON.

}  // namespace game
