/*
 * Turns a level's JSON text into a LevelData and writes it back as JSON. Parsing goes through
 * fromText to the constructor, which reads the sections in a fixed order: covers are checked once
 * the card ids are known, and the generation rules receive the finished layers. Fields of an
 * unusable type mostly throw LevelFileError, while bad values inside a usable field are mostly
 * dropped or clamped and noted in warnings_. toObject writes the resulting values, so defaults and
 * repairs show up in its output.
 */
#include "game_management/levels/LevelData.h"

#include "model/EngineLog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace game {

namespace {

std::string typeName(const runtime::Json& v) { return v.type_name(); }

// A number from the file, or nullopt when the key is missing or counts as false
// (null, false, 0). Anything else but a number cannot be used.
std::optional<double> readNumber(const runtime::Json& o, const std::string& key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) return std::nullopt;
    // true ends here and throws, although false counts as missing.
    if (!it->is_number()) throw LevelFileError(key, "expected a number, got " + typeName(*it));
    const double d = it->get<double>();
    if (d == 0) return std::nullopt;
    return d;
}

// Scales before truncating: 1.5 at scale 1000 gives 1500, while 0.0004 gives 0 and falls back to
// def. def itself is returned unscaled.
uint32_t readUnsigned(const runtime::Json& o, const std::string& key, uint32_t def, double scale, LevelWarnings& w) {
    auto d = readNumber(o, key);
    if (!d) return def;
    const double v = std::trunc(*d * scale);
    // At scale 1, -0.5 truncates to negative zero, which is not below 0, so it takes the default
    // without a warning.
    if (v < 0) {
        w.push_back(key + ": negative value " + std::to_string(*d) + " clamped, default used");
        return def;
    }
    if (v == 0) return def;
    if (v > 2147483647.0) {
        w.push_back(key + ": value too large, clamped");
        return 2147483647u;
    }
    return static_cast<uint32_t>(v);
}

// Keeps negative values, unlike readUnsigned, and clamps to the 32-bit range without a warning.
// Both 0 and 0.7 end as def.
int32_t readSigned(const runtime::Json& o, const std::string& key, int32_t def) {
    auto d = readNumber(o, key);
    if (!d) return def;
    const double v = std::clamp(std::trunc(*d), -2147483648.0, 2147483647.0);
    return v == 0 ? def : static_cast<int32_t>(v);
}

// A missing key and null both give nullptr, so the caller can tell them from an empty list. The
// pointer refers into o and is valid only as long as o is.
const runtime::Json* findList(const runtime::Json& o, const std::string& key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw LevelFileError(key, "expected a list, got " + typeName(*it));
    return &*it;
}

const runtime::Json& member(const runtime::Json& o, const char* key) {
    // A static null gives the missing case something lasting to refer to; cutSigned then reads it
    // as 0.
    static const runtime::Json none;
    auto it = o.find(key);
    return it == o.end() ? none : *it;
}

std::string cardPlace(std::size_t i) { return "cards[" + std::to_string(i) + "]"; }

// A member of card `card`: a number cut to 32 bits, or 0 when absent.
int32_t cutSigned(const runtime::Json& v, std::size_t card, const char* key) {
    if (v.is_null()) return 0;
    if (!v.is_number()) throw LevelFileError(cardPlace(card) + key, "expected a number, got " + typeName(v));
    // The clamp must come before the cast, since converting an out-of-range double to int32_t is
    // undefined.
    return static_cast<int32_t>(std::clamp(std::trunc(v.get<double>()), -2147483648.0, 2147483647.0));
}

bool isWholeDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<uint32_t> LevelData::positionNumber(const std::string& text) {
    if (!isWholeDigits(text)) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        n = n * 10 + uint64_t(c - '0');
        // Testing after each digit keeps n within the limit before the next multiplication, so a
        // very long number is refused rather than wrapped. Leading zeros are fine: "007" gives 7.
        if (n > MAX_KEY_CARD_POSITION) return std::nullopt;
    }
    return uint32_t(n);
}

// Used whole when the file has no bonus_cards. An object in the file replaces it entirely; keys
// missing there are not filled in from here.
runtime::Json LevelData::defaultBonusCardsData() {
    return {{"probability", 0.01},          {"golden_card", 0.2},          {"flower_card", 0.2},
            {"hurricane_card", 0.2},        {"red_hurricane_card", 0.2},   {"black_hurricane_card", 0.2}};
}

