// The social dialogs on the dialog kit's parchment: the notice that the game
// will count lives, the two-page dialog of the new lives and their balances,
// and the choice between this device's progress and the progress saved on the
// server. Drawn for a 1920 x 1080 screen.
#include "art/Art.h"
#include "art/Buttons.h"
#include "art/DialogKit.h"
#include "core/Fonts.h"

#include <cmath>

namespace content::art {

namespace {

using namespace kit;

constexpr int kSoonW = 1000, kSoonH = 620;
constexpr int kLivesW = 1240, kLivesH = 800;
constexpr int kRecoverW = 1400, kRecoverH = 860;
constexpr int kPreviewW = 500, kPreviewH = 240;
constexpr int kBalanceW = 460, kBalanceH = 250;
constexpr int kHeart = 150, kIcon = 64;

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_move_to(cr, cx, cy + s * 0.85);
    cairo_curve_to(cr, cx - s * 1.25, cy + s * 0.05, cx - s * 0.8, cy - s * 0.95, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.8, cy - s * 0.95, cx + s * 1.25, cy + s * 0.05, cx, cy + s * 0.85);
    cairo_close_path(cr);
}

CanvasPtr drawHeart(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    heartPath(cr, size / 2.0, size / 2.0 + size * 0.04, size * 0.9);
    fillVertical(cr, 0, size, Rgb{0xFF6B6B}, Rgb{0xB3122A}, true);
    cairo_set_line_width(cr, size * 0.05);
    setColor(cr, Rgb{0x6E0A18});
    cairo_stroke(cr);
    cairo_arc(cr, size * 0.36, size * 0.36, size * 0.08, 0, 2 * M_PI);
    setColor(cr, Rgb{0xFFFFFF}, 0.6);
    cairo_fill(cr);
    return c;
}

// A map pin with a level flag: the level row of a preview.
CanvasPtr drawLevelMark(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0, size * 0.44, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb{0x7FD3FF}, Rgb{0x1C6FB8}, true);
    cairo_set_line_width(cr, size * 0.06);
    setColor(cr, Rgb{0x0E3A66});
    cairo_stroke(cr);
    cairo_move_to(cr, size * 0.38, size * 0.22);
    cairo_line_to(cr, size * 0.38, size * 0.8);
    cairo_set_line_width(cr, size * 0.07);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_stroke(cr);
    cairo_move_to(cr, size * 0.4, size * 0.22);
    cairo_line_to(cr, size * 0.72, size * 0.34);
    cairo_line_to(cr, size * 0.4, size * 0.46);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xFFD447});
    cairo_fill(cr);
    return c;
}

// A sunken plate on the parchment for a preview or a balance.
CanvasPtr drawPlate(int width, int height, Rgb top, Rgb bottom) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 3, width - 6, height - 6, 24);
    fillVertical(cr, 3, height - 3, top, bottom, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0x9A6A32});
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawArrow(bool right, buttons::State state) {
    const int size = 110;
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double k = state == buttons::State::Over ? 1.06 : state == buttons::State::Pressed ? 0.94 : 1;
    cairo_translate(cr, size / 2.0, size / 2.0);
    cairo_scale(cr, right ? k : -k, k);
    cairo_move_to(cr, -26, -40);
    cairo_line_to(cr, 30, 0);
    cairo_line_to(cr, -26, 40);
    cairo_close_path(cr);
    fillVertical(cr, -40, 40, Rgb{0x9BE15D}, Rgb{0x3C8D1E}, true);
    cairo_set_line_width(cr, 5);
    setColor(cr, Rgb{0x1F4D0E});
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawArrowBg() {
    const int size = 130;
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 4, 0, 2 * M_PI);
    setColor(cr, Rgb{0x6A3B16}, 0.35);
    cairo_fill(cr);
    return c;
}

TextFieldSpec titleText(double width) {
    TextFieldSpec head = bodyText(width, 70, 52, false);
    head.color = 0xFFF2C8;
    return head;
}

// Grows past its size and settles, as the kit's dialogs do; the last frame stops.
void showFrames(AnimTimeline& root, int part, int frames, double width, double height) {
    for (int f = 1; f <= frames; ++f) {
        const double p = (f - 1) / double(frames - 1);
        const double s = p < 0.7 ? 0.75 + 0.3 * (p / 0.7) : 1.05 - 0.05 * ((p - 0.7) / 0.3);
        root.frame(f, {Place(part, Matrix::scaled(s, s), std::min(1.0, 0.2 + p * 2))});
    }
    root.stopAt(frames);
    root.bounds(-width / 2, -height / 2, width, height);
}

