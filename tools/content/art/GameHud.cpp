// The level HUD, drawn for a 1920 x 1080 screen: the star meter at the top
// centre, the streak meter at the top right, the wild-card button at the
// bottom right, the undo and help buttons beside the deck and the sale
// countdown at the top left; the landing blink of a wild card, the clips the
// HUD's particles emit from, and their particle behaviours.
#include "art/Art.h"

#include <cmath>
#include <string>
#include <vector>

namespace content::art {

namespace {

constexpr Rgb kGold{0xFFC83A};
constexpr Rgb kWood{0x7A4A22};
constexpr Rgb kPlate{0x2B3F6B};
constexpr Rgb kTeal{0x1FA39A};

// Walks ten corners, outer and inner by turns, π/5 apart. It starts at -π/2, which is straight up
// because y grows downwards. It only builds the path; the caller fills or strokes it. The first
// point is a move_to, which does not clear an older path, so the path should be empty before the
// call.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The centre sits 2 px below the middle because a five-pointed star reaches its full radius
// upwards but only about 0.81 of it downwards. For size 82 the centre is y = 43 and the radius 38,
// so the star spans from y = 5 to about y = 74.
CanvasPtr star(int size, bool filled) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    starPath(cr, h, h + 2, h - 3, h * 0.45);
    // The last argument, true, leaves the path in place after the fill, so the stroke below can
    // trace the same outline without building it again.
    if (filled) fillVertical(cr, 0, size, Rgb{0xFFF27A}, Rgb{0xF29A0B}, true);
    else fillVertical(cr, 0, size, Rgb{0x5B6A8E}, Rgb{0x35415F}, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, filled ? Rgb{0x9A5A00} : Rgb{0x1C2438});
    cairo_stroke(cr);
    if (filled) {
        // The stroke has used up the outline, so this starts a fresh path: a small pale star
        // shifted 4 px up and to the left, which reads as a highlight. The empty star gets none.
        starPath(cr, h - 4, h - 4, h * 0.38, h * 0.17);
        setColor(cr, Rgb{0xFFFFFF}, 0.55);
        cairo_fill(cr);
    }
    return c;
}

// Both colour stops carry the same colour and differ only in alpha, so the disc fades out without
// turning dark at its rim. The corners of the square lie beyond the last stop and take its alpha
// of 0.
CanvasPtr glow(int size, Rgb color, double alpha = 0.9) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(h, h, 0, h, h, h);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r(), color.g(), color.b(), alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r(), color.g(), color.b(), 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context took its own reference in cairo_set_source, so this gives back only the one from
    // the create call. Without it the pattern would leak.
    cairo_pattern_destroy(p);
    return c;
}

// Three layers from back to front: a dark base, the shaded face with its edge, and a faint gloss
// near the top. The base ends at h - 2 and the face at h - 6, so 4 px of the base show below as
// thickness. With h = 64 the face runs from 2 to 58 and the base from 4 to 62. The 2 px margin at
// the sides takes the outer half of the 4 px edge line.
CanvasPtr plate(int w, int h, Rgb color, double radius, Rgb edge) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 2, 4, w - 4, h - 6, radius);
    setColor(cr, color.darker(0.5), 0.9);
    cairo_fill(cr);
    roundedRect(cr, 2, 2, w - 4, h - 8, radius);
    fillVertical(cr, 2, h - 6, color.lighter(0.2), color.darker(0.15), true);
    cairo_set_line_width(cr, 4);
    setColor(cr, edge);
    cairo_stroke(cr);
    roundedRect(cr, 10, 8, w - 20, (h - 8) * 0.38, radius * 0.6);
    setColor(cr, Rgb{0xFFFFFF}, 0.16);
    cairo_fill(cr);
    return c;
}

CanvasPtr solid(int w, int h, Rgb color, double radius) {
    CanvasPtr c = makeCanvas(w, h);
    roundedRect(c->cr(), 0, 0, w, h, radius);
    setColor(c->cr(), color);
    cairo_fill(c->cr());
    return c;
}

// Draws one picture of the bar's loop. The stripes repeat every 2 * h pixels and shinePhase shifts
// them by that share of a period, so phase 1 would look like phase 0. The four pictures at 0,
// 0.25, 0.5 and 0.75 therefore loop without a jump, 17 px apart when h is 34.
CanvasPtr trackFill(int w, int h, double shinePhase) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 0, 0, w, h, h / 2.0);
    fillVertical(cr, 0, h, Rgb{0xFFE76A}, Rgb{0xE8830C}, true);
    // The fill kept the rounded outline, and the clip now takes it over, so the stripes are cut
    // off at the bar's round ends.
    cairo_clip(cr);
    // Diagonal stripes that slide along as the bar's loop runs.
    setColor(cr, Rgb{0xFFFFFF}, 0.22);
    // Starts one period left of the bar, so that a stripe already enters at the left edge when the
    // phase pushes the row to the right. At h = 34 and phase 0.75 the first stripe has its foot at
    // x = -17 and leans into the bar.
    for (double x = -2 * h + shinePhase * 2 * h; x < w + h; x += 2 * h) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h, 0);
        cairo_line_to(cr, x + 1.8 * h, 0);
        cairo_line_to(cr, x + 0.8 * h, h);
        cairo_close_path(cr);
    }
    // The stripes are gathered into one path and filled together; they are 0.8 * h wide in a
    // period of 2 * h, so they never overlap and the tint stays even.
    cairo_fill(cr);
    cairo_reset_clip(cr);
    roundedRect(cr, 4, 3, w - 8, h * 0.3, h * 0.15);
    setColor(cr, Rgb{0xFFFFFF}, 0.35);
    cairo_fill(cr);
    return c;
}

// Only the rim's alpha follows the pulse. The caller passes sin(i * π / 4) for i from 0 to 3, that
// is 0, 0.71, 1 and 0.71, so the rim goes through 0.35, 0.53, 0.6 and 0.53 and is back at its
// start when the loop closes.
CanvasPtr trackBack(int w, int h, double pulse) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 0, 0, w, h, h / 2.0);
    fillVertical(cr, 0, h, Rgb{0x0E1830}, Rgb{0x223461}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x8FB3FF}, 0.35 + 0.25 * pulse);
    cairo_stroke(cr);
    return c;
}

// The streak meter's ring of five segments, `count` of them lit.
CanvasPtr streakRing(int size, int count, bool glowing) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    // The arc's line is 20 wide, so it reaches 10 px beyond r; taking 14 off leaves 4 px free at
    // the canvas edge. For size 230 the ring's middle line is at radius 101, a number the arrow's
    // placement in streakMeter has to suit.
    const double h = size / 2.0, r = h - 14;
    for (int i = 0; i < 5; ++i) {
        // Segment 0 starts at the top and the others follow clockwise, 72 degrees each, with 0.08
        // radians taken off both ends. The lit ones are therefore the first `count` clockwise from
        // the top.
        const double a0 = -M_PI / 2 + i * 2 * M_PI / 5 + 0.08, a1 = -M_PI / 2 + (i + 1) * 2 * M_PI / 5 - 0.08;
        cairo_new_path(cr);
        cairo_arc(cr, h, h, r, a0, a1);
        cairo_set_line_width(cr, 20);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (i < count) setColor(cr, glowing ? Rgb{0xFFF4A0} : Rgb{0xFF8A1E});
        else setColor(cr, Rgb{0x3A2A4E}, 0.85);
        cairo_stroke(cr);
    }
    return c;
}

