#pragma once

#include <functional>

namespace game {

// The two global button sounds: the click and the hover. The application sets
// them once loading is complete; until then buttons are silent.
class ButtonUtils {
public:
    static void setClickSoundFunction(std::function<void()> fn) { click() = std::move(fn); }
    static void setGuidSoundFunction(std::function<void()> fn) { hover() = std::move(fn); }
    // Any arguments are ignored.
    template <typename... Args>
    static void clickHandler(Args&&...) {
        if (click()) click()();
    }
    template <typename... Args>
    static void rollOverHandler(Args&&...) {
        if (hover()) hover()();
    }

private:
    static std::function<void()>& click() {
        static std::function<void()> fn;
        return fn;
    }
    static std::function<void()>& hover() {
        static std::function<void()> fn;
        return fn;
    }
};

}  // namespace game
