#include "levels/LevelDesigner.h"

#include "runtime/Random.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace content::levels {

namespace {

// Layout units: the 870 x 670 game area; the field's cards are about 60 x 84.
constexpr double kStepX = 62, kStepY = 46, kTopY = 110, kCentreX = 435;

struct Slot {
    uint32_t id;
    double x, y;
    int row;
    std::vector<uint32_t> coveredBy;
};

std::vector<Slot> peaksLayout(const Layout& layout) {
    const int P = layout.peaks, R = layout.rows;
    const int bottomCount = P * (R - 1) + 1;
    const double x0 = kCentreX - (bottomCount - 1) * kStepX / 2;
    std::vector<std::vector<uint32_t>> rowIds(R);
    std::vector<Slot> slots;
    uint32_t next = 1;
    // rows 0 .. R-2 belong to one peak each; card i of peak k in row r sits
    // between cards i and i+1 of that peak in row r+1.
    std::vector<std::vector<std::vector<uint32_t>>> peakRows(P, std::vector<std::vector<uint32_t>>(R - 1));
    for (int r = 0; r < R - 1; ++r)
        for (int k = 0; k < P; ++k)
            for (int i = 0; i <= r; ++i) {
                double x = x0 + (k * (R - 1) + i + (R - 1 - r) * 0.5) * kStepX;
                slots.push_back(Slot{next, x, kTopY + r * kStepY, r, {}});
                peakRows[k][r].push_back(next);
                rowIds[r].push_back(next++);
            }
    for (int g = 0; g < bottomCount; ++g) {
        slots.push_back(Slot{next, x0 + g * kStepX, kTopY + (R - 1) * kStepY, R - 1, {}});
        rowIds[R - 1].push_back(next++);
    }
    auto slotOf = [&](uint32_t id) -> Slot& { return slots[id - 1]; };
    for (int k = 0; k < P; ++k) {
        for (int r = 0; r < R - 2; ++r)
            for (int i = 0; i <= r; ++i)
                slotOf(peakRows[k][r][i]).coveredBy = {peakRows[k][r + 1][i], peakRows[k][r + 1][i + 1]};
        for (int i = 0; i < R - 1; ++i) {
            int g = k * (R - 1) + i;
            slotOf(peakRows[k][R - 2][i]).coveredBy = {rowIds[R - 1][g], rowIds[R - 1][g + 1]};
        }
    }
    return slots;
}

}  // namespace

const std::vector<LevelPlan>& islandOnePlans() {
    // level, layout, deck, seconds, price, sealed, locked, pairs, bombs, coins
    static const std::vector<LevelPlan> plans = {
        {1, {1, 3}, 14, 120, 100, 0, 0, 0, 0, false},
        {2, {2, 3}, 16, 120, 100, 0, 0, 0, 0, false},
        {3, {3, 3}, 18, 120, 100, 0, 0, 0, 0, false},
        {4, {2, 4}, 18, 150, 100, 0, 0, 0, 0, true},
        {5, {3, 3}, 18, 150, 120, 1, 0, 0, 0, false},
        {6, {3, 4}, 20, 150, 120, 0, 0, 0, 0, true},
        {7, {3, 4}, 20, 150, 120, 2, 0, 0, 0, false},
        {8, {3, 4}, 20, 150, 150, 0, 0, 1, 0, false},
        {9, {3, 4}, 20, 180, 150, 2, 0, 0, 0, true},
        {10, {4, 4}, 15, 180, 150, 0, 0, 0, 0, false},
        {11, {3, 4}, 20, 180, 150, 1, 0, 0, 1, false},
        {12, {3, 4}, 20, 180, 180, 0, 1, 0, 0, false},
        {13, {3, 4}, 15, 180, 180, 1, 0, 1, 0, false},
        {14, {4, 4}, 15, 180, 180, 2, 0, 1, 0, false},
        {15, {3, 4}, 20, 180, 200, 2, 0, 0, 1, true},
        {16, {4, 4}, 15, 180, 200, 0, 2, 0, 0, false},
        {17, {3, 4}, 20, 180, 200, 2, 0, 2, 0, true},
        {18, {3, 4}, 22, 200, 250, 2, 1, 1, 1, true},
    };
    return plans;
}