// A shadow disc 4 px lower, the body with a gold rim, and an inner disc. The inner gradient runs
// from dark to light, against the body's light to dark, which makes the middle look sunken.
CanvasPtr streakBody(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    cairo_arc(cr, h, h + 4, h - 4, 0, 2 * M_PI);
    setColor(cr, Rgb{0x1A0E2A}, 0.7);
    cairo_fill(cr);
    cairo_arc(cr, h, h, h - 6, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb{0x8C3BC9}, Rgb{0x3C1466}, true);
    cairo_set_line_width(cr, 6);
    setColor(cr, kGold);
    cairo_stroke(cr);
    cairo_arc(cr, h, h, h * 0.52, 0, 2 * M_PI);
    fillVertical(cr, h * 0.5, h * 1.5, Rgb{0x2A1048}, Rgb{0x4B1F7C});
    return c;
}

// Two mirrored curves, down the right side and back up the left, make a drop with its tip at the
// top and its widest part below the middle. The second curve ends where the first began, so the
// shape is closed.
CanvasPtr flame(int w, int h) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    cairo_move_to(cr, w / 2.0, 0);
    cairo_curve_to(cr, w * 0.95, h * 0.4, w, h * 0.75, w / 2.0, h);
    cairo_curve_to(cr, 0, h * 0.75, w * 0.05, h * 0.4, w / 2.0, 0);
    fillVertical(cr, 0, h, Rgb{0xFFE35A}, Rgb{0xFF4A1A});
    return c;
}

// A kite with its tip at the top centre and its widest point at 80 % of the height. It points up,
// so a rotation of 0 in streakMeter means the top of the ring.
CanvasPtr needle(int w, int h) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    cairo_move_to(cr, w / 2.0, 0);
    cairo_line_to(cr, w, h * 0.8);
    cairo_line_to(cr, w / 2.0, h);
    cairo_line_to(cr, 0, h * 0.8);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0x6B2A00});
    cairo_stroke(cr);
    return c;
}

CanvasPtr roundButton(int d, Rgb color, const std::string& symbol, double lighten) {
    CanvasPtr c = makeCanvas(d, d);
    cairo_t* cr = c->cr();
    const double h = d / 2.0;
    cairo_arc(cr, h, h + 4, h - 3, 0, 2 * M_PI);
    setColor(cr, color.darker(0.55));
    cairo_fill(cr);
    cairo_arc(cr, h, h, h - 4, 0, 2 * M_PI);
    fillVertical(cr, 0, d, color.lighter(0.3 + lighten), color.darker(0.1 - lighten * 0.5), true);
    cairo_set_line_width(cr, 5);
    setColor(cr, Rgb{0xFFFFFF}, 0.85);
    cairo_stroke(cr);
    if (symbol == "undo") {
        // A curved arrow turning back to the left.
        cairo_new_path(cr);
        // Angles grow clockwise here, so the arc runs from just above the left end, over the top
        // and down the right side to just past the bottom: -171 to 99 degrees.
        cairo_arc(cr, h + 4, h + 6, d * 0.22, -M_PI * 0.95, M_PI * 0.55);
        cairo_set_line_width(cr, d * 0.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_stroke(cr);
        const double ax = h + 4 - d * 0.22, ay = h + 6;
        cairo_move_to(cr, ax - d * 0.13, ay - d * 0.02);
        cairo_line_to(cr, ax + d * 0.1, ay - d * 0.04);
        cairo_line_to(cr, ax - d * 0.02, ay - d * 0.22);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {
        TextStyle style;
        style.typeface = Typeface::Rounded;
        style.size = d * 0.55;
        style.color = 0xFFFFFF;
        style.strokeWidth = 2;
        style.strokeColor = color.darker(0.5).value;
        drawTextCentered(cr, symbol, h, h, style);
    }
    return c;
}

// Called with the size the coin is shown at, 40, 28 or 64, instead of scaling one picture. The
// radius and the letter follow d, while the 3 px rim keeps its width.
CanvasPtr coinIcon(int d) {
    CanvasPtr c = makeCanvas(d, d);
    cairo_t* cr = c->cr();
    cairo_arc(cr, d / 2.0, d / 2.0, d / 2.0 - 2, 0, 2 * M_PI);
    fillVertical(cr, 0, d, Rgb{0xFFE680}, Rgb{0xD99A0B}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x8A5A00});
    cairo_stroke(cr);
    TextStyle style;
    style.typeface = Typeface::Rounded;
    style.size = d * 0.55;
    style.color = 0x8A5A00;
    drawTextCentered(cr, "$", d / 2.0, d / 2.0, style);
    return c;
}

// The sale's own sign on its countdown plate, one a kind of sale: "usual" a
// gold burst with "%", "starter" a gift box, "lucky" a four-leaf clover.
CanvasPtr saleIcon(int d, const std::string& kind) {
    CanvasPtr c = makeCanvas(d, d);
    cairo_t* cr = c->cr();
    const double h = d / 2.0;
    if (kind == "starter") {
        const double box = d * 0.7, x = (d - box) / 2, y = d * 0.3;
        cairo_rectangle(cr, x, y, box, box * 0.95);
        fillVertical(cr, y, y + box, Rgb{0x5EC8FF}, Rgb{0x1F73C9}, true);
        cairo_rectangle(cr, x - 2, y - d * 0.12, box + 4, d * 0.16);
        setColor(cr, Rgb{0x2F8FE0});
        cairo_fill(cr);
        cairo_rectangle(cr, h - d * 0.07, y - d * 0.12, d * 0.14, box * 0.95 + d * 0.12);
        setColor(cr, Rgb{0xFFD34A});
        cairo_fill(cr);
        for (int side : {-1, 1}) {
            // Each loop of the bow is a unit circle flattened by the scale; for d = 64 it has
            // radii of 9.6 and 5.8. The path keeps its shape once built, so the matrix can be
            // restored before the fill.
            cairo_save(cr);
            cairo_translate(cr, h + side * d * 0.13, y - d * 0.16);
            cairo_scale(cr, d * 0.15, d * 0.09);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            setColor(cr, Rgb{0xFFD34A});
            cairo_fill(cr);
        }
    } else if (kind == "lucky") {
        // The leaves sit on the diagonals, 0.18 * d from the middle with a radius of 0.17 * d, so
        // neighbours overlap. Filling and outlining them one after another lets a later leaf cover
        // part of an earlier one's outline.
        for (int i = 0; i < 4; ++i) {
            const double a = M_PI / 4 + i * M_PI / 2;
            cairo_arc(cr, h + std::cos(a) * d * 0.18, h * 0.9 + std::sin(a) * d * 0.18, d * 0.17, 0, 2 * M_PI);
            setColor(cr, Rgb{0x3FBF3A});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 2);
            setColor(cr, Rgb{0x1E6B1A});
            cairo_stroke(cr);
        }
        cairo_move_to(cr, h, h * 0.95);
        cairo_curve_to(cr, h + d * 0.05, h * 1.4, h + d * 0.15, h * 1.7, h + d * 0.22, d - 3);
        cairo_set_line_width(cr, d * 0.07);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, Rgb{0x1E6B1A});
        cairo_stroke(cr);
    } else {
        // This branch also takes any kind that is neither "starter" nor "lucky", so an unknown
        // name gives the burst and no error. The 24 corners alternate between the rim and 78 % of
        // the radius, which makes 12 points.
        const int rays = 12;
        for (int i = 0; i < 2 * rays; ++i) {
            const double a = i * M_PI / rays, r = i % 2 ? h * 0.78 : h - 2;
            if (i == 0) cairo_move_to(cr, h + r * std::cos(a), h + r * std::sin(a));
            else cairo_line_to(cr, h + r * std::cos(a), h + r * std::sin(a));
        }
        cairo_close_path(cr);
        fillVertical(cr, 0, d, Rgb{0xFFE680}, Rgb{0xE0A010}, true);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, Rgb{0x8A3A00});
        cairo_stroke(cr);
        TextStyle style;
        style.typeface = Typeface::Rounded;
        style.size = d * 0.5;
        style.color = 0xB8261E;
        drawTextCentered(cr, "%", h, h, style);
    }
    return c;
}

