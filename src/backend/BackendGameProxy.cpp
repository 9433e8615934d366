/*
 * Turns the events of a round into server commands and reads the answers back into plain callback
 * arguments. Every instance method that sends goes through command(), which either raises the
 * command through the base proxy or, when the object was made over a connection, sends it there
 * directly. A level request holds levelCallback_ from the call until its answer has been handled,
 * and that one member is also the guard against a second request. The end-of-game summary depends
 * on nothing but the report, so it can be built without a proxy.
 */
#include "backend/BackendGameProxy.h"

#include "core/logger/Log.h"
#include "core/utils/ServerNumbers.h"

namespace game {

namespace {
// No level deals a deck larger than this; a server's extra cards are held to it.
constexpr uint64_t MAX_ADDITIONAL_DECK_CARDS = 1000;

// Reads a count that can never be negative or wrap. A missing key, a non-number or a negative
// value gives 0, a fraction is cut (2.9 gives 2), and a double from 2^64 - 2048 upwards, the
// largest double below 2^64, gives UINT64_MAX, because casting a double outside the range of
// uint64_t is undefined.
uint64_t unsignedOf(const runtime::Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 0;
    if (it->is_number_unsigned()) return it->get<uint64_t>();
    if (it->is_number_integer()) return it->get<int64_t>() > 0 ? uint64_t(it->get<int64_t>()) : 0;
    const double d = it->get<double>();
    return d <= 0 ? 0 : d >= 18446744073709549568.0 ? UINT64_MAX : uint64_t(d);
}
// Only a real JSON true counts: a missing key, the number 1 or the string "true" all read as
// false.
bool flagOf(const runtime::Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}
void warnOnError(const BackendResponse& answer) {
    if (answer.hasError()) Log::w("BackendGameProxy", "server error " + answer.errorMessage());
}
// A request that brought no answer reads as an answer carrying the failure as its error.
BackendResponse answerOf(const std::optional<BackendResponse>& response, const std::optional<BackendError>& error) {
    if (response) return *response;
    return BackendResponse(runtime::Json{{"error", {{"message", error ? error->text : std::string("no answer")}}}});
}
}  // namespace

// The two routes treat a missing answer differently. Over a direct connection answerOf() turns it
// into an error answer, so the callback still runs and onSwallowed is not needed there. Through
// the facade the callback is skipped and onSwallowed runs in its place, so a caller that keeps
// state until the answer must pass one to release it.
void BackendGameProxy::command(const char* event, runtime::Json data, BackendProxyEvent::Callback answer,
                               std::function<void()> onSwallowed) {
    if (!connection_) {
        send(event, std::move(data), std::move(answer), std::move(onSwallowed));
        return;
    }
    // Stays empty when the caller wants no answer. Wrapping an empty function would give a
    // callable one that throws std::bad_function_call once the answer arrives.
    IBackendConnection::Callback direct;
    if (answer)
        direct = [answer = std::move(answer)](const std::optional<BackendResponse>& response,
                                              const std::optional<BackendError>& failure) {
            answer(answerOf(response, failure));
        };
    connection_->sendMessage(BackendMessage(GAME, event, std::move(data)), std::move(direct));
}

void BackendGameProxy::requestLevel(const LevelId& levelId, uint32_t price, LevelRequestCallback callback) {
    if (levelCallback_) return;
    // An empty callback is replaced by one that does nothing, because a non-empty levelCallback_
    // is what marks the request as waiting.
    levelCallback_ = callback ? std::move(callback) : [](std::optional<std::string>, int32_t, bool, const runtime::Json&) {};
    runtime::Json data = levelId.toObject();
    // The price travels in the same object as the fields of the level id, not nested beside them.
    data["price"] = price;
    command(
        GAME_REQUEST_LEVEL, std::move(data),
        [this](const BackendResponse& answer) {
            warnOnError(answer);
            std::optional<std::string> url;
            int32_t addCards = 0;
            bool freeCards = false;
            // An answer without an object as data, such as a failed request, still reaches the
            // callback, with no address, 0 cards and false, and the error as the last argument.
            if (answer.data().is_object()) {
                if (auto it = answer.data().find("url"); it != answer.data().end() && it->is_string())
                    url = it->get<std::string>();
                if (auto it = answer.data().find("additional_deck_cards"); it != answer.data().end())
                    addCards = int32_t(serverCount(*it, MAX_ADDITIONAL_DECK_CARDS, "request_level.additional_deck_cards")
                                           .value_or(0));
                freeCards = flagOf(answer.data(), "free_additional_cards_available");
            }
            // Cleared after the call, so a request made from inside it is still seen as waiting.
            auto callback = levelCallback_;
            callback(url, addCards, freeCards, answer.error());
            levelCallback_ = nullptr;
        },
        [this] { levelCallback_ = nullptr; });
}

void BackendGameProxy::logStart(uint32_t startTime) { command(GAME_START_GAME, startTime, nullptr); }

void BackendGameProxy::logAction(const runtime::Json& record) { command(GAME_ACTION, record, nullptr); }

void BackendGameProxy::adsBonus(int32_t coinsBonus, const LevelId& levelId) {
    // No callback is passed, so the outcome of this command is not reported to the caller.
    command(GAME_WIN_BONUS_COINS_MULTIPLIER,
            {{"coins", coinsBonus}, {"level", levelId.level()}, {"island", levelId.island()}}, nullptr);
}

// The verdict is true only for an answer without an error whose data holds "valid" as a JSON true.
// An error answer gives false, so the callback can't tell a refused round from a failed request.
void BackendGameProxy::validateGame(const GameEndReport& report, ValidateCallback callback) {
    // Each call keeps its own callback, so two rounds validated back to back
    // each hear their own verdict.
    command(GAME_END_GAME, buildGameEndData(report), [callback = std::move(callback)](const BackendResponse& answer) {
        warnOnError(answer);
        bool valid = false;
        if (!answer.hasError() && answer.hasData()) valid = flagOf(answer.data(), "valid");
        if (callback) callback(valid);
    });
}

// Makes one pass over the log and adds up what the player used and paid. Counters add up over the
// records, while score, coins, win and game length are overwritten by each GameEndAction, so the
// last one decides; a log without one reports zeros and a loss.
runtime::Json BackendGameProxy::buildGameEndData(const GameEndReport& report) {
    uint64_t undo = 0, additionalCards = 0, misses = 0, wildCards = 0, spent = 0;
    uint64_t score = 0, coins = 0, gameLength = 0;
    bool win = false;
    runtime::Json boostersUses = runtime::Json::object(), boostersBought = runtime::Json::object();
    runtime::Json actions = runtime::Json::array();

    auto countUnder = [](runtime::Json& table, const std::string& id) {
        // The right side of an assignment is evaluated first since C++17, so contains() runs
        // before table[id] on the left creates the entry. A first use of an id therefore stores 1
        // and the next one 2.
        table[id] = (table.contains(id) ? table[id].get<uint64_t>() : 0) + 1;
    };

    // A log that is not an array leaves the counters at zero and sends an empty "actions" array.
    if (report.actionsLog.is_array()) {
        for (const runtime::Json& record : report.actionsLog) {
            // Copied before any check, so the server receives every entry, including those the
            // summary skips or does not recognise.
            actions.push_back(record);
            if (!record.is_object()) continue;
            const std::string name = record.value("action_name", std::string());
            const uint64_t price = unsignedOf(record, "price");
            if (name == "UseBoosterAction") {
                const std::string id = record.contains("booster") && record["booster"].is_string()
                                           ? record["booster"].get<std::string>()
                                           : std::string();
                // A use without a text id is counted under the empty key. Each use counts, but
                // only a paid one is also bought: the same booster used at price 0 and then at
                // price 50 gives 2 uses, 1 bought and 50 spent.
                countUnder(boostersUses, id);
                if (price > 0) {
                    countUnder(boostersBought, id);
                    spent += price;
                }
            } else if (name == "AddCardsAction") {
                additionalCards += 1;
                spent += price;
            } else if (name == "UndoUseCardAction" || name == "UndoOpenNextDeckCardAction") {
                undo += 1;
                spent += price;
            } else if (name == "OpenWildCardAction") {
                wildCards += 1;
                spent += price;
            } else if (name == "OpenNextDeckCardAction") {
                // Drawing from the deck adds nothing to the coins spent; it matters here only when
                // the record is flagged as a missed turn.
                if (flagOf(record, "turns_missed")) misses += 1;
            } else if (name == "GameEndAction") {
                // The two parts are reported as one number: a completion score of 100 and a streak
                // score of 50 give 150.
                score = unsignedOf(record, "completion_score") + unsignedOf(record, "streak_score");
                coins = unsignedOf(record, "bonus_coins");
                win = flagOf(record, "win");
                gameLength = unsignedOf(record, "time_left");
            } else if (name == "ApplyGameBonusAction") {
                // A bonus adds its whole count, so a count of 3 means three cards. The wild-card
                // flag is tested first, and a record with both flags adds to the wild cards alone.
                // The price is added whichever flag is set.
                if (flagOf(record, "wildCard"))
                    wildCards += unsignedOf(record, "count");
                else if (flagOf(record, "addCards"))
                    additionalCards += unsignedOf(record, "count");
                spent += price;
            }
        }
    }

    runtime::Json game = {{"island", report.levelId.island()},
                          {"level", report.levelId.level()},
                          {"expert", report.levelId.expert()},
                          {"free_additional_cards_available", report.isAddCardsFree},
                          {"coins_spent_in_game", spent},
                          {"game_length", gameLength}};
    runtime::Json result = {{"undo", undo},
                            {"additional_cards", additionalCards},
                            {"boosters_uses", boostersUses},
                            {"boosters_bought", boostersBought},
                            {"misses", misses},
                            {"balance", report.balance},
                            {"stars", report.stars},
                            {"coins", coins},
                            {"cards_left", report.cardsLeft},
                            {"wild_cards", wildCards},
                            {"wild_cards_left", report.wildCardsLeft},
                            {"score", score},
                            {"win", win}};
    return {{"game", std::move(game)}, {"result", std::move(result)}, {"actions", std::move(actions)}};
}

}  // namespace game
