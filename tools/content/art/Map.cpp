// The island map: the menu clip over the map ("MainLayer"), the island lock,
// the player's mark, the page dot, the totem, the expert arrow, the decor
// between islands, one route clip per island (its level marks along a dotted
// path) in the archive "map", one background archive per island, named after
// the island's background resource, holding its "<Camel>Bg" clip, and each
// island's two still previews ("<resource>_preview_locked" and "_unlocked").
#include "art/Art.h"
#include "art/Buttons.h"
#include "core/Fonts.h"
#include "runtime/Zlib.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace content::art {

namespace {

using buttons::State;

// Used for control points, curve samples and marks, and once, by blobReach, for a pair of scale
// factors. Route points are offsets around (0, 0), with negative values to the left and above,
// while the picture code adds kCx and kCy itself. Keep the two systems apart when passing points
// between them.
struct Pt {
    double x, y;
};

// Deterministic noise for the shapes: the same island always draws the same.
struct Noise {
    // Any start value works, zero included, because the added constant is odd and moves the state
    // on.
    uint32_t state;
    // A linear congruential step. The unsigned product wraps modulo 2^32, which is well defined.
    // The low eight bits of such a generator repeat quickly, so bits 8 to 23 are used, and
    // dividing by 65535 makes both 0 and 1 possible results. Each call moves the state on, so
    // adding or removing a draw changes every later value taken from the same Noise.
    double next() {
        state = state * 1664525u + 1013904223u;
        return ((state >> 8) & 0xFFFF) / 65535.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

// One island's look: its land colours, outline and route.
struct Theme {
    // Names the background archive, its atlas (with "_bg" added) and the two previews. It is also
    // the key into the table of tappable decor in makeMap, so the spelling must match there.
    const char* bad;    // background resource name
    // The exported clips are built from it: "LakeIsland" gives "LakeIslandRoute" in the map
    // archive and "LakeIslandBg" in the background archive.
    const char* camel;  // route and background clip stem
    Rgb sand, landTop, landBottom, accent;
    // Sand, land and shallows use this same seed, which gives them the same bumps. Patches, edge
    // plants and the lake derive other seeds from it, so their shapes do not follow the coast.
    uint32_t seed;
    // Measured before the wobble of the outline: with wobble 0.07 the rim can swing by up to about
    // 14.6 percent either way.
    double rx, ry;               // half sizes of the land
    // Offsets from the middle of the island. The curve passes through each of these points, and
    // level_1 sits exactly on the first and level_18 on the last.
    std::vector<Pt> route;       // control points of the path, level 1 first
    // Picks the case in landmark and also the kind of plant or boulder along the edge in
    // drawIsland. The values 0 to 12 are in use, and 12 is handled by the default case.
    int feature;                 // which landmark stands on it
};

// Island screens are drawn for the design screen, 870 x 670, centred on (435, 335).
constexpr double kW = 870, kH = 670, kCx = 435, kCy = 335;

// A new island needs a row here, an entry in makeMap's decor table (an empty list will do) and,
// unless the pagoda suits it, a case in landmark. Its route must also be long and open enough for
// 18 marks whose neighbours are at least 52 apart, or makeMap throws.
std::vector<Theme> themes() {
    return {
        {"lake_island", "LakeIsland", {0xF3D99A}, {0x7CCB4E}, {0x4E9A35}, {0x3CA7E0}, 11, 390, 285,
         {{-300, 190}, {-170, 220}, {-60, 150}, {-150, 60}, {-260, -20}, {-200, -130}, {-60, -160}, {60, -90},
          {170, -10}, {290, 60}, {260, -120}, {150, -210}},
         0},
        {"whirlpool_island", "WhirlpoolIsland", {0xF7E2A8}, {0xE9CB7E}, {0xC9A45C}, {0x1F8FC9}, 23, 395, 280,
         {{-320, 170}, {-200, 230}, {40, 230}, {250, 170}, {320, 0}, {240, -170}, {0, -220}, {-230, -160},
          {-250, -10}, {-100, 80}, {80, 60}, {100, -60}},
         1},
        {"tomb_island", "TombIsland", {0xF2D48C}, {0xE2B860}, {0xB88A3E}, {0x8A6B43}, 37, 400, 275,
         {{-310, 200}, {0, 210}, {300, 190}, {310, 80}, {0, 60}, {-300, 40}, {-310, -70}, {0, -90}, {290, -110},
          {300, -200}, {60, -220}},
         2},
        {"lion_island", "LionIsland", {0xF3D792}, {0xD9B552}, {0xA7842F}, {0xC0762A}, 41, 395, 285,
         {{-310, -180}, {-300, -20}, {-240, 150}, {-80, 220}, {90, 220}, {250, 140}, {300, -10}, {270, -170},
          {130, -190}, {30, -80}},
         3},
        {"temple_island", "TempleIsland", {0xEFD08A}, {0x3F9E4A}, {0x23662E}, {0xB9A38A}, 53, 400, 285,
         {{-320, 200}, {-250, 40}, {-180, -160}, {-90, 20}, {0, 200}, {90, 20}, {180, -160}, {260, 40}, {320, 180}},
         4},
        {"eagle_island", "EagleIsland", {0xE8D2A0}, {0x9DB36A}, {0x6F7F5A}, {0x8C8C8C}, 67, 395, 280,
         {{-320, 180}, {-150, 210}, {20, 150}, {80, 0}, {-20, -150}, {-180, -120}, {-200, 10}, {-60, 70},
          {140, 40}, {290, -40}, {250, -200}},
         5},
        {"hovel_island", "HovelIsland", {0xD9C58A}, {0x8FA248}, {0x5D6E2C}, {0x7A5533}, 71, 390, 285,
         {{-120, 220}, {-290, 160}, {-280, 30}, {-110, -10}, {60, 40}, {230, 10}, {290, -110}, {150, -210},
          {-40, -190}, {-220, -170}},
         6},
        {"stonehenge_island", "StonehengeIsland", {0xEEDB9E}, {0x95C660}, {0x5F9440}, {0x9A9A9A}, 83, 400, 285,
         {{-320, 60}, {-260, 200}, {-60, 235}, {160, 210}, {300, 90}, {310, -80}, {190, -200}, {-20, -220},
          {-200, -170}, {-250, -40}, {-120, 20}},
         7},
        {"lighthouse_island", "LighthouseIsland", {0xEAD8A4}, {0x8CBF6A}, {0x6A8E50}, {0xD8423A}, 97, 395, 280,
         {{-300, 210}, {-310, 60}, {-200, -40}, {-280, -170}, {-120, -200}, {-40, -60}, {60, 90}, {200, 200},
          {300, 80}, {220, -60}, {260, -190}},
         8},
        {"waterfall_island", "WaterfallIsland", {0xEBD597}, {0x5DB85A}, {0x2F7F3D}, {0x55C2F0}, 101, 400, 285,
         {{-300, -200}, {-300, 200}, {-150, 200}, {-150, -200}, {0, -200}, {0, 200}, {150, 200}, {150, -200},
          {300, -200}, {300, 150}},
         9},
        {"volcano_island", "VolcanoIsland", {0xB8A58A}, {0x6E6A63}, {0x3E3A36}, {0xF0622A}, 113, 400, 285,
         {{-320, 170}, {-150, 240}, {100, 235}, {290, 140}, {310, -60}, {200, -200}, {-20, -230}, {-220, -170},
          {-290, -20}, {-150, 80}, {60, 100}, {150, -20}},
         10},
        {"cave_island", "CaveIsland", {0xD8CCB0}, {0x9C9A92}, {0x64625C}, {0x2B2622}, 127, 395, 285,
         {{-320, 200}, {-250, -150}, {-150, 40}, {-60, -190}, {40, 40}, {140, -190}, {230, 40}, {320, -160},
          {300, 190}, {120, 210}},
         11},
        {"pandaria_island", "PandariaIsland", {0xEEDCA6}, {0x79C25A}, {0x3F8A3A}, {0xD2443A}, 131, 400, 285,
         {{-320, 120}, {-200, 220}, {-80, 120}, {-160, -20}, {-260, -170}, {-120, -210}, {20, -110}, {130, 30},
          {60, 180}, {200, 230}, {310, 110}, {280, -60}, {200, -200}},
         12},
    };
}

// --- the route ------------------------------------------------------------------

Pt catmull(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3, double t) {
    // Catmull-Rom interpolation between p1 and p2. At t = 0 the formula leaves p1 and at t = 1 it
    // leaves p2; p0 and p3 only shape the bend. The slope at p1 is half of p2 - p0, and the next
    // segment starts with the same slope rule, so the segments join without a corner.
    const double t2 = t * t, t3 = t2 * t;
    auto f = [&](double a, double b, double c, double d) {
        return 0.5 * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    // x and y are interpolated separately with the same t, so t is not a measure of distance. That
    // is why evenly walks the sampled curve afterwards.
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

// The smooth curve through the control points, finely sampled.
std::vector<Pt> curve(const std::vector<Pt>& c) {
    // Expects at least one control point, since the last one is read at the end. A route of n
    // points gives (n - 1) * 40 + 1 samples: the 12 points of the lake island give 441.
    std::vector<Pt> out;
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        // The first and last segments have no outer neighbour, so the end point itself stands in
        // for it. Without this the index would run off either end of the list.
        const Pt& p0 = c[i == 0 ? 0 : i - 1];
        const Pt& p3 = c[i + 2 < c.size() ? i + 2 : c.size() - 1];
        // The samples stop at t = 39/40. The joint itself comes from the next segment at t = 0, so
        // it is not stored twice.
        for (int s = 0; s < 40; ++s) out.push_back(catmull(p0, c[i], c[i + 1], p3, s / 40.0));
    }
    // The last control point has no following segment to add it, so it is appended here.
    out.push_back(c.back());
    return out;
}

// The sum of the straight pieces between samples, which comes close to the true length because the
// curve is finely cut. It is zero for fewer than two points.
double length(const std::vector<Pt>& p) {
    double l = 0;
    for (std::size_t i = 1; i < p.size(); ++i) l += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
    return l;
}

// `count` points spaced evenly along the curve, its ends included.
std::vector<Pt> evenly(const std::vector<Pt>& p, int count) {
    // Needs a count of at least 2, because the spacing is the total divided by count - 1, and at
    // least two points in p. A curve 1700 long with 18 marks puts them at 0, 100, 200 and so on up
    // to 1700.
    const double total = length(p);
    std::vector<Pt> out;
    // `walked` is the length up to p[i - 1]. It and `i` carry over from one mark to the next,
    // which works because the wanted distances only grow, so the curve is walked once for the
    // whole set.
    double walked = 0;
    std::size_t i = 1;
    for (int k = 0; k < count; ++k) {
        const double want = total * k / (count - 1);
        // Moves on until the piece ending at p[i] contains the wanted distance. The limit on i
        // keeps the last piece in hand even when rounding puts the last distance slightly past the
        // end.
        while (i < p.size() - 1 && walked + std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y) < want) {
            walked += std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
            ++i;
        }
        const double seg = std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y);
        // A piece of zero length would divide by zero, so its start is used. The cap at 1 keeps
        // the last mark on the curve's end when rounding overshoots.
        const double t = seg > 0 ? std::min(1.0, (want - walked) / seg) : 0;
        out.push_back({p[i - 1].x + (p[i].x - p[i - 1].x) * t, p[i - 1].y + (p[i].y - p[i - 1].y) * t});
    }
    return out;
}

// --- pictures -------------------------------------------------------------------

// A level stone, 56 x 40, its top-left corner the level clip's origin.
constexpr double kStoneW = 56, kStoneH = 40;

// The canvas is 6 taller than the stone: the face covers y 3 to 39, and the shadow ellipse, 5
// lower, reaches down to 44. Level clips are placed by kStoneW and kStoneH alone, so the shadow
// does not shift them.
CanvasPtr drawStone(Rgb color) {
    CanvasPtr c = makeCanvas(int(kStoneW), int(kStoneH) + 6);
    cairo_t* cr = c->cr();
    // Only adds a path; the caller fills or strokes it. The scale is undone before that, because a
    // stroke made under it would be thicker along one axis than the other. The path survives
    // cairo_restore, as it is not part of the saved state.
    auto ellipse = [&](double cx, double cy, double rx, double ry) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    ellipse(28, 26, 27, 18);
    setColor(cr, color.darker(0.55));
    cairo_fill(cr);
    ellipse(28, 21, 26, 18);
    // The final true keeps the path after the fill, and the stroke below outlines that same path.
    fillVertical(cr, 3, 39, color.lighter(0.35), color.darker(0.15), true);
    cairo_set_line_width(cr, 2);
    setColor(cr, color.darker(0.45));
    cairo_stroke(cr);
    ellipse(24, 14, 14, 6);
    setColor(cr, Rgb{0xFFFFFF}, 0.3);
    cairo_fill(cr);
    return c;
}

// Starts from the ordinary stone in grey, so it has the same size and origin as the coloured ones
// and can be exchanged for them without a jump.
CanvasPtr drawLockedStone() {
    CanvasPtr c = drawStone(Rgb{0x8F8A80});
    cairo_t* cr = c->cr();
    // A small padlock on a locked level.
    setColor(cr, Rgb{0x4A463F});
    // Cairo's angles grow clockwise on a y-down canvas, so the arc from pi to 2 pi is the upper
    // half of the circle. Its ends at y = 17 meet the top of the padlock's body.
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 28, 17, 6, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    roundedRect(cr, 20, 17, 16, 12, 2);
    cairo_fill(cr);
    return c;
}

// The canvas leaves one pixel round the glow: radius 40 gives 82 x 82 with the centre at 41. The
// offsets used in levelClip depend on these sizes, so a new radius needs new offsets there.
CanvasPtr drawGlow(Rgb color, double radius) {
    const int size = int(radius * 2 + 2);
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r(), color.g(), color.b(), 0.75);
    // The alpha falls to 0 at the radius, so the square corners of the canvas stay clear and no
    // edge shows.
    cairo_pattern_add_color_stop_rgba(p, 1, color.r(), color.g(), color.b(), 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the pattern from cairo_set_source; this gives back
    // the one from its creation.
    cairo_pattern_destroy(p);
    return c;
}

CanvasPtr drawStar(int size, Rgb color, double outline = 1.5) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    // The centre lies one pixel low because a five-pointed star reaches less far down than up. At
    // size 26 the outer radius is 11.5 and the centre is at y 14, so the top point is at 2.5 and
    // the two feet at about 23.3.
    const double cx = size / 2.0, cy = size / 2.0 + 1, ro = size / 2.0 - 1.5, ri = ro * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, starting straight up. Even ones are the points and odd
        // ones the notches between them.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? ri : ro;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    fillVertical(cr, 0, size, color.lighter(0.4), color.darker(0.1), true);
    cairo_set_line_width(cr, outline);
    setColor(cr, color.darker(0.5));
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawDot(int size, Rgb color, double alpha = 1) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    // The radius stops one pixel short of the edge, since the 1.5 wide outline reaches 0.75 beyond
    // it and would otherwise be cut flat on four sides.
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 1, 0, 2 * M_PI);
    setColor(cr, color, alpha);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, color.darker(0.5), alpha);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawRect(int w, int h, Rgb color, double alpha) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_rectangle(c->cr(), 0, 0, w, h);
    setColor(c->cr(), color, alpha);
    cairo_fill(c->cr());
    return c;
}

