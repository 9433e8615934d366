// The dialogs on the road of a level: the start-level dialog with its stars
// and booster slots, the booster icons, the no-turns dialog with its bonus
// cards and play-on button, the wild card and the lesson arrow.
#include "art/Art.h"
#include "art/Buttons.h"
#include "art/DialogKit.h"
#include "core/Fonts.h"

#include <cmath>

namespace content::art {

namespace {

using namespace kit;

CanvasPtr drawStar(int size, bool filled) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double cx = size / 2.0, cy = size / 2.0 + size * 0.03;
    auto path = [&](double outer, double inner) {
        for (int i = 0; i < 10; ++i) {
            double a = -M_PI / 2 + i * M_PI / 5;
            double r = i % 2 ? inner : outer;
            if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path(size * 0.47, size * 0.22);
    if (filled) {
        fillVertical(cr, 0, size, Rgb{0xFFF08A}, Rgb{0xF0A51C}, true);
        cairo_set_line_width(cr, size * 0.05);
        setColor(cr, Rgb{0x9A5A06});
        cairo_stroke(cr);
        path(size * 0.25, size * 0.12);
        setColor(cr, Rgb{0xFFFFFF}, 0.45);
        cairo_fill(cr);
    } else {
        setColor(cr, Rgb{0x5A3414}, 0.45);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, size * 0.04);
        setColor(cr, Rgb{0x3F230B}, 0.6);
        cairo_stroke(cr);
    }
    return c;
}

// A rounded ribbon for the dialog's head, in the colour of its difficulty.
CanvasPtr drawHead(int width, int height, Rgb color) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 4, 8, width - 8, height - 10, height * 0.3);
    setColor(cr, color.darker(0.5));
    cairo_fill(cr);
    roundedRect(cr, 4, 2, width - 8, height - 12, height * 0.3);
    fillVertical(cr, 2, height - 10, color.lighter(0.2), color.darker(0.15), true);
    cairo_set_line_width(cr, 4);
    setColor(cr, color.darker(0.55));
    cairo_stroke(cr);
    roundedRect(cr, 18, 10, width - 36, (height - 12) * 0.35, height * 0.15);
    setColor(cr, Rgb{0xFFFFFF}, 0.18);
    cairo_fill(cr);
    return c;
}

CanvasPtr tinted(int width, int height, Rgb tint, double alpha) {
    CanvasPtr c = drawPanel(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 22, 22, width - 44, height - 52, 28);
    setColor(cr, tint, alpha);
    cairo_fill(cr);
    return c;
}

CanvasPtr drawSlot(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 6, size - 6, size - 8, size * 0.2);
    setColor(cr, Rgb{0x6A3B16}, 0.55);
    cairo_fill(cr);
    roundedRect(cr, 3, 3, size - 6, size - 10, size * 0.2);
    fillVertical(cr, 3, size - 7, Rgb{0xF9E7BD}, Rgb{0xE3C38A}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0xA47238});
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawBadge(int size, Rgb color, bool tick) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 2, 0, 2 * M_PI);
    fillVertical(cr, 0, size, color.lighter(0.25), color.darker(0.15), true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_stroke(cr);
    if (tick) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, size * 0.13);
        cairo_move_to(cr, size * 0.28, size * 0.52);
        cairo_line_to(cr, size * 0.44, size * 0.68);
        cairo_line_to(cr, size * 0.73, size * 0.34);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_stroke(cr);
    }
    return c;
}

// A booster's icon: a coloured gem with its sign.
CanvasPtr drawBoosterIcon(int size, Rgb color, const std::string& sign) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double cx = size / 2.0, cy = size / 2.0, r = size * 0.36;
    cairo_arc(cr, cx, cy + 4, r, 0, 2 * M_PI);
    setColor(cr, color.darker(0.55));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    Rgb hi = color.lighter(0.45), lo = color.darker(0.2);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r(), hi.g(), hi.b());
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r(), lo.g(), lo.b());
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 4);
    setColor(cr, color.darker(0.5));
    cairo_stroke(cr);
    TextStyle style;
    style.size = size * 0.34;
    style.color = 0xFFFFFF;
    style.strokeWidth = 3;
    style.strokeColor = color.darker(0.55).value;
    drawTextCentered(cr, sign, cx, cy, style);
    return c;
}

