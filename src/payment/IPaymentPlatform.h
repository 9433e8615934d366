#pragma once

#include <functional>
#include <memory>

#include "core/save/ISaveManager.h"
#include "model/Product.h"
#include "payment/TransactionData.h"
#include "runtime/Json.h"

namespace game {

// Where a purchase is paid: the app store (MobilePaymentPlatform) or the
// social network's payment dialog (SocialPaymentPlatform).
class IPaymentPlatform {
public:
    // (submitted, payment data {code, receipt} or null).
    using FinishCallback = std::function<void(bool submitted, const runtime::Json& paymentData)>;
    using PendingHandler = std::function<void(const TransactionData& transaction)>;

    virtual ~IPaymentPlatform() = default;
    virtual void showPlatformPayment(const Product& product, FinishCallback callback) = 0;
    // The server's verdict on a purchase: `consume` when the store may let it
    // go (confirmed now, or credited before), with the data that was checked.
    virtual void onPaymentChecked(bool consume, const runtime::Json& transactionData) = 0;
    virtual void checkPendingTransactions(PendingHandler handler) = 0;
};

// The app store through the store adapter; made with the init callback, it
// starts the adapter's init.
class MobileIAPManager;
class MobilePaymentPlatform final : public IPaymentPlatform {
public:
    MobilePaymentPlatform(MobileIAPManager& manager, std::function<void(bool success)> initCallback);
    void showPlatformPayment(const Product& product, FinishCallback callback) override;
    void onPaymentChecked(bool consume, const runtime::Json& transactionData) override;
    void checkPendingTransactions(PendingHandler handler) override;

private:
    MobileIAPManager& manager_;
};

// The web build's social-network payment: the social manager's payment
// window (`showPayment`, answering whether the player paid). Without it every
// payment answers "not paid". The network tells the game server of a payment
// itself; the build's local server has no network, so with
// `simulatedNetworkReceipts` a paid window hands the check a receipt of the
// simulated store for the product, which stands for that notice.
class SocialPaymentPlatform final : public IPaymentPlatform {
public:
    using ShowPayment = std::function<void(const Product& product, std::function<void(bool paid)> done)>;

    // `sales` is where a simulated receipt's sale is recorded for the local
    // server's check (the simulated store's record, on the local save).
    explicit SocialPaymentPlatform(ShowPayment showPayment = nullptr, bool simulatedNetworkReceipts = false,
                                   ISaveManager* sales = nullptr)
        : showPayment_(std::move(showPayment)), simulatedReceipts_(simulatedNetworkReceipts), sales_(sales) {}
    void showPlatformPayment(const Product& product, FinishCallback callback) override;
    void onPaymentChecked(bool, const runtime::Json&) override {}
    void checkPendingTransactions(PendingHandler) override {}

private:
    ShowPayment showPayment_;
    bool simulatedReceipts_;
    ISaveManager* sales_;
};

}  // namespace game