// A closed blob round (cx, cy): radius modulated by a few waves.
void blob(cairo_t* cr, double cx, double cy, double rx, double ry, uint32_t seed, double wobble) {
    // Only lays down the path. The bumps depend on seed and wobble but not on the size, so two
    // blobs with the same pair have matching rims at different radii. blobReach repeats these
    // draws in the same order: a change to the number of waves, their weights or their order must
    // be made in both.
    Noise n{seed};
    double amp[4], phase[4];
    for (int k = 0; k < 4; ++k) {
        // Later waves have more lobes and less height. At most the four add up to wobble * (1 +
        // 1/2 + 1/3 + 1/4), about 2.08 times the wobble.
        amp[k] = n.range(0.2, 1.0) * wobble / (k + 1);
        phase[k] = n.range(0, 2 * M_PI);
    }
    for (int i = 0; i <= 180; ++i) {
        const double a = i * 2 * M_PI / 180;
        double r = 1;
        // The waves have 2, 3, 4 and 5 whole periods round the circle, so the outline meets itself
        // without a step. A single-period wave is left out of the sum; it would mostly push the
        // blob to one side.
        for (int k = 0; k < 4; ++k) r += amp[k] * std::sin((k + 2) * a + phase[k]);
        const double x = cx + rx * r * std::cos(a), y = cy + ry * r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// (x, y) is the foot of the trunk and s scales the whole tree. The leaves start from the trunk's
// top end at (x + 10s, y - 48s), so both places must move together.
void palm(cairo_t* cr, double x, double y, double s) {
    setColor(cr, Rgb{0x8A5A2B});
    cairo_set_line_width(cr, 5 * s);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + 6 * s, y - 20 * s, x + 4 * s, y - 35 * s, x + 10 * s, y - 48 * s);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        // The five leaves fan out from pointing left, over straight up, to pointing right, in
        // steps of 45 degrees.
        const double a = -M_PI + i * M_PI / 4;
        cairo_save(cr);
        cairo_translate(cr, x + 10 * s, y - 48 * s);
        cairo_rotate(cr, a);
        cairo_scale(cr, 22 * s, 6 * s);
        // The unit circle is centred at 1 rather than 0, so after scaling the leaf begins at the
        // crown and extends 44s outwards instead of being centred on it.
        cairo_arc(cr, 1, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, Rgb{0x2E8B3A});
        cairo_fill(cr);
    }
}

// Stands on (x, y). The crown spans y - 38s to y - 10s, the same range as its gradient, and covers
// the top 4s of the trunk, so no gap opens between them.
void tree(cairo_t* cr, double x, double y, double s, Rgb leaf) {
    setColor(cr, Rgb{0x6B4423});
    cairo_rectangle(cr, x - 3 * s, y - 14 * s, 6 * s, 14 * s);
    cairo_fill(cr);
    cairo_arc(cr, x, y - 24 * s, 14 * s, 0, 2 * M_PI);
    fillVertical(cr, y - 38 * s, y - 10 * s, leaf.lighter(0.25), leaf.darker(0.2));
}

// (x, y) lies on the base line, which runs from 20s left to 22s right; the peak is 24s up. At
// scale 4.2 that makes a rock about 176 wide and 101 high. The outline stays 1.5 wide at each
// scale.
void rock(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x - 20 * s, y);
    cairo_line_to(cr, x - 12 * s, y - 18 * s);
    cairo_line_to(cr, x + 4 * s, y - 24 * s);
    cairo_line_to(cr, x + 18 * s, y - 10 * s);
    cairo_line_to(cr, x + 22 * s, y);
    cairo_close_path(cr);
    fillVertical(cr, y - 24 * s, y, c.lighter(0.3), c.darker(0.25), true);
    setColor(cr, c.darker(0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Stands on (x, y). The eaves are at y - 20s, a little below the top of the walls at y - 22s, so
// the roof has to be painted after the walls to cover the seam.
void hut(cairo_t* cr, double x, double y, double s) {
    setColor(cr, Rgb{0x9C6B3C});
    cairo_rectangle(cr, x - 18 * s, y - 22 * s, 36 * s, 22 * s);
    cairo_fill(cr);
    cairo_move_to(cr, x - 26 * s, y - 20 * s);
    cairo_line_to(cr, x, y - 44 * s);
    cairo_line_to(cr, x + 26 * s, y - 20 * s);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xC9A45C});
    cairo_fill(cr);
    setColor(cr, Rgb{0x3B2614});
    cairo_rectangle(cr, x - 5 * s, y - 14 * s, 10 * s, 14 * s);
    cairo_fill(cr);
}

