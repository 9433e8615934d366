#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/game/model/GameModel.h"
#include "learning/game/LearningGameFacade.h"
#include "learning/game/LearningLevelServices.h"
#include "player/Player.h"
#include "runtime/Files.h"

using namespace game;

namespace {

// The packed tutorial levels, read as the tutorial's round reads them.
LearningRoundEnv packedDocuments() {
    LearningRoundEnv env;
    env.levelDocuments = [](const std::string& name) -> std::optional<std::string> {
        const auto path = std::filesystem::path(VELKARO_SOURCE_DIR) / "content" / "levels" / "learning" / (name + ".json");
        auto bytes = runtime::Files::readFile(path);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    };
    return env;
}

// The tutorial is not passed while these levels are played: the streak check
// points give their fixed extra deck cards.
class TutorialDue : public ILearningController {
public:
    bool isSecondLevelPassed() const override { return false; }
    bool isWildCardLearningPassed() const override { return false; }
};

// Every run of plays from the open card, through the engine: at each position
// every playable field card is played, and taken back with the (free) undo.
// A run ends where no field card is playable; the search answers the shortest
// and the longest of those runs.
class RunSearch {
public:
    explicit RunSearch(const LevelId& levelId) {
        level_ = LearningGameFacade::tutorialLevel(levelId, packedDocuments());
        if (!level_) return;
        RoundServices services{clock_, timers_, random_};
        services.player = &player_;
        services.learning = &due_;
        model_ = std::make_unique<GameModel>(services, &bus_);
        model_->prepareLevel(level_, levelId);
        model_->start();
        model_->freeUndo();
    }
    ~RunSearch() {
        if (model_) model_->destroy();
    }

    struct Runs {
        uint32_t shortest = std::numeric_limits<uint32_t>::max();
        uint32_t longest = 0;
        std::size_t positions = 0;
    };
    Runs search() {
        Runs runs;
        if (!model_) return runs;
        visit();
        runs.shortest = memo_.at(key()).first;
        runs.longest = memo_.at(key()).second;
        runs.positions = memo_.size();
        return runs;
    }
    // Field cards whose dealt value is not the one the level file maps to them
    // (the field and the preset deck share one pack, so a field that asks for
    // values the deck needs too gets others).
    std::vector<uint32_t> cardsOffTheirValue() const {
        std::map<uint32_t, uint32_t> mapped;
        const runtime::Json doc = *runtime::parseJson(*packedDocuments().levelDocuments(
            level_->deck() == LearningGameFacade::firstLevelDeck() ? LearningGameFacade::FIRST_LEVEL_DOCUMENT
                                                                   : LearningGameFacade::SECOND_LEVEL_DOCUMENT));
        for (const auto& rule : doc["generation_rules"])
            if (rule["ruleName"] == "CardValueMappingRule")
                for (const auto& entry : rule["data"]) mapped[entry["card_id"].get<uint32_t>()] = entry["value"].get<uint32_t>();
        std::vector<uint32_t> off;
        for (const auto& card : model_->cards()) {
            auto usual = std::dynamic_pointer_cast<UsualCard>(card);
            if (!usual || usual->value() != mapped[card->id()]) off.push_back(card->id());
        }
        return off;
    }
    uint32_t openValue() const {
        auto usual = std::dynamic_pointer_cast<UsualCard>(model_->openedDeckCard());
        return usual ? usual->value() : 0;
    }
    const std::shared_ptr<LevelData>& level() const { return level_; }
    GameModel& model() { return *model_; }

private:
    std::string key() const {
        std::string k = std::to_string(openValue()) + ":";
        std::vector<uint32_t> ids;
        for (const auto& card : model_->cards()) ids.push_back(card->id());
        std::sort(ids.begin(), ids.end());
        for (uint32_t id : ids) k += std::to_string(id) + ",";
        return k;
    }
    void visit() {
        const std::string here = key();
        if (memo_.count(here)) return;
        std::pair<uint32_t, uint32_t> best{std::numeric_limits<uint32_t>::max(), 0};
        const std::vector<uint32_t> playable = model_->getHints().primaryIds();
        for (uint32_t id : playable) {
            ASSERT_TRUE(model_->useCard(id)) << "a hinted card was refused: " << id;
            visit();
            const auto& after = memo_.at(key());
            best.first = std::min(best.first, after.first + 1);
            best.second = std::max(best.second, after.second + 1);
            ASSERT_TRUE(model_->onUndo());
            ASSERT_EQ(key(), here) << "the undo did not restore the position";
        }
        if (playable.empty()) best = {0, 0};
        memo_[here] = best;
    }

