// The common HUD that follows the player from the map into dialogs and levels:
// the coins plate with its spinning coin, the lives plate, the menu button and
// its plate of round buttons, the free-coins buttons with their countdown
// plate, and the classic hover box of the tooltips. Drawn for a 1920 x 1080
// screen; the game shows it at 670 / 1080 of that size, so the counters' digits
// stand about 40 px high on a 1280 x 720 window.
#include "art/Art.h"
#include "art/Buttons.h"
#include "art/DialogKit.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace content::art {

namespace {

using buttons::State;

const Rgb kWood{0x6B3A17}, kWoodDark{0x3E200B}, kGold{0xF2C14E}, kGoldDark{0x9A6508};

// A dark wooden plate with a gold rim; `leftPad` leaves room for an icon that overlaps its left end.
CanvasPtr drawCounterPlate(int width, int height, Rgb inner) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    const double r = height / 2.0 - 4;
    roundedRect(cr, 3, 7, width - 6, height - 9, r);
    setColor(cr, Rgb{0x000000}, 0.35);
    cairo_fill(cr);
    roundedRect(cr, 3, 3, width - 6, height - 10, r);
    fillVertical(cr, 3, height - 7, kGold, kGoldDark, true);
    cairo_fill(cr);
    roundedRect(cr, 10, 10, width - 20, height - 24, r - 7);
    fillVertical(cr, 10, height - 14, inner.lighter(0.15), inner.darker(0.35), true);
    cairo_fill(cr);
    roundedRect(cr, 22, 14, width - 44, (height - 24) * 0.35, r * 0.4);
    setColor(cr, Rgb{0xFFFFFF}, 0.12);
    cairo_fill(cr);
    return c;
}

CanvasPtr drawCoin(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double cx = size / 2.0, cy = size / 2.0, r = size / 2.0 - 3;
    cairo_arc(cr, cx, cy + 2, r, 0, 2 * M_PI);
    setColor(cr, kGoldDark.darker(0.3));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb{0xFFE98A}, Rgb{0xE09A12}, true);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * M_PI);
    cairo_set_line_width(cr, size * 0.05);
    setColor(cr, kGoldDark);
    cairo_stroke(cr);
    TextStyle style;
    style.size = size * 0.5;
    style.color = 0xB36B00;
    style.strokeWidth = 0;
    drawTextCentered(cr, "$", cx, cy, style);
    return c;
}

CanvasPtr drawPlus(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 2, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb{0x8FE05A}, Rgb{0x2F8F1E}, true);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, size * 0.16);
    const double a = size * 0.26;
    cairo_move_to(cr, size / 2.0 - a, size / 2.0);
    cairo_line_to(cr, size / 2.0 + a, size / 2.0);
    cairo_move_to(cr, size / 2.0, size / 2.0 - a);
    cairo_line_to(cr, size / 2.0, size / 2.0 + a);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawHeart(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    auto path = [&](double dy) {
        const double s = size;
        cairo_move_to(cr, s * 0.5, s * 0.88 + dy);
        cairo_curve_to(cr, s * 0.08, s * 0.6 + dy, s * 0.02, s * 0.3 + dy, s * 0.2, s * 0.16 + dy);
        cairo_curve_to(cr, s * 0.34, s * 0.05 + dy, s * 0.48, s * 0.14 + dy, s * 0.5, s * 0.26 + dy);
        cairo_curve_to(cr, s * 0.52, s * 0.14 + dy, s * 0.66, s * 0.05 + dy, s * 0.8, s * 0.16 + dy);
        cairo_curve_to(cr, s * 0.98, s * 0.3 + dy, s * 0.92, s * 0.6 + dy, s * 0.5, s * 0.88 + dy);
        cairo_close_path(cr);
    };
    path(3);
    setColor(cr, Rgb{0x5A0A12}, 0.6);
    cairo_fill(cr);
    path(0);
    fillVertical(cr, 0, size, Rgb{0xFF6B7A}, Rgb{0xC0142A}, true);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x7A0A18});
    cairo_stroke(cr);
    return c;
}

