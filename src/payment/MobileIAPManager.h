#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Product.h"
#include "payment/AsyncRequestHandler.h"
#include "payment/IIAP.h"
#include "payment/TransactionData.h"
#include "runtime/Timers.h"

namespace game {

// The store adapter the payment flow buys through: one per run, over a store.
// Calls made before the store's init succeeded wait in a queue and run in
// order once it has (never, after a failed init). It runs one purchase at a
// time, collects the purchases the store delivers unasked (finished on their
// own or restored) in a pending list handed out one at a time, newest first,
// and consumes a purchase only once the game server has confirmed it.
//
// A purchase the store does not answer within the time-out ends as failed,
// so the player can try again; a late success then joins the pending list
// and is checked like any purchase the store finished on its own.
class MobileIAPManager {
public:
    using InitCallback = std::function<void(bool success)>;
    using ProductsCallback = std::function<void(const runtime::Json& info)>;
    // (true, {code, receipt}) or (false, null).
    using PaymentCallback = std::function<void(bool success, const runtime::Json& paymentData)>;
    using PendingHandler = std::function<void(const TransactionData& transaction)>;

    static constexpr int64_t DEFAULT_PURCHASE_TIMEOUT_MS = 120'000;

    struct Options {
        // The store's licensing key (the build configuration's), none for a store without one.
        std::optional<std::string> storeKey;
        // iOS's store counts as initialised at once.
        bool initialisedAtOnce = false;
        int64_t purchaseTimeoutMs = DEFAULT_PURCHASE_TIMEOUT_MS;
    };

    // Becomes the instance; a second one while the first lives fails with
    // "MobileIAPManager is already inited... use getter instance".
    MobileIAPManager(IIAP& store, runtime::Timers& timers, Options options);
    ~MobileIAPManager();
    MobileIAPManager(const MobileIAPManager&) = delete;
    MobileIAPManager& operator=(const MobileIAPManager&) = delete;

    // The one manager; throws std::logic_error when none was made.
    static MobileIAPManager& instance();
    static bool exists();

    void init(InitCallback callback);
    void registerProducts(const std::vector<std::string>& ids, ProductsCallback callback);
    void loadProducts(ProductsCallback callback);
    void showPayment(const Product& product, PaymentCallback callback);
    void confirmPayment(bool confirmed, const std::string& code, const std::string& receipt);
    void checkPendingTransactions();
    void setPendingTransactionsHandler(PendingHandler handler) { pendingHandler_ = std::move(handler); }

    bool initialised() const { return initialised_; }
    bool purchaseOpen() const { return static_cast<bool>(openPurchase_); }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    void whenInitialised(std::function<void()> call);
    void onInit(const IAPEvent& event);
    void onProductInfo(const IAPEvent& event);
    void onPurchase(const IAPEvent& event);
    void onRestore(const IAPEvent& event);
    void addPending(TransactionData transaction);
    void onPurchaseTimeout();

    IIAP& store_;
    runtime::Timers& timers_;
    Options options_;
    bool initialised_ = false;
    bool initSettled_ = false;
    PaymentCallback openPurchase_;
    runtime::TimerId purchaseTimer_ = 0;
    std::vector<std::function<void()>> queue_;
    std::vector<std::string> registered_;
    std::vector<TransactionData> pending_;
    PendingHandler pendingHandler_;
    InitCallback initCallback_;
    std::shared_ptr<AsyncRequestHandler> productsRequest_;
    IIAP::HandlerId initSubscription_ = 0;
};

}  // namespace game