// The fields not set here keep the spec's defaults. The spec has a size but no position: a text
// box starts at its top left corner, so callers move it left by half its width to centre it, for
// example 220 wide at x = -110.
TextFieldSpec textSpec(double w, double h, double size, const std::string& text, uint32_t color = 0xFFFFFF,
                       const std::string& align = "center") {
    TextFieldSpec s;
    s.width = w;
    s.height = h;
    s.size = size;
    s.text = text;
    s.color = color;
    s.align = align;
    return s;
}

// The image is first moved so that its middle is on the origin, and only then scaled, turned and
// moved to (x, y); the other order would swing it round its corner. centred(82, 82, 41, 45) puts
// the corner at (0, 4), and at any scale the middle stays on (41, 45). w and h must equal the size
// the image was drawn at in makeGameHud.
Matrix centred(double w, double h, double x = 0, double y = 0, double scale = 1, double rotation = 0) {
    return Matrix::rotated(rotation, x, y, scale).after(Matrix::at(-w / 2, -h / 2));
}

// Gives 0 at t = 0 and 1 at t = 1, but rises to about 1.10 near t = 0.58 before it settles, which
// makes the parts pop. It is meant for t from 0 to 1: below 0 it falls off steeply, so callers
// clamp a value that could leave that range.
double easeOutBack(double t) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

// A clip that holds one image, the placeholder a particle system emits from.
AnimTimeline& emitterClip(AnimArchive& archive, const std::string& linkage, const std::string& region, double size) {
    AnimTimeline& t = archive.timeline(linkage, 1);
    t.frame(1, {Place(t.texture(region), centred(size, size))});
    return t;
}

// ---- The star meter --------------------------------------------------------

constexpr int kTrackW = 520, kTrackH = 34;

