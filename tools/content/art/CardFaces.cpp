/*
 * Draws the parts a card face is put together from: rank and suit corners, court figures and
 * single pips, along with the places where pips go. The suit outlines are built in a unit box from
 * -1 to 1 and scaled by suitShape, so one path serves each size. Corner marks are painted through
 * bothCorners, which repeats them turned half round. The corner layers are whole-card canvases,
 * while the pips are small pictures of their own, to be placed by the positions from pipLayout and
 * courtPip.
 */
#include "art/CardFaces.h"

#include "art/Cards.h"
#include "core/Fonts.h"

#include <cmath>

namespace content::art::faces {

namespace {

// Held as doubles so that halves such as W / 2 are not cut to whole pixels.
constexpr double W = cards::kWidth;
constexpr double H = cards::kHeight;

const Rgb kRed{0xD0152B};
const Rgb kBlack{0x15171F};

Rgb suitColor(int suit) { return cards::isRed(suit) ? kRed : kBlack; }

// A heart whose point is at (0, 1) and whose lobes reach y = −1, in a unit box.
void heartPath(cairo_t* cr) {
    cairo_move_to(cr, 0, 1);
    cairo_curve_to(cr, -0.35, 0.62, -1.02, 0.2, -1.0, -0.38);
    cairo_curve_to(cr, -0.98, -0.98, -0.22, -1.12, 0, -0.58);
    cairo_curve_to(cr, 0.22, -1.12, 0.98, -0.98, 1.0, -0.38);
    cairo_curve_to(cr, 1.02, 0.2, 0.35, 0.62, 0, 1);
    cairo_close_path(cr);
}

// Runs from the tip down the left side, across the foot of the stem and back up the mirrored right
// side. To stay symmetric, a point changed on one side needs its twin changed too.
void spadePath(cairo_t* cr) {
    cairo_move_to(cr, 0, -1);
    cairo_curve_to(cr, -0.3, -0.55, -1.0, -0.2, -0.98, 0.28);
    cairo_curve_to(cr, -0.96, 0.72, -0.42, 0.82, -0.08, 0.5);
    cairo_curve_to(cr, -0.12, 0.74, -0.26, 0.9, -0.42, 1.0);
    cairo_line_to(cr, 0.42, 1.0);
    cairo_curve_to(cr, 0.26, 0.9, 0.12, 0.74, 0.08, 0.5);
    cairo_curve_to(cr, 0.42, 0.82, 0.96, 0.72, 0.98, 0.28);
    cairo_curve_to(cr, 1.0, -0.2, 0.3, -0.55, 0, -1);
    cairo_close_path(cr);
}

// The control points lie inside the straight edges, so the sides bend slightly inwards. It is
// narrower than the other suits, reaching only 0.78 to each side.
void diamondPath(cairo_t* cr) {
    cairo_move_to(cr, 0, -1);
    cairo_curve_to(cr, 0.25, -0.6, 0.5, -0.3, 0.78, 0);
    cairo_curve_to(cr, 0.5, 0.3, 0.25, 0.6, 0, 1);
    cairo_curve_to(cr, -0.25, 0.6, -0.5, 0.3, -0.78, 0);
    cairo_curve_to(cr, -0.5, -0.3, -0.25, -0.6, 0, -1);
    cairo_close_path(cr);
}

// Each arc starts its own sub-path, or cairo would join it to the previous one with a straight
// line. The small fourth disc closes the gap left between the three lobes. The parts overlap, so
// an even-odd fill would leave holes.
void clubPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -0.5, 0.46, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -0.52, 0.18, 0.46, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.52, 0.18, 0.46, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0.02, 0.28, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    // The stem runs clockwise like the lobes, so the winding rule fills where they meet.
    cairo_move_to(cr, 0.1, 0.1);
    cairo_curve_to(cr, 0.1, 0.6, 0.24, 0.86, 0.44, 1.0);
    cairo_line_to(cr, -0.44, 1.0);
    cairo_curve_to(cr, -0.24, 0.86, -0.1, 0.6, -0.1, 0.1);
    cairo_close_path(cr);
}

void drawText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb color, Typeface face) {
    TextStyle style;
    style.typeface = face;
    style.size = size;
    style.color = color.value;
    drawTextCentered(cr, text, cx, cy, style);
}

