// The sale dialogs: the starter pack "SaleStarterPackDialog", the flash sale
// "FlashSaleDialog", the offer to players who never paid "SpecialOfferDialog"
// and the lucky-card sale "LuckyCardSaleDialog". Drawn for a 1920 x 1080 screen.
#include "art/Art.h"
#include "art/DialogKit.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace content::art {

namespace {

using namespace kit;

CanvasPtr drawSalePanel(int width, int height, Rgb top, Rgb bottom) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 4, 10, width - 8, height - 12, 48);
    setColor(cr, Rgb{0x000000}, 0.3);
    cairo_fill(cr);
    roundedRect(cr, 2, 2, width - 4, height - 10, 48);
    fillVertical(cr, 0, height, top, bottom, true);
    cairo_set_line_width(cr, 8);
    setColor(cr, Rgb{0xF2C14A});
    cairo_stroke(cr);
    roundedRect(cr, 26, 26, width - 52, height - 62, 30);
    setColor(cr, Rgb{0xFFFFFF}, 0.12);
    cairo_fill(cr);
    return c;
}

CanvasPtr drawChest(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double s = size;
    roundedRect(cr, s * 0.1, s * 0.4, s * 0.8, s * 0.5, s * 0.06);
    fillVertical(cr, s * 0.4, s * 0.9, Rgb{0xB0703A}, Rgb{0x6A3B16}, true);
    setColor(cr, Rgb{0x3F230B});
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    roundedRect(cr, s * 0.08, s * 0.22, s * 0.84, s * 0.22, s * 0.08);
    fillVertical(cr, s * 0.22, s * 0.44, Rgb{0xC8843F}, Rgb{0x8A4F1E}, true);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_arc(cr, s * (0.25 + i * 0.12), s * 0.2 - (i % 2) * s * 0.05, s * 0.08, 0, 2 * M_PI);
        fillVertical(cr, s * 0.05, s * 0.3, Rgb{0xFFE27A}, Rgb{0xD89A18}, true);
        setColor(cr, Rgb{0x9A6508});
        cairo_set_line_width(cr, s * 0.015);
        cairo_stroke(cr);
    }
    return c;
}

CanvasPtr drawClover(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double s = size;
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2;
        cairo_arc(cr, s * 0.5 + std::cos(a) * s * 0.2, s * 0.45 + std::sin(a) * s * 0.2, s * 0.2, 0, 2 * M_PI);
        fillVertical(cr, 0, s, Rgb{0x7FD85A}, Rgb{0x2E8A22});
    }
    cairo_move_to(cr, s * 0.5, s * 0.5);
    cairo_line_to(cr, s * 0.6, s * 0.95);
    cairo_set_line_width(cr, s * 0.05);
    setColor(cr, Rgb{0x2E6B17});
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawBar(int width, int height, Rgb color) {
    CanvasPtr c = makeCanvas(width, height);
    roundedRect(c->cr(), 0, 0, width, height, height / 2.0);
    setColor(c->cr(), color);
    cairo_fill(c->cr());
    return c;
}

// Twelve soft wedges of light around the middle, fading out to the rim.
CanvasPtr drawRays(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double r = size / 2.0;
    cairo_pattern_t* fade = cairo_pattern_create_radial(r, r, r * 0.1, r, r, r);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 0.95, 0.7, 0.8);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 0.95, 0.7, 0);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 2 * M_PI / 12;
        cairo_move_to(cr, r, r);
        cairo_arc(cr, r, r, r, a - 0.11, a + 0.11);
        cairo_close_path(cr);
    }
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    return c;
}

// A four-pointed sparkle.
CanvasPtr drawStar(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double m = size / 2.0, in = size * 0.12;
    cairo_move_to(cr, m, 0);
    cairo_line_to(cr, m + in, m - in);
    cairo_line_to(cr, size, m);
    cairo_line_to(cr, m + in, m + in);
    cairo_line_to(cr, m, size);
    cairo_line_to(cr, m - in, m + in);
    cairo_line_to(cr, 0, m);
    cairo_line_to(cr, m - in, m - in);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xFFF4B0});
    cairo_fill(cr);
    return c;
}

