/*
 * Builds the sale controller a login record asks for and gives each kind its start rule, product
 * and dialog. The factory picks the class by type and calls init, where a kind handles its own
 * fields before passing a record to the base. Products can arrive before or after the dialog is
 * made, so onProductsFetched and createSaleDialog both fill it. Dialog callbacks that use `this`
 * also capture a weak pointer to alive_ and do nothing once it has expired.
 */
#include "dialogs/sale/SaleKinds.h"

#include <cmath>

#include "dialogs/market/MarketController.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
// Copies the first product into shared ownership, so it outlives the fetched vector; an empty list
// gives null.
std::shared_ptr<const Product> firstOf(const std::vector<Product>& products) {
    return products.empty() ? nullptr : std::make_shared<const Product>(products.front());
}
// Only a finite JSON number counts: a missing key, a non-object record or the string "5" gives
// `otherwise`.
double numberOr(const runtime::Json& record, const char* key, double otherwise) {
    if (!record.is_object()) return otherwise;
    auto found = record.find(key);
    return found != record.end() && found->is_number() && std::isfinite(found->get<double>()) ? found->get<double>()
                                                                                             : otherwise;
}
std::string typeOf(const runtime::Json& record) {
    return record.is_object() && record.contains("type") && record["type"].is_string() ? record["type"].get<std::string>()
                                                                                      : std::string();
}
}  // namespace

// ---- Starter pack and flash sale -----------------------------------------------------

void ProgressSaleController::init(const runtime::Json& record) {
    // NaN marks a record without a usable level: every ordered comparison with it is false,
    // whereas a default of 0 would look like a level already reached.
    activationLevel_ = numberOr(record, "activationLevel", std::numeric_limits<double>::quiet_NaN());
    if (activationAvailable() && services_.requestActivateSale) {
        // Set before the request goes out, so a level passed while the answer is pending doesn't
        // ask again.
        activated_ = true;
        std::weak_ptr<bool> alive = alive_;
        services_.requestActivateSale(typeOf(record), [this, alive](const runtime::Json&) {
            if (alive.lock()) startSale();
        });
    }
    AbstractSaleController::init(record);
}

void ProgressSaleController::onProductsFetched(const std::vector<Product>& products) {
    product_ = firstOf(products);
    // An empty list clears product_ but leaves an existing dialog showing what it had.
    if (!product_) return;
    if (auto* starter = dynamic_cast<StarterPackSaleDialog*>(dialog_.get())) starter->setProduct(*product_);
    if (auto* flash = dynamic_cast<FlashSaleDialog*>(dialog_.get())) flash->showProduct(product_.get());
}

void ProgressSaleController::onLevelPassed(const LevelId&, std::function<void()> next) {
    // asking_ covers the wait for the answer, activated_ the time after it. When nothing is asked,
    // `next` must run here, or the after-level queue would stall.
    if (activated_ || asking_ || !activationAvailable() || !services_.requestActivateSale) {
        if (next) next();
        return;
    }
    // Raised before the call, so that a callback running at once has the last word on the flag.
    asking_ = true;
    activateAndShow(std::move(next), [this] {
        asking_ = false;
        activated_ = true;
    });
}

std::shared_ptr<IDialog> StarterPackSaleController::createSaleDialog() {
    if (!dialog_) {
        std::weak_ptr<bool> alive = alive_;
        // The buy callback reads product_ when pressed, so it buys the product fetched last, not
        // the one present when the dialog was built. The continuation is run by the callback given
        // to keepDialog, not by the empty close callback.
        auto dialog = std::make_shared<StarterPackSaleDialog>(
            [this, alive] {
                if (alive.lock()) purchaseProduct(product_);
            },
            [] {});
        keepDialog(dialog, [this, alive] {
            if (alive.lock()) runContinuation();
        });
    }
    if (auto* d = dynamic_cast<StarterPackSaleDialog*>(dialog_.get()); d && product_) d->setProduct(*product_);
    updateTimers();
    return dialog_;
}

std::shared_ptr<IDialog> FlashSaleController::createSaleDialog() {
    if (!dialog_) {
        std::weak_ptr<bool> alive = alive_;
        auto dialog = std::make_shared<FlashSaleDialog>(
            [this, alive] {
                if (alive.lock()) purchaseProduct(product_);
            },
            [] {});
        keepDialog(dialog, [this, alive] {
            if (alive.lock()) runContinuation();
        });
    }
    if (auto* d = dynamic_cast<FlashSaleDialog*>(dialog_.get()); d && product_) d->showProduct(product_.get());
    updateTimers();
    return dialog_;
}

