// The level sceneries: one animated picture per scene and time of day, each a
// resource of its own (its atlas and its clip), named and placed as the
// scenery table says. A scene is a sky, a far and a near layer and the
// scene's own landmark; day, sunset and night change the sky, the light and
// the tint. Clouds (or bubbles and motes under water and in caves) drift in a
// looping child clip; the clip's start animation lifts a shade off the scene
// and its last frame carries the "idle" label.
#include "art/Art.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace content::art {

namespace {

// The picture is drawn at 5/8 of the design size and scaled up in the clip.
constexpr int kW = 544, kH = 419;
constexpr double kDesignW = 870, kDesignH = 670;

enum class Time { Day, Sunset, Night };

struct Light {
    Rgb skyTop, skyBottom;
    Rgb tint;         // mixed into every colour of the land
    double tintShare;
    double bright;    // 1 at day
};

Light lightOf(Time t) {
    switch (t) {
        case Time::Day: return {Rgb{0x3C8DE0}, Rgb{0xBFE6FF}, Rgb{0xFFFFFF}, 0.0, 1.0};
        case Time::Sunset: return {Rgb{0x5B3A8C}, Rgb{0xFFA55A}, Rgb{0xFF7A3A}, 0.28, 0.85};
        case Time::Night: return {Rgb{0x060C26}, Rgb{0x24386E}, Rgb{0x1A2A66}, 0.5, 0.45};
    }
    return lightOf(Time::Day);
}

// A small deterministic random source, so the same scene draws the same.
struct Dice {
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1u << 24);
    }
};

class Painter {
public:
    Painter(cairo_t* cr, Time time, uint32_t seed) : cr(cr), time(time), light(lightOf(time)), dice{seed} {}

    Rgb tone(Rgb c) const {
        Rgb lit = c.darker(1 - light.bright);
        return lit.mix(light.tint, light.tintShare * 0.6);
    }
    void fill(Rgb c, double alpha = 1) { setColor(cr, tone(c), alpha); cairo_fill(cr); }
    void vertical(double y0, double y1, Rgb top, Rgb bottom) { fillVertical(cr, y0, y1, tone(top), tone(bottom)); }

    void sky(double horizon) {
        cairo_rectangle(cr, 0, 0, kW, kH);
        fillVertical(cr, 0, horizon, light.skyTop, light.skyBottom);
        if (time == Time::Night) {
            for (int i = 0; i < 70; ++i) {
                const double x = dice.next() * kW, y = dice.next() * horizon * 0.9, r = 0.4 + dice.next() * 1.1;
                cairo_arc(cr, x, y, r, 0, 2 * M_PI);
                setColor(cr, Rgb{0xFFFFFF}, 0.5 + 0.5 * dice.next());
                cairo_fill(cr);
            }
            disc(kW * 0.78, horizon * 0.25, 22, Rgb{0xF4F1DA}, Rgb{0x9DB0FF}, 0.35);
        } else if (time == Time::Sunset) {
            disc(kW * 0.3, horizon * 0.92, 40, Rgb{0xFFE08A}, Rgb{0xFF6A2A}, 0.6);
        } else {
            disc(kW * 0.82, horizon * 0.22, 26, Rgb{0xFFF7C8}, Rgb{0xFFF2A0}, 0.45);
        }
    }

    // A sun or moon with a halo; not tinted.
    void disc(double x, double y, double r, Rgb core, Rgb halo, double haloAlpha) {
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r * 0.8, x, y, r * 3.2);
        cairo_pattern_add_color_stop_rgba(p, 0, halo.r(), halo.g(), halo.b(), haloAlpha);
        cairo_pattern_add_color_stop_rgba(p, 1, halo.r(), halo.g(), halo.b(), 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, r * 3.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setColor(cr, core);
        cairo_fill(cr);
    }

    // A rolling ridge from the left edge to the right, filled down to `bottom`.
    void ridge(double base, double amp, double waves, Rgb top, Rgb bottom, double phase = 0, double bottomY = kH) {
        cairo_move_to(cr, 0, bottomY);
        for (int x = 0; x <= kW; x += 4) {
            const double t = double(x) / kW;
            const double y = base - amp * (0.6 * std::sin(t * waves * M_PI + phase) + 0.4 * std::sin(t * waves * 2.3 * M_PI + phase * 1.7));
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, kW, bottomY);
        cairo_close_path(cr);
        vertical(base - amp, bottomY, top, bottom);
    }

    // Flat-topped rock towers of a canyon.
    void mesa(double x, double w, double top, double base, Rgb color) {
        cairo_move_to(cr, x - w * 0.6, base);
        cairo_line_to(cr, x - w * 0.45, top + 12);
        cairo_line_to(cr, x - w * 0.5, top);
        cairo_line_to(cr, x + w * 0.5, top);
        cairo_line_to(cr, x + w * 0.42, top + 14);
        cairo_line_to(cr, x + w * 0.6, base);
        cairo_close_path(cr);
        vertical(top, base, color.lighter(0.1), color.darker(0.25));
        for (int i = 1; i < 4; ++i) {
            cairo_move_to(cr, x - w * 0.45, top + (base - top) * i / 4.0);
            cairo_line_to(cr, x + w * 0.45, top + (base - top) * i / 4.0);
        }
        cairo_set_line_width(cr, 1.5);
        setColor(cr, tone(color.darker(0.35)), 0.5);
        cairo_stroke(cr);
    }

