/*
 * Reads a level's generation rules from JSON and applies them to its card slots. The factory picks
 * the rule class by name, and the applier adds a random fill, sorts by priority and runs each rule
 * over the same cards and pack. Rules that deal touch only plain slots, so the first to reach a
 * slot wins; the type and coins rules rework cards afterwards or draw one themselves. Bad input is
 * skipped with a warning rather than stopping the load. All chance comes from the pack's random
 * source, so the order of rules and draws decides the layout.
 */
#include "game_management/levels/GenerationRules.h"

#include <algorithm>
#include <cmath>

#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"

namespace game {

namespace {

void warn(LevelWarnings* warnings, std::string text) {
    // Null means the caller does not want warnings.
    if (warnings) warnings->push_back(std::move(text));
}

// A whole number >= 0 from a JSON number; nullopt for anything else.
std::optional<uint32_t> wholeUnsigned(const runtime::Json& v) {
    if (!v.is_number()) return std::nullopt;
    // The fraction is cut before the range test, so 2.9 gives 2. The test must come before the
    // cast, since converting a double that does not fit uint32_t is undefined.
    const double d = std::trunc(v.get<double>());
    if (d < 0 || d > 4294967295.0) return std::nullopt;
    return static_cast<uint32_t>(d);
}

// `where()` names the list in a warning; it is called only when there is one.
template <class Where>
std::vector<uint32_t> unsignedList(const runtime::Json& v, const Where& where, LevelWarnings* warnings) {
    std::vector<uint32_t> out;
    // A missing or wrong type gives an empty list without a warning; only bad entries inside a
    // list are reported.
    if (!v.is_array()) return out;
    for (const auto& e : v) {
        // Good entries keep their order, and duplicates stay.
        if (auto n = wholeUnsigned(e)) out.push_back(*n);
        else warn(warnings, where() + ": dropped " + e.dump() + " (not a whole number >= 0)");
    }
    return out;
}

// True for a slot no rule has dealt to yet. Dealing turns it into a UsualCard, which is how later
// dealing rules know to leave it alone.
bool isPlainSlot(const CardPtr& card) { return card && card->kind() == CardKind::Card; }

// The new card is built from the slot before the caller overwrites its pointer, so the slot is
// still alive here.
CardPtr dealUsual(const CardPtr& slot, SuitValue sv) { return std::make_shared<UsualCard>(slot.get(), sv.suit, sv.value); }

// The way back from kindForType(). "TimerCard" and "BombCard" are read as the same kind, so a rule
// read with the first is written with the second.
const char* typeStringOf(CardKind kind) {
    switch (kind) {
        case CardKind::SealedCard: return "SealedCard";
        case CardKind::BombCard: return "BombCard";
        case CardKind::RemoverCard: return "RemoverCard";
        case CardKind::LockedCard: return "LockedCard";
        case CardKind::HunterCard: return "HunterCard";
        case CardKind::VictimCard: return "VictimCard";
        case CardKind::BonusCoinsCard: return "BonusCoinsCard";
        default: return "UsualCard";
    }
}

}  // namespace

// Layer numbers start at 1, which leaves 0 free for a card in no layer.
uint32_t layerNumberOf(uint32_t cardId, const Layers& layers) {
    for (size_t i = 0; i < layers.size(); ++i)
        if (std::find(layers[i].begin(), layers[i].end(), cardId) != layers[i].end()) return uint32_t(i + 1);
    return 0;
}

LayerIndex::LayerIndex(const Layers& layers) {
    for (size_t i = layers.size(); i-- > 0;)
        for (uint32_t id : layers[i]) sorted_.push_back({id, uint32_t(i + 1)});
    // Stable by id, the lowest layer number of an id first: the first layer that lists it wins.
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
}

uint32_t LayerIndex::layerNumberOf(uint32_t cardId) const {
    // Layer numbers start at 1, so (id, 0) sorts before every entry of that id and the search
    // lands on its lowest layer. With id 7 in layers 2 and 3 the entries are (7,2) and (7,3), and
    // the answer is 2.
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(cardId, 0u));
    return it != sorted_.end() && it->first == cardId ? it->second : 0;
}

