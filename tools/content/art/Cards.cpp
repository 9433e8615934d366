/*
 * Paints the playing cards with cairo and turns them into an atlas and an animation archive. The
 * painters work in card pixels from the top left corner, mostly on canvases from card(), which
 * applies the shared drawScale. drawAll and drawBig return pictures under region names; makeCards
 * adds them to the atlas, builds it, then makes timelines that find the pictures by those same
 * names, so both sides must change together. Timelines measure from the card's centre, hence the
 * shifts by kLeft and kTop. composeFace joins one suited face directly, by the same pip rules as
 * the CombinedCard clip.
 */
#include "art/Cards.h"

#include "art/Art.h"
#include "art/CardFaces.h"
#include "core/Fonts.h"

#include <cmath>
#include <tuple>

namespace content::art::cards {

namespace {

constexpr double W = kWidth;
constexpr double H = kHeight;
constexpr double kRadius = 11;

const Rgb kRed{0xC8202E};
const Rgb kBlack{0x1C1F2A};
const Rgb kGold{0xE2B23C};
const Rgb kCream{0xFFFDF6};

// Pictures are drawn in card pixels; a scale above 1 draws the same picture finer.
double drawScale = 1;

// Gives a transparent canvas whose context is already scaled, so painters keep using W and H
// whatever drawScale is. Rounding matters for fine pictures: a scale of 2 * 81 / kWidth should
// give 162 pixels across, where plain truncation could give 161.
CanvasPtr card() {
    CanvasPtr c = makeCanvas(int(std::lround(kWidth * drawScale)), int(std::lround(kHeight * drawScale)));
    cairo_scale(c->cr(), drawScale, drawScale);
    return c;
}

// The path lies 1 pixel inside the canvas, so a rim 2 wide, which reaches 1 pixel to either side,
// just fits. An inset of 5 starts at 6, takes 12 off the width and height and tightens the corner
// radius from 11 to 8.5, which keeps nested outlines looking parallel.
void cardPath(cairo_t* cr, double inset = 0) {
    roundedRect(cr, 1 + inset, 1 + inset, W - 2 - 2 * inset, H - 2 - 2 * inset, kRadius - inset * 0.5);
}

// The common face: cream paper, a soft inner edge and a grey rim.
void paper(cairo_t* cr, Rgb top, Rgb bottom, Rgb rim) {
    cardPath(cr);
    // The rim below strokes this same path, so the fill has to leave it in place.
    fillVertical(cr, 0, H, top, bottom, true);
    cairo_set_line_width(cr, 2);
    setColor(cr, rim);
    cairo_stroke(cr);
}

void glyphAt(cairo_t* cr, const char* glyph, double cx, double cy, double size, Rgb color,
             Typeface face = Typeface::Sans) {
    TextStyle style;
    style.typeface = face;
    style.size = size;
    style.color = color.value;
    drawTextCentered(cr, glyph, cx, cy, style);
}

// Draws `paint` once upright and once turned half round about the card's centre.
template <typename Paint>
void bothCorners(cairo_t* cr, Paint paint) {
    paint();
    cairo_save(cr);
    cairo_translate(cr, W, H);
    cairo_rotate(cr, M_PI);
    paint();
    cairo_restore(cr);
}

// Frames 1 and 2 are the plain and the coins paper; any other number gives the bare rim, whose
// middle stays transparent. The order matches the names in bgRegion.
CanvasPtr drawBackground(int frame) {
    CanvasPtr c = card();
    cairo_t* cr = c->cr();
    if (frame == 1) {
        paper(cr, kCream, Rgb{0xF1ECDD}, Rgb{0x9A968C});
    } else if (frame == 2) {
        // Coins card: warm gold paper with a gilt rim and coin marks in the corners.
        paper(cr, Rgb{0xFFF6D8}, Rgb{0xF5DE9A}, Rgb{0xB8860B});
        cardPath(cr, 5);
        cairo_set_line_width(cr, 2);
        setColor(cr, kGold);
        cairo_stroke(cr);
        // The two marks sit opposite each other, top right and bottom left, so the card looks the
        // same when turned half round.
        for (auto [x, y] : {std::pair{W - 18.0, 18.0}, std::pair{18.0, H - 18.0}}) {
            cairo_arc(cr, x, y, 8, 0, 2 * M_PI);
            setColor(cr, kGold);
            cairo_fill_preserve(cr);
            setColor(cr, Rgb{0x9C6B05});
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    } else {
        // Bare frame: the rim alone, for faces that bring their own picture.
        cardPath(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, Rgb{0xE8E4D8});
        cairo_stroke(cr);
    }
    return c;
}

CanvasPtr drawSuit(int suit) { return faces::drawSuitCorners(suit); }

CanvasPtr drawValue(int frame) { return faces::drawRankLayer(frame); }

// A back: a coloured field with a lattice, a white margin and a centre emblem.
CanvasPtr drawBack(Rgb base, Rgb pattern, const char* emblem, Rgb emblemColor) {
    CanvasPtr c = card();
    cairo_t* cr = c->cr();
    cardPath(cr);
    setColor(cr, Rgb{0xFAFAFA});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0x8C8C8C});
    cairo_stroke(cr);
    cardPath(cr, 7);
    fillVertical(cr, 0, H, base.lighter(0.15), base.darker(0.15), true);
    // A clip can only be narrowed, so it is set between save and restore; otherwise the outline
    // and emblem below would be held to this field too. cairo_clip also uses up the path that the
    // gradient fill left behind.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, pattern, 0.55);
    // Both families of lines run at 45 degrees and shift sideways by H over the card's height.
    // Starting at -H lets the first falling line end at the bottom left corner, so no wedge on the
    // left stays empty.
    for (double d = -H; d < W + H; d += 14) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + H, H);
        cairo_move_to(cr, d, H);
        cairo_line_to(cr, d + H, 0);
    }
    // The whole lattice is one path stroked once, so the half-transparent lines do not get denser
    // where they cross. A stroke per line would leave a dot at each crossing.
    cairo_stroke(cr);
    cairo_restore(cr);
    cardPath(cr, 12);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, pattern.lighter(0.4), 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, W / 2, H / 2, 30, 0, 2 * M_PI);
    setColor(cr, base.darker(0.3));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, emblemColor);
    cairo_stroke(cr);
    glyphAt(cr, emblem, W / 2, H / 2, 34, emblemColor, Typeface::SansBold);
    return c;
}

