#pragma once

#include <functional>
#include <memory>

#include "dialogs/sale/AbstractSaleController.h"
#include "dialogs/sale/SaleDialogs.h"

namespace game {

// The starter-pack and flash sales: activated by the server once the player's
// current level reaches the record's `activationLevel` (at login, or after the
// level that reaches it, when the sale's dialog shows and the after-level
// queue waits for it). Activation is asked for once per sale.
class ProgressSaleController : public AbstractSaleController {
public:
    using AbstractSaleController::AbstractSaleController;
    void init(const runtime::Json& record) override;
    void onLevelPassed(const LevelId& level, std::function<void()> next) override;
    bool activated() const { return activated_; }
    const std::shared_ptr<const Product>& product() const { return product_; }

protected:
    void onProductsFetched(const std::vector<Product>& products) override;
    std::shared_ptr<const Product> product_;

private:
    bool activated_ = false;
    bool asking_ = false;
};

class StarterPackSaleController final : public ProgressSaleController {
public:
    using ProgressSaleController::ProgressSaleController;
    std::shared_ptr<IDialog> createSaleDialog() override;
};

class FlashSaleController final : public ProgressSaleController {
public:
    using ProgressSaleController::ProgressSaleController;
    std::shared_ptr<IDialog> createSaleDialog() override;
};

// A sale whose dialog is the special offer of its first product, bought with
// the dialog's button: the non-paying and the usual sale.
class SpecialOfferSaleController : public AbstractSaleController {
public:
    using AbstractSaleController::AbstractSaleController;
    std::shared_ptr<IDialog> createSaleDialog() override;
    const std::shared_ptr<const Product>& product() const { return product_; }

protected:
    void onProductsFetched(const std::vector<Product>& products) override;

private:
    std::shared_ptr<const Product> product_;
};

// The offer to players who never paid: it always runs from login on.
class NonPayingSaleController final : public SpecialOfferSaleController {
public:
    using SpecialOfferSaleController::SpecialOfferSaleController;
    void init(const runtime::Json& record) override;
};

// The sale the player earns by finding the lucky card in a level: activated
// once the lucky-card service asks, its dialog shows the coin multiplier, and
// while it runs the shop is told the multiplier.
class LuckyCardSaleController final : public AbstractSaleController {
public:
    using AbstractSaleController::AbstractSaleController;
    void init(const runtime::Json& record) override;
    // Asks the server to start the sale, shows its dialog; `next` runs once the dialog's flow ends.
    void activate(std::function<void()> next = {});
    std::shared_ptr<IDialog> createSaleDialog() override;
    std::shared_ptr<IDialog> createMarketDialog() override;
    double factor() const { return factor_; }

private:
    double factor_ = 1;
};

// The usual sale: a discount offer that runs from login on (or waits, with
// `isActive` false, until its show time is missed), counts down on the timer
// buttons like every sale, shows its first product in the special-offer dialog
// and, while it runs, gives the shop its own pages. Nothing activates it later.
class UsualSaleController final : public SpecialOfferSaleController {
public:
    using SpecialOfferSaleController::SpecialOfferSaleController;
};

// Builds the sale of a login answer's `sale` record; null for a null record
// or an unknown `type`.
struct SaleControllerFactory {
    static std::unique_ptr<AbstractSaleController> createSale(const runtime::Json& record, SaleServices services);
};

}  // namespace game
