// velkaro-levels: designs the level files of every island and proves each winnable.
//
//   velkaro-levels [--threads N] LEVELS_DIR [ISLAND | ISLAND-LEVEL ...]
//   velkaro-levels [--threads N] --expert LEVELS_DIR [LEVEL ...]
//
// For every level the designer tries layouts of values and deck sizes, smallest
// deck first, until an exact search wins at least 90 % of the deals of seeds
// 1..200. The level's stars are then set from the best plays found, and the best
// line for seed 1 is stored with the level's figures and the pace it was found at
// (the round time of a step, which decides when bombs and removers go off),
// replayed through the engine at that pace to check its win and score. The files go to LEVELS_DIR/encrypted/<island>/
// <level>.1.json, the folder packed with the game, each as soon as it is done;
// once every level has its file, LEVELS_DIR/README.md gets the islands' table.
// --expert designs the expert pack the same way, held to a difficulty above the
// last island's, into LEVELS_DIR/expert_encrypted/<pack>/<level>.1.json, and
// once each has its file writes the packs' catalogue LEVELS_DIR/expert_packs.json.
#include "levels/LevelDesigner.h"
#include "levels/LevelSolver.h"

#include "model/EngineLog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace content::levels;

namespace {

constexpr uint32_t kDeals = 200;         // seeds 1..200 measure the winnable share
constexpr uint32_t kQuickDeals = 40;     // a first look that drops hopeless designs early
constexpr double kWinnableShare = 0.90;
// A deal is searched in the usual order and then in up to kRestarts shuffled
// orders, each within kNodeLimit positions; a deal none of them settles counts as lost.
constexpr std::size_t kNodeLimit = 40000;
constexpr int kRestarts = 8;
constexpr std::size_t kLineNodeLimit = 60000;  // for the best lines, on deals that are won quickly
constexpr uint32_t kScoreDeals = 10;     // deals whose best plays set the stars
constexpr double kThirdStarShare = 0.9;  // of the best plays of a usual deal
constexpr double kStarSpread = 2.3;      // the third star at least this many times the first
constexpr uint64_t kSolutionSeed = 1;
constexpr uint32_t kVariants = 4;        // layouts of values looked at per deck size
constexpr uint32_t kMoreVariants = 28;   // ... and when those are too easy for random play
constexpr uint32_t kVariantsPerShortening = 8;  // further layouts of each run shortening
constexpr std::size_t kFurtherProofs = 6;       // further layouts proved at most

// The most deals (of kDeals) that random legal play may win on a level of the
// island before the designer looks further: the share falls two points an island
// from 30 % on island 2, below the lessons of island 1, so the islands grow harder
// one after another.
uint32_t randomWinsCeiling(uint32_t island) {
    const double share = 0.32 - 0.02 * double(island - 1);
    return uint32_t(std::lround(std::max(0.0, share) * kDeals));
}

// How the search plays a level: the expert levels use their deck cards at once.
TimeModel playerTime(const LevelPlan& plan) { return plan.expert ? kExpertPlayerTime : kPlayerTime; }

struct Designed {
    const LevelPlan* plan = nullptr;
    std::string text;  // the level file
    bool ok = false;
    std::string report;
    // For the islands' table.
    uint32_t deck = 0;
    int64_t score = 0;
    uint32_t winnable = 0, randomWins = 0;
};

// The deals of seeds from..to that the search wins; it stops early once more
// than `maxLosses` are not won.
uint32_t countWins(const std::string& text, const LevelPlan& plan, uint32_t from, uint32_t to, uint32_t maxLosses,
                   uint32_t* gaveUp, uint32_t* fewestDeck) {
    uint32_t wins = 0;
    for (uint32_t seed = from; seed <= to; ++seed) {
        if (seed - from - wins > maxLosses) break;
        Solution s = solveWithRestarts(dealRound(text, plan.island, plan.level, seed, playerTime(plan)), kNodeLimit, kRestarts);
        if (s.won()) {
            ++wins;
            if (fewestDeck) *fewestDeck = std::min(*fewestDeck, s.deckCardsOpened);
        }
        if (gaveUp && s.outcome == Solution::Outcome::GaveUp) ++*gaveUp;
    }
    return wins;
}

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// The plan made easier by `step` steps: fewer special cards, longer runs of values.
LevelPlan eased(const LevelPlan& plan, int step) {
    LevelPlan p = plan;
    for (int i = 0; i < step; ++i) {
        for (int* count : {&p.sealed, &p.locked, &p.pairs, &p.bombs, &p.removers}) *count = *count > 1 ? *count / 2 : *count;
        p.noise /= 2;
        p.runMax += 1;
        p.runMin += 1;
    }
    return p;
}

Designed designPlan(const LevelPlan& plan, const LevelPlan& original);

Designed design(const LevelPlan& plan) {
    Designed out;
    for (int step = 0; step <= 3; ++step) {
        out = designPlan(eased(plan, step), plan);
        if (out.ok) {
            if (step > 0) out.report += " (eased " + std::to_string(step) + "x)";
            break;
        }
    }
    return out;
}

Designed designPlan(const LevelPlan& plan, const LevelPlan& original) {
    const auto started = std::chrono::steady_clock::now();
    Designed out;
    out.plan = &original;
    std::ostringstream log;
    log << (plan.expert ? "expert level " : "level ") << plan.island << "-" << plan.level << ": ";
    struct Candidate {
        runtime::Json level;
        std::string text;
        uint32_t wins = 0, gaveUp = 0, fewestDeck = 1000, randomWins = 0;
        int64_t median = 0, firstStar = 0;
        Solution best;
    };
    auto dealOf = [&](const std::string& text, uint64_t seed) { return dealRound(text, plan.island, plan.level, seed, playerTime(plan)); };
    const uint32_t quickNeed = uint32_t(std::ceil(kQuickDeals * (kWinnableShare - 0.03)));
    const uint32_t fullNeed = uint32_t(std::ceil(kDeals * kWinnableShare));
    // The engine sets the deck of level 13 of island 1 itself: only the values can change there.
    const bool fixedDeck = plan.island == 1 && plan.level == 13;
    const std::vector<uint32_t> extras = fixedDeck ? std::vector<uint32_t>{0} : std::vector<uint32_t>{0, 2, 4, 6, 9, 12, 15, 19, 23, 28, 34};
    const uint32_t variants = fixedDeck ? 16 : kVariants;
    // A layout of values with its deck: the level file and the deals of seeds
    // 1..kDeals that random legal play wins, which is cheap to learn.
    auto sketch = [&](uint32_t extra, uint32_t variant, Candidate& c) {
        LevelPlan p = plan;
        p.deckCards += extra;
        if (variant >= variants) {
            // The further layouts break their runs of values sooner and more
            // often, more so the further they lie.
            const int shorter = 1 + int((variant - variants) / kVariantsPerShortening);
            p.runMax = std::max(2, p.runMax - shorter);
            p.runMin = std::max(2, std::min(p.runMin, p.runMax - 1));
            p.noise = std::min(0.4, p.noise + 0.05 * shorter);
        }
        c.level = makeLevel(p, variant);
        c.text = c.level.dump();
        for (uint32_t seed = 1; seed <= kDeals; ++seed) c.randomWins += randomPlayWins(dealOf(c.text, seed), seed) ? 1 : 0;
    };
    // A design must win most of a first batch of deals, leave room for three
    // stars above the cleared field's score, and then win 90 % of all its deals.
    auto prove = [&](Candidate& c) {
        if (countWins(c.text, plan, 1, kQuickDeals, kQuickDeals - quickNeed, nullptr, nullptr) < quickNeed) return false;
        c.best = bestLine(dealOf(c.text, kSolutionSeed), 8, kLineNodeLimit);
        if (!c.best.won()) return false;
        std::vector<int64_t> bests{c.best.score};
        for (uint32_t seed = 2; seed <= kScoreDeals; ++seed) {
            Solution s = bestLine(dealOf(c.text, seed), 4, kLineNodeLimit);
            if (s.won()) bests.push_back(s.score);
        }
        std::sort(bests.begin(), bests.end());
        c.median = bests[bests.size() / 2];
        c.firstStar = int64_t(std::trunc(1.09555 * double(plan.smBonus) / 100.0)) * int64_t(c.level["cards"].size());
        if (double(std::min(c.best.score, c.median)) * kThirdStarShare < kStarSpread * double(c.firstStar)) return false;
        c.wins = countWins(c.text, plan, 1, kDeals, kDeals - fullNeed, &c.gaveUp, &c.fewestDeck);
        return c.wins >= fullNeed;
    };
    // Past the first island, a design that random play wins more often than the
    // island's ceiling allows looks at more layouts of values with the same deck,
    // with shorter runs.
    const uint32_t ceiling = randomWinsCeiling(plan.difficultyIsland());
    const uint32_t moreVariants = fixedDeck || plan.difficultyIsland() == 1 ? variants : kMoreVariants;
    // Smallest deck first; of the layouts of values that pass with it, the one
    // that random play wins least, or on the first island, whose levels teach
    // the game, the one it wins most. A layout that could not be chosen over the
    // one chosen so far is not proved.
    const bool gentle = plan.difficultyIsland() == 1;
    auto better = [&](const Candidate& c, const Candidate& than) {
        return gentle ? c.randomWins > than.randomWins : c.randomWins < than.randomWins;
    };
    Candidate chosen;
    bool found = false;
    for (uint32_t extra : extras) {
        for (uint32_t variant = 0; variant < variants; ++variant) {
            Candidate c;
            sketch(extra, variant, c);
            if (found && !better(c, chosen)) continue;
            if (!prove(c)) continue;
            chosen = std::move(c);
            found = true;
            if (fixedDeck) break;
        }
        if (found && chosen.randomWins > ceiling && moreVariants > variants) {
            // The further layouts in the order of their random wins, fewest
            // first (in layout order among equals): the first that passes is the
            // one random play wins least.
            std::vector<Candidate> further;
            for (uint32_t variant = variants; variant < moreVariants; ++variant) {
                Candidate c;
                sketch(extra, variant, c);
                if (c.randomWins < chosen.randomWins) further.push_back(std::move(c));
            }
            std::stable_sort(further.begin(), further.end(),
                             [](const Candidate& a, const Candidate& b) { return a.randomWins < b.randomWins; });
            // Only the few that random play wins least are proved: the hardest
            // often miss the winnable share, and each proof is costly.
            if (further.size() > kFurtherProofs) further.resize(kFurtherProofs);
            for (Candidate& c : further)
                if (prove(c)) {
                    chosen = std::move(c);
                    break;
                }
        }
        if (found) break;
    }
    if (!found) {
        out.report = log.str() + "NO DESIGN WINS " + std::to_string(int(kWinnableShare * 100)) + " % OF ITS DEALS WITH ROOM FOR THREE STARS";
        return out;
    }
    runtime::Json& level = chosen.level;
    std::string text = chosen.text;
    const uint32_t wins = chosen.wins, gaveUp = chosen.gaveUp, fewestDeck = chosen.fewestDeck, randomWins = chosen.randomWins;
    const int64_t median = chosen.median, firstStar = chosen.firstStar;
    const Solution& best = chosen.best;
    auto deal = [&](uint64_t seed) { return dealOf(text, seed); };
    const double searchSeconds = secondsSince(started);

    // Stars: the third at a share of the best plays of a usual deal (never above
    // the stored line's score, so it is reachable), the second at half of that,
    // the first at the engine's score for a cleared field (the good-game bonus
    // lifts every clearing play to it).
    Solution stored = bestLine(deal(kSolutionSeed), 24, kLineNodeLimit);
    if (!stored.won() || stored.score < best.score) stored = best;
    const int64_t maxScore = std::max<int64_t>(10, int64_t(double(std::min(stored.score, median)) * kThirdStarShare) / 10 * 10);
    level["max_score"] = maxScore;

    level["figures"] = {
        {"deals", kDeals},
        {"winnable_deals", wins},
        {"unsettled_deals", gaveUp},
        {"random_play_wins", randomWins},
        {"fewest_deck_cards", fewestDeck},
        {"best_score_median", median},
        {"seed", kSolutionSeed},
        {"solution", movesToText(stored.moves)},
        {"step_ms", kStepMs},  // the pace the line was found and scored at
        {"score", stored.score},
        {"deck_cards_used", stored.deckCardsOpened},
    };
    // The expert levels' lines use each flower, hurricane and key at once.
    if (plan.expert) level["figures"]["bonus_at_once"] = true;
    // The engine plays the stored line again: it must win with the same score and three stars.
    text = level.dump(1) + "\n";
    const Replay replay = replayInEngine(text, plan.island, plan.level, kSolutionSeed, stored.moves);
    log << level["cards"].size() << " cards, deck " << level["deck_cards_count"] << ", " << wins << "/" << kDeals
        << " deals winnable (" << gaveUp << " unsettled), random play wins " << randomWins << ", best " << stored.score
        << ", stars at " << firstStar << " / " << maxScore / 2 << " / " << maxScore;
    if (!replay.won || replay.score != stored.score || replay.stars != 3) {
        log << ": THE ENGINE'S REPLAY DIFFERS (" << (replay.error.empty() ? "score " + std::to_string(replay.score) : replay.error)
            << ", " << replay.stars << " stars)";
        out.report = log.str();
        return out;
    }
    log << " [" << int(searchSeconds) << " s + " << int(secondsSince(started) - searchSeconds) << " s]";
    out.text = text;
    out.ok = true;
    out.report = log.str();
    out.deck = level["deck_cards_count"].get<uint32_t>();
    out.score = stored.score;
    out.winnable = wins;
    out.randomWins = randomWins;
    return out;
}

std::string kindsOf(const LevelPlan& p) {
    std::vector<std::string> kinds;
    if (p.sealed) kinds.push_back("sealed");
    if (p.coinsCard) kinds.push_back("coins");
    if (p.locked) kinds.push_back("locked + key");
    if (p.bombs) kinds.push_back("bomb");
    if (p.pairs) kinds.push_back("hunter + victim");
    if (p.removers) kinds.push_back("remover");
    if (p.bonusProbability > 0) {
        if (p.golden) kinds.push_back("golden");
        if (p.flower) kinds.push_back("flower");
        if (p.hurricane) kinds.push_back("hurricane");
        if (p.colourHurricanes) kinds.push_back("red/black hurricane");
    }
    return [&] {
        std::string s;
        for (const auto& k : kinds) s += (s.empty() ? "" : ", ") + k;
        return s;
    }();
}

// One decimal, or two when the second is not 0 (the mean of two middle counts).
std::string percent(double share) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", share * 100.0);
    std::string text = buf;
    if (text.size() > 1 && text.back() == '0') text.pop_back();
    return text + " %";
}

