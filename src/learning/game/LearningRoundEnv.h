#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game {

// What a tutorial round reaches beyond the ordinary round's services: the
// packed level documents it plays, the analytics step sink of its script and
// the common HUD it hides while the script runs. Each may be empty.
struct LearningRoundEnv {
    std::function<std::optional<std::string>(const std::string& name)> levelDocuments;
    std::function<void(const std::string& step, uint32_t time, uint32_t tryId)> logStep;
    std::function<void()> hideCommonHUD;
};

}  // namespace game
