#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/utils/Size.h"
#include "vector/MovieClip.h"
#include "vector/SimpleButton.h"

namespace game {

// The two global button sounds: the click and the hover. The application sets
// them once loading is complete; until then buttons are silent. The classic
// display list's buttons get the sounds through `addButtonSounds`.
class ButtonUtils {
public:
    // A simple button: the click and roll-over sounds. Otherwise, with
    // `recursive`, every child of a container is given them, always recursively.
    static void addButtonSounds(const std::shared_ptr<vector::DisplayObject>& object, bool recursive = true);
    static void removeButtonSounds(const std::shared_ptr<vector::DisplayObject>& object, bool recursive = true);
    static void addButtonClickSound(vector::SimpleButton& button);
    static void addButtonHoverSound(vector::SimpleButton& button);
    static void removeButtonClickSound(vector::SimpleButton& button);
    static void removeButtonHoverSound(vector::SimpleButton& button);
    // A clip of three frames as a button: frame 1 out, 2 over (hover sound), 3 pressed (click sound).
    static void createButtonFromMovieClip(const std::shared_ptr<vector::MovieClip>& clip);
    // One sprite for every state: a rectangle of the colour under a text that takes no input.
    static std::shared_ptr<vector::SimpleButton> createSimpleButton(const Size& size, const std::string& text,
                                                                   uint32_t color = 0xFFFFFF);
    // In each chosen state, the child text field of that name gets the text.
    static void setSimpleButtonText(vector::SimpleButton& button, const std::string& textFieldName,
                                    const std::string& text, bool upState = true, bool overState = true,
                                    bool downState = true);
    // The up, over and down states, in this order (never the hit state).
    static void forEachState(vector::SimpleButton& button,
                             const std::function<void(const std::shared_ptr<vector::DisplayObject>&)>& callback);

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