// A bonus card as the no-turns offer shows it.
CanvasPtr drawBonusCard(int width, int height, Rgb color, const std::string& sign) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 5, width - 6, height - 6, 14);
    setColor(cr, Rgb{0x000000}, 0.3);
    cairo_fill(cr);
    roundedRect(cr, 2, 2, width - 6, height - 6, 14);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x8A8A8A});
    cairo_stroke(cr);
    roundedRect(cr, 12, 12, width - 26, height - 26, 10);
    fillVertical(cr, 12, height - 14, color.lighter(0.3), color.darker(0.1));
    TextStyle style;
    style.size = height * 0.34;
    style.color = 0xFFFFFF;
    style.strokeWidth = 3;
    style.strokeColor = color.darker(0.5).value;
    drawTextCentered(cr, sign, width / 2.0 - 2, height / 2.0, style);
    return c;
}

struct BoosterLook {
    const char* id;
    uint32_t color;
    const char* sign;
};
const BoosterLook kBoosters[] = {
    {"MagicEye", 0x7A5BD6, "\u25C9"},        {"MoreTime", 0x2F86D6, "+t"},
    {"StreakDoubler", 0xE0602A, "x2"},       {"FlipOver", 0x33A6A0, "\u21BB"},
    {"SealedCardRemover", 0xC23A7A, "S"},    {"HunterVictimCardRemover", 0x6B8E23, "H"},
    {"TimerCardRemover", 0x444A55, "B"},     {"RemoverCardRemover", 0xB5651D, "R"},
    {"LockedCardRemover", 0xC9A227, "L"},
};

struct BonusLook {
    const char* type;
    uint32_t color;
    const char* sign;
};
const BonusLook kBonuses[] = {
    {"add_cards", 0x2F86D6, "+5"},      {"wild_card", 0x9A4FD1, "\u2605"},  {"random_card", 0x6D7A8C, "?"},
    {"hurricane_card", 0x36A3D9, "@"},  {"black_hurricane_card", 0x333333, "@"},
    {"red_hurricane_card", 0xD6453B, "@"}, {"golden_card", 0xE0A91A, "$"}, {"flower_card", 0xE86FA8, "\u273F"},
};

}  // namespace

