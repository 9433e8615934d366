// A round's start, in the real program: the round's pictures are decoded on
// workers while the start-level dialog closes and the loading overlay shows,
// and the dealt cards must show their art, never a blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadKit.h"
#include "display/Bitmap.h"

namespace {

using road::append;
using road::Box;
using road::Profile;

// How many pixels in the box are a card's paper or margin: near white, which
// neither scenery nor field behind the cards shows.
int paperPixels(const display::Bitmap& shot, const Box& box) {
    int paper = 0;
    for (int y = int(box.y); y < int(box.y + box.height) && y < shot.height; ++y)
        for (int x = int(box.x); x < int(box.x + box.width) && x < shot.width; ++x) {
            if (x < 0 || y < 0) continue;
            const uint32_t argb = shot.getPixel(x, y);
            const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            paper += r >= 0xE8 && g >= 0xE8 && b >= 0xE0;
        }
    return paper;
}

}  // namespace

// Play on the start-level dialog of level 1, its scenery not loaded before in
// this run: the cards are in place under the loading overlay, and once it has
// gone (the field then takes taps) each dealt card shows its art, face or back,
// never a blank where a picture decoded on a worker should be.
TEST(RoadRoundStart, TheDealShowsTheCardsArtOnceTheLoadingOverlayGoes) {
    Profile profile;
    std::vector<std::string> script = road::toTheMap();
    const std::vector<std::string> cards = {"card_1", "card_2", "card_3", "card_4", "card_6"};
    append(script, {"tap-name level_1", "wait-name StartLevelDialogShort/btn_play 600", "wait 30",
                    "tap-name StartLevelDialogShort/btn_play", "wait-name card_6 1800", "wait 300"});
    for (const auto& card : cards) script.push_back("locate " + card);
    script.push_back("shot " + road::shotPath("round-start", "deal").string());
    const road::GameRun run = profile.play(script);
    ASSERT_EQ(run.status, 0) << run.out;
    const display::Bitmap shot = road::loadShot("round-start", "deal");
    for (const auto& card : cards) {
        SCOPED_TRACE(card);
        const Box box = run.located(card);
        ASSERT_GT(box.width * box.height, 0);
        // A back's white margin alone is a tenth of the card; a face is mostly paper.
        EXPECT_GT(paperPixels(shot, box), box.width * box.height / 10);
    }
}