// A special face: a tinted card with a big symbol drawn by `symbol`.
template <typename Symbol>
CanvasPtr drawSpecial(Rgb top, Rgb bottom, Rgb rim, Symbol symbol) {
    // `symbol` gets the context in card pixels with an empty path, and paints over the finished
    // paper and rim. It is not clipped, so it has to keep within the card by itself.
    CanvasPtr c = card();
    cairo_t* cr = c->cr();
    paper(cr, top, bottom, rim);
    cardPath(cr, 6);
    cairo_set_line_width(cr, 2);
    setColor(cr, rim, 0.7);
    cairo_stroke(cr);
    // Save and restore undo whatever line caps, widths or transforms the symbol sets. The current
    // path is not part of that state, so a symbol should end with a fill or stroke that clears it.
    cairo_save(cr);
    symbol(cr);
    cairo_restore(cr);
    return c;
}

// Three arms start 120 degrees apart and each makes 1.3 turns while its radius grows from 6 to 46.
// The factor 0.85 flattens the spiral slightly. Later arms are thinner and fainter: widths 7, 6, 5
// and opacities 0.9, 0.75, 0.6.
void spiral(cairo_t* cr, Rgb color, double cx, double cy) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        for (int i = 0; i <= 60; ++i) {
            double t = i / 60.0;
            double angle = arm * 2 * M_PI / 3 + t * 2.6 * M_PI;
            double r = 6 + 40 * t;
            double x = cx + r * std::cos(angle), y = cy + r * std::sin(angle) * 0.85;
            if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 7 - arm);
        setColor(cr, color, 0.9 - arm * 0.15);
        cairo_stroke(cr);
    }
}

// Leaves a closed path and paints nothing, so the caller fills or strokes it; a path still pending
// is dropped first. Corners alternate between the two radii, starting straight up. With 5 points
// there are 10 corners, 36 degrees apart.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = -M_PI / 2 + i * M_PI / points;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The bow is a stroked ring, the shaft and bits are filled rectangles. The shaft starts at y 80,
// which is the middle of the ring's line (62 + 18), so the two overlap without a gap.
void key(cairo_t* cr, Rgb color) {
    cairo_set_line_width(cr, 8);
    setColor(cr, color);
    cairo_arc(cr, W / 2, 62, 18, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_rectangle(cr, W / 2 - 4, 80, 8, 62);
    cairo_rectangle(cr, W / 2 + 4, 118, 16, 8);
    cairo_rectangle(cr, W / 2 + 4, 132, 12, 8);
    cairo_fill(cr);
}

void flower(cairo_t* cr) {
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        cairo_save(cr);
        cairo_translate(cr, W / 2 + 22 * std::cos(a), H / 2 + 22 * std::sin(a));
        cairo_rotate(cr, a);
        cairo_scale(cr, 1.0, 0.62);
        cairo_arc(cr, 0, 0, 19, 0, 2 * M_PI);
        // The petal is squashed while its path is built, but restored before painting. The pen
        // follows the transform in force at the stroke, so the outline keeps an even width of 1.5
        // instead of thinning along the flat sides.
        cairo_restore(cr);
        setColor(cr, Rgb{0xF27BB4});
        cairo_fill_preserve(cr);
        setColor(cr, Rgb{0xC2457F});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Drawn last to cover the petals' inner ends. Its outline uses the line width left over from
    // the petals.
    cairo_arc(cr, W / 2, H / 2, 13, 0, 2 * M_PI);
    setColor(cr, Rgb{0xFFD23F});
    cairo_fill_preserve(cr);
    setColor(cr, Rgb{0xC99A00});
    cairo_stroke(cr);
}

// A heart drawn with two curves, its point at (0, size) and its cleft at the origin.
void heartPath(cairo_t* cr, double size) {
    // Builds the path only, in the caller's transform, so the caller can move and turn it first.
    // Both curves meet at (0, -0.15 * size) at the top and at (0, size) at the point.
    cairo_move_to(cr, 0, size);
    cairo_curve_to(cr, -size * 1.2, size * 0.25, -size * 0.7, -size * 0.75, 0, -size * 0.15);
    cairo_curve_to(cr, size * 0.7, -size * 0.75, size * 1.2, size * 0.25, 0, size);
    cairo_close_path(cr);
}

void clover(cairo_t* cr) {
    // The middle is raised by 8 pixels to make room for the stem, which goes down 52 from there.
    // The stem is painted first so the leaves cover its upper end.
    const double cx = W / 2, cy = H / 2 - 8;
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx + 4, cy + 26, cx + 12, cy + 40, cx + 22, cy + 52);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, Rgb{0x24803A});
    cairo_stroke(cr);
    // Four heart-shaped leaves with their points at the middle.
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Read from the last transform back: the heart of size 24 is moved up by 24, which puts
        // its point on the origin, and is then turned about that point. The eighth turn sets the
        // leaves on the diagonals, a quarter turn apart.
        cairo_rotate(cr, M_PI / 4 + i * M_PI / 2 + M_PI);
        cairo_translate(cr, 0, -24);
        heartPath(cr, 24);
        cairo_restore(cr);
        // After the restore the gradient runs in card coordinates, so the four leaves share one
        // light from top to bottom. Inside the turned frame each leaf would be shaded in its own
        // direction.
        fillVertical(cr, cy - 48, cy + 48, Rgb{0x55C46A}, Rgb{0x2E9E46}, true);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, Rgb{0x1F6E30});
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, 4, 0, 2 * M_PI);
    setColor(cr, Rgb{0x1F6E30});
    cairo_fill(cr);
}

// Storm clouds over a dark sky: the picture behind the remover card's face.
void storm(cairo_t* cr) {
    // Three clouds of three circles each, the middle cloud 10 pixels lower.
    for (int c = 0; c < 3; ++c) {
        double cx = 28 + c * 36, cy = 30 + (c % 2) * 10;
        for (auto [dx, dy, r] : {std::tuple{-14.0, 6.0, 12.0}, std::tuple{0.0, -2.0, 16.0}, std::tuple{16.0, 6.0, 12.0}}) {
            // Without a new sub-path cairo would join each arc to the end of the one before by a
            // straight line. The nine circles are then filled together, so the transparent colour
            // does not darken where they overlap.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + dx, cy + dy, r, 0, 2 * M_PI);
        }
    }
    setColor(cr, Rgb{0x7A74A8}, 0.75);
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {
        // The multiplications and remainders scatter the rain without a random source, so a
        // rebuild gives the same picture. For i = 3, x is 14 + 111 % 100 = 25 and y is 70 + 159 %
        // 90 = 139.
        double x = 14 + (i * 37) % 100, y = 70 + (i * 53) % 90;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 5, y + 14);
    }
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0x6A7FC8}, 0.55);
    cairo_stroke(cr);
}

