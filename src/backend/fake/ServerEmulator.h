#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "backend/fake/GameValidator.h"
#include "backend/fake/ServerEmulatorLevelStorage.h"
#include "backend/fake/ServerEmulatorPlayerProfile.h"
#include "backend/message/BackendMessage.h"

// Dormant, like the whole of backend/fake/: the game's offline server is the
// emulator of backend/mobile/emulator/; nothing in the game creates this one.
// It is kept working with its tests (ctest label "dormant").

namespace game {

// The dormant fake server's model: a made-up player, the level catalogue of
// its level source, and a validator for the last granted level. Every
// command it is asked gets exactly one answer: an "auth" command once the
// level storage is settled (an error when it failed), a command it does not
// know an error naming it.
class ServerEmulator {
public:
    static constexpr uint32_t ISLANDS_COUNT = 11;

    struct Answer {
        runtime::Json data;
        runtime::Json profile;
        runtime::Json error;  // {"message": text} or null
    };
    using Reply = std::function<void(const Answer&)>;

    ServerEmulator(std::shared_ptr<IFakeLevelSource> source, bool coinsGame);

    void onAuth(const BackendMessage& message, Reply reply);
    void onGame(const BackendMessage& message, Reply reply);
    void onInGamePurchase(const BackendMessage& message, Reply reply);
    void onBonusCoins(const BackendMessage& message, Reply reply);
    void onFriends(const BackendMessage& message, Reply reply);
    void onMarket(const BackendMessage& message, Reply reply);
    void onProfile(const BackendMessage& message, Reply reply);

    runtime::Json prices() const;
    ServerEmulatorPlayerProfile& playerProfile() { return profile_; }
    ServerEmulatorLevelStorage& levelStorage() { return *levelStorage_; }
    GameValidator* gameValidator() { return gameValidator_.get(); }

private:
    Answer requestLevel(const runtime::Json& data);
    static Answer refused(const std::string& text) { return {nullptr, nullptr, {{"message", text}}}; }
    static Answer unknown(const BackendMessage& message);

    bool coinsGame_;
    std::unique_ptr<ServerEmulatorLevelStorage> levelStorage_;
    ServerEmulatorPlayerProfile profile_;
    std::unique_ptr<GameValidator> gameValidator_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