// Draws `paint` once upright and once turned half round about the card's centre.
template <typename Paint>
void bothCorners(cairo_t* cr, Paint paint) {
    // The second pass sends a point (x, y) to (W - x, H - y), so a mark at (19, 62) also appears
    // at (W - 19, H - 62). `paint` runs twice and must use card coordinates and leave no path
    // behind.
    paint();
    cairo_save(cr);
    cairo_translate(cr, W, H);
    cairo_rotate(cr, M_PI);
    paint();
    cairo_restore(cr);
}

// The court figures: a bust in a framed panel, told apart by headgear, hair and beard.
void courtFigure(cairo_t* cr, int value, bool red) {
    // The panel follows the card's size, but the head and most heights below are fixed numbers. A
    // change of card height would stretch the robe and leave the head where it is.
    const double x0 = 34, y0 = 22, w = W - 68, h = H - 44;
    const Rgb robe = red ? Rgb{0xC62233} : Rgb{0x27408B};
    const Rgb trim = Rgb{0xF2C03A};
    const Rgb skin{0xF7D2B0};
    roundedRect(cr, x0, y0, w, h, 6);
    fillVertical(cr, y0, y0 + h, red ? Rgb{0xFFF1DA} : Rgb{0xE9EEF9}, red ? Rgb{0xF6D7A8} : Rgb{0xC9D4EE}, true);
    cairo_set_line_width(cr, 2);
    setColor(cr, red ? kRed : kBlack, 0.85);
    cairo_stroke(cr);
    // Filling and stroking used up the panel's path, so it is laid again for the clip. The clip
    // trims the robe, whose hem starts 4 pixels outside the panel, and lasts until the restore at
    // the end.
    cairo_save(cr);
    roundedRect(cr, x0, y0, w, h, 6);
    cairo_clip(cr);
    const double cx = W / 2, headY = 74;
    // Shoulders and robe.
    cairo_move_to(cr, x0 - 4, y0 + h);
    cairo_curve_to(cr, x0 + 2, 112, cx - 24, 98, cx, 98);
    cairo_curve_to(cr, cx + 24, 98, x0 + w - 2, 112, x0 + w + 4, y0 + h);
    cairo_close_path(cr);
    setColor(cr, robe);
    cairo_fill(cr);
    // A gold collar band.
    cairo_move_to(cr, cx - 22, 101);
    cairo_curve_to(cr, cx - 10, 112, cx + 10, 112, cx + 22, 101);
    cairo_set_line_width(cr, 5);
    setColor(cr, trim);
    cairo_stroke(cr);
    // Drawn before the head so that the face covers the hair. That is why the queen is tested for
    // here and again further down for her tiara.
    if (value == 12) {
        // The queen: long hair falling past the shoulders.
        cairo_move_to(cr, cx - 20, 62);
        cairo_curve_to(cr, cx - 30, 84, cx - 30, 104, cx - 18, 116);
        cairo_line_to(cr, cx + 18, 116);
        cairo_curve_to(cr, cx + 30, 104, cx + 30, 84, cx + 20, 62);
        cairo_close_path(cr);
        setColor(cr, Rgb{0x7A4A1E});
        cairo_fill(cr);
    }
    // Neck and head.
    cairo_rectangle(cr, cx - 6, headY + 10, 12, 14);
    setColor(cr, skin.darker(0.08));
    cairo_fill(cr);
    // The scale applies only while the arc is built, making an ellipse of 15 by 17.25. It is
    // undone before the stroke, so the outline keeps an even width.
    cairo_save(cr);
    cairo_translate(cr, cx, headY);
    cairo_scale(cr, 1.0, 1.15);
    cairo_arc(cr, 0, 0, 15, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, skin);
    // Keeps the path for the outline that follows.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    setColor(cr, Rgb{0x8A5A3A});
    cairo_stroke(cr);
    // Eyes and mouth.
    for (double dx : {-5.5, 5.5}) {
        cairo_arc(cr, cx + dx, headY - 1, 1.8, 0, 2 * M_PI);
        setColor(cr, Rgb{0x2A1A10});
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - 4, headY + 8);
    cairo_curve_to(cr, cx - 1, headY + 10, cx + 1, headY + 10, cx + 4, headY + 8);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, Rgb{0xB0303A});
    cairo_stroke(cr);
    if (value == 13) {
        // The king: a full white beard and a tall crown with three points.
        cairo_move_to(cr, cx - 15, headY + 2);
        cairo_curve_to(cr, cx - 16, headY + 26, cx - 6, headY + 34, cx, headY + 36);
        cairo_curve_to(cr, cx + 6, headY + 34, cx + 16, headY + 26, cx + 15, headY + 2);
        cairo_curve_to(cr, cx + 8, headY + 12, cx - 8, headY + 12, cx - 15, headY + 2);
        setColor(cr, Rgb{0xF4F4F0});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        setColor(cr, Rgb{0x9A9A94});
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 17, headY - 12);
        cairo_line_to(cr, cx - 19, headY - 34);
        cairo_line_to(cr, cx - 9, headY - 24);
        cairo_line_to(cr, cx, headY - 40);
        cairo_line_to(cr, cx + 9, headY - 24);
        cairo_line_to(cr, cx + 19, headY - 34);
        cairo_line_to(cr, cx + 17, headY - 12);
        cairo_close_path(cr);
        fillVertical(cr, headY - 40, headY - 12, Rgb{0xFFE27A}, Rgb{0xD99A0B}, true);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, Rgb{0x8A5A00});
        cairo_stroke(cr);
        for (double dx : {-10.0, 0.0, 10.0}) {
            cairo_arc(cr, cx + dx, headY - 17, 2.4, 0, 2 * M_PI);
            setColor(cr, red ? Rgb{0x2F6FD0} : Rgb{0xD0152B});
            cairo_fill(cr);
        }
    } else if (value == 12) {
        // A low tiara of round jewels.
        cairo_move_to(cr, cx - 15, headY - 12);
        cairo_curve_to(cr, cx - 8, headY - 26, cx + 8, headY - 26, cx + 15, headY - 12);
        cairo_curve_to(cr, cx + 8, headY - 17, cx - 8, headY - 17, cx - 15, headY - 12);
        setColor(cr, Rgb{0xF2C03A});
        cairo_fill(cr);
        // Spreads five jewels along an arc from 27 to 153 degrees. The first lies about 12.5 left
        // of the centre and 18.5 above headY; the third, i = 2, is at the top, 24 above it, and
        // alone is coloured.
        for (int i = 0; i < 5; ++i) {
            const double a = M_PI * (0.15 + 0.7 * i / 4.0);
            cairo_arc(cr, cx - 14 * std::cos(a), headY - 14 - 10 * std::sin(a), 2.6, 0, 2 * M_PI);
            setColor(cr, i == 2 ? (red ? Rgb{0x2F6FD0} : Rgb{0xD0152B}) : Rgb{0xFFFFFF});
            cairo_fill(cr);
        }
        // Lips and lashes to tell her from the jack at a glance.
        cairo_arc(cr, cx, headY + 8.5, 2.6, 0, 2 * M_PI);
        setColor(cr, Rgb{0xD0304A});
        cairo_fill(cr);
    } else {
        // The jack: short hair and a soft cap with a long feather.
        cairo_move_to(cr, cx - 17, headY - 6);
        cairo_curve_to(cr, cx - 20, headY - 26, cx + 20, headY - 26, cx + 17, headY - 6);
        cairo_curve_to(cr, cx + 8, headY - 12, cx - 8, headY - 12, cx - 17, headY - 6);
        setColor(cr, red ? Rgb{0x1F7A4A} : Rgb{0xA8322A});
        cairo_fill(cr);
        cairo_move_to(cr, cx + 10, headY - 18);
        // The feather's tip is at headY - 52 = 22, just on the panel's top edge, so a longer one
        // would be clipped.
        cairo_curve_to(cr, cx + 22, headY - 36, cx + 28, headY - 44, cx + 34, headY - 52);
        cairo_curve_to(cr, cx + 24, headY - 34, cx + 18, headY - 24, cx + 12, headY - 16);
        setColor(cr, Rgb{0xF2C03A});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace

// Centres a suit on (cx, cy), `size` pixels high. Only the low two bits choose the shape, so 0 to
// 3 are heart, spade, diamond and club, and 5 is a spade again.
void suitShape(cairo_t* cr, int suit, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 2, size / 2);
    switch (suit & 3) {
        case 0: heartPath(cr); break;
        case 1: spadePath(cr); break;
        case 2: diamondPath(cr); break;
        default: clubPath(cr); break;
    }
    // Restoring drops the scale but keeps the path, which cairo holds apart from the saved state.
    // Colour and fill rule are set afterwards, as the restore would undo them.
    cairo_restore(cr);
    setColor(cr, suitColor(suit));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

CanvasPtr drawSuitCorners(int suit) {
    CanvasPtr c = makeCanvas(cards::kWidth, cards::kHeight);
    cairo_t* cr = c->cr();
    // About 24 pixels wide around x = 19, the suit ends near x = 31 and clears the court panel,
    // which starts at 34.
    bothCorners(cr, [&] { suitShape(cr, suit, 19, 62, 24); });
    return c;
}

// Frames 1 to 13 are the black ranks and 14 to 26 the red ones: frame 24 is red with value 24 - 13
// = 11, the jack. Values from 11 up also get a figure, painted before the corner ranks.
CanvasPtr drawRankLayer(int frame) {
    CanvasPtr c = makeCanvas(cards::kWidth, cards::kHeight);
    cairo_t* cr = c->cr();
    const bool red = frame > 13;
    const int value = red ? frame - 13 : frame;
    const Rgb color = red ? kRed : kBlack;
    if (value >= 11) courtFigure(cr, value, red);
    bothCorners(cr, [&] {
        drawText(cr, cards::rankText(value), 19, 28, value == 10 ? 32 : 40, color, Typeface::SansCondensedBold);
    });
    return c;
}

CanvasPtr drawPip(int suit) {
    CanvasPtr c = makeCanvas(kPipSize, kPipSize);
    // The 3 pixels taken off leave a margin of about 1.5 on each side, so the shape's soft edge is
    // not cut.
    suitShape(c->cr(), suit, kPipSize / 2.0, kPipSize / 2.0, kPipSize - 3);
    return c;
}

CanvasPtr drawAcePip(int suit) {
    CanvasPtr c = makeCanvas(kAceSize, kAceSize);
    suitShape(c->cr(), suit, kAceSize / 2.0, kAceSize / 2.0, kAceSize - 6);
    return c;
}

// Works out rows from the card's height. If H were 160, the rows would be top 38, q1 66, mid 80,
// q2 94 and bottom 122, and a ten would put its two centre pips at 52 and 108.
std::vector<PipPlace> pipLayout(int value) {
    const double l = 44, cx = W / 2, r = W - 44;
    const double top = 38, bottom = H - 38, mid = H / 2;
    const double q1 = top + (bottom - top) / 3, q2 = top + 2 * (bottom - top) / 3;
    // The flag marks pips below the middle. The extra half pixel keeps the middle row itself
    // unmarked despite rounding; on a ten, five of the ten pips are marked.
    auto at = [&](double x, double y) { return PipPlace{x, y, y > mid + 0.5}; };
    std::vector<PipPlace> pips;
    // Adds a left and a right pip for each row, so the count is twice the rows; the odd and centre
    // pips are added separately.
    auto sides = [&](std::initializer_list<double> rows) {
        for (double y : rows) {
            pips.push_back(at(l, y));
            pips.push_back(at(r, y));
        }
    };
    switch (value) {
        case 2: pips = {at(cx, top), at(cx, bottom)}; break;
        case 3: pips = {at(cx, top), at(cx, mid), at(cx, bottom)}; break;
        case 4: sides({top, bottom}); break;
        case 5: sides({top, bottom}); pips.push_back(at(cx, mid)); break;
        case 6: sides({top, mid, bottom}); break;
        case 7: sides({top, mid, bottom}); pips.push_back(at(cx, (top + mid) / 2)); break;
        case 8: sides({top, mid, bottom}); pips.push_back(at(cx, (top + mid) / 2)); pips.push_back(at(cx, (mid + bottom) / 2)); break;
        case 9: sides({top, q1, q2, bottom}); pips.push_back(at(cx, mid)); break;
        case 10: sides({top, q1, q2, bottom}); pips.push_back(at(cx, (top + q1) / 2)); pips.push_back(at(cx, (q2 + bottom) / 2)); break;
        // Aces, court cards and values out of range give an empty list.
        default: break;
    }
    return pips;
}

// Sits on the bottom row of pipLayout, 16 pixels left of the centre for the queen and right for
// other values. Its flag stays false although it lies below the middle.
PipPlace courtPip(int value) { return PipPlace{W / 2 + (value == 12 ? -16 : 16), H - 38, false}; }

}  // namespace content::art::faces