// The island's landmark, drawn where the route leaves room.
void landmark(cairo_t* cr, const Theme& t) {
    // Painted over the ground patches and under the edge plants, at fixed offsets from the centre.
    // A landmark does not look at the route, so moving either one calls for a look at both.
    const Rgb a = t.accent;
    switch (t.feature) {
        case 0:  // a lake in the middle
            // A seed of its own keeps the lake's shore from echoing the island's outline.
            blob(cr, kCx + 90, kCy + 40, 95, 55, t.seed + 5, 0.12);
            fillVertical(cr, kCy - 20, kCy + 100, a.lighter(0.3), a.darker(0.2), true);
            setColor(cr, Rgb{0xFFFFFF}, 0.6);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        case 1:  // the whirlpool: rings of water
            // Filled discs, largest first, each leaving a ring of the one before. The radii are
            // 70, 56, 42, 28 and 14; 56 and 28 divide by 28 and get the lighter colour, so the
            // shades alternate.
            for (int r = 70; r > 10; r -= 14) {
                cairo_arc(cr, kCx - 40, kCy - 70, r, 0, 2 * M_PI);
                setColor(cr, r % 28 ? a : a.lighter(0.4));
                cairo_fill(cr);
            }
            break;
        case 2:  // a pyramid tomb
            cairo_move_to(cr, kCx + 150, kCy - 10);
            cairo_line_to(cr, kCx + 220, kCy - 120);
            cairo_line_to(cr, kCx + 290, kCy - 10);
            cairo_close_path(cr);
            fillVertical(cr, kCy - 120, kCy - 10, Rgb{0xE7C57A}, Rgb{0xA57C3A});
            break;
        case 3:  // the lion rock
            rock(cr, kCx + 150, kCy + 20, 3.0, a);
            cairo_arc(cr, kCx + 140, kCy - 40, 26, 0, 2 * M_PI);
            setColor(cr, a.darker(0.3));
            cairo_fill(cr);
            break;
        case 4:  // a stepped temple
            for (int i = 0; i < 4; ++i) {
                // The four steps are 140, 110, 80 and 50 wide. Each is 22 high and starts 22 above
                // the one before, so they stack without a gap.
                const double w = 140 - i * 30;
                cairo_rectangle(cr, kCx - w / 2, kCy - 30 - i * 22, w, 22);
                setColor(cr, a.darker(i * 0.08));
                cairo_fill(cr);
            }
            break;
        case 5:  // the eagle peak
            rock(cr, kCx + 40, kCy - 40, 4.0, a);
            break;
        case 6:  // huts on stilts
            hut(cr, kCx + 70, kCy - 60, 1.3);
            hut(cr, kCx - 160, kCy + 110, 1.1);
            break;
        case 7:  // a ring of standing stones
            for (int i = 0; i < 9; ++i) {
                const double ang = i * 2 * M_PI / 9;
                // The ring is an ellipse of 70 by 38, as a circle looks when seen at a slant. The
                // computed point is the foot of each stone, which rises 28 above it.
                const double x = kCx + 50 + 70 * std::cos(ang), y = kCy - 20 + 38 * std::sin(ang);
                cairo_rectangle(cr, x - 7, y - 28, 14, 28);
                fillVertical(cr, y - 28, y, a.lighter(0.3), a.darker(0.3));
            }
            break;
        case 8:  // the lighthouse
            cairo_move_to(cr, kCx + 10, kCy - 120);
            cairo_line_to(cr, kCx + 40, kCy - 120);
            cairo_line_to(cr, kCx + 50, kCy + 10);
            cairo_line_to(cr, kCx, kCy + 10);
            cairo_close_path(cr);
            setColor(cr, Rgb{0xFFFFFF});
            cairo_fill(cr);
            for (int i = 0; i < 3; ++i) {
                cairo_rectangle(cr, kCx + 2 + i * 1.5, kCy - 90 + i * 40, 46 - i * 3, 14);
                setColor(cr, a);
                cairo_fill(cr);
            }
            cairo_arc(cr, kCx + 25, kCy - 130, 12, 0, 2 * M_PI);
            setColor(cr, Rgb{0xFFE45A});
            cairo_fill(cr);
            break;
        case 9:  // a cliff with its waterfall
            rock(cr, kCx + 75, kCy - 120, 3.2, Rgb{0x7D7A6E});
            cairo_rectangle(cr, kCx + 65, kCy - 190, 26, 150);
            fillVertical(cr, kCy - 190, kCy - 40, Rgb{0xDDF6FF}, a);
            break;
        case 10:  // the volcano and its lava
            cairo_move_to(cr, kCx - 100, kCy + 20);
            cairo_line_to(cr, kCx - 20, kCy - 120);
            cairo_line_to(cr, kCx + 20, kCy - 120);
            cairo_line_to(cr, kCx + 100, kCy + 20);
            cairo_close_path(cr);
            fillVertical(cr, kCy - 120, kCy + 20, Rgb{0x5A524A}, Rgb{0x2E2925});
            // The lava begins and ends on the two corners of the crater used for the cone above,
            // so its top edge coincides with the rim. Change both shapes together.
            cairo_move_to(cr, kCx - 20, kCy - 120);
            cairo_line_to(cr, kCx - 5, kCy - 60);
            cairo_line_to(cr, kCx + 10, kCy - 90);
            cairo_line_to(cr, kCx + 20, kCy - 120);
            cairo_close_path(cr);
            setColor(cr, a);
            cairo_fill(cr);
            break;
        case 11:  // the cave's mouth
            rock(cr, kCx + 10, kCy + 10, 4.2, Rgb{0x85837C});
            // The upper half of a circle whose flat side lies on the base line of the rock, kCy +
            // 10.
            cairo_arc(cr, kCx + 12, kCy + 10, 30, M_PI, 2 * M_PI);
            setColor(cr, a);
            cairo_fill(cr);
            break;
        // Feature 12, and any number without a case of its own, ends here. Each roof overlaps its
        // own wall by 2, and the wall of the next storey, painted later, covers the top 4 of the
        // roof below, so the storeys join up.
        default:  // a pagoda among bamboo
            for (int i = 0; i < 3; ++i) {
                const double w = 110 - i * 26, y = kCy - 10 - i * 34;
                cairo_rectangle(cr, kCx + 60 - w / 2 + 10, y - 24, w - 20, 24);
                setColor(cr, Rgb{0xF3E2C0});
                cairo_fill(cr);
                cairo_move_to(cr, kCx + 60 - w / 2 - 10, y - 22);
                cairo_line_to(cr, kCx + 60 + w / 2 + 10, y - 22);
                cairo_line_to(cr, kCx + 60 + w / 2 - 14, y - 38);
                cairo_line_to(cr, kCx + 60 - w / 2 + 14, y - 38);
                cairo_close_path(cr);
                setColor(cr, a);
                cairo_fill(cr);
            }
            break;
    }
}

// The land of an island: sand, land, a few trees or rocks and its landmark.
CanvasPtr drawIsland(const Theme& t) {
    // Painted from the ground up: sand, land, patches, landmark, edge plants. Outside the sand the
    // canvas stays transparent, which lets the separate shallows picture show round the coast.
    CanvasPtr c = makeCanvas(int(kW), int(kH));
    cairo_t* cr = c->cr();
    blob(cr, kCx, kCy, t.rx, t.ry, t.seed, 0.07);
    setColor(cr, t.sand);
    cairo_fill(cr);
    // The seed and wobble of the sand make a beach that follows the coast. Because the land is
    // also raised by 6, the beach is about 18 wide at the top and 30 at the bottom, before the
    // wobble.
    blob(cr, kCx, kCy - 6, t.rx - 26, t.ry - 24, t.seed, 0.07);
    fillVertical(cr, kCy - t.ry, kCy + t.ry, t.landTop, t.landBottom, true);
    setColor(cr, t.landBottom.darker(0.3), 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Patches of lighter ground.
    Noise n{t.seed * 7 + 1};
    for (int i = 0; i < 9; ++i) {
        blob(cr, kCx + n.range(-260, 260), kCy + n.range(-170, 170), n.range(30, 70), n.range(18, 40), t.seed + i, 0.1);
        setColor(cr, t.landTop.lighter(0.18), 0.45);
        cairo_fill(cr);
    }
    landmark(cr, t);
    // Vegetation or boulders round the edge.
    Noise v{t.seed * 13 + 3};
    for (int i = 0; i < 16; ++i) {
        const double ang = v.range(0, 2 * M_PI);
        // The ring lies inside the land's rim. The 10 added to y allows for the plants growing
        // upwards from the point given.
        const double x = kCx + (t.rx - 55) * std::cos(ang), y = kCy + (t.ry - 50) * std::sin(ang) + 10;
        // The numbers are those of the landmark cases: boulders for tomb, lion, volcano and cave,
        // palms for lake, whirlpool and lighthouse, trees for the rest.
        switch (t.feature) {
            case 2:
            case 3:
            case 10:
            case 11: rock(cr, x, y, v.range(0.6, 1.0), t.landBottom.darker(0.1)); break;
            case 0:
            case 1:
            case 8: palm(cr, x, y, v.range(0.7, 1.0)); break;
            default: tree(cr, x, y, v.range(0.7, 1.1), t.landBottom.lighter(0.1)); break;
        }
    }
    return c;
}

// How far a blob of unit radii reaches along x and along y.
Pt blobReach(uint32_t seed, double wobble) {
    // Repeats blob's draws, so the result fits only a blob with the same seed and wobble. It
    // measures the outline on a unit circle: a reach.x of 1.08 means that a blob with rx 400
    // extends 432 from its centre.
    Noise n{seed};
    double amp[4], phase[4];
    for (int k = 0; k < 4; ++k) {
        amp[k] = n.range(0.2, 1.0) * wobble / (k + 1);
        phase[k] = n.range(0, 2 * M_PI);
    }
    Pt reach{0, 0};
    for (int i = 0; i <= 180; ++i) {
        const double a = i * 2 * M_PI / 180;
        double r = 1;
        for (int k = 0; k < 4; ++k) r += amp[k] * std::sin((k + 2) * a + phase[k]);
        // Left and right are folded together by fabs, and so are top and bottom. The larger side
        // counts, and one radius then serves for both.
        reach.x = std::max(reach.x, std::fabs(r * std::cos(a)));
        reach.y = std::max(reach.y, std::fabs(r * std::sin(a)));
    }
    return reach;
}

// The shallow water round an island: its "water" part. Its rings keep within
// the design screen, so that no edge of the picture cuts them straight.
CanvasPtr drawShallows(const Theme& t) {
    CanvasPtr c = makeCanvas(int(kW), int(kH));
    cairo_t* cr = c->cr();
    const Pt reach = blobReach(t.seed, 0.07);
    // The largest radii whose wobbling rim stays 3 inside the canvas. The 8 is the downward shift
    // of the outer ring, taken from the room below the centre. With a reach.y of 1.08, maxRy is
    // 324 / 1.08 = 300, so a ring of 285 + 30 = 315 is reduced to 300.
    const double maxRx = (kCx - 3) / reach.x, maxRy = (kCy - 8 - 3) / reach.y;
    blob(cr, kCx, kCy + 8, std::min(t.rx + 34, maxRx), std::min(t.ry + 30, maxRy), t.seed, 0.07);
    setColor(cr, Rgb{0x8EF0F5}, 0.55);
    cairo_fill(cr);
    // The lower limits, 10 and 6 less than the outer ring's, keep the bright ring inside it even
    // when both are cut down to the limit.
    blob(cr, kCx, kCy + 4, std::min(t.rx + 14, maxRx - 10), std::min(t.ry + 12, maxRy - 6), t.seed, 0.07);
    setColor(cr, Rgb{0xFFFFFF}, 0.5);
    cairo_fill(cr);
    return c;
}

// Decor between islands: sandbanks, rocks in the sea and clouds.
CanvasPtr drawDecor(const std::string& id, uint32_t seed) {
    // The id chooses the kind: a "Cloud" prefix gives a cloud, "Sand" anywhere in it a sandbank,
    // and the rest rocks. The canvas is 260 x 120 for clouds and 200 x 120 otherwise, and makeMap
    // centres the clips by half of those sizes, so the two must agree.
    Noise n{seed};
    if (id.rfind("Cloud", 0) == 0) {
        CanvasPtr c = makeCanvas(260, 120);
        cairo_t* cr = c->cr();
        // The six circles go into one path filled once. Filling them one by one at alpha 0.8 would
        // show darker lenses where they overlap.
        for (int i = 0; i < 6; ++i) cairo_arc(cr, 50 + i * 32, 70 - n.range(0, 30), n.range(28, 42), 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFFFFF}, 0.8);
        cairo_fill(cr);
        return c;
    }
    CanvasPtr c = makeCanvas(200, 120);
    cairo_t* cr = c->cr();
    if (id.find("Sand") != std::string::npos) {
        blob(cr, 100, 60, 90, 44, seed, 0.1);
        setColor(cr, Rgb{0x8EF0F5}, 0.6);
        cairo_fill(cr);
        blob(cr, 100, 60, 70, 30, seed, 0.12);
        fillVertical(cr, 30, 90, Rgb{0xF7E3A8}, Rgb{0xDDBB6E});
        // The first draw from this seed decides, so a given sandbank either has its palm or does
        // not for as long as its seed stays the same.
        if (n.next() > 0.5) palm(cr, 100, 64, 0.7);
    } else {
        blob(cr, 100, 70, 80, 36, seed, 0.1);
        setColor(cr, Rgb{0x8EF0F5}, 0.5);
        cairo_fill(cr);
        rock(cr, 90, 80, 1.6, Rgb{0x8D8B84});
        rock(cr, 130, 84, 0.9, Rgb{0x7D7A72});
    }
    return c;
}