// A round wooden button with a drawn symbol.
enum class Symbol { Menu, Exit, Help, SoundOn, SoundOff, MusicOn, MusicOff, Cheat, Support };

CanvasPtr drawRoundButton(int size, Symbol symbol, State state) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double cx = size / 2.0, r = size / 2.0 - 4;
    const double cy = size / 2.0 + (state == State::Pressed ? 2 : 0);
    const Rgb face = state == State::Over ? Rgb{0x4E9BE6} : Rgb{0x2F7FD1};
    cairo_arc(cr, cx, size / 2.0 + 3, r, 0, 2 * M_PI);
    setColor(cr, Rgb{0x000000}, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillVertical(cr, 0, size, kGold, kGoldDark, true);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 6, 0, 2 * M_PI);
    fillVertical(cr, 0, size, face.lighter(0.25), face.darker(0.3), true);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double u = size / 100.0;
    auto speaker = [&] {
        cairo_move_to(cr, cx - 26 * u, cy - 10 * u);
        cairo_line_to(cr, cx - 14 * u, cy - 10 * u);
        cairo_line_to(cr, cx + 2 * u, cy - 24 * u);
        cairo_line_to(cr, cx + 2 * u, cy + 24 * u);
        cairo_line_to(cr, cx - 14 * u, cy + 10 * u);
        cairo_line_to(cr, cx - 26 * u, cy + 10 * u);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    auto note = [&] {
        cairo_set_line_width(cr, 6 * u);
        cairo_move_to(cr, cx - 8 * u, cy + 16 * u);
        cairo_line_to(cr, cx - 8 * u, cy - 22 * u);
        cairo_line_to(cr, cx + 20 * u, cy - 28 * u);
        cairo_line_to(cr, cx + 20 * u, cy + 10 * u);
        cairo_stroke(cr);
        cairo_arc(cr, cx - 15 * u, cy + 17 * u, 9 * u, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, cx + 13 * u, cy + 11 * u, 9 * u, 0, 2 * M_PI);
        cairo_fill(cr);
    };
    auto cross = [&] {
        cairo_set_line_width(cr, 7 * u);
        setColor(cr, Rgb{0xE8413A});
        cairo_move_to(cr, cx + 8 * u, cy - 14 * u);
        cairo_line_to(cr, cx + 30 * u, cy + 14 * u);
        cairo_move_to(cr, cx + 30 * u, cy - 14 * u);
        cairo_line_to(cr, cx + 8 * u, cy + 14 * u);
        cairo_stroke(cr);
    };
    TextStyle style;
    style.size = size * 0.5;
    style.color = 0xFFFFFF;
    style.strokeWidth = 0;
    switch (symbol) {
        case Symbol::Menu:
            cairo_set_line_width(cr, 8 * u);
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, cx - 22 * u, cy + i * 17 * u);
                cairo_line_to(cr, cx + 22 * u, cy + i * 17 * u);
            }
            cairo_stroke(cr);
            break;
        case Symbol::Exit:
            cairo_set_line_width(cr, 7 * u);
            cairo_rectangle(cr, cx - 22 * u, cy - 26 * u, 26 * u, 52 * u);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 6 * u, cy);
            cairo_line_to(cr, cx + 28 * u, cy);
            cairo_move_to(cr, cx + 16 * u, cy - 12 * u);
            cairo_line_to(cr, cx + 28 * u, cy);
            cairo_line_to(cr, cx + 16 * u, cy + 12 * u);
            cairo_stroke(cr);
            break;
        case Symbol::Help: drawTextCentered(cr, "?", cx, cy, style); break;
        case Symbol::SoundOn:
            speaker();
            cairo_set_line_width(cr, 5 * u);
            cairo_arc(cr, cx + 4 * u, cy, 14 * u, -0.9, 0.9);
            cairo_stroke(cr);
            cairo_arc(cr, cx + 4 * u, cy, 25 * u, -0.9, 0.9);
            cairo_stroke(cr);
            break;
        case Symbol::SoundOff:
            speaker();
            cross();
            break;
        case Symbol::MusicOn: note(); break;
        case Symbol::MusicOff:
            note();
            cross();
            break;
        case Symbol::Cheat: drawTextCentered(cr, "$", cx, cy, style); break;
        case Symbol::Support: drawTextCentered(cr, "@", cx, cy, style); break;
    }
    return c;
}

