#include "levels/LevelDesigner.h"

#include "runtime/Random.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace content::levels {

namespace {

// Layout units of the 870 x 670 game area; the field's cards are about 60 x 84.
// A level's places are relative to the field's origin, which the field view puts
// at the middle of the area's width and 30 units above its middle height: the
// rows are centred on it.
constexpr double kStepX = 62, kStepY = 46, kFieldHeight = 300;

struct Slot {
    uint32_t id;
    double x, y;
    int row;
    std::vector<uint32_t> coveredBy;
};

std::vector<Slot> peaksLayout(const Layout& layout) {
    const int P = layout.peaks, R = layout.rows;
    const int bottomCount = P * (R - 1) + 1;
    const double stepY = std::min(kStepY, kFieldHeight / (R - 1));
    const double x0 = -(bottomCount - 1) * kStepX / 2;
    const double top = -(R - 1) * stepY / 2;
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
                slots.push_back(Slot{next, x, top + r * stepY, r, {}});
                peakRows[k][r].push_back(next);
                rowIds[r].push_back(next++);
            }
    for (int g = 0; g < bottomCount; ++g) {
        slots.push_back(Slot{next, x0 + g * kStepX, top + (R - 1) * stepY, R - 1, {}});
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

// Boosters in the order the islands bring them; a card-removing booster is
// offered only where its card kind lies on the field.
std::vector<std::string> boostersFor(const LevelPlan& p) {
    std::vector<std::string> out;
    if (p.island == 1 && p.level <= 3) return out;  // the lessons offer none
    out = {"MagicEye", "MoreTime"};
    if (p.island >= 2) out.push_back("StreakDoubler");
    if (p.island >= 3) out.push_back("FlipOver");
    if (p.sealed > 0) out.push_back("SealedCardRemover");
    if (p.locked > 0) out.push_back("LockedCardRemover");
    if (p.bombs > 0) out.push_back("TimerCardRemover");
    if (p.pairs > 0) out.push_back("HunterVictimCardRemover");
    if (p.removers > 0) out.push_back("RemoverCardRemover");
    return out;
}

// Island 1: three lessons of plain cards, then the coins card and sealed cards.
std::vector<LevelPlan> islandOne() {
    struct Row {
        uint32_t level;
        Layout layout;
        uint32_t deck, seconds, price;
        int sealed;
        bool coins;
    };
    static const Row rows[] = {
        {1, {1, 3}, 14, 120, 100, 0, false},  {2, {2, 3}, 16, 120, 100, 0, false}, {3, {3, 3}, 18, 120, 100, 0, false},
        {4, {2, 4}, 18, 150, 100, 0, true},   {5, {3, 3}, 18, 150, 120, 1, false}, {6, {3, 4}, 20, 150, 120, 0, true},
        {7, {3, 4}, 20, 150, 120, 2, false},  {8, {3, 4}, 20, 150, 150, 1, false}, {9, {3, 4}, 20, 180, 150, 2, true},
        {10, {4, 4}, 15, 180, 150, 0, false}, {11, {3, 4}, 20, 180, 150, 1, true}, {12, {3, 4}, 20, 180, 180, 2, false},
        // Level 13's deck is set by the engine from the attempts made (15 at the first).
        {13, {2, 4}, 15, 180, 180, 1, false}, {14, {4, 4}, 15, 180, 180, 2, false}, {15, {3, 4}, 20, 180, 200, 2, true},
        {16, {4, 4}, 15, 180, 200, 3, false}, {17, {3, 4}, 20, 180, 200, 2, true},  {18, {3, 4}, 22, 200, 250, 3, true},
    };
    std::vector<LevelPlan> plans;
    for (const Row& r : rows) {
        LevelPlan p;
        p.island = 1;
        p.level = r.level;
        p.layout = r.layout;
        p.deckCards = r.deck;
        p.seconds = r.seconds;
        p.price = r.price;
        p.sealed = r.sealed;
        p.coinsCard = r.coins;
        p.smBonus = 1000;
        p.boosters = boostersFor(p);
        plans.push_back(p);
    }
    return plans;
}

// Layouts from small to large; an island draws from a window that moves up.
const std::vector<Layout>& layoutLadder() {
    static const std::vector<Layout> ladder = {
        {3, 3},  // 16
        {2, 4},  // 19
        {3, 4},  // 28
        {2, 5},  // 29
        {1, 8},  // 36
        {4, 4},  // 37
        {2, 6},  // 41
        {3, 5},  // 43
        {1, 9},  // 45
        {2, 7},  // 55
        {1, 10}, // 55
    };
    return ladder;
}

LevelPlan laterIsland(uint32_t island, uint32_t level) {
    LevelPlan p;
    p.island = island;
    p.level = level;
    runtime::SeededRandom random(island * 7919u + level * 104729u + 3u);
    const auto& ladder = layoutLadder();
    // The window of layouts: starts at the island's base step and climbs through the island.
    // The largest fields (55 cards) need so deep a deck that they are easy; the islands stop below them.
    const int top = int(ladder.size()) - 3;
    const int base = std::min<int>(top - 2, int(island) - 1 - int(island) / 4);
    int step = base + (level >= 7) + (level >= 13) - (level <= 2);
    step = std::clamp(step + int(random.below(2)), 0, top);
    p.layout = ladder[size_t(step)];
    const int cards = p.layout.cards();

    // Special cards: the island's own new kind always, the earlier ones now and then.
    const int most = 1 + int(island) / 3 + int(level) / 9;
    auto some = [&](int lo) { return lo + int(random.below(uint32_t(std::max(1, most - lo + 1)))); };
    auto maybe = [&](bool available, bool featured) {
        if (!available) return 0;
        if (featured) return some(1);
        // From the sixth island on, most levels mix most kinds.
        return random.below(4) < (island >= 6 ? 3u : 2u) ? some(1) : 0;
    };
    p.sealed = maybe(true, false);
    p.locked = maybe(island >= 2, island == 2);
    p.bombs = maybe(island >= 3, island == 3);
    p.pairs = maybe(island >= 4, island == 4);
    p.removers = maybe(island >= 5, island == 5);
    p.coinsCard = random.below(3) == 0;
    // Fewer special cards on the island's first levels, where its new kind is learnt.
    if (level <= 3) {
        p.sealed = island == 1 ? p.sealed : 0;
        if (island != 2) p.locked = 0;
        if (island != 3) p.bombs = 0;
        if (island != 4) p.pairs = 0;
        if (island != 5) p.removers = 0;
    }
    const int secondRow = p.layout.peaks * (p.layout.rows - 1);
    const int bottom = secondRow + 1;
    p.pairs = std::min(p.pairs, std::max(0, bottom / 3));
    p.locked = std::min(p.locked, std::max(0, bottom - p.pairs) / 3);
    p.sealed = std::min(p.sealed, std::max(0, secondRow - p.pairs) / 2);
    p.removers = std::min(p.removers, std::max(0, secondRow - p.pairs - p.sealed) / 2);
    p.bombs = std::min(p.bombs, std::max(1, p.layout.peaks * (p.layout.rows - 2)) / 2);

    p.golden = true;
    p.flower = island >= 3;
    p.hurricane = island >= 4;
    p.colourHurricanes = island >= 5;
    p.bonusProbability = std::min(0.12, 0.03 + 0.007 * (island - 2));

    p.runMax = std::max(4, 8 - int(island - 1) / 3);
    p.runMin = std::max(3, p.runMax - 3);
    p.noise = std::min(0.25, 0.02 * (island - 1));

    // The designer adds cards until the level is winnable enough; it starts thin.
    p.deckCards = uint32_t(std::clamp(int(std::lround(cards * 0.4)), 12, 30));
    p.seconds = std::min<uint32_t>(300, 120 + 10 * (island - 1) + 3 * (level - 1));
    // The price grows fastest: the streak's check points pay shares of it, so long runs count for more.
    p.price = 100 + 60 * (island - 1) + 10 * (level - 1);
    // The score scale grows slowly; the price, whose shares the streak pays, grows fast.
    p.smBonus = int(1000 + 25 * (island - 1));
    p.boosters = boostersFor(p);
    return p;
}

}  // namespace

const std::vector<LevelPlan>& allPlans() {
    static const std::vector<LevelPlan> plans = [] {
        std::vector<LevelPlan> out = islandOne();
        for (uint32_t island = 2; island <= kIslands; ++island)
            for (uint32_t level = 1; level <= kLevelsPerIsland; ++level) out.push_back(laterIsland(island, level));
        return out;
    }();
    return plans;
}

const std::vector<LevelPlan>& expertPlans() {
    static const std::vector<LevelPlan> plans = [] {
        std::vector<LevelPlan> out;
        for (uint32_t pack = 1; pack <= kExpertPacks; ++pack)
            for (uint32_t level = 1; level <= kExpertLevels; ++level) {
                // The last island's later levels, with fewer deck cards to start
                // from and shorter runs of values; every special kind may lie on them.
                LevelPlan p = laterIsland(kIslands, std::min(kLevelsPerIsland, level + 6));
                p.island = pack;
                p.level = level;
                p.expert = true;
                p.hardness = kIslands + 1;
                p.runMax = std::max(4, p.runMax - 1);
                p.runMin = std::max(3, std::min(p.runMin, p.runMax - 1));
                p.noise = std::min(0.3, p.noise + 0.03);
                p.price = 900 + 20 * (level - 1);
                p.seconds = std::min<uint32_t>(300, p.seconds + 30);
                out.push_back(p);
            }
        return out;
    }();
    return plans;
}

const LevelPlan* findPlan(uint32_t island, uint32_t level) {
    for (const LevelPlan& p : allPlans())
        if (p.island == island && p.level == level) return &p;
    return nullptr;
}

int64_t clearingBonus(int64_t smBonus, std::size_t plays) {
    // A run of k cards scores at least floor(curve(k) x scale) and curve(k) / k is
    // never below 1.0609, while the first star asks trunc(1.09555 x scale) a slot:
    // each scored play falls at most 0.0347 x scale + 1 short of it.
    const double scale = double(smBonus) / 100.0;
    const int64_t need = int64_t(std::ceil((0.0347 * scale + 1.0) * double(plays)));
    return (need + 9) / 10 * 10;
}

runtime::Json makeLevel(const LevelPlan& plan, uint32_t variant) {
    std::vector<Slot> slots = peaksLayout(plan.layout);
    const int R = plan.layout.rows;
    runtime::Json cards = runtime::Json::array();
    // Rows from the peaks' tops (row 0) down to the open bottom row (row R - 1).
    std::vector<runtime::Json> layers(R, runtime::Json::array());
    for (const Slot& s : slots) {
        runtime::Json card = {{"id", s.id}, {"x", std::lround(s.x)}, {"y", std::lround(s.y)}, {"rotate", 0}};
        if (!s.coveredBy.empty()) card["locked_by"] = s.coveredBy;
        cards.push_back(card);
        layers[s.row].push_back(s.id);
    }
    // The file lists its layers from the topmost down: the first list is the
    // open bottom row, which lies over all others, the last the peaks' tops.
    // Rule layer numbers count from 1 in that list.
    runtime::Json fileLayers = runtime::Json::array();
    for (int r = R - 1; r >= 0; --r) fileLayers.push_back(layers[size_t(r)]);
    constexpr int kOpenRowLayerNumber = 1;

    // Special cards go where they are seen early but not at once: sealed cards
    // and removers on the row above the bottom, bombs higher up (uncovered late,
    // so their clock starts late), each pair's victim on the open bottom row and
    // its hunter above. Locked cards lie open on the bottom row, so the key card,
    // which opens only uncovered locks, always finds them.
    runtime::Json types = runtime::Json::array();
    std::set<uint32_t> taken;
    auto mark = [&](uint32_t id, const char* type) {
        types.push_back({{"card_id", id}, {"type", type}});
        taken.insert(id);
    };
    // The index-th of `count` places spread along a row, moved on past taken cards.
    auto spread = [&](const runtime::Json& row, std::size_t index, std::size_t count) {
        std::size_t at = (index * 2 + 1) * row.size() / (count * 2 + 2) % row.size();
        for (std::size_t tries = 0; tries < row.size() && taken.count(row[at].get<uint32_t>()); ++tries) at = (at + 1) % row.size();
        return row[at].get<uint32_t>();
    };
    const runtime::Json& secondRow = layers[R - 2];
    const runtime::Json& bottom = layers[R - 1];
    const std::size_t inSecondRow = std::size_t(plan.sealed + plan.pairs + plan.removers);
    std::size_t used = 0;
    for (int i = 0; i < plan.sealed; ++i) mark(spread(secondRow, used++, inSecondRow), "SealedCard");
    for (int i = 0; i < plan.removers; ++i) mark(spread(secondRow, used++, inSecondRow), "RemoverCard");
    for (int i = 0; i < plan.locked; ++i) mark(spread(bottom, std::size_t(i), std::size_t(plan.locked + plan.pairs)), "LockedCard");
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
            if (!taken.count(v.id) && d > farthest) {
                farthest = d;
                victim = v.id;
            }
        }
        mark(victim, "VictimCard");
    }
    if (plan.bombs > 0) {
        const runtime::Json& row = layers[std::max(0, R - 3)];
        for (int i = 0; i < plan.bombs; ++i) mark(spread(row, std::size_t(i), std::size_t(plan.bombs)), "BombCard");
    }

    // Values: walk an order in which the cards can be uncovered (a card once both
    // cards on it are gone) and give each card a rank next to the one before,
    // starting a new run every few cards. Paired cards carry no rank.
    std::set<uint32_t> unranked;
    for (const auto& t : types)
        if (t["type"] == "HunterCard" || t["type"] == "VictimCard") unranked.insert(t["card_id"].get<uint32_t>());
    runtime::SeededRandom random(plan.island * 15485863u + plan.level * 7919u + variant * 104729u + 17u);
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
    const std::size_t ranked = slots.size() - unranked.size();
    // Three cards of a rank at most while the field is small, so the pack keeps one for the deck.
    const int cap = ranked <= 39 ? 3 : ranked <= 52 ? 4 : 8;
    runtime::Json values = runtime::Json::array();
    std::map<uint32_t, int> uses;
    int value = int(random.below(13)) + 1, run = 0;
    auto nextRunLength = [&] { return plan.runMin + int(random.below(uint32_t(plan.runMax - plan.runMin + 1))); };
    int runLength = nextRunLength();
    for (uint32_t id : order) {
        if (unranked.count(id)) continue;
        if (run == runLength || (run > 0 && random.nextDouble() < plan.noise)) {
            value = int(random.below(13)) + 1;
            run = 0;
            runLength = nextRunLength();
        } else if (run > 0) {
            int step = random.below(4) == 0 ? -1 : 1;  // mostly climbing, sometimes turning back
            value = (value - 1 + step + 13) % 13 + 1;
        }
        for (int tries = 0; uses[uint32_t(value)] >= cap && tries < 13; ++tries) value = value % 13 + 1;
        ++uses[uint32_t(value)];
        ++run;
        values.push_back({{"card_id", id}, {"value", value}});
    }

    runtime::Json rules = runtime::Json::array();
    rules.push_back({{"ruleName", "CardValueMappingRule"}, {"data", values}});
    if (!types.empty()) rules.push_back({{"ruleName", "CardTypeMappingRule"}, {"data", types}});
    if (plan.coinsCard) rules.push_back({{"ruleName", "CoinsCardRule"}, {"data", {{"probability", 1}, {"layers", {kOpenRowLayerNumber}}}}});

    // Deck bonus cards: equal weights over the kinds the island has brought.
    std::vector<const char*> kinds;
    if (plan.golden) kinds.push_back("golden_card");
    if (plan.flower) kinds.push_back("flower_card");
    if (plan.hurricane) kinds.push_back("hurricane_card");
    if (plan.colourHurricanes) {
        kinds.push_back("red_hurricane_card");
        kinds.push_back("black_hurricane_card");
    }
    runtime::Json bonusCards = {{"probability", kinds.empty() ? 0.0 : plan.bonusProbability}};
    for (const char* k : {"golden_card", "flower_card", "hurricane_card", "red_hurricane_card", "black_hurricane_card"}) {
        const bool on = std::find_if(kinds.begin(), kinds.end(), [&](const char* x) { return std::string(x) == k; }) != kinds.end();
        bonusCards[k] = on ? std::round(1000.0 / double(kinds.size())) / 1000.0 : 0.0;
    }

    const std::size_t plays = slots.size() + std::size_t(plan.sealed + plan.locked);
    runtime::Json level = {
        {"time_ss", plan.seconds},
        {"price", plan.price},
        {"max_score", 0},  // set from the plays found
        {"is_hard", false},
        {"deck_cards_count", plan.deckCards},
        {"good_game_bonus", clearingBonus(plan.smBonus, plays)},
        {"cards_price_on_finish", 1},
        {"sm_bonus", plan.smBonus},
        {"cards", cards},
        {"layers", fileLayers},
        {"generation_rules", rules},
        {"bonus_cards", bonusCards},
        {"boosters", plan.boosters},
    };
    if (plan.locked > 0) level["key_card_position"] = "2-5";
    return level;
}

