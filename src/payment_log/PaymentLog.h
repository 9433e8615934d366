#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/notifications/NotificationObserver.h"
#include "game_management/module/outside/OutsideServices.h"
#include "payment_log/PaymentLogParam.h"
#include "payment_log/PaymentLogTree.h"
#include "runtime/Json.h"

namespace game {

class Player;

// Where the log's records go: the analytics hub's two purchase records.
class IPaymentLogAnalytics {
public:
    virtual ~IPaymentLogAnalytics() = default;
    // After a buy for coins inside the game.
    virtual void logInGamePurchaseData(const runtime::Json& record) = 0;
    // After a store purchase the server confirmed.
    virtual void logTransactionFullData(const runtime::Json& record) = 0;
};

// The purchase-context log. It follows the play (levels, the round's model,
// deck cards, boosters), the sales and the purchases, and with every purchase
// sends one record of the context it was made in: what was bought, the
// player's state, the round in progress, this run's and all time's tallies,
// the active sale.
//
// It works once `init` has been given the player's statistics from a login.
// Until then events are queued (at most MAX_QUEUED of them) and replayed in
// order at the first `init`; a login that shows the log disabled drops the
// queue and stops queueing (`disable`).
class PaymentLog : public PaymentLogNode, public ILevelPaymentLog, public NotificationObserver {
public:
    static constexpr std::size_t MAX_QUEUED = 10000;

    PaymentLog();
    ~PaymentLog() override;
    // The one log of the program, made on first use.
    static PaymentLog& instance();

    // Who is playing and where the records go (kept by the caller, which
    // outlives the log's use of them; null: nothing read, nothing sent).
    void setPlayer(const Player* player) { context_.player = player; }
    void setAnalytics(IPaymentLogAnalytics* analytics) { analytics_ = analytics; }
    void setClock(const runtime::Clock* clock) { context_.clock = clock; }

    // Builds the tree from the login payload's `stats`, `paidMoney` and
    // `timestamp`; out-of-range values are mended with a warning. The first call
    // replays the queued events.
    void init(const runtime::Json& stats, const runtime::Json& paidMoney, const runtime::Json& timestamp);
    // The server has the log switched off: nothing is kept for a later `init`.
    void disable();
    bool isInited() const { return inited_; }
    std::size_t queued() const { return queue_.size(); }

    // Round and level events.
    void setGameModel(GameModel* model) override;
    void forgetGameModel(const GameModel* model) override;
    void openNextDeckCard() override;
    void startLevel(const LevelId& levelId) override;
    void endLevel(bool won) override;
    void useBooster(const IBuyable& booster) override { useBooster(PaymentLogItem(booster)); }
    void useBooster(const PaymentLogItem& booster) override;
    // An in-game buy; once initialised it sends a record.
    void buyItem(const IBuyable& item) override { buyItem(PaymentLogItem(item)); }
    void buyItem(const PaymentLogItem& item) override;
    void startSale(const std::weak_ptr<IPaymentLogSale>& sale) override;

    // The store payment flow.
    void startPayment(const StorePurchase& description) override;
    void handlePurchaseSuccess(const StorePurchase& product) override;
    void handlePurchaseFail() override;
    void finishPayment() override;
    // Handlers of the payment notifications, whose data is the product paid for
    // (a StorePurchase, or the wild card's product).
    void onStartPayment(const PaymentDescriptionPtr& payment);
    void onPurchaseSuccess(const PaymentDescriptionPtr& payment);

    // The record as it would be written now (each written tally moves on, as
    // with a sent record).
    runtime::Json buildRecord();

    NotificationHandler notificationHandler(std::string_view method) override;
    void destroy() override {}

private:
    struct QueuedCall {
        std::function<void(GameModel*)> run;
        GameModel* model = nullptr;  // the model a queued setGameModel names, cleared when it dies
    };
    // Routes now when initialised, else queues (model: the argument of a setGameModel).
    void call(std::function<void(GameModel*)> run, GameModel* model = nullptr);
    static StorePurchase purchaseOf(const PaymentDescriptionPtr& payment);

    PaymentLogContext context_;
    IPaymentLogAnalytics* analytics_ = nullptr;
    bool inited_ = false;
    bool queueing_ = true;
    bool queueFullWarned_ = false;
    std::vector<QueuedCall> queue_;
    GameModel* model_ = nullptr;  // the last model routed to the tree
};

}  // namespace game
