#include "anim/Settings.h"

#include "anim/Animator.h"

#include <iostream>

namespace anim {

const std::shared_ptr<Animator>& Settings::animator() {
    // Never destroyed: clips held by other long-lived objects leave it as the program ends.
    static const auto* instance = new std::shared_ptr<Animator>(std::make_shared<Animator>());
    return *instance;
}

void Settings::warn(const std::string& message) {
    if (warningOutput) warningOutput(message);
    else std::cerr << "WARNING: " << message << "\n";
}

}  // namespace anim
