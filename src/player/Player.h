#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/binding/BindingSource.h"
#include "core/utils/CryptInt.h"
#include "model/LevelId.h"
#include "model/BoosterKind.h"
#include "model/IBuyable.h"
#include "model/IPaymentLog.h"
#include "player/LivesController.h"
#include "player/PlayerProgress.h"
#include "runtime/Json.h"

namespace game {

// The server side of the player that the model calls.
class IPlayerBackend {
public:
    virtual ~IPlayerBackend() = default;
    // The profile command that claims the free life.
    virtual void claimFreeLive() = 0;
    // A coin purchase; the callback gets a success flag and an error text.
    virtual void buyItem(const IBuyable& item, std::function<void(bool, const std::string&)> callback) = 0;
};

// Refilling lives, bought for coins (free when the server says so).
class RefillLivesPurchase : public IBuyable {
public:
    RefillLivesPurchase(uint32_t needed, bool free) : needed_(needed), free_(free) {}
    Price price() const override;
    std::string type() const override { return "RefillLives"; }
    std::string id() const override { return "RefillLives"; }
    uint32_t count() const override { return needed_; }
    std::string logName() const override { return "RefillLives"; }

private:
    uint32_t needed_;
    bool free_;
};

// A social user record: the fields the game reads (uid, names, age, ...).
using SocialUser = runtime::Json;

// The person playing: the social profile, coins, lives, boosters and wild cards,
// friends and progress. Balances never change locally: purchases ask the server
// and the new balances come back in an answer's profile.
class Player : public BindingSource {
public:
    // Without a backend purchases fail and no free life is claimed.
    explicit Player(IPlayerBackend* backend = nullptr, const runtime::Clock& clock = runtime::Clock::instance(),
                    runtime::Timers* timers = nullptr);

    void updateProfile(const runtime::Json& profile);
    void updateWildCards(uint32_t count);
    void useWildCard();
    void useBooster(const std::string& id);
    bool hasBooster(const std::string& id) const { return getBoosterAmount(id) > 0; }
    uint32_t getBoosterAmount(const std::string& id) const;
    // One id for every booster unit owned.
    const std::vector<std::string>& boosters() const { return boosters_; }
    // Buys for coins through the server. Every answer is recorded in the purchase
    // log; a failed one also shows the error alert and logs a warning.
    void buyItem(const IBuyable& item, std::function<void(bool)> callback);
    // Where purchases are recorded (none: nowhere); the log must outlive the player.
    void setPaymentLog(IPaymentLog* log) { paymentLog_ = log; }
    // Shows an alert dialog with a title and a text (none: nothing is shown).
    using AlertHandler = std::function<void(const std::string& title, const std::string& text)>;
    void setAlertHandler(AlertHandler handler) { alert_ = std::move(handler); }
    bool enoughResources(const Price& price) const;

    uint32_t coinsCount() const { return uint32_t(coins_.value() < 0 ? 0 : coins_.value()); }
    uint32_t wildCardsCount() const { return uint32_t(wildCards_.value() < 0 ? 0 : wildCards_.value()); }
    uint32_t sessionIdx() const { return sessionIdx_; }
    const std::string& paymentType() const { return paymentType_; }
    const std::string& userId() const { return userId_; }
    LivesController& lives() { return *lives_; }
    const LivesController& lives() const { return *lives_; }
    PlayerProgress& progress() { return progress_; }
    PlayerProgress& expertProgress() { return expertProgress_; }
    PlayerProgress& getPlayerProgress(bool expert) { return expert ? expertProgress_ : progress_; }
    const LevelId& selectedLevelId() const { return selectedLevelId_; }
    void setSelectedLevelId(LevelId id) { selectedLevelId_ = id; }
    bool isConverted() const { return isConverted_; }
    double convertedCoins() const { return convertedCoins_; }
    void setConversion(bool converted, double coins) {
        isConverted_ = converted;
        convertedCoins_ = coins;
    }

    // Social profile and friends.
    void updateSocialData(const SocialUser& user);
    void clearSocialData();
    const std::string& socialId() const { return socialId_; }
    const runtime::Json& socialField(const std::string& name) const;
    void setAppFriends(std::vector<SocialUser> friends);
    void fillFriends(std::vector<SocialUser> allFriends);
    std::optional<SocialUser> getFriend(const std::string& socialId) const;
    const std::vector<SocialUser>& appFriends() const { return appFriends_; }
    const std::vector<SocialUser>& allFriends() const { return allFriends_; }
    const std::vector<SocialUser>& notAppFriends() const { return notAppFriends_; }
    bool appFriendsGot() const { return appFriendsGot_; }
    bool allFriendsGot() const { return allFriendsGot_; }

    // Progress.
    void updateProgress(const runtime::Json& progress) { progress_.init(progress); }
    void updateExpertProgress(const runtime::Json& progress) { expertProgress_.init(progress); }
    void updateFriendsProgress(const runtime::Json& list);
    void setPassedExpertLevelsCount(uint32_t n) { passedExpertLevels_ = n; }
    uint32_t passedExpertLevelsCount() const;
    uint32_t passedLevelsCount() const;

    runtime::Json bindingField(std::string_view field) const override;

private:
    IPaymentLog* paymentLog_ = nullptr;
    AlertHandler alert_;
    static uint32_t passedIn(const PlayerProgress& progress);
    IPlayerBackend* backend_;
    std::string socialId_, userId_, paymentType_;
    runtime::Json social_ = runtime::Json::object();
    CryptInt wildCards_, coins_;
    uint32_t sessionIdx_ = 0;
    std::vector<std::string> boosters_;  // one id a booster owned
    LevelId selectedLevelId_;
    PlayerProgress progress_{false}, expertProgress_{true};
    std::unique_ptr<LivesController> lives_;
    bool isConverted_ = false;
    double convertedCoins_ = 0;
    std::vector<SocialUser> appFriends_, allFriends_, notAppFriends_;
    bool appFriendsGot_ = false, allFriendsGot_ = false;
    uint32_t passedExpertLevels_ = 0;
};

}  // namespace game
