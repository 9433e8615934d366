#include "dialogs/utils/DialogServices.h"

namespace game {

std::function<void(const std::string&)>& DialogServices::playSound() {
    static std::function<void(const std::string&)> fn;
    return fn;
}
IDialogHUD*& DialogServices::hud() {
    static IDialogHUD* hud = nullptr;
    return hud;
}
ITooltips*& DialogServices::tooltips() {
    static ITooltips* tooltips = nullptr;
    return tooltips;
}
IBoosterLearning*& DialogServices::boosterLearning() {
    static IBoosterLearning* learning = nullptr;
    return learning;
}

}  // namespace game
