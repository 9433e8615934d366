#include "dialogs/sale/AbstractSaleController.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/time/TimeUtils.h"
#include "dialogs/sale/SaleTimer.h"
#include "dialogs/utils/DialogClosing.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
constexpr const char* kLog = "Sale";

std::string idText(const runtime::Json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
    return {};
}
}  // namespace

AbstractSaleController::AbstractSaleController(SaleServices services) : services_(std::move(services)) {
    NotificationCenter::addObserver(SaleTimer::SALE_TIMER_CLICKED, *this, "showSaleDialog");
}

AbstractSaleController::~AbstractSaleController() { destroy(); }

NotificationHandler AbstractSaleController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<AbstractSaleController> handlers{
        {"showSaleDialog", &AbstractSaleController::showSaleDialog},
        {"onPurchaseSuccess", MarketNotifications::PURCHASE_COMPLETE, &AbstractSaleController::onPurchaseSuccess},
        {"onPurchaseFail", LayerManagerNotifications::PURCHASE_FAILED, &AbstractSaleController::onPurchaseFail},
    };
    return handlers.bind(*this, method);
}

std::string AbstractSaleController::timeTextOf(double millisecondsLeft) {
    const double seconds = std::floor(std::max(0.0, millisecondsLeft) / 1000);
    return TimeUtils::getShortStringFromSeconds(uint32_t(std::min(seconds, double(UINT32_MAX))));
}

void AbstractSaleController::init(const runtime::Json& record) {
    const runtime::Json r = record.is_object() ? record : runtime::Json::object();
    missed_ = false;
    type_ = r.value("type", runtime::Json()).is_string() ? r["type"].get<std::string>() : std::string();
    productIds_.clear();
    const runtime::Json products = r.value("products", runtime::Json());
    if (products.is_array()) {
        // Bounded: a sale offers a few packs, never thousands.
        for (const auto& id : products) {
            if (productIds_.size() >= 64) break;
            if (auto text = idText(id); !text.empty()) productIds_.push_back(text);
        }
    } else if (products.is_string() && !products.get<std::string>().empty()) {
        productIds_.push_back(products.get<std::string>());
    } else if (products.is_object() && products.contains("id")) {
        if (auto text = idText(products["id"]); !text.empty()) productIds_.push_back(text);
    }
    market_ = r.value("market", runtime::Json()).is_object() ? r["market"] : runtime::Json();
    const auto number = [&](const char* key) {
        const runtime::Json v = r.value(key, runtime::Json());
        return v.is_number() && std::isfinite(v.get<double>()) ? v.get<double>() : std::numeric_limits<double>::quiet_NaN();
    };
    timeToShow_ = number("showTime");
    const double active = number("activeTime");
    timeLeft_ = std::isnan(active) ? 0 : active;
    const runtime::Json reset = r.value("resetAfterPayment", runtime::Json());
    resetAfterPayment_ = reset.is_boolean() && reset.get<bool>();
    const runtime::Json isActive = r.value("isActive", runtime::Json());
    if (!r.contains("isActive") || (isActive.is_boolean() && isActive.get<bool>())) {
        startSale();
    } else if (!std::isnan(timeToShow_)) {
        active_ = false;
        if (services_.timers) {
            std::weak_ptr<bool> alive = alive_;
            showTimer_ = services_.timers->setTimeout(
                [this, alive] {
                    if (!alive.lock()) return;
                    showTimer_ = 0;
                    missed_ = true;
                    stopSale();
                },
                int64_t(std::max(0.0, timeToShow_)));
        }
    }
    if (services_.requestProducts && !productIds_.empty()) {
        std::weak_ptr<bool> alive = alive_;
        services_.requestProducts(productIds_, [this, alive](const std::vector<Product>& products) {
            if (alive.lock() && !destroyed_) onProductsFetched(products);
        });
    } else if (productIds_.empty()) {
        onProductsFetched({});
    }
}

std::optional<std::vector<std::string>> AbstractSaleController::getMarketProducts(const std::string& page) const {
    if (!market_.is_object()) return std::nullopt;
    auto found = market_.find(page);
    if (found == market_.end() || !found->is_array()) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& id : *found)
        if (auto text = idText(id); !text.empty()) ids.push_back(text);
    return ids;
}

void AbstractSaleController::showSaleDialog() {
    if (!active_ || !services_.layers) return;
    std::weak_ptr<bool> alive = alive_;
    DialogArt::whenLoaded(DialogArt::SALES, [this, alive] {
        if (!alive.lock() || !active_ || !services_.layers) return;
        auto dialog = createSaleDialog();
        if (!dialog) {
            Log::w(kLog, "the " + type_ + " has no dialog to show");
            return;
        }
        services_.layers->showDialog(dialog);
    });
}

void AbstractSaleController::startSale() {
    if (destroyed_) return;
    if (showTimer_ && services_.timers) services_.timers->clear(showTimer_);
    showTimer_ = 0;
    active_ = true;
    lastUpdate_ = services_.clock ? services_.clock->monotonicMs() : 0;
    // A sale started again while it runs keeps one countdown.
    if (countdown_ && services_.timers) services_.timers->clear(countdown_);
    countdown_ = 0;
    NotificationCenter::addObserver(MarketNotifications::PURCHASE_COMPLETE, *this, "onPurchaseSuccess");
    NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_FAILED, *this, "onPurchaseFail");
    if (services_.saleStarted) services_.saleStarted(*this);
    tick();
}

