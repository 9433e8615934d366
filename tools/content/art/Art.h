#pragma once

#include "core/Anim.h"
#include "core/Atlas.h"
#include "core/BitmapFont.h"
#include "core/Canvas.h"
#include "core/Fonts.h"
#include "core/Output.h"

#include <filesystem>
#include <string>

// One function per screen's art. Each draws its pictures, writes its atlases,
// animation archives, fonts or sounds into the output and registers them as
// resources under the names the game asks for.
namespace content::art {

void makeFonts(Output& out);
// The font of the boot screen's texts; its page lies in the boot screen's atlas.
const BitmapFontSpec& preloaderFont();
void makeCards(Output& out);
void makeButtons(Output& out);
void makeDialogs(Output& out);
void makeLoading(Output& out);
void makeSounds(Output& out);
void makeParticles(Output& out);
void makeFieldEffects(Output& out);
void makeDialogKit(Output& out);
void makeDialogViews(Output& out);
// The settings, language and cheat dialogs of the menu.
void makeSystemDialogs(Output& out);
// The help dialog and its items.
void makeHelpDialog(Output& out);
// The expert levels' dialog, its pack and level items and its info dialog.
void makeExpertLevels(Output& out);
void makeGameHud(Output& out);
// A sale's own sign, `d` pixels square, one a kind of sale: "usual" a gold
// burst with "%", "starter" a gift box, "lucky" a four-leaf clover, "offer" (the
// non-paying player's offer) a coin. The countdowns of the HUD and the map carry it.
CanvasPtr saleSign(int d, const std::string& kind);
void makeCommonHUD(Output& out);
// One scenery resource per descriptor of the scenery table (a JSON file).
void makeScenery(Output& out, const std::filesystem::path& table);
void makeOverlay(Output& out);
void makeMap(Output& out);
// The coin shop, its mascot and the more-coins and more-lives prompt.
void makeMarket(Output& out);
// The sale dialogs.
void makeSales(Output& out);
// The totem round's three backgrounds.
void makeTotemScenery(Output& out);
// The totem round's card faces, back and highlight.
void makeTotemGame(Output& out);
// The comics' bubble, tail and next button, and the pages of the intro and the island 1 ending.
void makeComics(Output& out);

// The lives announcement, the new-lives dialog and the progress recovery choice.
void makeViralDialogs(Output& out);
// The story's conversation dialog: the girl and her grandfather, the speech bubble.
void makeStoryDialog(Output& out);
// The friend selector dialogs and their rows.
void makeSelectors(Output& out);
// The standalone network's profile and friends' photos, under fixed paths.
void makeStandalonePhotos(Output& out);

// Writes an atlas as one resource of two files (description, then image).
void writeAtlas(Output& out, const std::string& resourceName, const AtlasBuilder& atlas);
// Writes an animation archive as a one-file resource named after its asset id.
void writeArchive(Output& out, const AnimArchive& archive);

// Frames of a timeline that shows one picture per frame and stays where it is put
// (a card's rank, a button's state): every frame stops the clip.
void stillFrames(AnimTimeline& timeline, const std::vector<std::string>& regions, double x, double y);

// A thick arrow pointing down, on a 90 x 110 canvas: its shaft 34 wide from the
// top, its head's wings `inset` in from the sides and its tip `inset` up from
// the bottom, filled with a vertical gradient and outlined.
struct PointingArrowLook {
    double inset = 4;
    Rgb top, bottom, outline;
    double lineWidth = 4;
    bool roundJoins = false;
};
CanvasPtr drawPointingArrow(const PointingArrowLook& look);

// A gold coin with a light inner ring, `size` pixels across: the dialogs' and the shop's coin.
CanvasPtr drawPlainCoin(int size);

// The inbox of friends' gifts, its rows and the totem's avatar.
void makeInbox(Output& out);
// A red heart, `size` pixels square: a life, in the shop and in the purchase thanks.
CanvasPtr drawLifeHeart(int size);

}  // namespace content::art
