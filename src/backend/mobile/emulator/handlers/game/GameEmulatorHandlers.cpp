#include "backend/mobile/emulator/handlers/game/GameEmulatorHandlers.h"

#include <algorithm>

#include "backend/mobile/emulator/data/JsonFields.h"
#include "core/logger/Log.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "configuration/AdsConfig.h"
#include "configuration/Constants.h"
#include "configuration/GameType.h"

namespace game {

using json::isTrue;
using json::member;

namespace {
constexpr const char* ACTIONS = "GameActionsEmulatorHandler";
constexpr const char* END = "GameEndGameEmulatorHandler";
constexpr int64_t MAX_PRICE = 9000000000000000LL;

// A price as the table or a record holds it: a whole number of coins from 0
// to MAX_PRICE; anything else is none.
std::optional<int64_t> amountOf(const runtime::Json& v) {
    if (v.is_number_unsigned()) {
        const uint64_t n = v.get<uint64_t>();
        return n <= uint64_t(MAX_PRICE) ? std::optional<int64_t>(int64_t(n)) : std::nullopt;
    }
    if (v.is_number_integer()) {
        const int64_t n = v.get<int64_t>();
        return n >= 0 && n <= MAX_PRICE ? std::optional<int64_t>(n) : std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!(d >= 0 && d <= double(MAX_PRICE)) || d != double(int64_t(d))) return std::nullopt;
        return int64_t(d);
    }
    return std::nullopt;
}

// The entry of a price list for the use of that index (the last entry past
// its end), as the game reckons it; none for a value that is no list.
std::optional<int64_t> listEntry(const runtime::Json& list, uint32_t index) {
    if (!list.is_array()) return std::nullopt;
    if (list.empty()) return 0;
    const runtime::Json& entry = list[std::min<std::size_t>(index, list.size() - 1)];
    return amountOf(entry).value_or(0);
}

// The prices the emulator's own table names for the next use of an action in
// this round; a record whose price is not among them is refused.
std::vector<int64_t> acceptedPrices(const std::string& name, const runtime::Json& table,
                                    const ServerEmulatorGameData& round, uint32_t levelPrice) {
    if (name == "UndoOpenNextDeckCardAction" || name == "UndoUseCardAction") {
        // A round of free undos pays nothing; otherwise the n-th undo's price.
        int64_t due;
        if (GameType::isCoinsGame()) {
            // Half the level price per undo, cut to its two leading digits.
            int64_t rough = int64_t(0.5 * double(levelPrice) * (double(round.undos) + 1));
            int64_t scale = 1;
            while (rough / scale >= 100) scale *= 10;
            due = rough / scale * scale;
        } else {
            due = listEntry(member(table, "undo"), round.undos).value_or(3 * int64_t(round.undos));
        }
        return {0, due};
    }
    if (name == "UseBoosterAction") {
        // A held booster is used for nothing; a bought one costs the booster price.
        const runtime::Json boosters = member(table, "boosters");
        const auto price = boosters.is_object() ? amountOf(member(boosters, "price")) : amountOf(boosters);
        return price ? std::vector<int64_t>{0, *price} : std::vector<int64_t>{0};
    }
    if (name == "OpenWildCardAction") {
        const auto price = amountOf(member(table, "wild_card"));
        return price && *price > 0 ? std::vector<int64_t>{0, *price} : std::vector<int64_t>{0};
    }
    if (name == "ApplyGameBonusAction" || name == "AddCardsAction") {
        // A streak bonus, the free cards and the second bonus of one play-on
        // are free; a paid play-on costs the entry of the round's paid ones so far.
        const auto due = listEntry(member(table, "more_cards"), round.paidBonuses);
        return {0, due.value_or(900 * (int64_t(round.paidBonuses) + 1))};
    }
    return {0};
}

bool charged(const std::string& name) {
    return name == "UndoOpenNextDeckCardAction" || name == "UndoUseCardAction" || name == "UseBoosterAction" ||
           name == "OpenWildCardAction" || name == "ApplyGameBonusAction" || name == "AddCardsAction";
}
}  // namespace

