// The shop's art: the coin shop "MarketDialog" with its six pack slots and its
// mascot "MarketDialogChamAnimation", and the more-coins and more-lives prompt
// "MoreCoinsDialog" (one frame each) with its hint "ChamMoreLives". Drawn for
// a 1920 x 1080 screen.
#include "art/Art.h"
#include "art/Buttons.h"
#include "art/DialogKit.h"

#include <cmath>
#include <string>
#include <vector>

namespace content::art {

namespace {

using namespace kit;

// A pack slot's plate: a light card with a golden rim.
CanvasPtr drawSlot(int width, int height, Rgb top, Rgb bottom) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 6, width - 6, height - 8, 26);
    setColor(cr, Rgb{0x000000}, 0.25);
    cairo_fill(cr);
    roundedRect(cr, 3, 3, width - 6, height - 10, 26);
    fillVertical(cr, 0, height, top, bottom, true);
    cairo_set_line_width(cr, 5);
    setColor(cr, Rgb{0xC8962C});
    cairo_stroke(cr);
    return c;
}

// A plate for a text: a price, a badge, a ribbon.
CanvasPtr drawPlate(int width, int height, Rgb top, Rgb bottom, Rgb rim) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 2, 2, width - 4, height - 4, height / 2.0 - 2);
    fillVertical(cr, 0, height, top, bottom, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, rim);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawLine(int width, int height, Rgb color) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_rectangle(c->cr(), 0, 0, width, height);
    setColor(c->cr(), color);
    cairo_fill(c->cr());
    return c;
}

