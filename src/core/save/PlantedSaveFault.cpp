/*
 * Alters values on their way into the local save, or the save file itself, according to one fault
 * kind read from the environment. `onWrite` picks the change by kind and key, comparing with the
 * value already saved where the fault depends on a transition. `beforeOpen` acts on the file
 * before the store reads it. With an empty kind both leave everything as it is.
 */
#include "core/save/PlantedSaveFault.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {

using runtime::Json;

// Reads a missing or non-integer field as 0, so the arithmetic on `next` cannot throw on a
// malformed round.
int64_t integerOf(const Json& value) { return value.is_number_integer() ? value.get<int64_t>() : 0; }

bool over(const Json& round) { return round.is_object() && round.value("over", Json()) == Json(true); }

bool hasCards(const Json& round) {
    return round.is_object() && round.value("cards", Json()).is_array() && !round["cards"].empty();
}

// The write of the next deal: the record's cards are cleared.
bool cardsCleared(const Json& before, const Json& value) { return hasCards(before) && !hasCards(value); }

// The write of a round's Death card (or last card): it turns over.
bool turnsOver(const Json& before, const Json& value) { return hasCards(value) && over(value) && !over(before); }

// Works on the step from `before` to `value`, since one write alone does not show whether a round
// is ending or being cleared. A write that matches no step of the kind passes through unchanged.
Json totemRound(const std::string& kind, const Json& before, Json value) {
    if (kind == "totem-cards-change" && cardsCleared(before, value)) {
        Json round = before;
        // Cards [3,1,2] are saved as [2,1,3] instead of being cleared.
        std::reverse(round["cards"].begin(), round["cards"].end());
        return round;
    }
    if (kind == "totem-paid-back" && cardsCleared(before, value)) {
        Json round = before;
        round["next"] = 0;
        round["over"] = false;
        return round;
    }
    if (kind == "totem-past-death" && turnsOver(before, value)) {
        // A round ending with next 4 is saved with 5.
        value["next"] = integerOf(value.value("next", Json())) + 1;
        return value;
    }
    if (kind == "totem-unsettled") {
        // Keeping the old record on the clearing write is what makes the round stay unsettled
        // after the next deal.
        if (cardsCleared(before, value)) return before;
        if (turnsOver(before, value)) {
            // A final next of 4 is saved as 3, and 0 stays 0. As the saved round is not over,
            // writing the finished round again is altered in the same way.
            value["next"] = std::max<int64_t>(0, integerOf(value.value("next", Json())) - 1);
            value["over"] = false;
        }
    }
    return value;
}

}  // namespace

const std::string& PlantedSaveFault::kind() {
    // Read once per process, so later changes to the environment have no effect. An empty variable
    // counts as no fault.
    static const std::string planted = [] {
#ifdef VELKARO_PLANTED_SAVE_FAULTS
        if (const char* v = std::getenv("VELKARO_PLANT_SAVE_FAULT"); v && *v) return std::string(v);
#endif
        return std::string();
    }();
    return planted;
}

Json PlantedSaveFault::onWrite(const std::string& key, const Json& before, Json value) {
    const std::string& k = kind();
    if (k.empty()) return value;
    if (key == "coins" && value.is_number_integer()) {
        // A balance of 100 is saved as 99; 0 is left alone so that it does not turn negative.
        if (k == "coins-lost" && value.get<int64_t>() > 0) return value.get<int64_t>() - 1;
        if (k == "coins-over") return value.get<int64_t>() + 1;
    }
    if (k == "wild-cards-over" && key == "wildCards" && value.is_number_integer()) return value.get<int64_t>() + 1;
    if (k == "inbox-life-over" && key == "mail" && value.is_object() && value.value("rewards", Json()).is_array()) {
        // The fields are constant so that the search below recognises a life planted by an earlier
        // write and does not add a second.
        const Json life = {{"from_user", "0"}, {"type", "one_life_totem_reward"}, {"timestamp", 1}, {"timeLeft", nullptr},
                           {"is_custom", false}};
        if (std::find(value["rewards"].begin(), value["rewards"].end(), life) == value["rewards"].end())
            value["rewards"].push_back(life);
    }
    // The size test keeps a record with a single level intact.
    if (k == "won-level-lost" && key == "progress" && value.is_object() && value.value("1", Json()).is_object() &&
        value["1"].size() > 1)
        value["1"].erase("1");
    if (k == "pack-uncredited" && key == "simulated_store_sales" && value.is_array() && !value.empty()) {
        // Borrows the product of the last sale; the fixed order name lets the search find the same
        // planted sale again.
        const Json sale = {{"order", "planted-order-never-credited"}, {"product", value.back().value("product", Json())}};
        if (std::find(value.begin(), value.end(), sale) == value.end()) value.push_back(sale);
    }
    // A list [a, b] is saved as [a, b, b].
    if (k == "pack-credited-twice" && key == "spent_receipts" && value.is_array() && !value.empty())
        value.push_back(value.back());
    if (key == "totem_round") return totemRound(k, before, std::move(value));
    if (k == "queue-unreadable" && key == "backend_messages_queue") return "planted: no queue";
    return value;
}

void PlantedSaveFault::beforeOpen(const std::filesystem::path& file) {
    static bool done = false;
    // The flag limits the damage to the first opening, so a store opened again in this process is
    // not halved twice.
    if (done || kind() != "save-damaged") return;
    done = true;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Integer division: 1001 bytes become 500. A missing file sets `ec` and is passed over without
    // an exception.
    if (!ec && size > 1) std::filesystem::resize_file(file, size / 2, ec);
}

}  // namespace game
