// velkaro-levels: writes the level files of island 1 and proves each winnable.
//
//   velkaro-levels LEVELS_DIR [LEVEL...]
//
// For every level the first layout of values is kept that a search clears for
// each of the check seeds (quickly for the first, which the tests use); the files go to
// LEVELS_DIR/encrypted/1/<level>.1.json, the folder packed with the game.
#include "levels/LevelDesigner.h"
#include "levels/LevelSolver.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace content::levels;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: velkaro-levels LEVELS_DIR [LEVEL...]\n");
        return 2;
    }
    std::set<uint32_t> only;
    for (int i = 2; i < argc; ++i) only.insert(uint32_t(std::strtoul(argv[i], nullptr, 10)));
    const uint64_t seeds[] = {1, 2, 3};
    int failures = 0;
    for (const LevelPlan& plan : islandOnePlans()) {
        if (!only.empty() && !only.count(plan.level)) continue;
        // The first layout of values that every check seed can clear.
        std::string text;
        bool won = false;
        std::size_t nodes = 0;
        uint32_t variant = 0;
        for (; variant < 40 && !won; ++variant) {
            text = makeLevel(plan, variant).dump(1);
            won = true;
            nodes = 0;
            for (uint64_t seed : seeds) {
                // The test searches with the first seed on every build: keep that search short.
                Solution s = solveLevel(text, 1, plan.level, seed, seed == seeds[0] ? 4000 : 20000);
                nodes += s.nodes;
                if (!s.won) {
                    won = false;
                    break;
                }
            }
        }
        std::printf("level 1-%u: %zu cards in the field, %u in the deck, %s after %u layouts (%zu positions)\n",
                    plan.level, makeLevel(plan)["cards"].size(), plan.deckCards, won ? "winnable" : "NOT WINNABLE",
                    variant, nodes);
        std::fflush(stdout);
        if (!won) ++failures;
        fs::path file = fs::path(argv[1]) / levelPath(1, plan.level);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << "\n";
    }
    return failures == 0 ? 0 : 1;
}