// Suit and value are used only by the kinds that take them; hunter, victim, lucky and the default
// ignore both.
CardPtr makeCardOfKind(CardKind kind, const Card* base, uint32_t suit, uint32_t value) {
    switch (kind) {
        case CardKind::UsualCard: return std::make_shared<UsualCard>(base, suit, value);
        case CardKind::SealedCard: return std::make_shared<SealedCard>(base, suit, value);
        case CardKind::LockedCard: return std::make_shared<LockedCard>(base, suit, value);
        case CardKind::BombCard: return std::make_shared<BombCard>(base, suit, value);
        case CardKind::RemoverCard: return std::make_shared<RemoverCard>(base, suit, value);
        case CardKind::BonusCoinsCard: return std::make_shared<BonusCoinsCard>(base, suit, value);
        case CardKind::HunterCard: return std::make_shared<HunterCard>(base);
        case CardKind::VictimCard: return std::make_shared<VictimCard>(base);
        case CardKind::LuckyCard: return std::make_shared<LuckyCard>(base);
        // Any other kind becomes a plain slot, copied through JSON from the base, or an empty one
        // when base is null.
        default: return base ? std::make_shared<Card>(base->toObject()) : std::make_shared<Card>();
    }
}

// Value mapping

CardValueMappingRule::CardValueMappingRule(const runtime::Json& data, LevelWarnings* warnings) {
    if (!data.is_array()) {
        // Null stands for absent data and is quietly accepted; any other wrong type is reported.
        if (!data.is_null()) warn(warnings, std::string(NAME) + ".data: not a list, rule left empty");
        return;
    }
    for (const auto& entry : data) {
        auto id = entry.is_object() ? wholeUnsigned(entry.value("card_id", runtime::Json())) : std::nullopt;
        auto value = entry.is_object() ? wholeUnsigned(entry.value("value", runtime::Json())) : std::nullopt;
        // The value test dereferences the optional, so the two presence tests must stay in front
        // of it.
        if (!id || !value || *value < 1 || *value > 13) {
            warn(warnings, std::string(NAME) + ".data: dropped " + entry.dump() + " (needs a card_id and a value 1 to 13)");
            continue;
        }
        // With two entries for one card the later one wins.
        mapping_[*id] = *value;
    }
}

void CardValueMappingRule::addMapping(uint32_t cardId, uint32_t value) {
    // 0 means "no mapping" here and in valueForCard(), so storing it would be the same as erasing.
    // The range 1 to 13 is checked only when reading JSON.
    if (value == 0) mapping_.erase(cardId);
    else mapping_[cardId] = value;
}

uint32_t CardValueMappingRule::valueForCard(uint32_t cardId) const {
    auto it = mapping_.find(cardId);
    return it == mapping_.end() ? 0 : it->second;
}

void CardValueMappingRule::apply(CardsDeck& deck, CardList& cards, const Layers&) {
    for (auto& card : cards) {
        if (!isPlainSlot(card)) continue;
        const uint32_t value = valueForCard(card->id());
        if (value == 0) continue;
        // The draw fails when the current pack has no card of that value left. The slot then takes
        // the next card instead, so a mapping is a preference and not a guarantee.
        auto drawn = deck.nextCardWithValue(value);
        card = dealUsual(card, drawn ? *drawn : deck.nextCard());
    }
}

runtime::Json CardValueMappingRule::toObject() const {
    runtime::Json data = runtime::Json::array();
    for (const auto& [id, value] : mapping_) data.push_back({{"card_id", id}, {"value", value}});
    return {{"ruleName", NAME}, {"data", data}};
}

// Ranges

std::vector<uint32_t> CardRangeRuleComponent::selectValues(runtime::IRandomSource& random) const {
    std::vector<uint32_t> left = CardValue::VALUES();
    // One draw is walked through the ranges. Take {1,2,3} at 0.5 and {4,5} at 0.3: r = 0.7 passes
    // the first, leaves 0.2, and picks {4,5}. With r = 0.9 it passes both, and the result is every
    // value except 1 to 5.
    double r = random.nextDouble();
    for (const auto& range : ranges_) {
        // Returns the list as configured, which may be empty; apply() then turns to the default
        // component.
        if (range.probability >= r) return range.cardValues;
        r -= range.probability;
        left.erase(std::remove_if(left.begin(), left.end(), [&](uint32_t v) {
            return std::find(range.cardValues.begin(), range.cardValues.end(), v) != range.cardValues.end();
        }), left.end());
    }
    // Reached when the probabilities add up to less than the draw: the share left over goes to the
    // values no range named. With no ranges at all, that is every value.
    return left;
}

