#include "payment/TransactionsTracker.h"

#include "backend/proxies/BackendMarketProxy.h"
#include "core/logger/Log.h"
#include "core/save/ClientValuesStorage.h"
#include "model/analytics/DialogsTracker.h"

namespace game {

TransactionsTracker::TransactionsTracker(ITransactionsAnalytics& analytics, const DialogsTracker* dialogs,
                                         std::function<BackendMarketProxy*()> market, ISaveManager& save, const runtime::Clock& clock,
                                         Screen screen)
    : analytics_(analytics), dialogs_(dialogs), market_(std::move(market)), save_(save), clock_(clock), screen_(std::move(screen)) {
    const auto stored = save_.read(SAVE_KEY);
    if (!stored || !stored->is_array()) return;
    for (const auto& record : *stored) {
        if (transactions_.size() >= MAX_STORED) break;
        if (auto description = PaymentDescription::fromObject(record))
            transactions_.push_back(std::make_shared<PaymentDescription>(std::move(*description)));
        else
            Log::w("TransactionsTracker", "a stored payment does not read and is dropped");
    }
}

int32_t TransactionsTracker::now() const { return int32_t(clock_.monotonicMs() & 0x7fffffff); }

void TransactionsTracker::save() {
    runtime::Json list = runtime::Json::array();
    for (const auto& d : transactions_) list.push_back(d->toObject());
    save_.write(SAVE_KEY, std::move(list));
}

runtime::Json TransactionsTracker::paymentData(const PaymentDescription& d, std::optional<double> duration) const {
    const Product* p = d.product.get();
    runtime::Json data{{"screen", d.layer},
                       {"dialog", d.dialog},
                       {"fromPlace", d.fromPlace},
                       {"purchaseCode", p ? p->code() : std::string()},
                       {"price", p ? p->price().amount() : 0.0},
                       {"currency", p ? p->price().currency() : std::string()},
                       {"count", p ? p->pack().coins : 0u},
                       {"description", p ? p->description() : std::string()},
                       {"name", p ? p->name() : std::string()}};
    if (d.levelId) {
        data["level"] = d.levelId->level();
        data["island"] = d.levelId->island();
    }
    if (duration) data["duration"] = *duration;
    return data;
}

void TransactionsTracker::onPaymentInited(const PaymentDescriptionPtr& description) {
    if (!description) return;
    description->layer = screen_.layerName ? screen_.layerName() : std::string();
    description->dialog = screen_.dialogName ? screen_.dialogName() : std::string();
    description->startTime = now();
    description->fromPlace = dialogs_ && dialogs_->marketOpenFrom() ? *dialogs_->marketOpenFrom() : std::string();
    if (screen_.inRoundOrStartLevel && screen_.inRoundOrStartLevel() && screen_.selectedLevel)
        if (auto level = screen_.selectedLevel()) description->levelId = level;
    transactions_.push_back(description);
    while (transactions_.size() > MAX_STORED) transactions_.erase(transactions_.begin());
    analytics_.onPaymentInitialized(paymentData(*description, std::nullopt));
    save();
}

void TransactionsTracker::onPaymentResponse(const std::string& code, bool submitted) {
    for (auto it = transactions_.begin(); it != transactions_.end(); ++it) {
        if (!(*it)->product || (*it)->product->code() != code) continue;
        if (submitted) {
            (*it)->decisionMadeTime = now();
        } else {
            // Saved at once, so a cancelled payment is not read back at the next start.
            transactions_.erase(it);
            save();
        }
        return;
    }
}

void TransactionsTracker::onPaymentChecked(const PaymentDescriptionPtr& description, bool isPurchaseMade) {
    if (!description) return;
    std::erase(transactions_, description);
    const double duration = isPurchaseMade ? double(now()) - double(description->decisionMadeTime) : -1.0;
    const runtime::Json data = paymentData(*description, duration);
    if (isPurchaseMade) {
        analytics_.onPaymentSuccess(data);
        if (!ClientValuesStorage::getValue(FIRST_PURCHASE_VALUE)) {
            analytics_.onFirstPurchase(data);
            if (ClientValuesStorage::isInitialized()) ClientValuesStorage::setValue(FIRST_PURCHASE_VALUE, true);
        }
    } else {
        analytics_.onPaymentFail(data);
    }
    // Written after a removal too, so a decided payment is not read back at the next start.
    save();
}

BackendMarketProxy* TransactionsTracker::answerFromList(const std::function<bool(const Product&)>& matches,
                                                        const DescriptionCallback& callback) const {
    for (const auto& d : transactions_)
        if (d->product && matches(*d->product)) {
            // A copy: the callback may take the description off the list.
            const PaymentDescriptionPtr found = d;
            if (callback) callback(found);
            return nullptr;
        }
    BackendMarketProxy* market = market_ ? market_() : nullptr;
    if (!market && callback) callback(nullptr);
    return market;
}

void TransactionsTracker::getTransactionByCode(const std::string& code, DescriptionCallback callback) {
    BackendMarketProxy* market =
        answerFromList([&code](const Product& product) { return product.code() == code; }, callback);
    if (!market) return;
    market->requestProductByCode(code, [callback](const std::optional<Product>& product) {
        if (!callback) return;
        if (!product) return callback(nullptr);
        auto d = std::make_shared<PaymentDescription>();
        d->product = std::make_shared<const Product>(*product);
        callback(d);
    });
}

void TransactionsTracker::getTransactionById(const std::string& id, DescriptionCallback callback) {
    BackendMarketProxy* market = answerFromList([&id](const Product& product) { return product.id() == id; }, callback);
    if (!market) return;
    market->requestProducts({id}, [callback](const std::vector<Product>& products) {
        if (!callback) return;
        if (products.empty()) return callback(nullptr);
        auto d = std::make_shared<PaymentDescription>();
        d->product = std::make_shared<const Product>(products.front());
        callback(d);
    });
}

}  // namespace game