// A tappable critter or prop of an island's background: a body with eyes in
// the island's accent colour. Its content has the labels loop1 (it breathes),
// transition1 (it hops), auto_transition1 (it wiggles), and for two-state decor
// loop2 (it leans) and transition2 (it hops back).
CanvasPtr drawCritter(Rgb color, int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    // Apart from line widths and a one-pixel pupil shift, the measures are fractions of the size.
    // At 56 the body is about 47 wide and 34 high, centred a little below the middle to leave the
    // eyes in its upper part.
    const double m = size / 2.0;
    cairo_save(cr);
    cairo_translate(cr, m, m + size * 0.08);
    cairo_scale(cr, size * 0.42, size * 0.3);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fillVertical(cr, m - size * 0.3, m + size * 0.4, color.lighter(0.35), color.darker(0.2), true);
    setColor(cr, color.darker(0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double dx : {-0.14, 0.14}) {
        cairo_arc(cr, m + dx * size, m - size * 0.06, size * 0.08, 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_fill(cr);
        cairo_arc(cr, m + dx * size + 1, m - size * 0.05, size * 0.04, 0, 2 * M_PI);
        setColor(cr, Rgb{0x1A1A1A});
        cairo_fill(cr);
    }
    return c;
}

// Builds two timelines: the inner one carries the labels, and a one-frame outer one holds it under
// the name "content". The outer clip is returned, so the labels are reached through its child. The
// inner one has 50 frames, or 80 with the second state.
AnimTimeline& interactiveClip(AnimArchive& archive, const std::string& region, double size, bool twoStates) {
    AnimTimeline& content = archive.timeline("", twoStates ? 80 : 50);
    int body = content.texture(region);
    auto at = [&](int f, double dx, double dy, double sy, double r) {
        // The picture is scaled first, with the middle of its bottom edge at the origin, and then
        // turned and moved. Stretching and leaning therefore pivot on the ground. At size 56 and
        // sy 1.04 the top goes to -58.24 while the bottom stays at 0.
        const Matrix m = Matrix::rotated(r, dx, dy).after(Matrix::scaled(1, sy, -size / 2, -size * sy));
        content.frame(f, {Place(body, m)});
    };
    // Twenty frames hold exactly one sine period, so the step from frame 20 back to frame 1 is as
    // even as the others.
    for (int f = 1; f <= 20; ++f) at(f, 0, 0, 1 + 0.04 * std::sin((f - 1) * 2 * M_PI / 20), 0);
    for (int f = 21; f <= 35; ++f) {
        // t runs from 0 on frame 21 to 1 on frame 35, so the sine starts and ends at 0 and the
        // critter lands where it left. At size 56 the top of the hop is 33.6 up, on frame 28.
        const double t = (f - 21) / 14.0;
        at(f, 0, -size * 0.6 * std::sin(t * M_PI), 1, 0);
    }
    // Two swings of seven frames each, ending upright on frame 50, so a return to loop1 does not
    // snap.
    for (int f = 36; f <= 50; ++f) at(f, 0, 0, 1, 0.25 * std::sin((f - 36) * 2 * M_PI / 7));
    content.sequence("loop1", 1, 20);
    content.sequence("transition1", 21, 35);
    content.sequence("auto_transition1", 36, 50);
    if (twoStates) {
        for (int f = 51; f <= 65; ++f) at(f, 0, 0, 1, 0.2);
        for (int f = 66; f <= 80; ++f) {
            const double t = (f - 66) / 14.0;
            // The lean of loop2, 0.2, fades out during the hop, so the last frame stands upright
            // as loop1 begins.
            at(f, 0, -size * 0.4 * std::sin(t * M_PI), 1, 0.2 * (1 - t));
        }
        content.sequence("loop2", 51, 65);
        content.sequence("transition2", 66, 80);
    }
    AnimTimeline& clip = archive.timeline("", 1);
    clip.frame(1, {Place(clip.clip(content, "content"))});
    return clip;
}

// The shackle is painted first and its ends, at y = 72, disappear behind the body that starts at
// 70. The keyhole's circle and slot are one path and one fill.
CanvasPtr drawLock() {
    CanvasPtr c = makeCanvas(150, 170);
    cairo_t* cr = c->cr();
    cairo_set_line_width(cr, 18);
    setColor(cr, Rgb{0x6E6A62});
    cairo_arc(cr, 75, 72, 40, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    roundedRect(cr, 15, 70, 120, 95, 16);
    fillVertical(cr, 70, 165, Rgb{0xF5C64A}, Rgb{0xC98B1E}, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0x7A5210});
    cairo_stroke(cr);
    cairo_arc(cr, 75, 108, 12, 0, 2 * M_PI);
    cairo_rectangle(cr, 70, 110, 10, 30);
    setColor(cr, Rgb{0x5A3A08});
    cairo_fill(cr);
    return c;
}

CanvasPtr drawPlate(int w, int h) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    // The shadow plate goes first. It ends 6 lower than the plate painted over it, which leaves a
    // dark lip along the bottom.
    roundedRect(cr, 2, 4, w - 4, h - 6, 24);
    setColor(cr, Rgb{0x3B2410}, 0.7);
    cairo_fill(cr);
    roundedRect(cr, 2, 0, w - 4, h - 8, 24);
    fillVertical(cr, 0, h - 8, Rgb{0xC98A4A}, Rgb{0x8A5526}, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0xF3D19A});
    cairo_stroke(cr);
    return c;
}

// The sale countdown's plate: red with a gold rim, the sales' own colours.
CanvasPtr drawSalePlate(int w, int h) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    // The corner radius is half the height of the plate, so the ends are full half circles: with h
    // = 70 the body is 62 high and the radius 31.
    roundedRect(cr, 2, 4, w - 4, h - 6, h / 2.0 - 4);
    setColor(cr, Rgb{0x3B1008}, 0.6);
    cairo_fill(cr);
    roundedRect(cr, 2, 2, w - 4, h - 8, h / 2.0 - 4);
    fillVertical(cr, 2, h - 6, Rgb{0xE8503A}, Rgb{0xA82414}, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0xFFD54A});
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawArrow(bool left, State state) {
    CanvasPtr c = makeCanvas(120, 150);
    cairo_t* cr = c->cr();
    Rgb base = state == State::Over ? Rgb{0xFFC94A} : state == State::Pressed ? Rgb{0xD99A1A} : Rgb{0xF5B526};
    // The sign d mirrors the triangle about x = 60. The left arrow has its tip at 20 and its base
    // at 90, the right one its tip at 100 and its base at 30.
    const double d = left ? 1 : -1, cx = 60;
    cairo_move_to(cr, cx - 40 * d, 75);
    cairo_line_to(cr, cx + 30 * d, 10);
    cairo_line_to(cr, cx + 30 * d, 140);
    cairo_close_path(cr);
    fillVertical(cr, 10, 140, base.lighter(0.3), base.darker(0.2), true);
    cairo_set_line_width(cr, 6);
    setColor(cr, base.darker(0.55));
    cairo_stroke(cr);
    return c;
}

