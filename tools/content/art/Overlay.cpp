// The top overlay of a level: the titles of boosters and bonus cards, the
// victory character, the big coin of the victory sequence with its counter and
// buttons, and the mascot of a lost level. The victory art is drawn for a
// 1920 x 1080 screen; the views scale it to the game's height.
#include "art/Art.h"
#include "art/Buttons.h"
#include "core/Fonts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace content::art {

namespace {

double ease(double p) { return 1 - (1 - p) * (1 - p); }
// Grows past 1 and settles back.
double pop(double p) { return p < 0.7 ? 1.15 * ease(p / 0.7) : 1.15 - 0.15 * ((p - 0.7) / 0.3); }

Matrix centred(double w, double h, double x, double y, double scale = 1, double rotation = 0) {
    return Matrix::rotated(rotation, x, y, scale).after(Matrix::at(-w / 2, -h / 2));
}

// A five-pointed star path centred on (cx, cy).
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The big gold coin with a star struck into it.
CanvasPtr bigCoin(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    cairo_arc(cr, h, h + 6, h - 6, 0, 2 * M_PI);
    setColor(cr, Rgb{0x7A4A00}, 0.9);
    cairo_fill(cr);
    cairo_arc(cr, h, h, h - 6, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb{0xFFF1A0}, Rgb{0xE09A10}, true);
    cairo_set_line_width(cr, 8);
    setColor(cr, Rgb{0x9A6200});
    cairo_stroke(cr);
    cairo_arc(cr, h, h, h * 0.78, 0, 2 * M_PI);
    cairo_set_line_width(cr, 5);
    setColor(cr, Rgb{0xC98A0A});
    cairo_stroke(cr);
    starPath(cr, h, h + 4, h * 0.52, h * 0.22);
    setColor(cr, Rgb{0xB87800});
    cairo_fill(cr);
    starPath(cr, h, h, h * 0.52, h * 0.22);
    fillVertical(cr, h * 0.5, h * 1.5, Rgb{0xFFFBD8}, Rgb{0xFFC93A});
    // The shine across the upper left.
    cairo_arc(cr, h * 0.7, h * 0.62, h * 0.28, 0, 2 * M_PI);
    cairo_pattern_t* shine = cairo_pattern_create_radial(h * 0.7, h * 0.62, 0, h * 0.7, h * 0.62, h * 0.28);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    return c;
}

// Soft rays of light around the coin.
CanvasPtr rays(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_move_to(cr, h, h);
        cairo_line_to(cr, h + h * std::cos(a - 0.09), h + h * std::sin(a - 0.09));
        cairo_line_to(cr, h + h * std::cos(a + 0.09), h + h * std::sin(a + 0.09));
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(h, h, h * 0.1, h, h, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

// The soft pictures (the glows, the rays) are kept at a fraction of the size
// they show at and drawn scaled up: a blur looks the same from a smaller
// picture, and the overlay's atlas, alive through the whole round, is a
// quarter of the size it would be.
constexpr int kGlowScale = 4, kRaysScale = 2;
constexpr int kGlowSize = 640, kGlowBigSize = 900, kRaysSize = 760;

CanvasPtr glow(int size, Rgb color, double alpha) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(h, h, 0, h, h, h);
    cairo_pattern_add_color_stop_rgba(p, 0, color.r(), color.g(), color.b(), alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, color.r(), color.g(), color.b(), 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return c;
}

// A dark rounded plate behind a counter or a message.
CanvasPtr plate(int w, int h) { return framedPlate(w, h, 2, h * 0.45, 4, Rgb{0x5A2E0E}, Rgb{0x2E1606}, Rgb{0xF2C14E}); }

// A ribbon banner for titles.
CanvasPtr ribbon(int w, int h, Rgb color) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    const double fold = h * 0.45;
    for (int side = 0; side < 2; ++side) {
        const double x0 = side ? w - fold * 1.6 : 0;
        cairo_move_to(cr, x0, h * 0.25);
        cairo_line_to(cr, x0 + fold * 1.6, h * 0.25);
        cairo_line_to(cr, x0 + fold * 1.6, h);
        cairo_line_to(cr, x0, h);
        cairo_line_to(cr, side ? x0 + fold * 1.6 - fold * 0.9 + fold * 0.9 : x0 + fold * 0.7, h * 0.62);
        cairo_close_path(cr);
        setColor(cr, color.darker(0.35));
        cairo_fill(cr);
    }
    roundedRect(cr, fold, 0, w - 2 * fold, h * 0.8, 10);
    fillVertical(cr, 0, h * 0.8, color.lighter(0.25), color.darker(0.1), true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0xFFE9A8});
    cairo_stroke(cr);
    return c;
}

// The "Good game!" lettering drawn for English.
CanvasPtr goodGame(int w, int h) {
    CanvasPtr c = makeCanvas(w, h);
    TextStyle style;
    style.typeface = Typeface::Rounded;
    style.size = h * 0.62;
    style.color = 0xFFF4C2;
    style.strokeWidth = 10;
    style.strokeColor = 0x8A3A00;
    style.shadowOffset = 6;
    drawTextCentered(c->cr(), "Good game!", w / 2.0, h / 2.0, style);
    return c;
}

// The victory character: a cheerful round figure with its arms up.
CanvasPtr hero(int w, int h, bool armsUp) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    const double cx = w / 2.0;
    const Rgb skin{0xFFD2A6}, dress{0xE8486A}, hair{0x6A3A1A};
    // Arms.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 34);
    setColor(cr, skin.darker(0.05));
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 70, h * 0.52);
        if (armsUp) cairo_curve_to(cr, cx + side * 150, h * 0.45, cx + side * 170, h * 0.3, cx + side * 150, h * 0.16);
        else cairo_curve_to(cr, cx + side * 130, h * 0.58, cx + side * 150, h * 0.66, cx + side * 140, h * 0.74);
        cairo_stroke(cr);
    }
    // Dress.
    cairo_move_to(cr, cx - 80, h * 0.48);
    cairo_line_to(cr, cx + 80, h * 0.48);
    cairo_line_to(cr, cx + 150, h * 0.98);
    cairo_line_to(cr, cx - 150, h * 0.98);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.48, h, dress.lighter(0.2), dress.darker(0.15));
    // Head and hair.
    cairo_arc(cr, cx, h * 0.33, 98, 0, 2 * M_PI);
    setColor(cr, hair);
    cairo_fill(cr);
    cairo_arc(cr, cx, h * 0.35, 82, 0, 2 * M_PI);
    setColor(cr, skin);
    cairo_fill(cr);
    // Eyes closed in a smile, cheeks and mouth.
    cairo_set_line_width(cr, 7);
    setColor(cr, Rgb{0x3A2010});
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * 30, h * 0.34, 14, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(cr);
    }
    setColor(cr, Rgb{0xFF7A8A}, 0.6);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * 48, h * 0.38, 14, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, h * 0.38, 30, 0.15 * M_PI, 0.85 * M_PI);
    setColor(cr, Rgb{0xB02040});
    cairo_fill(cr);
    return c;
}

