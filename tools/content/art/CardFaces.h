#pragma once

#include "core/Canvas.h"

#include <vector>

// The parts a suited face is combined from: the suit marks of the corners, the
// rank of the corners with the court figures, and the pips, which the face's
// rank part places and the game shows in the card's suit.
namespace content::art::faces {

// Suit shapes drawn as paths (not glyphs), centred on (cx, cy), `size` high.
void suitShape(cairo_t* cr, int suit, double cx, double cy, double size);

CanvasPtr drawSuitCorners(int suit);   // the card-sized suit layer
CanvasPtr drawRankLayer(int frame);    // frames 1–13 black ace to king, 14–26 red
CanvasPtr drawPip(int suit);           // kPipSize square, centred
CanvasPtr drawAcePip(int suit);        // kAceSize square, centred

constexpr int kPipSize = 26;
constexpr int kAceSize = 78;

struct PipPlace {
    double x, y;   // centre on the card, in card pixels
    bool inverted; // pips of the lower half stand on their heads
};
// Where the pips of a number card stand (2 … 10); none for aces and court cards.
std::vector<PipPlace> pipLayout(int value);
// Where the court figure carries its small suit mark.
PipPlace courtPip(int value);

}  // namespace content::art::faces