// Built from the inside out, because a clip can only be placed once its timeline exists.
// References to earlier timelines are kept while new ones are made, so the archive must not move
// the timelines it has handed out.
AnimTimeline& starMeter(AnimArchive& archive) {
    // The track's background and the bar loop their own animations.
    AnimTimeline& trackBg = archive.timeline("", 24);
    std::vector<int> bgParts;
    for (int i = 0; i < 4; ++i) bgParts.push_back(trackBg.texture("hud_track_bg_" + std::to_string(i)));
    // Six frames a picture: frames 1 to 6 show picture 0, 7 to 12 picture 1, and 19 to 24 picture
    // 3, after which the loop returns to picture 0. The picture is 6 px taller than the track, so
    // y = -3 lets it stand out equally above and below.
    for (int f = 1; f <= 24; ++f) trackBg.frame(f, {Place(bgParts[std::size_t(((f - 1) / 6) % 4)], Matrix::at(0, -3))});
    AnimTimeline& track = archive.timeline("", 24);
    std::vector<int> fillParts;
    for (int i = 0; i < 4; ++i) fillParts.push_back(track.texture("hud_track_fill_" + std::to_string(i)));
    // The bar lies to the left of its origin: at offset 0 none of it shows in the window.
    for (int f = 1; f <= 24; ++f) track.frame(f, {Place(fillParts[std::size_t(((f - 1) / 6) % 4)], Matrix::at(-kTrackW, 0))});

    AnimTimeline& progress = archive.timeline("", 1);
    const int bg = progress.clip(trackBg, "track_bg");
    const int mask = progress.texture("hud_track_mask", "musShow_trackMask", true);
    const int bar = progress.clip(track, "track");
    // The bar is shown only through the mask, a window as large as the track. Since the bar lies
    // one track width to the left inside its own clip, moving the `track` clip right by n pixels
    // fills n pixels of the window: 260 of 520 is half full. The bar, its offset and the mask all
    // use kTrackW, and must go on doing so.
    progress.frame(1, {Place(bg), Place(mask, Matrix::at(0, 0)), Place(bar, Matrix::at(0, 0), 1, mask)});

    // The score counter: "idle", then "blink" with a flash. Its particles
    // placeholder is a clip of its own holding the spark they are made of, so the
    // blink's particles hide only the spark, and it lies under the value, so the
    // particles never cover the score.
    AnimTimeline& value = archive.timeline("", 1);
    value.frame(1, {Place(value.text("tf_value", textSpec(220, 50, 40, "0", 0xFFFFFF)), Matrix::at(-110, -26))});
    AnimTimeline& spark = archive.timeline("", 1);
    // An alpha of 0.02 keeps the spark practically unseen while the image is still there as a part
    // of the clip.
    spark.frame(1, {Place(spark.texture("hud_spark", "spark"), centred(24, 24), 0.02)});
    AnimTimeline& score = archive.timeline("", 16);
    const int scorePlate = score.texture("hud_score_plate");
    const int scoreGlow = score.texture("hud_glow_gold");
    const int scoreParticles = score.clip(spark, "particles");
    const int scoreValue = score.clip(value, "value");
    // Parts added first lie lowest: the plate, then the glow, the particles and the value. Frame 1
    // is at rest. In the blink p runs from 0 to 1; halfway, at frame 9, the value is at 1.25, the
    // glow at scale 1.5 and alpha 0.5.
    for (int f = 1; f <= 16; ++f) {
        std::vector<Place> places{Place(scorePlate, centred(240, 64))};
        double s = 1;
        if (f >= 2) {
            const double p = (f - 2) / 14.0;
            s = 1 + 0.25 * std::sin(p * M_PI);
            places.emplace_back(scoreGlow, centred(200, 200, 0, 0, 1.0 + p), 1 - p);
        }
        places.emplace_back(scoreParticles);
        places.emplace_back(scoreValue, Matrix::scaled(s, s));
        score.frame(f, places);
    }
    score.sequence("idle", 1, 1);
    score.sequence("blink", 2, 16);
    // Both sequences hold on their last frame. On frame 16 the value is back at scale 1 and the
    // glow's alpha is 0, so it looks like frame 1 and the next blink starts without a jump.
    score.stopAt(1);
    score.stopAt(16);

    // A star: empty at frame 1, filling up to "activate", then its blink.
    AnimTimeline& action = archive.timeline("", 1);
    action.frame(1, {Place(action.texture("hud_spark", "particles"), centred(24, 24), 0.02)});
    AnimTimeline& starClip = archive.timeline("", 22);
    const int empty = starClip.texture("hud_star_empty");
    const int full = starClip.texture("hud_star_full");
    const int starGlow = starClip.texture("hud_glow_gold");
    const int actionPart = starClip.clip(action, "action");
    const double sc = 41, sy = 45;  // the star's pivot, where coins leave from
    for (int f = 1; f <= 22; ++f) {
        // The empty star is in every frame below the full one, so its shape stays visible while
        // the full star is still small or see-through.
        std::vector<Place> places{Place(empty, centred(82, 82, sc, sy))};
        if (f >= 2 && f <= 9) {
            // p runs from 1/8 at frame 2 to 1 at frame 9. The alpha rises one and a half times as
            // fast, so the star is opaque from frame 7 while its scale is still settling. Frame 9
            // ends at scale 1, where "activate" begins.
            const double p = (f - 1) / 8.0;
            places.emplace_back(full, centred(82, 82, sc, sy, 0.3 + 0.7 * easeOutBack(p)), std::min(1.0, p * 1.5));
        } else if (f >= 10) {
            // Frame 22 gives p = 1, so the glow has faded to 0 and the star is back at scale 1.
            // The glow is added before the full star and so shines from behind it; the star is
            // largest, 1.35, at frame 16.
            const double p = (f - 10) / 12.0;
            places.emplace_back(starGlow, centred(200, 200, sc, sy, 0.6 + 0.8 * p), 1 - p);
            places.emplace_back(full, centred(82, 82, sc, sy, 1 + 0.35 * std::sin(p * M_PI)));
        }
        places.emplace_back(actionPart, Matrix::at(sc, sy));
        starClip.frame(f, places);
    }
    starClip.sequence("fill", 2, 9);
    starClip.sequence("activate", 10, 22);

    // The stars drop into their places during the meter's appear.
    const int appear = 14;
    AnimTimeline& stars = archive.timeline("", appear);
    // One star timeline is placed three times under different names, so a change to starClip
    // alters all three stars.
    const int s1 = stars.clip(starClip, "star_1"), s2 = stars.clip(starClip, "star_2"), s3 = stars.clip(starClip, "star_3");
    // Stars centred on the bar at 30 %, 63 % and the end of the track (points spread by the levels).
    const double starX[3] = {-260 + kTrackW * 0.30, -260 + kTrackW * 0.63, -260 + kTrackW - 20};
    // The track spans -260 to 260 in the meter, half of kTrackW to either side, so the stars stand
    // at x = -104, 67.6 and 240. The -260 is written out here and in the meter's placement of
    // `progress`; a new track width needs both changed.
    for (int f = 1; f <= appear; ++f) {
        const double p = (f - 1.0) / (appear - 1);
        std::vector<Place> places;
        const int ids[3] = {s1, s2, s3};
        for (int i = 0; i < 3; ++i) {
            // Staggers the stars: each starts 0.3 later in q than the one before. Over 14 frames
            // they appear at frames 2, 4 and 6, and the third reaches q = 1 exactly at p = 1, on
            // the last frame. The clamp keeps easeOutBack within its range. At q = 0 the scale is
            // still 0.4, so a star that has not started needs its alpha of 0 to stay hidden.
            const double q = std::max(0.0, std::min(1.0, p * 1.6 - i * 0.3));
            places.emplace_back(ids[i], Matrix::scaled(0.4 + 0.6 * easeOutBack(q), 0.4 + 0.6 * easeOutBack(q),
                                                       starX[i] - sc, 64 - sy - 40 * (1 - q)),
                                q > 0 ? 1.0 : 0.0);
        }
        stars.frame(f, places);
    }
    stars.stopAt(appear);

    AnimTimeline& meter = archive.timeline("", appear);
    const int panel = meter.texture("hud_meter_panel", "panel");
    const int progressPart = meter.clip(progress, "progress");
    const int starsPart = meter.clip(stars, "stars");
    const int scorePart = meter.clip(score, "score");
    for (int f = 1; f <= appear; ++f) {
        const double p = (f - 1.0) / (appear - 1);
        // The meter comes down from 90 px above its place, and the easing carries it about 9 px
        // too low before it settles. The stars get this offset on top of their own, and both
        // timelines have `appear` frames so that they come to rest together. The other parts are
        // opaque from frame 8.
        const double drop = -90 * (1 - easeOutBack(p));
        meter.frame(f, {Place(panel, Matrix::at(-330, 0 + drop), std::min(1.0, p * 2)),
                        Place(progressPart, Matrix::at(-260, 64 + drop), std::min(1.0, p * 2)),
                        Place(starsPart, Matrix::at(0, drop)),
                        Place(scorePart, Matrix::at(0, 140 + drop), std::min(1.0, p * 2))});
    }
    meter.stopAt(appear);
    // The bounds are the panel's rectangle with the origin at its top centre, so the HUD can place
    // the meter by the middle of the screen. They are fixed numbers and must follow the panel's
    // size.
    meter.bounds(-330, 0, 660, 180);
    return meter;
}

// ---- The streak meter ------------------------------------------------------