// The mascot of a lost level: a green chameleon's head and body, its brows
// telling its mood.
CanvasPtr mascot(int w, int h, int mood) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    const Rgb green{0x4CB848};
    const double cx = w * 0.5;
    // Body rising from the bottom edge.
    cairo_move_to(cr, cx - w * 0.42, h);
    cairo_curve_to(cr, cx - w * 0.42, h * 0.55, cx + w * 0.42, h * 0.55, cx + w * 0.42, h);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.55, h, green.lighter(0.15), green.darker(0.2));
    // Head.
    cairo_arc(cr, cx, h * 0.42, w * 0.3, 0, 2 * M_PI);
    fillVertical(cr, h * 0.12, h * 0.72, green.lighter(0.3), green.darker(0.1));
    // Big eyes.
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * w * 0.13, ey = h * 0.36;
        cairo_arc(cr, ex, ey, w * 0.1, 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_fill(cr);
        cairo_arc(cr, ex, ey + (mood == 2 ? 6 : 0), w * 0.045, 0, 2 * M_PI);
        setColor(cr, Rgb{0x202020});
        cairo_fill(cr);
        // Brows: level when calm, their inner ends raised when worried, more when sad.
        const double lift = mood == 2 ? 16 : mood == 1 ? 8 : 0;
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, green.darker(0.5));
        const double browY = ey - w * 0.13;
        cairo_move_to(cr, ex + side * w * 0.07, browY);
        cairo_line_to(cr, ex - side * w * 0.07, browY - lift);
        cairo_stroke(cr);
    }
    // Mouth: flat when worried, turned down when sad.
    cairo_set_line_width(cr, 6);
    setColor(cr, green.darker(0.55));
    if (mood == 2) cairo_arc(cr, cx, h * 0.6, w * 0.08, 1.15 * M_PI, 1.85 * M_PI);
    else {
        cairo_move_to(cr, cx - w * 0.07, h * 0.55);
        cairo_line_to(cr, cx + w * 0.07, h * 0.55);
    }
    cairo_stroke(cr);
    return c;
}

CanvasPtr spark(int size) { return glow(size, Rgb{0xFFE680}, 1); }


// The lesson's panel and its card pictures.
CanvasPtr lessonPanel(int w, int h) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 4, 4, w - 8, h - 8, 36);
    fillVertical(cr, 0, h, Rgb{0x3B6FB8}, Rgb{0x1E3A6E}, true);
    cairo_set_line_width(cr, 8);
    setColor(cr, Rgb{0xF2C14E});
    cairo_stroke(cr);
    return c;
}

CanvasPtr lessonCardPicture(int w, int h) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 2, 2, w - 4, h - 4, 12);
    fillVertical(cr, 0, h, Rgb{0xFFFDF4}, Rgb{0xEDE2C8}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x8A7A5A});
    cairo_stroke(cr);
    return c;
}

// The tutorial banner's size and its top edge in the game's 670-high space:
// below the level HUD's star meter, which stands at the top centre.
constexpr int kBannerWidth = 570, kBannerHeight = 108, kBannerTop = 132;

CanvasPtr bannerPlate(int w, int h, Rgb top, Rgb bottom, Rgb rim) { return framedPlate(w, h, 3, 24, 5, top, bottom, rim); }