// The menu plate's panel: a tall wooden board, shorter without the exit button.
CanvasPtr drawMenuBoard(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 7, width - 6, height - 9, 40);
    setColor(cr, Rgb{0x000000}, 0.35);
    cairo_fill(cr);
    roundedRect(cr, 3, 3, width - 6, height - 10, 40);
    fillVertical(cr, 3, height - 7, kGold, kGoldDark, true);
    cairo_fill(cr);
    roundedRect(cr, 11, 11, width - 22, height - 26, 32);
    fillVertical(cr, 11, height - 15, kWood.lighter(0.15), kWoodDark, true);
    cairo_fill(cr);
    return c;
}

// The free-coins button: a chest of coins with a caption in the locale's language.
CanvasPtr drawFreeCoins(int width, int height, bool available, const std::string& caption) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    const Rgb body = available ? Rgb{0xC46A1C} : Rgb{0x8A7A6A};
    roundedRect(cr, 14, height * 0.38, width - 28, height * 0.5, 14);
    fillVertical(cr, height * 0.38, height * 0.88, body.lighter(0.2), body.darker(0.35), true);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, available ? kGoldDark : Rgb{0x55483C});
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double x = width * (0.3 + 0.14 * i), y = height * (0.34 - 0.06 * (i % 2));
        cairo_arc(cr, x, y, width * 0.11, 0, 2 * M_PI);
        fillVertical(cr, 0, height * 0.5, available ? Rgb{0xFFE98A} : Rgb{0xC8C0B4},
                     available ? Rgb{0xE09A12} : Rgb{0x8E8478}, true);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, available ? kGoldDark : Rgb{0x5E554A});
        cairo_stroke(cr);
    }
    TextStyle style;
    style.size = height * 0.2;
    style.color = 0xFFFFFF;
    style.strokeWidth = 3;
    style.strokeColor = 0x3E200B;
    drawTextCentered(cr, caption, width / 2.0, height * 0.68, style);
    return c;
}

CanvasPtr drawGlow(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, size / 2.0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.55, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return c;
}

// A clip of three frames (out, over, pressed) around one content part, for
// buttons whose picture lies in their content.
AnimTimeline& contentButton(AnimArchive& archive, const AnimTimeline& content, const std::string& contentName,
                            double x, double y, double width, double height) {
    AnimTimeline& t = archive.timeline("", 3);
    int part = t.clip(content, contentName);
    t.frame(1, {Place(part)});
    t.frame(2, {Place(part, Matrix::scaled(1.04, 1.04))});
    t.frame(3, {Place(part, Matrix::at(0, 3))});
    for (int f = 1; f <= 3; ++f) t.stopAt(f);
    t.bounds(x, y, width, height);
    return t;
}

// A round button of three frames from the pictures "<prefix>_<state>".
AnimTimeline& roundButton(AnimArchive& archive, const std::string& prefix, int size) {
    AnimTimeline& content = archive.timeline("", 1);
    content.frame(1, {Place(content.texture(prefix + "_out"), Matrix::at(-size / 2.0, -size / 2.0))});
    AnimTimeline& t = archive.timeline("", 3);
    int part = t.clip(content, "content");
    int over = t.texture(prefix + "_over"), pressed = t.texture(prefix + "_pressed");
    t.frame(1, {Place(part)});
    t.frame(2, {Place(over, Matrix::at(-size / 2.0, -size / 2.0)), Place(part, Matrix::at(0, 0), 0)});
    t.frame(3, {Place(pressed, Matrix::at(-size / 2.0, -size / 2.0)), Place(part, Matrix::at(0, 0), 0)});
    for (int f = 1; f <= 3; ++f) t.stopAt(f);
    t.bounds(-size / 2.0, -size / 2.0, size, size);
    return t;
}