AnimTimeline& pictureButton(AnimArchive& archive, const std::string& prefix, double size) {
    AnimTimeline& button = archive.timeline("", 3);
    std::vector<int> contents;
    for (buttons::State s : {buttons::State::Out, buttons::State::Over, buttons::State::Pressed}) {
        AnimTimeline& content = archive.timeline("", 1);
        content.frame(1, {Place(content.texture(prefix + "_" + buttons::stateName(s)), Matrix::at(-size / 2, -size / 2))});
        contents.push_back(button.clip(content, "content"));
    }
    for (int f = 1; f <= 3; ++f) {
        button.frame(f, {Place(contents[std::size_t(f - 1)])});
        button.stopAt(f);
    }
    button.bounds(-size / 2, -size / 2, size, size);
    return button;
}

// The title ribbon with its text `title` centred on the origin's top.
std::vector<Place> ribbon(AnimTimeline& view, double top, int titleId) {
    return {Place(view.texture("kit_ribbon"), Matrix::at(-410, top - 10)), Place(titleId, Matrix::at(-380, top + 3))};
}

}  // namespace

void makeViralDialogs(Output& out) {
    AtlasBuilder atlas("viral_dialogs");
    addKitPictures(atlas);
    // The panels are kept as small pieces that stretch back to their size.
    const Stretchable soonPanel =
        addStretchable(atlas, "va_soon_panel", drawPanel(kSoonW, kSoonH), 64, 64, (kSoonH - 128) / 8);
    const Stretchable livesPanel =
        addStretchable(atlas, "va_lives_panel", drawPanel(kLivesW, kLivesH), 64, 64, (kLivesH - 128) / 8);
    const Stretchable recoverPanel =
        addStretchable(atlas, "va_recover_panel", drawPanel(kRecoverW, kRecoverH), 64, 64, (kRecoverH - 128) / 8);
    atlas.add("va_heart", drawHeart(kHeart));
    atlas.add("va_heart_small", drawHeart(kIcon));
    atlas.add("va_coin", drawPlainCoin(kIcon));
    atlas.add("va_level", drawLevelMark(kIcon));
    atlas.add("va_preview", drawPlate(kPreviewW, kPreviewH, Rgb{0xFFF1CF}, Rgb{0xE9CF95}));
    atlas.add("va_balance_old", drawPlate(kBalanceW, kBalanceH, Rgb{0xE8E1D4}, Rgb{0xC9BFAE}));
    atlas.add("va_balance_new", drawPlate(kBalanceW, kBalanceH, Rgb{0xFFF1CF}, Rgb{0xF2C96B}));
    atlas.add("va_arrow_bg", drawArrowBg());
    for (buttons::State s : {buttons::State::Out, buttons::State::Over, buttons::State::Pressed}) {
        const std::string state = buttons::stateName(s);
        atlas.add("va_next_" + state, drawArrow(true, s));
        atlas.add("va_prev_" + state, drawArrow(false, s));
    }
    AtlasFiles files = atlas.build();

    AnimArchive archive("viral_dialogs", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive);

    // --- the notice: the lives are coming ------------------------------------------
    {
        const double top = -kSoonH / 2.0;
        AnimTimeline& view = archive.timeline("", 1);
        useStretchable(archive, soonPanel);
        std::vector<Place> places{Place(view.texture("va_soon_panel", "bg"), soonPanel.at(-kSoonW / 2.0, top))};
        for (const Place& p : ribbon(view, top, view.text("title", titleText(760)))) places.push_back(p);
        places.push_back(Place(view.texture("va_heart"), Matrix::at(-kHeart / 2.0, top + 95)));
        places.push_back(Place(view.text("message", bodyText(820, 200, 34)), Matrix::at(-410, top + 260)));
        places.push_back(Place(view.clip(*k.button, "btn_confirm"), Matrix::at(0, kSoonH / 2.0 - 100)));
        places.push_back(Place(view.clip(*k.close, "btn_close"), Matrix::at(kSoonW / 2.0 - 40, top + 40)));
        view.frame(1, places);
        AnimTimeline& root = archive.timeline("LivesAnnouncementSoonDialog", 18);
        showFrames(root, root.clip(view, "view"), 18, kSoonW, kSoonH);
    }

    // --- the new lives: page 1 explains, page 2 shows the balances -----------------
    {
        const double top = -kLivesH / 2.0;
        AnimTimeline& content = archive.timeline("", 1);
        content.frame(1, {Place(content.text("desc_tf", bodyText(1000, 150, 32)), Matrix::at(-500, 0))});
        AnimTimeline& intro = archive.timeline("", 1);
        intro.frame(1, {Place(intro.texture("va_heart"), Matrix::at(-kHeart - 20, 0)),
                        Place(intro.texture("va_coin"), Matrix::at(40, 40))});
        auto balance = [&](bool fresh) -> AnimTimeline& {
            TextFieldSpec coins = bodyText(kBalanceW - 120, 70, 54, false);
            TextFieldSpec price = bodyText(kBalanceW - 40, 56, 36, false);
            AnimTimeline& b = archive.timeline("", 1);
            std::vector<Place> places{
                Place(b.texture(fresh ? "va_balance_new" : "va_balance_old"), Matrix::at(-kBalanceW / 2.0, 0)),
                Place(b.texture("va_coin"), Matrix::at(-kBalanceW / 2.0 + 24, 28)),
                Place(b.text("coins_tf", coins), Matrix::at(-kBalanceW / 2.0 + 100, 28)),
                Place(b.text("price_tf", price), Matrix::at(-kBalanceW / 2.0 + 20, 110))};
            if (fresh) {
                TextFieldSpec amount = bodyText(kBalanceW - 80, 50, 32, false);
                amount.color = 0x2E7D0F;
                AnimTimeline& bonus = archive.timeline("", 1);
                bonus.frame(1, {Place(bonus.text("amount_tf", amount), Matrix::at(-(kBalanceW - 80) / 2.0, 0))});
                places.push_back(Place(b.clip(bonus, "bonus"), Matrix::at(0, 180)));
            }
            b.frame(1, places);
            return b;
        };
        AnimTimeline& oldBalance = balance(false);
        AnimTimeline& newBalance = balance(true);
        AnimTimeline& next = pictureButton(archive, "va_next", 110);
        AnimTimeline& prev = pictureButton(archive, "va_prev", 110);
        TextFieldSpec label = bodyText(kBalanceW, 50, 34, false);
        AnimTimeline& view = archive.timeline("", 2);
        useStretchable(archive, livesPanel);
        const int bg = view.texture("va_lives_panel", "bg");
        const int title = view.text("title", titleText(760));
        const int introId = view.clip(intro, "intro");
        const int content1 = view.clip(content, "mc__content_1");
        const int content2 = view.clip(content, "mc__content_2");
        const int oldId = view.clip(oldBalance, "old_balance");
        const int newId = view.clip(newBalance, "new_balance");
        const int oldLabel = view.text("old_label", label), newLabel = view.text("new_label", label);
        const int nextBg = view.texture("va_arrow_bg", "next_bg"), prevBg = view.texture("va_arrow_bg", "prev_bg");
        const int nextBtn = view.clip(next, "btn_next"), prevBtn = view.clip(prev, "btn_prev");
        const int confirm = view.clip(*k.button, "btn_confirm"), convert = view.clip(*k.button, "btn_convert");
        const int close = view.clip(*k.close, "btn_close");
        auto common = [&](std::vector<Place> places) {
            std::vector<Place> all{Place(bg, livesPanel.at(-kLivesW / 2.0, top))};
            for (const Place& p : ribbon(view, top, title)) all.push_back(p);
            for (const Place& p : places) all.push_back(p);
            all.push_back(Place(prevBg, Matrix::at(-kLivesW / 2.0 - 30, -65)));
            all.push_back(Place(prevBtn, Matrix::at(-kLivesW / 2.0 + 35, 0)));
            all.push_back(Place(nextBg, Matrix::at(kLivesW / 2.0 - 100, -65)));
            all.push_back(Place(nextBtn, Matrix::at(kLivesW / 2.0 - 35, 0)));
            all.push_back(Place(confirm, Matrix::at(0, kLivesH / 2.0 - 100)));
            all.push_back(Place(convert, Matrix::at(0, kLivesH / 2.0 - 100)));
            all.push_back(Place(close, Matrix::at(kLivesW / 2.0 - 40, top + 40)));
            return all;
        };
        view.frame(1, common({Place(introId, Matrix::at(0, top + 120)), Place(content1, Matrix::at(0, 20)),
                              Place(content2, Matrix::at(0, 20))}));
        view.frame(2, common({Place(oldLabel, Matrix::at(-kBalanceW - 30, top + 125)),
                              Place(newLabel, Matrix::at(30, top + 125)),
                              Place(oldId, Matrix::at(-kBalanceW / 2.0 - 30, top + 175)),
                              Place(newId, Matrix::at(kBalanceW / 2.0 + 30, top + 175)),
                              Place(content1, Matrix::at(0, 60)), Place(content2, Matrix::at(0, 60))}));
        view.stopAt(1);
        view.stopAt(2);
        AnimTimeline& root = archive.timeline("NewLivesDialog", 18);
        showFrames(root, root.clip(view, "view"), 18, kLivesW, kLivesH);
    }

    // --- the progress recovery: this device's state or the saved one ---------------
    {
        const double top = -kRecoverH / 2.0;
        TextFieldSpec caption = bodyText(260, 50, 34, false);
        caption.align = "left";
        TextFieldSpec value = bodyText(160, 56, 42, false);
        value.align = "right";
        AnimTimeline& preview = archive.timeline("", 1);
        preview.frame(1, {Place(preview.texture("va_preview"), Matrix::at(-kPreviewW / 2.0, 0)),
                          Place(preview.texture("va_level"), Matrix::at(-kPreviewW / 2.0 + 24, 36)),
                          Place(preview.text("tf_1", caption), Matrix::at(-kPreviewW / 2.0 + 100, 42)),
                          Place(preview.text("tf_1_value", value), Matrix::at(kPreviewW / 2.0 - 184, 40)),
                          Place(preview.texture("va_coin"), Matrix::at(-kPreviewW / 2.0 + 24, 136)),
                          Place(preview.text("tf_2", caption), Matrix::at(-kPreviewW / 2.0 + 100, 142)),
                          Place(preview.text("tf_2_value", value), Matrix::at(kPreviewW / 2.0 - 184, 140))});
        TextFieldSpec warning = bodyText(1200, 60, 30);
        warning.color = 0xB3122A;
        AnimTimeline& textLayer = archive.timeline("", 1);
        textLayer.frame(1, {Place(textLayer.text("title", titleText(760)), Matrix::at(-380, top + 3)),
                            Place(textLayer.text("message", bodyText(1200, 110, 34)), Matrix::at(-600, top + 118)),
                            Place(textLayer.clip(preview, "option_1_preview"), Matrix::at(-kPreviewW / 2.0 - 40, top + 300)),
                            Place(textLayer.clip(preview, "option_2_preview"), Matrix::at(kPreviewW / 2.0 + 40, top + 300)),
                            Place(textLayer.text("warning", warning), Matrix::at(-600, top + 560))});
        TextFieldSpec option = bodyText(kPreviewW, 56, 40, false);
        AnimTimeline& optionsTitle = archive.timeline("", 1);
        optionsTitle.frame(1, {Place(optionsTitle.text("option_1", option), Matrix::at(-kPreviewW - 40, 0)),
                               Place(optionsTitle.text("option_2", option), Matrix::at(40, 0))});
        AnimTimeline& view = archive.timeline("", 1);
        useStretchable(archive, recoverPanel);
        view.frame(1, {Place(view.texture("va_recover_panel", "bg"), recoverPanel.at(-kRecoverW / 2.0, top)),
                       Place(view.texture("kit_ribbon"), Matrix::at(-410, top - 10)),
                       Place(view.clip(textLayer, "text_layer")),
                       Place(view.clip(optionsTitle, "options_title"), Matrix::at(0, top + 230)),
                       Place(view.clip(*k.button, "option_1_btn"), Matrix::at(-kPreviewW / 2.0 - 40, kRecoverH / 2.0 - 110)),
                       Place(view.clip(*k.button, "option_2_btn"), Matrix::at(kPreviewW / 2.0 + 40, kRecoverH / 2.0 - 110))});
        AnimTimeline& root = archive.timeline("ProgressRecoveryDialog", 18);
        showFrames(root, root.clip(view, "view"), 18, kRecoverW, kRecoverH);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