runtime::Json makeLevel(const LevelPlan& plan, uint32_t variant) {
    std::vector<Slot> slots = peaksLayout(plan.layout);
    const int R = plan.layout.rows;
    runtime::Json cards = runtime::Json::array();
    std::vector<runtime::Json> layers(R, runtime::Json::array());
    for (const Slot& s : slots) {
        runtime::Json card = {{"id", s.id}, {"x", std::lround(s.x)}, {"y", std::lround(s.y)}, {"rotate", 0}};
        if (!s.coveredBy.empty()) card["locked_by"] = s.coveredBy;
        cards.push_back(card);
        layers[s.row].push_back(s.id);
    }

    // Special cards go where they are seen early but not at once: sealed cards
    // on the row above the bottom, bombs higher up (uncovered late, so their
    // clock starts late), each pair's victim on the open bottom row and its
    // hunter above, spread across the peaks. Locked cards lie open on the bottom
    // row, so the key card, which opens only uncovered locks, always finds them.
    runtime::Json types = runtime::Json::array();
    auto mark = [&](uint32_t id, const char* type) { types.push_back({{"card_id", id}, {"type", type}}); };
    const runtime::Json& secondRow = layers[R - 2];
    const runtime::Json& bottom = layers[R - 1];
    std::size_t used = 0;
    auto spread = [](const runtime::Json& row, std::size_t index, std::size_t count) {
        return row[(index * 2 + 1) * row.size() / (count * 2 + 2) % row.size()].get<uint32_t>();
    };
    const std::size_t inSecondRow = plan.sealed + plan.pairs;
    for (int i = 0; i < plan.sealed; ++i) mark(spread(secondRow, used++, inSecondRow), "SealedCard");
    for (int i = 0; i < plan.locked; ++i) mark(spread(bottom, i, plan.locked + plan.pairs), "LockedCard");
    for (int i = 0; i < plan.pairs; ++i) {
        // The victim lies on the open bottom row, never on its own hunter, or
        // neither could ever be reached.
        uint32_t hunter = spread(secondRow, used++, inSecondRow);
        mark(hunter, "HunterCard");
        const Slot& h = slots[hunter - 1];
        uint32_t victim = 0;
        double farthest = -1;
        for (const auto& b : bottom) {
            const Slot& v = slots[b.get<uint32_t>() - 1];
            double d = std::fabs(v.x - h.x) + (i % 2 ? -v.x : v.x) * 1e-3;
            bool taken = false;
            for (const auto& t : types) taken = taken || t["card_id"].get<uint32_t>() == v.id;
            if (!taken && d > farthest) {
                farthest = d;
                victim = v.id;
            }
        }
        mark(victim, "VictimCard");
    }
    for (int i = 0; i < plan.bombs; ++i) mark(layers[R - 3][i * layers[R - 3].size() / plan.bombs].get<uint32_t>(), "BombCard");

    // Values: walk an order in which the cards can be uncovered (a card once both
    // cards on it are gone) and give each card a rank next to the one before,
    // starting a new run every few cards. Paired cards carry no rank.
    std::set<uint32_t> unranked;
    for (const auto& t : types)
        if (t["type"] == "HunterCard" || t["type"] == "VictimCard") unranked.insert(t["card_id"].get<uint32_t>());
    runtime::SeededRandom random(plan.level * 7919u + variant * 104729u + 17u);
    std::vector<uint32_t> order;
    {
        std::vector<bool> gone(slots.size() + 1, false);
        auto open = [&](const Slot& s) {
            for (uint32_t c : s.coveredBy)
                if (!gone[c]) return false;
            return true;
        };
        while (order.size() < slots.size()) {
            std::vector<uint32_t> candidates;
            for (const Slot& s : slots)
                if (!gone[s.id] && open(s)) candidates.push_back(s.id);
            uint32_t pick = candidates[random.below(uint32_t(candidates.size()))];
            gone[pick] = true;
            order.push_back(pick);
        }
    }
    runtime::Json values = runtime::Json::array();
    std::map<uint32_t, int> uses;
    int value = int(random.below(13)) + 1, run = 0;
    const int runLength = 5 + int(random.below(4));
    for (uint32_t id : order) {
        if (unranked.count(id)) continue;
        if (run == runLength) {
            value = int(random.below(13)) + 1;
            run = 0;
        } else if (run > 0) {
            int step = random.below(4) == 0 ? -1 : 1;  // mostly climbing, sometimes turning back
            value = (value - 1 + step + 13) % 13 + 1;
        }
        // Three cards of a rank at most, so the pack keeps one for the deck.
        for (int tries = 0; uses[uint32_t(value)] >= 3 && tries < 13; ++tries) value = value % 13 + 1;
        ++uses[uint32_t(value)];
        ++run;
        values.push_back({{"card_id", id}, {"value", value}});
    }

    runtime::Json rules = runtime::Json::array();
    rules.push_back({{"ruleName", "CardValueMappingRule"}, {"data", values}});
    if (!types.empty()) rules.push_back({{"ruleName", "CardTypeMappingRule"}, {"data", types}});
    if (plan.coinsCard) {
        rules.push_back({{"ruleName", "CoinsCardRule"}, {"data", {{"probability", 1}, {"layers", {R}}}}});
    }

    runtime::Json level = {
        {"time_ss", plan.seconds},
        {"price", plan.price},
        {"max_score", 400 + 40 * slots.size()},
        {"is_hard", false},
        {"deck_cards_count", plan.deckCards},
        {"good_game_bonus", 1},
        {"cards_price_on_finish", 1},
        {"sm_bonus", 1},
        {"cards", cards},
        {"layers", layers},
        {"generation_rules", rules},
        // No deck bonus cards on the first island: the deck holds plain cards only.
        {"bonus_cards",
         {{"probability", 0}, {"golden_card", 0.2}, {"flower_card", 0.2}, {"hurricane_card", 0.2},
          {"red_hurricane_card", 0.2}, {"black_hurricane_card", 0.2}}},
    };
    if (plan.locked > 0) level["key_card_position"] = "2-5";
    return level;
}

std::string levelPath(uint32_t island, uint32_t level) {
    return "encrypted/" + std::to_string(island) + "/" + std::to_string(level) + ".1.json";
}

}  // namespace content::levels