    void pine(double x, double base, double h, Rgb color) {
        for (int i = 0; i < 3; ++i) {
            const double y0 = base - h * (0.25 + i * 0.25), w = h * (0.42 - i * 0.1);
            cairo_move_to(cr, x - w, y0 + h * 0.3);
            cairo_line_to(cr, x, y0 - h * 0.25);
            cairo_line_to(cr, x + w, y0 + h * 0.3);
            cairo_close_path(cr);
            fill(color.lighter(i * 0.06));
        }
        cairo_rectangle(cr, x - h * 0.04, base - h * 0.12, h * 0.08, h * 0.12);
        fill(Rgb{0x5A3A1E});
    }

    void roundTree(double x, double base, double h, Rgb color) {
        cairo_rectangle(cr, x - h * 0.05, base - h * 0.5, h * 0.1, h * 0.5);
        fill(Rgb{0x6A4424});
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, x + (i - 1) * h * 0.2, base - h * (0.62 + (i == 1) * 0.15), h * 0.28, 0, 2 * M_PI);
            fill(color.lighter(i * 0.07));
        }
    }

    void palm(double x, double base, double h, Rgb leaf) {
        cairo_move_to(cr, x, base);
        cairo_curve_to(cr, x + h * 0.05, base - h * 0.4, x + h * 0.2, base - h * 0.75, x + h * 0.18, base - h);
        cairo_set_line_width(cr, h * 0.06);
        setColor(cr, tone(Rgb{0x8A5A2C}));
        cairo_stroke(cr);
        const double tx = x + h * 0.18, ty = base - h;
        for (int i = 0; i < 6; ++i) {
            const double a = -M_PI + i * M_PI / 5;
            cairo_move_to(cr, tx, ty);
            cairo_curve_to(cr, tx + std::cos(a) * h * 0.25, ty + std::sin(a) * h * 0.25 - h * 0.1,
                           tx + std::cos(a) * h * 0.45, ty + std::sin(a) * h * 0.2, tx + std::cos(a) * h * 0.5,
                           ty + h * 0.18);
            cairo_set_line_width(cr, h * 0.07);
            setColor(cr, tone(leaf));
            cairo_stroke(cr);
        }
    }

    void water(double top, double bottom, Rgb near, Rgb far) {
        cairo_rectangle(cr, 0, top, kW, bottom - top);
        vertical(top, bottom, far, near);
        for (int i = 0; i < 26; ++i) {
            const double y = top + 4 + dice.next() * (bottom - top - 8), x = dice.next() * kW, w = 10 + dice.next() * 30;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + w, y);
            cairo_set_line_width(cr, 1.2);
            setColor(cr, Rgb{0xFFFFFF}, 0.25 * light.bright + 0.1);
            cairo_stroke(cr);
        }
    }

    void hut(double x, double base, double w, bool stilts) {
        const double h = w * 0.6, floor = stilts ? base - w * 0.35 : base;
        if (stilts)
            for (int i = 0; i < 4; ++i) {
                cairo_rectangle(cr, x - w * 0.45 + i * w * 0.3, floor, w * 0.05, base - floor);
                fill(Rgb{0x5A3A1E});
            }
        cairo_rectangle(cr, x - w / 2, floor - h, w, h);
        vertical(floor - h, floor, Rgb{0xB07A44}, Rgb{0x7A4E26});
        cairo_move_to(cr, x - w * 0.65, floor - h);
        cairo_line_to(cr, x, floor - h - w * 0.45);
        cairo_line_to(cr, x + w * 0.65, floor - h);
        cairo_close_path(cr);
        vertical(floor - h - w * 0.45, floor - h, Rgb{0xD9B45A}, Rgb{0x9A7A2A});
        cairo_rectangle(cr, x - w * 0.12, floor - h * 0.6, w * 0.24, h * 0.6);
        fill(Rgb{0x3A2410});
        if (time == Time::Night) {
            cairo_rectangle(cr, x + w * 0.2, floor - h * 0.75, w * 0.16, h * 0.25);
            setColor(cr, Rgb{0xFFD86A}, 0.95);
            cairo_fill(cr);
        }
    }

    void volcano(double x, double base, double w, double h, bool erupting) {
        cairo_move_to(cr, x - w / 2, base);
        cairo_line_to(cr, x - w * 0.1, base - h);
        cairo_line_to(cr, x + w * 0.1, base - h);
        cairo_line_to(cr, x + w / 2, base);
        cairo_close_path(cr);
        vertical(base - h, base, Rgb{0x6A4A3E}, Rgb{0x2E2220});
        // Lava down the flank, lit whatever the hour.
        cairo_move_to(cr, x - w * 0.05, base - h);
        cairo_curve_to(cr, x - w * 0.1, base - h * 0.6, x + w * 0.05, base - h * 0.4, x - w * 0.02, base);
        cairo_set_line_width(cr, erupting ? 9 : 5);
        setColor(cr, Rgb{0xFF6A1A}, 0.95);
        cairo_stroke(cr);
        disc(x, base - h, erupting ? 18 : 10, Rgb{0xFFD04A}, Rgb{0xFF4A0A}, erupting ? 0.8 : 0.5);
        if (erupting)
            for (int i = 0; i < 12; ++i) {
                const double a = -M_PI / 2 + (dice.next() - 0.5) * 1.6, r = 30 + dice.next() * 80;
                cairo_arc(cr, x + std::cos(a) * r, base - h + std::sin(a) * r, 2 + dice.next() * 3, 0, 2 * M_PI);
                setColor(cr, Rgb{0xFF8A2A}, 0.9);
                cairo_fill(cr);
            }
    }

    void heart(double x, double y, double s, Rgb c) {
        cairo_move_to(cr, x, y + s * 0.35);
        cairo_curve_to(cr, x - s, y - s * 0.3, x - s * 0.4, y - s, x, y - s * 0.45);
        cairo_curve_to(cr, x + s * 0.4, y - s, x + s, y - s * 0.3, x, y + s * 0.35);
        fill(c);
    }

    void ship(double x, double base, double w) {
        cairo_move_to(cr, x - w / 2, base - w * 0.18);
        cairo_line_to(cr, x + w / 2, base - w * 0.22);
        cairo_line_to(cr, x + w * 0.38, base);
        cairo_line_to(cr, x - w * 0.4, base);
        cairo_close_path(cr);
        vertical(base - w * 0.22, base, Rgb{0x8A4E22}, Rgb{0x4A2A10});
        for (int m = 0; m < 2; ++m) {
            const double mx = x - w * 0.15 + m * w * 0.3;
            cairo_rectangle(cr, mx - 2, base - w * 0.85, 4, w * 0.66);
            fill(Rgb{0x5A3A1E});
            cairo_move_to(cr, mx + 3, base - w * 0.8);
            cairo_curve_to(cr, mx + w * 0.2, base - w * 0.7, mx + w * 0.2, base - w * 0.45, mx + 3, base - w * 0.3);
            cairo_close_path(cr);
            fill(Rgb{0xF2EAD8});
        }
    }

    void totemPole(double x, double base, double h) {
        const Rgb colors[] = {Rgb{0xC8402A}, Rgb{0x2A8AC8}, Rgb{0xE8B42A}, Rgb{0x3AA84A}};
        const double w = h * 0.22;
        for (int i = 0; i < 4; ++i) {
            const double y = base - (i + 1) * h / 4;
            cairo_rectangle(cr, x - w / 2, y, w, h / 4 - 2);
            fill(colors[i]);
            cairo_arc(cr, x - w * 0.2, y + h * 0.09, w * 0.1, 0, 2 * M_PI);
            cairo_arc(cr, x + w * 0.2, y + h * 0.09, w * 0.1, 0, 2 * M_PI);
            fill(Rgb{0xFFFFFF});
        }
        cairo_move_to(cr, x - w * 1.1, base - h);
        cairo_line_to(cr, x + w * 1.1, base - h);
        cairo_line_to(cr, x, base - h - w * 0.6);
        cairo_close_path(cr);
        fill(Rgb{0xE8B42A});
    }

    void bamboo(double x, double base, double h, Rgb c) {
        for (double y = base; y > base - h; y -= 26) {
            cairo_rectangle(cr, x - 4, y - 24, 8, 23);
            fill(c);
        }
        cairo_move_to(cr, x + 3, base - h + 20);
        cairo_curve_to(cr, x + 20, base - h + 10, x + 30, base - h + 20, x + 34, base - h + 30);
        cairo_set_line_width(cr, 4);
        setColor(cr, tone(c.lighter(0.2)));
        cairo_stroke(cr);
    }

    void arch(double x, double base, double w, double h, Rgb c) {
        cairo_move_to(cr, x - w / 2, base);
        cairo_line_to(cr, x - w / 2, base - h * 0.6);
        cairo_arc(cr, x, base - h * 0.6, w / 2, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + w / 2, base);
        cairo_line_to(cr, x + w * 0.32, base);
        cairo_line_to(cr, x + w * 0.32, base - h * 0.6);
        cairo_arc_negative(cr, x, base - h * 0.6, w * 0.32, 2 * M_PI, M_PI);
        cairo_line_to(cr, x - w * 0.32, base);
        cairo_close_path(cr);
        vertical(base - h, base, c.lighter(0.1), c.darker(0.3));
    }

    cairo_t* cr;
    Time time;
    Light light;
    Dice dice;
};