// An emblem of a special card: a disc with a mark drawn in it.
CanvasPtr emblem(int size, Rgb color, int kind) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    cairo_arc(cr, h, h, h - 3, 0, 2 * M_PI);
    fillVertical(cr, 0, size, color.lighter(0.3), color.darker(0.2), true);
    cairo_set_line_width(cr, 3);
    setColor(cr, color.darker(0.5));
    cairo_stroke(cr);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (kind == 0) {  // a seal: a cross of vines
        cairo_move_to(cr, h * 0.5, h * 0.5); cairo_line_to(cr, h * 1.5, h * 1.5);
        cairo_move_to(cr, h * 1.5, h * 0.5); cairo_line_to(cr, h * 0.5, h * 1.5);
        cairo_stroke(cr);
    } else if (kind == 1) {  // a hunter: an arrow
        cairo_move_to(cr, h * 0.5, h * 1.5); cairo_line_to(cr, h * 1.45, h * 0.55);
        cairo_move_to(cr, h * 1.05, h * 0.55); cairo_line_to(cr, h * 1.45, h * 0.55); cairo_line_to(cr, h * 1.45, h * 0.95);
        cairo_stroke(cr);
    } else if (kind == 2) {  // a timer: a clock face
        cairo_arc(cr, h, h, h * 0.55, 0, 2 * M_PI); cairo_stroke(cr);
        cairo_move_to(cr, h, h); cairo_line_to(cr, h, h * 0.6); cairo_move_to(cr, h, h); cairo_line_to(cr, h * 1.3, h);
        cairo_stroke(cr);
    } else if (kind == 3) {  // a remover: a bolt
        cairo_move_to(cr, h * 1.1, h * 0.4); cairo_line_to(cr, h * 0.75, h * 1.05); cairo_line_to(cr, h * 1.2, h * 0.95);
        cairo_line_to(cr, h * 0.9, h * 1.6); cairo_stroke(cr);
    } else {  // a lock
        roundedRect(cr, h * 0.55, h * 0.95, h * 0.9, h * 0.7, 6); cairo_fill(cr);
        cairo_arc(cr, h, h * 0.95, h * 0.3, M_PI, 2 * M_PI); cairo_stroke(cr);
    }
    return c;
}


// A glowing frame around a card, for the hint markers.
CanvasPtr cardGlow(int w, int h, Rgb color) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    for (int i = 0; i < 6; ++i) {
        roundedRect(cr, 2 + i * 2, 2 + i * 2, w - 4 - i * 4, h - 4 - i * 4, 10);
        cairo_set_line_width(cr, 3);
        setColor(cr, color, 0.15 + 0.14 * i);
        cairo_stroke(cr);
    }
    return c;
}

// A button clip of three frames (out, over, pressed) whose "content" shows a
// plate and the text "label".
AnimTimeline& labelButton(AnimArchive& archive, const std::string& plateRegion, int w, int h, double textSize) {
    AnimTimeline& content = archive.timeline("", 1);
    TextFieldSpec label;
    label.width = w - 20;
    label.height = h * 0.6;
    label.size = textSize;
    label.text = "Continue";
    content.frame(1, {Place(content.texture(plateRegion), Matrix::at(-w / 2.0, -h / 2.0)),
                      Place(content.text("label", label), Matrix::at(-(w - 20) / 2.0, -h * 0.36))});
    content.stopAt(1);
    AnimTimeline& button = archive.timeline("", 3);
    int inner = button.clip(content, "content");
    button.frame(1, {Place(inner)});
    button.frame(2, {Place(inner, Matrix::scaled(1.03, 1.03))});
    button.frame(3, {Place(inner, Matrix::at(0, 3))});
    for (int f = 1; f <= 3; ++f) button.stopAt(f);
    button.bounds(-w / 2.0, -h / 2.0, w, h);
    return button;
}