TextFieldSpec field(double width, double height, double size, uint32_t color, bool multiline = false) {
    TextFieldSpec spec;
    spec.width = width;
    spec.height = height;
    spec.size = size;
    spec.color = color;
    spec.multiline = multiline;
    return spec;
}

void growIn(AnimTimeline& dialog, const std::vector<int>& parts, int frames) {
    for (int f = 1; f <= frames; ++f) {
        const double p = (f - 1) / double(frames - 1);
        const double s = p < 0.7 ? 0.8 + 0.27 * (p / 0.7) : 1.07 - 0.07 * ((p - 0.7) / 0.3);
        std::vector<Place> places;
        for (int part : parts) places.emplace_back(part, Matrix::scaled(s, s), std::min(1.0, 0.2 + 2 * p));
        dialog.frame(f, places);
    }
    dialog.stopAt(frames);
}

// A clip of `frames` frames that turns the rays (centred on its origin) by one
// wedge, so that looping it turns them without a jump.
AnimTimeline& raysClip(AnimArchive& archive, double scale, int frames = 60) {
    AnimTimeline& rays = archive.timeline("", frames);
    const int part = rays.texture("sd_rays");
    for (int f = 1; f <= frames; ++f) {
        const double a = (f - 1) * (2 * M_PI / 12) / frames;
        rays.frame(f, {Place(part, Matrix::rotated(a, 0, 0, scale).after(Matrix::at(-260, -260)), 0.7)});
    }
    return rays;
}

// Coins bursting out of the middle and fading, once over `frames` frames.
AnimTimeline& coinSplash(AnimArchive& archive, int frames = 14) {
    AnimTimeline& splash = archive.timeline("", frames);
    std::vector<int> coins;
    for (int i = 0; i < 6; ++i) coins.push_back(splash.texture("sd_coin"));
    for (int f = 1; f <= frames; ++f) {
        const double p = (f - 1) / double(frames - 1);
        std::vector<Place> places;
        for (int i = 0; i < 6; ++i) {
            const double a = -M_PI / 2 + (i - 2.5) * 0.45;
            const double d = 40 + 150 * p;
            places.emplace_back(coins[std::size_t(i)], Matrix::at(std::cos(a) * d - 24, std::sin(a) * d - 24 + 120 * p * p),
                                1 - p);
        }
        splash.frame(f, places);
    }
    splash.stopAt(frames);
    return splash;
}

// A sparkle that swells and fades over `frames` frames.
AnimTimeline& sparkle(AnimArchive& archive, int frames = 20) {
    AnimTimeline& t = archive.timeline("", frames);
    const int star = t.texture("sd_star");
    for (int f = 1; f <= frames; ++f) {
        const double p = std::sin(M_PI * (f - 1) / (frames - 1));
        const double k = 0.3 + 0.9 * p;
        t.frame(f, {Place(star, Matrix::scaled(k, k).after(Matrix::at(-20, -20)), p)});
    }
    return t;
}

}  // namespace