// The expert levels' chest, closed or with its lid lifted by `open` (0 … 1).
CanvasPtr drawChest(double open) {
    CanvasPtr c = makeCanvas(140, 130);
    cairo_t* cr = c->cr();
    // The light is painted before the chest, so only the part above the body and the lid shows. A
    // closed chest has none.
    if (open > 0) {
        cairo_arc(cr, 70, 62, 40 * open, 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFF2A0}, 0.8 * open);
        cairo_fill(cr);
    }
    roundedRect(cr, 14, 58, 112, 66, 10);
    fillVertical(cr, 58, 124, Rgb{0xA8642A}, Rgb{0x6E3A14}, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0x3E1F08});
    cairo_stroke(cr);
    cairo_save(cr);
    // The origin moves to the upper left corner of the body, which becomes the hinge. The negative
    // angle lifts the right end of the lid, by 0.5 radians, about 29 degrees, when fully open.
    cairo_translate(cr, 14, 58);
    cairo_rotate(cr, -0.5 * open);
    roundedRect(cr, 0, -34, 112, 38, 14);
    fillVertical(cr, -34, 4, Rgb{0xC07A36}, Rgb{0x86461A}, true);
    setColor(cr, Rgb{0x3E1F08});
    cairo_stroke(cr);
    // In the lid's own coordinates 48 is 62 on the canvas, so this strap lines up with the one on
    // the body while the lid is shut.
    cairo_rectangle(cr, 48, -34, 16, 38);
    setColor(cr, Rgb{0xF2C230});
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_rectangle(cr, 62, 58, 16, 66);
    setColor(cr, Rgb{0xF2C230});
    cairo_fill(cr);
    cairo_arc(cr, 70, 76, 9, 0, 2 * M_PI);
    setColor(cr, Rgb{0x8A6A10});
    cairo_fill(cr);
    return c;
}

CanvasPtr drawBadge() { return drawDot(54, Rgb{0xE53935}); }

// A round menu button with a symbol: a letter, or "envelope" and "arrow", drawn as shapes.
CanvasPtr drawIcon(const std::string& symbol, Rgb color, int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0 + 3, size / 2.0 - 3, 0, 2 * M_PI);
    setColor(cr, color.darker(0.5));
    cairo_fill(cr);
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 3, 0, 2 * M_PI);
    fillVertical(cr, 0, size, color.lighter(0.3), color.darker(0.15), true);
    cairo_set_line_width(cr, 4);
    setColor(cr, color.darker(0.45));
    cairo_stroke(cr);
    // u is one unit of a 110-pixel icon. The envelope and the arrow are drawn in these units and
    // so grow with the button.
    const double m = size / 2.0, u = size / 110.0;
    if (symbol == "envelope") {
        roundedRect(cr, m - 30 * u, m - 20 * u, 60 * u, 40 * u, 5 * u);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_fill_preserve(cr);
        setColor(cr, color.darker(0.5));
        cairo_set_line_width(cr, 3 * u);
        cairo_stroke(cr);
        cairo_move_to(cr, m - 28 * u, m - 17 * u);
        cairo_line_to(cr, m, m + 4 * u);
        cairo_line_to(cr, m + 28 * u, m - 17 * u);
        cairo_stroke(cr);
        return c;
    }
    if (symbol == "arrow") {
        cairo_move_to(cr, m - 10 * u, m - 30 * u);
        cairo_line_to(cr, m + 10 * u, m - 30 * u);
        cairo_line_to(cr, m + 10 * u, m);
        cairo_line_to(cr, m + 26 * u, m);
        cairo_line_to(cr, m, m + 30 * u);
        cairo_line_to(cr, m - 26 * u, m);
        cairo_line_to(cr, m - 10 * u, m);
        cairo_close_path(cr);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_fill_preserve(cr);
        setColor(cr, color.darker(0.5));
        cairo_set_line_width(cr, 3 * u);
        cairo_stroke(cr);
        return c;
    }
    // A symbol that is not one of the two shape names is drawn as text, so a misspelt shape name
    // would appear as letters on the button.
    TextStyle style;
    style.typeface = Typeface::Rounded;
    style.size = size * 0.48;
    style.strokeWidth = 2;
    style.strokeColor = color.darker(0.6).value;
    drawTextCentered(cr, symbol, size / 2.0, size / 2.0, style);
    return c;
}

CanvasPtr drawAvatar(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_rectangle(cr, 0, 0, size, size);
    fillVertical(cr, 0, size, Rgb{0x9FD8F5}, Rgb{0x4D9CD6});
    cairo_arc(cr, size / 2.0, size * 0.4, size * 0.2, 0, 2 * M_PI);
    setColor(cr, Rgb{0xF7E7D2});
    cairo_fill(cr);
    cairo_arc(cr, size / 2.0, size * 1.02, size * 0.38, M_PI, 2 * M_PI);
    setColor(cr, Rgb{0xE86A3A});
    cairo_fill(cr);
    return c;
}

// Only the border is painted, and the middle stays clear for the photo beneath. At size 64 the
// 6-wide band leaves an opening of 52, the size of the avatar in the atlas, so the two sizes
// belong together.
CanvasPtr drawMarkFrame(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_set_line_width(cr, 6);
    roundedRect(cr, 3, 3, size - 6, size - 6, 8);
    setColor(cr, Rgb{0xFFF4D6});
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0x9A6A2A});
    cairo_stroke(cr);
    return c;
}

// The tip is at x = 15, the middle of the 30-wide canvas, so placing the picture at -15 puts the
// tip on the clip's vertical axis.
CanvasPtr drawTail(double distance) {
    CanvasPtr c = makeCanvas(30, int(distance) + 2);
    cairo_t* cr = c->cr();
    cairo_move_to(cr, 3, 0);
    cairo_line_to(cr, 27, 0);
    cairo_line_to(cr, 15, distance);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xFFF4D6});
    cairo_fill_preserve(cr);
    setColor(cr, Rgb{0x9A6A2A});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawTotem() {
    CanvasPtr c = makeCanvas(44, 90);
    cairo_t* cr = c->cr();
    const Rgb colours[] = {Rgb{0xD8423A}, Rgb{0x2F7FD1}, Rgb{0x4CAF3E}};
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 4, 4 + i * 28, 36, 28, 6);
        fillVertical(cr, 4 + i * 28, 32 + i * 28, colours[i].lighter(0.3), colours[i].darker(0.2), true);
        setColor(cr, Rgb{0x3B2410});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, 15, 16 + i * 28, 3, 0, 2 * M_PI);
        cairo_arc(cr, 29, 16 + i * 28, 3, 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_fill(cr);
    }
    return c;
}

TextFieldSpec textSpec(double width, double size, const std::string& text, uint32_t color = 0xFFFFFF,
                       const std::string& align = "center") {
    // The height is one line with room to spare: size 24 gives 32.4. A field for more lines has to
    // set its own height and multiline afterwards, as the island lock's label does.
    TextFieldSpec s;
    s.width = width;
    s.height = size * 1.35;
    s.size = size;
    s.text = text;
    s.color = color;
    s.align = align;
    return s;
}

// A one-frame clip of one picture at (x, y).
AnimTimeline& picture(AnimArchive& archive, const std::string& linkage, const std::string& region, double x, double y,
                      const std::string& name = "") {
    AnimTimeline& t = archive.timeline(linkage, 1);
    t.frame(1, {Place(t.texture(region, name), Matrix::at(x, y))});
    return t;
}

// --- the level clip -------------------------------------------------------------

