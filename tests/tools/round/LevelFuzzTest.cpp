#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "RoundRunner.h"
#include "game_management/levels/LevelData.h"
#include "runtime/Random.h"

using namespace game;
using runtime::Json;

namespace {

Json randomValue(runtime::IRandomSource& r) {
    switch (r.below(12)) {
        case 0: return nullptr;
        case 1: return -double(r.below(1000)) - 0.5;
        case 2: return 4294967296.0 * 8;
        case 3: return "text";
        case 4: return Json::array({int(r.below(20)), -3, "x"});
        case 5: return Json::object({{"id", int(r.below(20))}});
        case 6: return true;
        case 7: return int(r.below(30));
        case 8: return "99999999999999999999";
        case 9: return 1e300;
        case 10: return -1e300;
        default: return Json::array();
    }
}

// Values that have crashed number parsing before: digit strings past every
// integer type, ranges with such an end, and doubles far outside any count.
const std::vector<Json>& hostileValues() {
    static const std::vector<Json> values{"99999999999999999999", "3-99999999999999999999", "-1", "text", 1e300, -1e300,
                                          99999999999999999999.0, -2147483649.0};
    return values;
}

// A round that is played must end by itself: won, out of turns or out of time.
// The automatic player ends it only after the round reported one of these.
void expectPlayedToTheEnd(const Json& out, const std::string& level) {
    EXPECT_EQ(out["actions"].back()["action_name"], "GameEndAction") << level;
}

// Replaces one value somewhere in the document by a value of a random form.
void mutate(Json& node, runtime::IRandomSource& r, int depth = 0) {
    if ((!node.is_object() && !node.is_array()) || node.empty() || depth > 6 || r.below(4) == 0) {
        node = randomValue(r);
        return;
    }
    if (node.is_object()) {
        auto it = node.begin();
        std::advance(it, r.below(uint32_t(node.size())));
        if (r.below(6) == 0) node.erase(it);
        else mutate(*it, r, depth + 1);
    } else {
        mutate(node[r.below(uint32_t(node.size()))], r, depth + 1);
    }
}

}  // namespace

// Damaged level files either are refused with a LevelFileError or play to the
// end of a round; nothing crashes or reads out of range.
TEST(LevelFileFuzz, DamagedFilesAreRefusedOrPlayed) {
    std::ifstream in(std::string(VELKARO_TEST_DATA) + "/levels/card_kinds.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json original = Json::parse(text.str());
    // VELKARO_FUZZ_ROUNDS and VELKARO_FUZZ_SEED run a longer or another search by hand.
    const char* rounds = std::getenv("VELKARO_FUZZ_ROUNDS");
    const char* seed = std::getenv("VELKARO_FUZZ_SEED");
    runtime::SeededRandom random(seed ? std::strtoull(seed, nullptr, 10) : 2024);
    const int count = rounds ? std::atoi(rounds) : 300;
    int refused = 0, played = 0;
    for (int i = 0; i < count; ++i) {
        Json level = original;
        for (uint32_t k = 0, n = 1 + random.below(3); k < n; ++k) mutate(level, random);
        RoundScript script;
        script.levelText = level.dump();
        script.seed = i;
        script.autoPlay = true;
        if (std::getenv("VELKARO_FUZZ_TRACE")) std::cerr << i << " " << script.levelText << std::endl;
        try {
            expectPlayedToTheEnd(playRound(script), level.dump());
            ++played;
        } catch (const LevelFileError& e) {
            EXPECT_FALSE(std::string(e.what()).empty());
            ++refused;
        }
    }
    EXPECT_GT(played, 0);
    EXPECT_GT(refused, 0);
}

// Every field of the file, one at a time, holds a digit string past every integer
// type, a range with such an end, text or a huge number: each file is refused or
// played to its end.
TEST(LevelFileFuzz, HostileValuesInEveryField) {
    std::ifstream in(std::string(VELKARO_TEST_DATA) + "/levels/card_kinds.json");
    std::stringstream text;
    text << in.rdbuf();
    const Json original = Json::parse(text.str());
    const Json flat = original.flatten();
    int played = 0;
    for (const auto& [pointer, unused] : flat.items()) {
        for (const Json& value : hostileValues()) {
            Json level = original;
            level[Json::json_pointer(pointer)] = value;
            RoundScript script;
            script.levelText = level.dump();
            script.seed = 3;
            script.autoPlay = true;
            try {
                expectPlayedToTheEnd(playRound(script), pointer + " = " + value.dump());
                ++played;
            } catch (const LevelFileError& e) {
                EXPECT_FALSE(std::string(e.what()).empty());
            }
        }
    }
    EXPECT_GT(played, 0);
}