void makeSales(Output& out) {
    const int w = 1200, h = 860;
    AtlasBuilder atlas("sale_dialogs");
    addKitPictures(atlas);
    // The panels are kept as small pieces that stretch back to their size
    // (their gradients run down them, their middles are the same across).
    std::map<std::string, Stretchable> panels;
    for (const auto& [name, top, bottom] : {std::tuple{"sd_panel_starter", 0x3A7BD5u, 0x1E3F8Au},
                                            std::tuple{"sd_panel_flash", 0xE0522Eu, 0x8A1E12u},
                                            std::tuple{"sd_panel_offer", 0x8A4FD0u, 0x43207Au},
                                            std::tuple{"sd_panel_lucky", 0x3FAF5Au, 0x1E6A2Eu}})
        panels[name] = addStretchable(atlas, name, drawSalePanel(w, h, Rgb{top}, Rgb{bottom}), 72, 72, (h - 144) / 8);
    atlas.add("sd_chest", drawChest(300));
    atlas.add("sd_clover", drawClover(220));
    atlas.add("sd_slot", drawBar(150, 150, Rgb{0xFFFFFF}));
    atlas.add("sd_red_line", drawBar(100, 6, Rgb{0xFF3A2A}));
    atlas.add("sd_plate", drawBar(520, 90, Rgb{0x000000}));
    atlas.add("sd_rays", drawRays(520));
    atlas.add("sd_star", drawStar(40));
    atlas.add("sd_coin", drawPlainCoin(48));
    AtlasFiles files = atlas.build();

    AnimArchive archive("sale_dialogs", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive, 760, 52);
    const uint32_t light = 0xFFF6D8, gold = 0xFFD34A;
    const int showFrames = 18;
    for (const auto& [name, piece] : panels) useStretchable(archive, piece);
    auto panel = [&](AnimTimeline& t, const char* picture) {
        return Place(t.texture(picture, "panel"), panels.at(picture).at(-w / 2.0, -h / 2.0));
    };
    // A booster slot: its placeholder `content`, replaced by the booster's picture.
    AnimTimeline& slot = archive.timeline("", 1);
    slot.frame(1, {Place(slot.texture("sd_slot", "content"), Matrix::at(-75, -75), 0.25)});

    // ---- Starter pack ----
    {
        AnimTimeline& coins = archive.timeline("", 1);
        coins.frame(1, {Place(coins.text("tf", field(500, 60, 44, gold)), Matrix::at(-250, -30))});
        AnimTimeline& multiplier = archive.timeline("", 1);
        multiplier.frame(1, {Place(multiplier.text("tf", field(120, 56, 44, light)), Matrix::at(-60, -28))});
        // The boosters slide in, then from "Idle" the multiplier pulses.
        const int boosterIn = 8, boosterFrames = 32;
        AnimTimeline& boosters = archive.timeline("", boosterFrames);
        {
            const int b1 = boosters.clip(slot, "booster_1"), b2 = boosters.clip(slot, "booster_2"),
                      b3 = boosters.clip(slot, "booster_3"), m = boosters.clip(multiplier, "multiplier");
            for (int f = 1; f <= boosterFrames; ++f) {
                const double p = std::min(1.0, (f - 1) / double(boosterIn - 1));
                const double y = 40 * (1 - p);
                const double k = f <= boosterIn ? 1 : 1 + 0.08 * std::sin(2 * M_PI * (f - boosterIn - 1) / (boosterFrames - boosterIn));
                boosters.frame(f, {Place(b1, Matrix::at(-180, y), p), Place(b2, Matrix::at(0, y), p),
                                   Place(b3, Matrix::at(180, y), p), Place(m, Matrix::scaled(k, k, 320, y), p)});
            }
            boosters.sequence("Idle", boosterIn + 1, boosterFrames);
        }
        // The chest pops up with its coins splashing out, then from "Idle" it rocks gently.
        const int iconIn = 10, iconFrames = 40;
        AnimTimeline& splash = coinSplash(archive);
        AnimTimeline& icon = archive.timeline("", iconFrames);
        {
            const int chest = icon.texture("sd_chest"), coinsSplash = icon.clip(splash, "coins_splash");
            for (int f = 1; f <= iconFrames; ++f) {
                double k = 1, a = 0;
                if (f <= iconIn) {
                    const double p = (f - 1) / double(iconIn - 1);
                    k = p < 0.7 ? 0.3 + 0.85 * (p / 0.7) : 1.15 - 0.15 * ((p - 0.7) / 0.3);
                } else {
                    a = 0.04 * std::sin(2 * M_PI * (f - iconIn - 1) / (iconFrames - iconIn));
                }
                icon.frame(f, {Place(chest, Matrix::rotated(a, 0, 0, k).after(Matrix::at(-150, -150))),
                               Place(coinsSplash, Matrix::at(0, -60))});
            }
            icon.sequence("Idle", iconIn + 1, iconFrames);
        }
        AnimTimeline& rays = raysClip(archive, 1.2);
        // The content fades in behind the panel's texts; it rests on "shown".
        const int contentFrames = 12;
        AnimTimeline& content = archive.timeline("", contentFrames);
        {
            const int r = content.clip(rays, "rays"), i = content.clip(icon, "icon"), c = content.clip(coins, "coins"),
                      b = content.clip(boosters, "boosters");
            for (int f = 1; f <= contentFrames; ++f) {
                const double p = (f - 1) / double(contentFrames - 1);
                content.frame(f, {Place(r, Matrix::at(-300, -60), 0.8 * p), Place(i, Matrix::at(-300, -60)),
                                  Place(c, Matrix::at(150, -120 - 30 * (1 - p)), p), Place(b, Matrix::at(60, 60))});
            }
            content.stopAt(contentFrames);
            content.sequence("shown", contentFrames, contentFrames);
        }
        TextFieldSpec title = field(900, 80, 60, light);
        AnimTimeline& dialog = archive.timeline("SaleStarterPackDialog", showFrames);
        const std::vector<std::pair<int, Matrix>> parts{
            {dialog.clip(stretchedClip(archive, panels.at("sd_panel_starter")), "panel"), Matrix::at(-w / 2.0, -h / 2.0)},
            {dialog.text("title_tf", title), Matrix::at(-450, -h / 2.0 + 40)},
            {dialog.text("message_tf", field(900, 50, 34, light)), Matrix::at(-450, -h / 2.0 + 130)},
            {dialog.clip(content, "content"), Matrix::at(0, 0)},
            {dialog.text("old_tf", field(420, 50, 36, 0xDDDDDD)), Matrix::at(-210, 190)},
            {dialog.texture("sd_red_line", "red_line"), Matrix::at(-50, 212)},
            {dialog.text("discount_tf", field(300, 60, 44, gold)), Matrix::at(w / 2.0 - 330, -h / 2.0 + 40)},
            {dialog.clip(*k.button, "btn_confirm"), Matrix::at(0, 310)},
            {dialog.clip(*k.close, "close_btn"), Matrix::at(w / 2.0 - 40, -h / 2.0 + 40)}};
        for (int f = 1; f <= showFrames; ++f) {
            const double p = (f - 1) / double(showFrames - 1);
            const double s = p < 0.7 ? 0.8 + 0.27 * (p / 0.7) : 1.07 - 0.07 * ((p - 0.7) / 0.3);
            std::vector<Place> places;
            for (const auto& [part, at] : parts) places.emplace_back(part, Matrix::scaled(s, s).after(at), std::min(1.0, 0.2 + 2 * p));
            dialog.frame(f, places);
        }
        dialog.stopAt(showFrames);
        dialog.sequence("shown", showFrames, showFrames);
        dialog.bounds(-w / 2.0, -h / 2.0, w, h);
    }
    // ---- Flash sale ----
    {
        AnimTimeline& label = archive.timeline("", 1);
        label.frame(1, {Place(label.text("tf", field(900, 80, 60, light)), Matrix::at(-450, -40))});
        AnimTimeline& titleAnim = archive.timeline("", 14);
        {
            const int l = titleAnim.clip(label, "label");
            for (int f = 1; f <= 14; ++f) {
                const double p = (f - 1) / 13.0;
                const double y = p < 0.7 ? -80 * (1 - p / 0.7) : 10 * std::sin(M_PI * (p - 0.7) / 0.3);
                titleAnim.frame(f, {Place(l, Matrix::at(0, y), std::min(1.0, 2 * p))});
            }
            titleAnim.stopAt(14);
        }
        AnimTimeline& plate = archive.timeline("", 1);
        plate.frame(1, {Place(plate.texture("sd_plate"), Matrix::at(-260, -45), 0.35),
                        Place(plate.text("message_tf", field(500, 40, 30, light)), Matrix::at(-250, -42)),
                        Place(plate.text("time_tf", field(500, 46, 40, gold)), Matrix::at(-250, -4))});
        AnimTimeline& old = archive.timeline("", 1);
        old.frame(1, {Place(old.text("label_1", field(300, 40, 30, light)), Matrix::at(-150, -60)),
                      Place(old.text("label_2", field(300, 40, 30, light)), Matrix::at(-150, -20)),
                      Place(old.text("value", field(300, 50, 38, 0xDDDDDD)), Matrix::at(-150, 20))});
        const int partFrames = 14;
        // Each part of the top comes in on its own: the plate, the old price, the
        // chest's coins `coins_tf` (under the chest) and the pay button slide down.
        AnimTimeline& topAnim = archive.timeline("", partFrames);
        {
            const int pl = topAnim.clip(plate, "plate"), o = topAnim.clip(old, "old_price"),
                      b = topAnim.clip(*k.button, "btn_confirm"),
                      coins = topAnim.text("coins_tf", field(340, 56, 44, gold));
            for (int f = 1; f <= partFrames; ++f) {
                const double p = (f - 1) / double(partFrames - 1), y = -50 * (1 - p);
                topAnim.frame(f, {Place(pl, Matrix::at(0, -220 + y), p), Place(o, Matrix::at(300, 80 + y), p),
                                  Place(coins, Matrix::at(-420, 210 + y), p), Place(b, Matrix::at(0, 320), p)});
            }
            topAnim.stopAt(partFrames);
        }
        // The chest: a glint runs over its lid, again on every pass of the loop.
        const int chestFrames = 20;
        AnimTimeline& glint = sparkle(archive, chestFrames);
        AnimTimeline& chest = archive.timeline("", chestFrames);
        {
            const int box = chest.texture("sd_chest"), g = chest.clip(glint, "glint"),
                      splash = chest.texture("sd_slot", "coins_splash");
            for (int f = 1; f <= chestFrames; ++f) {
                const double p = (f - 1) / double(chestFrames - 1);
                chest.frame(f, {Place(box, Matrix::at(-150, -150)), Place(g, Matrix::at(-90 + 160 * p, -80)),
                                Place(splash, Matrix::at(-75, -200), 0.3)});
            }
        }
        // The chest drops in; from "Idle" it breathes (the dialog loops that part).
        const int dropFrames = 10, contentFrames = 34;
        AnimTimeline& contentAnim = archive.timeline("", contentFrames);
        {
            const int c = contentAnim.clip(chest, "chest");
            for (int f = 1; f <= contentFrames; ++f) {
                if (f <= dropFrames) {
                    const double p = (f - 1) / double(dropFrames - 1);
                    contentAnim.frame(f, {Place(c, Matrix::at(-250, 60 - 140 * (1 - p) * (1 - p)), p)});
                } else {
                    const double k = 1 + 0.03 * std::sin(2 * M_PI * (f - dropFrames - 1) / (contentFrames - dropFrames - 2));
                    contentAnim.frame(f, {Place(c, Matrix::scaled(k, k, -250, 60))});
                }
            }
            contentAnim.sequence("Idle", dropFrames + 1, contentFrames);
        }
        // The sale's badge spins in; its sparkles stop on their last frame.
        AnimTimeline& badgeSpark = sparkle(archive, 12);
        AnimTimeline& saleAnim = archive.timeline("", 20);
        {
            const int star = saleAnim.texture("sd_star"), s1 = saleAnim.clip(badgeSpark, "spark_1"),
                      s2 = saleAnim.clip(badgeSpark, "spark_2");
            for (int f = 1; f <= 20; ++f) {
                const double p = (f - 1) / 19.0;
                saleAnim.frame(f, {Place(star, Matrix::rotated(2 * M_PI * (1 - p), 0, 0, 0.5 + 2.5 * p).after(Matrix::at(-20, -20)), p),
                                   Place(s1, Matrix::at(-70, -40)), Place(s2, Matrix::at(60, 30))});
            }
            saleAnim.stopAt(20);
        }
        AnimTimeline& close = archive.timeline("", partFrames);
        {
            const int b = close.clip(*k.close, "close_btn");
            for (int f = 1; f <= partFrames; ++f) {
                const double p = (f - 1) / double(partFrames - 1);
                close.frame(f, {Place(b, Matrix::scaled(0.5 + 0.5 * p, 0.5 + 0.5 * p), p)});
            }
            close.stopAt(partFrames);
        }
        // The panel with a glow that swells behind it once.
        AnimTimeline& bg = archive.timeline("", showFrames);
        {
            const int pn = bg.texture("sd_panel_flash", "panel"), glow = bg.texture("sd_rays");
            for (int f = 1; f <= showFrames; ++f) {
                const double p = std::sin(M_PI * (f - 1) / (showFrames - 1));
                bg.frame(f, {Place(glow, Matrix::scaled(2.4, 1.6, -624, -416), 0.5 * p),
                             Place(pn, panels.at("sd_panel_flash").at(-w / 2.0, -h / 2.0))});
            }
            bg.stopAt(showFrames);
        }
        AnimTimeline& dialog = archive.timeline("FlashSaleDialog", showFrames);
        const int bgPart = dialog.clip(bg, "bgAnim"), contentPart = dialog.clip(contentAnim, "contentAnim"),
                  topPart = dialog.clip(topAnim, "topAnim"), titlePart = dialog.clip(titleAnim, "titleAnim"),
                  closePart = dialog.clip(close, "close_button"), salePart = dialog.clip(saleAnim, "saleAnim");
        for (int f = 1; f <= showFrames; ++f) {
            const double p = (f - 1) / double(showFrames - 1);
            const double s = p < 0.7 ? 0.8 + 0.27 * (p / 0.7) : 1.07 - 0.07 * ((p - 0.7) / 0.3);
            const double a = std::min(1.0, 0.2 + 2 * p);
            dialog.frame(f, {Place(bgPart, Matrix::scaled(s, s), a), Place(contentPart, Matrix::scaled(s, s), a),
                             Place(topPart, Matrix::scaled(s, s), a),
                             Place(titlePart, Matrix::scaled(s, s, 0, (-h / 2.0 + 80) * s), a),
                             Place(closePart, Matrix::scaled(s, s, (w / 2.0 - 40) * s, (-h / 2.0 + 40) * s), a),
                             Place(salePart, Matrix::scaled(s, s, (w / 2.0 - 160) * s, (-h / 2.0 + 150) * s), a)});
        }
        dialog.stopAt(showFrames);
        dialog.bounds(-w / 2.0, -h / 2.0, w, h);
    }
    // ---- The offer to players who never paid ----
    {
        // The chest idles from "idle": a little hop, played again and again.
        const int idleFrames = 30;
        AnimTimeline& icon = archive.timeline("", idleFrames);
        {
            const int chest = icon.texture("sd_chest");
            for (int f = 1; f <= idleFrames; ++f) {
                const double p = (f - 1) / double(idleFrames - 1);
                const double y = p < 0.4 ? -18 * std::sin(M_PI * p / 0.4) : 0;
                icon.frame(f, {Place(chest, Matrix::at(-150, -150 + y))});
            }
            icon.sequence("idle", 1, idleFrames);
        }
        AnimTimeline& rays = raysClip(archive, 1.1);
        auto content = [&](bool withBoosters) -> AnimTimeline& {
            // The content fades in, its slots from below.
            const int frames = 12;
            AnimTimeline& t = archive.timeline("", frames);
            const int r = t.clip(rays, "rays"), i = t.clip(icon, "icon"),
                      coins = t.text("coins_tf", field(400, 70, 56, gold));
            std::vector<int> slots;
            if (withBoosters)
                for (int n = 0; n < 3; ++n) slots.push_back(t.clip(slot, "booster_" + std::to_string(n + 1)));
            for (int f = 1; f <= frames; ++f) {
                const double p = (f - 1) / double(frames - 1);
                std::vector<Place> places{Place(r, Matrix::at(-270, -20), 0.8 * p), Place(i, Matrix::at(-270, -20), p),
                                          Place(coins, Matrix::at(-60, -150), p)};
                for (std::size_t n = 0; n < slots.size(); ++n)
                    places.emplace_back(slots[n], Matrix::at(-20 + double(n) * 170, 40 + 40 * (1 - p)), p);
                t.frame(f, places);
            }
            t.stopAt(frames);
            return t;
        };
        // The splash: a flash of light, then its coins burst out.
        auto splash = [&]() -> AnimTimeline& {
            AnimTimeline& coins = coinSplash(archive);
            const int frames = 10;
            AnimTimeline& t = archive.timeline("", frames);
            const int flash = t.texture("sd_rays"), c = t.clip(coins, "coins");
            for (int f = 1; f <= frames; ++f) {
                const double p = (f - 1) / double(frames - 1);
                t.frame(f, {Place(flash, Matrix::scaled(0.2 + 0.6 * p, 0.2 + 0.6 * p).after(Matrix::at(-260, -260)), 1 - p),
                            Place(c)});
            }
            t.stopAt(frames);
            return t;
        };
        AnimTimeline& content1 = content(true);
        AnimTimeline& content2 = content(false);
        AnimTimeline& old = archive.timeline("", 1);
        old.frame(1, {Place(old.text("tf", field(300, 40, 30, light)), Matrix::at(-150, -60)),
                      Place(old.text("tf_2", field(300, 40, 30, light)), Matrix::at(-150, -20)),
                      Place(old.text("tf_value", field(300, 50, 38, 0xDDDDDD)), Matrix::at(-150, 20))});
        AnimTimeline& anim = archive.timeline("", 2);
        const std::vector<Place> common{panel(anim, "sd_panel_offer"),
                                        Place(anim.text("title_tf", field(900, 80, 60, light)), Matrix::at(-450, -h / 2.0 + 40)),
                                        Place(anim.text("bonus_tf", field(300, 60, 44, gold)), Matrix::at(w / 2.0 - 330, -h / 2.0 + 130)),
                                        Place(anim.clip(old, "old_price"), Matrix::at(-380, 230)),
                                        Place(anim.clip(*k.button, "buy_btn"), Matrix::at(120, 310)),
                                        Place(anim.clip(*k.close, "close_btn"), Matrix::at(w / 2.0 - 40, -h / 2.0 + 40))};
        std::vector<Place> f1 = common, f2 = common;
        f1.emplace_back(anim.clip(content1, "content_1"), Matrix::at(0, 0));
        f2.emplace_back(anim.clip(content2, "content_2"), Matrix::at(0, 0));
        f1.emplace_back(anim.clip(splash(), "splash_1"), Matrix::at(-270, -20));
        f2.emplace_back(anim.clip(splash(), "splash_2"), Matrix::at(-270, -20));
        anim.frame(1, f1);
        anim.frame(2, f2);
        anim.stopAt(1);
        anim.stopAt(2);
        // A glow behind the panel that swells once.
        AnimTimeline& bg = archive.timeline("", showFrames);
        {
            const int glow = bg.texture("sd_rays");
            for (int f = 1; f <= showFrames; ++f) {
                const double p = std::sin(M_PI * (f - 1) / (showFrames - 1));
                bg.frame(f, {Place(glow, Matrix::scaled(2.4, 1.6, -624, -416), 0.5 * p)});
            }
            bg.stopAt(showFrames);
        }
        AnimTimeline& dialog = archive.timeline("SpecialOfferDialog", showFrames);
        growIn(dialog, {dialog.clip(bg, "bg"), dialog.clip(anim, "anim")}, showFrames);
        dialog.bounds(-w / 2.0, -h / 2.0, w, h);
    }
    // ---- Lucky card sale ----
    {
        AnimTimeline& label = archive.timeline("", 1);
        label.frame(1, {Place(label.text("tf", field(300, 50, 40, gold)), Matrix::at(-150, -25))});
        AnimTimeline& timer = archive.timeline("", 1);
        timer.frame(1, {Place(timer.texture("sd_plate"), Matrix::scaled(0.6, 0.7, -156, -32), 0.35),
                        Place(timer.clip(label, "label"))});
        AnimTimeline& factorLabel = archive.timeline("", 1);
        factorLabel.frame(1, {Place(factorLabel.text("tf", field(240, 110, 96, gold)), Matrix::at(-120, -55))});
        AnimTimeline& factor = archive.timeline("", 1);
        factor.frame(1, {Place(factor.clip(factorLabel, "label"))});
        AnimTimeline& view = archive.timeline("", 1);
        view.frame(1, {panel(view, "sd_panel_lucky"),
                       Place(view.texture("sd_clover"), Matrix::at(-480, -260)),
                       Place(view.text("desc1_tf", field(700, 100, 40, light, true)), Matrix::at(-220, -280)),
                       Place(view.text("desc2_tf", field(900, 120, 36, light, true)), Matrix::at(-450, 60)),
                       Place(view.clip(factor, "factor"), Matrix::at(120, -70)),
                       Place(view.clip(timer, "timer"), Matrix::at(0, 220)),
                       Place(view.clip(*k.button, "btn_confirm"), Matrix::at(0, 320)),
                       Place(view.clip(*k.close, "btn_close"), Matrix::at(w / 2.0 - 40, -h / 2.0 + 40))});
        AnimTimeline& dialog = archive.timeline("LuckyCardSaleDialog", showFrames);
        growIn(dialog, {dialog.clip(view, "view")}, showFrames);
        dialog.bounds(-w / 2.0, -h / 2.0, w, h);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
