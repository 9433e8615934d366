#include "anim/Settings.h"

#include "anim/Animator.h"

#include <iostream>

namespace anim {

const std::shared_ptr<Animator>& Settings::animator() {
    static std::shared_ptr<Animator> instance = std::make_shared<Animator>();
    return instance;
}

void Settings::warn(const std::string& message) {
    if (warningOutput) warningOutput(message);
    else std::cerr << "WARNING: " << message << "\n";
}

}  // namespace anim
