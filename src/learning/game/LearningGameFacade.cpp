/*
 * Swaps in the packed level and the matching script when the level id is 1-1 or 1-2. startLevel
 * replaces the data and configureContext picks the configuration, each by its own check of the id.
 * So if the packed document can't be used, the round plays the data it was given, still under the
 * tutorial script.
 */
#include "learning/game/LearningGameFacade.h"

#include "core/destroyer/InjectionDestroyer.h"
#include "core/logger/Log.h"
#include "game_management/module/GameExternalWorldService.h"
#include "learning/game/LearningContextConfigs.h"
#include "mvc/Context.h"

namespace game {

LearningGameFacade::LearningGameFacade(GameModuleServices& services, LearningRoundEnv env)
    : GameFacade(services), env_(std::move(env)) {}

const std::vector<uint32_t>& LearningGameFacade::firstLevelDeck() {
    static const std::vector<uint32_t> deck{1, 1, 5, 7, 12, 3, 11, 7, 3, 10, 6, 9, 10, 8, 2, 6, 5, 9, 8, 4, 6, 9, 5, 2};
    return deck;
}

const std::vector<uint32_t>& LearningGameFacade::secondLevelDeck() {
    static const std::vector<uint32_t> deck{13, 2, 10, 1, 4, 6, 10, 6, 5, 9, 11, 3, 1, 3, 5, 1, 10, 2, 8, 13, 4, 8, 7, 9};
    return deck;
}

// Returns null without a log line for ids other than 1-1 and 1-2, and null with a warning when the
// document is absent, isn't JSON or makes LevelData throw. startLevel takes null as the sign to
// keep the data it has.
std::shared_ptr<LevelData> LearningGameFacade::tutorialLevel(const LevelId& levelId, const LearningRoundEnv& env) {
    if (levelId.island() != 1 || levelId.expert() || (levelId.level() != 1 && levelId.level() != 2)) return nullptr;
    const bool first = levelId.level() == 1;
    const char* name = first ? FIRST_LEVEL_DOCUMENT : SECOND_LEVEL_DOCUMENT;
    std::optional<std::string> text = env.levelDocuments ? env.levelDocuments(name) : std::nullopt;
    if (!text) {
        Log::w("LearningGameFacade", std::string("no packed tutorial level ") + name);
        return nullptr;
    }
    std::optional<runtime::Json> json = runtime::parseJson(*text);
    if (!json) {
        Log::w("LearningGameFacade", std::string("the packed tutorial level is not JSON: ") + name);
        return nullptr;
    }
    try {
        auto level = std::make_shared<LevelData>(*json);
        // Stays inside the try, so an exception from setDeck also ends in null.
        level->setDeck(first ? firstLevelDeck() : secondLevelDeck());
        return level;
    } catch (const std::exception& e) {
        Log::w("LearningGameFacade", std::string("the packed tutorial level does not read: ") + name + ": " + e.what());
        return nullptr;
    }
}

void LearningGameFacade::contextInited() {
    if (const auto& world = externalWorldService()) {
        world->makeFreeUndo();
        world->makeFreeAddCards();
        world->hideBoosters();
    }
    GameFacade::contextInited();
}

void LearningGameFacade::startLevel(std::shared_ptr<const LevelData> data) {
    if (auto level = tutorialLevel(levelId(), env_)) {
        // The packed level keeps its own deck size: the server's extra cards were meant for the downloaded one.
        dropAdditionalDeckCards();
        data = std::move(level);
    }
    GameFacade::startLevel(std::move(data));
}

void LearningGameFacade::configureContext(mvc::Context& context) {
    if (!isLevel(1) && !isLevel(2)) {
        GameFacade::configureContext(context);
        return;
    }
    // The environment is mapped before the configuration is added, because make() looks it up in
    // the injector while building the script. Without it the script would have no log sink and no
    // way to hide the common HUD.
    context.injector().mapValue<LearningRoundEnv>(std::make_shared<LearningRoundEnv>(env_));
    if (isLevel(1))
        context.configure<LearningFirstLevelContextConfig>();
    else
        context.configure<LearningSecondLevelContextConfig>();
}

}  // namespace game