void fish(cairo_t* cr) {
    cairo_save(cr);
    // The body is a circle of radius 34 flattened to 0.6. Its right end lies at W / 2 + 28, and
    // the tail's tip starts at W / 2 + 22, so the two shapes overlap by 6 pixels and no gap shows.
    cairo_translate(cr, W / 2 - 6, H / 2);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, Rgb{0x3B8FD9});
    cairo_fill(cr);
    cairo_move_to(cr, W / 2 + 22, H / 2);
    cairo_line_to(cr, W / 2 + 46, H / 2 - 20);
    cairo_line_to(cr, W / 2 + 46, H / 2 + 20);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_arc(cr, W / 2 - 24, H / 2 - 5, 5, 0, 2 * M_PI);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_fill(cr);
    cairo_arc(cr, W / 2 - 24, H / 2 - 5, 2.5, 0, 2 * M_PI);
    setColor(cr, kBlack);
    cairo_fill(cr);
}

void jaws(cairo_t* cr) {
    // A crocodile's open jaws: two green jaws with white teeth.
    for (int jaw = 0; jaw < 2; ++jaw) {
        double y = jaw == 0 ? H / 2 - 10 : H / 2 + 10;
        // `dir` points away from the mouth: up for the upper jaw, down for the lower one. The jaw
        // bulges along it and the teeth point against it.
        double dir = jaw == 0 ? -1 : 1;
        cairo_move_to(cr, 18, y);
        cairo_curve_to(cr, 30, y + dir * 44, 98, y + dir * 44, 112, y + dir * 6);
        cairo_line_to(cr, 18, y);
        setColor(cr, Rgb{0x3F8F3A});
        cairo_fill(cr);
        for (int t = 0; t < 6; ++t) {
            // Six teeth of 14 pixels stand side by side from x 28 to 112, where the jaw ends. The
            // jaws are 20 apart and the teeth 12 long, so the tips pass the middle line by 2 on
            // either side.
            double x = 28 + t * 14;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 7, y - dir * 12);
            cairo_line_to(cr, x + 14, y);
            cairo_close_path(cr);
        }
        setColor(cr, Rgb{0xFFFFFF});
        cairo_fill(cr);
    }
    cairo_arc(cr, 86, H / 2 - 36, 6, 0, 2 * M_PI);
    setColor(cr, Rgb{0xFFE14D});
    cairo_fill(cr);
}

// `dx` shifts the bolt sideways from the card's centre in card pixels and is not affected by
// `scale`, since the translation comes first. `alpha` applies to both the fill and the outline.
void lightning(cairo_t* cr, double dx, double scale, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, W / 2 + dx, H / 2);
    cairo_scale(cr, scale, scale);
    cairo_move_to(cr, 8, -62);
    cairo_line_to(cr, -20, 6);
    cairo_line_to(cr, -2, 6);
    cairo_line_to(cr, -12, 62);
    cairo_line_to(cr, 22, -10);
    cairo_line_to(cr, 4, -10);
    cairo_close_path(cr);
    // Restoring before painting keeps the outline 2 pixels wide whatever the bolt's scale.
    cairo_restore(cr);
    setColor(cr, Rgb{0xFFF07A}, alpha);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0xE0A000}, alpha);
    cairo_stroke(cr);
}

CanvasPtr drawLockOverlay() {
    CanvasPtr c = card();
    cairo_t* cr = c->cr();
    // Two chains across the card and a padlock where they cross.
    cairo_set_line_width(cr, 4);
    // The first chain falls from left to right, the second is its mirror image. Link centres sit
    // at (i + 0.5) / 9 of the way, so the first and last links keep the same distance from the
    // card's corners.
    for (int d = 0; d < 2; ++d) {
        for (int i = 0; i < 9; ++i) {
            double t = (i + 0.5) / 9;
            double x = d == 0 ? t * W : W - t * W;
            double y = t * H;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // About 54 degrees, to lie along the diagonal. The angle is fixed and not worked out
            // from W and H, so a change of the card's proportions needs a new value here.
            cairo_rotate(cr, d == 0 ? 0.94 : -0.94);
            cairo_scale(cr, 1.0, 0.55);
            cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
            cairo_restore(cr);
            setColor(cr, Rgb{0x6E7380});
            // A link is stroked twice on one path: wide and dark, then narrow and light, which
            // gives it a metal edge. The width goes back to 4 at the end of the round for the next
            // link's dark stroke.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 1.5);
            setColor(cr, Rgb{0xC9CED8});
            cairo_stroke(cr);
            cairo_set_line_width(cr, 4);
        }
    }
    cairo_set_line_width(cr, 7);
    setColor(cr, Rgb{0x5C5F66});
    // In cairo y grows downward, so the arc from pi to 2 pi is the upper half circle. The
    // padlock's body starts at the same height as the arc's ends and is painted afterwards, hiding
    // them.
    cairo_arc(cr, W / 2, H / 2 - 6, 14, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    roundedRect(cr, W / 2 - 22, H / 2 - 6, 44, 36, 6);
    fillVertical(cr, H / 2 - 6, H / 2 + 30, Rgb{0xF2C14E}, Rgb{0xB8860B}, true);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0x7A5A00});
    cairo_stroke(cr);
    cairo_arc(cr, W / 2, H / 2 + 8, 4.5, 0, 2 * M_PI);
    cairo_rectangle(cr, W / 2 - 2, H / 2 + 8, 4, 12);
    setColor(cr, Rgb{0x3A2A00});
    cairo_fill(cr);
    return c;
}

CanvasPtr drawSealOverlay() {
    CanvasPtr c = card();
    cairo_t* cr = c->cr();
    // Vines wound over the card, with leaves.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int v = 0; v < 3; ++v) {
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
            double t = i / 40.0;
            double y = t * H;
            // The wave swings 0.36 of the width to each side, so the middle of a vine stays
            // between 0.14 W and 0.86 W. The offset of 2.1 per vine is about a third of a full
            // wave and spreads the three evenly.
            double x = W / 2 + std::sin(t * 5 + v * 2.1) * (W * 0.36) ;
            if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 5);
        setColor(cr, Rgb{0x2F6B2A});
        cairo_stroke(cr);
        for (int l = 1; l < 8; ++l) {
            double t = l / 8.0;
            double y = t * H;
            // This has to stay the same formula as for the vine above, or the leaves come off
            // their stem. Seven leaves at eighths of the height leave both ends of the vine free.
            double x = W / 2 + std::sin(t * 5 + v * 2.1) * (W * 0.36);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The two angles are about half a turn apart, so neighbouring leaves point to opposite
            // sides.
            cairo_rotate(cr, (l + v) % 2 ? 0.8 : -2.3);
            cairo_scale(cr, 1.0, 0.5);
            // Centred 9 along the turned axis with radius 9, the leaf touches the vine with its
            // edge and grows outward from there.
            cairo_arc(cr, 9, 0, 9, 0, 2 * M_PI);
            cairo_restore(cr);
            setColor(cr, Rgb{0x5DBB4C});
            cairo_fill(cr);
        }
    }
    return c;
}