runtime::Json CardRangeRuleComponent::toObject() const {
    runtime::Json ranges = runtime::Json::array();
    for (const auto& range : ranges_) ranges.push_back({{"card_values", range.cardValues}, {"probability", range.probability}});
    return {{"layers", layers_}, {"card_ranges", ranges}};
}

CardRangesRule::CardRangesRule(const runtime::Json& data, LevelWarnings* warnings) {
    if (!data.is_array()) {
        if (!data.is_null()) warn(warnings, std::string(NAME) + ".data: not a list, rule left empty");
        return;
    }
    for (size_t i = 0; i < data.size(); ++i) {
        const auto& c = data[i];
        // Builds the text only when called, so a clean rule costs no string work.
        const auto where = [i] { return std::string(NAME) + ".data[" + std::to_string(i) + "]"; };
        // The list must be present, but it may be empty: that marks the default component.
        if (!c.is_object() || !c.contains("layers") || !c["layers"].is_array()) {
            warn(warnings, where() + ": dropped (a component needs a \"layers\" list)");
            continue;
        }
        std::vector<CardRange> ranges;
        if (auto it = c.find("card_ranges"); it != c.end() && it->is_array()) {
            for (const auto& r : *it) {
                // Skipped without a warning, unlike a component that is not an object.
                if (!r.is_object()) continue;
                CardRange range;
                range.cardValues = unsignedList(r.value("card_values", runtime::Json()),
                                                [&where] { return where() + ".card_values"; }, warnings);
                const auto p = r.value("probability", runtime::Json());
                // A missing probability counts as 0, yet the range's values are still taken out of
                // the leftover set.
                range.probability = p.is_number() ? p.get<double>() : 0.0;
                ranges.push_back(std::move(range));
            }
        }
        addComponent(CardRangeRuleComponent(unsignedList(c["layers"], [&where] { return where() + ".layers"; }, warnings), std::move(ranges)));
    }
}

void CardRangesRule::addComponent(const CardRangeRuleComponent& component) {
    // There is one default, so a later component with no layers replaces an earlier one.
    if (component.layers().empty()) default_ = component;
    else layerComponents_.push_back(component);
}

void CardRangesRule::reset() {
    default_.reset();
    layerComponents_.clear();
}

void CardRangesRule::apply(CardsDeck& deck, CardList& cards, const Layers& layers) {
    // Built once per run, so each card costs a binary search instead of a scan through the layers.
    const LayerIndex index(layers);
    for (auto& card : cards) {
        if (!isPlainSlot(card)) continue;
        const uint32_t layer = index.layerNumberOf(card->id());
        std::vector<uint32_t> set;
        for (const auto& component : layerComponents_) {
            const auto& ls = component.layers();
            // The first component that lists the layer decides; later ones for the same layer are
            // not tried. A card in no layer has number 0.
            if (std::find(ls.begin(), ls.end(), layer) != ls.end()) {
                set = component.selectValues(deck.random());
                break;
            }
        }
        // Also used when the layer's component chose an empty list, in which case the card
        // consumes two random numbers.
        if (set.empty() && default_) set = default_->selectValues(deck.random());
        std::optional<SuitValue> drawn;
        if (!set.empty()) drawn = deck.nextCardWithValueIn(set);
        // With no usable set, or none of its values left in the pack, the slot still gets a card.
        card = dealUsual(card, drawn ? *drawn : deck.nextCard());
    }
}

runtime::Json CardRangesRule::toObject() const {
    runtime::Json data = runtime::Json::array();
    if (default_) data.push_back(default_->toObject());
    for (const auto& component : layerComponents_) data.push_back(component.toObject());
    return {{"ruleName", NAME}, {"data", data}};
}