LevelData LevelData::fromText(const std::string& text) {
    runtime::JsonError error;
    const std::optional<runtime::Json> j = runtime::parseJson(text, &error);
    if (!j) {
        // Line and column (both from 1) of the byte where reading stopped, as an editor shows them.
        size_t line = 1, column = 1;
        for (size_t i = 0; i < error.offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                // UTF-8 continuation bytes (10xxxxxx) do not reach this, so a two-byte letter
                // moves the column by one.
                ++column;
            }
        }
        throw LevelFileError("(file)", "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                                           " (byte " + std::to_string(error.offset) + "): " + error.message);
    }
    return LevelData(*j);
}

LevelData::LevelData(const runtime::Json& file) {
    if (!file.is_object()) throw LevelFileError("(file)", "expected an object, got " + typeName(file));
    LevelWarnings& w = warnings_;

    // The 60 default is applied after the multiplication: a file without a time
    // gets 60 ms, which is what the server expects to see written back.
    time_ = readUnsigned(file, "time_ss", 60, 1000.0, w);
    price_.setValue(readUnsigned(file, "price", 100, 1, w));
    maxScore_.setValue(readUnsigned(file, "max_score", 1000, 1, w));
    // A number works as a flag too: 0 is false, anything else true. A missing or null value leaves
    // isHard_ at its initial value.
    if (auto it = file.find("is_hard"); it != file.end() && !it->is_null()) {
        if (!it->is_boolean() && !it->is_number()) throw LevelFileError("is_hard", "expected a Boolean, got " + typeName(*it));
        isHard_ = it->is_boolean() ? it->get<bool>() : it->get<double>() != 0;
    }
    uint32_t deckCards = readUnsigned(file, "deck_cards_count", 1, 1, w);
    // readUnsigned has already turned 0 into 1, so only the upper end needs a check.
    if (deckCards > MAX_DECK_CARDS) {
        w.push_back("deck_cards_count: " + std::to_string(deckCards) + " is more than " + std::to_string(MAX_DECK_CARDS) +
                    ", clamped");
        deckCards = MAX_DECK_CARDS;
    }
    deckCardsCount_.setValue(deckCards);
    goodGameBonus_.setValue(readSigned(file, "good_game_bonus", 1));
    cardsPriceOnFinish_ = readUnsigned(file, "cards_price_on_finish", 1, 1, w);
    smBonus_.setValue(readSigned(file, "sm_bonus", 1));

    // Card slots: ids must be whole numbers >= 0 and unique; later duplicates are dropped.
    std::set<uint32_t> ids;
    if (auto cards = findList(file, "cards")) {
        for (size_t i = 0; i < cards->size(); ++i) {
            const auto& c = (*cards)[i];
            // Where the card stands is put into words only for a warning or an error.
            const auto where = [i] { return cardPlace(i); };
            // Counts the cards kept, not the entries read, so dropped duplicates do not use up the
            // limit. Entries past this point are not checked at all.
            if (cards_.size() == MAX_FIELD_CARDS) {
                w.push_back("cards: more than " + std::to_string(MAX_FIELD_CARDS) + " cards, the " +
                            std::to_string(cards->size() - i) + " from " + where() + " on are dropped");
                break;
            }
            if (!c.is_object()) throw LevelFileError(where(), "expected a card object, got " + typeName(c));
            auto idIt = c.find("id");
            if (idIt == c.end() || !idIt->is_number()) throw LevelFileError(where() + ".id", "missing or not a number");
            // Truncated before the range check: 7.9 becomes id 7 and then clashes with a plain 7,
            // and -0.5 becomes 0.
            const double idValue = std::trunc(idIt->get<double>());
            if (idValue < 0 || idValue > 4294967295.0) {
                w.push_back(where() + ".id: " + idIt->dump() + " is not a valid id, card dropped");
                continue;
            }
            const uint32_t id = static_cast<uint32_t>(idValue);
            // The first card with an id wins. The set is used again below to check covers.
            if (!ids.insert(id).second) {
                w.push_back(where() + ".id: duplicate id " + std::to_string(id) + ", card dropped");
                continue;
            }
            std::vector<uint32_t> lockedBy;
            if (auto lb = c.find("locked_by"); lb != c.end() && !lb->is_null()) {
                if (!lb->is_array()) throw LevelFileError(where() + ".locked_by", "expected a list, got " + typeName(*lb));
                for (const auto& cover : *lb) {
                    // No card has more distinct covers than the field has cards.
                    if (lockedBy.size() == MAX_FIELD_CARDS) {
                        w.push_back(where() + ".locked_by: more than " + std::to_string(MAX_FIELD_CARDS) + " covers, the rest dropped");
                        break;
                    }
                    if (!cover.is_number() || std::trunc(cover.get<double>()) < 0) {
                        w.push_back(where() + ".locked_by: dropped " + cover.dump() + " (not an id)");
                        continue;
                    }
                    // An oversized id is clamped so the cast stays defined; the check after this
                    // loop drops it unless a card really has id 4294967295.
                    const uint32_t coverId = static_cast<uint32_t>(std::min(std::trunc(cover.get<double>()), 4294967295.0));
                    // Repeats are skipped without a warning, and the file's order is kept.
                    if (std::find(lockedBy.begin(), lockedBy.end(), coverId) == lockedBy.end()) lockedBy.push_back(coverId);
                }
            }
            cards_.push_back(std::make_shared<Card>(id, cutSigned(member(c, "x"), i, ".x"), cutSigned(member(c, "y"), i, ".y"),
                                                    cutSigned(member(c, "rotate"), i, ".rotate"), std::move(lockedBy)));
        }
        // A cover naming no card (or the card itself) would keep the card covered for good.
        for (auto& card : cards_) {
            // This needs a second pass because a cover may name a card that comes later in the
            // file. With cards 1 and 2, a locked_by of [1, 2, 9] on card 1 is cut to [2].
            std::vector<uint32_t> kept;
            for (uint32_t cover : card->lockedBy()) {
                if (cover != card->id() && ids.count(cover)) kept.push_back(cover);
                else w.push_back("cards: locked_by of card " + std::to_string(card->id()) + " names no other card (" +
                                 std::to_string(cover) + "), dropped");
            }
            card->setLockedBy(std::move(kept));
        }
    }

    if (auto layers = findList(file, "layers")) {
        for (size_t i = 0; i < layers->size(); ++i) {
            const auto& layer = (*layers)[i];
            const auto where = [i] { return "layers[" + std::to_string(i) + "]"; };
            if (!layer.is_array()) throw LevelFileError(where(), "expected a list of card ids, got " + typeName(layer));
            // Ids here are not matched against cards_, and repeats stay in the list.
            std::vector<uint32_t> list;
            for (const auto& id : layer) {
                if (!id.is_number() || std::trunc(id.get<double>()) < 0) {
                    w.push_back(where() + ": dropped " + id.dump() + " (not an id)");
                    continue;
                }
                list.push_back(static_cast<uint32_t>(std::min(std::trunc(id.get<double>()), 4294967295.0)));
            }
            // Empty layers are kept too, because layer numbers count by position and dropping one
            // would shift those after it.
            layers_.push_back(std::move(list));
        }
    }
    // Guarantees at least one layer, even for a file that lists none.
    if (layers_.empty()) layers_.emplace_back();

    // Must follow the layers, since CoinsCardRule checks its layer numbers against them. A rule of
    // unknown kind comes back as null and is skipped.
    if (auto rules = findList(file, "generation_rules")) {
        for (const auto& rule : *rules)
            if (auto r = GenerationRulesFactory::createRule(rule, layers_, &w)) generationRules_.push_back(r);
    }

    if (auto it = file.find("bonus_cards"); it != file.end() && !it->is_null()) {
        if (!it->is_object()) throw LevelFileError("bonus_cards", "expected an object, got " + typeName(*it));
        // Stored as it stands; the keys and values inside are not checked here.
        bonusCardsData_ = *it;
    } else {
        bonusCardsData_ = defaultBonusCardsData();
    }

    if (auto it = file.find("key_card_position"); it != file.end() && !it->is_null()) {
        // A value that is not a string also becomes empty text, but it still ends in a warning
        // below, while an empty string quietly means no key card.
        const std::string text = it->is_string() ? it->get<std::string>() : std::string();
        std::vector<std::string> parts;
        size_t start = 0;
        // Splits at each dash and keeps empty pieces: "3-7" gives two parts, "5" gives one, and
        // "3-" gives a blank second part that isWholeDigits refuses.
        while (true) {
            const size_t dash = text.find('-', start);
            parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
            if (dash == std::string::npos) break;
            start = dash + 1;
        }
        const bool wellFormed = it->is_string() && (parts.size() == 1 || parts.size() == 2) &&
                                std::all_of(parts.begin(), parts.end(), isWholeDigits);
        // A single part serves as both ends, so "5" passes the a <= b test, while "7-3" fails it.
        // The text parts are what gets stored, so leading zeros survive.
        std::vector<uint32_t> numbers;
        if (wellFormed)
            for (const auto& part : parts)
                if (auto n = positionNumber(part)) numbers.push_back(*n);
        // The digits were checked already, so a shortfall here means positionNumber found a part
        // too large.
        if (wellFormed && numbers.size() != parts.size())
            w.push_back("key_card_position: " + it->dump() + " names a position past " + std::to_string(MAX_KEY_CARD_POSITION) +
                        ", no key card");
        else if (wellFormed && numbers.front() <= numbers.back())
            keyCardPosition_ = parts;
        else if (!(it->is_string() && text.empty()))
            w.push_back("key_card_position: " + it->dump() + " is not \"a-b\" with whole numbers a <= b, no key card");
    }

    // An empty list leaves the level without boosters; only a missing or null one brings in the
    // three defaults.
    if (auto boosters = findList(file, "boosters")) {
        for (const auto& id : *boosters) {
            if (id.is_string()) availableBoosters_.push_back(id.get<std::string>());
            else w.push_back("boosters: dropped " + id.dump() + " (not a booster id)");
        }
    } else {
        availableBoosters_ = {"HunterVictimCardRemover", "SealedCardRemover", "TimerCardRemover"};
    }
    // Puts ids without "Remover" first and keeps the order inside both groups: A-Remover, B, C
    // becomes B, C, A-Remover.
    std::stable_partition(availableBoosters_.begin(), availableBoosters_.end(),
                          [](const std::string& id) { return id.find("Remover") == std::string::npos; });
    // Warnings echo the file: each is cut, said once, and the list is bounded.
    EngineLog::tidy(warnings_, MAX_WARNINGS);
}

