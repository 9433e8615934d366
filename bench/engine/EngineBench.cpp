// The cost of reading and dealing a 150-card level against parsing the same
// file as bare JSON, the two run in turns over several rounds, and the cost of
// one field-card play on a full field. The last line is the ratio of the medians
// of the first two: "engine_parse_deal_ratio 1.4".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "game_management/game/model/GameModel.h"
#include "game_management/levels/LevelData.h"
#include "runtime/Json.h"
#include "../support/Interleaved.h"

namespace {

// Ten rows of fifteen cards, each row lying on the one below it, with the deal
// rules a real level carries.
std::string bigLevel() {
    runtime::Json cards = runtime::Json::array(), layers = runtime::Json::array();
    for (int row = 0; row < 10; ++row) {
        runtime::Json layer = runtime::Json::array();
        for (int col = 0; col < 15; ++col) {
            const int id = row * 15 + col + 1;
            runtime::Json covers = runtime::Json::array();
            if (row < 9) {
                covers.push_back(id + 15);
                if (col < 14) covers.push_back(id + 16);
            }
            cards.push_back({{"id", id}, {"x", col * 40}, {"y", row * 30}, {"rotate", (id % 7) - 3}, {"locked_by", covers}});
            layer.push_back(id);
        }
        layers.push_back(layer);
    }
    runtime::Json mapping = runtime::Json::array(), types = runtime::Json::array();
    for (int id = 1; id <= 150; id += 9) mapping.push_back({{"card_id", id}, {"value", (id % 13) + 1}});
    const char* kinds[] = {"SealedCard", "LockedCard", "BombCard", "RemoverCard", "BonusCoinsCard"};
    for (int id = 5, k = 0; id <= 150; id += 11, ++k) types.push_back({{"card_id", id}, {"type", kinds[k % 5]}});
    runtime::Json ranges = runtime::Json::parse(R"([{"layers": [9, 10], "card_ranges": [{"card_values": [1, 2, 3, 4], "probability": 0.4}]}])");
    runtime::Json rules = runtime::Json::array();
    rules.push_back({{"ruleName", "CardValueMappingRule"}, {"data", mapping}});
    rules.push_back({{"ruleName", "CardRangesRule"}, {"data", ranges}});
    rules.push_back({{"ruleName", "CardTypeMappingRule"}, {"data", types}});
    rules.push_back({{"ruleName", "CoinsCardRule"}, {"data", runtime::Json::parse(R"({"probability": 1, "layers": [1, 2]})")}});
    runtime::Json file = runtime::Json::parse(R"({"time_ss": 300, "price": 450, "max_score": 9000, "deck_cards_count": 40,
        "sm_bonus": 2728, "key_card_position": "5-9"})");
    file["cards"] = cards;
    file["layers"] = layers;
    file["generation_rules"] = rules;
    return file.dump();
}

const std::string& levelText() {
    static const std::string text = bigLevel();
    return text;
}

void BM_BareJsonParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(runtime::Json::parse(levelText()));
}

void BM_ParseAndDeal(benchmark::State& state) {
    runtime::SeededRandom random(1);
    for (auto _ : state) {
        auto level = game::LevelData::fromText(levelText());
        game::CardsDeck pack(random);
        game::GameFieldModel field;
        field.prepare(pack, level.cards(), level.layers(), level.generationRules(), nullptr, nullptr, nullptr, {});
        benchmark::DoNotOptimize(field.cardsLeft());
    }
}

// One play of an uncovered field card (or a click with no partner) on the full
// field. Each iteration deals a fresh field outside the timing and times the play
// alone with the manual timer; the count of iterations is fixed, since the timer
// would otherwise ask for thousands of deals to fill its minimum time.
void BM_UseCardOnFullField(benchmark::State& state) {
    runtime::ManualClock clock(0);
    runtime::Timers timers(clock);
    runtime::SeededRandom random(2);
    for (auto _ : state) {
        auto level = std::make_shared<game::LevelData>(game::LevelData::fromText(levelText()));
        game::GameModel model(game::RoundServices{clock, timers, random}, nullptr);
        model.prepareLevel(level, game::LevelId(1, 1));
        model.start();
        const auto hints = model.getHints().primary();
        const uint32_t id = hints.empty() ? model.getAllOpenedCards().front()->id() : hints.front()->id();
        const auto start = std::chrono::steady_clock::now();
        model.useCard(id);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        model.destroy();
        timers.clearAll();
    }
}
BENCHMARK(BM_UseCardOnFullField)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::registerInterleaved("BM_BareJsonParse", BM_BareJsonParse, "BM_ParseAndDeal", BM_ParseAndDeal, 5,
                               [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.2); });
    benchmark::Initialize(&argc, argv);
    bench::RoundsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double bare = reporter.medianOf("BM_BareJsonParse");
    const double engine = reporter.medianOf("BM_ParseAndDeal");
    std::fflush(stdout);
    if (bare > 0) std::printf("engine_parse_deal_ratio %.1f\n", engine / bare);
    return 0;
}
