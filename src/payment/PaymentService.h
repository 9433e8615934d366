#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/proxies/BackendMarketProxy.h"
#include "core/loading/BaseLoadingComponent.h"
#include "core/network/INetworkManager.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationObserver.h"
#include "payment/IPaymentPlatform.h"
#include "payment/TransactionsTracker.h"
#include "runtime/Timers.h"

namespace game {

// Runs every real-money purchase from the request to buy to the game
// server's verdict: pays through the platform, has the server check the
// purchase ("market"/"check"), posts the outcome, and lets the store consume
// the purchase only after the server confirmed it. Purchases the store
// delivers on its own (paid before a crash, restored) are checked the same
// way, one at a time, from `start` on.
//
// It is the first start-up loading unit; it is loaded once the platform's
// init has answered, and a failed init never stops the start-up: the service
// is then `crashed`, and `checkAvailable` shows the init error alert.
//
// One purchase is open at a time: a request while one is open (a double tap
// on pay) starts nothing and is logged as the error "Payment is in process!".
//
// On Odnoklassniki builds the network's payment dialog may close without
// answering. From ACTIVITY_WATCH_DELAY_MS after a purchase is handed to the
// platform until the platform answers, the service watches the pointer; at
// the player's first move or press (the dialog is gone) it stops watching and
// asks the server once whether the open payment's product was paid, and that
// verdict ends the open purchase like any other.
class PaymentService : public BaseLoadingComponent, public NotificationObserver {
public:
    static constexpr const char* IN_PROCESS_ERROR = "Payment is in process!";
    static constexpr const char* INIT_ERROR_TITLE = "payment_service_init_error_title";
    static constexpr const char* INIT_ERROR_TEXT = "payment_service_init_error_desc";
    static constexpr int64_t ACTIVITY_WATCH_DELAY_MS = 1000;

    // Calls `onActivity` at each pointer move or press on the stage until the
    // handle it answers is dropped.
    using PointerWatch = std::function<std::shared_ptr<void>(std::function<void()> onActivity)>;

    struct Services {
        // The market area of the server's facade now (the facade may be made again).
        std::function<BackendMarketProxy*()> market;
        INetworkManager* network = nullptr;
        // Makes the platform with its init callback; none: no store on this
        // build, so the init fails.
        std::function<std::unique_ptr<IPaymentPlatform>(std::function<void(bool)> initCallback)> makePlatform;
        // Shows the alert (title key, text key) over any dialog, ahead of the queue.
        std::function<void(const std::string& titleKey, const std::string& textKey)> alert;
        std::unique_ptr<TransactionsTracker> tracker;
        // Attempts of the purchase check: 1 on store builds, 5 on the web.
        uint32_t checkAttempts = 1;
        bool androidAlertText = false;
        // The frame clock's timers and the stage's pointer: the watch for the
        // player's activity after a payment that may never answer (Odnoklassniki
        // builds). Without either there is no watch.
        runtime::Timers* timers = nullptr;
        PointerWatch watchPointer;
    };

    explicit PaymentService(Services services);
    ~PaymentService() override;

    void startLoading(LoadingProgressCallback progressCallback = {}, LoadingErrorCallback errorCallback = {}) override;
    // Begins checking the pending purchases; once, when the map or the first session shows.
    void start();
    bool crashed() const { return crashed_; }
    bool started() const { return started_; }
    bool checkAvailable(bool showAlert = true);
    // The handler of "LayerManagerNotifications_showPayment".
    void showPayment(const PaymentDescriptionPtr& description);
    bool paymentOpen() const { return static_cast<bool>(openPayment_); }
    // Whether the pointer is being watched for the open payment.
    bool watchingActivity() const { return static_cast<bool>(pointerWatch_); }
    TransactionsTracker& tracker() { return *services_.tracker; }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onPlatformAnswer(bool submitted, const runtime::Json& paymentData);
    void check(const runtime::Json& paymentData, const Product& product, uint32_t attempts,
               std::function<void(const BackendMarketProxy::PurchaseCheck&)> onVerdict);
    void watchActivity(const PaymentDescriptionPtr& payment);
    void onActivity(const PaymentDescriptionPtr& payment);
    void stopActivityWatch();
    void onChecked(const BackendMarketProxy::PurchaseCheck& verdict);
    void onPendingTransaction(const TransactionData& transaction);

    Services services_;
    std::unique_ptr<IPaymentPlatform> platform_;
    PaymentDescriptionPtr openPayment_;
    runtime::TimerId activityDelay_ = 0;
    std::shared_ptr<void> pointerWatch_;
    bool loaded_ = false;
    bool crashed_ = false;
    bool started_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
