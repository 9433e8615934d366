#pragma once

#include <memory>
#include <string>

#include "screen/stage3d/GameButton.h"

namespace game {

// The comics' next-page button: a clip whose content plays once when the button
// comes and whose inner view shows the word of the player's language.
class NextFrameButton : public GameButton {
public:
    static constexpr const char* LINKAGE = "ComicsNextButton";

    // Null when the comics art is not loaded.
    static std::unique_ptr<NextFrameButton> create();

    void show();
    void hide();
    bool shown() const { return shown_; }
    // The frame of the inner view for a locale code: its first "-" becomes "_" (es-mx: es_mx).
    static std::string frameOfLocale(const std::string& code);

private:
    explicit NextFrameButton(std::shared_ptr<anim::MovieClip> clip);
    anim::MovieClip* contentClip() const;

    bool shown_ = false;
};

}  // namespace game