// Random fill

void RandomFillRule::apply(CardsDeck& deck, CardList& cards, const Layers&) {
    // Deals to whatever is still plain, so a value or range rule that runs after this one finds
    // nothing to do. Null entries stay null.
    for (auto& card : cards)
        if (isPlainSlot(card)) card = dealUsual(card, deck.nextCard());
}

// Type mapping

std::optional<CardKind> CardTypeMappingRule::kindForType(const std::string& type) {
    static const std::map<std::string, CardKind> kinds{
        {"UsualCard", CardKind::UsualCard},   {"SealedCard", CardKind::SealedCard},
        {"TimerCard", CardKind::BombCard},    {"BombCard", CardKind::BombCard},
        {"RemoverCard", CardKind::RemoverCard}, {"LockedCard", CardKind::LockedCard},
        {"HunterCard", CardKind::HunterCard}, {"VictimCard", CardKind::VictimCard},
        {"BonusCoinsCard", CardKind::BonusCoinsCard}};
    auto it = kinds.find(type);
    // Lucky cards are not in the table, so that name is refused like any unknown one.
    if (it == kinds.end()) return std::nullopt;
    return it->second;
}

CardTypeMappingRule::CardTypeMappingRule(const runtime::Json& data, LevelWarnings* warnings) {
    if (!data.is_array()) {
        if (!data.is_null()) warn(warnings, std::string(NAME) + ".data: not a list, rule left empty");
        return;
    }
    for (const auto& entry : data) {
        auto id = entry.is_object() ? wholeUnsigned(entry.value("card_id", runtime::Json())) : std::nullopt;
        const auto type = entry.is_object() ? entry.value("type", runtime::Json()) : runtime::Json();
        auto kind = type.is_string() ? kindForType(type.get<std::string>()) : std::nullopt;
        if (!id || !kind) {
            warn(warnings, std::string(NAME) + ".data: ignored " + entry.dump() + " (needs a card_id and a known type)");
            continue;
        }
        addMapping(*id, *kind);
    }
}

void CardTypeMappingRule::addMapping(uint32_t cardId, CardKind kind) {
    // A usual card needs no mapping, as dealing already gives it. A later "UsualCard" entry
    // therefore cancels an earlier one for the same card.
    if (kind == CardKind::UsualCard) mapping_.erase(cardId);
    else mapping_[cardId] = kind;
}

void CardTypeMappingRule::apply(CardsDeck& deck, CardList& cards, const Layers&) {
    for (auto& card : cards) {
        if (!card) continue;
        auto it = mapping_.find(card->id());
        if (it == mapping_.end()) continue;
        const CardKind kind = it->second;
        // Null when the slot has no suit and value to carry over, for example a plain slot that
        // was never dealt.
        auto usual = std::dynamic_pointer_cast<UsualCard>(card);
        if (kind == CardKind::HunterCard || kind == CardKind::VictimCard) {
            // Hunter and victim cards carry no suit or value, so the dealt card returns to the
            // pack and will be its next draw.
            if (usual) deck.moveCardBack(usual->suit(), usual->value());
            card = makeCardOfKind(kind, card.get(), 0, 0);
        } else {
            // A dealt 9 that becomes a sealed card stays that same 9; a slot without a card draws
            // one from the pack now.
            SuitValue sv = usual ? SuitValue{usual->suit(), usual->value()} : deck.nextCard();
            // Built from the slot's base form: a usual card keeps suit and value.
            Card base(card->id(), card->x(), card->y(), card->rotate(), card->lockedBy());
            card = makeCardOfKind(kind, &base, sv.suit, sv.value);
        }
    }
}

runtime::Json CardTypeMappingRule::toObject() const {
    runtime::Json data = runtime::Json::array();
    for (const auto& [id, kind] : mapping_) data.push_back({{"card_id", id}, {"type", typeStringOf(kind)}});
    return {{"ruleName", NAME}, {"data", data}};
}

// Coins card

