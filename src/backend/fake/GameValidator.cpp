/*
 * Checks a finished game's log against what was held for that game: its start time, its recorded
 * special actions and its level. The three checks run in that order and stop at the first failure.
 * The later two write the mismatching records to the log as warnings. Lookups go through a helper
 * that yields null for missing members, so malformed records can be compared without throwing.
 */
#include "backend/fake/GameValidator.h"

#include "core/logger/Log.h"

namespace game {

namespace {
constexpr const char* LOG_TITLE = "GameValidator";

// Returns a reference, either into `record` or to a shared null, so the record must outlive the
// result. Two records that both lack a member compare equal on it, and a missing member equals an
// explicit null.
const runtime::Json& field(const runtime::Json& record, const char* key) {
    static const runtime::Json none;
    if (!record.is_object()) return none;
    auto it = record.find(key);
    return it == record.end() ? none : *it;
}

std::string nameOf(const runtime::Json& record) {
    const auto& name = field(record, "action_name");
    return name.is_string() ? name.get<std::string>() : std::string();
}

const runtime::Json* firstStart(const runtime::Json& log) {
    if (!log.is_array()) return nullptr;
    for (const auto& record : log)
        if (nameOf(record) == GameValidator::GAME_START_ACTION) return &record;
    return nullptr;
}

// Compares what the card is and its state, not its position; the field check looks at coordinates
// separately.
bool sameCard(const runtime::Json& a, const runtime::Json& b) {
    for (const char* key : {"id", "type", "suit", "value", "hp", "time_left"})
        if (field(a, key) != field(b, key)) return false;
    return true;
}

// Anything but an array counts as 0, so a missing list and an empty one are the same.
std::size_t countOf(const runtime::Json& list) { return list.is_array() ? list.size() : 0; }

// Name and time must agree for all kinds of action; the members compared after that depend on the
// name. A name with no branch here counts as different, so a new special action needs a branch of
// its own.
bool sameAction(const runtime::Json& recorded, const runtime::Json& logged) {
    const std::string name = nameOf(recorded);
    if (name != nameOf(logged) || field(recorded, "time") != field(logged, "time")) return false;
    if (name == GameValidator::ADD_CARDS_ACTION)
        return field(recorded, "price") == field(logged, "price") && field(recorded, "count") == field(logged, "count");
    if (name == GameValidator::OPEN_NEXT_DECK_CARD_ACTION || name == GameValidator::UNDO_OPEN_NEXT_DECK_CARD_ACTION)
        return sameCard(field(recorded, "card"), field(logged, "card"));
    if (name == GameValidator::UNDO_USE_CARD_ACTION) {
        const auto& a = field(recorded, "locked_cards");
        const auto& b = field(logged, "locked_cards");
        if (countOf(a) != countOf(b)) return false;
        // Locked cards are compared by position, so the same ids in another order do not match.
        for (std::size_t i = 0; i < countOf(a); ++i)
            if (field(a[i], "id") != field(b[i], "id")) return false;
        return sameCard(field(recorded, "card"), field(logged, "card")) &&
               sameCard(field(recorded, "opened_deck_card"), field(logged, "opened_deck_card"));
    }
    if (name == GameValidator::USE_BOOSTER_ACTION) return field(recorded, "booster") == field(logged, "booster");
    return false;
}

// The replace handler matters because dump throws on invalid UTF-8 by default, and a warning about
// a bad log must not end in an exception.
std::string text(const runtime::Json& j) { return j.dump(-1, ' ', false, runtime::Json::error_handler_t::replace); }
}  // namespace

bool GameValidator::isSpecialAction(const std::string& name) {
    return name == ADD_CARDS_ACTION || name == USE_BOOSTER_ACTION || name == UNDO_OPEN_NEXT_DECK_CARD_ACTION ||
           name == UNDO_USE_CARD_ACTION;
}

bool GameValidator::validate(const runtime::Json& fullLog) const {
    // The score rule always holds.
    return validateStart(fullLog) && validateSpecialActions(fullLog) && validateField(fullLog);
}

bool GameValidator::validateStart(const runtime::Json& log) const {
    const runtime::Json* start = firstStart(log);
    // The first start record decides; a log without one, or one that is not an array, fails.
    return start && field(*start, "time") == runtime::Json(startTime_);
}

bool GameValidator::validateSpecialActions(const runtime::Json& log) const {
    // The position carries over between recorded actions, so order counts. With a log of start,
    // booster, ordinary move, undo, the first recorded action is compared with entry 1 and the
    // second with entry 3.
    std::size_t next = 0;
    for (const auto& recorded : specialActions_) {
        const runtime::Json* found = nullptr;
        for (; log.is_array() && next < log.size(); ++next)
            if (isSpecialAction(nameOf(log[next]))) {
                // The index moves on here because the break skips the loop's own increment;
                // without it the next recorded action would meet the same entry again.
                found = &log[next++];
                break;
            }
        if (!found || !sameAction(recorded, *found)) {
            Log::w(LOG_TITLE, "Validate special actions: actions are not equal");
            Log::w(LOG_TITLE, text(recorded));
            Log::w(LOG_TITLE, found ? text(*found) : std::string("null"));
            return false;
        }
    }
    return true;
}

bool GameValidator::validateField(const runtime::Json& log) const {
    const runtime::Json* start = firstStart(log);
    // The empty Json is not an object, so the helper returns its shared null and no reference to
    // the temporary survives.
    const auto& startCards = start ? field(*start, "cards") : field(runtime::Json(), "cards");
    const auto& levelCards = field(level_, "cards");
    if (!start || countOf(startCards) != countOf(levelCards)) {
        Log::w(LOG_TITLE, "Validate field: cards count mismatch");
        return false;
    }
    // Cards are paired by id, so the two lists may be in different orders. The first level card
    // with the id is the one compared.
    for (const auto& card : startCards) {
        const runtime::Json* match = nullptr;
        for (const auto& levelCard : levelCards)
            if (field(levelCard, "id") == field(card, "id")) {
                match = &levelCard;
                break;
            }
        bool equal = match != nullptr;
        if (equal)
            for (const char* key : {"x", "y", "rotate"}) equal = equal && field(*match, key) == field(card, key);
        // The lock counts are compared first, then the ids regardless of order: level locks 1, 2
        // agree with 2, 1, while 1, 3 has the same count but fails because 2 is not found.
        if (equal) equal = countOf(field(*match, "locked_by")) == countOf(field(card, "locked_by"));
        if (!equal) {
            Log::w(LOG_TITLE, "Validate field: cards are not equal");
            Log::w(LOG_TITLE, match ? text(*match) : std::string("null"));
            Log::w(LOG_TITLE, text(card));
            return false;
        }
        const auto& startLocks = field(card, "locked_by");
        for (const auto& id : field(*match, "locked_by")) {
            bool there = false;
            for (const auto& other : startLocks) there = there || other == id;
            if (!there) {
                Log::w(LOG_TITLE, "Validate field: cards locked by mismatch");
                Log::w(LOG_TITLE, text(*match));
                Log::w(LOG_TITLE, text(card));
                return false;
            }
        }
    }
    return true;
}

}  // namespace game
