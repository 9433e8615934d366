#include "dialogs/market/MarketController.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "core/network/INetworkManager.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/layers/DialogArt.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
constexpr const char* kLog = "MarketController";
}

MarketController::MarketController(Services services) : services_(std::move(services)) {
    NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_SUCCESS, *this, "onPurchaseSuccess");
    NotificationCenter::addObserver(LayerManagerNotifications::PURCHASE_FAILED, *this, "onPurchaseFailed");
}

MarketController::~MarketController() {
    *alive_ = false;
    NotificationCenter::removeObserverForAllNotifications(this);
}

NotificationHandler MarketController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<MarketController> handlers{
        {"onPurchaseSuccess", LayerManagerNotifications::PURCHASE_SUCCESS, &MarketController::onPurchaseSuccess},
        {"onPurchaseFailed", LayerManagerNotifications::PURCHASE_FAILED, &MarketController::onPurchaseFailed},
    };
    return handlers.bind(*this, method);
}

void MarketController::onConnectedToBackend(const runtime::Json& pages, IMarketSale* sale) {
    pages_ = pages.is_object() ? pages : runtime::Json::object();
    sale_ = sale;
    currentPage_ = MAIN_PAGE;
}

void MarketController::showDialog(const std::string& source, std::function<void()> onHidden) {
    LayerManager* layers = services_.layers;
    if (!layers) return;
    if (dialog_ && layers->isDialogOpenOrQueued(dialog_.get())) return;
    if (!services_.paymentsAvailable || !services_.paymentsAvailable(true)) return;
    std::vector<std::string> art{DialogArt::MARKET};
    if (sale_ && sale_->isActive()) art.push_back(DialogArt::SALES);
    std::weak_ptr<bool> alive = alive_;
    DialogArt::whenLoaded(art, [this, alive, layers, source, onHidden = std::move(onHidden)] {
        if (!alive.lock()) return;
        if (dialog_ && layers->isDialogOpenOrQueued(dialog_.get())) return;
        std::shared_ptr<IDialog> shown;
        if (sale_ && sale_->isActive()) shown = sale_->createMarketDialog();
        if (!shown) shown = getDialog();
        if (!shown || layers->isDialogOpenOrQueued(shown.get())) return;
        if (services_.onMarketOpenFrom) services_.onMarketOpenFrom(source);
        if (onHidden) shown->addHiddenHandler(makeHiddenHandler([onHidden](IDialog&) { onHidden(); }));
        const bool over = services_.overOpenDialogs && services_.overOpenDialogs();
        layers->showDialog(shown, false, over);
    });
}

std::vector<std::string> MarketController::productIds() const {
    if (sale_ && sale_->isActive())
        if (auto ids = sale_->getMarketProducts(currentPage_)) return *ids;
    std::vector<std::string> ids;
    auto page = pages_.find(currentPage_);
    if (page == pages_.end() || !page->is_array()) return ids;
    for (const auto& id : *page) {
        if (id.is_string()) ids.push_back(id.get<std::string>());
        else if (id.is_number_integer()) ids.push_back(std::to_string(id.get<int64_t>()));
    }
    return ids;
}

std::shared_ptr<MarketDialog> MarketController::getDialog() {
    if (dialog_) return dialog_;
    std::weak_ptr<bool> alive = alive_;
    dialog_ = std::make_shared<MarketDialog>(
        [this, alive](const std::string& code) {
            if (alive.lock()) onBuy(code);
        },
        services_.hidePriceInBigSlots);
    std::weak_ptr<MarketDialog> made = dialog_;
    dialog_->addHiddenHandler(makeHiddenHandler([this, alive, made](IDialog&) {
        if (alive.lock() && dialog_ == made.lock()) dialog_.reset();
    }));
    dialog_->clear();
    if (!services_.requestProducts) {
        Log::w(kLog, "no server to ask for the shop's packs");
        return dialog_;
    }
    services_.requestProducts(productIds(), [this, alive, made](const std::vector<Product>& answer) {
        if (!alive.lock()) return;
        std::vector<Product> sorted = answer;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Product& a, const Product& b) { return a.pack().coins < b.pack().coins; });
        products_.clear();
        for (const auto& p : sorted) products_.push_back(std::make_shared<const Product>(p));
        if (auto dialog = made.lock()) dialog->showProducts(sorted);
    });
    return dialog_;
}

void MarketController::onBuy(const std::string& code) {
    auto found = std::find_if(products_.begin(), products_.end(),
                              [&](const std::shared_ptr<const Product>& p) { return p->code() == code; });
    if (found == products_.end()) return;
    // A second tap while the store's payment is open starts nothing.
    if (services_.paymentOpen && services_.paymentOpen()) return;
    std::shared_ptr<const Product> product = *found;
    std::weak_ptr<bool> alive = alive_;
    auto buy = [this, alive, product] {
        if (alive.lock()) buyCoinsProduct(*product);
    };
    if (services_.network)
        services_.network->alertNoInternet(buy);
    else
        buy();
}

void MarketController::buyCoinsProduct(const Product& product, std::function<void()> onSuccess) {
    onSuccess_ = std::move(onSuccess);
    auto payment = std::make_shared<PaymentDescription>();
    // The product on show itself, so the outcome is known as the shop's own.
    auto onShowProduct = std::find_if(products_.begin(), products_.end(),
                                      [&](const std::shared_ptr<const Product>& p) { return p.get() == &product; });
    payment->product = onShowProduct != products_.end() ? *onShowProduct : std::make_shared<const Product>(product);
    NotificationCenter::post(LayerManagerNotifications::SHOW_PAYMENT, payment);
}

bool MarketController::onShow(const PaymentDescriptionPtr& description) const {
    if (!description || !description->product) return false;
    return std::any_of(products_.begin(), products_.end(),
                       [&](const std::shared_ptr<const Product>& p) { return p == description->product; });
}

void MarketController::onPurchaseSuccess(const PaymentDescriptionPtr& description) {
    if (!onShow(description)) return;
    auto callback = std::move(onSuccess_);
    onSuccess_ = nullptr;
    if (callback) callback();
    if (services_.playSound) services_.playSound(BOUGHT_SOUND);
}

void MarketController::onPurchaseFailed(const PaymentDescriptionPtr& description) {
    if (onShow(description)) onSuccess_ = nullptr;
}

bool MarketController::isNeedToShowStartupDialog() {
    return sale_ && sale_->isActive() && services_.paymentsAvailable && services_.paymentsAvailable(false);
}

std::shared_ptr<IDialog> MarketController::createStartupDialog() { return sale_ ? sale_->createSaleDialog() : nullptr; }

}  // namespace game
