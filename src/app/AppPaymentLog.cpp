#include "app/AppPaymentLog.h"

#include "model/analytics/Analytics.h"
#include "configuration/Constants.h"
#include "player/Player.h"

namespace game {

AppPaymentLog::AppPaymentLog(PaymentLog& log, Player& player) : log_(log), player_(player) {
    log_.setPlayer(&player_);
    log_.setAnalytics(this);
    player_.setPaymentLog(&log_);
}

AppPaymentLog::~AppPaymentLog() {
    player_.setPaymentLog(nullptr);
    log_.setAnalytics(nullptr);
    log_.setPlayer(nullptr);
}

void AppPaymentLog::applyLogin(const runtime::Json& payload) {
    const bool withStats = payload.is_object() && payload.contains("stats");
    if (withStats && Constants::PAYMENT_LOG_ENABLED()) {
        log_.init(payload["stats"], payload.value("paidMoney", runtime::Json()), payload.value("timestamp", runtime::Json()));
    } else {
        // Nothing waits for a start that this server does not give.
        log_.disable();
    }
}

// The records go to the analytics hub, whose log proxy sends them to the server's log area.
void AppPaymentLog::logInGamePurchaseData(const runtime::Json& record) { Analytics::instance().logInGamePurchaseData(record); }

void AppPaymentLog::logTransactionFullData(const runtime::Json& record) { Analytics::instance().logTransactionFullData(record); }

}  // namespace game
