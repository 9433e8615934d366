#include "game_view/GameAnimationConfig.h"

#include <cmath>
#include <cstdlib>

#include "console/Console.h"

namespace game {

double GameAnimationConfig::field_ = GameAnimationConfig::DEFAULT_FIELD;
double GameAnimationConfig::deck_ = GameAnimationConfig::DEFAULT_DECK;
double GameAnimationConfig::start_ = GameAnimationConfig::DEFAULT_START;
double GameAnimationConfig::end_ = GameAnimationConfig::DEFAULT_END;

void GameAnimationConfig::init() {
    if (auto* console = console::Console::instance()) {
        console->registerCommand("anim", "sets a tempo factor: anim field|deck|start|end <value>",
                                 [](const std::vector<std::string>& args) {
                                     command(args);
                                     return std::string();
                                 });
    }
}

bool GameAnimationConfig::command(const std::vector<std::string>& words) {
    if (words.size() < 2) return false;
    const char* text = words[1].c_str();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value) || value <= 0) return false;
    const std::string& name = words[0];
    if (name == "field") field_ = value;
    else if (name == "deck") deck_ = value;
    else if (name == "start") start_ = value;
    else if (name == "end") end_ = value;
    else return false;
    return true;
}

void GameAnimationConfig::reset() {
    field_ = DEFAULT_FIELD;
    deck_ = DEFAULT_DECK;
    start_ = DEFAULT_START;
    end_ = DEFAULT_END;
}

}  // namespace game