// ---- Non-paying and usual sales -----------------------------------------------------------

void NonPayingSaleController::init(const runtime::Json& record) {
    runtime::Json always = record.is_object() ? record : runtime::Json::object();
    // Overrides what the record says: `isActive` false still reaches the base as true. A
    // non-object record was replaced by an empty object so that the key can be set.
    always["isActive"] = true;
    AbstractSaleController::init(always);
}

void SpecialOfferSaleController::onProductsFetched(const std::vector<Product>& products) {
    product_ = firstOf(products);
    if (auto* d = dynamic_cast<NonPayingSaleDialog*>(dialog_.get()); d && product_) d->showProduct(product_.get());
}

std::shared_ptr<IDialog> SpecialOfferSaleController::createSaleDialog() {
    if (!dialog_) {
        std::weak_ptr<bool> alive = alive_;
        keepDialog(std::make_shared<NonPayingSaleDialog>([this, alive] {
            if (alive.lock()) purchaseProduct(product_);
        }));
    }
    if (auto* d = dynamic_cast<NonPayingSaleDialog*>(dialog_.get()); d && product_) d->showProduct(product_.get());
    updateTimers();
    return dialog_;
}

// ---- Lucky card ----------------------------------------------------------------------------

void LuckyCardSaleController::init(const runtime::Json& record) {
    // A negative factor becomes 0, since converting a negative whole number from double to
    // uint32_t is undefined; a missing one counts as 1. The fraction stays in factor_ and is
    // floored on use: 2.7 shows as 2.
    factor_ = std::max(0.0, numberOr(record, "factor", 1));
    AbstractSaleController::init(record);
}

void LuckyCardSaleController::activate(std::function<void()> next) { activateAndShow(std::move(next)); }

std::shared_ptr<IDialog> LuckyCardSaleController::createSaleDialog() {
    if (!dialog_) {
        std::weak_ptr<bool> alive = alive_;
        auto dialog = std::make_shared<LuckyCardSaleDialog>(
            [this, alive] {
                if (!alive.lock()) return;
                // Use: this dialog goes and the shop opens; the flow ends when the shop closes.
                hideOwnDialog();
                dialog_.reset();
                // Moved to a local and the member emptied, so the continuation is handed on once:
                // to the shop, or run directly when there is no shop service.
                auto next = std::move(continuation_);
                continuation_ = nullptr;
                if (services_.openShop)
                    services_.openShop(MarketController::FROM_BUY_COINS, std::move(next));
                else if (next)
                    next();
            },
            [this, alive] {
                if (!alive.lock()) return;
                hideOwnDialog();
                // With the dialog dropped, the next createSaleDialog builds a new one.
                dialog_.reset();
                runContinuation();
            });
        keepDialog(dialog);
    }
    if (auto* d = dynamic_cast<LuckyCardSaleDialog*>(dialog_.get())) d->setMulti(uint32_t(std::floor(factor_)));
    updateTimers();
    return dialog_;
}

std::shared_ptr<IDialog> LuckyCardSaleController::createMarketDialog() {
    if (!isActive() || !services_.luckyCardShop) return nullptr;
    return services_.luckyCardShop(uint32_t(std::floor(factor_)));
}

// ---- Factory -------------------------------------------------------------------------------

std::unique_ptr<AbstractSaleController> SaleControllerFactory::createSale(const runtime::Json& record,
                                                                          SaleServices services) {
    const std::string type = typeOf(record);
    std::unique_ptr<AbstractSaleController> sale;
    if (type == SaleType::STARTER_PACK) sale = std::make_unique<StarterPackSaleController>(std::move(services));
    else if (type == SaleType::FLASH_SALE) sale = std::make_unique<FlashSaleController>(std::move(services));
    else if (type == SaleType::NON_PAYING_SALE) sale = std::make_unique<NonPayingSaleController>(std::move(services));
    else if (type == SaleType::LUCKY_CARD) sale = std::make_unique<LuckyCardSaleController>(std::move(services));
    else if (type == SaleType::USUAL_SALE) sale = std::make_unique<UsualSaleController>(std::move(services));
    // init is virtual and runs after construction, so the kind's own override takes the record.
    if (sale) sale->init(record);
    return sale;
}

}  // namespace game