// Each scene's landscape; the horizon is where the sky meets the land.
void drawScene(Painter& p, const std::string& scene) {
    cairo_t* cr = p.cr;
    const double H = kH, W = kW;
    if (scene == "underwater") {
        cairo_rectangle(cr, 0, 0, W, H);
        p.vertical(0, H, Rgb{0x4AC8E8}, Rgb{0x0A3A6A});
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, 40 + i * 90, 0);
            cairo_line_to(cr, 80 + i * 90, 0);
            cairo_line_to(cr, 20 + i * 90 + 60, H * 0.8);
            cairo_line_to(cr, i * 90, H * 0.8);
            cairo_close_path(cr);
            setColor(cr, Rgb{0xFFFFFF}, 0.06 * p.light.bright + 0.02);
            cairo_fill(cr);
        }
        p.ridge(H * 0.85, 10, 3, Rgb{0xE8D49A}, Rgb{0xB89A5A});
        for (int i = 0; i < 9; ++i) {
            const double x = 20 + i * 64 + p.dice.next() * 20, h = 50 + p.dice.next() * 60;
            cairo_move_to(cr, x, H * 0.86);
            cairo_curve_to(cr, x - 14, H * 0.86 - h * 0.4, x + 14, H * 0.86 - h * 0.7, x, H * 0.86 - h);
            cairo_set_line_width(cr, 6);
            setColor(cr, p.tone(i % 2 ? Rgb{0x2AA84A} : Rgb{0x1E8A6A}));
            cairo_stroke(cr);
        }
        for (int i = 0; i < 5; ++i) {
            cairo_arc(cr, 60 + i * 110, H * 0.9, 10, M_PI, 2 * M_PI);
            p.fill(Rgb{0xFF7A6A});
        }
        return;
    }
    if (scene == "grot") {
        cairo_rectangle(cr, 0, 0, W, H);
        p.vertical(0, H, Rgb{0x2A2438}, Rgb{0x15121E});
        p.disc(W * 0.5, H * 0.35, 60, Rgb{0x6A8ACB}, Rgb{0x4A6AAB}, 0.25);
        p.arch(W * 0.5, H, W * 1.2, H * 1.1, Rgb{0x4A3E36});
        for (int i = 0; i < 7; ++i) {
            const double x = 40 + i * 75, y = H * 0.82 + p.dice.next() * 20, h = 20 + p.dice.next() * 30;
            cairo_move_to(cr, x - 8, y);
            cairo_line_to(cr, x, y - h);
            cairo_line_to(cr, x + 8, y);
            cairo_close_path(cr);
            setColor(cr, i % 2 ? Rgb{0x7AE0FF} : Rgb{0xC87AFF}, 0.9);
            cairo_fill(cr);
        }
        p.ridge(H * 0.9, 6, 4, Rgb{0x3A3030}, Rgb{0x201818});
        return;
    }
    double horizon = H * 0.55;
    if (scene == "jungle" || scene == "bamboo" || scene == "secret" || scene == "forest") horizon = H * 0.45;
    if (scene == "cliff" || scene == "bay" || scene == "boat" || scene == "ship") horizon = H * 0.6;
    p.sky(horizon);

    if (scene == "canyon") {
        p.ridge(horizon + 10, 12, 2, Rgb{0xD8865A}, Rgb{0xB8663A});
        p.mesa(W * 0.15, 110, horizon - 90, horizon + 40, Rgb{0xC85A2A});
        p.mesa(W * 0.82, 140, horizon - 120, horizon + 50, Rgb{0xB84A22});
        p.mesa(W * 0.52, 70, horizon - 40, horizon + 30, Rgb{0xD8743A});
        p.ridge(H * 0.8, 10, 3, Rgb{0xE8B070}, Rgb{0xC88848});
    } else if (scene == "jump") {
        p.ridge(horizon, 30, 2.5, Rgb{0x7AB85A}, Rgb{0x4A8A3A});
        cairo_rectangle(cr, 0, H * 0.55, W * 0.38, H * 0.45);
        p.vertical(H * 0.55, H, Rgb{0x9A7A5A}, Rgb{0x5A4030});
        cairo_rectangle(cr, W * 0.62, H * 0.6, W * 0.38, H * 0.4);
        p.vertical(H * 0.6, H, Rgb{0x9A7A5A}, Rgb{0x5A4030});
        cairo_rectangle(cr, 0, H * 0.53, W * 0.38, 10);
        p.fill(Rgb{0x5AB83A});
        cairo_rectangle(cr, W * 0.62, H * 0.58, W * 0.38, 10);
        p.fill(Rgb{0x5AB83A});
        cairo_move_to(cr, W * 0.38, H * 0.56);
        cairo_curve_to(cr, W * 0.45, H * 0.66, W * 0.55, H * 0.66, W * 0.62, H * 0.6);
        cairo_set_line_width(cr, 2.5);
        setColor(cr, p.tone(Rgb{0x8A6A3A}));
        cairo_stroke(cr);
        p.pine(W * 0.1, H * 0.55, 60, Rgb{0x2A6A2A});
        p.pine(W * 0.85, H * 0.6, 70, Rgb{0x2A6A2A});
    } else if (scene == "waterhouse") {
        p.ridge(horizon - 10, 25, 2, Rgb{0x6A9A7A}, Rgb{0x4A7A5A});
        p.water(horizon, H, Rgb{0x1A5A8A}, Rgb{0x5AA8D8});
        p.hut(W * 0.72, H * 0.82, 110, true);
        p.hut(W * 0.22, H * 0.75, 70, true);
    } else if (scene == "boat") {
        p.water(horizon, H, Rgb{0x0A4A7A}, Rgb{0x4A9AD8});
        p.ship(W * 0.3, horizon + 40, 90);
        p.ridge(horizon + 2, 14, 1.2, Rgb{0x5A8A5A}, Rgb{0x3A6A3A}, 0.5, horizon + 4);
    } else if (scene == "forest") {
        p.ridge(horizon + 20, 25, 2, Rgb{0x3A7A4A}, Rgb{0x2A5A3A});
        for (int i = 0; i < 9; ++i) p.pine(20 + i * 65, horizon + 60 + (i % 2) * 10, 90 + (i % 3) * 20, Rgb{0x1E5A2E});
        p.ridge(H * 0.78, 8, 3, Rgb{0x5A9A3A}, Rgb{0x3A6A2A});
        for (int i = 0; i < 4; ++i) p.pine(W * 0.05 + i * W * 0.3, H * 0.95, 140, Rgb{0x164A24});
    } else if (scene == "lions") {
        p.ridge(horizon + 10, 10, 1.5, Rgb{0xD8B85A}, Rgb{0xB8983A});
        cairo_move_to(cr, W * 0.55, horizon + 30);
        cairo_curve_to(cr, W * 0.6, horizon - 70, W * 0.8, horizon - 90, W * 0.92, horizon + 30);
        cairo_close_path(cr);
        p.vertical(horizon - 90, horizon + 30, Rgb{0xA88A6A}, Rgb{0x7A5A3A});
        p.roundTree(W * 0.2, horizon + 40, 70, Rgb{0x6A8A2A});
        p.ridge(H * 0.8, 8, 2, Rgb{0xE8C86A}, Rgb{0xC8A84A});
    } else if (scene == "valley") {
        p.ridge(horizon, 50, 1.6, Rgb{0x4A8A5A}, Rgb{0x3A7A4A}, 0.3);
        p.ridge(horizon + 40, 30, 2.2, Rgb{0x7AC85A}, Rgb{0x5AA83A}, 1.2);
        cairo_move_to(cr, W * 0.45, horizon + 30);
        cairo_curve_to(cr, W * 0.3, H * 0.75, W * 0.7, H * 0.8, W * 0.5, H);
        cairo_line_to(cr, W * 0.65, H);
        cairo_curve_to(cr, W * 0.85, H * 0.8, W * 0.45, H * 0.75, W * 0.5, horizon + 30);
        cairo_close_path(cr);
        p.fill(Rgb{0x5AA8E8});
        for (int i = 0; i < 5; ++i) p.roundTree(30 + i * 120, H * 0.92, 60, Rgb{0x3A8A2A});
    } else if (scene == "bridges") {
        p.ridge(horizon + 30, 20, 2, Rgb{0x6AA8C8}, Rgb{0x4A88A8});
        const double xs[] = {W * 0.12, W * 0.5, W * 0.88};
        for (double x : xs) p.mesa(x, 70, horizon - 60, H, Rgb{0x8A7A6A});
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, xs[i] + 30, horizon - 55);
            cairo_curve_to(cr, xs[i] + 80, horizon - 15, xs[i + 1] - 80, horizon - 15, xs[i + 1] - 30, horizon - 55);
            cairo_set_line_width(cr, 4);
            setColor(cr, p.tone(Rgb{0x7A5A2A}));
            cairo_stroke(cr);
        }
    } else if (scene == "hearts") {
        p.ridge(horizon + 10, 20, 2, Rgb{0x8AC86A}, Rgb{0x6AA84A});
        for (int i = 0; i < 7; ++i) p.heart(40 + i * 80, horizon + 40 + (i % 2) * 30, 30 + (i % 3) * 8, Rgb{0xE84A7A});
        p.ridge(H * 0.82, 8, 3, Rgb{0xA8D87A}, Rgb{0x7AB85A});
        for (int i = 0; i < 30; ++i) {
            cairo_arc(cr, p.dice.next() * W, H * 0.84 + p.dice.next() * H * 0.16, 3, 0, 2 * M_PI);
            p.fill(i % 2 ? Rgb{0xFF8AB8} : Rgb{0xFFFFFF});
        }
    } else if (scene == "volcano" || scene == "eruption") {
        const bool erupting = scene == "eruption";
        if (erupting) {
            cairo_rectangle(cr, 0, 0, W, horizon);
            setColor(cr, Rgb{0xFF3A0A}, 0.18);
            cairo_fill(cr);
        }
        p.ridge(horizon + 20, 16, 1.5, Rgb{0x5A4A3A}, Rgb{0x3A2E26});
        p.volcano(W * 0.55, horizon + 40, W * 0.75, erupting ? 220 : 180, erupting);
        p.ridge(H * 0.75, 14, 2.5, Rgb{0x4A3A32}, Rgb{0x2A201A});
        if (!erupting) p.palm(W * 0.1, H * 0.9, 110, Rgb{0x3A8A2A});
    } else if (scene == "beach") {
        p.water(horizon, H * 0.8, Rgb{0x1A8AB8}, Rgb{0x5AC8E8});
        p.ridge(H * 0.78, 12, 1.5, Rgb{0xF2DCA0}, Rgb{0xD8B878}, 0.4);
        p.palm(W * 0.12, H * 0.95, 170, Rgb{0x2A9A3A});
        p.palm(W * 0.88, H * 0.92, 150, Rgb{0x2A9A3A});
    } else if (scene == "ship") {
        p.water(horizon, H, Rgb{0x0A3A6A}, Rgb{0x3A7AB8});
        p.ship(W * 0.62, horizon + 70, 240);
    } else if (scene == "beginning") {
        p.water(horizon, H * 0.8, Rgb{0x2A7AB8}, Rgb{0x6AB8E8});
        p.ridge(H * 0.76, 16, 1.4, Rgb{0x8AC85A}, Rgb{0x5A983A});
        p.hut(W * 0.78, H * 0.8, 80, false);
        cairo_move_to(cr, W * 0.74, H * 0.82);
        cairo_curve_to(cr, W * 0.6, H * 0.9, W * 0.5, H * 0.95, W * 0.45, H);
        cairo_set_line_width(cr, 14);
        setColor(cr, p.tone(Rgb{0xD8B878}));
        cairo_stroke(cr);
        p.palm(W * 0.1, H * 0.9, 130, Rgb{0x2A9A3A});
    } else if (scene == "waterfall") {
        p.ridge(horizon - 30, 20, 1.5, Rgb{0x5A8A6A}, Rgb{0x3A6A4A});
        cairo_rectangle(cr, W * 0.3, horizon - 80, W * 0.4, H);
        p.vertical(horizon - 80, H, Rgb{0x7A6A5A}, Rgb{0x4A3A2A});
        cairo_rectangle(cr, W * 0.42, horizon - 80, W * 0.16, H * 0.8);
        p.vertical(horizon - 80, H * 0.9, Rgb{0xCFEFFF}, Rgb{0x8AC8F0});
        p.water(H * 0.85, H, Rgb{0x2A7AB8}, Rgb{0x8AC8F0});
        for (int i = 0; i < 3; ++i) p.roundTree(30 + i * 50, H * 0.9, 70, Rgb{0x2A7A3A});
        for (int i = 0; i < 3; ++i) p.roundTree(W - 30 - i * 50, H * 0.9, 70, Rgb{0x2A7A3A});
    } else if (scene == "jungle") {
        p.ridge(horizon + 30, 30, 3, Rgb{0x2A6A3A}, Rgb{0x1A4A2A});
        for (int i = 0; i < 8; ++i) p.palm(10 + i * 75, H * 0.8 + (i % 2) * 20, 160, Rgb{0x1E7A2A});
        for (int i = 0; i < 10; ++i) {
            cairo_move_to(cr, i * 60 + 10, 0);
            cairo_curve_to(cr, i * 60 + 30, 60, i * 60 - 10, 100, i * 60 + 20, 140 + (i % 3) * 30);
            cairo_set_line_width(cr, 3);
            setColor(cr, p.tone(Rgb{0x2A7A2A}));
            cairo_stroke(cr);
        }
    } else if (scene == "hovel") {
        p.ridge(horizon, 20, 2, Rgb{0x5A6A4A}, Rgb{0x3A4A32});
        p.water(H * 0.7, H, Rgb{0x2A4A3A}, Rgb{0x4A6A5A});
        p.hut(W * 0.3, H * 0.78, 120, true);
        for (int i = 0; i < 6; ++i) {
            cairo_rectangle(cr, W * 0.6 + i * 35, H * 0.72 - (i % 3) * 10, 3, 40 + (i % 3) * 10);
            p.fill(Rgb{0x6A5A2A});
        }
    } else if (scene == "treasures") {
        p.water(horizon, H * 0.8, Rgb{0x1A7AA8}, Rgb{0x5AC8E8});
        p.ridge(H * 0.76, 10, 1.6, Rgb{0xF2D89A}, Rgb{0xD8B878});
        const double cx = W * 0.72, cy = H * 0.86;
        cairo_rectangle(cr, cx - 50, cy - 40, 100, 50);
        p.vertical(cy - 40, cy + 10, Rgb{0x9A5A22}, Rgb{0x6A3A12});
        cairo_rectangle(cr, cx - 50, cy - 50, 100, 14);
        p.fill(Rgb{0xE8B42A});
        for (int i = 0; i < 14; ++i) {
            cairo_arc(cr, cx - 60 + p.dice.next() * 120, cy + 10 + p.dice.next() * 16, 5, 0, 2 * M_PI);
            setColor(cr, Rgb{0xFFD84A});
            cairo_fill(cr);
        }
        p.palm(W * 0.15, H * 0.9, 140, Rgb{0x2A9A3A});
    } else if (scene == "bay") {
        p.water(horizon, H, Rgb{0x0A5A8A}, Rgb{0x4AA8D8});
        p.mesa(W * 0.05, 180, horizon - 110, H, Rgb{0x7A6A5A});
        p.mesa(W * 0.95, 180, horizon - 130, H, Rgb{0x6A5A4A});
        p.ship(W * 0.5, horizon + 30, 60);
    } else if (scene == "totem" || scene == "minigame") {
        p.ridge(horizon + 10, 20, 2, Rgb{0x6A9A4A}, Rgb{0x4A7A32});
        p.totemPole(W * 0.2, H * 0.85, 150);
        p.totemPole(W * 0.8, H * 0.82, 130);
        p.ridge(H * 0.85, 6, 2, Rgb{0x9A7A4A}, Rgb{0x7A5A32});
    } else if (scene == "secret") {
        p.ridge(horizon + 20, 20, 2, Rgb{0x3A6A3A}, Rgb{0x2A4A2A});
        p.arch(W * 0.5, H * 0.85, 200, 200, Rgb{0x8A8A7A});
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, W * 0.1 + i * 40, H * 0.55 + (i % 2) * 20, 22, H * 0.3);
            p.vertical(H * 0.55, H * 0.85, Rgb{0x9A9A8A}, Rgb{0x6A6A5A});
        }
        p.ridge(H * 0.86, 6, 3, Rgb{0x4A7A3A}, Rgb{0x2A5A2A});
    } else if (scene == "hut") {
        p.water(horizon, H * 0.8, Rgb{0x1A7AA8}, Rgb{0x5AC8E8});
        p.ridge(H * 0.74, 10, 1.5, Rgb{0xE8D090}, Rgb{0xC8B070});
        p.hut(W * 0.5, H * 0.82, 140, true);
        p.palm(W * 0.12, H * 0.92, 150, Rgb{0x2A9A3A});
        p.palm(W * 0.86, H * 0.9, 140, Rgb{0x2A9A3A});
    } else if (scene == "bamboo") {
        p.ridge(horizon + 20, 20, 2, Rgb{0x5A8A4A}, Rgb{0x3A6A32});
        for (int i = 0; i < 14; ++i)
            p.bamboo(15 + i * 40 + (i % 3) * 6, H, H * (0.55 + (i % 4) * 0.1), i % 2 ? Rgb{0x7AB84A} : Rgb{0x5A983A});
    } else if (scene == "cliff") {
        p.water(horizon, H, Rgb{0x0A3A6A}, Rgb{0x3A8AC8});
        cairo_move_to(cr, 0, horizon - 120);
        cairo_line_to(cr, W * 0.3, horizon - 110);
        cairo_line_to(cr, W * 0.38, H);
        cairo_line_to(cr, 0, H);
        cairo_close_path(cr);
        p.vertical(horizon - 120, H, Rgb{0x8A7A6A}, Rgb{0x4A3A2A});
        cairo_rectangle(cr, 0, horizon - 126, W * 0.3, 10);
        p.fill(Rgb{0x5AA83A});
        p.pine(W * 0.15, horizon - 118, 70, Rgb{0x1E5A2E});
    } else {
        p.ridge(horizon + 20, 20, 2, Rgb{0x7AB85A}, Rgb{0x4A8A3A});
    }
}

