// The short effects of the card field: the score popup with its particles, the
// trail behind a flying card, explosions, the bomb's blast, the remover's
// lightning and the fireworks of a won round.
#include "art/Art.h"

#include <cmath>
#include <string>
#include <vector>

namespace content::art {

namespace {

// A four-pointed sparkle with a soft glow.
CanvasPtr sparkle(int size, Rgb color) {
    // The glow fades out exactly at the picture's edge, so no square border shows. Over it lies
    // the star, in a much lighter tint of the same colour so that it stands out.
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(h, h, 0, h, h, h);
    cairo_pattern_add_color_stop_rgba(glow, 0, color.r(), color.g(), color.b(), 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1, color.r(), color.g(), color.b(), 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_move_to(cr, h, 0);
    // Both control points of each curve coincide close to the centre, 12% of the half size away
    // from it, which pulls the sides in and leaves four thin tips at the middles of the picture's
    // edges.
    cairo_curve_to(cr, h + h * 0.12, h - h * 0.12, h + h * 0.12, h - h * 0.12, size, h);
    cairo_curve_to(cr, h + h * 0.12, h + h * 0.12, h + h * 0.12, h + h * 0.12, h, size);
    cairo_curve_to(cr, h - h * 0.12, h + h * 0.12, h - h * 0.12, h + h * 0.12, 0, h);
    cairo_curve_to(cr, h - h * 0.12, h - h * 0.12, h - h * 0.12, h - h * 0.12, h, 0);
    setColor(cr, color.lighter(0.6));
    cairo_fill(cr);
    return c;
}

// The outline is size / 14 wide around a radius one pixel short of the edge, so it fits inside the
// picture up to a size of 28; the coins here are 26 and 16.
CanvasPtr coin(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    cairo_arc(cr, h, h, h - 1, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb{0xFFE680}, Rgb{0xD99A0B}, true);
    cairo_set_line_width(cr, size / 14.0);
    setColor(cr, Rgb{0x8A5A00});
    cairo_stroke(cr);
    cairo_arc(cr, h, h, h * 0.62, 0, 2 * M_PI);
    cairo_set_line_width(cr, size / 18.0);
    setColor(cr, Rgb{0xB8860B});
    cairo_stroke(cr);
    return c;
}

// A soft ball for both fire and smoke: opaque `inner` at the centre, mostly `outer` by 55% of the
// radius, and transparent at the rim, so that it has no hard edge when scaled up.
CanvasPtr disc(int size, Rgb inner, Rgb outer) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(h, h, 0, h, h, h);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r(), inner.g(), inner.b(), 1);
    cairo_pattern_add_color_stop_rgba(p, 0.55, outer.r(), outer.g(), outer.b(), 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r(), outer.g(), outer.b(), 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return c;
}

CanvasPtr ring(int size, Rgb color) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 4, 0, 2 * M_PI);
    cairo_set_line_width(cr, 5);
    setColor(cr, color, 0.9);
    cairo_stroke(cr);
    return c;
}

// A jagged bolt from the top of its picture to the bottom.
CanvasPtr bolt(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    const double mid = width / 2.0;
    // Sideways offsets in pixels, which do not scale with `width`. The first and last are 0, so
    // the bolt starts and ends on the middle line. The widest, 22, plus half of the 16 wide glow
    // needs about 30 pixels on each side; the caller's width of 80 gives 40.
    const double xs[] = {0, -22, 14, -18, 20, -10, 8, 0};
    auto path = [&] {
        cairo_new_path(cr);
        for (int i = 0; i < 8; ++i) {
            const double y = height * i / 7.0;
            if (i == 0) cairo_move_to(cr, mid + xs[i], y);
            else cairo_line_to(cr, mid + xs[i], y);
        }
    };
    // The same path is stroked twice, first wide and faint as a glow, then narrow and bright as
    // the core. cairo_stroke clears the path, so it has to be built again in between.
    path();
    cairo_set_line_width(cr, 16);
    setColor(cr, Rgb{0x9FB8FF}, 0.35);
    cairo_stroke(cr);
    path();
    cairo_set_line_width(cr, 6);
    setColor(cr, Rgb{0xE8F0FF});
    cairo_stroke(cr);
    return c;
}

// Moves the picture's middle to the origin first and only then scales, turns and places it, so it
// spins and shrinks about its own centre. `size` must be the picture's side as drawn into the
// atlas, or it will wobble around a point off its centre.
Matrix centred(double size, double x, double y, double scale = 1, double rotation = 0) {
    return Matrix::rotated(rotation, x, y, scale).after(Matrix::at(-size / 2, -size / 2));
}