AnimTimeline& streakMeter(AnimArchive& archive) {
    // The bar: "progress_0" … "progress_4" light the ring's segments one by one,
    // then the full ring glows until the frame before "glow_end".
    AnimTimeline& ring = archive.timeline("", 29);
    std::vector<int> rings;
    // Six pictures, for none to five lit segments: the last step below fades from the fourth to
    // the fifth.
    for (int i = 0; i <= 5; ++i) rings.push_back(ring.texture("hud_streak_ring_" + std::to_string(i)));
    const int ringGlow = ring.texture("hud_streak_ring_glow");
    const int glowDisc = ring.texture("hud_glow_orange");
    const double rs = 230;
    for (int step = 0; step < 5; ++step)
        for (int k = 0; k < 4; ++k) {
            const int f = 1 + step * 4 + k;
            std::vector<Place> places{Place(rings[std::size_t(step)], centred(rs, rs))};
            // On a step's first frame the ring shows exactly `step` lit segments; the next three
            // lay the following ring over it at 0.25, 0.5 and 0.75. The fade is completed by the
            // first frame of the next step, so stopping at the start of "progress_n" shows n
            // segments. For the last step that completing frame is 21, where the glow starts.
            if (k > 0) places.emplace_back(rings[std::size_t(step + 1)], centred(rs, rs), k / 4.0);
            ring.frame(f, places);
        }
    // sin(p * π) is 0 at both ends, so frames 21 and 29 show just the full ring, and the glow
    // comes and goes without a jump; it is strongest at frame 25.
    for (int f = 21; f <= 29; ++f) {
        const double p = (f - 21) / 8.0;
        ring.frame(f, {Place(glowDisc, centred(300, 300, 0, 0, 0.9 + 0.2 * p), 0.8 * std::sin(p * M_PI)),
                       Place(rings[5], centred(rs, rs)), Place(ringGlow, centred(rs, rs), std::sin(p * M_PI))});
    }
    // These ranges repeat the frame formula of the loop above, four frames a step: "progress_0" is
    // 1 to 4 and "progress_4" is 17 to 20. Change both together.
    for (int i = 0; i < 5; ++i) ring.sequence("progress_" + std::to_string(i), 1 + i * 4, 4 + i * 4);
    ring.sequence("glow", 21, 28);
    ring.sequence("glow_end", 29, 29);

    // The bar's holder: shown at frame 1, hidden at "progress_hidden", shown again at the last frame.
    AnimTimeline& bar = archive.timeline("", 12);
    const int ringPart = bar.clip(ring, "progress");
    for (int f = 1; f <= 12; ++f) {
        // a falls from 1 to 0 over frames 1 to 7 and climbs back to 1 by frame 12. It drives both
        // alpha and size, so the ring shrinks to 0.8 as it vanishes. Both halves give 0 at frame
        // 7, so they meet there.
        const double a = f <= 7 ? 1 - (f - 1) / 6.0 : (f - 7) / 5.0;
        bar.frame(f, {Place(ringPart, Matrix::scaled(0.8 + 0.2 * a, 0.8 + 0.2 * a), a)});
    }
    bar.sequence("progress_hidden", 7, 12);

    // The arrow sways at its step and turns once round on "rotate".
    AnimTimeline& arrow = archive.timeline("", 54);
    const int needlePart = arrow.texture("hud_streak_needle");
    auto angleOf = [](double step) { return step * 2 * M_PI / 5; };
    for (int s = 0; s <= 5; ++s)
        for (int k = 0; k < 6; ++k) {
            // One full sway in six frames, about 6 degrees to each side. It starts at 0 and would
            // be at 0 again on a seventh frame, so the step can loop smoothly.
            const double wobble = 0.12 * std::sin(k / 6.0 * 2 * M_PI);
            const double a = angleOf(s) + wobble;
            // The needle is drawn 22 wide, so -11 centres it, and -118 puts its tip 118 px above
            // the ring's centre. The rotation comes after that shift, so the needle travels round
            // the ring instead of spinning on itself. With its 30 px of length it covers radii 88
            // to 118, across the ring's band.
            arrow.frame(1 + s * 6 + k, {Place(needlePart, Matrix::rotated(a).after(Matrix::at(-11, -118)))});
        }
    // Step 5 already is a full circle, so this adds a second turn of 20 degrees a frame. k + 1
    // makes the first frame move at once and the last one end exactly at the top, where step 0
    // points.
    for (int k = 0; k < 18; ++k) {
        const double a = angleOf(5) + (2 * M_PI) * (k + 1) / 18.0;
        arrow.frame(37 + k, {Place(needlePart, Matrix::rotated(a).after(Matrix::at(-11, -118)))});
    }
    for (int s = 0; s <= 5; ++s) arrow.sequence("progress_" + std::to_string(s), 1 + s * 6, 6 + s * 6);
    arrow.sequence("rotate", 37, 54);

    // The body's inner clip: "shake", "explode" (a waiting bonus) and "glare".
    AnimTimeline& inner = archive.timeline("", 33);
    const int bodyPart = inner.texture("hud_streak_body");
    const int flamePart = inner.texture("hud_streak_flame");
    const int glarePart = inner.texture("hud_glow_white");
    const double bs = 200;
    for (int f = 1; f <= 33; ++f) {
        std::vector<Place> places;
        double rot = 0, s = 1, flameScale = 0.8, flameAlpha = 0.8;
        // The body swings once to each side and is upright again at frames 2 and 7, so the shake
        // joins the resting frames 1 and 8 without a jump.
        if (f >= 2 && f <= 7) rot = 0.08 * std::sin((f - 2) / 5.0 * 2 * M_PI);
        if (f >= 9 && f <= 20) {
            const double p = (f - 9) / 11.0;
            // The body pulses twice while the flame swells and shrinks once. Both waves are at 0
            // at frames 9 and 20, so the sequence can repeat without a break in size.
            s = 1 + 0.06 * std::sin(p * 4 * M_PI);
            flameScale = 1.0 + 0.3 * std::sin(p * 2 * M_PI);
            flameAlpha = 1;
        }
        places.emplace_back(bodyPart, centred(bs, bs, 0, 0, s, rot));
        places.emplace_back(flamePart, centred(70, 96, 0, -6, flameScale), flameAlpha);
        // The glare is added last and so lies over body and flame. It grows from 0.5 to 1.5 while
        // fading from 1 to 0, and is gone at frame 33.
        if (f >= 22) {
            const double p = (f - 22) / 11.0;
            places.emplace_back(glarePart, centred(260, 260, 0, 0, 0.5 + p), 1 - p);
        }
        inner.frame(f, places);
    }
    // The sequences are the frame ranges tested in the loop above, so the two must change
    // together. The "_end" sequences are single frames outside those ranges, where the body is at
    // rest.
    inner.sequence("shake", 2, 7);
    inner.sequence("shake_end", 8, 8);
    inner.sequence("explode", 9, 20);
    inner.sequence("explode_end", 21, 21);
    inner.sequence("glare", 22, 33);

    AnimTimeline& view = archive.timeline("", 1);
    const int innerPart = view.clip(inner, "content");
    const int barPart = view.clip(bar, "progress");
    const int arrowPart = view.clip(arrow, "arrow");
    // The order is the depth: the body lowest, the ring over it, the arrow on top. They share one
    // origin, the meter's centre, which is why their images are placed around 0.
    view.frame(1, {Place(innerPart), Place(barPart), Place(arrowPart)});

    AnimTimeline& label = archive.timeline("", 1);
    const int labelPlate = label.texture("hud_streak_label");
    label.frame(1, {Place(labelPlate, centred(120, 52)),
                    Place(label.text("value", textSpec(110, 44, 36, "0", 0xFFF2C0)), Matrix::at(-55, -24))});

    // The body: steps, the loop of a waiting bonus, the cool-down and the appear.
    AnimTimeline& body = archive.timeline("", 68);
    const int viewPart = body.clip(view, "view");
    const int labelPart = body.clip(label, "label");
    for (int f = 1; f <= 68; ++f) {
        double s = 1, rot = 0, alpha = 1;
        if (f >= 2 && f <= 31) {
            // The five steps are one pulse repeated: p restarts every six frames and s is 1 at
            // both ends of a step. The steps differ only in their name, and any can follow any
            // other.
            const double p = ((f - 2) % 6) / 5.0;
            s = 1 + 0.08 * std::sin(p * M_PI);
        } else if (f >= 32 && f <= 43) {
            const double p = (f - 32) / 11.0;
            rot = 0.07 * std::sin(p * 4 * M_PI);
            s = 1.05;
        } else if (f >= 44 && f <= 55) {
            const double p = (f - 44) / 11.0;
            // Starts at 1.05, the size "shake_idle" holds, and ends at 1, so the bonus takes over
            // from the waiting loop and leaves the body at its normal size. Halfway the scale is
            // about 1.18.
            s = 1.05 + 0.15 * std::sin(p * M_PI) - 0.05 * p;
        } else if (f >= 56) {
            const double p = (f - 56) / 12.0;
            s = easeOutBack(p);
            alpha = std::min(1.0, p * 3);
        }
        // The label takes the scale but not the rotation, so the number stays level while the body
        // shakes. Its distance is scaled too, 150 * s, so it keeps its place below the body
        // instead of drifting into it.
        body.frame(f, {Place(viewPart, Matrix::rotated(rot, 0, 0, s), alpha),
                       Place(labelPart, Matrix::scaled(s, s, 0, 150 * s), alpha)});
    }
    // Step i covers frames 2 + (i - 1) * 6 to 1 + i * 6: step 1 is 2 to 7 and step 5 is 26 to 31,
    // just before "shake_idle" at 32.
    for (int i = 1; i <= 5; ++i) body.sequence("step_" + std::to_string(i), 2 + (i - 1) * 6, 1 + i * 6);
    body.sequence("shake_idle", 32, 43);
    body.sequence("bonus", 44, 55);
    body.sequence("in", 56, 68);

    AnimTimeline& meter = archive.timeline("", 1);
    // Moves the body down so that the meter's origin is its top centre. The ring, 230 across, then
    // spans y = 15 to 245 and the label 254 to 306, both within the bounds' height of 320.
    meter.frame(1, {Place(meter.clip(body, "content"), Matrix::at(0, 130))});
    meter.bounds(-125, 0, 250, 320);
    return meter;
}

