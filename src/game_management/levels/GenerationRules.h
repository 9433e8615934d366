#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_management/game/core/cards/Card.h"
#include "game_management/levels/CardsDeck.h"
#include "runtime/Json.h"

namespace game {

using CardList = std::vector<CardPtr>;
using Layers = std::vector<std::vector<uint32_t>>;
// Problems found in a level file that were mended (dropped or clamped) rather than refused.
using LevelWarnings = std::vector<std::string>;

// 1 + the index of the first layer that lists the id; 0 when none does.
uint32_t layerNumberOf(uint32_t cardId, const Layers& layers);

// The same answer from a table built once, for looking up many cards.
class LayerIndex {
public:
    explicit LayerIndex(const Layers& layers);
    uint32_t layerNumberOf(uint32_t cardId) const;

private:
    std::vector<std::pair<uint32_t, uint32_t>> sorted_;  // (card id, layer number), by id
};

// One rule of the deal: turns card slots into dealt cards.
class IGenerationRule {
public:
    virtual ~IGenerationRule() = default;
    virtual const char* name() const = 0;
    // The order in which rules of different kinds are applied (lower first).
    virtual int priority() const = 0;
    virtual void apply(CardsDeck& cardsDeck, CardList& cards, const Layers& layers) = 0;
    virtual runtime::Json toObject() const = 0;
};
using GenerationRulePtr = std::shared_ptr<IGenerationRule>;

// Fixed values for given slots.
class CardValueMappingRule : public IGenerationRule {
public:
    static constexpr const char* NAME = "CardValueMappingRule";
    CardValueMappingRule() = default;
    CardValueMappingRule(const runtime::Json& data, LevelWarnings* warnings);
    const char* name() const override { return NAME; }
    int priority() const override { return 1; }
    void addMapping(uint32_t cardId, uint32_t value);
    uint32_t valueForCard(uint32_t cardId) const;
    void apply(CardsDeck& cardsDeck, CardList& cards, const Layers& layers) override;
    runtime::Json toObject() const override;

private:
    std::map<uint32_t, uint32_t> mapping_;
};

struct CardRange {
    std::vector<uint32_t> cardValues;
    double probability = 0;
};

// Value ranges with their chances, for the slots of some layers.
class CardRangeRuleComponent {
public:
    CardRangeRuleComponent() = default;
    CardRangeRuleComponent(std::vector<uint32_t> layers, std::vector<CardRange> ranges)
        : layers_(std::move(layers)), ranges_(std::move(ranges)) {}
    // Draws one value set; empty when nothing is left of the full list.
    std::vector<uint32_t> selectValues(runtime::IRandomSource& random) const;
    runtime::Json toObject() const;
    const std::vector<uint32_t>& layers() const { return layers_; }
    const std::vector<CardRange>& ranges() const { return ranges_; }

private:
    std::vector<uint32_t> layers_;
    std::vector<CardRange> ranges_;
};

class CardRangesRule : public IGenerationRule {
public:
    static constexpr const char* NAME = "CardRangesRule";
    CardRangesRule() = default;
    CardRangesRule(const runtime::Json& data, LevelWarnings* warnings);
    const char* name() const override { return NAME; }
    int priority() const override { return 2; }
    void addComponent(const CardRangeRuleComponent& component);
    void reset();
    const std::optional<CardRangeRuleComponent>& defaultComponent() const { return default_; }
    const std::vector<CardRangeRuleComponent>& layerComponents() const { return layerComponents_; }
    void apply(CardsDeck& cardsDeck, CardList& cards, const Layers& layers) override;
    runtime::Json toObject() const override;

private:
    std::optional<CardRangeRuleComponent> default_{CardRangeRuleComponent{}};
    std::vector<CardRangeRuleComponent> layerComponents_;
};

// Every slot left plain gets the next card of the pack.
class RandomFillRule : public IGenerationRule {
public:
    static constexpr const char* NAME = "RandomFillRule";
    const char* name() const override { return NAME; }
    int priority() const override { return 3; }
    void apply(CardsDeck& cardsDeck, CardList& cards, const Layers& layers) override;
    runtime::Json toObject() const override { return {{"ruleName", NAME}}; }
};

// Special kinds for given slots.
class CardTypeMappingRule : public IGenerationRule {
public:
    static constexpr const char* NAME = "CardTypeMappingRule";
    CardTypeMappingRule() = default;
    CardTypeMappingRule(const runtime::Json& data, LevelWarnings* warnings);
    const char* name() const override { return NAME; }
    int priority() const override { return 4; }
    // CardKind::UsualCard removes the mapping.
    void addMapping(uint32_t cardId, CardKind kind);
    void apply(CardsDeck& cardsDeck, CardList& cards, const Layers& layers) override;
    runtime::Json toObject() const override;
    // The kind a "type" string makes; nullopt for an unknown string.
    static std::optional<CardKind> kindForType(const std::string& type);

private:
    std::map<uint32_t, CardKind> mapping_;
};

// At most one coins card, on a random slot of the listed layers.
class CoinsCardRule : public IGenerationRule {
public:
    static constexpr const char* NAME = "CoinsCardRule";
    CoinsCardRule() = default;
    // Layer numbers that name no layer of `levelLayers` are dropped with a warning.
    CoinsCardRule(const runtime::Json& data, const Layers& levelLayers, LevelWarnings* warnings);
    const char* name() const override { return NAME; }
    int priority() const override { return 5; }
    double probability = 0;  // a missing value never fires
    std::vector<uint32_t> layers;
    void apply(CardsDeck& cardsDeck, CardList& cards, const Layers& levelLayers) override;
    runtime::Json toObject() const override;
};

struct GenerationRulesFactory {
    // The rule named by "ruleName", or none (with a warning) when no kind matches.
    static GenerationRulePtr createRule(const runtime::Json& rule, const Layers& levelLayers, LevelWarnings* warnings);
};

struct GenerateRulesApplier {
    // A random fill plus the level's rules, by priority; replaces list entries in place.
    static CardList& applyRules(CardsDeck& cardsDeck, CardList& cards, const Layers& layers,
                                const std::vector<GenerationRulePtr>& rules);
};

// Makes a card of the given kind from a slot (suit and value for the suited kinds).
CardPtr makeCardOfKind(CardKind kind, const Card* base, uint32_t suit, uint32_t value);

}  // namespace game