// Pieces that fly out from the centre and fade: `count` copies of one picture.
void burstFrames(AnimTimeline& t, const std::string& region, double size, int count, int frames, double reach, double spin,
                 int firstFrame = 1, std::vector<Place> under = {}) {
    std::vector<int> parts;
    for (int i = 0; i < count; ++i) parts.push_back(t.texture(region));
    for (int f = 0; f < frames; ++f) {
        // Needs at least two frames, or this divides by zero.
        const double p = double(f) / (frames - 1);
        std::vector<Place> places = under;
        for (int i = 0; i < count; ++i) {
            const double a = 2 * M_PI * i / count + 0.3;
            // The distance eases out: halfway through, a piece has gone 75% of `reach`, for
            // example 45 of 60 pixels. The 30 * p * p added to y below makes it droop as if by
            // gravity, 7.5 pixels by then, while it has shrunk to 0.75 of its size and its opacity
            // is 0.75. On the last frame the opacity is 0.
            const double r = reach * (1 - (1 - p) * (1 - p));
            places.emplace_back(parts[std::size_t(i)], centred(size, r * std::cos(a), r * std::sin(a) + 30 * p * p, 1 - 0.5 * p, spin * p),
                                1 - p * p);
        }
        t.frame(firstFrame + f, places);
    }
}

}  // namespace

