#include "payment_log/PaymentLog.h"

#include "model/PaymentDescription.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "game_management/game/model/WildCardManager.h"

namespace game {

namespace {
constexpr const char* LOG_TITLE = "PaymentLog";
}  // namespace

PaymentLog::PaymentLog() : PaymentLogNode("") {}

PaymentLog::~PaymentLog() { NotificationCenter::removeObserverForAllNotifications(this); }

PaymentLog& PaymentLog::instance() {
    static PaymentLog log;
    return log;
}

NotificationHandler PaymentLog::notificationHandler(std::string_view method) {
    static const NotificationHandlers<PaymentLog> handlers{
        {"startPayment", LayerManagerNotifications::SHOW_PAYMENT, &PaymentLog::onStartPayment},
        {"onPurchaseSuccess", LayerManagerNotifications::PURCHASE_SUCCESS, &PaymentLog::onPurchaseSuccess},
        {"onPurchaseFail", &PaymentLog::handlePurchaseFail}};
    return handlers.bind(*this, method);
}

void PaymentLog::init(const runtime::Json& stats, const runtime::Json& paidMoney, const runtime::Json& timestamp) {
    std::vector<std::string> warnings;
    const PaymentLogStats read = PaymentLogStats::read(stats, paidMoney, timestamp, warnings);
    for (const auto& warning : warnings) Log::w(LOG_TITLE, "statistics: " + warning);

    PaymentLogNode::destroy();
    for (auto& child : makePaymentLogTree(read, context_)) addParam(std::move(child));
    // A model already routed belongs to the round in progress: the new tree reads it too.
    if (model_) PaymentLogNode::setGameModel(model_);
    NotificationCenter::addObserver(LayerManagerNotifications::SHOW_PAYMENT, *this, "startPayment");
    const bool first = !inited_;
    inited_ = true;
    if (!first) return;
    std::vector<QueuedCall> queued;
    queued.swap(queue_);
    queueing_ = false;
    for (auto& c : queued) c.run(c.model);
}

void PaymentLog::disable() {
    if (inited_) return;
    queue_.clear();
    queue_.shrink_to_fit();
    queueing_ = false;
}

void PaymentLog::call(std::function<void(GameModel*)> run, GameModel* model) {
    if (inited_) {
        run(model);
        return;
    }
    if (!queueing_) return;
    if (queue_.size() >= MAX_QUEUED) {
        if (!queueFullWarned_) Log::w(LOG_TITLE, "not initialised after " + std::to_string(MAX_QUEUED) +
                                                     " events: later ones are not kept");
        queueFullWarned_ = true;
        return;
    }
    queue_.push_back({std::move(run), model});
}

void PaymentLog::setGameModel(GameModel* model) {
    call([this](GameModel* m) {
        model_ = m;
        PaymentLogNode::setGameModel(m);
    }, model);
}

void PaymentLog::forgetGameModel(const GameModel* model) {
    if (!model) return;
    // Not queued: the model dies now, so neither the tree nor a queued call may keep it.
    for (auto& c : queue_)
        if (c.model == model) c.model = nullptr;
    if (model_ == model) {
        model_ = nullptr;
        PaymentLogNode::setGameModel(nullptr);
    }
}

void PaymentLog::openNextDeckCard() {
    call([this](GameModel*) { PaymentLogNode::openNextDeckCard(); });
}

void PaymentLog::startLevel(const LevelId& levelId) {
    call([this, levelId](GameModel*) { PaymentLogNode::startLevel(levelId); });
}

void PaymentLog::endLevel(bool won) {
    call([this, won](GameModel*) { PaymentLogNode::endLevel(won); });
}

void PaymentLog::useBooster(const PaymentLogItem& booster) {
    call([this, booster](GameModel*) { PaymentLogNode::useBooster(booster); });
}

void PaymentLog::buyItem(const PaymentLogItem& item) {
    call([this, item](GameModel*) { PaymentLogNode::buyItem(item); });
    // A buy made before the first init is counted when replayed, but gets no record.
    if (inited_ && analytics_) analytics_->logInGamePurchaseData(buildRecord());
}

void PaymentLog::startSale(const std::weak_ptr<IPaymentLogSale>& sale) {
    call([this, sale](GameModel*) { PaymentLogNode::startSale(sale); });
}

void PaymentLog::startPayment(const StorePurchase& description) {
    call([this, description](GameModel*) { PaymentLogNode::startPayment(description); });
    NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_SUCCESS, *this, "onPurchaseSuccess");
    NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_FAILED, *this, "onPurchaseFail");
}

void PaymentLog::handlePurchaseSuccess(const StorePurchase& product) {
    call([this, product](GameModel*) { PaymentLogNode::handlePurchaseSuccess(product); });
    finishPayment();
    if (inited_ && analytics_) analytics_->logTransactionFullData(buildRecord());
}

void PaymentLog::handlePurchaseFail() {
    call([this](GameModel*) { PaymentLogNode::handlePurchaseFail(); });
    finishPayment();
}

void PaymentLog::finishPayment() {
    call([this](GameModel*) { PaymentLogNode::finishPayment(); });
    NotificationCenter::removeObserver(LayerManagerNotifications::PURCHASE_SUCCESS, *this, "onPurchaseSuccess");
    NotificationCenter::removeObserver(LayerManagerNotifications::PURCHASE_FAILED, *this, "onPurchaseFail");
}

StorePurchase PaymentLog::purchaseOf(const PaymentDescriptionPtr& payment) {
    if (payment && payment->product) return StorePurchase{payment->product->code(), payment->product->price().amount()};
    Log::w(LOG_TITLE, "a payment notification without a product: logged without its name and price");
    return {};
}

void PaymentLog::onStartPayment(const PaymentDescriptionPtr& payment) { startPayment(purchaseOf(payment)); }
void PaymentLog::onPurchaseSuccess(const PaymentDescriptionPtr& payment) { handlePurchaseSuccess(purchaseOf(payment)); }

runtime::Json PaymentLog::buildRecord() {
    runtime::Json record = runtime::Json::object();
    getChildrenValues(record);
    return record;
}

}  // namespace game