void AbstractSaleController::tick() {
    countdown_ = 0;
    if (!active_) return;
    const int64_t now = services_.clock ? services_.clock->monotonicMs() : lastUpdate_;
    timeLeft_ -= double(now - lastUpdate_);
    lastUpdate_ = now;
    if (timeLeft_ > 0) {
        if (services_.timers) {
            std::weak_ptr<bool> alive = alive_;
            countdown_ = services_.timers->setTimeout(
                [this, alive] {
                    if (alive.lock()) tick();
                },
                TICK_MS);
        }
        updateTimers();
    } else {
        timeLeft_ = 0;
        stopSale();
    }
}

void AbstractSaleController::stopSale() {
    hideOwnDialog();
    active_ = false;
    updateTimers();
    cancelTimers();
    NotificationCenter::removeObserver(MarketNotifications::PURCHASE_COMPLETE, *this, "onPurchaseSuccess");
    NotificationCenter::removeObserver(LayerManagerNotifications::PURCHASE_FAILED, *this, "onPurchaseFail");
}

void AbstractSaleController::hideOwnDialog() {
    // This sale's own dialog, wherever it stands; never whatever lies on top.
    if (dialog_ && services_.layers && services_.layers->isDialogOpenOrQueued(dialog_.get()))
        services_.layers->hideDialog(*dialog_);
}

void AbstractSaleController::cancelTimers() {
    if (services_.timers) {
        if (countdown_) services_.timers->clear(countdown_);
        if (showTimer_) services_.timers->clear(showTimer_);
    }
    countdown_ = showTimer_ = 0;
}

void AbstractSaleController::updateTimers() {
    timeText_ = timeTextOf(timeLeft_);
    if (auto* view = dynamic_cast<ITimerView*>(dialog_.get())) view->updateTime(timeText_);
    // A copy: a button may go while the others are told.
    const std::vector<SaleTimer*> timers = SaleTimer::timers();
    for (SaleTimer* timer : timers) {
        timer->updateTime(timeText_);
        timer->setSaleType(type_);
        if (active_) timer->show();
        else timer->hide();
    }
}

void AbstractSaleController::onPurchaseSuccess(const PaymentDescriptionPtr& description) {
    if (!active_ || !description || !description->product) return;
    const std::string& id = description->product->id();
    if (resetAfterPayment_ && std::find(productIds_.begin(), productIds_.end(), id) != productIds_.end()) stopSale();
    // The dialog the player bought through closes: this sale's own, by reference.
    hideOwnDialog();
}

void AbstractSaleController::onLevelPassed(const LevelId&, std::function<void()> next) {
    if (next) next();
}

void AbstractSaleController::purchaseProduct(const std::shared_ptr<const Product>& product) {
    if (!product) return;
    if (services_.paymentOpen && services_.paymentOpen()) return;
    auto payment = std::make_shared<PaymentDescription>();
    payment->product = product;
    NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, payment);
}

void AbstractSaleController::keepDialog(const std::shared_ptr<IDialog>& dialog, std::function<void()> onHidden) {
    dialog_ = dialog;
    if (!dialog) return;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<IDialog> kept = dialog;
    dialog->addHiddenHandler(makeHiddenHandler([this, alive, kept, onHidden](IDialog&) {
        if (!alive.lock()) return;
        if (dialog_ == kept.lock()) dialog_.reset();
        if (onHidden) onHidden();
    }));
}

void AbstractSaleController::activateAndShow(std::function<void()> next, std::function<void()> onAnswer) {
    continuation_ = std::move(next);
    if (!services_.requestActivateSale) return runContinuation();
    std::weak_ptr<bool> alive = alive_;
    services_.requestActivateSale(type(), [this, alive, onAnswer = std::move(onAnswer)](const runtime::Json&) {
        if (!alive.lock()) return;
        if (onAnswer) onAnswer();
        startSale();
        if (!isActive() || !services_.layers) return runContinuation();
        DialogArt::whenLoaded(DialogArt::SALES, [this, alive] {
            if (!alive.lock()) return;
            if (!isActive() || !services_.layers) return runContinuation();
            auto dialog = createSaleDialog();
            if (!dialog) return runContinuation();
            services_.layers->showDialog(dialog);
        });
    });
}

void AbstractSaleController::runContinuation() {
    auto next = std::move(continuation_);
    continuation_ = nullptr;
    if (next) next();
}

bool AbstractSaleController::activationAvailable() const {
    return !std::isnan(activationLevel_) && services_.currentLevelOrdinal &&
           activationLevel_ <= double(services_.currentLevelOrdinal());
}

void AbstractSaleController::destroy() {
    if (destroyed_) return;
    stopSale();
    destroyed_ = true;
    *alive_ = false;
    NotificationCenter::removeObserverForAllNotifications(this);
    productIds_.clear();
    market_ = runtime::Json();
    dialog_.reset();
}

}  // namespace game