void makeDialogViews(Output& out) {
    const int panelW = 900, panelH = 820;
    AtlasBuilder atlas("dialog_views");
    addKitPictures(atlas);
    // The panels are kept as small pieces that stretch back to their size (the
    // gradients run down them, their middles are the same across).
    const Stretchable normalPanel =
        addStretchable(atlas, "sl_panel_normal", drawPanel(panelW, panelH), 64, 64, (panelH - 128) / 8);
    const Stretchable hardPanel = addStretchable(atlas, "sl_panel_hard", tinted(panelW, panelH, Rgb{0xE8452F}, 0.12),
                                                 64, 64, (panelH - 128) / 8);
    atlas.add("sl_head_normal", drawHead(640, 190, Rgb{0x2F86D6}));
    atlas.add("sl_head_hard", drawHead(640, 190, Rgb{0xD6453B}));
    atlas.add("sl_star", drawStar(120, true));
    atlas.add("sl_star_empty", drawStar(120, false));
    atlas.add("sl_slot", drawSlot(180));
    atlas.add("sl_tick", drawBadge(62, Rgb{0x52B43F}, true));
    atlas.add("sl_count", drawBadge(62, Rgb{0xF08A24}, false));
    const Stretchable plate = addStretchable(atlas, "sl_plate", drawPanel(760, 250), 64, 64, (250 - 128) / 8);
    atlas.add("sl_transparent", makeCanvas(4, 4), false);
    for (const BoosterLook& b : kBoosters) atlas.add(std::string("icon_") + b.id, drawBoosterIcon(180, Rgb{b.color}, b.sign));
    for (const BonusLook& b : kBonuses) atlas.add(std::string("bonus_") + b.type, drawBonusCard(150, 210, Rgb{b.color}, b.sign));
    const Stretchable noTurnsPanel = addStretchable(atlas, "nt_panel", drawPanel(1000, 760), 64, 64, (760 - 128) / 8);
    atlas.add("nt_btn_play", buttons::drawPlate(Rgb{0x52B43F}, 580, 100, buttons::State::Out));
    atlas.add("nt_coin", [] {
        CanvasPtr c = makeCanvas(56, 56);
        cairo_t* cr = c->cr();
        cairo_arc(cr, 28, 28, 26, 0, 2 * M_PI);
        fillVertical(cr, 0, 56, Rgb{0xFFE27A}, Rgb{0xD89A18}, true);
        cairo_set_line_width(cr, 3);
        setColor(cr, Rgb{0x9A6508});
        cairo_stroke(cr);
        return c;
    }());
    AtlasFiles files = atlas.build();

    AnimArchive archive("dialog_views", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive, 560, 48);

    // Booster icons, one clip each, centred on their origin.
    for (const BoosterLook& b : kBoosters) {
        AnimTimeline& icon = archive.timeline(std::string(b.id) + "BoosterIcon", 1);
        icon.frame(1, {Place(icon.texture(std::string("icon_") + b.id), Matrix::at(-90, -90))});
        icon.bounds(-90, -90, 180, 180);
    }

    // ---- The start-level dialog -------------------------------------------------
    {
        AnimTimeline& bg = archive.timeline("", 2);
        useStretchable(archive, normalPanel);
        useStretchable(archive, hardPanel);
        bg.frame(1, {Place(bg.texture("sl_panel_normal"), normalPanel.at(-panelW / 2.0, -panelH / 2.0))});
        bg.frame(2, {Place(bg.texture("sl_panel_hard"), hardPanel.at(-panelW / 2.0, -panelH / 2.0))});
        bg.stopAt(1);
        bg.stopAt(2);
        bg.sequence("normal", 1, 1);
        bg.sequence("hard", 2, 2);

        AnimTimeline& headBg = archive.timeline("", 2);
        headBg.frame(1, {Place(headBg.texture("sl_head_normal"), Matrix::at(-320, -95))});
        headBg.frame(2, {Place(headBg.texture("sl_head_hard"), Matrix::at(-320, -95))});
        headBg.stopAt(1);
        headBg.stopAt(2);
        headBg.sequence("normal", 1, 1);
        headBg.sequence("hard", 2, 2);

        // Three stars over the head: the empty places always, the won stars pop in.
        const int starFrames = 20;
        AnimTimeline& stars = archive.timeline("", starFrames);
        int empties[3], filled[3];
        const double sx[3] = {-150, 0, 150}, sy[3] = {20, -10, 20}, ss[3] = {0.8, 1.0, 0.8};
        for (int i = 0; i < 3; ++i) {
            empties[i] = stars.texture("sl_star_empty");
            filled[i] = stars.texture("sl_star", "star_" + std::to_string(i + 1));
        }
        for (int f = 1; f <= starFrames; ++f) {
            std::vector<Place> places;
            for (int i = 0; i < 3; ++i)
                places.emplace_back(empties[i], Matrix::scaled(ss[i], ss[i], sx[i] - 60 * ss[i], sy[i] - 60 * ss[i]));
            for (int i = 0; i < 3; ++i) {
                // Each star bounces in a little after the one before it.
                double p = std::clamp((f - 1 - i * 4) / 10.0, 0.0, 1.0);
                double pop = f == 1 ? 1.0 : (p < 0.6 ? 0.4 + p : 1.0 + 0.15 * std::sin((p - 0.6) / 0.4 * M_PI));
                double s = ss[i] * pop;
                places.emplace_back(filled[i], Matrix::scaled(s, s, sx[i] - 60 * s, sy[i] - 60 * s));
            }
            stars.frame(f, places);
        }
        stars.stopAt(starFrames);

        AnimTimeline& head = archive.timeline("", 1);
        TextFieldSpec caption = bodyText(560, 50, 36, false);
        caption.color = 0xFFFFFF;
        caption.text = "Level";
        TextFieldSpec number = bodyText(560, 90, 76, false);
        number.color = 0xFFFFFF;
        number.text.assign(1, '1');
        TextFieldSpec hard = bodyText(560, 50, 36, false);
        hard.color = 0xFFE27A;
        hard.text = "Hard level";
        head.frame(1, {Place(head.clip(headBg, "bg")), Place(head.text("tf__start_level_dialog_title", caption), Matrix::at(-280, -80)),
                       Place(head.text("level_tf", number), Matrix::at(-280, -40)),
                       Place(head.text("hard_level_tf", hard), Matrix::at(-280, 36)),
                       Place(head.clip(stars, "stars"), Matrix::at(0, 160))});

        AnimTimeline& messageContent = archive.timeline("", 1);
        messageContent.frame(1, {Place(messageContent.text("tf", bodyText(700, 100, 36)), Matrix::at(-350, -50))});
        AnimTimeline& message = archive.timeline("", 1);
        message.frame(1, {Place(message.clip(messageContent, "content"))});

        // A booster slot: the plate, the icon's holder and the badge (tick or count).
        AnimTimeline& check = archive.timeline("", 2);
        TextFieldSpec count = bodyText(62, 44, 34, false);
        count.color = 0xFFFFFF;
        int countText = check.text("tf", count);
        check.frame(1, {Place(check.texture("sl_tick"), Matrix::at(-31, -31))});
        check.frame(2, {Place(check.texture("sl_count"), Matrix::at(-31, -31)), Place(countText, Matrix::at(-31, -22))});
        check.stopAt(1);
        check.stopAt(2);
        AnimTimeline& holder = archive.timeline("", 1);
        holder.frame(1, {Place(holder.texture("sl_transparent"), Matrix::at(-2, -2), 0.01)});
        AnimTimeline& slotContent = archive.timeline("", 1);
        slotContent.frame(1, {Place(slotContent.texture("sl_slot", "bg"), Matrix::at(-90, -90)),
                              Place(slotContent.clip(holder, "container")),
                              Place(slotContent.clip(check, "check"), Matrix::at(62, 62))});
        AnimTimeline& slot = archive.timeline("", 3);
        int slotInner = slot.clip(slotContent, "content");
        slot.frame(1, {Place(slotInner)});
        slot.frame(2, {Place(slotInner, Matrix::scaled(1.04, 1.04))});
        slot.frame(3, {Place(slotInner, Matrix::at(0, 3))});
        for (int f = 1; f <= 3; ++f) slot.stopAt(f);
        slot.bounds(-90, -90, 180, 180);

        AnimTimeline& boostersClip = archive.timeline("", 1);
        TextFieldSpec choose = bodyText(700, 50, 36, false);
        choose.text = "Choose boosters";
        useStretchable(archive, plate);
        boostersClip.frame(1, {Place(boostersClip.texture("sl_plate"), plate.at(-380, -125)),
                               Place(boostersClip.text("tf__start_level_dialog_boosters", choose), Matrix::at(-350, -112)),
                               Place(boostersClip.clip(slot, "btn_booster_1"), Matrix::at(-230, 20)),
                               Place(boostersClip.clip(slot, "btn_booster_2"), Matrix::at(0, 20)),
                               Place(boostersClip.clip(slot, "btn_booster_3"), Matrix::at(230, 20))});

        // The dialog rises into place by its frame "shown", then rests.
        const int showFrames = 20;
        AnimTimeline& t = archive.timeline("StartLevelDialogShort", showFrames + 1);
        int bgPart = t.clip(bg, "bg");
        int headPart = t.clip(head, "head");
        int messagePart = t.clip(message, "message");
        int boostersPart = t.clip(boostersClip, "boosters");
        int playPart = t.clip(*k.button, "btn_play");
        int closePart = t.clip(*k.close, "close_btn");
        for (int f = 1; f <= showFrames + 1; ++f) {
            double p = std::min(1.0, (f - 1) / double(showFrames - 1));
            double s = p < 0.7 ? 0.8 + 0.27 * (p / 0.7) : 1.07 - 0.07 * ((p - 0.7) / 0.3);
            double a = std::min(1.0, 0.2 + 2 * p);
            Matrix m = Matrix::scaled(s, s);
            t.frame(f, {Place(bgPart, m, a), Place(headPart, m.after(Matrix::at(0, -panelH / 2.0 + 15)), a),
                        Place(messagePart, m.after(Matrix::at(0, -85)), a),
                        Place(boostersPart, m.after(Matrix::at(0, 75)), a),
                        Place(playPart, m.after(Matrix::scaled(1.25, 1.25, 0, panelH / 2.0 - 95)), a),
                        Place(closePart, m.after(Matrix::at(panelW / 2.0 - 40, -panelH / 2.0 + 40)), a)});
        }
        t.sequence("shown", showFrames, showFrames + 1);
        t.stopAt(showFrames + 1);
        t.bounds(-panelW / 2.0, -panelH / 2.0 - 80, panelW, panelH + 80);

    }

    // ---- The no-turns dialog ----------------------------------------------------
    {
        // The dialog's own large wild card: the card clip "WildCard" is the
        // field's, at the field's size.
        AnimTimeline& wild = archive.timeline("NoTurnsWildCard", 1);
        TextFieldSpec wildLabel = bodyText(130, 40, 28, false);
        wildLabel.color = 0xFFFFFF;
        wild.frame(1, {Place(wild.texture("bonus_wild_card"), Matrix::at(-75, -105)),
                       Place(wild.text("tf__wild_card_label", wildLabel), Matrix::at(-65, 50))});

        // A card slot: one labelled frame per bonus type, and the emitter the card flies from.
        const int bonusCount = static_cast<int>(sizeof(kBonuses) / sizeof(kBonuses[0]));
        AnimTimeline& card = archive.timeline("", bonusCount);
        int emitter = card.texture("sl_transparent", "card_emitter");
        for (int i = 0; i < bonusCount; ++i) {
            int picture = card.texture(std::string("bonus_") + kBonuses[i].type);
            // The wild card is drawn by its own clip, added over the slot.
            std::vector<Place> places{Place(emitter, Matrix::scaled(10, 10, -20, -20))};
            if (std::string(kBonuses[i].type) != "wild_card") places.emplace_back(picture, Matrix::at(-75, -105));
            card.frame(i + 1, places);
            card.stopAt(i + 1);
            card.sequence(kBonuses[i].type, i + 1, i + 1);
        }

        // The bonus view: extra cards and up to two bonus cards.
        const char* views[] = {"add_cards", "one_bonus", "some_bonuses", "add_cards_one_bonus", "add_cards_some_bonuses"};
        AnimTimeline& bonuses = archive.timeline("", 5);
        int deck = bonuses.texture("bonus_add_cards");
        int c1 = bonuses.clip(card, "card_1");
        int c2 = bonuses.clip(card, "card_2");
        TextFieldSpec plus = bodyText(60, 70, 60, false);
        plus.text.assign(1, '+');
        int plusText = bonuses.text("", plus);
        const std::vector<std::vector<Place>> layouts = {
            {Place(deck, Matrix::at(-75, -105))},
            {Place(c1, Matrix::at(0, 0))},
            {Place(c1, Matrix::at(-95, 0)), Place(c2, Matrix::at(95, 0))},
            {Place(deck, Matrix::at(-170, -105)), Place(plusText, Matrix::at(-30, -40)), Place(c1, Matrix::at(100, 0))},
            {Place(deck, Matrix::at(-265, -105)), Place(plusText, Matrix::at(-125, -40)), Place(c1, Matrix::at(5, 0)),
             Place(c2, Matrix::at(185, 0))},
        };
        for (int i = 0; i < 5; ++i) {
            bonuses.frame(i + 1, layouts[i]);
            bonuses.stopAt(i + 1);
            bonuses.sequence(views[i], i + 1, i + 1);
        }

        // The play-on button: a price row (frame 1) or one label (frame 2) over the plate.
        AnimTimeline& price = archive.timeline("", 1);
        TextFieldSpec priceLabel = bodyText(300, 56, 36, false);
        priceLabel.color = 0xFFFFFF;
        priceLabel.align = "left";
        TextFieldSpec amount = priceLabel;
        amount.width = 160;
        price.frame(1, {Place(price.text("label", priceLabel)), Place(price.texture("nt_coin", "coin"), Matrix::at(0, 0)),
                        Place(price.text("amount", amount))});
        AnimTimeline& playContent = archive.timeline("", 2);
        int plate = playContent.texture("nt_btn_play", "bg");
        TextFieldSpec single = bodyText(520, 56, 40, false);
        single.color = 0xFFFFFF;
        playContent.frame(1, {Place(plate, Matrix::at(-290, -50)), Place(playContent.clip(price, "price"), Matrix::at(-290, -35))});
        playContent.frame(2, {Place(plate, Matrix::at(-290, -50)), Place(playContent.text("label", single), Matrix::at(-260, -32))});
        playContent.stopAt(1);
        playContent.stopAt(2);
        AnimTimeline& playOn = archive.timeline("", 3);
        int playInner = playOn.clip(playContent, "content");
        playOn.frame(1, {Place(playInner)});
        playOn.frame(2, {Place(playInner, Matrix::scaled(1.03, 1.03))});
        playOn.frame(3, {Place(playInner, Matrix::at(0, 3))});
        for (int f = 1; f <= 3; ++f) playOn.stopAt(f);
        playOn.bounds(-290, -50, 580, 100);

        const int showFrames = 18;
        AnimTimeline& view = archive.timeline("", showFrames);
        TextFieldSpec left = bodyText(420, 56, 36, false);
        left.align = "right";
        TextFieldSpec leftValue = bodyText(160, 56, 44, false);
        leftValue.align = "left";
        leftValue.color = 0xC0392B;
        int panel = view.clip(stretchedClip(archive, noTurnsPanel));
        int ribbon = view.texture("kit_ribbon");
        int title = view.clip(*k.title, "title");
        int leftText = view.text("cards_left_tf", left);
        int leftNumber = view.text("cards_left_value", leftValue);
        int bonusView = view.clip(bonuses, "bonuses");
        int confirm = view.clip(playOn, "confirm_btn");
        int close = view.clip(*k.close, "close_btn");
        for (int f = 1; f <= showFrames; ++f) {
            double p = (f - 1) / double(showFrames - 1);
            double s = p < 0.7 ? 0.8 + 0.27 * (p / 0.7) : 1.07 - 0.07 * ((p - 0.7) / 0.3);
            Matrix m = Matrix::scaled(s, s);
            double a = std::min(1.0, 0.2 + 2 * p);
            view.frame(f, {Place(panel, m.after(Matrix::at(-500, -380)), a), Place(ribbon, m.after(Matrix::at(-410, -390)), a),
                           Place(title, m.after(Matrix::at(0, -380 + 38)), a),
                           Place(leftText, m.after(Matrix::at(-430, -250)), a),
                           Place(leftNumber, m.after(Matrix::at(10, -252)), a),
                           Place(bonusView, m.after(Matrix::at(0, -30)), a),
                           Place(confirm, m.after(Matrix::at(0, 250)), a),
                           Place(close, m.after(Matrix::at(460, -340)), a)});
        }
        view.stopAt(showFrames);
        AnimTimeline& dialog = archive.timeline("NoTurnsDialog", showFrames);
        int v = dialog.clip(view, "view");
        for (int f = 1; f <= showFrames; ++f) dialog.frame(f, {Place(v)});
        dialog.stopAt(showFrames);
        dialog.bounds(-500, -380, 1000, 760);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