// The big coin of the victory sequence, in "WinBigCoin" as its part "content":
// the intro up to "pulse", the pulse loop, "to_idle" up to "idle", and "out".
void winBigCoin(AnimArchive& archive) {
    AnimTimeline& raysClip = archive.timeline("", 120);
    int rayPart = raysClip.texture("ov_rays");
    for (int f = 1; f <= 120; ++f)
        raysClip.frame(f, {Place(rayPart, centred(kRaysSize / kRaysScale, kRaysSize / kRaysScale, 0, 0, kRaysScale,
                                                  2 * M_PI * (f - 1) / 120 / 4))});

    TextFieldSpec counter;
    counter.width = 320;
    counter.height = 76;
    counter.size = 64;
    counter.text = "0";
    counter.color = 0xFFF3B0;
    AnimTimeline& label = archive.timeline("", 1);
    label.frame(1, {Place(label.texture("ov_counter_plate"), Matrix::at(-180, -46)),
                    Place(label.text("tf_coins", counter), Matrix::at(-160, -40))});
    label.stopAt(1);

    AnimTimeline& continueBtn = labelButton(archive, "ov_btn_green", 340, 96, 40);
    AnimTimeline& adsBtn = labelButton(archive, "ov_btn_orange", 420, 96, 36);
    AnimTimeline& skipContent = archive.timeline("", 1);
    TextFieldSpec skipText;
    skipText.width = 300;
    skipText.height = 40;
    skipText.size = 30;
    skipText.text = "Tap to skip";
    skipText.color = 0xFFFFFF;
    skipContent.frame(1, {Place(skipContent.text("label", skipText), Matrix::at(-150, -20))});
    skipContent.stopAt(1);
    AnimTimeline& skipBtn = archive.timeline("", 1);
    skipBtn.frame(1, {Place(skipBtn.clip(skipContent, "content"))});
    skipBtn.stopAt(1);

    // Frame 1: no ad offered; 2: the ad offered; 3: after a rewarded video.
    AnimTimeline& skip = archive.timeline("", 3);
    TextFieldSpec reward;
    reward.width = 600;
    reward.height = 44;
    reward.size = 34;
    reward.text = "Reward received!";
    reward.color = 0xB8FF8A;
    int cont = skip.clip(continueBtn, "btn_continue");
    int ads = skip.clip(adsBtn, "btn_ads");
    int skipPart = skip.clip(skipBtn, "btn_skip");
    int message = skip.text("reward_message", reward);
    skip.frame(1, {Place(ads, Matrix::at(0, 0), 0), Place(message, Matrix::at(-300, -22), 0),
                   Place(cont, Matrix::at(0, 0)), Place(skipPart, Matrix::at(0, 90))});
    skip.frame(2, {Place(ads, Matrix::at(200, 0)), Place(message, Matrix::at(-300, -22), 0),
                   Place(cont, Matrix::at(-200, 0)), Place(skipPart, Matrix::at(0, 90))});
    skip.frame(3, {Place(ads, Matrix::at(200, 0), 0), Place(message, Matrix::at(-300, -90)),
                   Place(cont, Matrix::at(0, 0)), Place(skipPart, Matrix::at(0, 90))});
    for (int f = 1; f <= 3; ++f) skip.stopAt(f);

    // 20 intro frames, 12 of pulse, 12 into idle, idle, 20 out.
    const int pulse = 21, toIdle = 33, idle = 45, out = 46, last = 65;
    AnimTimeline& content = archive.timeline("", last);
    int glowPart = content.texture("ov_glow");
    int raysPart = content.clip(raysClip, "rays");
    int coinPart = content.texture("ov_big_coin", "coin");
    int labelPart = content.clip(label, "label");
    int skipPart2 = content.clip(skip, "skip");
    auto frameAt = [&](int f, double coinScale, double coinAlpha, double raysAlpha, double labelAlpha,
                       double skipAlpha) {
        content.frame(f, {Place(glowPart, centred(kGlowSize / kGlowScale, kGlowSize / kGlowScale, 0, -40, coinScale * kGlowScale),
                                coinAlpha * 0.8),
                          Place(raysPart, Matrix::scaled(coinScale, coinScale, 0, -40), raysAlpha),
                          Place(coinPart, centred(360, 360, 0, -40, coinScale), coinAlpha),
                          Place(labelPart, Matrix::at(0, 200), labelAlpha),
                          Place(skipPart2, Matrix::at(0, 330), skipAlpha)});
    };
    for (int f = 1; f < pulse; ++f) {
        const double p = (f - 1) / double(pulse - 2);
        frameAt(f, pop(p), std::min(1.0, p * 3), 0, std::min(1.0, p * 2), 0);
    }
    for (int f = pulse; f < toIdle; ++f) {
        const double p = (f - pulse) / double(toIdle - pulse);
        frameAt(f, 1 + 0.07 * std::sin(p * M_PI), 1, 0, 1, 0);
    }
    for (int f = toIdle; f <= idle; ++f) {
        const double p = (f - toIdle) / double(idle - toIdle);
        frameAt(f, 1, 1, ease(p), 1, ease(p));
    }
    for (int f = out; f <= last; ++f) {
        const double p = (f - out) / double(last - out);
        frameAt(f, 1 + 0.2 * p - 1.1 * p * p, 1 - p, 1 - p, 1 - p, 1 - std::min(1.0, p * 2));
    }
    content.sequence("pulse", pulse, toIdle - 1);
    content.sequence("to_idle", toIdle, idle - 1);
    content.sequence("idle", idle, idle);
    content.sequence("out", out, last);
    content.stopAt(idle);
    content.stopAt(last);

    AnimTimeline& coin = archive.timeline("WinBigCoin", 1);
    coin.frame(1, {Place(coin.clip(content, "content"))});
    coin.stopAt(1);
    coin.bounds(-380, -420, 760, 860);
}

// The victory character, drawn across a 1920 x 1080 screen: it rises from the
// bottom with its arms up while sparks burst behind it and the greeting pops.
void winGirl(AnimArchive& archive) {
    const int frames = 150;
    // Particle placeholders: each holder "particles_<n>" holds the image the
    // sparks start from, faded in while they should fly.
    AnimTimeline& holder = archive.timeline("", 1);
    holder.frame(1, {Place(holder.texture("ov_spark"), Matrix::at(-20, -20))});
    holder.stopAt(1);
    AnimTimeline& particles1 = archive.timeline("", frames);
    AnimTimeline& particles2 = archive.timeline("", frames);
    int p1 = particles1.clip(holder, "particles_1");
    int p2 = particles2.clip(holder, "particles_2");
    for (int f = 1; f <= frames; ++f) {
        const bool on = f >= 12 && f <= frames - 30;
        particles1.frame(f, {Place(p1, Matrix::at(0, 0), on ? 1 : 0)});
        particles2.frame(f, {Place(p2, Matrix::at(0, 0), f >= 30 && f <= frames - 20 ? 1 : 0)});
    }
    AnimTimeline& back = archive.timeline("", 1);
    back.frame(1, {Place(back.texture("ov_glow_big"),
                         Matrix::scaled(kGlowScale, kGlowScale, 960 - kGlowBigSize / 2, 560 - kGlowBigSize / 2)),
                   Place(back.clip(particles1, "particles_1"), Matrix::at(760, 420)),
                   Place(back.clip(particles2, "particles_2"), Matrix::at(1160, 420))});
    back.stopAt(1);

    AnimTimeline& goodGameClip = archive.timeline("", 1);
    TextFieldSpec tf;
    tf.width = 900;
    tf.height = 120;
    tf.size = 96;
    tf.text = "Good game!";
    tf.color = 0xFFF4C2;
    goodGameClip.frame(1, {Place(goodGameClip.texture("ov_ribbon_win"), Matrix::at(-520, -120)),
                           Place(goodGameClip.texture("ov_good_game", "pic"), Matrix::at(-450, -100)),
                           Place(goodGameClip.text("tf", tf), Matrix::at(-450, -90))});
    goodGameClip.stopAt(1);

    AnimTimeline& girl = archive.timeline("WinGirlAnimation", frames);
    int backPart = girl.clip(back, "back");
    int up = girl.texture("ov_hero_up");
    int gg = girl.clip(goodGameClip, "good_game");
    for (int f = 1; f <= frames; ++f) {
        const double in = std::min(1.0, (f - 1) / 24.0);
        const double outP = f > frames - 24 ? (f - (frames - 24)) / 24.0 : 0;
        const double bob = std::sin(f / 10.0) * 8;
        const double ggIn = std::clamp((f - 18) / 18.0, 0.0, 1.0);
        girl.frame(f, {Place(backPart, Matrix::at(0, 0), in * (1 - outP)),
                       Place(up, Matrix::at(960 - 260, 1080 - 700 * ease(in) + bob + 500 * outP * outP), 1 - outP),
                       Place(gg, Matrix::scaled(pop(ggIn), pop(ggIn), 960, 250), ggIn * (1 - outP))});
    }
    girl.stopAt(frames);
    girl.bounds(0, 0, 1920, 1080);
}