    runtime::ManualClock clock_{0};
    runtime::Timers timers_{clock_};
    runtime::SeededRandom random_{3};
    Player player_;
    TutorialDue due_;
    EventDispatcherBus bus_;
    std::shared_ptr<LevelData> level_;
    std::unique_ptr<GameModel> model_;
    std::map<std::string, std::pair<uint32_t, uint32_t>> memo_;
};

}  // namespace

TEST(TutorialLevels, TheFirstLevelOpensOnAnAceAndItsLongestRunIsFivePlays) {
    RunSearch search(LevelId(1, 1));
    ASSERT_TRUE(search.level());
    EXPECT_EQ(search.model().cards().size(), 28u);
    EXPECT_EQ(search.openValue(), 1u);
    EXPECT_EQ(search.cardsOffTheirValue(), std::vector<uint32_t>{});
    // Every deck card of the level is one of the preset values.
    EXPECT_EQ(search.level()->deckCardsCount(), 24u);
    EXPECT_LE(search.level()->deckCardsCount(), LearningGameFacade::firstLevelDeck().size());
    const RunSearch::Runs runs = search.search();
    // The script's cards text leaves on the first play: there is always one.
    EXPECT_GE(runs.shortest, 1u);
    EXPECT_EQ(runs.longest, 5u);
}

TEST(TutorialLevels, EveryRunOfTheSecondLevelReachesThePlayThatUnlocksItsDeck) {
    RunSearch search(LevelId(1, 2));
    ASSERT_TRUE(search.level());
    EXPECT_EQ(search.model().cards().size(), 28u);
    EXPECT_EQ(search.openValue(), 13u);
    EXPECT_EQ(search.cardsOffTheirValue(), std::vector<uint32_t>{});
    // 19 deck cards and at most 1 + 2 + 2 from the streak check points are all preset.
    EXPECT_EQ(search.level()->deckCardsCount(), 19u);
    EXPECT_LE(search.level()->deckCardsCount() + 5, LearningGameFacade::secondLevelDeck().size());
    const RunSearch::Runs runs = search.search();
    // The deck stays locked until the fifteenth used card: a shorter run would lock the player in.
    EXPECT_GE(runs.shortest, LearningSecondLevelService::DECK_UNLOCK_CARDS);
    EXPECT_LT(runs.longest, 28u);
}

TEST(TutorialLevels, TheTutorialLevelsTakeOnlyTheirOwnLevelsAndNeedTheirDocuments) {
    EXPECT_EQ(LearningGameFacade::tutorialLevel(LevelId(1, 3), packedDocuments()), nullptr);
    EXPECT_EQ(LearningGameFacade::tutorialLevel(LevelId(2, 1), packedDocuments()), nullptr);
    EXPECT_EQ(LearningGameFacade::tutorialLevel(LevelId(1, 1, true), packedDocuments()), nullptr);
    LearningRoundEnv broken;
    broken.levelDocuments = [](const std::string&) -> std::optional<std::string> { return std::string("{\"cards\": ["); };
    EXPECT_EQ(LearningGameFacade::tutorialLevel(LevelId(1, 1), broken), nullptr);
    EXPECT_EQ(LearningGameFacade::tutorialLevel(LevelId(1, 1), LearningRoundEnv{}), nullptr);
    auto level = LearningGameFacade::tutorialLevel(LevelId(1, 2), packedDocuments());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->availableBoosters(), (std::vector<std::string>{"MagicEye", "FlipOver"}));
    EXPECT_EQ(level->deck(), LearningGameFacade::secondLevelDeck());
}
