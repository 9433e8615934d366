#pragma once

#include <functional>
#include <vector>

#include "core/notifications/NotificationObserver.h"
#include "game_management/game/core/cards/Card.h"
#include "game_management/module/outside/OutsideServices.h"

namespace runtime {
class IRandomSource;
}

namespace game {

class LayerManager;
class LuckyCardSaleController;

// Plants the lucky card: while a lucky-card sale waits (neither running nor
// missed), one covered card of the ordinary family in every dealt level
// becomes a lucky card, chosen among the cards lying deepest (capped at two
// layers of covering cards; cards four or more layers deep are never taken).
// Once the player has played it, the lucky-card dialog shows, and after that
// round the sale is asked to start, once.
class LuckyCardService : public ILuckyCardService, public NotificationObserver {
public:
    LuckyCardService(runtime::IRandomSource& random, LayerManager* layers);
    ~LuckyCardService() override;

    // After each login: a lucky-card sale becomes the held one; anything else drops it.
    void update(class AbstractSaleController* currentSale);
    void prepareLevel(std::vector<CardPtr>& cards) override;
    void showLuckyCardDialog();
    // The after-round step: starts the held sale once its card was found; `next` runs once.
    void activateIfNeeded(std::function<void()> next = {});

    bool gained() const { return gained_; }
    LuckyCardSaleController* sale() const { return sale_; }

    // The lock depth of a card among the level's cards: 1 when only open cards
    // cover it, one more for each layer of covering cards that are themselves
    // covered. Counting stops at `stopAt`.
    static int lockDepth(const Card& card, const std::vector<CardPtr>& cards, int stopAt = 4);
    // The index of the card to plant the lucky card on, or -1; `pick` chooses among n candidates.
    static int chooseCard(const std::vector<CardPtr>& cards, const std::function<std::size_t(std::size_t n)>& pick);

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    runtime::IRandomSource& random_;
    LayerManager* layers_;
    LuckyCardSaleController* sale_ = nullptr;
    bool gained_ = false;
};

}  // namespace game
