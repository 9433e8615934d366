#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/mobile/emulator/EmulatorEnvironment.h"
#include "backend/mobile/emulator/data/ServerEmulatorClientValuesData.h"
#include "backend/mobile/emulator/data/ServerEmulatorConstantsData.h"
#include "backend/mobile/emulator/data/ServerEmulatorFreeCoinsData.h"
#include "backend/mobile/emulator/data/ServerEmulatorGameData.h"
#include "backend/mobile/emulator/data/ServerEmulatorInGamePurchasesData.h"
#include "backend/mobile/emulator/data/ServerEmulatorLevelsData.h"
#include "backend/mobile/emulator/data/ServerEmulatorMailData.h"
#include "backend/mobile/emulator/data/ServerEmulatorPricesData.h"
#include "backend/mobile/emulator/data/ServerEmulatorProductsData.h"
#include "backend/mobile/emulator/data/ServerEmulatorProfileData.h"
#include "backend/mobile/emulator/data/ServerEmulatorProgressData.h"
#include "backend/mobile/emulator/data/ServerEmulatorSimpleData.h"
#include "backend/mobile/emulator/data/ServerEmulatorTotemRoundData.h"
#include "backend/mobile/save/BackendArrayProperty.h"

namespace game {

// The offline emulator's saved mirror of the player's state on the game
// server: one record per kind of state, all on the one local save.
class ServerEmulatorData {
public:
    ServerEmulatorData(ISaveManager& save, ServerEmulatorLevelsData::Places levelPlaces,
                       EmulatorEnvironment environment = {});
    ServerEmulatorData(const ServerEmulatorData&) = delete;
    ServerEmulatorData& operator=(const ServerEmulatorData&) = delete;

    ServerEmulatorConstantsData& constants() { return *constants_; }
    const ServerEmulatorConstantsData& constants() const { return *constants_; }
    ServerEmulatorClientValuesData& clientValues() { return *clientValues_; }
    ServerEmulatorPricesData& prices() { return *prices_; }
    ServerEmulatorProfileData& profile() { return *profile_; }
    ServerEmulatorProgressData& progress() { return *progress_; }
    // The expert levels' results, kept apart from the islands' (the level keys overlap).
    ServerEmulatorProgressData& expertProgress() { return *expertProgress_; }
    ServerEmulatorLevelsData& levels() { return *levels_; }
    ServerEmulatorGameData& game() { return *game_; }
    BackendArrayProperty& islands() { return *islands_; }
    ServerEmulatorInGamePurchasesData& inGamePurchases() { return *inGamePurchases_; }
    ServerEmulatorProductsData& products() { return *products_; }
    ServerEmulatorSimpleData& market() { return *market_; }
    ServerEmulatorMiniGameData& minigame() { return *minigame_; }
    // The totem round being paid out, and the dealing of later rounds.
    ServerEmulatorTotemRoundData& totemRound() { return *totemRound_; }
    ServerEmulatorMailData& mail() { return *mail_; }
    ServerEmulatorSimpleData& sale() { return *sale_; }
    ServerEmulatorBonusesData& bonuses() { return *bonuses_; }
    // The purchase log's figures of the last login answer: {stats, paidMoney,
    // timestamp}, null when the answer had no `stats`.
    ServerEmulatorSimpleData& logStats() { return *logStats_; }
    ServerEmulatorFreeCoinsData& freeCoins() { return *freeCoins_; }
    BackendProperty& socialId() { return *socialId_; }
    // The simulated store's orders already credited (the most recent
    // MAX_SPENT_RECEIPTS), so that a receipt is credited once.
    static constexpr std::size_t MAX_SPENT_RECEIPTS = 4096;
    bool isReceiptSpent(const std::string& orderId) const;
    // The local save the records are kept on (the simulated store's sales are on it too).
    const ISaveManager& save() const { return save_; }
    ISaveManager& save() { return save_; }
    void spendReceipt(const std::string& orderId);
    const EmulatorEnvironment& environment() const { return environment_; }
    EmulatorEnvironment& environment() { return environment_; }

    // Checks a server answer before anything is stored: none when it can be
    // taken, else what is missing.
    static std::optional<std::string> checkLoginData(const runtime::Json& data, const runtime::Json& profileData);
    // Fills the records from a server answer; an answer that fails the check
    // changes nothing and answers the reason.
    std::optional<std::string> parseLoginData(const runtime::Json& data, const runtime::Json& profileData);
    // Empties every record. With `keepOwnDealings` (a login answer for the
    // player the records already belong to) the emulator's own dealings with
    // the player stay: the totem round it is paying out, with its count of
    // rounds that seeds the next deal, and the free coins' videos, drawn prize
    // and validated round. No login answer carries them, so emptying them
    // would forget a prize already answered and deal every later totem round
    // from the same seed.
    void clear(bool keepOwnDealings = false);

private:
    ISaveManager& save_;
    EmulatorEnvironment environment_;
    std::unique_ptr<ServerEmulatorConstantsData> constants_;
    std::unique_ptr<ServerEmulatorClientValuesData> clientValues_;
    std::unique_ptr<ServerEmulatorPricesData> prices_;
    std::unique_ptr<ServerEmulatorProfileData> profile_;
    std::unique_ptr<ServerEmulatorProgressData> progress_;
    std::unique_ptr<ServerEmulatorProgressData> expertProgress_;
    std::unique_ptr<ServerEmulatorLevelsData> levels_;
    std::unique_ptr<ServerEmulatorGameData> game_;
    std::unique_ptr<BackendArrayProperty> islands_;
    std::unique_ptr<ServerEmulatorInGamePurchasesData> inGamePurchases_;
    std::unique_ptr<ServerEmulatorProductsData> products_;
    std::unique_ptr<ServerEmulatorSimpleData> market_;
    std::unique_ptr<ServerEmulatorMiniGameData> minigame_;
    std::unique_ptr<ServerEmulatorTotemRoundData> totemRound_;
    std::unique_ptr<ServerEmulatorMailData> mail_;
    std::unique_ptr<ServerEmulatorSimpleData> sale_;
    std::unique_ptr<ServerEmulatorBonusesData> bonuses_;
    std::unique_ptr<ServerEmulatorSimpleData> logStats_;
    std::unique_ptr<ServerEmulatorFreeCoinsData> freeCoins_;
    std::unique_ptr<BackendProperty> socialId_;
    std::unique_ptr<BackendProperty> spentReceipts_;
};

}  // namespace game