CanvasPtr drawBombOverlay() {
    CanvasPtr c = card();
    cairo_t* cr = c->cr();
    // makeCards repeats these offsets in bombX and bombY to place the countdown ring and the
    // flame, so the two places must change together.
    double cx = W - 34, cy = H - 40;
    // A pale track round the bomb, under the countdown ring.
    cairo_arc(cr, cx, cy, 26.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 9);
    setColor(cr, Rgb{0x000000}, 0.18);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 19, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 6, cy - 6, 2, cx, cy, 19);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.45, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.08, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern set as source, so the one from the create
    // call is released here; without that the pattern would leak.
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, cx + 8, cy - 26, 9, 9);
    setColor(cr, Rgb{0x333333});
    cairo_fill(cr);
    cairo_move_to(cr, cx + 13, cy - 26);
    // The fuse ends at (cx + 22, cy - 44), the spot where makeCards puts the flame.
    cairo_curve_to(cr, cx + 16, cy - 36, cx + 24, cy - 36, cx + 22, cy - 44);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, Rgb{0x8A6A3A});
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawFire() {
    // A canvas of its own size, not a card: drawScale has no effect here. An orange drop is
    // painted first and a smaller yellow one over it.
    CanvasPtr c = makeCanvas(24, 28);
    cairo_t* cr = c->cr();
    cairo_move_to(cr, 12, 0);
    cairo_curve_to(cr, 22, 10, 24, 20, 12, 28);
    cairo_curve_to(cr, 0, 20, 2, 10, 12, 0);
    setColor(cr, Rgb{0xFF7A1A});
    cairo_fill(cr);
    cairo_move_to(cr, 12, 10);
    cairo_curve_to(cr, 17, 16, 17, 22, 12, 26);
    cairo_curve_to(cr, 7, 22, 7, 16, 12, 10);
    setColor(cr, Rgb{0xFFE45C});
    cairo_fill(cr);
    return c;
}

// The countdown ring round the bomb; the view cuts it into a pie.
CanvasPtr drawTimerFill() {
    CanvasPtr c = makeCanvas(64, 64);
    cairo_t* cr = c->cr();
    // The same radius and width as the track in drawBombOverlay, so the two rings line up. The
    // line reaches from 22 to 31 pixels from the centre, which just fits a 64 pixel canvas.
    cairo_arc(cr, 32, 32, 26.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 9);
    setColor(cr, Rgb{0xF2382C});
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawGlow() {
    CanvasPtr c = makeCanvas(kWidth + 2 * kGlowPad, kHeight + 2 * kGlowPad);
    cairo_t* cr = c->cr();
    // Rings of falling opacity around the card's outline.
    for (int i = kGlowPad; i >= 1; --i) {
        // The outermost ring starts 1 pixel from the canvas edge and the innermost 1 pixel outside
        // the card's outline. Rings are 1 apart but 2.2 wide, so they overlap and their faint
        // opacities add up to a smooth fall.
        roundedRect(cr, kGlowPad - i + 1, kGlowPad - i + 1, W - 2 + 2 * i, H - 2 + 2 * i, kRadius + i);
        double a = 0.10 * (1.0 - static_cast<double>(i) / (kGlowPad + 1));
        setColor(cr, Rgb{0xFFE066}, a);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // The bright line follows the same outline as cardPath(cr), moved by the padding. makeCards
    // shifts the picture back by kGlowPad so it lands on the card's rim.
    roundedRect(cr, kGlowPad + 1, kGlowPad + 1, W - 2, H - 2, kRadius);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0xFFE066}, 0.95);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawRays(bool day) {
    CanvasPtr c = card();
    cairo_t* cr = c->cr();
    // The clip stays on for the rest of this canvas, so rays and stars alike keep inside the rim.
    cardPath(cr, 8);
    cairo_clip(cr);
    Rgb color = day ? Rgb{0xFFE27A} : Rgb{0x9FB8FF};
    // Sixteen wedges start every 22.5 degrees and are half that wide, so rays and gaps are equal.
    // A radius of H passes the corners of an upright card, and the clip trims the rest.
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        cairo_move_to(cr, W / 2, H / 2);
        cairo_arc(cr, W / 2, H / 2, H, a, a + M_PI / 16);
        cairo_close_path(cr);
    }
    setColor(cr, color, 0.45);
    cairo_fill(cr);
    if (!day)
        for (auto [x, y] : {std::pair{30.0, 36.0}, std::pair{96.0, 50.0}, std::pair{40.0, 140.0}, std::pair{100.0, 130.0}}) {
            star(cr, x, y, 6, 2.5, 4);
            setColor(cr, Rgb{0xFFFFFF}, 0.9);
            cairo_fill(cr);
        }
    return c;
}

