#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/notifications/AppNotifications.h"
#include "core/save/ISaveManager.h"
#include "model/LevelId.h"
#include "model/PaymentDescription.h"
#include "model/analytics/IAnalyticsServices.h"
#include "runtime/Clock.h"

namespace game {

class BackendMarketProxy;
class DialogsTracker;

// Follows every store payment from its start to the server's verdict: keeps
// the payments under way in the local save ("PaymentsStorage"), so one cut
// short by the program's end is found again by its store code, and reports
// start, success, failure and the player's first purchase to analytics.
class TransactionsTracker {
public:
    static constexpr const char* SAVE_KEY = "PaymentsStorage";
    static constexpr const char* FIRST_PURCHASE_VALUE = "first_purchase_made";
    static constexpr std::size_t MAX_STORED = 64;

    // What is on screen when a payment starts.
    struct Screen {
        std::function<std::string()> layerName;   // the current layer's class name, no package
        std::function<std::string()> dialogName;  // the current dialog's, empty when none
        // A round is shown, or the start-level dialog is among the dialogs.
        std::function<bool()> inRoundOrStartLevel;
        std::function<std::optional<LevelId>()> selectedLevel;
    };
    using DescriptionCallback = std::function<void(const PaymentDescriptionPtr& description)>;

    TransactionsTracker(ITransactionsAnalytics& analytics, const DialogsTracker* dialogs, std::function<BackendMarketProxy*()> market,
                        ISaveManager& save, const runtime::Clock& clock, Screen screen);

    void onPaymentInited(const PaymentDescriptionPtr& description);
    void onPaymentResponse(const std::string& code, bool submitted);
    void onPaymentChecked(const PaymentDescriptionPtr& description, bool isPurchaseMade);
    // The first payment under way with that store code (or backend id), else a
    // new description of the server's product, else none.
    void getTransactionByCode(const std::string& code, DescriptionCallback callback);
    void getTransactionById(const std::string& id, DescriptionCallback callback);

    const std::vector<PaymentDescriptionPtr>& transactions() const { return transactions_; }
    // The payment record analytics receive.
    runtime::Json paymentData(const PaymentDescription& description, std::optional<double> duration) const;

private:
    void save();
    int32_t now() const;
    // Answers from the tracked list when a description matches, or with nothing when no market is
    // there to ask; hands back the market to ask otherwise (null once the callback has its answer).
    BackendMarketProxy* answerFromList(const std::function<bool(const Product&)>& matches,
                                       const DescriptionCallback& callback) const;

    ITransactionsAnalytics& analytics_;
    const DialogsTracker* dialogs_;
    std::function<BackendMarketProxy*()> market_;
    ISaveManager& save_;
    const runtime::Clock& clock_;
    Screen screen_;
    std::vector<PaymentDescriptionPtr> transactions_;
};

}  // namespace game