// The lost level's mascot, its origin at the bottom edge of the screen.
void gameEndChameleon(AnimArchive& archive) {
    // appear 1-20, toWorried 21-30, worried 31-60, toSad 61-72, sad 73-102,
    // outSad 103-120, outWorried 121-138, outNewGame 139-156, outNewGameEnd 157.
    const int last = 157;
    AnimTimeline& view = archive.timeline("", last);
    int calm = view.texture("ov_cham_0");
    int worried = view.texture("ov_cham_1");
    int sad = view.texture("ov_cham_2");
    auto at = [&](int f, int face, double rise, double bob = 0) {
        std::vector<Place> places;
        for (int i = 0; i < 3; ++i)
            places.emplace_back(i == 0 ? calm : i == 1 ? worried : sad, Matrix::at(80, -420 * rise + bob),
                                i == face ? 1 : 0);
        view.frame(f, places);
    };
    for (int f = 1; f <= 20; ++f) at(f, 0, ease((f - 1) / 19.0));
    for (int f = 21; f <= 30; ++f) at(f, f < 26 ? 0 : 1, 1);
    for (int f = 31; f <= 60; ++f) at(f, 1, 1, std::sin((f - 31) / 30.0 * 2 * M_PI) * 4);
    for (int f = 61; f <= 72; ++f) at(f, f < 66 ? 1 : 2, 1);
    for (int f = 73; f <= 102; ++f) at(f, 2, 1, std::sin((f - 73) / 30.0 * 2 * M_PI) * 3);
    for (int f = 103; f <= 120; ++f) at(f, 2, 1 - ease((f - 103) / 17.0));
    for (int f = 121; f <= 138; ++f) at(f, 1, 1 - ease((f - 121) / 17.0));
    for (int f = 139; f <= 156; ++f) at(f, 0, 1 - ease((f - 139) / 17.0));
    at(last, 0, 0);
    const char* labels[] = {"toWorried", "worried", "toSad", "sad", "outSad", "outWorried", "outNewGame", "outNewGameEnd"};
    const int starts[] = {21, 31, 61, 73, 103, 121, 139, 157};
    for (int i = 0; i < 8; ++i) view.sequence(labels[i], starts[i], i < 7 ? starts[i + 1] - 1 : last);
    AnimTimeline& cham = archive.timeline("GameEndChameleon", 1);
    cham.frame(1, {Place(cham.clip(view, "view"))});
    cham.stopAt(1);
    cham.bounds(0, -420, 520, 420);
}

// The tutorial's mascot beside the text banner, its origin at its middle: it
// pops up into place up to "loop", bobs and leans in its loop, and sinks away
// from "out" to its end.
void learningChameleon(AnimArchive& archive) {
    const int loop = 16, out = 46, last = 60;
    const double size = 0.42;  // of the 360 x 420 mascot picture
    AnimTimeline& content = archive.timeline("", last);
    int calm = content.texture("ov_cham_0");
    auto at = [&](int f, double scale, double y, double alpha, double lean = 0) {
        content.frame(f, {Place(calm, centred(360, 420, 0, y, size * scale, lean), alpha)});
    };
    for (int f = 1; f < loop; ++f) {
        const double p = (f - 1) / double(loop - 2);
        at(f, pop(p), 40 * (1 - ease(p)), std::min(1.0, p * 3));
    }
    for (int f = loop; f < out; ++f) {
        const double p = (f - loop) / double(out - loop);
        at(f, 1, -5 * std::sin(p * 2 * M_PI), 1, 0.05 * std::sin(p * 4 * M_PI));
    }
    for (int f = out; f <= last; ++f) {
        const double p = (f - out) / double(last - out);
        at(f, 1 - 0.4 * p, 50 * p * p, 1 - p);
    }
    content.sequence("loop", loop, out - 1);
    content.sequence("out", out, last);
    content.stopAt(last);
    AnimTimeline& cham = archive.timeline("LearningChameleon", 1);
    cham.frame(1, {Place(cham.clip(content, "content"))});
    cham.stopAt(1);
    cham.bounds(-360 * size / 2, -420 * size / 2, 360 * size, 420 * size);
}