// The shop's chameleon: a round green body with big eyes, holding a coin.
CanvasPtr drawMascot(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double s = size;
    cairo_arc(cr, s * 0.5, s * 0.62, s * 0.34, 0, 2 * M_PI);
    fillVertical(cr, s * 0.28, s * 0.96, Rgb{0x8FD14F}, Rgb{0x3F8F22});
    cairo_arc(cr, s * 0.5, s * 0.66, s * 0.14, 0, 2 * M_PI * 0.85);
    cairo_set_line_width(cr, s * 0.03);
    setColor(cr, Rgb{0x2E6B17});
    cairo_stroke(cr);
    for (double x : {0.36, 0.64}) {
        cairo_arc(cr, s * x, s * 0.32, s * 0.11, 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_fill_preserve(cr);
        setColor(cr, Rgb{0x2E6B17});
        cairo_set_line_width(cr, s * 0.02);
        cairo_stroke(cr);
        cairo_arc(cr, s * (x + 0.02), s * 0.33, s * 0.045, 0, 2 * M_PI);
        setColor(cr, Rgb{0x1A1A1A});
        cairo_fill(cr);
    }
    cairo_arc(cr, s * 0.8, s * 0.7, s * 0.11, 0, 2 * M_PI);
    fillVertical(cr, s * 0.59, s * 0.81, Rgb{0xFFE27A}, Rgb{0xD89A18}, true);
    setColor(cr, Rgb{0x9A6508});
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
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

// A three-state button over a content clip (out, over, pressed).
AnimTimeline& stateButton(AnimArchive& archive, AnimTimeline& content, double width, double height) {
    AnimTimeline& b = archive.timeline("", 3);
    int inner = b.clip(content, "content");
    b.frame(1, {Place(inner)});
    b.frame(2, {Place(inner, Matrix::scaled(1.03, 1.03))});
    b.frame(3, {Place(inner, Matrix::at(0, 3))});
    for (int f = 1; f <= 3; ++f) b.stopAt(f);
    b.bounds(-width / 2, -height / 2, width, height);
    return b;
}

// The dialog grows past its size and settles (18 frames, 0.3 s).
void growIn(AnimTimeline& dialog, int part, int frames) {
    for (int f = 1; f <= frames; ++f) {
        double p = (f - 1) / double(frames - 1);
        double s = p < 0.7 ? 0.8 + 0.27 * (p / 0.7) : 1.07 - 0.07 * ((p - 0.7) / 0.3);
        dialog.frame(f, {Place(part, Matrix::scaled(s, s), std::min(1.0, 0.2 + 2 * p))});
    }
    dialog.stopAt(frames);
}

}  // namespace

void makeMarket(Output& out) {
    const int panelW = 1500, panelH = 880;
    const int smallW = 320, smallH = 380, bigW = 640, bigH = 250;
    AtlasBuilder atlas("market_dialogs");
    addKitPictures(atlas);
    // The panel is kept as a small piece that stretches back to its size (and to the smaller dialogs').
    const Stretchable panel = addStretchable(atlas, "mk_panel", drawPanel(panelW, panelH), 64, 64, (panelH - 128) / 8);
    atlas.add("mk_slot_small", drawSlot(smallW, smallH, Rgb{0xFFFDF2}, Rgb{0xF3DFAE}));
    atlas.add("mk_slot_big", drawSlot(bigW, bigH, Rgb{0xFFF6D8}, Rgb{0xF0C878}));
    atlas.add("mk_coin", drawPlainCoin(64));
    atlas.add("mk_coin_small", drawPlainCoin(44));
    atlas.add("mk_heart", drawLifeHeart(90));
    atlas.add("mk_price", drawPlate(260, 70, Rgb{0x7DD45A}, Rgb{0x3E9A2C}, Rgb{0x2A6B1C}));
    atlas.add("mk_badge", drawPlate(150, 56, Rgb{0xFF9A3C}, Rgb{0xD9531E}, Rgb{0x8A2E0E}));
    atlas.add("mk_ribbon_best", drawPlate(150, 48, Rgb{0x5AB4F0}, Rgb{0x2A6FC0}, Rgb{0x1A4A88}));
    atlas.add("mk_ribbon_popular", drawPlate(150, 48, Rgb{0xF05A8C}, Rgb{0xB02A5A}, Rgb{0x7A1A3A}));
    atlas.add("mk_strike", drawLine(100, 4, Rgb{0xD6302A}));
    atlas.add("mk_mascot", drawMascot(300));
    atlas.add("mk_time_bg", drawPlate(300, 60, Rgb{0x6A4A2A}, Rgb{0x4A2E16}, Rgb{0x2E1A0A}));
    atlas.add("mk_notification", drawPlate(44, 44, Rgb{0xFF5A4A}, Rgb{0xC0201A}, Rgb{0x7A100A}));
    atlas.add("mk_shade", drawLine(8, 8, Rgb{0x000000}));
    AtlasFiles files = atlas.build();

    AnimArchive archive("market_dialogs", 60, 1920, 1080);
    archive.useAtlas(files);
    useStretchable(archive, panel);
    Kit k = makeKit(archive, 760, 52);
    const uint32_t brown = 0x5A3414;

    // ---- The shop ----------------------------------------------------------------
    // A heap of coins that grows with the slot: frame n holds n coins.
    AnimTimeline& gold = archive.timeline("", 6);
    coinHeapFrames(gold, "mk_coin");
    AnimTimeline& old = archive.timeline("", 1);
    old.frame(1, {Place(old.text("count", field(240, 44, 30, 0x8A6A4A)), Matrix::at(-120, 0)),
                  Place(old.texture("mk_strike", "line"), Matrix::at(-50, 22))});
    auto ribbon = [&](const char* picture, const char* key, const char* text) -> AnimTimeline& {
        AnimTimeline& r = archive.timeline("", 1);
        TextFieldSpec spec = field(140, 36, 24, 0xFFFFFF);
        spec.text = text;
        r.frame(1, {Place(r.texture(picture)), Place(r.text(std::string("tf__") + key, spec), Matrix::at(5, 6))});
        return r;
    };
    AnimTimeline& best = ribbon("mk_ribbon_best", "market_dialog_best_value", "Best value");
    AnimTimeline& popular = ribbon("mk_ribbon_popular", "market_dialog_popular", "Popular");
    // The per-cent badge: a plate with its `label`.
    AnimTimeline& badge = archive.timeline("", 1);
    badge.frame(1, {Place(badge.texture("mk_badge")),
                    Place(badge.text("label", field(140, 44, 30, 0xFFFFFF)), Matrix::at(5, 6))});
    AnimTimeline& price = archive.timeline("", 1);
    price.frame(1, {Place(price.texture("mk_price")),
                    Place(price.text("label", field(250, 46, 34, 0xFFFFFF)), Matrix::at(5, 12))});
    AnimTimeline& small = archive.timeline("", 1);
    small.frame(1, {Place(small.texture("mk_slot_small"), Matrix::at(-smallW / 2.0, -smallH / 2.0)),
                    Place(small.clip(gold, "gold_icon"), Matrix::at(0, -60)),
                    Place(small.text("count", field(280, 60, 46, brown)), Matrix::at(-140, 0)),
                    Place(small.clip(old, "old"), Matrix::at(0, 53)),
                    Place(small.texture("mk_price"), Matrix::at(-130, 110)),
                    Place(small.text("price", field(250, 46, 34, 0xFFFFFF)), Matrix::at(-125, 122)),
                    Place(small.clip(badge, "bonus"), Matrix::at(10, -smallH / 2.0 + 10)),
                    Place(small.clip(best, "best_value"), Matrix::at(-smallW / 2.0 + 10, -smallH / 2.0 + 14)),
                    Place(small.clip(popular, "popular"), Matrix::at(-smallW / 2.0 + 10, -smallH / 2.0 + 14))});
    small.bounds(-smallW / 2.0, -smallH / 2.0, smallW, smallH);
    AnimTimeline& big = archive.timeline("", 1);
    big.frame(1, {Place(big.texture("mk_slot_big"), Matrix::at(-bigW / 2.0, -bigH / 2.0)),
                  Place(big.clip(gold, "gold_icon"), Matrix::scaled(1.2, 1.2, -190, 40)),
                  Place(big.text("count", field(320, 60, 50, brown)), Matrix::at(-60, -90)),
                  Place(big.clip(old, "old"), Matrix::at(100, -30)),
                  Place(big.texture("mk_price"), Matrix::at(-30, 40)),
                  Place(big.text("price", field(250, 46, 34, 0xFFFFFF)), Matrix::at(-25, 52)),
                  Place(big.clip(badge, "bonus"), Matrix::at(bigW / 2.0 - 170, -bigH / 2.0 + 10)),
                  Place(big.clip(best, "best_value"), Matrix::at(-bigW / 2.0 + 14, -bigH / 2.0 + 12)),
                  Place(big.clip(popular, "popular"), Matrix::at(-bigW / 2.0 + 14, -bigH / 2.0 + 12))});
    big.bounds(-bigW / 2.0, -bigH / 2.0, bigW, bigH);

    AnimTimeline& shop = archive.timeline("", 1);
    {
        TextFieldSpec title = field(900, 70, 54, 0xFFF2C8);
        std::vector<Place> places{Place(shop.texture("mk_panel", "bg"), panel.at(-panelW / 2.0, -panelH / 2.0)),
                                  Place(shop.texture("kit_ribbon"), Matrix::at(-410, -panelH / 2.0 - 10)),
                                  Place(shop.text("title", title), Matrix::at(-450, -panelH / 2.0 + 2))};
        for (int i = 0; i < 4; ++i)
            places.emplace_back(shop.clip(small, "slot_" + std::to_string(i)), Matrix::at(-510 + i * 340, -150));
        for (int i = 0; i < 2; ++i)
            places.emplace_back(shop.clip(big, "slot_" + std::to_string(4 + i)), Matrix::at(-340 + i * 680, 260));
        places.emplace_back(shop.clip(*k.close, "btn_close"), Matrix::at(panelW / 2.0 - 40, -panelH / 2.0 + 40));
        shop.frame(1, places);
    }
    const int showFrames = 18;
    AnimTimeline& market = archive.timeline("MarketDialog", showFrames);
    // Below the common HUD's plates along the top of the screen.
    {
        const int part = market.clip(shop, "field");
        for (int f = 1; f <= showFrames; ++f) {
            const double p = (f - 1) / double(showFrames - 1);
            const double s = p < 0.7 ? 0.8 + 0.27 * (p / 0.7) : 1.07 - 0.07 * ((p - 0.7) / 0.3);
            market.frame(f, {Place(part, Matrix::scaled(s, s, 0, 60), std::min(1.0, 0.2 + 2 * p))});
        }
        market.stopAt(showFrames);
    }
    market.bounds(-panelW / 2.0, -panelH / 2.0 + 60, panelW, panelH);

    // The mascot rises from the bottom edge (its origin) in 20 frames.
    {
        AnimTimeline& mascot = archive.timeline("MarketDialogChamAnimation", 20);
        int body = mascot.texture("mk_mascot");
        for (int f = 1; f <= 20; ++f) {
            const double p = (f - 1) / 19.0;
            mascot.frame(f, {Place(body, Matrix::at(-760, -280 + 300 * (1 - p) * (1 - p)))});
        }
        mascot.stopAt(20);
        mascot.bounds(-760, -300, 300, 300);
    }

    // ---- The more-coins and more-lives prompt --------------------------------------
    {
        // The buy button: a green plate, the price and a coin.
        AnimTimeline& buyContent = archive.timeline("", 1);
        buyContent.frame(1, {Place(buyContent.texture("kit_btn_green"), Matrix::at(-150, -50)),
                             Place(buyContent.text("price", field(200, 56, 40, 0xFFFFFF)), Matrix::at(-130, -30)),
                             Place(buyContent.texture("mk_coin_small", "coin"), Matrix::at(70, -22))});
        AnimTimeline& buyButton = stateButton(archive, buyContent, 300, 100);
        // The claim button: the bonus amount on a green plate.
        AnimTimeline& claimContent = archive.timeline("", 1);
        claimContent.frame(1, {Place(claimContent.texture("kit_btn_green"), Matrix::at(-150, -50)),
                               Place(claimContent.text("label", field(260, 56, 40, 0xFFFFFF)), Matrix::at(-130, -30))});
        AnimTimeline& claimButton = stateButton(archive, claimContent, 300, 100);

        AnimTimeline& bonus = archive.timeline("", 1);
        bonus.frame(1, {Place(bonus.text("label", field(600, 90, 34, brown, true)), Matrix::at(-300, -120)),
                        Place(bonus.texture("mk_time_bg", "time_bg"), Matrix::at(-150, -10)),
                        Place(bonus.text("time", field(280, 50, 38, 0xFFFFFF)), Matrix::at(-140, -6)),
                        Place(bonus.clip(claimButton, "btn_confirm"), Matrix::at(0, 20)),
                        Place(bonus.texture("mk_notification", "notification"), Matrix::at(120, -40))});
        auto social = [&](bool lives) -> AnimTimeline& {
            AnimTimeline& s = archive.timeline("", 1);
            TextFieldSpec caption = field(300, 50, 34, brown);
            caption.text = lives ? "Ask friends" : "Gifts";
            std::vector<Place> places{Place(s.texture(lives ? "mk_heart" : "mk_coin"), Matrix::at(-45, -150)),
                                      Place(s.clip(*k.button, "btn_ask"), Matrix::at(0, 40))};
            if (!lives) places.emplace_back(s.text("count", field(300, 56, 40, brown)), Matrix::at(-150, -70));
            s.frame(1, places);
            return s;
        };
        auto buy = [&](bool lives) -> AnimTimeline& {
            AnimTimeline& b = archive.timeline("", 1);
            std::vector<Place> places{Place(b.texture(lives ? "mk_heart" : "mk_coin"), Matrix::at(-45, -150)),
                                      Place(b.clip(buyButton, "btn_buy"), Matrix::at(0, 40))};
            if (lives) places.emplace_back(b.text("count", field(200, 60, 46, brown)), Matrix::at(-100, -60));
            b.frame(1, places);
            return b;
        };
        AnimTimeline& socialCoins = social(false);
        AnimTimeline& socialLives = social(true);
        AnimTimeline& buyCoins = buy(false);
        AnimTimeline& buyLives = buy(true);
        AnimTimeline& titleClip = archive.timeline("", 1);
        titleClip.frame(1, {Place(titleClip.text("tf__more_coins_dialog_header", field(760, 70, 52, 0xFFF2C8)),
                                  Matrix::at(-380, -35))});
        const int w = 1100, h = 820;
        AnimTimeline& view = archive.timeline("", 2);
        const std::vector<Place> common{Place(view.texture("mk_panel"), panel.over(-w / 2.0, -h / 2.0, w, h)),
                                        Place(view.texture("kit_ribbon"), Matrix::at(-410, -h / 2.0 - 10)),
                                        Place(view.clip(titleClip, "title"), Matrix::at(0, -h / 2.0 + 38)),
                                        Place(view.clip(bonus, "bonus"), Matrix::at(0, -170)),
                                        Place(view.clip(*k.close, "btn_close"), Matrix::at(w / 2.0 - 40, -h / 2.0 + 40))};
        std::vector<Place> coins = common;
        coins.emplace_back(view.clip(socialCoins, "social_bonus_coins"), Matrix::at(-260, 200));
        coins.emplace_back(view.clip(buyCoins, "buy_coins"), Matrix::at(260, 200));
        std::vector<Place> lives = common;
        lives.emplace_back(view.text("tf__get_more_lives", field(900, 50, 34, brown)), Matrix::at(-450, -20));
        lives.emplace_back(view.clip(socialLives, "social_bonus_lives"), Matrix::at(-260, 200));
        lives.emplace_back(view.clip(buyLives, "buy_lives"), Matrix::at(260, 200));
        view.frame(1, coins);
        view.frame(2, lives);
        view.stopAt(1);
        view.stopAt(2);
        view.sequence("coins", 1, 1);
        view.sequence("lives", 2, 2);
        AnimTimeline& more = archive.timeline("MoreCoinsDialog", showFrames);
        growIn(more, more.clip(view, "view"), showFrames);
        more.bounds(-w / 2.0, -h / 2.0, w, h);

        // The free-refill hint: the mascot with a speech plate.
        AnimTimeline& message = archive.timeline("", 1);
        message.frame(1, {Place(message.texture("kit_btn_blue"), Matrix::scaled(1.6, 1.2, -240, -60)),
                          Place(message.text("tf__more_lives_dialog_free_description", field(440, 100, 30, 0xFFFFFF, true)),
                                Matrix::at(-220, -50))});
        AnimTimeline& hint = archive.timeline("ChamMoreLives", 12);
        int body = hint.texture("mk_mascot");
        int plate = hint.clip(message, "message");
        for (int f = 1; f <= 12; ++f) {
            const double p = (f - 1) / 11.0;
            hint.frame(f, {Place(body, Matrix::at(-150, 80 + 120 * (1 - p)), p),
                           Place(plate, Matrix::at(200, -20), p)});
        }
        hint.stopAt(12);
        hint.bounds(-150, -80, 600, 420);
    }
    writeArchive(out, archive);
}

CanvasPtr drawLifeHeart(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double s = size;
    cairo_move_to(cr, s * 0.5, s * 0.9);
    cairo_curve_to(cr, s * 0.05, s * 0.6, s * 0.02, s * 0.2, s * 0.28, s * 0.12);
    cairo_curve_to(cr, s * 0.42, s * 0.08, s * 0.5, s * 0.2, s * 0.5, s * 0.28);
    cairo_curve_to(cr, s * 0.5, s * 0.2, s * 0.58, s * 0.08, s * 0.72, s * 0.12);
    cairo_curve_to(cr, s * 0.98, s * 0.2, s * 0.95, s * 0.6, s * 0.5, s * 0.9);
    fillVertical(cr, 0, s, Rgb{0xFF6B6B}, Rgb{0xC0202E}, true);
    cairo_set_line_width(cr, s * 0.05);
    setColor(cr, Rgb{0x7A1018});
    cairo_stroke(cr);
    return c;
}

}  // namespace content::art
