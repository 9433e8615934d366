/*
 * Brings two ways of paying to one answer: a flag and the payment data. The store side forwards to
 * MobileIAPManager, and its onPaymentChecked also moves the pending list on. The social side keeps
 * nothing between payments and answers from the window's result.
 */
#include "backend/mobile/emulator/SimulatedStoreReceipt.h"
#include "core/logger/Log.h"
#include "payment/IPaymentPlatform.h"
#include "payment/MobileIAPManager.h"
#include "runtime/Crypto.h"

namespace game {

MobilePaymentPlatform::MobilePaymentPlatform(MobileIAPManager& manager, std::function<void(bool success)> initCallback)
    : manager_(manager) {
    manager_.init(std::move(initCallback));
}

void MobilePaymentPlatform::showPlatformPayment(const Product& product, FinishCallback callback) {
    manager_.showPayment(product, [callback = std::move(callback)](bool success, const runtime::Json& data) {
        if (callback) callback(success, data);
    });
}

void MobilePaymentPlatform::onPaymentChecked(bool consume, const runtime::Json& transactionData) {
    // A missing key, a non-string value such as a null receipt, or data that is no object reads as
    // empty text, so a verdict without a receipt still reaches the manager.
    const auto text = [&](const char* key) {
        return transactionData.is_object() && transactionData.contains(key) && transactionData[key].is_string()
                   ? transactionData[key].get<std::string>()
                   : std::string();
    };
    manager_.confirmPayment(consume, text("code"), text("receipt"));
}

void MobilePaymentPlatform::checkPendingTransactions(PendingHandler handler) {
    // The handler goes in first, since the manager's check does nothing without one.
    manager_.setPendingTransactionsHandler(std::move(handler));
    manager_.checkPendingTransactions();
}

void SocialPaymentPlatform::showPlatformPayment(const Product& product, FinishCallback callback) {
    if (!showPayment_) {
        Log::w("SocialPaymentPlatform", "no payment window on this build; " + product.code() + " is not paid");
        if (callback) callback(false, nullptr);
        return;
    }
    const std::string code = product.code();
    const bool simulated = simulatedReceipts_;
    ISaveManager* sales = sales_;
    // Captures copies instead of the platform itself, so the answer does not depend on the
    // platform still existing; the save behind `sales` must.
    showPayment_(product, [callback, code, simulated, sales](bool paid) {
        if (!paid) Log::i("SocialPaymentPlatform: the network's window ended without a payment; " + code + " is not paid");
        if (!callback) return;
        // Unpaid answers (false, null), paid without simulation (true, null), and paid with it
        // (true, {code, receipt}).
        if (!paid || !simulated) {
            callback(paid, nullptr);
            return;
        }
        const SimulatedStoreReceipt sold = SimulatedStoreReceipt::issue(code);
        // Recorded before the callback, which may start the server's check at once.
        if (sales) SimulatedStoreReceipt::recordSale(*sales, sold);
        const std::string receipt = sold.text();
        callback(true, runtime::Json{{"code", code}, {"receipt", runtime::base64Encode(runtime::toBytes(receipt))}});
    });
}

}  // namespace game
