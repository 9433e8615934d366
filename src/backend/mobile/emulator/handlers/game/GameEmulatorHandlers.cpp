#include "backend/mobile/emulator/handlers/game/GameEmulatorHandlers.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "core/logger/Log.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "configuration/AdsConfig.h"
#include "configuration/Constants.h"

namespace game {

using json::isTrue;
using json::member;

namespace {
int64_t priceOf(const runtime::Json& record) { return json::signedOr(member(record, "price"), 0); }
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
    respond(callback,
            {{"url", *url}, {"additional_deck_cards", 0}, {"free_additional_cards_available", _data.profile().isAddCardsFree()}});
}

void GameStartGameEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    _message = message;
    const auto& start = message.data();
    _data.game().start(start.is_number() ? start.get<double>() : 0);
    respond(callback);
}

void GameActionsEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback) {
    const runtime::Json& action = message.data();
    const std::string name = json::textOr(member(action, "action_name"));
    auto& profile = _data.profile();
    const int64_t price = priceOf(action);
    if (name == "UndoOpenNextDeckCardAction" || name == "UndoUseCardAction" || name == "AddCardsAction") {
        profile.addCoins(-price);
    } else if (name == "UseBoosterAction") {
        profile.removeBooster(json::textOr(member(action, "booster")));
        profile.addCoins(-price);
    } else if (name == "OpenWildCardAction") {
        isOpenWildCard = true;
        profile.addCoins(-price);
        if (price > 0) profile.addWildCards(1);
    } else if (name == "ApplyGameBonusAction") {
        if (isTrue(member(action, "wildCard"))) profile.addWildCards(1);
        profile.addCoins(-price);
    } else if (name == "UseWildCardAction") {
        if (isOpenWildCard) profile.addWildCards(-1);
        isOpenWildCard = false;
    }
    // No answer comes back for an action.
    _message.reset();
}

void GameEndGameEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    _message = message;
    runtime::Json data = message.data().is_object() ? message.data() : runtime::Json::object();
    runtime::Json result = member(data, "result").is_object() ? data["result"] : runtime::Json::object();
    const runtime::Json valid = _data.game().end(data);
    // Without a level of the last request the round's own summary names it.
    std::optional<LevelId> levelId = _data.game().currentLevelId();
    if (!levelId) {
        const auto summary = member(data, "game");
        const auto island = json::unsignedOf(member(summary, "island"));
        const auto level = json::unsignedOf(member(summary, "level"));
        if (island && level) levelId = LevelId(*island, *level, isTrue(member(summary, "expert")));
    }
    const bool win = isTrue(member(result, "win"));
    auto& env = _data.environment();
    if (json::unsignedOr(member(result, "additional_cards"), 0) > 0 && win && env.secondLevelPassed())
        _data.profile().setEnabledAddCardsFree(false);
    if (win) {
        std::vector<bool> stars;
        if (const auto s = member(result, "stars"); s.is_array())
            for (const auto& star : s) stars.push_back(isTrue(star));
        // An expert level's result goes to the expert record: its island and
        // level numbers are a pack's and would overwrite an island's level.
        if (levelId)
            (levelId->expert() ? _data.expertProgress() : _data.progress())
                .completeLevel(*levelId, json::unsignedOr(member(result, "score"), 0), stars);
        const uint32_t coins = json::unsignedOr(member(result, "coins"), 0);
        _data.profile().addCoins(coins);
        // The win bonus of a later video is reckoned from this validated reward.
        if (levelId && isTrue(member(valid, "valid"))) _data.freeCoins().roundWon(*levelId, coins);
        result["balance"] = _data.profile().coins();
        data["result"] = std::move(result);
        message = withData(message, std::move(data));
        _message = message;
    } else if (!levelId || !env.learning(*levelId)) {
        _data.profile().spendLife();
    }
    _data.game().resetCurrent();
    respond(callback, valid, _data.profile().toObject());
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