TextFieldSpec counterText(double width, double size) {
    TextFieldSpec spec;
    spec.width = width;
    spec.height = size * 1.25;
    spec.size = size;
    spec.text.assign(1, '0');
    spec.align = "center";
    spec.color = 0xFFFFFF;
    return spec;
}

// The classic hover box as a vector movie: a rounded background with its soft
// shadow, centred on its origin; an arrow whose tip is the origin, pointing up
// in each of its four frames (the box turns it for the other directions); the
// label.
std::string tooltipMovie() {
    using nlohmann::ordered_json;
    auto op = [](const char* name) { return ordered_json{{"op", name}}; };
    ordered_json symbols = ordered_json::object();
    ordered_json bg = ordered_json::array();
    bg.push_back({{"op", "fill"}, {"color", "#000000"}, {"alpha", 0.22}});
    bg.push_back({{"op", "roundRect"}, {"x", -48}, {"y", -16}, {"width", 100}, {"height", 38}, {"radius", 10}});
    bg.push_back(op("endFill"));
    bg.push_back({{"op", "fill"}, {"color", "#000000"}, {"alpha", 0.18}});
    bg.push_back({{"op", "roundRect"}, {"x", -49}, {"y", -18}, {"width", 100}, {"height", 38}, {"radius", 11}});
    bg.push_back(op("endFill"));
    bg.push_back({{"op", "line"}, {"width", 2}, {"color", "#C9A05A"}});
    bg.push_back({{"op", "fill"}, {"color", "#3B2410"}, {"alpha", 0.95}});
    bg.push_back({{"op", "roundRect"}, {"x", -50}, {"y", -20}, {"width", 100}, {"height", 40}, {"radius", 10}});
    bg.push_back(op("endFill"));
    symbols["TooltipBg"] = {{"type", "shape"}, {"graphics", bg}};
    ordered_json arrow = ordered_json::array();
    arrow.push_back({{"op", "fill"}, {"color", "#3B2410"}, {"alpha", 0.95}});
    arrow.push_back({{"op", "moveTo"}, {"x", 0}, {"y", 0}});
    arrow.push_back({{"op", "lineTo"}, {"x", 9}, {"y", 11}});
    arrow.push_back({{"op", "lineTo"}, {"x", -9}, {"y", 11}});
    arrow.push_back({{"op", "lineTo"}, {"x", 0}, {"y", 0}});
    arrow.push_back(op("endFill"));
    symbols["TooltipArrowShape"] = {{"type", "shape"}, {"graphics", arrow}};
    ordered_json arrowFrames = ordered_json::array();
    for (int i = 0; i < 4; ++i)
        arrowFrames.push_back({{"children", ordered_json::array({{{"depth", 1}, {"symbol", "TooltipArrowShape"}}})}});
    symbols["TooltipArrow"] = {{"type", "movieclip"}, {"frames", arrowFrames}};
    symbols["TooltipLabel"] = {{"type", "text"}, {"text", ""}, {"font", "DejaVu Sans"}, {"size", 16},
                               {"color", "#FFF3D6"}, {"bold", true}, {"align", "center"}, {"width", 100},
                               {"height", 24}, {"wordWrap", false}, {"multiline", true}};
    ordered_json children = ordered_json::array();
    children.push_back({{"depth", 1}, {"symbol", "TooltipBg"}, {"name", "bg"}});
    children.push_back({{"depth", 2}, {"symbol", "TooltipArrow"}, {"name", "arrow"}});
    children.push_back({{"depth", 3}, {"symbol", "TooltipLabel"}, {"name", "label"}});
    symbols["Tooltip"] = {{"type", "movieclip"}, {"frames", ordered_json::array({{{"children", children}}})}};
    ordered_json movie{{"format", "vector-movie"}, {"version", 1}, {"symbols", symbols}};
    return movie.dump(1);
}

}  // namespace