// Pieces of a broken overlay flying apart, one picture per step.
CanvasPtr drawBurst(Rgb color, int step, int steps) {
    CanvasPtr c = card();
    cairo_t* cr = c->cr();
    // `step` runs from 0 to steps - 1, and `steps` must be above zero. With 6 steps t goes from 0
    // to 5/6: the pieces move from radius 10 to about 68 while opacity falls from 1 to about 0.17.
    // They are not quite gone by then, so the burst clip ends on an empty frame.
    double t = static_cast<double>(step) / steps;
    for (int i = 0; i < 10; ++i) {
        double a = i * 2 * M_PI / 10 + 0.3;
        double r = 10 + t * 70;
        double x = W / 2 + r * std::cos(a), y = H / 2 + r * std::sin(a);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + t * 3);
        cairo_rectangle(cr, -6, -3, 12, 6);
        cairo_restore(cr);
        setColor(cr, color, 1 - t);
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr drawExplosion(int step, int steps) {
    CanvasPtr c = makeCanvas(kWidth + 2 * kGlowPad, kHeight + 2 * kGlowPad);
    cairo_t* cr = c->cr();
    // Counted from step + 1, so the first picture already shows a blast and the last reaches full
    // size. With 6 steps the outer star grows from about 32 to 90 pixels while its opacity drops
    // from about 0.88 to 0.3.
    double t = static_cast<double>(step + 1) / steps;
    double cx = c->width() / 2.0, cy = c->height() / 2.0;
    star(cr, cx, cy, 20 + t * 70, 10 + t * 35, 12);
    setColor(cr, Rgb{0xFF8C1A}, 1 - t * 0.7);
    cairo_fill(cr);
    star(cr, cx, cy, 12 + t * 45, 6 + t * 20, 10);
    setColor(cr, Rgb{0xFFF07A}, 1 - t * 0.6);
    cairo_fill(cr);
    return c;
}

// The deck bonus cards and the wild card.
void addBonusAndWild(std::vector<Picture>& all) {
    // drawAll runs this at the normal scale and drawBig at a finer one. Each picture therefore has
    // to get its canvas from card(), as drawSpecial does, and the names here are the ones drawBig
    // compares with.
    all.emplace_back("bonus_hurricane",
                     drawSpecial(Rgb{0xEAF3FA}, Rgb{0xC3D7E8}, Rgb{0x4A6C8C},
                                 [](cairo_t* cr) { spiral(cr, Rgb{0x3D6E9E}, W / 2, H / 2); }));
    all.emplace_back("bonus_hurricane_black",
                     drawSpecial(Rgb{0xE4E4E8}, Rgb{0xA9AAB3}, Rgb{0x2A2B33}, [](cairo_t* cr) {
                         spiral(cr, Rgb{0x1C1F2A}, W / 2, H / 2 + 8);
                         glyphAt(cr, "\u2660\u2663", W / 2, 26, 22, kBlack);
                     }));
    all.emplace_back("bonus_hurricane_red",
                     drawSpecial(Rgb{0xFDE8E8}, Rgb{0xF2B1B1}, Rgb{0x9E1B24}, [](cairo_t* cr) {
                         spiral(cr, kRed, W / 2, H / 2 + 8);
                         glyphAt(cr, "\u2665\u2666", W / 2, 26, 22, kRed);
                     }));
    all.emplace_back("bonus_flower", drawSpecial(Rgb{0xEFFAE8}, Rgb{0xC6EBB0}, Rgb{0x4F9A3A}, flower));
    all.emplace_back("bonus_golden",
                     drawSpecial(Rgb{0xFFF3C4}, Rgb{0xE9B949}, Rgb{0x9C6B05}, [](cairo_t* cr) {
                         star(cr, W / 2, H / 2, 44, 19);
                         fillVertical(cr, H / 2 - 44, H / 2 + 44, Rgb{0xFFF1A8}, Rgb{0xD99A0B}, true);
                         cairo_set_line_width(cr, 2.5);
                         setColor(cr, Rgb{0x8A5A00});
                         cairo_stroke(cr);
                     }));
    all.emplace_back("wild_card", drawSpecial(Rgb{0xFFFFFF}, Rgb{0xF2F2F2}, Rgb{0x7A4FC4}, [](cairo_t* cr) {
                         // Four suit colours around a star: the card that fits any rank.
                         static const uint32_t colors[] = {0xE94B5A, 0x3B7DD8, 0x3BB273, 0xF2A93B};
                         for (int i = 0; i < 4; ++i) {
                             cairo_move_to(cr, W / 2, H / 2);
                             // Quarters are turned back by 45 degrees, so they centre on right,
                             // bottom, left and top in the order of the colours.
                             cairo_arc(cr, W / 2, H / 2, 48, i * M_PI / 2 - M_PI / 4,
                                       (i + 1) * M_PI / 2 - M_PI / 4);
                             cairo_close_path(cr);
                             setColor(cr, Rgb{colors[i]});
                             cairo_fill(cr);
                         }
                         star(cr, W / 2, H / 2, 34, 15);
                         setColor(cr, Rgb{0xFFFFFF});
                         cairo_fill_preserve(cr);
                         cairo_set_line_width(cr, 2);
                         setColor(cr, Rgb{0x5A3A9A});
                         cairo_stroke(cr);
                     }));
}

}  // namespace

const char* suitName(int suit) {
    static const char* names[] = {"hearts", "spades", "diamonds", "clubs"};
    // The mask wraps numbers outside 0 to 3 back into the table: 5 gives spades.
    return names[suit & 3];
}

// Expects a suit from 0 to 3; unlike suitName it does not wrap larger numbers.
bool isRed(int suit) { return suit == 0 || suit == 2; }