// ---- The wild-card button --------------------------------------------------

AnimTimeline& wildCardButton(AnimArchive& archive) {
    AnimTimeline& priceContent = archive.timeline("", 1);
    // The coin covers x = -72 to -32 and the amount starts at -28, aligned left, so a longer price
    // grows away from the coin.
    priceContent.frame(1, {Place(priceContent.texture("hud_coin"), centred(40, 40, -52, 0)),
                           Place(priceContent.text("tf", textSpec(110, 40, 32, "0", 0xFFFFFF, "left")), Matrix::at(-28, -21))});
    AnimTimeline& price = archive.timeline("", 1);
    price.frame(1, {Place(price.texture("hud_price_plate"), centred(180, 56)), Place(price.clip(priceContent, "content"))});

    AnimTimeline& counter = archive.timeline("", 1);
    counter.frame(1, {Place(counter.texture("hud_counter_badge"), centred(64, 64)),
                      Place(counter.text("tf", textSpec(60, 40, 34, "0", 0xFFFFFF)), Matrix::at(-30, -22))});

    AnimTimeline& title = archive.timeline("", 1);
    title.frame(1, {Place(title.text("label", textSpec(200, 36, 26, "Wild card", 0xFFF4C8)), Matrix::at(-100, -19))});
    AnimTimeline& titleBg = archive.timeline("", 1);
    titleBg.frame(1, {Place(titleBg.texture("hud_title_plate", "content"), centred(210, 46))});

    // The card picture's holder, inside the blink that sweeps a shine across it.
    AnimTimeline& holder = archive.timeline("", 1);
    holder.frame(1, {Place(holder.texture("hud_transparent"), Matrix::at(-2, -2), 0.01)});
    AnimTimeline& animation = archive.timeline("", 1);
    animation.frame(1, {Place(animation.clip(holder, "card_container"))});
    AnimTimeline& thumb = archive.timeline("", 24);
    const int animPart = thumb.clip(animation, "animation");
    const int shine = thumb.texture("hud_shine");
    for (int f = 1; f <= 24; ++f) {
        const double p = (f - 1) / 23.0;
        // The card sprite is drawn at the field's size; the picture fills the button's frame.
        std::vector<Place> places{Place(animPart, Matrix::scaled(1.75, 1.75))};
        // The shine is missing from the first and last frame, so the picture is plain at rest. In
        // between it moves 150 px to the right, and its alpha follows a half wave that peaks near
        // 0.8, so it neither pops in nor out.
        if (f > 1 && f < 24) places.emplace_back(shine, Matrix::at(-90 + 150 * p, -75), std::sin(p * M_PI) * 0.8);
        thumb.frame(f, places);
    }
    AnimTimeline& animContainer = archive.timeline("", 1);
    animContainer.frame(1, {Place(animContainer.clip(thumb, "thumb"))});

    // The explosion round the picture: a splash and sparks that emit particles while shown.
    AnimTimeline& cardContainer = archive.timeline("", 20);
    const int anim = cardContainer.clip(animContainer, "anim_container");
    const int splash = cardContainer.texture("hud_glow_white", "splash");
    // Each particle part is a clip holding the image its particles are made of.
    AnimTimeline& sparkHolder = archive.timeline("", 1);
    sparkHolder.frame(1, {Place(sparkHolder.texture("hud_spark"), centred(24, 24))});
    const int p1 = cardContainer.clip(sparkHolder, "particles_1");
    const int p2 = cardContainer.clip(sparkHolder, "particles_2");
    // Frames 1 and 20 are at rest: the picture at scale 1, splash and particles at alpha 0. In
    // between the picture dips to about 0.85, the splash grows and fades, and the two particle
    // clips show in frames 2 to 10. They stay placed with alpha 0 otherwise, so the parts are
    // present in every frame.
    for (int f = 1; f <= 20; ++f) {
        const double p = (f - 1) / 19.0;
        const bool on = f > 1 && f < 20;
        const double s = on ? 1 - 0.15 * std::sin(p * M_PI) : 1;
        cardContainer.frame(f, {Place(anim, Matrix::scaled(s, s)),
                                Place(splash, centred(260, 260, 0, 0, 0.4 + 0.9 * p), on ? 1 - p : 0),
                                Place(p1, Matrix::at(-30, -40), on && p < 0.5 ? 1 : 0),
                                Place(p2, Matrix::at(30, 40), on && p < 0.5 ? 1 : 0)});
    }

    AnimTimeline& content = archive.timeline("", 1);
    const int frame = content.texture("hud_wild_frame");
    // The order is the depth, with the frame at the back and the counter over the price. The
    // frame, the card and `card_dock` share the centre (0, -14); the dock's image is 4 px wide,
    // hence -2 and -16. Move them together.
    content.frame(1, {Place(frame, centred(150, 196, 0, -14)),
                      Place(content.clip(cardContainer, "card_container"), Matrix::at(0, -14)),
                      Place(content.clip(titleBg, "title_bg"), Matrix::at(0, -128)),
                      Place(content.clip(title, "title"), Matrix::at(0, -128)),
                      Place(content.clip(price, "price"), Matrix::at(0, 84)),
                      Place(content.clip(counter, "counter"), Matrix::at(58, 60)),
                      Place(content.texture("hud_transparent", "card_dock"), Matrix::at(-2, -16))});

    AnimTimeline& button = archive.timeline("", 1);
    button.frame(1, {Place(button.clip(content, "content"))});
    button.bounds(-105, -150, 210, 270);
    return button;
}

// ---- Undo, help and the sale countdown -------------------------------------

// The undo lesson's button in game units: 0.63 of it is the HUD's 116 of 1080.
constexpr int kUndoBig = 114;

