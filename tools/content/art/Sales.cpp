// The sale dialogs: the starter pack "SaleStarterPackDialog", the flash sale
// "FlashSaleDialog", the offer to players who never paid "SpecialOfferDialog"
// and the lucky-card sale "LuckyCardSaleDialog". Drawn for a 1920 x 1080 screen.
#include "art/Art.h"
#include "art/DialogKit.h"

#include <cmath>
#include <string>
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

}  // namespace

void makeSales(Output& out) {
    const int w = 1200, h = 860;
    AtlasBuilder atlas("sale_dialogs");
    addKitPictures(atlas);
    atlas.add("sd_panel_starter", drawSalePanel(w, h, Rgb{0x3A7BD5}, Rgb{0x1E3F8A}));
    atlas.add("sd_panel_flash", drawSalePanel(w, h, Rgb{0xE0522E}, Rgb{0x8A1E12}));
    atlas.add("sd_panel_offer", drawSalePanel(w, h, Rgb{0x8A4FD0}, Rgb{0x43207A}));
    atlas.add("sd_panel_lucky", drawSalePanel(w, h, Rgb{0x3FAF5A}, Rgb{0x1E6A2E}));
    atlas.add("sd_chest", drawChest(300));
    atlas.add("sd_clover", drawClover(220));
    atlas.add("sd_slot", drawBar(150, 150, Rgb{0xFFFFFF}));
    atlas.add("sd_red_line", drawBar(100, 6, Rgb{0xFF3A2A}));
    atlas.add("sd_plate", drawBar(520, 90, Rgb{0x000000}));
    AtlasFiles files = atlas.build();

    AnimArchive archive("sale_dialogs", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive, 760, 52);
    const uint32_t light = 0xFFF6D8, gold = 0xFFD34A;
    const int showFrames = 18;
    auto panel = [&](AnimTimeline& t, const char* picture) { return Place(t.texture(picture), Matrix::at(-w / 2.0, -h / 2.0)); };
    // A booster slot: its placeholder `content`, replaced by the booster's picture.
    AnimTimeline& slot = archive.timeline("", 1);
    slot.frame(1, {Place(slot.texture("sd_slot", "content"), Matrix::at(-75, -75), 0.25)});

    // ---- Starter pack ----
    {
        AnimTimeline& coins = archive.timeline("", 1);
        coins.frame(1, {Place(coins.text("tf", field(500, 60, 44, gold)), Matrix::at(-250, -30))});
        AnimTimeline& multiplier = archive.timeline("", 1);
        multiplier.frame(1, {Place(multiplier.text("tf", field(120, 56, 44, light)), Matrix::at(-60, -28))});
        AnimTimeline& boosters = archive.timeline("", 1);
        boosters.frame(1, {Place(boosters.clip(slot, "booster_1"), Matrix::at(-180, 0)),
                           Place(boosters.clip(slot, "booster_2"), Matrix::at(0, 0)),
                           Place(boosters.clip(slot, "booster_3"), Matrix::at(180, 0)),
                           Place(boosters.clip(multiplier, "multiplier"), Matrix::at(320, 0))});
        AnimTimeline& icon = archive.timeline("", 1);
        icon.frame(1, {Place(icon.texture("sd_chest"), Matrix::at(-150, -150))});
        AnimTimeline& content = archive.timeline("", 1);
        content.frame(1, {Place(content.clip(icon, "icon"), Matrix::at(-300, -60)),
                          Place(content.clip(coins, "coins"), Matrix::at(150, -120)),
                          Place(content.clip(boosters, "boosters"), Matrix::at(60, 60))});
        TextFieldSpec title = field(900, 80, 60, light);
        AnimTimeline& dialog = archive.timeline("SaleStarterPackDialog", showFrames);
        const std::vector<std::pair<int, Matrix>> parts{
            {dialog.texture("sd_panel_starter"), Matrix::at(-w / 2.0, -h / 2.0)},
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
        AnimTimeline& titleAnim = archive.timeline("", 1);
        titleAnim.frame(1, {Place(titleAnim.clip(label, "label"))});
        AnimTimeline& plate = archive.timeline("", 1);
        plate.frame(1, {Place(plate.texture("sd_plate"), Matrix::at(-260, -45), 0.35),
                        Place(plate.text("message_tf", field(500, 40, 30, light)), Matrix::at(-250, -42)),
                        Place(plate.text("time_tf", field(500, 46, 40, gold)), Matrix::at(-250, -4))});
        AnimTimeline& old = archive.timeline("", 1);
        old.frame(1, {Place(old.text("label_1", field(300, 40, 30, light)), Matrix::at(-150, -60)),
                      Place(old.text("label_2", field(300, 40, 30, light)), Matrix::at(-150, -20)),
                      Place(old.text("value", field(300, 50, 38, 0xDDDDDD)), Matrix::at(-150, 20))});
        AnimTimeline& topAnim = archive.timeline("", 1);
        topAnim.frame(1, {Place(topAnim.clip(plate, "plate"), Matrix::at(0, -220)),
                          Place(topAnim.clip(old, "old_price"), Matrix::at(300, 80)),
                          Place(topAnim.clip(*k.button, "btn_confirm"), Matrix::at(0, 320))});
        AnimTimeline& chest = archive.timeline("", 1);
        chest.frame(1, {Place(chest.texture("sd_chest"), Matrix::at(-150, -150)),
                        Place(chest.texture("sd_slot", "coins_splash"), Matrix::at(-75, -200), 0.3)});
        AnimTimeline& contentAnim = archive.timeline("", 3);
        const int c = contentAnim.clip(chest, "chest");
        contentAnim.frame(1, {Place(c, Matrix::at(-250, 60))});
        contentAnim.frame(2, {Place(c, Matrix::scaled(1.03, 1.03, -255, 57))});
        contentAnim.frame(3, {Place(c, Matrix::at(-250, 60))});
        contentAnim.sequence("Idle", 1, 1);
        AnimTimeline& close = archive.timeline("", 1);
        close.frame(1, {Place(close.clip(*k.close, "close_btn"))});
        AnimTimeline& bg = archive.timeline("", 1);
        bg.frame(1, {panel(bg, "sd_panel_flash")});
        AnimTimeline& dialog = archive.timeline("FlashSaleDialog", showFrames);
        const int bgPart = dialog.clip(bg, "bgAnim"), contentPart = dialog.clip(contentAnim, "contentAnim"),
                  topPart = dialog.clip(topAnim, "topAnim"), titlePart = dialog.clip(titleAnim, "titleAnim"),
                  closePart = dialog.clip(close, "close_button");
        for (int f = 1; f <= showFrames; ++f) {
            const double p = (f - 1) / double(showFrames - 1);
            const double s = p < 0.7 ? 0.8 + 0.27 * (p / 0.7) : 1.07 - 0.07 * ((p - 0.7) / 0.3);
            const double a = std::min(1.0, 0.2 + 2 * p);
            dialog.frame(f, {Place(bgPart, Matrix::scaled(s, s), a), Place(contentPart, Matrix::scaled(s, s), a),
                             Place(topPart, Matrix::scaled(s, s), a),
                             Place(titlePart, Matrix::scaled(s, s, 0, (-h / 2.0 + 80) * s), a),
                             Place(closePart, Matrix::scaled(s, s, (w / 2.0 - 40) * s, (-h / 2.0 + 40) * s), a)});
        }
        dialog.stopAt(showFrames);
        dialog.bounds(-w / 2.0, -h / 2.0, w, h);
    }
    // ---- The offer to players who never paid ----
    {
        auto content = [&](bool withBoosters) -> AnimTimeline& {
            AnimTimeline& t = archive.timeline("", 1);
            std::vector<Place> places{Place(t.texture("sd_chest"), Matrix::at(-420, -170)),
                                      Place(t.text("coins_tf", field(400, 70, 56, gold)), Matrix::at(-60, -150))};
            if (withBoosters)
                for (int i = 0; i < 3; ++i)
                    places.emplace_back(t.clip(slot, "booster_" + std::to_string(i + 1)), Matrix::at(-20 + i * 170, 40));
            t.frame(1, places);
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
        anim.frame(1, f1);
        anim.frame(2, f2);
        anim.stopAt(1);
        anim.stopAt(2);
        AnimTimeline& dialog = archive.timeline("SpecialOfferDialog", showFrames);
        growIn(dialog, {dialog.clip(anim, "anim")}, showFrames);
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