void writeReadme(const fs::path& dir, const std::vector<Designed>& levels) {
    std::ostringstream md;
    md << "# Levels\n\n"
          "Written by `velkaro-levels content/levels`; do not edit by hand. Each island has "
       << kLevelsPerIsland
       << " levels under `encrypted/<island>/<level>.1.json`. Every level is designed so that an exact search wins at "
          "least "
       << int(kWinnableShare * 100) << " % of the deals of seeds 1.." << kDeals
       << " (a bomb must be played within " << kPlayerTime.bombSteps << " steps of being uncovered, a remover takes a "
       << "closed card every " << kPlayerTime.removerSteps
       << " steps; no boosters, bonuses or purchases). The level's `figures` hold the counts, the best line found for "
          "seed 1 with its score (which earns three stars) and its pace (`step_ms`, the round time of a step, "
       << kStepMs << " ms), and the share of deals that random legal play wins.\n\n"
          "| island | levels | kinds new on the island | deck cards | best score | lowest winnable share | random play wins "
          "(median) |\n|---|---|---|---|---|---|---|\n";
    std::set<std::string> seen;
    for (uint32_t island = 1; island <= kIslands; ++island) {
        std::vector<const Designed*> of;
        for (const Designed& d : levels)
            if (d.plan->island == island) of.push_back(&d);
        if (of.empty()) continue;
        std::set<std::string> fresh;
        uint32_t deckLo = 1000, deckHi = 0, lowest = kDeals;
        int64_t scoreLo = INT64_MAX, scoreHi = 0;
        std::vector<uint32_t> random;
        for (const Designed* d : of) {
            std::istringstream kinds(kindsOf(*d->plan));
            std::string k;
            while (std::getline(kinds, k, ',')) {
                k.erase(0, k.find_first_not_of(' '));
                if (seen.insert(k).second) fresh.insert(k);
            }
            deckLo = std::min(deckLo, d->deck);
            deckHi = std::max(deckHi, d->deck);
            scoreLo = std::min(scoreLo, d->score);
            scoreHi = std::max(scoreHi, d->score);
            lowest = std::min(lowest, d->winnable);
            random.push_back(d->randomWins);
        }
        std::sort(random.begin(), random.end());
        // The median: the middle value, or the mean of the two middle values of an even count.
        const std::size_t half = random.size() / 2;
        const double median =
            random.size() % 2 ? double(random[half]) : (double(random[half - 1]) + double(random[half])) / 2.0;
        std::string freshText;
        for (const auto& k : fresh) freshText += (freshText.empty() ? "" : ", ") + k;
        md << "| " << island << " | " << of.size() << " | " << (freshText.empty() ? "none" : freshText) << " | " << deckLo << "-"
           << deckHi << " | " << scoreLo << "-" << scoreHi << " | " << percent(double(lowest) / kDeals) << " | "
           << percent(median / kDeals) << " |\n";
    }
    md << "\nThe two tutorial levels, `learning/learning_1_1.json` and `learning/learning_1_2.json`, are written by "
          "`velkaro-levels --tutorial`: fixed values on the 28-card field of three peaks, played with the preset decks the "
          "game sets; a test searches every run of their fields from the open card.\n";
    std::ofstream(dir / "README.md") << md.str();
}

