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
#include "runtime/Json.h"

namespace game {

// The friends' gifts and requests of the login answer.
class IRewardsService {
public:
    virtual ~IRewardsService() = default;
    // Each list as the answer has it; an absent one is empty.
    virtual void update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                        const runtime::Json& rewards) = 0;
    virtual const runtime::Json& rewards() const = 0;
    // What the player has sent or asked ({`to_user`, `type`} records).
    virtual const runtime::Json& requestsFromUser() const = 0;
    // Asks the friends for coins or a life; `callback` gets the ids actually asked.
    virtual void askFriends(const std::vector<std::string>& socialIds,
                            std::function<void(const std::vector<std::string>&)> callback) = 0;
    // Sends each friend the small coins gift; posts
    // "SocialNotificationSOCIAL_SMALL_BONUS_SENT" with the ids sent.
    virtual void sendToFriends(const std::vector<std::string>& socialIds) = 0;
};

class StandInRewardsService final : public StandInService, public IRewardsService {
public:
    // Longer lists are cut to this many records.
    static constexpr std::size_t MAX_RECORDS = 1000;
    StandInRewardsService() : StandInService("RewardsService: keeps the login's gifts and requests") {}
    void update(const runtime::Json& requestsToUser, const runtime::Json& requestsFromUser,
                const runtime::Json& rewards) override;
    const runtime::Json& rewards() const override { return rewards_; }
    const runtime::Json& requestsToUser() const { return requestsToUser_; }
    const runtime::Json& requestsFromUser() const override { return requestsFromUser_; }
    // No friend is reached: the callback gets no id, and nothing is sent.
    void askFriends(const std::vector<std::string>&,
                    std::function<void(const std::vector<std::string>&)> callback) override {
        if (callback) callback({});
    }
    void sendToFriends(const std::vector<std::string>& socialIds) override;

private:
    runtime::Json requestsToUser_ = runtime::Json::array();
    runtime::Json requestsFromUser_ = runtime::Json::array();
    runtime::Json rewards_ = runtime::Json::array();
};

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

// Finds the reward left for coins converted into lives.
class ILivesAnnouncementController {
public:
    virtual ~ILivesAnnouncementController() = default;
    virtual void update() = 0;
};

class StandInLivesAnnouncementController final : public StandInService, public ILivesAnnouncementController {
public:
    static constexpr const char* CONVERSION_REWARD = "conversion_reward";
    explicit StandInLivesAnnouncementController(const IRewardsService& rewards)
        : StandInService("LivesAnnouncementController: keeps the conversion reward, shows no dialog"), rewards_(rewards) {}
    // The first untaken reward of the conversion's type, or none.
    void update() override;
    const std::optional<runtime::Json>& conversionReward() const { return conversionReward_; }

private:
    const IRewardsService& rewards_;
    std::optional<runtime::Json> conversionReward_;
};

// The stand-ins the hub keeps for the run, in the order it applies a login.
struct LoginStandIns {
    StandInRewardsService rewards;
    std::unique_ptr<StandInSale> sale;
    StandInLuckyCardService luckyCard;
    StandInMarketController market;
    StandInLivesAnnouncementController livesAnnouncement{rewards};
};

}  // namespace game