std::string levelPath(uint32_t island, uint32_t level) {
    return "encrypted/" + std::to_string(island) + "/" + std::to_string(level) + ".1.json";
}

std::string expertLevelPath(uint32_t pack, uint32_t level) {
    return "expert_encrypted/" + std::to_string(pack) + "/" + std::to_string(level) + ".1.json";
}

std::string planPath(const LevelPlan& plan) {
    return plan.expert ? expertLevelPath(plan.island, plan.level) : levelPath(plan.island, plan.level);
}

runtime::Json expertPacksCatalogue(const std::vector<runtime::Json>& levelFiles) {
    runtime::Json packs = runtime::Json::array();
    const auto& plans = expertPlans();
    for (uint32_t pack = 1; pack <= kExpertPacks; ++pack) {
        runtime::Json levels = runtime::Json::array();
        for (std::size_t i = 0; i < plans.size() && i < levelFiles.size(); ++i) {
            if (plans[i].island != pack) continue;
            const runtime::Json& file = levelFiles[i];
            levels.push_back({{"id", plans[i].level},
                              {"is_hard", file.value("is_hard", false)},
                              {"price", file.value("price", plans[i].price)},
                              {"boosters", file.value("boosters", runtime::Json::array())}});
        }
        packs.push_back({{"id", pack}, {"levels", std::move(levels)}});
    }
    return packs;
}

}  // namespace content::levels