// The tutorial levels: the three peaks of 3, 6, 9 and 10 cards (the open row
// first in `layers`), every value fixed, no special, coins or bonus cards. In
// 1-1 the longest run from the open Ace is 5 plays; in 1-2 every run from the
// open King reaches 15 plays, since the deck stays locked until then.
runtime::Json tutorialLevel(const std::vector<int>& values, uint32_t deck, const runtime::Json& boosters, uint32_t maxScore,
                            uint32_t price, uint32_t smBonus) {
    runtime::Json cards = runtime::Json::array(), layers = runtime::Json::array(), mapping = runtime::Json::array();
    const int rows[4] = {3, 6, 9, 10};
    const int rowY[4] = {-69, -23, 23, 69};
    int id = 1;
    std::vector<std::vector<int>> rowIds(4);
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < rows[r]; ++i) rowIds[r].push_back(id++);
    auto x = [](int r, int i) {
        switch (r) {
            case 0: return -186 + 186 * i;
            case 1: return (i / 2 - 1) * 186 + (i % 2 ? 31 : -31);
            case 2: return -248 + 62 * i;
            default: return -279 + 62 * i;
        }
    };
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < rows[r]; ++i) {
            runtime::Json card{{"id", rowIds[r][i]}, {"rotate", 0}, {"x", x(r, i)}, {"y", rowY[r]}};
            if (r == 0) card["locked_by"] = {rowIds[1][2 * i], rowIds[1][2 * i + 1]};
            if (r == 1) card["locked_by"] = {rowIds[2][i + i / 2], rowIds[2][i + i / 2 + 1]};
            if (r == 2) card["locked_by"] = {rowIds[3][i], rowIds[3][i + 1]};
            cards.push_back(card);
        }
    for (int r = 3; r >= 0; --r) layers.push_back(rowIds[r]);
    for (int i = 0; i < int(values.size()); ++i) mapping.push_back({{"card_id", i + 1}, {"value", values[i]}});
    return runtime::Json{
        {"bonus_cards", {{"black_hurricane_card", 0.0}, {"flower_card", 0.0}, {"golden_card", 0.0}, {"hurricane_card", 0.0},
                         {"probability", 0.0}, {"red_hurricane_card", 0.0}}},
        {"boosters", boosters},
        {"cards", cards},
        {"cards_price_on_finish", 1},
        {"deck_cards_count", deck},
        {"generation_rules", {{{"ruleName", "CardValueMappingRule"}, {"data", mapping}},
                              {{"ruleName", "CardTypeMappingRule"}, {"data", runtime::Json::array()}},
                              {{"ruleName", "CoinsCardRule"}, {"data", {{"layers", runtime::Json::array()}, {"probability", 0}}}}}},
        {"good_game_bonus", 1000},
        {"is_hard", false},
        {"layers", layers},
        {"max_score", maxScore},
        {"price", price},
        {"sm_bonus", smBonus},
        {"time_ss", 180},
    };
}

