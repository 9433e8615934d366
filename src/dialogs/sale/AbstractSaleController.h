#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/layers/DialogArt.h"
#include "core/destroyer/IDestroyable.h"
#include "core/notifications/AppNotifications.h"
#include "model/PaymentDescription.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/market/IMarketSale.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "model/LevelId.h"
#include "model/Product.h"
#include "runtime/Clock.h"
#include "runtime/Json.h"
#include "runtime/Timers.h"

namespace game {

class LayerManager;

// What a sale reaches of the game: the runtime's clock and timers, the
// server's market area, the layer manager and the player's progress.
struct SaleServices {
    runtime::Timers* timers = nullptr;
    const runtime::Clock* clock = nullptr;
    LayerManager* layers = nullptr;
    // "market"/"activate_sale" with the type; the answer's data is not examined.
    std::function<void(const std::string& type, std::function<void(const runtime::Json&)> answer)> requestActivateSale;
    // "market"/"get_products".
    std::function<void(const std::vector<std::string>& ids, std::function<void(const std::vector<Product>&)> answer)>
        requestProducts;
    // The ordinal of the player's current level.
    std::function<uint32_t()> currentLevelOrdinal;
    // Whether a store payment is open: a pay button pressed meanwhile starts nothing.
    std::function<bool()> paymentOpen;
    // The purchase log is told that a sale started.
    std::function<void(const class AbstractSaleController&)> saleStarted;
    // Opens the shop from a source; `onHidden` runs once the shown shop hides
    // (at once when no shop opens). The lucky-card sale's use button.
    std::function<void(const std::string& source, std::function<void()> onHidden)> openShop;
    // The shop's own dialog told the lucky-card factor (the lucky-card sale's shop).
    std::function<std::shared_ptr<IDialog>(uint32_t factor)> luckyCardShop;
};

// The player's one sale: built from the login answer's `sale` record, it runs
// for `activeTime` on the runtime's clock (time spent waiting to start is not
// counted), counts down on every sale timer button once a second, offers its
// dialog from the timer button and the start-up queue, and ends when its time
// is used up or, with `resetAfterPayment`, when one of its own products is
// bought. A waiting sale with a `showTime` is missed when that runs out first.
class AbstractSaleController : public IDestroyable, public IMarketSale, public IStartupDialogProvider,
                               public NotificationObserver {
public:
    static constexpr int64_t TICK_MS = 1000;

    explicit AbstractSaleController(SaleServices services);
    ~AbstractSaleController() override;
    AbstractSaleController(const AbstractSaleController&) = delete;
    AbstractSaleController& operator=(const AbstractSaleController&) = delete;

    // Reads the record and starts or arms the sale.
    virtual void init(const runtime::Json& record);
    // While active, shows the sale's dialog behind the open dialogs.
    void showSaleDialog();
    std::shared_ptr<IDialog> createSaleDialog() override { return dialog_; }
    std::shared_ptr<IDialog> createMarketDialog() override { return nullptr; }
    std::optional<std::vector<std::string>> getMarketProducts(const std::string& page) const override;
    virtual void onPurchaseSuccess(const PaymentDescriptionPtr& description);
    virtual void onPurchaseFail(const PaymentDescriptionPtr&) {}
    // The after-level step: `next` runs exactly once.
    virtual void onLevelPassed(const LevelId& level, std::function<void()> next);

    bool isNeedToShowStartupDialog() override { return active_; }
    std::shared_ptr<IDialog> createStartupDialog() override { return createSaleDialog(); }
    std::vector<std::string> startupDialogArt() const override { return {DialogArt::SALES}; }
    bool force() const override { return true; }

    bool isActive() const override { return active_; }
    bool isMissed() const { return missed_; }
    const std::string& type() const { return type_; }
    double secondsLeft() const { return timeLeft_ / 1000; }
    const std::string& timeText() const { return timeText_; }
    const std::vector<std::string>& productIds() const { return productIds_; }
    bool resetAfterPayment() const { return resetAfterPayment_; }

    void destroy() override;
    NotificationHandler notificationHandler(std::string_view method) override;

    // The countdown text of a time left: minutes and seconds, hours in front when there are any.
    static std::string timeTextOf(double millisecondsLeft);

protected:
    virtual void onProductsFetched(const std::vector<Product>&) {}
    void purchaseProduct(const std::shared_ptr<const Product>& product);
    void startSale();
    void stopSale();
    void updateTimers();
    // Forgets the dialog once it has hidden, so the next request builds a new one.
    void keepDialog(const std::shared_ptr<IDialog>& dialog, std::function<void()> onHidden = {});
    void hideOwnDialog();
    bool activationAvailable() const;
    // Asks the server to activate the sale; the answer starts it and shows its
    // dialog. `next` is kept and runs once the dialog's flow ends, or at once
    // when no dialog shows (no server area, the sale not active on the answer).
    // `onAnswer` runs first on the answer, before the sale starts.
    void activateAndShow(std::function<void()> next, std::function<void()> onAnswer = {});
    // Runs the kept continuation once and forgets it.
    void runContinuation();

    SaleServices services_;
    std::function<void()> continuation_;
    std::shared_ptr<IDialog> dialog_;
    double activationLevel_ = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    void tick();
    void cancelTimers();

    std::string type_;
    double timeLeft_ = 0;
    double timeToShow_ = std::numeric_limits<double>::quiet_NaN();
    bool resetAfterPayment_ = false;
    bool active_ = false;
    bool missed_ = false;
    bool destroyed_ = false;
    int64_t lastUpdate_ = 0;
    runtime::TimerId countdown_ = 0;
    runtime::TimerId showTimer_ = 0;
    std::vector<std::string> productIds_;
    runtime::Json market_;
    std::string timeText_;
};

}  // namespace game