void makeCommonHUD(Output& out) {
    const int plateW = 430, plateH = 124, coinSize = 132, plusSize = 52, heartSize = 128, roundSize = 118;
    const int menuSize = 130, boardW = 170, freeW = 170, freeH = 150;
    const char* locales[] = {"ru", "en", "it", "es", "fr", "de", "tr", "pt", "es-mx"};
    const char* captions[] = {"\u0414\u0410\u0420\u041E\u041C", "FREE", "GRATIS", "GRATIS", "GRATUIT", "GRATIS",
                              "BEDAVA", "GR\u00C1TIS", "GRATIS"};

    AtlasBuilder atlas("common_hud");
    atlas.add("hud_coins_plate", drawCounterPlate(plateW, plateH, Rgb{0x4A2A12}));
    atlas.add("hud_lives_plate", drawCounterPlate(plateW, plateH, Rgb{0x5A1A22}));
    atlas.add("hud_coin", drawCoin(coinSize));
    atlas.add("hud_plus", drawPlus(plusSize));
    atlas.add("hud_heart", drawHeart(heartSize));
    const std::pair<const char*, Symbol> rounds[] = {
        {"menu", Symbol::Menu},          {"exit", Symbol::Exit},          {"help", Symbol::Help},
        {"sound_on", Symbol::SoundOn},   {"sound_off", Symbol::SoundOff}, {"music_on", Symbol::MusicOn},
        {"music_off", Symbol::MusicOff}, {"cheat", Symbol::Cheat},        {"support", Symbol::Support}};
    for (const auto& [name, symbol] : rounds)
        for (State s : {State::Out, State::Over, State::Pressed})
            atlas.add(std::string("hud_round_") + name + "_" + buttons::stateName(s),
                      drawRoundButton(std::string(name) == "menu" ? menuSize : roundSize, symbol, s));
    const int rows = 6, rowStep = 132;
    // The boards are kept as small pieces that stretch back to their size (their
    // gradients run down them, their middles are the same across).
    const int shortH = (rows - 1) * rowStep + 40, longH = rows * rowStep + 40;
    const kit::Stretchable shortBoard =
        kit::addStretchable(atlas, "hud_board_short", drawMenuBoard(boardW, shortH), 52, 52, (shortH - 104) / 8);
    const kit::Stretchable longBoard =
        kit::addStretchable(atlas, "hud_board_long", drawMenuBoard(boardW, longH), 52, 52, (longH - 104) / 8);
    for (int i = 0; i < 9; ++i) {
        atlas.add(std::string("hud_free_") + locales[i], drawFreeCoins(freeW, freeH, true, captions[i]));
        atlas.add(std::string("hud_free_idle_") + locales[i], drawFreeCoins(freeW, freeH, false, captions[i]));
    }
    atlas.add("hud_glow", drawGlow(200));
    atlas.add("hud_timer_plate", drawCounterPlate(200, 70, Rgb{0x2A3A4A}));
    AtlasFiles files = atlas.build();

    AnimArchive archive("common_hud", 30, 1920, 1080);
    archive.useAtlas(files);

    // The coin spins on its upright axis; its inner clip carries the plus sign.
    AnimTimeline& coinInner = archive.timeline("", 1);
    coinInner.frame(1, {Place(coinInner.texture("hud_coin"), Matrix::at(-coinSize / 2.0, -coinSize / 2.0)),
                        Place(coinInner.texture("hud_plus", "addedIcon"), Matrix::at(coinSize / 2.0 - 40, coinSize / 2.0 - 44))});
    const int spinFrames = 24;
    AnimTimeline& coinAnim = archive.timeline("", spinFrames);
    int coinPart = coinAnim.clip(coinInner, "coin");
    for (int f = 1; f <= spinFrames; ++f) {
        const double sx = std::max(0.08, std::fabs(std::cos((f - 1) / double(spinFrames) * 2 * M_PI)));
        coinAnim.frame(f, {Place(coinPart, Matrix::scaled(sx, 1))});
    }

    // The coins plate: the counter right of the coin.
    AnimTimeline& coinsContent = archive.timeline("", 1);
    coinsContent.frame(1, {Place(coinsContent.texture("hud_coins_plate"), Matrix::at(-plateW / 2.0 + 40, -plateH / 2.0)),
                           Place(coinsContent.text("count", counterText(plateW - 110, 64)), Matrix::at(-plateW / 2.0 + 110, -40)),
                           Place(coinsContent.clip(coinAnim, "coin_anim"), Matrix::at(-plateW / 2.0 + 40, 0))});
    AnimTimeline& coins = contentButton(archive, coinsContent, "content", -plateW / 2.0 - 30, -plateH / 2.0, plateW + 70, plateH);

    // The lives plate: the count on the heart, the countdown beside it.
    AnimTimeline& livesContent = archive.timeline("", 1);
    TextFieldSpec timer = counterText(plateW - 130, 48);
    timer.text = "00:00";
    livesContent.frame(1, {Place(livesContent.texture("hud_lives_plate"), Matrix::at(-plateW / 2.0 + 40, -plateH / 2.0)),
                           Place(livesContent.texture("hud_heart"), Matrix::at(-plateW / 2.0 - 24, -heartSize / 2.0)),
                           Place(livesContent.text("count", counterText(100, 60)), Matrix::at(-plateW / 2.0 - 10, -40)),
                           Place(livesContent.text("timer", timer), Matrix::at(-plateW / 2.0 + 120, -32)),
                           Place(livesContent.texture("hud_plus", "addedIcon"), Matrix::at(-plateW / 2.0 + 40, plateH / 2.0 - 50))});
    AnimTimeline& lives = contentButton(archive, livesContent, "content", -plateW / 2.0 - 30, -plateH / 2.0, plateW + 70, plateH);

    // The menu plate: a board of round buttons rising from the menu button.
    AnimTimeline& board = archive.timeline("", 2);
    kit::useStretchable(archive, shortBoard);
    kit::useStretchable(archive, longBoard);
    board.frame(1, {Place(board.texture("hud_board_short"), shortBoard.at(-boardW / 2.0, -shortH))});
    board.frame(2, {Place(board.texture("hud_board_long"), longBoard.at(-boardW / 2.0, -longH))});
    board.stopAt(1);
    board.stopAt(2);
    AnimTimeline& plate = archive.timeline("", 1);
    auto row = [&](int index) { return Matrix::at(0, -20 - rowStep / 2.0 - index * rowStep); };
    std::vector<Place> plateParts{Place(plate.clip(board, "bg"))};
    // From the bottom: support, cheat, music, sound, help, and the exit on top.
    const std::pair<const char*, int> placed[] = {{"support", 0}, {"cheat", 1}, {"music_on", 2}, {"music_off", 2},
                                                  {"sound_on", 3}, {"sound_off", 3}, {"help", 4}, {"exit", 5}};
    for (const auto& [name, index] : placed)
        plateParts.emplace_back(plate.clip(roundButton(archive, std::string("hud_round_") + name, roundSize),
                                           std::string("btn_") + name),
                                row(index));
    plate.frame(1, plateParts);
    const int openFrames = 18, closeFrames = 18;
    AnimTimeline& menu = archive.timeline("", openFrames + closeFrames);
    int platePart = menu.clip(plate, "plate");
    for (int f = 1; f <= openFrames + closeFrames; ++f) {
        const double p = f <= openFrames ? (f - 1) / double(openFrames - 1)
                                         : 1 - (f - openFrames) / double(closeFrames);
        const double eased = 1 - (1 - p) * (1 - p);
        menu.frame(f, {Place(platePart, Matrix::scaled(0.6 + 0.4 * eased, std::max(0.01, eased)), p <= 0.001 ? 0 : std::min(1.0, 0.3 + eased))});
    }
    menu.sequence("start_animation", 1, openFrames);
    menu.sequence("close_animation", openFrames + 1, openFrames + closeFrames);
    for (int f = 1; f <= openFrames + closeFrames; ++f) menu.stopAt(f);

    // The free-coins buttons: the face shows the locale's frame; the available one glows.
    AnimTimeline& glow = archive.timeline("", 30);
    int glowPart = glow.texture("hud_glow");
    for (int f = 1; f <= 30; ++f) {
        const double s = 0.9 + 0.15 * std::sin((f - 1) / 30.0 * 2 * M_PI);
        glow.frame(f, {Place(glowPart, Matrix::scaled(s, s, -100 * s, -100 * s), 0.7)});
    }
    auto face = [&](const std::string& prefix, bool withAnimation) -> AnimTimeline& {
        AnimTimeline& t = archive.timeline("", 9);
        int animation = withAnimation ? t.clip(glow, "animation") : 0;
        for (int i = 0; i < 9; ++i) {
            std::vector<Place> places;
            if (withAnimation) places.emplace_back(animation);
            places.emplace_back(t.texture(prefix + locales[i]), Matrix::at(-freeW / 2.0, -freeH / 2.0));
            t.frame(i + 1, places);
            t.stopAt(i + 1);
            t.sequence(locales[i], i + 1, i + 1);
        }
        return t;
    };
    AnimTimeline& freeButton = contentButton(archive, face("hud_free_", true), "free_btn", -freeW / 2.0, -freeH / 2.0, freeW, freeH);
    AnimTimeline& freeIdle = contentButton(archive, face("hud_free_idle_", false), "free_btn", -freeW / 2.0, -freeH / 2.0, freeW, freeH);
    AnimTimeline& timerPlate = archive.timeline("", 1);
    TextFieldSpec bonusTime = counterText(180, 40);
    bonusTime.text = "00:00";
    timerPlate.frame(1, {Place(timerPlate.texture("hud_timer_plate"), Matrix::at(-100, -35)),
                         Place(timerPlate.text("label", bonusTime), Matrix::at(-90, -26))});

    AnimTimeline& menuContent = archive.timeline("", 1);
    menuContent.frame(1, {Place(menuContent.texture("hud_round_menu_out"), Matrix::at(-menuSize / 2.0, -menuSize / 2.0))});
    AnimTimeline& menuButton = contentButton(archive, menuContent, "content", -menuSize / 2.0, -menuSize / 2.0, menuSize, menuSize);

    // The HUD: coins and lives along the top left, the free coins right of them,
    // the menu button in the bottom left corner with its plate above it.
    AnimTimeline& hud = archive.timeline("CommonHUD", 1);
    hud.frame(1, {Place(hud.clip(lives, "lives"), Matrix::at(760, 92)),
                  Place(hud.clip(coins, "coins"), Matrix::at(290, 92)),
                  Place(hud.clip(freeIdle, "btn_extra_coins_idle"), Matrix::at(1110, 100)),
                  Place(hud.clip(freeButton, "btn_extra_coins"), Matrix::at(1110, 100)),
                  Place(hud.clip(timerPlate, "free_coins_timer"), Matrix::at(1110, 200)),
                  Place(hud.clip(menu, "menu"), Matrix::at(110, 905)),
                  Place(hud.clip(menuButton, "btn_menu"), Matrix::at(110, 985))});
    hud.bounds(0, 0, 1920, 1080);
    writeArchive(out, archive);

    out.addResource("tooltip", {out.addFile("tooltip", "swf", tooltipMovie())});
}

}  // namespace content::art