void writeTutorialLevels(const fs::path& dir) {
    // Card ids 1-28: the three peaks, then the rows below them, left to right.
    // The field and the preset deck are dealt from one pack of 52: each field
    // holds exactly the values its deck leaves, so every card gets its value.
    const std::vector<int> first{11, 11, 10, 11, 4, 13, 8, 7, 2, 7, 12, 4, 3, 1, 1, 12, 9, 6, 8, 5, 13, 12, 13, 10, 4, 13, 3, 2};
    const std::vector<int> second{6, 9, 8, 7, 12, 13, 5, 4, 13, 11, 1, 11, 12, 7, 12, 2, 3, 4, 6, 8, 7, 5, 11, 3, 2, 10, 9, 12};
    fs::create_directories(dir / "learning");
    std::ofstream(dir / "learning" / "learning_1_1.json", std::ios::binary)
        << tutorialLevel(first, 24, runtime::Json::array(), 4000, 3472, 2728).dump(1) << "\n";
    std::ofstream(dir / "learning" / "learning_1_2.json", std::ios::binary)
        << tutorialLevel(second, 19, {"MagicEye", "FlipOver"}, 6000, 3700, 2907).dump(1) << "\n";
}

// The figures of every level file under `dir` that parses; levels without a
// readable file are left out.
std::vector<Designed> designedFiles(const fs::path& dir) {
    std::vector<Designed> out;
    for (const LevelPlan& plan : allPlans()) {
        std::ifstream in(dir / levelPath(plan.island, plan.level), std::ios::binary);
        if (!in) continue;
        const runtime::Json level = runtime::Json::parse(in, nullptr, false);
        if (!level.is_object() || !level.contains("figures") || !level["figures"].is_object()) continue;
        const runtime::Json& f = level["figures"];
        Designed d;
        d.plan = &plan;
        d.ok = true;
        d.deck = level.value("deck_cards_count", 0u);
        d.score = f.value("score", int64_t(0));
        d.winnable = f.value("winnable_deals", 0u);
        d.randomWins = f.value("random_play_wins", 0u);
        out.push_back(d);
    }
    return out;
}

