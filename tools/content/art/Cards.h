#pragma once

#include "core/Canvas.h"

#include <string>
#include <utility>
#include <vector>

// The pictures of the cards: the layers a suited face is combined from (frame,
// suit, rank), the backs, and the faces and overlays of the special kinds.
namespace content::art::cards {

constexpr int kWidth = 128;
constexpr int kHeight = 176;
constexpr int kGlowPad = 14;

// Suits in the engine's numbering: 0 hearts, 1 spades, 2 diamonds, 3 clubs.
const char* suitName(int suit);
bool isRed(int suit);
const char* rankText(int value);  // "A", "2" … "10", "J", "Q", "K"

// Region names, in the order the combined face's parts number their frames.
std::string bgRegion(int frame);            // frames 1 usual, 2 coins, 3 bare
std::string suitRegion(int suit);           // frame suit + 1
std::string valueRegion(int frame);         // frames 1–13 black ace to king, 14–26 red
std::string pipRegion(int suit);            // a pip of the suit, shown by the rank's pip parts
std::string acePipRegion(int suit);         // the ace's one large pip

// Cards are drawn at twice their size on the field: the clips place every
// picture at this scale, so a card stands 60 x 82.5 design units.
constexpr double kScale = 60.0 / kWidth;

using Picture = std::pair<std::string, CanvasPtr>;
// Every card picture, each kWidth x kHeight unless its name says otherwise (the
// glow is larger by kGlowPad on every side).
std::vector<Picture> drawAll();

// Some of the bonus cards and the wild card ("bonus_golden", "wild_card"…)
// drawn `scale` times finer, named "big_" + the picture's name.
std::vector<Picture> drawBig(const std::vector<std::string>& names, double scale);

// A suited face drawn as the combined clip shows it, for previews.
CanvasPtr composeFace(int suit, int value, int bgFrame = 1);

}  // namespace content::art::cards