// Linear search; the constructor keeps ids unique, so the first match is the only one from the
// file.
CardPtr LevelData::getCardById(uint32_t id) const {
    for (const auto& card : cards_)
        if (card->id() == id) return card;
    return nullptr;
}

// The index counts kept cards, so it can be lower than the card's place in the file when earlier
// entries were dropped.
int LevelData::getCardIndexById(uint32_t id) const {
    for (size_t i = 0; i < cards_.size(); ++i)
        if (cards_[i]->id() == id) return int(i);
    return -1;
}

// Writes the mended state: dropped cards are absent, boosters appear in their regrouped order, and
// warnings are not included.
runtime::Json LevelData::toObject() const {
    runtime::Json o;
    // Back from milliseconds to seconds: the default of 60 is written as 0.06.
    o["time_ss"] = time_ / 1000.0;
    o["price"] = price();
    o["max_score"] = maxScore();
    o["is_hard"] = isHard_;
    o["deck_cards_count"] = deckCardsCount();
    o["good_game_bonus"] = goodGameBonus();
    o["cards_price_on_finish"] = cardsPriceOnFinish_;
    o["sm_bonus"] = smBonus();
    runtime::Json cards = runtime::Json::array();
    for (const auto& card : cards_) cards.push_back(card->toObject());
    o["cards"] = cards;
    o["layers"] = layers_;
    runtime::Json rules = runtime::Json::array();
    for (const auto& rule : generationRules_) rules.push_back(rule->toObject());
    o["generation_rules"] = rules;
    o["boosters"] = availableBoosters_;
    o["bonus_cards"] = bonusCardsData_;
    std::string key;
    // Rejoins the parts, so "3" and "7" give "3-7". Without a key card the result is an empty
    // string, which the constructor reads back without a warning.
    for (size_t i = 0; i < keyCardPosition_.size(); ++i) key += (i ? "-" : "") + keyCardPosition_[i];
    o["key_card_position"] = key;
    return o;
}

}  // namespace game
