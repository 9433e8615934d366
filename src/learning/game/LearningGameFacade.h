#pragma once

#include <memory>

#include "game_management/module/GameFacade.h"
#include "learning/game/LearningRoundEnv.h"

namespace game {

// The round of a tutorial level: the ordinary round with undo and play-on
// free, the booster buttons hidden, and on levels 1-1 and 1-2 the packed
// tutorial level (with its preset deck) in place of the downloaded one and
// that level's script. Any other level keeps its own data and configuration.
class LearningGameFacade : public GameFacade {
public:
    static constexpr const char* FIRST_LEVEL_DOCUMENT = "learning_1_1";
    static constexpr const char* SECOND_LEVEL_DOCUMENT = "learning_1_2";

    LearningGameFacade(GameModuleServices& services, LearningRoundEnv env);

    // The preset decks, first open card first.
    static const std::vector<uint32_t>& firstLevelDeck();
    static const std::vector<uint32_t>& secondLevelDeck();
    // The packed level of 1-1 or 1-2 with its preset deck; none for another
    // level or when the document is missing or broken.
    static std::shared_ptr<LevelData> tutorialLevel(const LevelId& levelId, const LearningRoundEnv& env);

protected:
    void contextInited() override;
    void startLevel(std::shared_ptr<const LevelData> data) override;
    void configureContext(mvc::Context& context) override;

private:
    bool isLevel(uint32_t level) const { return levelId().island() == 1 && levelId().level() == level && !levelId().expert(); }

    LearningRoundEnv env_;
};

}  // namespace game