std::string GameRequestLevelEmulatorHandler::seriesOf(const std::string& kind) const {
    // The application's folder names of the login payload, else the mirror's,
    // else the built-in folders.
    for (const runtime::Json* names : {&Constants::LEVEL_FOLDER_NAMES(), &_data.constants().value("constants_level_folder_names")}) {
        const auto folder = member(*names, kind.c_str());
        if (folder.is_string()) return folder.get<std::string>();
    }
    if (kind == "expert") return ServerEmulatorLevelsData::SERIES_EXPERT;
    if (kind == "underwater") return ServerEmulatorLevelsData::SERIES_UNDERWATER;
    return ServerEmulatorLevelsData::SERIES_MAIN;
}

void GameRequestLevelEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                      Callback callback) {
    _message = message;
    const runtime::Json& data = message.data();
    const auto island = json::unsignedOf(member(data, "island"));
    const auto level = json::unsignedOf(member(data, "level"));
    if (!island || !level) {
        respond(callback, nullptr, nullptr, "bad level request");
        return;
    }
    const bool expert = isTrue(member(data, "expert"));
    const std::string kind = isTrue(member(data, "underwater")) ? "underwater" : expert ? "expert" : "main";
    const std::string series = seriesOf(kind);
    const auto url = _data.levels().getLevelUrl(series, *island, *level);
    if (_data.profile().lives() < 1) {
        respond(callback, nullptr, nullptr, NOT_ENOUGH_LIVES);
        return;
    }
    if (!url) {
        respond(callback, nullptr, nullptr,
                "no copy of the level " + series + "/" + std::to_string(*island) + "/" + std::to_string(*level));
        return;
    }
    const LevelId levelId(*island, *level, expert);
    _data.game().setCurrentLevel(levelId, _data.environment().learning(levelId));
    // The coins game's undo is priced from the level's price.
    _data.game().levelPrice = json::unsignedOr(member(data, "price"), 0);
    respond(callback,
            {{"url", *url}, {"additional_deck_cards", 0}, {"free_additional_cards_available", _data.profile().isAddCardsFree()}});
}

void GameStartGameEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    _message = message;
    const auto& start = message.data();
    _data.game().start(start.is_number() ? start.get<double>() : 0);
    respond(callback);
}

void GameActionsEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    const runtime::Json& action = message.data();
    const std::string name = json::textOr(member(action, "action_name"));
    auto& profile = _data.profile();
    auto& round = _data.game();
    int64_t price = 0;
    if (charged(name)) {
        // The price is the emulator's own table's: a record naming another
        // (a negative one included) is refused and charges nothing.
        const runtime::Json sent = member(action, "price");
        const auto amount = sent.is_null() ? std::optional<int64_t>(0) : amountOf(sent);
        const auto accepted = acceptedPrices(name, _data.prices().toObject(), round, round.levelPrice);
        if (!amount || std::find(accepted.begin(), accepted.end(), *amount) == accepted.end()) {
            std::string allowed;
            for (int64_t p : accepted) allowed += (allowed.empty() ? "" : " or ") + std::to_string(p);
            const std::string why = name + " at the price " + sent.dump() + " refused: the price table asks " + allowed;
            Log::w(ACTIONS, why);
            _message = message;
            respond(callback, nullptr, nullptr, why);
            return;
        }
        price = *amount;
    }
    if (name == "UndoOpenNextDeckCardAction" || name == "UndoUseCardAction") {
        ++round.undos;
        profile.addCoins(-price);
    } else if (name == "AddCardsAction") {
        if (price > 0) ++round.paidBonuses;
        profile.addCoins(-price);
    } else if (name == "UseBoosterAction") {
        profile.removeBooster(json::textOr(member(action, "booster")));
        profile.addCoins(-price);
    } else if (name == "OpenWildCardAction") {
        isOpenWildCard = true;
        profile.addCoins(-price);
        if (price > 0) profile.addWildCards(1);
    } else if (name == "ApplyGameBonusAction") {
        if (price > 0) ++round.paidBonuses;
        if (isTrue(member(action, "wildCard"))) profile.addWildCards(1);
        profile.addCoins(-price);
    } else if (name == "UseWildCardAction") {
        if (isOpenWildCard) profile.addWildCards(-1);
        isOpenWildCard = false;
    }
    // No answer comes back for an action the table accepts.
    _message.reset();
}