// Builds the level clip: "hitbox" and "content" (labels locked, current and
// passed, showing the clips of the same names).
AnimTimeline& levelClip(AnimArchive& archive) {
    // The stone, one frame per colour.
    AnimTimeline& stone = archive.timeline("", 2);
    // The two frames are a choice of colour and not an animation. Each has a stop, so the stone
    // keeps the colour it was sent to.
    stone.frame(1, {Place(stone.texture("map_stone_red"))});
    stone.frame(2, {Place(stone.texture("map_stone_blue"))});
    stone.stopAt(1);
    stone.stopAt(2);
    stone.sequence("red", 1, 1);
    stone.sequence("blue", 2, 2);

    AnimTimeline& lockedStone = archive.timeline("", 2);
    lockedStone.frame(1, {Place(lockedStone.texture("map_stone_locked"))});
    lockedStone.stopAt(1);
    lockedStone.stopAt(2);
    lockedStone.sequence("red", 1, 1);
    lockedStone.sequence("blue", 2, 2);

    // The spark is 16 wide, so -8 centres it on the clip's origin and the places below can name
    // its middle.
    AnimTimeline& particles = picture(archive, "", "map_spark", -8, -8);

    // As wide as the stone, so centred text lands in its middle whether the number has one digit
    // or two. From y = 6 the line reaches 38.4, within the face of the stone.
    const TextFieldSpec number = textSpec(kStoneW, 24, "1");
    const double textY = 6;

    // Locked: the grey stone; played once as the level opens (it shakes).
    AnimTimeline& locked = archive.timeline("", 12);
    {
        int s = locked.clip(lockedStone, "stone");
        int g = locked.texture("map_glow_red", "glow_red");
        int p = locked.clip(particles, "particles");
        for (int f = 1; f <= 12; ++f) {
            // The shake moves the stone by up to 3 either way. The last frame sets it back to 0,
            // so it comes to rest in its proper place.
            const double dx = f < 12 ? std::sin(f * 1.9) * 3 : 0;
            locked.frame(f, {Place(g, Matrix::at(-12, -18)), Place(s, Matrix::at(dx, 0)),
                             Place(p, Matrix::at(28, 20), f > 6 ? 1 : 0)});
        }
    }
    // Current: the glowing stone with its number, bobbing.
    AnimTimeline& idle = archive.timeline("", 30);
    {
        int s = idle.clip(stone, "stone");
        int l = idle.text("level", number);
        for (int f = 1; f <= 30; ++f) {
            // Stone and number take the same dy, so the number does not slide on the stone. One
            // sine period over 30 frames makes the loop seamless.
            const double dy = -4 * std::sin((f - 1) * 2 * M_PI / 30);
            idle.frame(f, {Place(s, Matrix::at(0, dy)), Place(l, Matrix::at(0, textY + dy))});
        }
    }
    AnimTimeline& current = archive.timeline("", 30);
    {
        int halo = current.texture("map_glow_current");
        int g = current.texture("map_glow_red", "glow_red");
        int i = current.clip(idle, "idle");
        int p = current.clip(particles, "particles");
        for (int f = 1; f <= 30; ++f) {
            // The halo breathes between alpha 0.2 and 1. Its period is 30 frames, like the bobbing
            // inside "idle".
            const double a = 0.6 + 0.4 * std::sin((f - 1) * 2 * M_PI / 30);
            // The glitter rises behind the stone, so it never hides the number.
            current.frame(f, {Place(halo, Matrix::at(-22, -30), a), Place(g, Matrix::at(-12, -18)),
                              Place(p, Matrix::at(28, 0)), Place(i)});
        }
    }
    // Passed: the stone, its number and the stars won, which pop in.
    AnimTimeline& passed = archive.timeline("", 15);
    {
        int g = passed.texture("map_glow_red", "glow_red");
        int s = passed.clip(stone, "stone");
        int l = passed.text("level", number);
        int st[3];
        for (int k = 0; k < 3; ++k) st[k] = passed.texture("map_star", "star_" + std::to_string(k));
        for (int f = 1; f <= 15; ++f) {
            std::vector<Place> places{Place(g, Matrix::at(-12, -18)), Place(s), Place(l, Matrix::at(0, textY))};
            for (int k = 0; k < 3; ++k) {
                // Star k starts growing after frame 1 + 3k and is full six frames later: frames 7,
                // 10 and 13. The clip's 15 frames must cover the last of these, or the third star
                // would stay small and pale.
                const double p = std::clamp((f - 1 - k * 3) / 6.0, 0.0, 1.0);
                const double sc = 0.3 + 0.7 * p;
                // Three stars of 26 over the stone's top edge, the middle one higher.
                const double x = -2 + k * 21, y = k == 1 ? -20 : -12;
                // Scaling works from the top left corner, so the star is moved by half of what it
                // lost to keep its centre still. At scale 0.3 it is 7.8 wide and shifted by 9.1,
                // which puts its centre at 13, as at full size.
                places.emplace_back(st[k], Matrix::scaled(sc, sc, x + 13 * (1 - sc), y + 13 * (1 - sc)), p);
            }
            passed.frame(f, places);
        }
    }
    AnimTimeline& content = archive.timeline("", 13);
    {
        int l = content.clip(locked, "locked");
        int c = content.clip(current, "current");
        int p = content.clip(passed, "passed");
        // The locked clip is held for 11 frames with a stop on the first. Played on from there,
        // the content runs through these frames and halts at the stop on 12, showing the current
        // level.
        for (int f = 1; f <= 11; ++f) content.frame(f, {Place(l)});
        content.frame(12, {Place(c)});
        content.frame(13, {Place(p)});
        content.stopAt(1);
        content.stopAt(12);
        content.stopAt(13);
        content.sequence("locked", 1, 11);
        content.sequence("current", 12, 12);
        content.sequence("passed", 13, 13);
    }
    AnimTimeline& level = archive.timeline("", 1);
    // The 64 x 56 hit area is larger than the stone on each side and nearly invisible. It is
    // placed first, so it lies under the content.
    level.frame(1, {Place(level.texture("map_hitbox", "hitbox"), Matrix::at(-4, -10)),
                    Place(level.clip(content, "content"))});
    // The bounds are those of the stone alone. The glow, the halo and the stars extend past it and
    // would otherwise make the level's size depend on its state.
    level.bounds(0, 0, kStoneW, kStoneH);
    return level;
}

// --- the menu clip --------------------------------------------------------------

AnimTimeline& counterClip(AnimArchive& archive) {
    AnimTimeline& counter = archive.timeline("", 1);
    // The badge is 54 wide and the text field 60, so the offsets -27 and -30 centre both on the
    // origin.
    counter.frame(1, {Place(counter.texture("map_badge"), Matrix::at(-27, -27)),
                      Place(counter.text("label", textSpec(60, 24, "0")), Matrix::at(-30, -17))});
    return counter;
}

// Expects icons of 110 x 110, centred by -55. A null counter leaves the badge out. The frames are
// all alike and each has a stop.
AnimTimeline& iconButton(AnimArchive& archive, const std::string& icon, AnimTimeline* counter, int frames = 1) {
    AnimTimeline& content = archive.timeline("", frames);
    int i = content.texture(icon);
    std::vector<Place> places{Place(i, Matrix::at(-55, -55))};
    if (counter) places.emplace_back(content.clip(*counter, "counter"), Matrix::at(40, -40));
    for (int f = 1; f <= frames; ++f) {
        content.frame(f, places);
        content.stopAt(f);
    }
    AnimTimeline& button = archive.timeline("", 1);
    button.frame(1, {Place(button.clip(content, "content"))});
    // Set on the outer clip and without the badge, which sticks out at the upper right to 67.
    button.bounds(-55, -55, 110, 110);
    return button;
}

AnimTimeline& mainLayer(AnimArchive& archive, AnimTimeline& indicatorDot) {
    (void)indicatorDot;
    // The arrows carry their three states, out, over and pressed, as frames 1 to 3 of the button
    // itself; they have no "content" child as the icon buttons do.
    AnimTimeline& arrowContentL = archive.timeline("", 3);
    AnimTimeline& arrowContentR = archive.timeline("", 3);
    for (int k = 0; k < 2; ++k) {
        AnimTimeline& t = k == 0 ? arrowContentL : arrowContentR;
        const char* side = k == 0 ? "left" : "right";
        int f = 1;
        for (State s : {State::Out, State::Over, State::Pressed}) {
            t.frame(f, {Place(t.texture(std::string("map_arrow_") + side + "_" + buttons::stateName(s)),
                              Matrix::at(-60, -75))});
            t.stopAt(f);
            ++f;
        }
        t.bounds(-60, -75, 120, 150);
    }
    AnimTimeline& counter = counterClip(archive);
    AnimTimeline& alert = iconButton(archive, "map_icon_alert", &counter);
    AnimTimeline& inbox = iconButton(archive, "map_icon_inbox", &counter);
    // The download button's content bobs while the download runs.
    AnimTimeline& downloadContent = archive.timeline("", 30);
    {
        int i = downloadContent.texture("map_icon_download");
        for (int f = 1; f <= 30; ++f)
            downloadContent.frame(f, {Place(i, Matrix::at(-55, -55 + 6 * std::sin((f - 1) * 2 * M_PI / 30)))});
    }
    // The wrapper with its fixed bounds stands still while the picture inside bobs, so the
    // button's area does not move with it.
    AnimTimeline& download = archive.timeline("", 1);
    download.frame(1, {Place(download.clip(downloadContent, "content"))});
    download.bounds(-55, -55, 110, 110);
    // The social button: log in (frame 1), invite friends (frame 2).
    AnimTimeline& fbContent = archive.timeline("", 2);
    fbContent.frame(1, {Place(fbContent.texture("map_icon_login"), Matrix::at(-55, -55))});
    fbContent.frame(2, {Place(fbContent.texture("map_icon_invite"), Matrix::at(-55, -55))});
    fbContent.stopAt(1);
    fbContent.stopAt(2);
    AnimTimeline& fb = archive.timeline("", 1);
    fb.frame(1, {Place(fb.clip(fbContent, "content"))});
    fb.bounds(-55, -55, 110, 110);
    AnimTimeline& freeCoins = iconButton(archive, "map_icon_free_coins", nullptr);
    // The sale countdown button: `btn.content` has a frame per sale kind, each
    // the sale's red plate with the kind's own sign (named after it) beside the
    // `timer`, as the round's countdown shows it, in the frame order of the sales:
    // usual, starter pack, lucky card, the non-paying player's offer.
    AnimTimeline& saleContent = archive.timeline("", 4);
    {
        // Plate and timer are registered once, outside the loop, so the four frames share one text
        // field and the time shown does not depend on which kind is chosen. The signs are
        // registered per frame, each under its own name.
        const int plate = saleContent.texture("map_sale_plate");
        const int time = saleContent.text("timer", textSpec(170, 34, "00:00"));
        const char* signs[] = {"sale_usual", "sale_starter", "sale_lucky", "sale_offer"};
        const char* regions[] = {"map_sale_usual", "map_sale_starter", "map_sale_lucky", "map_sale_offer"};
        for (int f = 1; f <= 4; ++f) {
            const int sign = saleContent.texture(regions[f - 1], signs[f - 1]);
            saleContent.frame(f, {Place(plate, Matrix::at(-125, -35)), Place(sign, Matrix::at(-112, -33)),
                                  Place(time, Matrix::at(-55, -23))});
            saleContent.stopAt(f);
        }
    }
    AnimTimeline& saleButton = archive.timeline("", 1);
    saleButton.frame(1, {Place(saleButton.clip(saleContent, "content"))});
    saleButton.bounds(-125, -38, 250, 76);
    // One more level of nesting: seen from the main layer, the content is at sale_timer, btn,
    // content.
    AnimTimeline& sale = archive.timeline("", 1);
    sale.frame(1, {Place(sale.clip(saleButton, "btn"))});

    // The island's title plate: the stretching plate, then the name, the stars
    // and the star picture in one row.
    AnimTimeline& titleContent = archive.timeline("", 1);
    titleContent.frame(1, {Place(titleContent.text("label", textSpec(300, 45, "Island", 0xFFF4D6, "left")),
                                 Matrix::at(40, 10)),
                           Place(titleContent.text("stars", textSpec(120, 45, "0/54", 0xFFE45A, "left")),
                                 Matrix::at(360, 10)),
                           Place(titleContent.texture("map_star_big", "star"), Matrix::at(480, 14))});
    // Plate and content share the left edge at -260, which centres the 520-wide plate on the clip.
    // In the row the name has 40 to 340 and the star count 360 to 480.
    AnimTimeline& title = archive.timeline("", 1);
    title.frame(1, {Place(title.texture("map_title_plate", "bg"), Matrix::at(-260, -100)),
                    Place(title.clip(titleContent, "content"), Matrix::at(-260, -89))});

    AnimTimeline& layer = archive.timeline("MainLayer", 2);
    // These positions belong to a wide layout 1920 across: the arrows at 90 and 1830 are mirror
    // images about the title at 960. They are unrelated to the 870 x 670 of the island pictures.
    std::vector<Place> places{
        Place(layer.clip(arrowContentL, "btn_left"), Matrix::at(90, 540)),
        Place(layer.clip(arrowContentR, "btn_right"), Matrix::at(1830, 540)),
        Place(layer.clip(title, "title"), Matrix::at(960, 1068)),
        Place(layer.clip(alert, "btn_alert"), Matrix::at(1820, 980)),
        Place(layer.clip(download, "btn_download"), Matrix::at(100, 980)),
        Place(layer.clip(inbox, "btn_inbox"), Matrix::at(1680, 980)),
        Place(layer.clip(fb, "btn_fb"), Matrix::at(1540, 980)),
        Place(layer.clip(freeCoins, "btn_free_coins"), Matrix::at(1820, 230)),
        Place(layer.clip(sale, "sale_timer"), Matrix::at(165, 230)),
    };
    // Both labelled frames place the same children, so going from "coins" to "lives" leaves the
    // buttons as they are.
    layer.frame(1, places);
    layer.frame(2, places);
    layer.stopAt(1);
    layer.stopAt(2);
    layer.sequence("coins", 1, 1);
    layer.sequence("lives", 2, 2);
    return layer;
}