// Scenes whose sky is not open show bubbles or motes drifting up instead of clouds.
bool closedScene(const std::string& scene) { return scene == "underwater" || scene == "grot"; }

CanvasPtr cloud(int w, int h, double alpha) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    for (int i = 0; i < 5; ++i) {
        const double r = h * (0.26 + 0.06 * (i % 2)), x = w * (0.2 + 0.15 * i), y = h - r - 1 - h * 0.12 * std::fabs(std::sin(i * 1.3));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFFFFF}, alpha);
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr bubble(int d) {
    CanvasPtr c = makeCanvas(d, d);
    cairo_arc(c->cr(), d / 2.0, d / 2.0, d / 2.0 - 1.5, 0, 2 * M_PI);
    cairo_set_line_width(c->cr(), 1.5);
    setColor(c->cr(), Rgb{0xFFFFFF}, 0.7);
    cairo_stroke(c->cr());
    return c;
}

struct Descriptor {
    std::string res, mc;
    int x = 0, y = 0;
    int framesCount = 0;
};

void makeOne(Output& out, const Descriptor& d) {
    const std::string::size_type cut = d.res.rfind('_');
    const std::string scene = d.res.substr(0, cut), timeName = d.res.substr(cut + 1);
    const Time time = timeName == "night" ? Time::Night : timeName == "sunset" ? Time::Sunset : Time::Day;
    uint32_t seed = 2166136261u;
    for (char ch : scene) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;

    AtlasBuilder atlas("scenery_" + d.res);
    CanvasPtr bg = makeCanvas(kW, kH);
    {
        Painter painter(bg->cr(), time, seed);
        drawScene(painter, scene);
    }
    atlas.add("bg", bg, false);
    const bool closed = closedScene(scene);
    const double cloudAlpha = time == Time::Night ? 0.25 : time == Time::Sunset ? 0.7 : 0.85;
    if (closed) atlas.add("drift", bubble(14));
    else atlas.add("drift", cloud(120, 46, cloudAlpha));
    atlas.add("shade", [] {
        CanvasPtr c = makeCanvas(8, 8);
        cairo_set_source_rgb(c->cr(), 0, 0, 0);
        cairo_paint(c->cr());
        return c;
    }(), false);
    AtlasFiles files = atlas.build();

    AnimArchive archive(d.res, 60);
    archive.useAtlas(files);
    const double sx = kDesignW / kW, sy = kDesignH / kH;

    // The drifting layer: loops for as long as the scene is shown.
    const int driftFrames = 480;
    AnimTimeline& drift = archive.timeline("", driftFrames);
    std::vector<int> pieces;
    const int count = closed ? 10 : 4;
    for (int i = 0; i < count; ++i) pieces.push_back(drift.texture("drift"));
    Dice dice{seed ^ 0x5bd1e995u};
    std::vector<double> startX, startY, speed;
    for (int i = 0; i < count; ++i) {
        startX.push_back(dice.next());
        startY.push_back(closed ? dice.next() : 0.05 + 0.25 * dice.next());
        speed.push_back(0.5 + dice.next());
    }
    for (int f = 1; f <= driftFrames; ++f) {
        const double t = (f - 1.0) / driftFrames;
        std::vector<Place> places;
        for (int i = 0; i < count; ++i) {
            if (closed) {
                double y = std::fmod(startY[i] + 1 - t * speed[i], 1.0);
                places.emplace_back(pieces[std::size_t(i)], Matrix::at(d.x + startX[i] * kDesignW, d.y + y * kDesignH), 0.6);
            } else {
                double x = std::fmod(startX[i] + t * (i % 2 ? 1 : 2), 1.0) * (kDesignW + 200) - 200;
                const double scale = 1.2 + 0.5 * (i % 2);
                places.emplace_back(pieces[std::size_t(i)], Matrix::scaled(scale, scale, d.x + x, d.y + startY[i] * kDesignH));
            }
        }
        drift.frame(f, places);
    }

    // The scene: the start lifts a shade off it, then it rests on "idle".
    const int start = d.framesCount + 1;
    AnimTimeline& root = archive.timeline(d.mc, start + 1);
    const int bgPart = root.texture("bg");
    const int driftPart = root.clip(drift, "drift");
    const int shade = root.texture("shade");
    const Matrix bgMatrix = Matrix::scaled(sx, sy, d.x, d.y);
    const Matrix shadeMatrix = Matrix::scaled(kDesignW / 8, kDesignH / 8, d.x, d.y);
    for (int f = 1; f <= start + 1; ++f) {
        const double p = start > 1 ? std::min(1.0, (f - 1.0) / (start - 1)) : 1.0;
        std::vector<Place> places{Place(bgPart, bgMatrix), Place(driftPart)};
        if (f <= start && p < 1) places.emplace_back(shade, shadeMatrix, 0.6 * (1 - p));
        root.frame(f, places);
    }
    root.sequence("start", 1, start);
    root.sequence("idle", start + 1, start + 1);
    root.stopAt(start + 1);
    root.bounds(d.x, d.y, kDesignW, kDesignH);
    writeArchive(out, archive);
}

}  // namespace