// A title: a ribbon that pops in with its text, stays and fades.
void titleClip(AnimArchive& archive, const std::string& linkage, int width, const std::string& region) {
    TextFieldSpec text;
    text.width = width - 160;
    text.height = 60;
    text.size = 40;
    text.text = "Title";
    text.color = 0xFFFFFF;
    AnimTimeline& title = archive.timeline("", 1);
    title.frame(1, {Place(title.text("label", text), Matrix::at(-(width - 160) / 2.0, -40))});
    title.stopAt(1);
    const int frames = 100;
    AnimTimeline& t = archive.timeline(linkage, frames);
    int plateRegion = t.texture(region);
    int titlePart = t.clip(title, "title");
    for (int f = 1; f <= frames; ++f) {
        const double in = std::min(1.0, (f - 1) / 12.0);
        const double fade = f > frames - 16 ? (f - (frames - 16)) / 16.0 : 0;
        const double s = pop(in);
        t.frame(f, {Place(plateRegion, centred(width, 110, 0, -fade * 30, s), (1 - fade) * std::min(1.0, in * 2)),
                    Place(titlePart, Matrix::scaled(s, s, 0, -fade * 30), 1 - fade)});
    }
    t.stopAt(frames);
    t.bounds(-width / 2.0, -55, width, 110);
}


// The lesson card of the level: a panel that pops in to "idle" and leaves
// from "end". Its part "script" holds the title (525 wide), the description
// and the confirm button; "btn_skip" is the skip button, whose content
// "mc__btn_skip" has a short plate on frame 1 and a wider one on frame 2 for
// the languages whose word for it is long; "character" is the mascot peeking
// over the panel's corner: it pops in up to "loop", bobs in "loop", hops in
// "break" and sinks away in "out".
void lessonCard(AnimArchive& archive) {
    AnimTimeline& confirm = labelButton(archive, "ov_btn_green_lesson", 300, 84, 36);
    TextFieldSpec title;
    title.width = 525;
    title.height = 56;
    title.size = 44;
    title.text = "Title";
    title.color = 0xFFF3B0;
    TextFieldSpec desc;
    desc.width = 560;
    desc.height = 120;
    desc.size = 28;
    desc.text = "Description";
    desc.multiline = true;
    AnimTimeline& script = archive.timeline("", 1);
    script.frame(1, {Place(script.text("title", title), Matrix::at(-262.5, -48)),
                     Place(script.text("description", desc), Matrix::at(-280, 20)),
                     Place(script.clip(confirm, "btn_confirm"), Matrix::at(125, 240))});
    script.stopAt(1);

    // The skip button's content: two plates, each with its label.
    AnimTimeline& skipContent = archive.timeline("", 2);
    // One label on both plates, so that the label the button is given shows on either.
    TextFieldSpec skipLabel;
    skipLabel.size = 28;
    skipLabel.text = "Skip";
    skipLabel.height = 42;
    skipLabel.width = 250;
    const int label = skipContent.text("label", skipLabel);
    skipContent.frame(1, {Place(skipContent.texture("ov_btn_orange_lesson"), Matrix::at(-110, -35)),
                          Place(label, Matrix::at(-125, -25))});
    skipContent.frame(2, {Place(skipContent.texture("ov_btn_orange_lesson_wide"), Matrix::at(-135, -35)),
                          Place(label, Matrix::at(-125, -25))});
    skipContent.stopAt(1);
    skipContent.stopAt(2);
    skipContent.sequence("en", 1, 1);
    skipContent.sequence("ru", 2, 2);
    AnimTimeline& skipButton = archive.timeline("", 3);
    const int skipInner = skipButton.clip(skipContent, "mc__btn_skip");
    skipButton.frame(1, {Place(skipInner)});
    skipButton.frame(2, {Place(skipInner, Matrix::scaled(1.03, 1.03))});
    skipButton.frame(3, {Place(skipInner, Matrix::at(0, 3))});
    for (int f = 1; f <= 3; ++f) skipButton.stopAt(f);
    skipButton.bounds(-135, -35, 270, 70);

    // The mascot beside the card.
    const int loop = 16, brk = 46, out = 62, end = 76;
    const double size = 0.45;
    AnimTimeline& character = archive.timeline("", end);
    const int calm = character.texture("ov_cham_0");
    const int glad = character.texture("ov_cham_1");
    auto at = [&](int f, int picture, double scale, double y, double alpha, double lean = 0) {
        character.frame(f, {Place(picture, centred(360, 420, 0, y, size * scale, lean), alpha)});
    };
    for (int f = 1; f < loop; ++f) {
        const double p = (f - 1) / double(loop - 2);
        at(f, calm, pop(p), 50 * (1 - ease(p)), std::min(1.0, p * 3));
    }
    for (int f = loop; f < brk; ++f) {
        const double p = (f - loop) / double(brk - loop);
        at(f, calm, 1, -4 * std::sin(p * 2 * M_PI), 1, 0.04 * std::sin(p * 2 * M_PI));
    }
    for (int f = brk; f < out; ++f) {
        const double p = (f - brk) / double(out - brk);
        at(f, glad, 1 + 0.05 * std::sin(p * M_PI), -30 * std::sin(p * M_PI), 1);
    }
    for (int f = out; f <= end; ++f) {
        const double p = (f - out) / double(end - out);
        at(f, calm, 1 - 0.4 * p, 50 * p * p, 1 - p);
    }
    character.sequence("loop", loop, brk - 1);
    character.sequence("break", brk, out - 1);
    character.sequence("out", out, end);
    character.stopAt(end);

    const int idle = 16, last = 30;
    AnimTimeline& t = archive.timeline("SpecialCardLearningOverlay", last);
    int panel = t.texture("ov_lesson_panel");
    int scriptPart = t.clip(script, "script");
    int btnSkip = t.clip(skipButton, "btn_skip");
    int characterPart = t.clip(character, "character");
    for (int f = 1; f <= last; ++f) {
        const double in = std::min(1.0, (f - 1) / double(idle - 1));
        const double out = f > idle ? (f - idle) / double(last - idle) : 0;
        const double s = pop(in) * (1 - 0.3 * out);
        const double a = std::min(1.0, in * 2) * (1 - out);
        // The panel stands below the place where the lesson's subject shows, at (0, -150).
        t.frame(f, {Place(panel, centred(640, 360, 0, 120, s), a), Place(scriptPart, Matrix::scaled(s, s), a),
                    Place(btnSkip, Matrix::scaled(s, s, -170 * s, 240 * s), a),
                    Place(characterPart, Matrix::at(362, 225))});
    }
    t.stopAt(idle);
    t.stopAt(last);
    t.sequence("idle", idle, idle);
    t.sequence("end", idle + 1, last);
}

