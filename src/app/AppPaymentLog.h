#pragma once

#include "runtime/Json.h"
#include "payment_log/PaymentLog.h"

namespace game {

class Player;

// Connects the purchase log to the player, the analytics hub (whose log proxy
// sends the records to the server's log area) and the login payload. Made once the player exists; on destruction the log is
// disconnected again (it lives on, reading and sending nothing).
class AppPaymentLog : public IPaymentLogAnalytics {
public:
    AppPaymentLog(PaymentLog& log, Player& player);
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
};

}  // namespace game