// The names given here are the ones the clip builders pass to texture(). Many clips centre a
// picture by half its size written as a plain number, so changing a size here means changing the
// offsets there.
void addMapPictures(AtlasBuilder& atlas, const std::vector<std::string>& decorIds) {
    atlas.add("map_stone_red", drawStone(Rgb{0xD8423A}));
    atlas.add("map_stone_blue", drawStone(Rgb{0x2F8FD8}));
    atlas.add("map_stone_locked", drawLockedStone());
    atlas.add("map_glow_red", drawGlow(Rgb{0xFF4A2A}, 40), false);
    atlas.add("map_glow_current", drawGlow(Rgb{0xFFF08A}, 50), false);
    // The size goes with the offset (-4, -10) in levelClip, which lets it overlap the stone on
    // each side.
    atlas.add("map_hitbox", drawRect(64, 56, Rgb{0xFFFFFF}, 0.01), false);
    atlas.add("map_star", drawStar(26, Rgb{0xFFD23A}, 2.5));
    atlas.add("map_star_big", drawStar(46, Rgb{0xFFD23A}));
    atlas.add("map_spark", drawDot(16, Rgb{0xFFF6B0}, 0.9));
    atlas.add("map_path_dot", drawDot(11, Rgb{0xFFF1C9}, 0.95));
    atlas.add("map_lock", drawLock());
    atlas.add("map_title_plate", drawPlate(520, 110), false);
    atlas.add("map_indicator_dot", drawDot(22, Rgb{0xFFFFFF}));
    atlas.add("map_badge", drawBadge());
    atlas.add("map_icon_alert", drawIcon("!", Rgb{0xF08A24}, 110));
    atlas.add("map_icon_inbox", drawIcon("envelope", Rgb{0x2F7FD1}, 110));
    atlas.add("map_icon_download", drawIcon("arrow", Rgb{0x4CAF3E}, 110));
    atlas.add("map_icon_login", drawIcon("f", Rgb{0x3B5BA8}, 110));
    atlas.add("map_icon_invite", drawIcon("+", Rgb{0x3B5BA8}, 110));
    atlas.add("map_icon_free_coins", drawIcon("$", Rgb{0xE6B422}, 110));
    atlas.add("map_sale_timer", drawPlate(180, 70), false);
    atlas.add("map_sale_plate", drawSalePlate(250, 70), false);
    for (const char* kind : {"usual", "starter", "lucky", "offer"}) atlas.add(std::string("map_sale_") + kind, saleSign(66, kind));
    for (State s : {State::Out, State::Over, State::Pressed}) {
        atlas.add(std::string("map_arrow_left_") + buttons::stateName(s), drawArrow(true, s));
        atlas.add(std::string("map_arrow_right_") + buttons::stateName(s), drawArrow(false, s));
    }
    atlas.add("map_avatar", drawAvatar(52));
    atlas.add("map_mark_frame", drawMarkFrame(64));
    atlas.add("map_mark_tail", drawTail(30));
    atlas.add("map_totem", drawTotem());
    // The arrow above the chest, pointing down at it.
    atlas.add("map_expert_arrow", drawPointingArrow({6, Rgb{0x9BE86A}, Rgb{0x3F9E2A}, Rgb{0x1F5A12}, 5, false}));
    // Five pictures, open by 0, 1/4, 1/2, 3/4 and 1. The chest's "start" animation steps through
    // them by number.
    for (int i = 0; i <= 4; ++i) atlas.add("map_chest_" + std::to_string(i), drawChest(i / 4.0));
    uint32_t seed = 5;
    // The seed is raised before it is used: the first id gets 22, the second 39. It follows the
    // position in the list, so inserting an id in the middle redraws the decor after it; appending
    // leaves the earlier ones alone.
    for (const std::string& id : decorIds) atlas.add("map_decor_" + id, drawDecor(id, seed += 17));
}

