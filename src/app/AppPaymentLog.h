#pragma once

#include <memory>

#include "runtime/Json.h"
#include "payment_log/PaymentLog.h"

namespace game {

class BackendServer;
class Player;

// Connects the purchase log to the player, the server's log area and the
// login payload. Made once the player exists; on destruction the log is
// disconnected again (it lives on, reading and sending nothing).
class AppPaymentLog : public IPaymentLogAnalytics {
public:
    AppPaymentLog(PaymentLog& log, Player& player, const std::unique_ptr<BackendServer>& backend);
    ~AppPaymentLog() override;
    AppPaymentLog(const AppPaymentLog&) = delete;
    AppPaymentLog& operator=(const AppPaymentLog&) = delete;

    // From a login payload: with "stats" and the server's switch on, the log
    // starts (again) from the statistics; with the switch off it keeps nothing.
    void applyLogin(const runtime::Json& payload);
    PaymentLog& log() { return log_; }

    void logInGamePurchaseData(const runtime::Json& record) override;
    void logTransactionFullData(const runtime::Json& record) override;

private:
    PaymentLog& log_;
    Player& player_;
    const std::unique_ptr<BackendServer>& backend_;
};

}  // namespace game