CoinsCardRule::CoinsCardRule(const runtime::Json& data, const Layers& levelLayers, LevelWarnings* warnings) {
    if (!data.is_object()) {
        if (!data.is_null()) warn(warnings, std::string(NAME) + ".data: not an object, rule never fires");
        return;
    }
    const auto p = data.value("probability", runtime::Json());
    probability = p.is_number() ? p.get<double>() : 0.0;
    for (uint32_t layer : unsignedList(data.value("layers", runtime::Json()), [] { return std::string(NAME) + ".layers"; }, warnings)) {
        // Layers are numbered from 1, hence the - 1. Only layers with cards are kept, so the
        // random pick in apply() has something to choose from.
        if (layer >= 1 && layer <= levelLayers.size() && !levelLayers[layer - 1].empty()) layers.push_back(layer);
        else warn(warnings, std::string(NAME) + ".layers: skipped layer " + std::to_string(layer) + " (no such layer, or it is empty)");
    }
}

void CoinsCardRule::apply(CardsDeck& deck, CardList& cards, const Layers& levelLayers) {
    // Leaves before any draw, so a rule without layers does not shift the random numbers of the
    // rules after it.
    if (layers.empty()) return;
    // First of up to three draws: whether to fire, which layer, which card. With the strict
    // comparison a probability of 0 does not fire even on a draw of 0.
    if (!(deck.random().nextDouble() < probability)) return;
    const uint32_t layer = layers[deck.random().below(uint32_t(layers.size()))];
    // Checked again because this call may get other layers than the constructor saw, and the pick
    // below needs a non-empty list.
    if (layer < 1 || layer > levelLayers.size() || levelLayers[layer - 1].empty()) return;
    const auto& ids = levelLayers[layer - 1];
    const uint32_t id = ids[deck.random().below(uint32_t(ids.size()))];
    for (auto& card : cards) {
        if (!card || card->id() != id) continue;
        // If the picked card is already special, it stays as it is and no other card is tried, so
        // such a round has no coins card from this rule.
        if (card->kind() == CardKind::UsualCard) {
            auto usual = std::static_pointer_cast<UsualCard>(card);
            // Suit and value carry over, so the pack is not touched.
            card = std::make_shared<BonusCoinsCard>(usual.get(), usual->suit(), usual->value());
        }
        return;
    }
}

runtime::Json CoinsCardRule::toObject() const {
    return {{"ruleName", NAME}, {"data", {{"probability", probability}, {"layers", layers}}}};
}

// Factory and applier

GenerationRulePtr GenerationRulesFactory::createRule(const runtime::Json& rule, const Layers& levelLayers,
                                                     LevelWarnings* warnings) {
    const auto name = rule.is_object() ? rule.value("ruleName", runtime::Json()) : runtime::Json();
    const auto data = rule.is_object() ? rule.value("data", runtime::Json()) : runtime::Json();
    const std::string n = name.is_string() ? name.get<std::string>() : std::string();
    if (n == CardValueMappingRule::NAME) return std::make_shared<CardValueMappingRule>(data, warnings);
    if (n == CardRangesRule::NAME) return std::make_shared<CardRangesRule>(data, warnings);
    if (n == CardTypeMappingRule::NAME) return std::make_shared<CardTypeMappingRule>(data, warnings);
    if (n == CoinsCardRule::NAME) return std::make_shared<CoinsCardRule>(data, levelLayers, warnings);
    // Rules that read bad data are still returned, possibly empty; only an unknown name gives
    // null, which applyRules() skips.
    warn(warnings, "generation_rules: skipped a rule with unknown ruleName " + name.dump());
    return nullptr;
}

CardList& GenerateRulesApplier::applyRules(CardsDeck& deck, CardList& cards, const Layers& layers,
                                           const std::vector<GenerationRulePtr>& rules) {
    // Always included, so every plain slot ends up with a card even when the level has no rules.
    std::vector<GenerationRulePtr> all{std::make_shared<RandomFillRule>()};
    for (const auto& rule : rules)
        if (rule) all.push_back(rule);
    // Lower priority runs first. The sort is stable, so rules of equal priority keep the level's
    // order, with the random fill ahead of them.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
    // The rules change the caller's list in place and share one pack, so a card dealt by one is
    // gone for the next.
    for (const auto& rule : all) rule->apply(deck, cards, layers);
    return cards;
}

}  // namespace game
