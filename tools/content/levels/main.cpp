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
#include <string>

namespace fs = std::filesystem;
using namespace content::levels;

const char* const kUsage =
    "usage: velkaro-levels LEVELS_DIR [LEVEL...]\n"
    "  Designs the level files of island 1 and proves each winnable with a search (several\n"
    "  minutes for all of them). Writes LEVELS_DIR/encrypted/1/<level>.1.json for every level,\n"
    "  or only for the LEVEL numbers given, and prints one line per level.\n"
    "  Exit status 1: a level stayed unwinnable; 2: a mistake on the command line.\n";

int main(int argc, char** argv) {
    std::string levelsDir;
    std::set<uint32_t> only, known;
    for (const LevelPlan& plan : islandOnePlans()) known.insert(plan.level);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "velkaro-levels: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
        if (levelsDir.empty()) {
            levelsDir = arg;
            continue;
        }
        const bool digits = arg.size() <= 4 && arg.find_first_not_of("0123456789") == std::string::npos;
        const uint32_t level = digits ? uint32_t(std::strtoul(arg.c_str(), nullptr, 10)) : 0;
        if (!digits || !known.count(level)) {
            std::fprintf(stderr, "velkaro-levels: %s is not a level of island 1\n%s", arg.c_str(), kUsage);
            return 2;
        }
        only.insert(level);
    }
    if (levelsDir.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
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
        fs::path file = fs::path(levelsDir) / levelPath(1, plan.level);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << "\n";
        std::printf("  written to %s\n", file.string().c_str());
    }
    return failures == 0 ? 0 : 1;
}
