#pragma once

// The services that take their part of a login answer and are not built yet.
// Each has the smallest interface the hub calls while it applies the answer,
// and a plainly named stand-in that keeps what it was given, so the dialogs
// built later can read it. The README lists them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/StandIns.h"
#include "dialogs/rewards/RewardsService.h"
#include "runtime/Json.h"

namespace game {

// The sale the login answer offers: one of the five kinds, with its record.
class StandInSale final : public StandInService {
public:
    StandInSale(std::string type, runtime::Json data)
        : StandInService("Sale: keeps the login's " + type), type_(std::move(type)), data_(std::move(data)) {}
    const std::string& type() const { return type_; }
    const runtime::Json& data() const { return data_; }

private:
    std::string type_;
    runtime::Json data_;
};

// Builds the sale of a login answer's `sale` by its `type`: "UsualSale",
// "NonPayingSale", "LuckyCardSale", "StarterPackSale" or "FlashSale"; none
// for null or any other type.
struct StandInSaleControllerFactory {
    static std::unique_ptr<StandInSale> createSale(const runtime::Json& saleData);
};

// The lucky-card service learns the current sale after each login.
class ILuckyCardSaleService {
public:
    virtual ~ILuckyCardSaleService() = default;
    virtual void update(const StandInSale* sale) = 0;
};

class StandInLuckyCardService final : public StandInService, public ILuckyCardSaleService {
public:
    StandInLuckyCardService() : StandInService("LuckyCardService: keeps whether a lucky-card sale waits") {}
    void update(const StandInSale* sale) override { luckyCardSaleWaiting_ = sale && sale->type() == "LuckyCardSale"; }
    bool luckyCardSaleWaiting() const { return luckyCardSaleWaiting_; }

private:
    bool luckyCardSaleWaiting_ = false;
};

// The shop's pages and the current sale.
class IMarketController {
public:
    virtual ~IMarketController() = default;
    virtual void onConnectedToBackend(const runtime::Json& marketData, const StandInSale* sale) = 0;
};

class StandInMarketController final : public StandInService, public IMarketController {
public:
    StandInMarketController() : StandInService("MarketController: keeps the login's shop pages") {}
    void onConnectedToBackend(const runtime::Json& marketData, const StandInSale* sale) override {
        pages_ = marketData;
        currentPage_ = "main";
        saleType_ = sale ? std::optional<std::string>(sale->type()) : std::nullopt;
    }
    const runtime::Json& pages() const { return pages_; }
    const std::string& currentPage() const { return currentPage_; }
    const std::optional<std::string>& saleType() const { return saleType_; }

private:
    runtime::Json pages_;
    std::string currentPage_;
    std::optional<std::string> saleType_;
};

// The stand-ins the hub keeps for the run, in the order it applies a login.
struct LoginStandIns {
    // The friends' mail; the hub gives it its proxy, network and questions once they are made.
    RewardsService rewards;
    std::unique_ptr<StandInSale> sale;
    StandInLuckyCardService luckyCard;
    StandInMarketController market;
};

}  // namespace game
