#pragma once

#include <memory>
#include <string>

#include "vector/MovieClip.h"
#include "vector/TextField.h"

namespace game {

// The classic clips the alert and progress dialogs are built on, packed in the
// application rather than loaded, so an alert can be shown even when loading
// failed. Drawn for 1080 lines with the origin in the middle; the root clip
// runs `SHOW_FRAMES` frames and holds `view`:
// - alert: `title` (`label`, `decore_left`, `decore_right`), `btn_close_anim`
//   with `btn_close`, and `content` with `message` and `btn` (its `content` holds `label`);
// - progress: `title`, `description` and `progressbar` with `bar` and `label`.
class AlertArt {
public:
    static constexpr int SHOW_FRAMES = 15;
    static constexpr float PANEL_WIDTH = 1000, PANEL_HEIGHT = 620;
    // The family of the texts: the game's rounded bold face, the one its bitmap
    // fonts are drawn from (the glyphs' own fallback face where the file is missing).
    static constexpr const char* FACE = "Corvella_Bold";
    static constexpr const char* FACE_FILE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    static std::shared_ptr<vector::MovieClip> alertClip();
    static std::shared_ptr<vector::MovieClip> progressClip();
};

// The child of that name, as its own type (null when missing or of another type).
template <typename T>
std::shared_ptr<T> classicChild(const std::shared_ptr<vector::DisplayObject>& parent, const std::string& name) {
    auto container = std::dynamic_pointer_cast<vector::DisplayObjectContainer>(parent);
    return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
}

// Shrinks a field's text until it fits the field (long translations).
void fitClassicText(vector::TextField& field);

// Lays a classic title out: the text in `label`, the ornaments 45 units off its ends.
void layOutClassicTitle(const std::shared_ptr<vector::DisplayObject>& title, const std::string& text);

}  // namespace game
