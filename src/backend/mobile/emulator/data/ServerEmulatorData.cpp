/*
 * Owns the records that mirror the player's server state and spreads a login answer over them. The
 * constructor creates them in dependency order within one save batch. A login answer is checked as
 * a whole first, then each section goes to its record; an absent optional section leaves its
 * record alone, except that the log figures are emptied. The orders already credited are a
 * separate bounded list, which neither a login answer nor `clear` touches.
 */
#include "backend/mobile/emulator/data/ServerEmulatorData.h"

#include "core/save/SaveBatch.h"

namespace game {

ServerEmulatorData::ServerEmulatorData(ISaveManager& save, ServerEmulatorLevelsData::Places levelPlaces,
                                       EmulatorEnvironment environment)
    : save_(save), environment_(std::move(environment)) {
    // A first start writes every default: one flush for all of them.
    SaveBatch batch(save);
    // Later records read earlier ones: the lives take their default from the constants.
    constants_ = std::make_unique<ServerEmulatorConstantsData>(save);
    clientValues_ = std::make_unique<ServerEmulatorClientValuesData>(save);
    prices_ = std::make_unique<ServerEmulatorPricesData>(save);
    // The profile receives this object while it is still being built: constants, client values and
    // prices exist, but the records created below are still null pointers, so its constructor must
    // not reach for them.
    profile_ = std::make_unique<ServerEmulatorProfileData>(save, *this);
    progress_ = std::make_unique<ServerEmulatorProgressData>(save);
    expertProgress_ = std::make_unique<ServerEmulatorProgressData>(save, ServerEmulatorProgressData::EXPERT_KEY,
                                                                   ServerEmulatorProgressData::EXPERT_CHANGES_KEY);
    levels_ = std::make_unique<ServerEmulatorLevelsData>(save, std::move(levelPlaces));
    game_ = std::make_unique<ServerEmulatorGameData>(save);
    islands_ = std::make_unique<BackendArrayProperty>("islands", save);
    // The in-game purchases and the mail are given the profile by reference, so it has to be
    // created before them. It is also declared before them, and members are destroyed in reverse
    // order, so it outlives both.
    inGamePurchases_ = std::make_unique<ServerEmulatorInGamePurchasesData>(*profile_);
    products_ = std::make_unique<ServerEmulatorProductsData>(environment_);
    market_ = std::make_unique<ServerEmulatorSimpleData>("market", save);
    minigame_ = std::make_unique<ServerEmulatorMiniGameData>(save);
    totemRound_ = std::make_unique<ServerEmulatorTotemRoundData>(save);
    mail_ = std::make_unique<ServerEmulatorMailData>(*profile_, save);
    sale_ = std::make_unique<ServerEmulatorSimpleData>("sale", save);
    bonuses_ = std::make_unique<ServerEmulatorBonusesData>(save);
    logStats_ = std::make_unique<ServerEmulatorSimpleData>("log_stats", save);
    freeCoins_ = std::make_unique<ServerEmulatorFreeCoinsData>(save);
    socialId_ = std::make_unique<BackendProperty>("social_id", save, nullptr);
    spentReceipts_ = std::make_unique<BackendProperty>("spent_receipts", save, runtime::Json::array());
    // A saved value that is no list is replaced by an empty one, because `spendReceipt` appends to
    // it and `isReceiptSpent` walks it as a list.
    if (!spentReceipts_->getValue().is_array()) spentReceipts_->setValue(runtime::Json::array());
    // Comes after the repair above, so that its write joins the same flush.
    batch.commit();
}

// Entries are compared as JSON strings, so a saved entry of another type never matches.
bool ServerEmulatorData::isReceiptSpent(const std::string& orderId) const {
    for (const auto& spent : spentReceipts_->getValue())
        if (spent == runtime::Json(orderId)) return true;
    return false;
}

// Edits a copy and stores it whole. The order is appended without a search for duplicates; with
// 4096 entries stored, one more makes 4097 and the oldest is dropped.
void ServerEmulatorData::spendReceipt(const std::string& orderId) {
    runtime::Json spent = spentReceipts_->getValue();
    spent.push_back(orderId);
    while (spent.size() > MAX_SPENT_RECEIPTS) spent.erase(spent.begin());
    spentReceipts_->setValue(std::move(spent));
}

// Covers exactly the parts `parseLoginData` reads without asking `has`. Each `contains` must stay
// ahead of its `[]`, since indexing a const object by an absent key is undefined.
std::optional<std::string> ServerEmulatorData::checkLoginData(const runtime::Json& data,
                                                              const runtime::Json& profileData) {
    if (!data.is_object()) return "the login answer has no data";
    if (!data.contains("constants") || !data["constants"].is_object()) return "the login answer has no constants";
    if (!data.contains("prices") || !data["prices"].is_object()) return "the login answer has no prices";
    if (!profileData.is_object()) return "the login answer has no profile";
    if (!profileData.contains("lives") || !profileData["lives"].is_object()) return "the login answer's profile has no lives";
    return std::nullopt;
}

std::optional<std::string> ServerEmulatorData::parseLoginData(const runtime::Json& data,
                                                              const runtime::Json& profileData) {
    // The records are written one after another with no way back, so a refusal has to come before
    // the first `parse`.
    if (auto problem = checkLoginData(data, profileData)) return problem;
    // A JSON null counts as absent: "progress": null keeps the stored progress.
    auto has = [&](const char* key) { return data.contains(key) && !data[key].is_null(); };
    constants_->parse(data["constants"]);
    prices_->parse(data["prices"]);
    if (has("client_values")) clientValues_->parse(data["client_values"]);
    if (has("progress")) progress_->parse(data["progress"]);
    if (has("expertProgress")) expertProgress_->parse(data["expertProgress"]);
    profile_->parse(profileData);
    // Unlike an absent section, one that is present but no list empties the islands.
    if (has("islands")) islands_->setValue(data["islands"].is_array() ? data["islands"] : runtime::Json::array());
    if (has("products")) products_->parse(data["products"]);
    if (has("market")) market_->parse(data["market"]);
    if (has("sale")) sale_->parse(data["sale"]);
    // The answer's totem section fills the minigame record; `totemRound_` takes nothing from a
    // login answer.
    if (has("totem")) minigame_->parse(data["totem"]);
    // The mail is handed the whole answer instead of one section, so it is called without a `has`
    // test.
    mail_->parse(data);
    if (has("bonuses")) bonuses_->parse(data["bonuses"]);
    // Without stats, paidMoney and timestamp are not stored either, and the figures of an earlier
    // login are dropped. With stats, whichever of the two is absent is stored as null.
    if (has("stats"))
        logStats_->parse({{"stats", data["stats"]},
                          {"paidMoney", data.value("paidMoney", runtime::Json())},
                          {"timestamp", data.value("timestamp", runtime::Json())}});
    else
        logStats_->clear();
    return std::nullopt;
}

// The list of spent receipts is left alone, so an order credited before a rebuild of the mirror is
// still found by `isReceiptSpent`.
void ServerEmulatorData::clear(bool keepOwnDealings) {
    constants_->clear();
    clientValues_->clear();
    prices_->clear();
    profile_->clear();
    progress_->clear();
    expertProgress_->clear();
    game_->clear();
    islands_->setValue(runtime::Json::array());
    inGamePurchases_->clear();
    minigame_->clear();
    if (!keepOwnDealings) totemRound_->clear();
    mail_->clear();
    sale_->clear();
    bonuses_->clear();
    if (!keepOwnDealings) freeCoins_->clear();
}

}  // namespace game
