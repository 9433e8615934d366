#pragma once

#include "core/Anim.h"
#include "core/Atlas.h"
#include "core/Canvas.h"

#include <string>

// The pieces the game's dialogs share: parchment panels, title ornaments, the
// kit's buttons (a content clip with one frame per colour) and the round close
// button. Drawn for a 1920 x 1080 screen.
namespace content::art::kit {

// A parchment panel on a wooden rim.
CanvasPtr drawPanel(int width, int height);
// The curl beside a title; its origin is its left edge.
CanvasPtr drawOrnament(int width, int height);

// A large picture kept in its atlas as a small piece that stretches back to
// its size: its corners (`capX` columns left and right, `capY` rows above and
// below) whole, its middle cut to four columns (a panel is the same across
// them) and to `middleRows` rows taken evenly from its height (a vertical
// gradient comes back when they are stretched). Added to the atlas untrimmed.
struct Stretchable {
    std::string region;
    int width = 0, height = 0;            // the picture's full size
    int pieceWidth = 0, pieceHeight = 0;  // the piece's in the atlas
    int capX = 0, capY = 0, middleRows = 0;
    // Where the piece stands to show the whole picture with its top-left corner at (x, y).
    Matrix at(double x = 0, double y = 0) const { return over(x, y, width, height); }
    // Where it stands to show the picture `w` x `h` with its top-left corner at (x, y), its corners kept.
    Matrix over(double x, double y, double w, double h) const {
        return Matrix::scaled(w / pieceWidth, h / pieceHeight, x, y);
    }
};
Stretchable addStretchable(AtlasBuilder& atlas, const std::string& region, const CanvasPtr& picture, int capX,
                           int capY, int middleRows);
// Tells the archive the piece's grid, so its corners keep their size.
void useStretchable(AnimArchive& archive, const Stretchable& piece);
// A one-frame clip of the whole picture, its origin at the top-left corner: a
// part that an animation scales stands through it, so the piece's own scale,
// which its corners undo, stays fixed.
AnimTimeline& stretchedClip(AnimArchive& archive, const Stretchable& piece);

// Adds the kit's shared pictures to an atlas: "kit_ribbon" behind titles, "kit_btn_<colour>" plates
// (300 x 100, and "kit_btn_green_2" 460 x 100), "kit_ornament", "kit_close_*".
void addKitPictures(AtlasBuilder& atlas);

// Timelines built once per archive.
struct Kit {
    AnimTimeline* buttonContent = nullptr;  // frames "green", "red", "blue", "green_2"; `label`, `bg` on the wide frame
    AnimTimeline* button = nullptr;         // three frames (out, over, pressed) over `content`
    AnimTimeline* close = nullptr;          // the round close button
    AnimTimeline* closeAnim = nullptr;      // `btn_close` popping in
    AnimTimeline* title = nullptr;          // `label` between `decore_left` and `decore_right`
};
Kit makeKit(AnimArchive& archive, double titleWidth = 760, double titleSize = 52);

// The flags of the game's languages, "kit_flag_<code>" (English, Russian), 96 x 64.
void addFlagPictures(AtlasBuilder& atlas);
// A three-state language button (the atlas holds the flags and "kit_btn_blue"):
// its `content` has `flag`, a clip with one frame per language code ("en",
// "ru"), and the caption `label` beside it.
AnimTimeline& languageButton(AnimArchive& archive, double width = 360);

// A text field spec in the dialogs' dark brown on parchment.
TextFieldSpec bodyText(double width, double height, double size = 36, bool multiline = true);

// Frames `first` to `first` + 5 of `t`: a heap of 1 to 6 coins of the region
// `coin`, each frame stopped (the shop's slots and the purchase thanks).
void coinHeapFrames(AnimTimeline& t, const std::string& coin, int first = 1);

}  // namespace content::art::kit