// The tutorial's text banner: a plate that slides down into its place below
// the level HUD's star meter, up to "idle", and rises away from "end". Its
// part "label" holds the text field "label". The totem round's banner is the
// same in its own colours. The plate is the part "plate".
void learningTextBanner(AnimArchive& archive, const std::string& linkage, const std::string& plateRegion) {
    TextFieldSpec text;
    text.width = kBannerWidth - 60;
    text.height = kBannerHeight - 20;
    text.size = 23;
    text.text = "Text";
    text.multiline = true;
    AnimTimeline& label = archive.timeline("", 1);
    label.frame(1, {Place(label.text("label", text), Matrix::at(-(kBannerWidth - 60) / 2.0, 10))});
    label.stopAt(1);
    const int idle = 12, last = 24;
    AnimTimeline& t = archive.timeline(linkage, last);
    const int plateRegionPart = t.texture(plateRegion, "plate");
    const int labelPart = t.clip(label, "label");
    for (int f = 1; f <= last; ++f) {
        const double in = std::min(1.0, (f - 1) / double(idle - 1));
        const double out = f > idle ? (f - idle) / double(last - idle) : 0;
        const double y = kBannerTop - 30 * (1 - ease(in)) - 30 * out;
        const double a = std::min(1.0, in * 1.5) * (1 - out);
        t.frame(f, {Place(plateRegionPart, Matrix::at(-kBannerWidth / 2.0, y), a), Place(labelPart, Matrix::at(0, y), a)});
    }
    t.stopAt(idle);
    t.stopAt(last);
    t.sequence("idle", idle, idle);
    t.sequence("end", idle + 1, last);
    t.bounds(-kBannerWidth / 2.0, kBannerTop, kBannerWidth, kBannerHeight);
}

// A short loop over a card that explains a special card: the card bobs and its emblem pulses.
void learningAnimation(AnimArchive& archive, const std::string& kind, const std::string& emblem) {
    const int frames = 60;
    AnimTimeline& t = archive.timeline(kind + "LearningAnimation", frames);
    int card = t.texture("ov_lesson_card");
    int mark = t.texture(emblem);
    for (int f = 1; f <= frames; ++f) {
        const double p = (f - 1) / double(frames);
        const double bob = std::sin(p * 2 * M_PI) * 6;
        const double pulse = 1 + 0.12 * std::sin(p * 4 * M_PI);
        t.frame(f, {Place(card, centred(120, 168, 0, bob)), Place(mark, centred(80, 80, 0, bob, pulse))});
    }
    t.stopAt(frames);
}

// The streak meter's effects outside the HUD: the emitter clip of a played
// card's trail (its image is where the particles start) and the streak bonus
// label that pops, holds and fades.
void streakEffects(AnimArchive& archive) {
    AnimTimeline& emitter = archive.timeline("StreakMeterCardParticle", 1);
    emitter.frame(1, {Place(emitter.texture("ov_spark"), Matrix::at(-20, -20))});
    emitter.stopAt(1);

    TextFieldSpec value;
    value.width = 200;
    value.height = 70;
    value.size = 60;
    value.text = "25!";
    value.color = 0xFFF3B0;
    value.align = "left";
    TextFieldSpec title;
    title.width = 600;
    title.height = 44;
    title.size = 34;
    title.text = "Streak bonus";
    title.color = 0xFFFFFF;
    AnimTimeline& mc = archive.timeline("", 1);
    mc.frame(1, {Place(mc.texture("ov_bonus_coin", "coin"), Matrix::at(-60, -28)),
                 Place(mc.text("value_tf", value), Matrix::at(-30, -35)),
                 Place(mc.text("title_tf", title), Matrix::at(-285, -90))});
    mc.stopAt(1);
    const int frames = 80;
    AnimTimeline& label = archive.timeline("StreakBonusAnimation", frames);
    int part = label.clip(mc, "mc");
    for (int f = 1; f <= frames; ++f) {
        const double in = std::min(1.0, (f - 1) / 14.0);
        const double fade = f > frames - 20 ? (f - (frames - 20)) / 20.0 : 0;
        const double s = pop(in);
        label.frame(f, {Place(part, Matrix::scaled(s, s, 0, -40 * fade), std::min(1.0, in * 2) * (1 - fade))});
    }
    label.stopAt(frames);
}

