#include "dialogs/lucky_card/LuckyCardService.h"

#include <unordered_map>

#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/info/ImageInfoDialog.h"
#include "dialogs/sale/SaleKinds.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "runtime/Random.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
// A covering layer holds at most this many ids (duplicates kept); a level has
// far fewer cards, so only a malformed one reaches it.
constexpr std::size_t kMaxLayer = 4096;
}  // namespace

LuckyCardService::LuckyCardService(runtime::IRandomSource& random, LayerManager* layers)
    : random_(random), layers_(layers) {}

LuckyCardService::~LuckyCardService() { NotificationCenter::removeObserverForAllNotifications(this); }

NotificationHandler LuckyCardService::notificationHandler(std::string_view method) {
    static const NotificationHandlers<LuckyCardService> handlers{
        {"showLuckyCardDialog", &LuckyCardService::showLuckyCardDialog}};
    return handlers.bind(*this, method);
}

void LuckyCardService::update(AbstractSaleController* currentSale) {
    sale_ = dynamic_cast<LuckyCardSaleController*>(currentSale);
    if (sale_) {
        NotificationCenter::addObserver(CommonHUDNotifications::SHOW_LUCKY_CARD_DIALOG, *this, "showLuckyCardDialog");
    } else {
        gained_ = false;
    }
}

int LuckyCardService::lockDepth(const Card& card, const std::vector<CardPtr>& cards, int stopAt) {
    std::unordered_map<uint32_t, const Card*> byId;
    for (const auto& c : cards)
        if (c) byId.emplace(c->id(), c.get());
    int depth = 1;
    std::vector<uint32_t> layer = card.lockedBy();
    while (depth < stopAt) {
        std::vector<uint32_t> next;
        bool found = false;
        for (uint32_t id : layer) {
            auto it = byId.find(id);
            if (it == byId.end() || !it->second->isLocked()) continue;
            found = true;
            for (uint32_t above : it->second->lockedBy())
                if (next.size() < kMaxLayer) next.push_back(above);
        }
        if (!found) break;
        ++depth;
        layer = std::move(next);
    }
    return depth;
}

int LuckyCardService::chooseCard(const std::vector<CardPtr>& cards,
                                 const std::function<std::size_t(std::size_t n)>& pick) {
    std::vector<int> candidates;
    int highest = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card* card = cards[i].get();
        // The ordinary family: plain, timer, hit-point and coins cards.
        if (!card || !dynamic_cast<const UsualCard*>(card) || !card->isLocked()) continue;
        const int depth = lockDepth(*card, cards);
        if (depth >= 4) continue;
        const int capped = std::min(depth, 2);
        if (capped > highest) {
            highest = capped;
            candidates.clear();
        }
        if (capped == highest) candidates.push_back(int(i));
    }
    if (candidates.empty()) return -1;
    const std::size_t at = pick ? pick(candidates.size()) : 0;
    return candidates[at < candidates.size() ? at : 0];
}

void LuckyCardService::prepareLevel(std::vector<CardPtr>& cards) {
    if (!sale_ || sale_->isActive() || sale_->isMissed() || gained_) return;
    const int index = chooseCard(cards, [this](std::size_t n) { return std::size_t(random_.nextU32() % n); });
    if (index < 0) return;
    cards[std::size_t(index)] = std::make_shared<LuckyCard>(cards[std::size_t(index)].get());
}

void LuckyCardService::showLuckyCardDialog() {
    gained_ = true;
    if (layers_) layers_->showDialog(std::make_shared<LuckyCardDialog>());
}

void LuckyCardService::activateIfNeeded(std::function<void()> next) {
    if (!gained_ || !sale_) {
        if (next) next();
        return;
    }
    gained_ = false;
    LuckyCardSaleController* sale = sale_;
    sale_ = nullptr;
    NotificationCenter::removeObserverForAllNotifications(this);
    sale->activate(std::move(next));
}

}  // namespace game