uint32_t GameEndGameEmulatorHandler::coinsLimit(const LevelId& levelId, const std::vector<bool>& stars,
                                                uint32_t score) const {
    // The stars' coins for each star reached now and not held before the
    // round (the emulator's own progress record), plus one coin per 1000
    // points, at most 25.
    const runtime::Json progress =
        (levelId.expert() ? _data.expertProgress() : _data.progress()).toObject();
    const runtime::Json record =
        member(member(progress, std::to_string(levelId.island()).c_str()), std::to_string(levelId.level()).c_str());
    const uint32_t held = json::unsignedOr(member(record, "stars"), 0);
    const auto perStar = json::signedOf(_data.constants().value("constants_star_coins"));
    const uint64_t starCoins = perStar && *perStar > 0 ? uint64_t(*perStar) : 0;
    uint64_t limit = std::min<uint32_t>(score / 1000, MAX_SCORE_BONUS);
    for (std::size_t i = 0; i < stars.size() && i < 3; ++i)
        if (stars[i] && !(held & (1u << i))) limit += starCoins;
    return uint32_t(std::min<uint64_t>(limit, 4294967295u));
}

void GameEndGameEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    _message = message;
    runtime::Json data = message.data().is_object() ? message.data() : runtime::Json::object();
    runtime::Json result = member(data, "result").is_object() ? data["result"] : runtime::Json::object();
    const runtime::Json valid = _data.game().end(data);
    // The round ends the level the emulator handed out at the last request,
    // whatever the client names.
    const std::optional<LevelId> levelId = _data.game().currentLevelId();
    const bool win = isTrue(member(result, "win"));
    auto& env = _data.environment();
    auto& profile = _data.profile();
    auto refuse = [&](const std::string& why, bool costsLife) {
        Log::w(END, "round refused: " + why);
        // A refused round counts as lost.
        if (costsLife && !env.learning(*levelId)) profile.spendLife();
        _data.game().resetCurrent();
        respond(callback, {{"valid", false}}, profile.toObject(), why);
    };
    if (!levelId) return refuse("no level was handed out for this round", false);
    const auto summary = member(data, "game");
    if (summary.is_object()) {
        const auto island = json::unsignedOf(member(summary, "island"));
        const auto level = json::unsignedOf(member(summary, "level"));
        if (island != levelId->island() || level != levelId->level() ||
            isTrue(member(summary, "expert")) != levelId->expert())
            return refuse("the round names " + member(summary, "island").dump() + "-" + member(summary, "level").dump() +
                              ", the level handed out is " + std::to_string(levelId->island()) + "-" +
                              std::to_string(levelId->level()),
                          true);
    }
    std::vector<bool> stars;
    if (const auto s = member(result, "stars"); s.is_array())
        for (const auto& star : s)
            if (stars.size() < 3) stars.push_back(isTrue(star));
    const uint32_t score = json::unsignedOr(member(result, "score"), 0);
    const auto coinsSent = member(result, "coins");
    const uint32_t coins = win ? json::unsignedOr(coinsSent, 0) : 0;
    if (win) {
        if (!coinsSent.is_null() && !json::unsignedOf(coinsSent))
            return refuse("the round's coins " + coinsSent.dump() + " are no count of coins", true);
        const uint32_t limit = coinsLimit(*levelId, stars, score);
        if (coins > limit)
            return refuse("the round claims " + std::to_string(coins) + " coins, the level pays at most " +
                              std::to_string(limit),
                          true);
    }
    if (json::unsignedOr(member(result, "additional_cards"), 0) > 0 && win && env.secondLevelPassed())
        profile.setEnabledAddCardsFree(false);
    if (win) {
        // An expert level's result goes to the expert record: its island and
        // level numbers are a pack's and would overwrite an island's level.
        (levelId->expert() ? _data.expertProgress() : _data.progress()).completeLevel(*levelId, score, stars);
        profile.addCoins(coins);
        // The win bonus of a later video is reckoned from this validated reward.
        if (isTrue(member(valid, "valid"))) _data.freeCoins().roundWon(*levelId, coins);
        result["balance"] = profile.coins();
        data["result"] = std::move(result);
        message = withData(message, std::move(data));
        _message = message;
    } else if (!env.learning(*levelId)) {
        profile.spendLife();
    }
    _data.game().resetCurrent();
    respond(callback, valid, profile.toObject());
}

void GameAdsBonusEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                  Callback callback) {
    _message = message;
    // The bonus is the emulator's own: the last validated won round's coins
    // times the multiplier less one, for one watched video. The client's
    // `coins` is not read.
    const auto& data = message.data();
    const auto island = json::unsignedOf(member(data, "island"));
    const auto level = json::unsignedOf(member(data, "level"));
    const auto settings =
        WinGameBonusCoinsMultiplier::fromObject(_data.constants().value("constants_win_bonus_multiplier"));
    auto& profile = _data.profile();
    auto refuse = [&](const char* why) { respond(callback, {{"coins", 0}}, profile.toObject(), why); };
    if (!island || !level) return refuse("the win bonus names no level");
    if (!settings.offersBonus()) return refuse("the win bonus is off");
    auto& freeCoins = _data.freeCoins();
    if (freeCoins.unspentVideos(ServerEmulatorFreeCoinsData::WIN_BONUS) == 0)
        return refuse("no watched video pays for a win bonus");
    const auto reward = freeCoins.takeWonRound(LevelId(*island, *level));
    if (!reward) return refuse("no validated won round of that level");
    if (int64_t(*reward) >= int64_t(settings.limit)) return refuse("the round earned too many coins for a win bonus");
    const int32_t bonus = settings.getBonus(int32_t(std::min<uint32_t>(*reward, 2147483647u)));
    if (bonus <= 0) return refuse("the round earned no win bonus");
    freeCoins.takeVideo(ServerEmulatorFreeCoinsData::WIN_BONUS);
    profile.addCoins(uint32_t(bonus));
    respond(callback, {{"coins", bonus}}, profile.toObject());
}

void TotemGameStartEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    _message = message;
    runtime::Json deal = _data.minigame().toObject();
    if (!deal.is_object()) {
        respond(callback, {{"confirmed", false}});
        return;
    }
    // The emulator keeps the deal it hands out: the reports are paid from it.
    _data.totemRound().deal(deal);
    deal["confirmed"] = true;
    _data.minigame().clear();
    respond(callback, std::move(deal));
}

runtime::Json TotemGameOpenCardEmulatorHandler::payCard(ServerEmulatorData& data, const runtime::Json& card,
                                                        double timestamp) {
    const runtime::Json reward = member(card, "reward");
    if (!reward.is_object()) return nullptr;
    auto& profile = data.profile();
    const std::string type = json::textOr(member(reward, "type"));
    const uint32_t count = json::unsignedOr(member(reward, "count"), 0);
    if (type == "coins")
        profile.addCoins(count);
    else if (type == "booster" && member(reward, "name").is_string() && !reward["name"].get<std::string>().empty())
        profile.addBooster(reward["name"].get<std::string>());
    else if (type == "wild_cards")
        profile.addWildCards(count);
    else if (type == "lives")
        data.mail().addOneLifeTotemReward(timestamp);
    return reward;
}

void TotemGameOpenCardEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                       Callback callback) {
    _message = message;
    auto& profile = _data.profile();
    // The report only says that a card was opened: what it pays is the next
    // card of the emulator's own deal, never the reward the command names.
    const std::optional<runtime::Json> card = _data.totemRound().takeNextCard();
    if (!card) {
        respond(callback, {{"confirmed", false}}, profile.toObject(), "no dealt totem card is left to open");
        return;
    }
    const std::string reported = json::textOr(member(message.data(), "type"));
    if (reported != (*card)["type"].get<std::string>())
        Log::w("TotemGameOpenCardEmulatorHandler", "the report names a " + reported + " card, the deal a " +
                                                        (*card)["type"].get<std::string>() + " card: the dealt one is paid");
    const runtime::Json reward = payCard(_data, *card, message.timestamp());
    respond(callback, {{"confirmed", true}, {"reward", reward}}, profile.toObject());
}

}  // namespace game