// The hint markers: a frame that pulses around the card to play (and, in
// another colour, around the card it goes onto), looping.
void hintMarkers(AnimArchive& archive) {
    const int frames = 48;
    for (const auto& [linkage, region] : {std::pair<const char*, const char*>{"CardLearningSelection", "ov_hint_glow"},
                                          std::pair<const char*, const char*>{"DeckCardLearningSelection", "ov_hint_glow_deck"}}) {
        AnimTimeline& t = archive.timeline(linkage, frames);
        int glowPart = t.texture(region);
        for (int f = 1; f <= frames; ++f) {
            const double p = (f - 1) / double(frames);
            const double pulse = 0.5 + 0.5 * std::sin(p * 2 * M_PI);
            t.frame(f, {Place(glowPart, centred(80, 104, 0, 0, 1 + 0.04 * pulse), 0.55 + 0.45 * pulse)});
        }
    }
}

}  // namespace

void makeOverlay(Output& out) {
    AtlasBuilder atlas("game_overlay");
    atlas.add("ov_big_coin", bigCoin(360));
    atlas.add("ov_rays", rays(kRaysSize / kRaysScale));
    atlas.add("ov_glow", glow(kGlowSize / kGlowScale, Rgb{0xFFD86A}, 0.55));
    atlas.add("ov_glow_big", glow(kGlowBigSize / kGlowScale, Rgb{0xFFE9A0}, 0.5));
    atlas.add("ov_counter_plate", plate(360, 92));
    atlas.add("ov_btn_green", buttons::drawPlate(Rgb{0x3FAE3A}, 340, 96, buttons::State::Out));
    atlas.add("ov_btn_orange", buttons::drawPlate(Rgb{0xF08A1C}, 420, 96, buttons::State::Out));
    atlas.add("ov_spark", spark(40));
    atlas.add("ov_hero_up", hero(520, 700, true));
    atlas.add("ov_good_game", goodGame(900, 140));
    atlas.add("ov_ribbon_win", ribbon(1040, 180, Rgb{0xD23A3A}));
    atlas.add("ov_ribbon_title", ribbon(620, 110, Rgb{0x2F7FD0}));
    atlas.add("ov_ribbon_title_long", ribbon(860, 110, Rgb{0x2F7FD0}));
    for (int mood = 0; mood < 3; ++mood) atlas.add("ov_cham_" + std::to_string(mood), mascot(360, 420, mood));
    atlas.add("ov_lesson_panel", lessonPanel(640, 360));
    atlas.add("ov_btn_green_lesson", buttons::drawPlate(Rgb{0x3FAE3A}, 300, 84, buttons::State::Out));
    atlas.add("ov_btn_orange_lesson", buttons::drawPlate(Rgb{0xF08A1C}, 220, 70, buttons::State::Out));
    atlas.add("ov_btn_orange_lesson_wide", buttons::drawPlate(Rgb{0xF08A1C}, 270, 70, buttons::State::Out));
    atlas.add("ov_banner_plate", bannerPlate(kBannerWidth, kBannerHeight, Rgb{0x3B6FB8}, Rgb{0x1E3A6E}, Rgb{0xF2C14E}));
    atlas.add("ov_banner_plate_totem", bannerPlate(kBannerWidth, kBannerHeight, Rgb{0x8A5A2E}, Rgb{0x4A2C14}, Rgb{0xE8C070}));
    atlas.add("ov_lesson_card", lessonCardPicture(120, 168));
    atlas.add("ov_bonus_coin", bigCoin(48));
    atlas.add("ov_hint_glow", cardGlow(80, 104, Rgb{0xFFE14A}));
    atlas.add("ov_hint_glow_deck", cardGlow(80, 104, Rgb{0x7FE0FF}));
    const char* kinds[] = {"SealedCard", "HunterCard", "TimerCard", "RemoverCard", "LockedCard"};
    const uint32_t colors[] = {0x4CA84C, 0xC0503A, 0xD08A20, 0x6A5AC8, 0x7A7A8A};
    for (int i = 0; i < 5; ++i) atlas.add(std::string("ov_emblem_") + kinds[i], emblem(80, Rgb{colors[i]}, i));
    AtlasFiles files = atlas.build();
    AnimArchive archive("game_overlay", 60);
    archive.useAtlas(files);
    winBigCoin(archive);
    winGirl(archive);
    gameEndChameleon(archive);
    learningChameleon(archive);
    titleClip(archive, "BonusCardAnimationOverlay", 620, "ov_ribbon_title");
    titleClip(archive, "BonusCardAnimationLongLabelOverlay", 860, "ov_ribbon_title_long");
    lessonCard(archive);
    learningTextBanner(archive, "GameLearningTextOverlay", "ov_banner_plate");
    learningTextBanner(archive, "TotemGameLearningTextOverlay", "ov_banner_plate_totem");
    streakEffects(archive);
    hintMarkers(archive);
    for (const char* kind : kinds) learningAnimation(archive, kind, std::string("ov_emblem_") + kind);
    writeArchive(out, archive);
}

}  // namespace content::art
