/*
 * Carries a purchase along a chain of callbacks: showPayment hands it to the platform,
 * onPlatformAnswer passes a submitted one to check, and onChecked posts the outcome and reports to
 * the platform. Pending purchases join at check without touching openPayment_, and that final
 * report is what brings the next one. openPayment_ is cleared before an outcome is posted, so an
 * observer can start another purchase. Callbacks given to the server, the tracker and the
 * platform's payment hold a weak copy of alive_ and do nothing once the service is gone.
 */
#include "payment/PaymentService.h"

#include "core/configuration/CommonConfig.h"
#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"

namespace game {

namespace {
constexpr const char* SOURCE = "PaymentService";
}

PaymentService::PaymentService(Services services) : services_(std::move(services)) {
    // The method name must match the entry in notificationHandler, which turns it into the member
    // to call.
    NotificationCenter::addObserver(LayerManagerNotifications::SHOW_PAYMENT.name(), *this, "showPayment");
}

PaymentService::~PaymentService() {
    *alive_ = false;
    NotificationCenter::removeObserverForAllNotifications(this);
}

NotificationHandler PaymentService::notificationHandler(std::string_view method) {
    static const NotificationHandlers<PaymentService> handlers{
        {"showPayment", LayerManagerNotifications::SHOW_PAYMENT, &PaymentService::showPayment},
    };
    return handlers.bind(*this, method);
}

void PaymentService::startLoading(LoadingProgressCallback progressCallback, LoadingErrorCallback errorCallback) {
    BaseLoadingComponent::startLoading(std::move(progressCallback), std::move(errorCallback));
    // A loading run again (the reload) finds the store already answered: loaded at once, as it was.
    if (loaded_ || platform_) {
        // With the platform made but its init still unanswered, nothing is reported here: the
        // first run's onInit completes the loading when the answer comes.
        if (loaded_) {
            if (hasProgressCallback())
                setLoadingProgress(1);
            else
                onLoaded();
        }
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // Shared by every copy of the callback, so only the first init answer counts, whichever copy
    // receives it.
    auto settled = std::make_shared<bool>(false);
    auto onInit = [this, alive, settled](bool success) {
        if (!alive.lock() || *settled) return;
        *settled = true;
        loaded_ = true;
        crashed_ = !success;
        if (crashed_) Log::w(SOURCE, "the store did not start: no purchase can be made in this run");
        if (hasProgressCallback())
            setLoadingProgress(1);
        else
            onLoaded();
    };
    if (services_.makePlatform) platform_ = services_.makePlatform(onInit);
    // Without a platform nobody would answer, so the failure is reported here and the start-up
    // goes on.
    if (!platform_) onInit(false);
}

void PaymentService::start() {
    started_ = true;
    if (platform_ && !crashed_)
        platform_->checkPendingTransactions([this](const TransactionData& t) { onPendingTransaction(t); });
}

// The alert belongs to a failed init alone; a service not yet loaded or started answers false
// silently. With androidAlertText the text key becomes "payment_service_init_error_desc_android".
bool PaymentService::checkAvailable(bool showAlert) {
    if (crashed_ && showAlert && services_.alert)
        services_.alert(INIT_ERROR_TITLE,
                        services_.androidAlertText ? std::string(INIT_ERROR_TEXT) + "_android" : INIT_ERROR_TEXT);
    return loaded_ && !crashed_ && started_;
}

void PaymentService::showPayment(const PaymentDescriptionPtr& description) {
    if (!description || !description->product) {
        Log::w(SOURCE, "a payment without a product is not started");
        return;
    }
    if (services_.network && !services_.network->isAvailable()) {
        std::weak_ptr<bool> alive = alive_;
        // Runs the whole method again when the alert calls back, so the network and the open
        // purchase are judged afresh.
        services_.network->alertNoInternet([this, alive, description] {
            if (alive.lock()) showPayment(description);
        });
        return;
    }
    if (openPayment_) {
        // The open purchase goes on undisturbed; this request starts nothing.
        Log::e(SOURCE, IN_PROCESS_ERROR);
        return;
    }
    if (!platform_ || crashed_) {
        // Shows the alert if the init failed; the returned value is not needed, as no purchase
        // starts either way.
        checkAvailable(true);
        return;
    }
    // Set before the platform is called, because it may answer from inside that call, as the
    // social platform does without a payment window, and onPlatformAnswer drops an answer when
    // nothing is open.
    openPayment_ = description;
    NotificationCenter::post(LayerManagerNotifications::START_PURCHASE, description);
    services_.tracker->onPaymentInited(description);
    std::weak_ptr<bool> alive = alive_;
    platform_->showPlatformPayment(*description->product,
                                   [this, alive](bool submitted, const runtime::Json& paymentData) {
                                       if (alive.lock()) onPlatformAnswer(submitted, paymentData);
                                   });
    // Odnoklassniki's payment dialog may close without a word: a little after
    // it opened, the player's next move of the pointer says it is gone.
    if (openPayment_ == description && CommonConfig::socialNet() == std::string(CommonConfig::OK) &&
        services_.timers && services_.watchPointer) {
        // Reached only if the platform has not already answered during the call above.
        activityDelay_ = services_.timers->setTimeout(
            [this, alive, description] {
                if (!alive.lock()) return;
                // The timer has fired, so its id is forgotten and stopActivityWatch will not clear
                // it again.
                activityDelay_ = 0;
                if (openPayment_ == description) watchActivity(description);
            },
            ACTIVITY_WATCH_DELAY_MS);
    }
}

void PaymentService::watchActivity(const PaymentDescriptionPtr& payment) {
    std::weak_ptr<bool> alive = alive_;
    // Keeping the handle keeps the watch running. The callback also tests it, so a pointer event
    // that arrives after the handle was dropped is ignored.
    pointerWatch_ = services_.watchPointer([this, alive, payment] {
        if (alive.lock() && pointerWatch_) onActivity(payment);
    });
}

void PaymentService::onActivity(const PaymentDescriptionPtr& payment) {
    // Stopped before the server is asked, so further moves of the pointer do not send more checks.
    stopActivityWatch();
    if (openPayment_ != payment) return;
    // No payment data: the platform gave none. The server's verdict on the
    // product ends the purchase, unless the platform has answered meanwhile
    // (its answer then decided it).
    std::weak_ptr<bool> alive = alive_;
    // openPayment_ stays set while the server is asked: new purchases are still refused, and a
    // platform answer can still arrive and win. One attempt is made, whatever checkAttempts says.
    check(nullptr, *payment->product, 1, [this, alive, payment](const BackendMarketProxy::PurchaseCheck& verdict) {
        if (!alive.lock()) return;
        // The pointers differ if the platform answered first, whether nothing is open now or a
        // newer purchase is. Acting on this verdict too would report the same payment twice.
        if (openPayment_ != payment) {
            Log::i("the payment of " + payment->product->code() + " was answered before the server's check");
            return;
        }
        openPayment_.reset();
        onChecked(verdict);
    });
}

// Covers both stages, the delay before the watch and the watch itself, and does nothing when
// neither is active.
void PaymentService::stopActivityWatch() {
    if (activityDelay_ && services_.timers) services_.timers->clear(activityDelay_);
    activityDelay_ = 0;
    pointerWatch_.reset();
}

void PaymentService::onPlatformAnswer(bool submitted, const runtime::Json& paymentData) {
    if (!openPayment_) {
        Log::e(SOURCE, "no payment is being tracked!");
        return;
    }
    // Moved to a local, which keeps the description alive for the calls below while the service
    // already counts as free.
    PaymentDescriptionPtr payment = std::move(openPayment_);
    openPayment_.reset();
    stopActivityWatch();
    services_.tracker->onPaymentResponse(payment->product->code(), submitted);
    // Submitted does not mean bought: success is announced only after the server's verdict, while
    // a refusal fails at once without asking the server.
    if (submitted)
        check(paymentData, *payment->product, services_.checkAttempts, {});
    else
        NotificationCenter::post(LayerManagerNotifications::PURCHASE_FAILED, payment);
}

void PaymentService::check(const runtime::Json& paymentData, const Product& product, uint32_t attempts,
                           std::function<void(const BackendMarketProxy::PurchaseCheck&)> onVerdict) {
    BackendMarketProxy* market = services_.market ? services_.market() : nullptr;
    std::weak_ptr<bool> alive = alive_;
    // An empty handler means the usual ending in onChecked; onActivity passes its own to see first
    // whether its payment is still open.
    if (!onVerdict)
        onVerdict = [this, alive](const BackendMarketProxy::PurchaseCheck& verdict) {
            if (alive.lock()) onChecked(verdict);
        };
    if (!market) {
        // No server to ask: the purchase is not made now. The buyer hears the
        // failure, and the store keeps the purchase unconsumed, so it comes back
        // as pending at the next start and is checked then.
        Log::e(SOURCE, "no server to check the purchase of " + product.code() + "; it stays with the store");
        BackendMarketProxy::PurchaseCheck verdict;
        verdict.productId = product.id();
        // Uses the keys the store platform reads back in onPaymentChecked. The receipt is null
        // when the payment data had none, as in a check begun by pointer activity.
        verdict.transactionData = {{"productId", product.id()},
                                   {"code", product.code()},
                                   {"receipt", paymentData.is_object() && paymentData.contains("receipt")
                                                   ? paymentData["receipt"]
                                                   : runtime::Json()}};
        onVerdict(verdict);
        return;
    }
    market->requestPurchaseMadeCheck(paymentData, product, attempts, std::move(onVerdict));
}

void PaymentService::onChecked(const BackendMarketProxy::PurchaseCheck& verdict) {
    // The id may be text or a number. The number 42 is dumped as "42"; text is taken directly,
    // since dumping it would add quotes and the lookup would not match.
    const std::string id = verdict.productId.is_string() ? verdict.productId.get<std::string>() : verdict.productId.dump();
    std::weak_ptr<bool> alive = alive_;
    // The verdict is captured by value because the tracker may answer after the caller's object is
    // gone.
    services_.tracker->getTransactionById(id, [this, alive, verdict](const PaymentDescriptionPtr& description) {
        if (!alive.lock()) return;
        if (description) {
            services_.tracker->onPaymentChecked(description, verdict.purchaseMade);
            if (verdict.purchaseMade) {
                NotificationCenter::post(MarketNotifications::PURCHASE_COMPLETE, description);
                NotificationCenter::post(LayerManagerNotifications::PURCHASE_SUCCESS, description);
            } else {
                NotificationCenter::post(LayerManagerNotifications::PURCHASE_FAILED, description);
            }
        } else {
            Log::w(SOURCE, "the server's verdict names a product it does not know");
        }
        // Runs for an unknown product too, since on a store build this call also releases the next
        // pending purchase. A receipt credited earlier (purchaseMade false, receiptSpent true) is
        // posted as failed yet consumed; with both false the store keeps it.
        if (platform_) platform_->onPaymentChecked(verdict.purchaseMade || verdict.receiptSpent, verdict.transactionData);
    });
}

void PaymentService::onPendingTransaction(const TransactionData& transaction) {
    std::weak_ptr<bool> alive = alive_;
    // Copied now, because the transaction belongs to the caller and may be gone when the tracker
    // answers.
    const runtime::Json paymentData = transaction.toPaymentData();
    services_.tracker->getTransactionByCode(transaction.code(), [this, alive, paymentData](const PaymentDescriptionPtr& d) {
        if (!alive.lock()) return;
        if (!d || !d->product) {
            // Left with the store for a later run; the next pending purchase goes on.
            Log::w(SOURCE, "a pending purchase names a product the server does not know: " +
                               paymentData["code"].get<std::string>());
            // False keeps the purchase unconsumed, and the call is still needed: without it the
            // pending list would stop at this entry.
            if (platform_) platform_->onPaymentChecked(false, paymentData);
            return;
        }
        // Ends in onChecked like a fresh purchase, so the same notifications are posted and the
        // platform then hands out the next one.
        check(paymentData, *d->product, services_.checkAttempts, {});
    });
}

}  // namespace game