void makeScenery(Output& out, const std::filesystem::path& table) {
    std::ifstream in(table);
    if (!in) throw std::runtime_error("cannot read the scenery table " + table.string());
    const nlohmann::json doc = nlohmann::json::parse(in);
    const nlohmann::json& descriptors = doc.at("descriptors");
    for (auto it = descriptors.begin(); it != descriptors.end(); ++it) {
        const nlohmann::json& j = it.value();
        Descriptor d;
        d.res = j.at("bad").get<std::string>();
        d.mc = j.at("mc").get<std::string>();
        d.x = j.value("x", 0);
        d.y = j.value("y", 0);
        d.framesCount = j.value("frames_count", 0);
        if (d.framesCount < 0 || d.framesCount > 600) throw std::runtime_error("scenery " + d.res + ": frames_count out of range");
        makeOne(out, d);
    }
}

void makeTotemScenery(Output& out) {
    // The totem round's backgrounds: the totem scene at each time of day,
    // drawn from the design area's corner.
    const std::pair<const char*, const char*> scenes[] = {
        {"minigame_day", "MiniGameDay"}, {"minigame_sunset", "MiniGameSunset"}, {"minigame_night", "MiniGameNight"}};
    for (const auto& [res, mc] : scenes) {
        Descriptor d;
        d.res = res;
        d.mc = mc;
        d.framesCount = 1;
        makeOne(out, d);
    }
}

}  // namespace content::art