// The atlas is built before the archive takes it, and the region names given here are the ones the
// timelines below ask for. The picture sizes are repeated as numbers in the calls to centred and
// burstFrames, so a new size has to be changed in both places.
void makeFieldEffects(Output& out) {
    AtlasBuilder atlas("field_effects");
    atlas.add("fx_spark_gold", sparkle(28, Rgb{0xFFD23F}));
    atlas.add("fx_spark_blue", sparkle(28, Rgb{0x7FC8FF}));
    atlas.add("fx_spark_white", sparkle(20, Rgb{0xFFFFFF}));
    atlas.add("fx_coin", coin(26));
    atlas.add("fx_coin_small", coin(16));
    atlas.add("fx_blast", disc(160, Rgb{0xFFF6C0}, Rgb{0xFF7A1A}));
    atlas.add("fx_smoke", disc(120, Rgb{0x8A8A8A}, Rgb{0x3A3A3A}));
    atlas.add("fx_ring", ring(120, Rgb{0xFFE27A}));
    atlas.add("fx_bolt", bolt(80, 520));
    const uint32_t fireworkColors[] = {0xFF5A6E, 0x5AD2FF, 0x8CFF6A, 0xFFD23F};
    // The four indices match the WinFirework loop at the end, which looks these names up by
    // number; a fifth colour needs both loops extended.
    for (int i = 0; i < 4; ++i) atlas.add("fx_firework_" + std::to_string(i), sparkle(30, Rgb{fireworkColors[i]}));
    AtlasFiles files = atlas.build();
    AnimArchive archive("field_effects", 60);
    archive.useAtlas(files);

    // The score popup: "mc" pops up, rises and fades; it holds the points, the
    // streak line and the coin.
    AnimTimeline& mc = archive.timeline("", 1);
    TextFieldSpec value;
    value.width = 160;
    value.height = 44;
    value.size = 36;
    value.text = "+100!";
    value.color = 0xFFF3B0;
    TextFieldSpec streak;
    streak.width = 500;
    streak.height = 30;
    streak.size = 24;
    streak.text = "Streak x5";
    streak.color = 0xFFFFFF;
    // The offsets centre the fields on the origin: the points are 160 x 44 at -80, -22, and the
    // streak line, 500 wide at -250, begins right below them at y = 22. The coin is centred in
    // height at the left of the points.
    mc.frame(1, {Place(mc.texture("fx_coin", "coin"), Matrix::at(-104, -13)), Place(mc.text("value_tf", value), Matrix::at(-80, -22)),
                 Place(mc.text("streak_tf", streak), Matrix::at(-250, 22))});
    AnimTimeline& score = archive.timeline("ScoreAnimation", 48);
    const int mcPart = score.clip(mc, "mc");
    for (int f = 1; f <= 48; ++f) {
        const double p = (f - 1) / 47.0;
        // Pops from half size to 1.2 in the first 15% of the run, settles to 1 by 25% and stays
        // there. The popup rises 50 pixels at a steady pace and keeps full opacity until 70%,
        // around frame 34.
        const double s = p < 0.15 ? 0.5 + 0.7 * (p / 0.15) : (p < 0.25 ? 1.2 - 0.2 * ((p - 0.15) / 0.1) : 1.0);
        const double alpha = p < 0.7 ? 1.0 : 1 - (p - 0.7) / 0.3;
        score.frame(f, {Place(mcPart, Matrix::scaled(s, s, 0, -50 * p), alpha)});
    }
    // Frame 48 is set again with no places, so the timeline stops with nothing on show.
    score.frame(48, {});
    score.stopAt(48);

    // The particles under a popup: coins in a coins game, stars in a lives game.
    AnimTimeline& coins = archive.timeline("CoinsParticles", 30);
    burstFrames(coins, "fx_coin_small", 16, 8, 30, 60, 3);
    coins.stopAt(30);
    AnimTimeline& points = archive.timeline("PointsParticles", 30);
    burstFrames(points, "fx_spark_blue", 28, 8, 30, 60, 2);
    points.stopAt(30);

    // One spark of the trail behind a flying card.
    AnimTimeline& spark = archive.timeline("FlyingParticleEffect", 16);
    const int sparkPart = spark.texture("fx_spark_gold");
    for (int f = 1; f <= 16; ++f) {
        const double p = (f - 1) / 15.0;
        spark.frame(f, {Place(sparkPart, centred(28, 0, 10 * p, 1 - 0.7 * p, p * 2), 1 - p)});
    }
    spark.stopAt(16);

    // An explosion: a flash, a ring and sparks.
    AnimTimeline& explosion = archive.timeline("ExplosionEffect", 24);
    const int blast = explosion.texture("fx_blast"), ringPart = explosion.texture("fx_ring");
    std::vector<int> sparks;
    for (int i = 0; i < 10; ++i) sparks.push_back(explosion.texture("fx_spark_white"));
    for (int f = 1; f <= 24; ++f) {
        const double p = (f - 1) / 23.0;
        // The flash grows from 48 to 192 pixels and the ring from 48 to 216. The sparks travel 110
        // pixels, which takes them just past the ring's final radius of about 101.
        std::vector<Place> places{Place(blast, centred(160, 0, 0, 0.3 + 0.9 * p), 1 - p), Place(ringPart, centred(120, 0, 0, 0.4 + 1.4 * p), 1 - p)};
        for (int i = 0; i < 10; ++i) {
            const double a = 2 * M_PI * i / 10;
            places.emplace_back(sparks[std::size_t(i)], centred(20, 110 * p * std::cos(a), 110 * p * std::sin(a), 1.2 - p), 1 - p);
        }
        explosion.frame(f, places);
    }
    explosion.frame(24, {});
    explosion.stopAt(24);

    // The bomb's blast: a larger fireball with smoke rising after it.
    AnimTimeline& bomb = archive.timeline("BombExplosionEffect", 40);
    const int fire = bomb.texture("fx_blast"), smoke = bomb.texture("fx_smoke");
    for (int f = 1; f <= 40; ++f) {
        const double p = (f - 1) / 39.0;
        // The smoke comes first in the list and so lies behind the fire. It fades in over the
        // first fifth, while the fire still covers it, and then drifts up 60 pixels as it thins
        // out.
        bomb.frame(f, {Place(smoke, centred(120, 0, -60 * p, 0.8 + 1.6 * p), p < 0.2 ? p * 4 : 0.8 * (1 - p)),
                       Place(fire, centred(160, 0, 0, 0.4 + 2.2 * std::sqrt(p)), 1 - p)});
    }
    bomb.frame(40, {});
    bomb.stopAt(40);

    // The remover's lightning strikes the deck from the top of the field: "hit"
    // when it lands, "finish" once it has faded.
    AnimTimeline& remover = archive.timeline("RemoverAnimation", 36);
    const int boltPart = remover.texture("fx_bolt"), flash = remover.texture("fx_blast");
    for (int f = 1; f <= 36; ++f) {
        std::vector<Place> places;
        if (f <= 8) {
            const double p = f / 8.0;
            // The offset shrinks with the height, so the bolt's foot stays on the origin while its
            // top stretches upwards. On frame 4 it is 260 high and starts at -260; on frame 8 it
            // has its full 520. The -40 is half the picture's width.
            places.emplace_back(boltPart, Matrix::scaled(1, p, -40, -520 * p), 0.5 + 0.5 * p);
        } else if (f < 36) {
            const double p = (f - 8) / 27.0;
            // Every third frame is set to half opacity for a flicker over the steady fade. Up to
            // frame 24 that is a dip; later the fade itself has fallen below 0.5 and those frames
            // flash up instead.
            places.emplace_back(boltPart, Matrix::at(-40, -520), f % 3 == 0 ? 0.5 : 1 - 0.8 * p);
            places.emplace_back(flash, centred(160, 0, 0, 1.2 - 0.8 * p), 1 - p);
        }
        // On frame 36 neither branch runs, so the list is empty and the bolt, still at 0.2 on
        // frame 35, is gone.
        remover.frame(f, places);
    }
    // These frame numbers repeat the limits in the loop: 8 is where the bolt reaches full length,
    // 36 the first empty frame. Changing the timing means changing both.
    remover.sequence("hit", 8, 8);
    remover.sequence("finish", 36, 36);
    remover.stopAt(36);

    // Fireworks: a burst of coloured sparks that spreads, droops and fades.
    for (int i = 0; i < 4; ++i) {
        AnimTimeline& firework = archive.timeline("WinFirework_" + std::to_string(i), 48);
        // Each firework is a little larger than the one before, from 14 sparks reaching 120 pixels
        // to 20 sparks reaching 165.
        burstFrames(firework, "fx_firework_" + std::to_string(i), 30, 14 + 2 * i, 48, 120 + 15 * i, 1.5);
        firework.frame(48, {});
        firework.stopAt(48);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
