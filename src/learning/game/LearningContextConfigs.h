#pragma once

#include <memory>

#include "game_management/module/GameContextConfig.h"

namespace game {

class BaseLearningService;

// The round's configuration with the tutorial added: one script service
// (mapped as `BaseLearningService`, destroyed with the round) and the ten rows
// that carry the round's events to it and its requests to the model.
class BaseLearningContextConfig : public GameContextConfig {
public:
    explicit BaseLearningContextConfig(mvc::Injector& injector) : GameContextConfig(injector) {}

protected:
    void mapInjections() override;
    void injectAll() override;
    void mapCommands() override;
    void clearVariables() override;
    // The script this configuration runs.
    virtual std::shared_ptr<BaseLearningService> createService();

    std::shared_ptr<BaseLearningService> service_;
};

class LearningFirstLevelContextConfig : public BaseLearningContextConfig {
public:
    using BaseLearningContextConfig::BaseLearningContextConfig;

protected:
    std::shared_ptr<BaseLearningService> createService() override;
};

class LearningSecondLevelContextConfig : public BaseLearningContextConfig {
public:
    using BaseLearningContextConfig::BaseLearningContextConfig;

protected:
    std::shared_ptr<BaseLearningService> createService() override;
};

}  // namespace game