const char* rankText(int value) {
    static const char* ranks[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    // The table's first entry doubles as the answer for values outside 1 to 13.
    return value >= 1 && value <= 13 ? ranks[value] : ranks[0];
}

std::string bgRegion(int frame) {
    static const char* names[] = {"card_bg_usual", "card_bg_coins", "card_bg_bare"};
    // Frames count from 1 and repeat after three, so 4 gives the first name again. A frame below 1
    // must not be passed, as the remainder could turn negative.
    return names[(frame - 1) % 3];
}

std::string suitRegion(int suit) { return std::string("card_suit_") + suitName(suit); }
std::string pipRegion(int suit) { return std::string("card_pip_") + suitName(suit); }
std::string acePipRegion(int suit) { return std::string("card_ace_") + suitName(suit); }

std::string valueRegion(int frame) {
    // Frames 1 to 13 are black and 14 to 26 red: 13 gives card_value_black_13 and 14 gives
    // card_value_red_1. drawAll and makeCards both take their names from here, which keeps them in
    // step.
    bool red = frame > 13;
    return std::string(red ? "card_value_red_" : "card_value_black_") + std::to_string(red ? frame - 13 : frame);
}

// The names given here become the atlas regions that makeCards asks for. Most are written out
// again there as plain strings, so a renamed or dropped picture has to be followed up in its
// timeline.
std::vector<Picture> drawAll() {
    std::vector<Picture> all;
    for (int frame = 1; frame <= 3; ++frame) all.emplace_back(bgRegion(frame), drawBackground(frame));
    for (int suit = 0; suit < 4; ++suit) all.emplace_back(suitRegion(suit), drawSuit(suit));
    for (int frame = 1; frame <= 26; ++frame) all.emplace_back(valueRegion(frame), drawValue(frame));
    for (int suit = 0; suit < 4; ++suit) {
        all.emplace_back(pipRegion(suit), faces::drawPip(suit));
        all.emplace_back(acePipRegion(suit), faces::drawAcePip(suit));
    }

    all.emplace_back("card_back", drawBack(Rgb{0x1F4F91}, Rgb{0x8DB6F0}, "\u2605", Rgb{0xF4D03F}));
    all.emplace_back("card_back_coins_1", drawBack(Rgb{0x8E5B12}, Rgb{0xF2C14E}, "$", Rgb{0xFFE08A}));
    all.emplace_back("card_back_coins_2", drawBack(Rgb{0x6F3E0E}, Rgb{0xE8A33D}, "\u00A2", Rgb{0xFFE08A}));
    all.emplace_back("card_back_lucky", drawBack(Rgb{0x1D6B3A}, Rgb{0x9BE3A8}, "\u2663", Rgb{0xFFE08A}));
    all.emplace_back("card_back_random", drawBack(Rgb{0x5B2A86}, Rgb{0xC59BEA}, "?", Rgb{0xFFFFFF}));
    all.emplace_back("card_rays_day", drawRays(true));
    all.emplace_back("card_rays_night", drawRays(false));

    all.emplace_back("special_hunter", drawSpecial(Rgb{0xE9F6DF}, Rgb{0xBFE3A6}, Rgb{0x3F8F3A}, jaws));
    all.emplace_back("special_victim", drawSpecial(Rgb{0xE6F4FF}, Rgb{0xB5DBF7}, Rgb{0x2B6FB0}, fish));
    all.emplace_back("special_key", drawSpecial(Rgb{0xF1E6FF}, Rgb{0xD2B8F2}, Rgb{0x6B3FA0},
                                                [](cairo_t* cr) { key(cr, Rgb{0xD9A520}); }));
    addBonusAndWild(all);
    all.emplace_back("lucky_card", drawSpecial(Rgb{0xF3FBEF}, Rgb{0xD3EFC4}, Rgb{0x2E7D3E}, clover));
    all.emplace_back("remover_back", drawSpecial(Rgb{0xE4E0F8}, Rgb{0xB8B0E6}, Rgb{0x4B3A78}, storm));
    for (int i = 0; i < 4; ++i) {
        CanvasPtr c = card();
        // The four bolts alternate between left (-14) and right (16), with scales 0.8, 0.9, 1.0
        // and 0.8. The fourth is faint at 0.35, so the flashing ends on an afterglow. The remover
        // animation counts on exactly four pictures.
        lightning(c->cr(), (i % 2 ? 16 : -14), 0.8 + 0.1 * (i % 3), i == 3 ? 0.35 : 0.95);
        all.emplace_back("remover_bolt_" + std::to_string(i + 1), c);
    }
    all.emplace_back("overlay_lock", drawLockOverlay());
    all.emplace_back("overlay_seal", drawSealOverlay());
    all.emplace_back("overlay_bomb", drawBombOverlay());
    all.emplace_back("overlay_bomb_fire", drawFire());
    all.emplace_back("overlay_timer_fill", drawTimerFill());
    // Six steps per effect, the number that the burst calls and the blast loop in makeCards rely
    // on. The names count from 1, the painters' steps from 0.
    for (int i = 0; i < 6; ++i) {
        all.emplace_back("break_lock_" + std::to_string(i + 1), drawBurst(Rgb{0xC9A13B}, i, 6));
        all.emplace_back("break_seal_" + std::to_string(i + 1), drawBurst(Rgb{0x4E9F3D}, i, 6));
        all.emplace_back("explosion_" + std::to_string(i + 1), drawExplosion(i, 6));
    }
    all.emplace_back("card_glow", drawGlow());
    return all;
}

std::vector<Picture> drawBig(const std::vector<std::string>& names, double scale) {
    std::vector<Picture> drawn, big;
    // Set before the painters run and put back to 1 straight after, because card() reads it for
    // whatever is drawn next. Two drawings at different scales must therefore not run at the same
    // time.
    drawScale = scale;
    addBonusAndWild(drawn);
    drawScale = 1;
    // The whole set is drawn and then filtered by name. A wanted name that matches nothing is
    // skipped silently, and the result follows the drawing order, not the order of `names`.
    for (auto& [name, picture] : drawn)
        for (const auto& wanted : names)
            if (name == wanted) big.emplace_back("big_" + name, picture);
    return big;
}

// `value` runs from 1 (ace) to 13 (king). Layers go on from the back: paper, suit corners, rank,
// then the pips.
CanvasPtr composeFace(int suit, int value, int bgFrame) {
    CanvasPtr face = card();
    face->paint(*drawBackground(bgFrame), 0, 0);
    face->paint(*drawSuit(suit), 0, 0);
    // Red suits take the second half of the rank frames: the queen of hearts (suit 0, value 12)
    // uses frame 25.
    face->paint(*drawValue(isRed(suit) ? value + 13 : value), 0, 0);
    auto pipAt = [&](const faces::PipPlace& place, const Canvas& pip) {
        cairo_t* cr = face->cr();
        cairo_save(cr);
        cairo_translate(cr, place.x, place.y);
        if (place.inverted) cairo_rotate(cr, M_PI);
        // The source is fixed to the transform in force when it is set, so this has to come after
        // the translate and rotate. The negative half sizes put the pip's centre on the origin,
        // and an inverted pip turns in place.
        cairo_set_source_surface(cr, pip.surface(), -pip.width() / 2.0, -pip.height() / 2.0);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    const CanvasPtr pip = faces::drawPip(suit);
    // pipLayout is empty for aces and court cards, so just one of the three cases adds pips: the
    // layout for 2 to 10, the large pip for the ace, the small mark for the court.
    for (const auto& place : faces::pipLayout(value)) pipAt(place, *pip);
    if (value == 1) pipAt({kWidth / 2.0, kHeight / 2.0, false}, *faces::drawAcePip(suit));
    if (value >= 11) pipAt(faces::courtPip(value), *pip);
    return face;
}

}  // namespace content::art::cards

namespace content::art {

namespace {

using cards::kGlowPad;
constexpr double kLeft = -cards::kWidth / 2.0;
constexpr double kTop = -cards::kHeight / 2.0;

// A picture placed at (x, y) card pixels from the card's centre, drawn at the card scale.
Matrix px(double x, double y, double s = 1) { return Matrix::scaled(s * cards::kScale, s * cards::kScale, x * cards::kScale, y * cards::kScale); }
// A nested clip placed at (x, y) card pixels from the card's centre.
Matrix nest(double x, double y) { return Matrix::at(x * cards::kScale, y * cards::kScale); }
void cardBounds(AnimTimeline& t) {
    t.bounds(kLeft * cards::kScale, kTop * cards::kScale, cards::kWidth * cards::kScale, cards::kHeight * cards::kScale);
}
// Frames of still pictures at the card scale: every frame stops the clip.
void stills(AnimTimeline& t, const std::vector<std::string>& regions, double x, double y) {
    // Regions count from 0 and frames from 1. The timeline must have been made with as many frames
    // as there are regions.
    for (std::size_t i = 0; i < regions.size(); ++i) {
        t.frame(int(i) + 1, {Place{t.texture(regions[i]), px(x, y)}});
        t.stopAt(int(i) + 1);
    }
}

// A clip of one card-sized picture, its origin at the card's centre.
AnimTimeline& single(AnimArchive& archive, const std::string& linkage, const std::string& region) {
    AnimTimeline& t = archive.timeline(linkage, 1);
    t.frame(1, {Place{t.texture(region), px(kLeft, kTop)}});
    cardBounds(t);
    return t;
}

// A looping clip that breathes: the picture swells by `amount` and back.
void breathing(AnimArchive& archive, const std::string& linkage, const std::string& region, double amount, int frames) {
    AnimTimeline& t = archive.timeline(linkage, frames);
    int picture = t.texture(region);
    for (int f = 1; f <= frames; ++f) {
        // Half a sine wave over the loop: with 24 frames and an amount of 0.05 the scale is 1 at
        // frame 1, 1.05 at frame 13 and about 1.007 at frame 24, so it runs back to the start
        // without a jump.
        double s = 1 + amount * std::sin(M_PI * (f - 1) / frames);
        // The corner moves out by the same factor as the size, which keeps the card's centre on
        // the origin.
        t.frame(f, {Place{picture, px(kLeft * s, kTop * s, s)}});
    }
    cardBounds(t);
}

// A clip that plays a row of pictures once, each for `hold` frames, then stops empty.
void burst(AnimArchive& archive, const std::string& linkage, const std::string& prefix, int steps, int hold,
           double x = kLeft, double y = kTop) {
    // One frame more than the pictures need, for the empty end. With 6 steps held for 2 frames,
    // pictures start at 1, 3, 5, 7, 9 and 11, and the clip stops at 13 with nothing shown.
    AnimTimeline& t = archive.timeline(linkage, steps * hold + 1);
    for (int i = 0; i < steps; ++i)
        t.frame(i * hold + 1, {Place{t.texture(prefix + std::to_string(i + 1)), px(x, y)}});
    t.frame(steps * hold + 1, {});
    t.stopAt(steps * hold + 1);
}

}  // namespace

void makeCards(Output& out) {
    AtlasBuilder atlas("cards");
    for (const auto& [name, picture] : cards::drawAll()) atlas.add(name, picture);
    // The lessons' big cards, drawn twice as fine as they show.
    const double bigWildWidth = 120, bigBonusWidth = 81;
    const std::vector<std::string> bonuses = {"bonus_hurricane", "bonus_hurricane_black",
                                              "bonus_hurricane_red", "bonus_flower", "bonus_golden"};
    // The factor 2 here belongs to the 0.5 in `big` below: the wild card is drawn 240 pixels wide
    // and placed at half size, so it shows 120 wide.
    for (const auto& [name, picture] : cards::drawBig({"wild_card"}, 2 * bigWildWidth / cards::kWidth))
        atlas.add(name, picture);
    for (const auto& [name, picture] : cards::drawBig(bonuses, 2 * bigBonusWidth / cards::kWidth))
        atlas.add(name, picture);
    // Pictures have to be in the atlas before it is built, and the archive needs the built atlas
    // before the timelines ask for textures.
    AtlasFiles files = atlas.build();
    AnimArchive archive("cards");
    archive.useAtlas(files);

    // The combined face: frame, suit and rank, each a clip of still frames. The
    // rank's frames place the pips, clips of one frame per suit that the game
    // turns to the card's suit.
    AnimTimeline& bg = archive.timeline("", 3);
    stills(bg, {cards::bgRegion(1), cards::bgRegion(2), cards::bgRegion(3)}, kLeft, kTop);
    AnimTimeline& suit = archive.timeline("", 4);
    stills(suit, {cards::suitRegion(0), cards::suitRegion(1), cards::suitRegion(2), cards::suitRegion(3)}, kLeft, kTop);
    AnimTimeline& pip = archive.timeline("", 4);
    AnimTimeline& ace = archive.timeline("", 4);
    std::vector<std::string> pips, aces;
    for (int s = 0; s < 4; ++s) {
        pips.push_back(cards::pipRegion(s));
        aces.push_back(cards::acePipRegion(s));
    }
    // Half the size to the left and up puts a pip's centre on its clip's origin, the point it is
    // placed and turned about.
    stills(pip, pips, -faces::kPipSize / 2.0, -faces::kPipSize / 2.0);
    stills(ace, aces, -faces::kAceSize / 2.0, -faces::kAceSize / 2.0);
    AnimTimeline& value = archive.timeline("", 26);
    std::vector<int> pipParts;
    // Ten parts, enough for the ten pips of a ten. A layout with more entries would index past
    // this list in the loop below.
    for (int i = 1; i <= 10; ++i) pipParts.push_back(value.clip(pip, "pip_" + std::to_string(i)));
    const int acePart = value.clip(ace, "pip_ace");
    for (int frame = 1; frame <= 26; ++frame) {
        const int rank = frame > 13 ? frame - 13 : frame;
        std::vector<Place> places{Place{value.texture(cards::valueRegion(frame)), px(kLeft, kTop)}};
        auto placePip = [&](int part, const faces::PipPlace& at) {
            // Pip places are measured from the card's top left corner, while the clip's origin is
            // its centre, so half the card is taken off.
            const double x = at.x + kLeft, y = at.y + kTop;
            places.push_back(Place{part, at.inverted ? Matrix::rotated(M_PI, x * cards::kScale, y * cards::kScale) : nest(x, y)});
        };
        const auto layout = faces::pipLayout(rank);
        for (std::size_t i = 0; i < layout.size(); ++i) placePip(pipParts[i], layout[i]);
        if (rank == 1) placePip(acePart, {cards::kWidth / 2.0, cards::kHeight / 2.0, false});
        // A court card borrows the first pip part for its small mark. This cannot clash with the
        // layout, which is empty for these ranks.
        if (rank >= 11) placePip(pipParts[0], faces::courtPip(rank));
        value.frame(frame, places);
        value.stopAt(frame);
    }
    AnimTimeline& combined = archive.timeline("CombinedCard", 1);
    combined.frame(1, {Place{combined.clip(bg, "bg")}, Place{combined.clip(suit, "suit")}, Place{combined.clip(value, "value")}});
    cardBounds(combined);

    single(archive, "CardBack", "card_back");
    single(archive, "RandomCard", "card_back_random");
    single(archive, "BonusCoinsCardBack1", "card_back_coins_1");
    single(archive, "BonusCoinsCardBack2", "card_back_coins_2");
    single(archive, "SpecialCardVictim", "special_victim");
    single(archive, "SpecialCardKey", "special_key");
    single(archive, "BonusHurricaneCard", "bonus_hurricane");
    single(archive, "BonusBlackHurricaneCard", "bonus_hurricane_black");
    single(archive, "BonusRedHurricaneCard", "bonus_hurricane_red");
    single(archive, "BonusFlowerCard", "bonus_flower");
    single(archive, "BonusGoldenCard", "bonus_golden");
    single(archive, "WildCard", "wild_card");
    single(archive, "LuckyCard", "lucky_card");

    // The big cards fly into a lesson, centred on their origin. The wild card
    // carries its name, which the game puts in the player's language.
    auto big = [&](const std::string& linkage, const std::string& region, double width, bool label) {
        // Height follows from the width by the card's proportions. Sizes here are final ones, so
        // kScale is not applied as it is in px.
        const double height = width * cards::kHeight / cards::kWidth;
        AnimTimeline& t = archive.timeline(linkage, 1);
        std::vector<Place> places{
            Place{t.texture(region), Matrix::scaled(0.5, 0.5, -width / 2, -height / 2)}};
        if (label) {
            TextFieldSpec name;
            name.width = width - 16;
            name.height = 26;
            name.size = 20;
            name.text = "Wild";
            name.color = 0x5A3A9A;
            // The field leaves 8 units free on each side: 104 wide on the 120 wide card, starting
            // at -52. With a height of 26 its lower edge ends 10 above the card's bottom.
            places.push_back(
                Place{t.text("tf__wild_card_label", name), Matrix::at(-(width - 16) / 2, height / 2 - 36)});
        }
        t.frame(1, places);
        t.bounds(-width / 2, -height / 2, width, height);
    };
    big("WildCardBig", "big_wild_card", bigWildWidth, true);
    // Paired by position with `bonuses`; a new bonus card needs an entry at the same place in both
    // lists.
    const char* bonusLinkages[] = {"BonusHurricaneCardBig", "BonusBlackHurricaneCardBig",
                                   "BonusRedHurricaneCardBig", "BonusFlowerCardBig", "BonusGoldenCardBig"};
    for (std::size_t i = 0; i < bonuses.size(); ++i)
        big(bonusLinkages[i], "big_" + bonuses[i], bigBonusWidth, false);
    single(archive, "SpecialCardRemoverBack", "remover_back");
    breathing(archive, "SpecialCardHunter", "special_hunter", 0.05, 24);
    breathing(archive, "SpecialCardLockOverlay", "overlay_lock", 0.03, 40);
    breathing(archive, "SpecialCardSealOverlay", "overlay_seal", 0.03, 40);

    AnimTimeline& glow = archive.timeline("CardGlowFilter", 30);
    int glowPicture = glow.texture("card_glow");
    // A full cosine wave: opacity is 1 at frame 1, falls to 0.4 at frame 16 and climbs back toward
    // 1, so the loop has no visible seam.
    for (int f = 1; f <= 30; ++f)
        glow.frame(f, {Place{glowPicture, px(kLeft - kGlowPad, kTop - kGlowPad), 0.7 + 0.3 * std::cos(2 * M_PI * (f - 1) / 30)}});

    AnimTimeline& bolts = archive.timeline("SpecialCardRemoverAnimation", 16);
    for (int f = 1; f <= 16; ++f) {
        // Whole division holds each bolt for four frames: 1 to 4 show the first, 13 to 16 the
        // fourth. The last frame of each group is dimmed to 0.4, which makes the flash flicker.
        int bolt = bolts.texture("remover_bolt_" + std::to_string((f - 1) / 4 + 1));
        bolts.frame(f, {Place{bolt, px(kLeft, kTop), f % 4 == 0 ? 0.4 : 1.0}});
    }

    // The bomb: a countdown disc (part fill, whose picture is content), the bomb
    // itself (part bomb) with its flickering fuse (part fire).
    const double bombX = cards::kWidth - 34 + kLeft, bombY = cards::kHeight - 40 + kTop;
    AnimTimeline& fill = archive.timeline("", 1);
    // Puts the centre of the 64 pixel ring on the clip's origin, so the ring is placed by its
    // middle.
    fill.frame(1, {Place{fill.texture("overlay_timer_fill", "content"), px(-32, -32)}});
    AnimTimeline& fire = archive.timeline("", 6);
    int flame = fire.texture("overlay_bomb_fire");
    for (int f = 1; f <= 6; ++f) {
        // Scales run 0.9, 0.95, 0.85 and opacity alternates between 1 and 0.8, so the pattern
        // repeats after six frames, the clip's length. Scaling the offsets too keeps the point
        // (12, 24) near the flame's foot still on the fuse.
        double s = 0.85 + 0.05 * (f % 3);
        fire.frame(f, {Place{flame, px(-12 * s, -24 * s, s), f % 2 ? 1.0 : 0.8}});
    }
    AnimTimeline& bomb = archive.timeline("", 1);
    bomb.frame(1, {Place{bomb.texture("overlay_bomb"), px(kLeft, kTop)},
                   Place{bomb.clip(fire, "fire"), nest(bombX + 22, bombY - 44)}});
    AnimTimeline& timer = archive.timeline("SpecialCardTimerOverlay", 1);
    timer.frame(1, {Place{timer.clip(fill, "fill"), nest(bombX, bombY)}, Place{timer.clip(bomb, "bomb")}});

    burst(archive, "SpecialCardUnsealOverlay", "break_seal_", 6, 2);
    burst(archive, "SpecialCardUnlockOverlay", "break_lock_", 6, 2);

    // The bomb going off: the bomb shakes, then the blast grows and fades.
    AnimTimeline& container = archive.timeline("", 1);
    container.frame(1, {Place{container.clip(bomb, "bomb")}});
    AnimTimeline& shaking = archive.timeline("", 8);
    int held = shaking.clip(container, "bomb_container");
    // The bomb jumps 2 card pixels left on odd frames and right on even ones.
    for (int f = 1; f <= 8; ++f) shaking.frame(f, {Place{held, nest(f % 2 ? -2 : 2, 0)}});
    AnimTimeline& timeOut = archive.timeline("SpecialCardTimerOutOverlay", 27);
    int animation = timeOut.clip(shaking, "animation");
    timeOut.frame(1, {Place{animation}});
    for (int i = 0; i < 6; ++i)
        timeOut.frame(9 + i * 3, {Place{timeOut.texture("explosion_" + std::to_string(i + 1)),
                                        px(kLeft - kGlowPad, kTop - kGlowPad)}});
    timeOut.frame(27, {});
    timeOut.stopAt(27);

    // The lucky card's back with day and night rays over it.
    AnimTimeline& rays = archive.timeline("", 40);
    int day = rays.texture("card_rays_day", "day"), night = rays.texture("card_rays_night", "night");
    for (int f = 1; f <= 40; ++f) {
        // Opacity falls from 1 at frame 1 to 0.2 at frame 21 and rises again. Day and night
        // pictures are both placed on every frame with the same value; nothing here chooses
        // between them.
        double a = 0.6 + 0.4 * std::cos(2 * M_PI * (f - 1) / 40);
        rays.frame(f, {Place{day, px(kLeft, kTop), a}, Place{night, px(kLeft, kTop), a}});
    }
    AnimTimeline& luckyBack = archive.timeline("LuckyCardBack", 1);
    luckyBack.frame(1, {Place{luckyBack.texture("card_back_lucky"), px(kLeft, kTop)}, Place{luckyBack.clip(rays, "rays")}});

    // Comes last, when the timelines are complete.
    writeArchive(out, archive);
}

}  // namespace content::art
