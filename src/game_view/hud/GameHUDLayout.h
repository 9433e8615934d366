#pragma once

namespace game {

// The level HUD's screen rules: the narrow-screen arrangement and where the
// buttons stand beside the deck.
struct GameHUDLayout {
    static constexpr double ART_HEIGHT = 1080;
    static constexpr const char* FRAME_4_3 = "4_3";
    // The deck's pile point: the deck's place plus the opened card's offset.
    static constexpr double DECK_X_FROM_CENTRE = 132 + 18;
    static constexpr double DECK_Y = 600;
    static constexpr double WILD_CARD_OFFSET_Y = -12;
    static constexpr double UNDO_OFFSET_X = 170;
    static constexpr double UNDO_OFFSET_Y = 5;
    static constexpr double HELP_OFFSET_Y = -179.825;
    // In a window taller than the design shape the top row (the star and streak
    // meters, the sale countdown) stands this far lower, in the HUD clip's units,
    // below the common HUD's plates that share the window's top edge.
    static constexpr double TALL_TOP_DROP = 180;

    struct Point {
        double x = 0;
        double y = 0;
    };
    struct Buttons {
        double wildCardY = 0;
        Point undo;
        double helpY = 0;
    };

    // Width over height in landscape, rounded to one decimal.
    static double aspectRatio(double screenWidth, double screenHeight);
    // The narrow arrangement: a screen no taller than the art whose ratio is at most 1.5.
    static bool uses43Frame(double screenWidth, double screenHeight);
    // The deck's pile point on the stage for a game area `gameWidth` wide whose
    // design band starts `bandTop` below its top.
    static Point deckPilePoint(double gameWidth, double bandTop = 0);
    // The buttons from the pile point in the HUD clip's space; the wild-card
    // offset is scaled by the button's scale.
    static Buttons placeButtons(const Point& pile, double wildCardScale = 1);
};

}  // namespace game