void usage(FILE* to) {
    std::fprintf(to,
                 "usage: velkaro-levels [--threads N] LEVELS_DIR [ISLAND | ISLAND-LEVEL ...]\n"
                 "       velkaro-levels [--threads N] --expert LEVELS_DIR [LEVEL ...]\n"
                 "       velkaro-levels --table LEVELS_DIR\n"
                 "       velkaro-levels --tutorial LEVELS_DIR\n"
                 "Designs the level files of the islands (all of them when none is named) into\n"
                 "LEVELS_DIR/encrypted/<island>/<level>.1.json; once every level has its file,\n"
                 "LEVELS_DIR/README.md gets the islands' table. --table designs nothing and writes\n"
                 "the table again from the level files' figures. --tutorial writes the two tutorial\n"
                 "levels into LEVELS_DIR/learning/. --expert designs the expert pack\n"
                 "into LEVELS_DIR/expert_encrypted/1/<level>.1.json and, once every one has its\n"
                 "file, its catalogue LEVELS_DIR/expert_packs.json.\n");
}

bool parseLevelName(const std::string& s, uint32_t& island, uint32_t& level) {
    char* end = nullptr;
    const unsigned long a = std::strtoul(s.c_str(), &end, 10);
    if (end == s.c_str() || a < 1 || a > kIslands) return false;
    if (*end == 0) {
        island = uint32_t(a);
        level = 0;
        return true;
    }
    if (*end != '-') return false;
    const char* rest = end + 1;
    const unsigned long b = std::strtoul(rest, &end, 10);
    if (end == rest || *end != 0 || b < 1 || b > kLevelsPerIsland) return false;
    island = uint32_t(a);
    level = uint32_t(b);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::max(1u, std::min(5u, std::thread::hardware_concurrency()));
    fs::path dir;
    std::vector<std::pair<uint32_t, uint32_t>> only;
    bool tableOnly = false, tutorialOnly = false, expert = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        }
        if (arg == "--threads") {
            char* end = nullptr;
            const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (i + 1 >= argc || *end != 0 || n < 1 || n > 64) {
                std::fprintf(stderr, "velkaro-levels: --threads needs a number from 1 to 64\n");
                return 2;
            }
            threads = unsigned(n);
            ++i;
            continue;
        }
        if (arg == "--table") {
            tableOnly = true;
            continue;
        }
        if (arg == "--tutorial") {
            tutorialOnly = true;
            continue;
        }
        if (arg == "--expert") {
            expert = true;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "velkaro-levels: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
        if (dir.empty()) {
            dir = arg;
            continue;
        }
        names.push_back(arg);
    }
    for (const std::string& arg : names) {
        uint32_t island = 0, level = 0;
        if (expert) {
            char* end = nullptr;
            const unsigned long n = std::strtoul(arg.c_str(), &end, 10);
            if (end == arg.c_str() || *end != 0 || n < 1 || n > kExpertLevels) {
                std::fprintf(stderr, "velkaro-levels: %s names no expert level (1-%u)\n", arg.c_str(), kExpertLevels);
                return 2;
            }
            only.emplace_back(1u, uint32_t(n));
            continue;
        }
        if (!parseLevelName(arg, island, level)) {
            std::fprintf(stderr, "velkaro-levels: %s names no level (ISLAND 1-%u or ISLAND-LEVEL, LEVEL 1-%u)\n", arg.c_str(),
                         kIslands, kLevelsPerIsland);
            return 2;
        }
        only.emplace_back(island, level);
    }
    if (dir.empty() || ((tableOnly || tutorialOnly) && (!only.empty() || expert))) {
        usage(stderr);
        return 2;
    }
    if (tutorialOnly) {
        writeTutorialLevels(dir);
        return 0;
    }
    if (tableOnly) {
        const std::vector<Designed> all = designedFiles(dir);
        if (all.size() != allPlans().size()) {
            std::fprintf(stderr, "velkaro-levels: %zu of %zu levels have a file with figures; the table needs them all\n",
                         all.size(), allPlans().size());
            return 1;
        }
        writeReadme(dir, all);
        return 0;
    }

    const std::vector<LevelPlan>& plans = expert ? expertPlans() : allPlans();
    std::vector<const LevelPlan*> todo;
    for (const LevelPlan& plan : plans) {
        bool wanted = only.empty();
        for (const auto& [island, level] : only) wanted = wanted || (plan.island == island && (level == 0 || plan.level == level));
        if (wanted) todo.push_back(&plan);
    }
    // The engine reports the streak bonus tables that no server has sent; nothing here takes a bonus.
    game::EngineLog::setSink([](const std::string&) {});

    std::vector<Designed> results(todo.size());
    std::atomic<std::size_t> next{0};
    std::mutex printing;
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::min<std::size_t>(threads, todo.size()); ++t)
        pool.emplace_back([&] {
            for (std::size_t i; (i = next++) < todo.size();) {
                results[i] = design(*todo[i]);
                std::lock_guard<std::mutex> lock(printing);
                // Each level is written as soon as it is designed, so a long run
                // that is stopped keeps the levels it has finished.
                if (results[i].ok) {
                    fs::path file = dir / planPath(*results[i].plan);
                    fs::create_directories(file.parent_path());
                    std::ofstream(file, std::ios::binary) << results[i].text;
                }
                std::printf("%s\n", results[i].report.c_str());
                std::fflush(stdout);
            }
        });
    for (auto& t : pool) t.join();

    int failures = 0;
    for (const Designed& d : results) failures += d.ok ? 0 : 1;
    // The islands' table covers every level: once each has its file (from this
    // run or an earlier one), it is written again from the files' figures.
    if (failures == 0 && expert) {
        // The catalogue lists the pack's levels once every one has its file.
        std::vector<runtime::Json> files;
        for (const LevelPlan& plan : plans) {
            std::ifstream in(dir / planPath(plan), std::ios::binary);
            runtime::Json level = in ? runtime::Json::parse(in, nullptr, false) : runtime::Json();
            if (!level.is_object()) break;
            files.push_back(std::move(level));
        }
        if (files.size() == plans.size()) std::ofstream(dir / kExpertPacksFile) << expertPacksCatalogue(files).dump(1) << "\n";
    } else if (failures == 0) {
        std::vector<Designed> all = designedFiles(dir);
        if (all.size() == allPlans().size()) writeReadme(dir, all);
    }
    if (failures) std::fprintf(stderr, "velkaro-levels: %d level(s) could not be designed\n", failures);
    return failures == 0 ? 0 : 1;
}