AnimTimeline& undoButton(AnimArchive& archive) {
    AnimTimeline& face = archive.timeline("", 1);
    face.frame(1, {Place(face.texture("hud_undo_out"), centred(116, 116))});
    AnimTimeline& tag = archive.timeline("", 1);
    tag.frame(1, {Place(tag.texture("hud_undo_tag"), centred(120, 44)),
                  Place(tag.texture("hud_coin_small"), centred(28, 28, -38, 0)),
                  Place(tag.text("price", textSpec(80, 34, 26, "0", 0xFFFFFF, "left")), Matrix::at(-20, -18))});
    AnimTimeline& button = archive.timeline("", 3);
    const int facePart = button.clip(face, "content");
    const int over = button.texture("hud_undo_over");
    const int tagPart = button.clip(tag, "undo_price");
    // One frame a button state: plain, then with the lighter face laid over at 0.6, then pressed,
    // with the face shrunk to 0.94 and moved 3 px down and the tag 2 px down. Every frame has a
    // stop, so a state holds until another is chosen.
    button.frame(1, {Place(facePart), Place(tagPart, Matrix::at(0, 72))});
    button.frame(2, {Place(facePart), Place(over, centred(116, 116), 0.6), Place(tagPart, Matrix::at(0, 72))});
    button.frame(3, {Place(facePart, Matrix::scaled(0.94, 0.94, 0, 3)), Place(tagPart, Matrix::at(0, 74))});
    for (int f = 1; f <= 3; ++f) button.stopAt(f);
    // The height reaches from the face's top at -58 to the tag's lower edge at 94, so the price
    // belongs to the button's area.
    button.bounds(-58, -58, 116, 152);
    return button;
}

AnimTimeline& helpButton(AnimArchive& archive) {
    AnimTimeline& view = archive.timeline("", 1);
    view.frame(1, {Place(view.texture("hud_help_round"), centred(116, 116)),
                   Place(view.texture("hud_help_label_plate"), centred(170, 44, 0, 78)),
                   Place(view.text("label", textSpec(166, 36, 26, "Help", 0xFFFFFF)), Matrix::at(-83, 59))});
    // The appear: the button pops in with an overshoot.
    AnimTimeline& content = archive.timeline("", 16);
    const int viewPart = content.clip(view, "view");
    for (int f = 1; f <= 16; ++f) {
        const double p = (f - 1) / 15.0;
        // easeOutBack(0) is 0, and a matrix with scale 0 cannot be inverted. Frame 1 therefore
        // takes 0.01 and hides the view with alpha 0.
        const double s = f == 1 ? 0.01 : easeOutBack(p);
        content.frame(f, {Place(viewPart, Matrix::scaled(s, s), f == 1 ? 0 : 1)});
    }
    content.stopAt(16);
    AnimTimeline& button = archive.timeline("", 1);
    button.frame(1, {Place(button.clip(content, "content"))});
    button.bounds(-85, -58, 170, 160);
    return button;
}

AnimTimeline& saleTimer(AnimArchive& archive) {
    // `btn.content`: a frame per sale kind, each with the countdown `timer`.
    AnimTimeline& content = archive.timeline("", 4);
    // Each frame carries its sale's sign (the frame table of the sales: usual,
    // starter pack, lucky card, the non-paying player's offer), named after it.
    const int platePart = content.texture("hud_sale_plate");
    // One text part is placed in all four frames, so `timer` is the same field whichever sale is
    // shown.
    const int text = content.text("timer", textSpec(170, 40, 30, "00:00:00", 0xFFFFFF));
    const char* signs[] = {"sale_usual", "sale_starter", "sale_lucky", "sale_offer"};
    const char* textures[] = {"hud_sale_usual", "hud_sale_starter", "hud_sale_lucky", "hud_sale_offer"};
    for (int f = 1; f <= 4; ++f) {
        // The two tables run in the same order as the frames, so entry f - 1 belongs to frame f. A
        // new kind needs an entry in both, a frame more in the timeline and its picture in
        // makeGameHud.
        const int sign = content.texture(textures[f - 1], signs[f - 1]);
        content.frame(f, {Place(platePart, Matrix::at(0, -32)), Place(sign, Matrix::at(2, -38)),
                          Place(text, Matrix::at(64, -20))});
        content.stopAt(f);
    }
    AnimTimeline& button = archive.timeline("", 1);
    button.frame(1, {Place(button.clip(content, "content"))});
    AnimTimeline& t = archive.timeline("", 12);
    const int btn = t.clip(button, "btn");
    for (int f = 1; f <= 12; ++f) {
        // The plate's left edge is at x = 0 and its middle at y = 0, so scaling about the origin
        // makes the timer grow out of its left edge rather than from its centre.
        const double s = easeOutBack((f - 1) / 11.0);
        t.frame(f, {Place(btn, Matrix::scaled(s, s, 0, 0))});
    }
    t.stopAt(12);
    return t;
}

}  // namespace

// Stands outside the unnamed namespace, so other code can link to it. "offer" gives the coin;
// every other kind goes to saleIcon, whose fallback is the gold burst.
CanvasPtr saleSign(int d, const std::string& kind) { return kind == "offer" ? coinIcon(d) : saleIcon(d, kind); }

