/*
 * Builds a level file in memory and plays one round of it for tests. levelText turns a short card
 * list into JSON; Round parses that text, sets the deck, prepares the model and starts it, so a
 * test receives a round already running. Events reach the record lists through the bus, while the
 * readers take the action log and the open deck card straight from the model.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/GameModel.h"
#include "player/Player.h"

namespace game::testing {

// One round on the manual clock with a bus that records the event types posted.
// Field cards are given as (id, value or 0, kind or "", covers); the deck as
// the preset values served first.
struct FieldCard {
    uint32_t id;
    uint32_t value;
    std::string type;
    // Ids of the cards lying on this one. They are written as locked_by, so an empty list means
    // the card starts open.
    std::vector<uint32_t> covers;
    // Counts from 1, since levelText files the card under index layer - 1.
    uint32_t layer = 1;
};

inline std::string levelText(const std::vector<FieldCard>& cards, const std::string& extra = "") {
    runtime::Json file{{"price", 100}, {"sm_bonus", 2728}, {"deck_cards_count", 10}, {"max_score", 5000},
                       {"bonus_cards", {{"probability", 0}}}};
    runtime::Json list = runtime::Json::array(), values = runtime::Json::array(), types = runtime::Json::array();
    std::vector<std::vector<uint32_t>> layers;
    for (const auto& c : cards) {
        list.push_back({{"id", c.id}, {"x", c.id * 10}, {"y", 0}, {"rotate", 0}, {"locked_by", c.covers}});
        if (c.value) values.push_back({{"card_id", c.id}, {"value", c.value}});
        if (!c.type.empty()) types.push_back({{"card_id", c.id}, {"type", c.type}});
        if (layers.size() < c.layer) layers.resize(c.layer);
        layers[c.layer - 1].push_back(c.id);
    }
    file["cards"] = list;
    file["layers"] = layers;
    file["generation_rules"] = runtime::Json::array({{{"ruleName", "CardValueMappingRule"}, {"data", values}},
                                                      {{"ruleName", "CardTypeMappingRule"}, {"data", types}}});
    // Merged last, so a key in extra replaces the default of the same name, such as
    // deck_cards_count.
    if (!extra.empty()) file.update(runtime::Json::parse(extra));
    return file.dump();
}

// The model is declared after the clock, timers, random source, player and bus it is given, so it
// is destroyed before them. The listeners capture this, which ties a Round to one address.
struct Round {
    runtime::ManualClock clock{0};
    runtime::Timers timers{clock};
    runtime::SeededRandom random;
    Player player;
    EventDispatcherBus bus;
    std::unique_ptr<GameModel> model;
    std::vector<std::string> events;
    std::vector<std::vector<ActionPtr>> performed;

    explicit Round(const std::vector<FieldCard>& cards, std::vector<uint32_t> deck = {}, const std::string& extra = "",
                   uint64_t seed = 1)
        : random(seed) {
        GameCardAction::resetUidCounter();
        RoundServices services{clock, timers, random};
        services.player = &player;
        model = std::make_unique<GameModel>(services, &bus);
        // Listeners go on before prepareLevel and start, or events posted during those calls would
        // go unrecorded.
        for (const char* type : {GameModelEvent::NO_TURNS, GameModelEvent::GAME_END, GameModelEvent::LEVEL_PREPARED,
                                 GameModelEvent::GAME_STARTED, GameModelEvent::GAME_WON, GameModelEvent::GAME_LOOSE,
                                 GameCoinsUpdateEvent::COINS_RECEIVED, GameCoinsUpdateEvent::COINS_REMOVED_BY_UNDO,
                                 UndoManagerEvent::STATE_CHANGED})
            bus.dispatcher.addEventListener(type, [this](runtime::Event& e) { events.push_back(e.type()); });
        bus.dispatcher.addEventListener(GameModelActionEvent::ACTIONS_PERFORMED, [this](runtime::Event& e) {
            performed.push_back(static_cast<GameModelActionEvent&>(e).actions);
        });
        auto level = std::make_shared<LevelData>(LevelData::fromText(levelText(cards, extra)));
        level->setDeck(std::move(deck));
        model->prepareLevel(level, LevelId(2, 5));
        model->start();
    }

    void run(int64_t ms) {
        // Time moves in whole steps, so ms is rounded up: run(700) advances the clock by 1000.
        for (int64_t t = 0; t < ms; t += 500) {
            clock.advance(500);
            timers.update();
        }
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& e : events) n += e == type;
        return n;
    }
    std::vector<std::string> logNames() const {
        std::vector<std::string> names;
        for (const auto& entry : model->actionsLog()) names.push_back(entry["action_name"]);
        return names;
    }
    // Needs at least one record in the log, as back() on an empty one is undefined.
    const runtime::Json& last() const { return model->actionsLog().back(); }
    uint32_t openValue() const {
        // The cast gives null both for no open card and for a card of another class, so both read
        // as 0.
        auto usual = std::dynamic_pointer_cast<UsualCard>(model->openedDeckCard());
        return usual ? usual->value() : 0;
    }
    CardKind openKind() const { return model->openedDeckCard() ? model->openedDeckCard()->kind() : CardKind::Card; }
};

}  // namespace game::testing