// The still picture an island shows while its full background is not there:
// the shallows and the land of the background at half size, with a margin of
// 20 points on the left and right, as a GPU texture container (RGBA8888,
// premultiplied, one level, deflated). The locked picture is toned sepia, as the locked
// route and marks are.
Bytes previewTexture(const Canvas& shallows, const Canvas& land, bool locked) {
    constexpr double kExtrude = 20;
    // 870 plus two margins of 20 is 910, so the picture is 455 x 335. There is no margin above or
    // below.
    const int w = int((kW + 2 * kExtrude) / 2), h = int(kH / 2);
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    cairo_scale(cr, 0.5, 0.5);
    for (const Canvas* layer : {&shallows, &land}) {
        // The offset is given before the scaling by one half, so the margin becomes 10 pixels in
        // the picture.
        cairo_set_source_surface(cr, layer->surface(), kExtrude, 0);
        // The filter belongs to the source pattern and each cairo_set_source_surface makes a new
        // one, so it has to be set again for each layer, before the paint.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    }
    // Flag 1: the level is stored as a zlib stream (raw pixels of an island
    // picture pack to a fifteenth of their size).
    Bytes out{'G', 'T', 'X', '1', 0, 1, 1, 0};
    // Writes the lowest byte first, whatever the machine's own order: 455 becomes C7 01 00 00.
    // Width, height and packed length follow the eight opening bytes, so the stream starts at byte
    // 20. The unpacked length is not stored; it is width * height * 4, here 609700.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    u32(uint32_t(w));
    u32(uint32_t(h));
    Bytes pixels;
    pixels.reserve(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = c->pixel(x, y);
            // The canvas word has alpha in its top byte and blue in its lowest, while the texture
            // wants the bytes in the order red, green, blue, alpha, so they are taken apart and
            // written one at a time.
            double a = (p >> 24) & 0xFF, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (locked) {
                // The three channels are replaced by fixed shares of their sum, which removes the
                // hue and leaves a warm tone. An opaque grey of 100 has the sum 300 and becomes
                // 120, 105, 90. The colours are premultiplied and must not exceed alpha, hence the
                // cap at a, which also keeps the result within a byte.
                const double sum = r + g + b;
                r = std::min(a, 0.4 * sum);
                g = std::min(a, 0.35 * sum);
                b = std::min(a, 0.3 * sum);
            }
            for (double v : {r, g, b, a}) pixels.push_back(uint8_t(std::lround(v)));
        }
    const Bytes packed = runtime::Zlib::compress(pixels, 9);
    u32(uint32_t(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

}  // namespace

// The order matters: pictures go into the atlas, the atlas is built and given to the archive, then
// the clips are made and the archive is written. The backgrounds repeat the same steps, each with
// an atlas and archive of its own.
void makeMap(Output& out) {
    const std::vector<Theme> all = themes();
    const std::vector<std::string> decorIds = {"01_Sand",  "02_Sand",  "03_Sand",  "04_Sand",  "05_Sand",
                                               "06_Sand",  "07_Sand",  "08_Sand",  "09_Sand",  "10_Sand",
                                               "02_Stone", "03_Stone", "04_Stone", "06_Stone", "07_Stone",
                                               "08_Stone", "Cloud_1",  "Cloud_2",  "Cloud_4",  "Cloud_5"};
    AtlasBuilder atlas("map");
    addMapPictures(atlas, decorIds);
    AtlasFiles files = atlas.build();
    // The player's default avatar, packed with the program: the mark's picture
    // when the player has no photo.
    out.addFixed("boot/default_avatar.png", encodePng(*drawAvatar(104)));
    AnimArchive archive("map", 60, 870, 670);
    archive.useAtlas(files);

    AnimTimeline& dot = picture(archive, "IslandIndicatorDot", "map_indicator_dot", -11, -11);
    mainLayer(archive, dot);

    // The lock over a locked island, with the text below it, dark brown to read on the sand.
    // Two lines: the longer of its texts ("Pass the levels before to open the island",
    // and the Russian ones) are wider than one line of the box.
    {
        // The 150-wide lock is centred by -75 and reaches down to y = 60; the label, 460 wide and
        // centred by -230, starts at 90.
        AnimTimeline& lock = archive.timeline("MapIslandLock", 1);
        TextFieldSpec label = textSpec(460, 32, "", 0x3A2210);
        label.height = 2 * 32 * 1.35;
        label.multiline = true;
        lock.frame(1, {Place(lock.texture("map_lock"), Matrix::at(-75, -110)),
                       Place(lock.text("tf__island_is_not_available_label", label), Matrix::at(-230, 90))});
    }
    // The player's mark: the picture above its anchor, with a tail down to it.
    {
        AnimTimeline& photo = archive.timeline("", 1);
        photo.frame(1, {Place(photo.texture("map_avatar", "thumb"), Matrix::at(-26, -26))});
        AnimTimeline& tail = picture(archive, "", "map_mark_tail", -15, 0);
        AnimTimeline& content = archive.timeline("", 1);
        // Tail, photo, frame, from back to front: the frame has to come last to cover the edge of
        // the photo.
        content.frame(1, {Place(content.clip(tail, "tail")), Place(content.clip(photo, "photo")),
                          Place(content.texture("map_mark_frame", "frame"), Matrix::at(-32, -32))});
        AnimTimeline& mark = archive.timeline("PlayerMark", 1);
        mark.frame(1, {Place(mark.clip(content, "content"), Matrix::at(0, -62))});
    }
    // The totem: it rises (to "idle"), sways, and flashes when it activates.
    {
        AnimTimeline& body = archive.timeline("", 70);
        int t = body.texture("map_totem");
        for (int f = 1; f <= 70; ++f) {
            double s = 1, a = 1, r = 0;
            // Frames 1 to 20 grow and fade in from 0 to 1, frames 21 to 50 make one full sway, so
            // "idle" loops smoothly, and frames 51 to 70 swell to 1.3 and back while the alpha
            // drops to 0.24. The last branch sets both values through one comma expression.
            if (f < 21) s = a = (f - 1) / 19.0;
            else if (f < 51) r = 0.06 * std::sin((f - 21) * 2 * M_PI / 30);
            else s = 1 + 0.3 * std::sin((f - 51) * M_PI / 19), a = 1 - (f - 51) / 25.0;
            // The 44 x 90 picture is first placed with the middle of its foot on the origin, so
            // growing and swaying pivot on the ground.
            body.frame(f, {Place(t, Matrix::rotated(r, 0, 0, s).after(Matrix::at(-22, -90)), a)});
        }
        body.sequence("idle", 21, 50);
        body.sequence("activate", 51, 70);
        AnimTimeline& particles = picture(archive, "", "map_spark", -8, -8);
        AnimTimeline& content = archive.timeline("", 70);
        int b = content.clip(body, "body");
        int p = content.clip(particles, "particles");
        for (int f = 1; f <= 70; ++f) content.frame(f, {Place(b), Place(p, Matrix::at(0, -20))});
        // The outer clip has the same length and the same labels on the same frames as the body
        // inside it. Keep the two sets alike when changing the timing.
        content.sequence("idle", 21, 50);
        content.sequence("activate", 51, 70);
        AnimTimeline& totem = archive.timeline("MapTotem", 1);
        totem.frame(1, {Place(totem.clip(content, "content"))});
        totem.bounds(-22, -90, 44, 90);
    }
    // The expert levels' chest button: its "state" holds the chest, which bobs
    // in its "idle" loop and opens in "start", and the progress text.
    {
        picture(archive, "ArrowExpertLevelUnlock", "map_expert_arrow", -45, -110);
        AnimTimeline& chest = archive.timeline("", 40);
        std::vector<int> lids;
        for (int i = 0; i <= 4; ++i) lids.push_back(chest.texture("map_chest_" + std::to_string(i)));
        for (int f = 1; f <= 30; ++f)
            chest.frame(f, {Place(lids[0], Matrix::at(-70, -70 + 3 * std::sin((f - 1) * 2 * M_PI / 30)))});
        // Each picture is held for two frames: 31 and 32 show the closed chest, 39 and 40 the open
        // one. The min keeps the index within the five pictures if the range is made longer.
        for (int f = 31; f <= 40; ++f) chest.frame(f, {Place(lids[std::min(4, (f - 31) / 2)], Matrix::at(-70, -70))});
        chest.sequence("idle", 1, 30);
        chest.sequence("start", 31, 40);
        // Without this stop the clip would run past the open chest and back to its closed first
        // frame.
        chest.stopAt(40);
        AnimTimeline& progress = archive.timeline("", 1);
        progress.frame(1, {Place(progress.texture("map_sale_timer", "plate"), Matrix::at(-90, -35)),
                           Place(progress.text("value", textSpec(170, 34, "0 / 0")), Matrix::at(-85, -22))});
        AnimTimeline& state = archive.timeline("", 1);
        state.frame(1, {Place(state.clip(chest, "chest")), Place(state.clip(progress, "progress"), Matrix::at(0, 80))});
        AnimTimeline& button = archive.timeline("ExpertLevelsButton", 1);
        button.frame(1, {Place(button.clip(state, "state"))});
        // The bounds fit the chest; the progress plate below, centred on y = 80, hangs out of
        // them.
        button.bounds(-70, -70, 140, 140);
    }
    for (const std::string& id : decorIds) {
        AnimTimeline& t = archive.timeline("Intermediate_" + id, 1);
        const bool cloud = id.rfind("Cloud", 0) == 0;
        // Half the canvas size that drawDecor uses for each kind, so the origin is the middle of
        // the picture.
        t.frame(1, {Place(t.texture("map_decor_" + id), Matrix::at(cloud ? -130 : -100, cloud ? -60 : -60))});
    }

    // The routes: the level clips spaced evenly along a dotted path.
    AnimTimeline& level = levelClip(archive);
    for (const Theme& theme : all) {
        const std::vector<Pt> line = curve(theme.route);
        // Eighteen levels to an island, the number behind the sample text "0/54" at three stars
        // each.
        const std::vector<Pt> marks = evenly(line, 18);
        // The marks are even along the path, but a tight bend brings them nearer in a straight
        // line. This stops the build when an edited route does that. Only neighbours along the
        // route are compared, so two strands that pass close to each other have to be judged by
        // eye.
        for (std::size_t i = 1; i < marks.size(); ++i)
            if (std::hypot(marks[i].x - marks[i - 1].x, marks[i].y - marks[i - 1].y) < 52)
                throw std::logic_error(std::string("the level marks of ") + theme.bad + " stand too close");
        // About one dot per 16 units. Both ends get a dot, so the real step is slightly larger: a
        // length of 1600 gives 100 dots 16.16 apart.
        const int dots = int(length(line) / 16);
        const std::vector<Pt> dotPlaces = evenly(line, dots);
        AnimTimeline& path = archive.timeline("", 1);
        std::vector<Place> pathPlaces;
        // The dots are 11 wide, so 5.5 centres them on the curve.
        for (const Pt& p : dotPlaces) pathPlaces.emplace_back(path.texture("map_path_dot"), Matrix::at(p.x - 5.5, p.y - 5.5));
        path.frame(1, pathPlaces);
        AnimTimeline& route = archive.timeline(std::string(theme.camel) + "Route", 1);
        // The path is placed first, so the stones lie on top of its dots.
        std::vector<Place> places{Place(route.clip(path, "path"))};
        // The same level clip is placed 18 times under the names level_1 to level_18, in route
        // order. Its origin is the stone's top left corner, so half the stone is taken off to
        // centre it on the mark.
        for (std::size_t i = 0; i < marks.size(); ++i)
            places.emplace_back(route.clip(level, "level_" + std::to_string(i + 1)),
                                Matrix::at(marks[i].x - kStoneW / 2, marks[i].y - kStoneH / 2));
        route.frame(1, places);
    }
    writeArchive(out, archive);

    // The tappable decor of each background, by the instance names the island
    // documents configure ("interactive_\u0441rabInt" is written with a Cyrillic es).
    const std::map<std::string, std::vector<std::string>> interactive = {
        {"lake_island", {"interactive_\u0441rabInt", "interactive_totemInt", "interactive_toucanInt"}},
        {"whirlpool_island", {"interactive_eggInt", "interactive_pufferfishInt"}},
        {"tomb_island", {"interactive_lizardInt", "interactive_tombInt", "interactive_eel_move"}},
        {"lion_island", {"interactive_lionInt", "interactive_templeInt"}},
        {"temple_island", {"interactive_lobsterInt", "interactive_temple_fire"}},
        {"eagle_island", {"interactive_eagleInt", "interactive_birdsInt"}},
        {"hovel_island", {"interactive_batsInt", "interactive_hovelInt", "interactive_geyserInt"}},
        {"stonehenge_island", {"interactive_stonehenge", "interactive_crocodile"}},
        {"lighthouse_island", {"interactive_cave_int", "interactive_crab_int", "interactive_frog_int", "interactive_lighthouse_int"}},
        {"waterfall_island", {}},
        {"volcano_island", {}},
        {"cave_island", {}},
        {"pandaria_island", {}},
    };
    // One background per island, under the island's resource name.
    for (const Theme& theme : all) {
        AtlasBuilder bgAtlas(std::string(theme.bad) + "_bg");
        // Each picture is drawn once and serves both the two previews and the atlas, so the still
        // picture matches the full background.
        CanvasPtr land = drawIsland(theme), shallows = drawShallows(theme);
        for (bool locked : {true, false}) {
            const std::string id = std::string(theme.bad) + "_preview_" + (locked ? "locked" : "unlocked");
            out.addResource(id, {out.addFile(id, "gtx", previewTexture(*shallows, *land, locked))}, false, true);
        }
        bgAtlas.add("island_land", land, false);
        bgAtlas.add("island_shallows", shallows, false);
        bgAtlas.add("island_critter", drawCritter(theme.accent, 56));
        AtlasFiles bgFiles = bgAtlas.build();
        AnimArchive bg(theme.bad, 30, kW, kH);
        bg.useAtlas(bgFiles);
        // An empty clip under the name "routesContainer", a place in the background to put a
        // route, since the route clips live in the map archive. It is added last, so its contents
        // lie above the land and the critters.
        AnimTimeline& routes = bg.timeline("", 1);
        routes.frame(1, {});
        std::vector<Place> islandPlaces;
        AnimTimeline& island = bg.timeline("", 1);
        islandPlaces.emplace_back(island.texture("island_land"));
        // at() throws when an island has no entry in the table. An island without tappable decor
        // therefore needs an empty list and not a missing one.
        const auto& names = interactive.at(theme.bad);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The first decor of an island has two states: a tap leads to a second loop.
            AnimTimeline& critter = interactiveClip(bg, "island_critter", 56, i == 0);
            // The critters are spread evenly round an ellipse inside the coast, starting at 0.9
            // radians, to the lower right; three of them stand 120 degrees apart. With an empty
            // list the loop does not run, so there is no division by zero.
            const double angle = 0.9 + i * 2 * M_PI / double(names.size());
            islandPlaces.emplace_back(island.clip(critter, names[i]),
                                      Matrix::at(kCx + (theme.rx - 70) * std::cos(angle), kCy + (theme.ry - 60) * std::sin(angle)));
        }
        islandPlaces.emplace_back(island.clip(routes, "routesContainer"));
        island.frame(1, islandPlaces);
        AnimTimeline& water = picture(bg, "", "island_shallows", 0, 0);
        AnimTimeline& clip = bg.timeline(std::string(theme.camel) + "Bg", 1);
        // Water first, then the island over it, as two named children, so the shallows can be
        // handled apart from the land.
        clip.frame(1, {Place(clip.clip(water, "water")), Place(clip.clip(island, "island"))});
        clip.bounds(0, 0, kW, kH);
        writeArchive(out, bg);
    }
}

}  // namespace content::art