// Draws all the images first, packs them, and then builds the timelines that refer to them by
// name. Those names are plain strings, so one changed here must be changed in the timeline
// functions too, and so must a size that centred() relies on.
void makeGameHud(Output& out) {
    AtlasBuilder atlas("game_HUD");
    atlas.add("hud_star_empty", star(82, false));
    atlas.add("hud_star_full", star(82, true));
    atlas.add("hud_glow_gold", glow(200, kGold));
    atlas.add("hud_glow_orange", glow(300, Rgb{0xFF7A1A}, 0.8));
    atlas.add("hud_glow_white", glow(260, Rgb{0xFFFFFF}, 0.95));
    atlas.add("hud_spark", glow(24, Rgb{0xFFF2A0}));
    atlas.add("hud_transparent", makeCanvas(4, 4), false);
    for (int i = 0; i < 4; ++i) {
        atlas.add("hud_track_bg_" + std::to_string(i), trackBack(kTrackW + 12, kTrackH + 6, std::sin(i * M_PI / 4)));
        atlas.add("hud_track_fill_" + std::to_string(i), trackFill(kTrackW, kTrackH, i / 4.0));
    }
    // Radius 0 makes the mask a plain rectangle; the bar's round ends come from the bar's own
    // picture.
    atlas.add("hud_track_mask", solid(kTrackW, kTrackH, Rgb{0xFFFFFF}, 0), false);
    atlas.add("hud_meter_panel", plate(660, 180, kPlate, 36, kGold));
    atlas.add("hud_score_plate", plate(240, 64, Rgb{0x18254A}, 24, Rgb{0x8FB3FF}));
    for (int i = 0; i <= 5; ++i) atlas.add("hud_streak_ring_" + std::to_string(i), streakRing(230, i, false));
    atlas.add("hud_streak_ring_glow", streakRing(230, 5, true));
    atlas.add("hud_streak_body", streakBody(200));
    atlas.add("hud_streak_flame", flame(70, 96));
    atlas.add("hud_streak_needle", needle(22, 30));
    atlas.add("hud_streak_label", plate(120, 52, Rgb{0x5A1E8C}, 20, kGold));
    atlas.add("hud_price_plate", plate(180, 56, Rgb{0x2E8B3A}, 24, Rgb{0xFFFFFF}));
    atlas.add("hud_counter_badge", [] {
        CanvasPtr c = makeCanvas(64, 64);
        cairo_arc(c->cr(), 32, 32, 29, 0, 2 * M_PI);
        fillVertical(c->cr(), 0, 64, Rgb{0xFF5A4A}, Rgb{0xB8160E}, true);
        cairo_set_line_width(c->cr(), 4);
        setColor(c->cr(), Rgb{0xFFFFFF});
        cairo_stroke(c->cr());
        return c;
    }());
    atlas.add("hud_title_plate", plate(210, 46, kWood, 20, kGold));
    atlas.add("hud_wild_frame", plate(150, 196, kTeal, 18, Rgb{0xFFFFFF}));
    // A gradient across the width, clear at both sides and 0.8 white in the middle, gives an
    // upright band with soft edges for the sweep in wildCardButton.
    atlas.add("hud_shine", [] {
        CanvasPtr c = makeCanvas(40, 150);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 40, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(c->cr(), p);
        cairo_paint(c->cr());
        cairo_pattern_destroy(p);
        return c;
    }());
    atlas.add("hud_coin", coinIcon(40));
    atlas.add("hud_coin_small", coinIcon(28));
    atlas.add("hud_undo_out", roundButton(116, Rgb{0x2F7FD1}, "undo", 0));
    atlas.add("hud_undo_over", roundButton(116, Rgb{0x2F7FD1}, "undo", 0.2));
    atlas.add("hud_undo_tag", plate(120, 44, Rgb{0x1D3E73}, 18, kGold));
    // The undo lesson's button, drawn twice as fine as it shows.
    atlas.add("hud_undo_big", roundButton(2 * kUndoBig, Rgb{0x2F7FD1}, "undo", 0));
    atlas.add("hud_help_round", roundButton(116, Rgb{0x4CAF3E}, "?", 0));
    atlas.add("hud_help_label_plate", plate(170, 44, Rgb{0x2E6B24}, 18, Rgb{0xFFFFFF}));
    atlas.add("hud_sale_plate", plate(250, 64, Rgb{0xC8361E}, 26, kGold));
    // The region names are put together from the kind, and saleTimer's texture table must spell
    // out the same four.
    for (const char* kind : {"usual", "starter", "lucky", "offer"}) atlas.add(std::string("hud_sale_") + kind, saleSign(64, kind));
    atlas.add("hud_fly_spark", glow(32, Rgb{0xB8F0FF}));
    atlas.add("hud_ember", glow(28, Rgb{0xFF9A3A}));
    AtlasFiles files = atlas.build();

    AnimArchive archive("game_HUD", 60, 1920, 1080);
    // The archive gets the packed atlas before the first timeline asks for a region of it.
    archive.useAtlas(files);

    AnimTimeline& starmeter = starMeter(archive);
    AnimTimeline& streakmeter = streakMeter(archive);
    AnimTimeline& wild = wildCardButton(archive);
    AnimTimeline& undo = undoButton(archive);
    AnimTimeline& help = helpButton(archive);
    AnimTimeline& sale = saleTimer(archive);

    // The HUD: frame 1 for wide screens, "4_3" the same parts for narrow ones.
    AnimTimeline& hud = archive.timeline("GameLayerHUD", 2);
    const int starPart = hud.clip(starmeter, "starmeter");
    const int streakPart = hud.clip(streakmeter, "streakmeter");
    const int wildPart = hud.clip(wild, "btn_wild_card");
    const int undoPart = hud.clip(undo, "btn_undo");
    const int helpPart = hud.clip(help, "help_btn");
    const int salePart = hud.clip(sale, "sale_timer");
    // Each part is placed by its own origin: the star meter by its top centre, at half of 1920,
    // the buttons by a point inside them. The wild-card button's bounds then reach x = 1895 and y
    // = 1075, just within the screen.
    hud.frame(1, {Place(salePart, Matrix::at(40, 70)), Place(starPart, Matrix::at(960, 14)),
                  Place(streakPart, Matrix::at(1750, 10)), Place(helpPart, Matrix::at(130, 780)),
                  Place(undoPart, Matrix::at(1370, 972)), Place(wildPart, Matrix::at(1790, 955))});
    // Uses the same part ids as frame 1, so both layouts show the same clips. The meters and the
    // timer are made smaller, while the buttons keep their size.
    hud.frame(2, {Place(salePart, Matrix::scaled(0.9, 0.9, 30, 60)), Place(starPart, Matrix::scaled(0.9, 0.9, 960, 10)),
                  Place(streakPart, Matrix::scaled(0.85, 0.85, 1770, 6)), Place(helpPart, Matrix::at(110, 780)),
                  Place(undoPart, Matrix::at(1370, 972)), Place(wildPart, Matrix::at(1800, 955))});
    // Without the stops the timeline would run on from one layout into the other.
    hud.stopAt(1);
    hud.stopAt(2);
    hud.sequence("4_3", 2, 2);

    // The landing blink of a flown wild card: the card's face lights up and
    // settles. The game puts the wild card's own clip under its thumb.
    {
        AnimTimeline& thumbHolder = archive.timeline("", 1);
        thumbHolder.frame(1, {Place(thumbHolder.texture("hud_transparent"), Matrix::at(-2, -2), 0.01)});
        AnimTimeline& blinkThumb = archive.timeline("", 1);
        blinkThumb.frame(1, {Place(blinkThumb.texture("hud_transparent"), Matrix::at(-2, -2), 0.01)});
        AnimTimeline& cardContainer = archive.timeline("", 1);
        cardContainer.frame(1, {Place(cardContainer.clip(blinkThumb, "thumb"))});
        AnimTimeline& animation = archive.timeline("", 20);
        const int cardPart = animation.clip(cardContainer, "card_container");
        const int flash = animation.texture("hud_glow_white");
        // The card swells to about 1.12 in the middle and returns to 1. The flash starts at 0.9,
        // grows from 0.6 to 1.2 and fades to 0 by frame 20.
        for (int f = 1; f <= 20; ++f) {
            const double p = (f - 1) / 19.0;
            animation.frame(f, {Place(cardPart, Matrix::scaled(1 + 0.12 * std::sin(p * M_PI), 1 + 0.12 * std::sin(p * M_PI))),
                                Place(flash, centred(260, 260, 0, 0, 0.6 + 0.6 * p), 0.9 * (1 - p))});
        }
        // At p = 1 the card is already at scale 1 and the flash at alpha 0, so leaving the flash
        // out changes nothing on screen. The clip then stops here with the card alone.
        animation.frame(20, {Place(cardPart)});
        animation.stopAt(20);
        AnimTimeline& blink = archive.timeline("WildCardBlink", 1);
        blink.frame(1, {Place(blink.clip(animation, "animation"))});
    }
    // The undo button that flies into its lesson, outside the HUD: at the
    // lesson's start scale it is as large as the HUD's button on screen. Its
    // origin is its top left corner; the lesson turns it about its centre.
    {
        AnimTimeline& undoBig = archive.timeline("GameUndoBtn", 1);
        // The picture is 2 * kUndoBig across, so 0.5 brings it to kUndoBig, the size the bounds
        // give. The factor and the 2 in the atlas belong together.
        undoBig.frame(1, {Place(undoBig.texture("hud_undo_big"), Matrix::scaled(0.5, 0.5))});
        undoBig.bounds(0, 0, kUndoBig, kUndoBig);
    }
    // The sizes 32 and 28 repeat those the two glows were drawn at, so that each image sits
    // centred on its clip's origin.
    emitterClip(archive, "WildFlyParticles", "hud_fly_spark", 32);
    emitterClip(archive, "StreakMeterExplosion", "hud_ember", 28);
    // Comes last, when every timeline has its frames; what is added to the archive afterwards
    // would not be in the output.
    writeArchive(out, archive);
}

}  // namespace content::art
