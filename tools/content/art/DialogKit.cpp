// The shared dialog kit: the clip "InfoDialog" whose inner `view` has one
// labelled frame per kind of small dialog, the totem offer "StartMiniGameDialog"
// and the pieces every dialog reuses (panels, titles, buttons).
#include "art/DialogKit.h"

#include "art/Art.h"
#include "art/Buttons.h"
#include "core/Fonts.h"

#include <cmath>
#include <stdexcept>

namespace content::art::kit {

CanvasPtr drawPanel(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    const double rim = 22;
    roundedRect(cr, 4, 10, width - 8, height - 12, 44);
    setColor(cr, Rgb{0x000000}, 0.3);
    cairo_fill(cr);
    roundedRect(cr, 2, 2, width - 4, height - 10, 44);
    fillVertical(cr, 0, height, Rgb{0xB0723A}, Rgb{0x6A3B16}, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0x3F230B});
    cairo_stroke(cr);
    // Wood grain on the rim.
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 5; ++i) {
        double y = 6 + i * 3.5;
        cairo_move_to(cr, 50, y);
        cairo_line_to(cr, width - 50, y);
        setColor(cr, Rgb{0x8C5325}, 0.5);
        cairo_stroke(cr);
    }
    roundedRect(cr, rim, rim, width - 2 * rim, height - 2 * rim - 8, 28);
    fillVertical(cr, rim, height - rim, Rgb{0xFFF7E0}, Rgb{0xF0D9A6}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0xC49A5E});
    cairo_stroke(cr);
    roundedRect(cr, rim + 10, rim + 10, width - 2 * rim - 20, height - 2 * rim - 28, 20);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, Rgb{0xD9B77E}, 0.8);
    cairo_stroke(cr);
    for (auto [x, y] : {std::pair{rim / 2 + 6, rim / 2 + 6}, std::pair{width - rim / 2 - 6, rim / 2 + 6},
                        std::pair{rim / 2 + 6, height - rim / 2 - 12}, std::pair{width - rim / 2 - 6, height - rim / 2 - 12}}) {
        cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
        setColor(cr, Rgb{0xF0C24A});
        cairo_fill_preserve(cr);
        setColor(cr, Rgb{0x8A5A10});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return c;
}

CanvasPtr drawOrnament(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    const double mid = height / 2.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        setColor(cr, pass == 0 ? Rgb{0x5A300C} : Rgb{0xF2C04B});
        cairo_set_line_width(cr, pass == 0 ? 7 : 3.5);
        // A swash that leaves the text and rolls into a curl at its far end.
        cairo_move_to(cr, 4, mid);
        cairo_curve_to(cr, width * 0.35, mid - height * 0.05, width * 0.55, mid + height * 0.3, width * 0.72, mid);
        cairo_stroke(cr);
        cairo_arc(cr, width * 0.8, mid - height * 0.05, height * 0.2, M_PI * 0.9, M_PI * 2.6);
        cairo_stroke(cr);
        cairo_arc(cr, width * 0.35, mid - height * 0.22, 4.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr drawRibbon(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    const double tail = height * 0.5, body = height * 0.8;
    // The folded ends behind the band.
    for (int side = 0; side < 2; ++side) {
        const double outer = side == 0 ? 0 : width, inner = side == 0 ? tail * 1.5 : width - tail * 1.5;
        const double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, outer, height * 0.2);
        cairo_line_to(cr, inner, height * 0.2);
        cairo_line_to(cr, inner, height);
        cairo_line_to(cr, outer, height);
        cairo_line_to(cr, outer + dir * tail * 0.6, height * 0.6);
        cairo_close_path(cr);
        setColor(cr, Rgb{0x8E1A22});
        cairo_fill(cr);
    }
    roundedRect(cr, tail, 0, width - 2 * tail, body, 10);
    fillVertical(cr, 0, body, Rgb{0xE8484F}, Rgb{0xAF222B}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x6E1017});
    cairo_stroke(cr);
    roundedRect(cr, tail + 10, 6, width - 2 * tail - 20, body * 0.32, 6);
    setColor(cr, Rgb{0xFFFFFF}, 0.18);
    cairo_fill(cr);
    return c;
}

Stretchable addStretchable(AtlasBuilder& atlas, const std::string& region, const CanvasPtr& picture, int capX,
                           int capY, int middleRows) {
    constexpr int kMiddleColumns = 4;
    Stretchable piece;
    piece.region = region;
    piece.width = picture->width();
    piece.height = picture->height();
    piece.capX = capX;
    piece.capY = capY;
    piece.middleRows = middleRows;
    piece.pieceWidth = 2 * capX + kMiddleColumns;
    piece.pieceHeight = 2 * capY + middleRows;
    if (piece.pieceWidth > piece.width || piece.pieceHeight > piece.height || middleRows < 1)
        throw std::logic_error("picture " + region + " is too small to be kept as a stretchable piece");
    CanvasPtr out = makeCanvas(piece.pieceWidth, piece.pieceHeight);
    cairo_surface_flush(picture->surface());
    cairo_surface_flush(out->surface());
    const auto* from = cairo_image_surface_get_data(picture->surface());
    auto* to = cairo_image_surface_get_data(out->surface());
    const int fromStride = cairo_image_surface_get_stride(picture->surface());
    const int toStride = cairo_image_surface_get_stride(out->surface());
    // The piece's column x and row y come from the picture's.
    auto sourceColumn = [&](int x) {
        if (x < capX) return x;
        if (x < capX + kMiddleColumns) return piece.width / 2 - kMiddleColumns / 2 + (x - capX);
        return piece.width - (piece.pieceWidth - x);
    };
    const int middle = piece.height - 2 * capY;
    auto sourceRow = [&](int y) {
        if (y < capY) return y;
        if (y < capY + middleRows) return capY + int((y - capY + 0.5) * middle / middleRows);
        return piece.height - (piece.pieceHeight - y);
    };
    for (int y = 0; y < piece.pieceHeight; ++y) {
        const auto* source = reinterpret_cast<const uint32_t*>(from + sourceRow(y) * fromStride);
        auto* target = reinterpret_cast<uint32_t*>(to + y * toStride);
        for (int x = 0; x < piece.pieceWidth; ++x) target[x] = source[sourceColumn(x)];
    }
    cairo_surface_mark_dirty(out->surface());
    atlas.add(region, out, false);
    return piece;
}

void useStretchable(AnimArchive& archive, const Stretchable& piece) {
    archive.stretchable(piece.region, piece.capX, piece.capY, piece.pieceWidth - 2 * piece.capX, piece.middleRows);
}

AnimTimeline& stretchedClip(AnimArchive& archive, const Stretchable& piece) {
    useStretchable(archive, piece);
    AnimTimeline& clip = archive.timeline("", 1);
    clip.frame(1, {Place(clip.texture(piece.region), piece.at())});
    clip.bounds(0, 0, piece.width, piece.height);
    return clip;
}

void addKitPictures(AtlasBuilder& atlas) {
    atlas.add("kit_ribbon", drawRibbon(820, 120));
    using buttons::State;
    atlas.add("kit_btn_green", buttons::drawPlate(Rgb{0x52B43F}, 300, 100, State::Out));
    atlas.add("kit_btn_red", buttons::drawPlate(Rgb{0xD6453B}, 300, 100, State::Out));
    atlas.add("kit_btn_blue", buttons::drawPlate(Rgb{0x2F86D6}, 300, 100, State::Out));
    atlas.add("kit_btn_green_2", buttons::drawPlate(Rgb{0x52B43F}, 460, 100, State::Out));
    atlas.add("kit_ornament", drawOrnament(90, 50));
    for (State s : {State::Out, State::Over, State::Pressed})
        atlas.add(std::string("kit_close_") + buttons::stateName(s), buttons::drawRound(Rgb{0xD6453B}, 84, "x", s));
}

namespace {

CanvasPtr drawFlag(const std::string& code) {
    const int w = 96, h = 64;
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 2, 2, w - 4, h - 4, 8);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    if (code == "ru") {
        const Rgb stripes[] = {Rgb{0xFFFFFF}, Rgb{0x1C57C8}, Rgb{0xD52B1E}};
        for (int i = 0; i < 3; ++i) {
            cairo_rectangle(cr, 0, i * h / 3.0, w, h / 3.0 + 1);
            setColor(cr, stripes[i]);
            cairo_fill(cr);
        }
    } else {
        // A blue field with the white and red crosses, straight and diagonal.
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, Rgb{0x1F3C8C});
        cairo_fill(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        for (auto [width, color] : {std::pair{14.0, Rgb{0xFFFFFF}}, std::pair{5.0, Rgb{0xCF142B}}}) {
            cairo_set_line_width(cr, width);
            setColor(cr, color);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, w, h);
            cairo_move_to(cr, w, 0);
            cairo_line_to(cr, 0, h);
            cairo_stroke(cr);
        }
        for (auto [width, color] : {std::pair{20.0, Rgb{0xFFFFFF}}, std::pair{11.0, Rgb{0xCF142B}}}) {
            cairo_set_line_width(cr, width);
            setColor(cr, color);
            cairo_move_to(cr, w / 2.0, 0);
            cairo_line_to(cr, w / 2.0, h);
            cairo_move_to(cr, 0, h / 2.0);
            cairo_line_to(cr, w, h / 2.0);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    roundedRect(cr, 2, 2, w - 4, h - 4, 8);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x3F230B});
    cairo_stroke(cr);
    return c;
}

}  // namespace

void addFlagPictures(AtlasBuilder& atlas) {
    for (const char* code : {"en", "ru"}) atlas.add(std::string("kit_flag_") + code, drawFlag(code));
}

AnimTimeline& languageButton(AnimArchive& archive, double width) {
    AnimTimeline& flag = archive.timeline("", 2);
    const char* codes[] = {"en", "ru"};
    for (int i = 0; i < 2; ++i) {
        flag.frame(i + 1, {Place(flag.texture(std::string("kit_flag_") + codes[i]), Matrix::at(-48, -32))});
        flag.stopAt(i + 1);
        flag.sequence(codes[i], i + 1, i + 1);
    }
    AnimTimeline& content = archive.timeline("", 1);
    TextFieldSpec caption;
    caption.width = width - 150;
    caption.height = 56;
    caption.size = 38;
    caption.align = "left";
    caption.text = "English";
    content.frame(1, {Place(content.texture("kit_btn_blue"), Matrix::scaled(width / 300.0, 1, -width / 2, -50)),
                      Place(content.clip(flag, "flag"), Matrix::at(-width / 2 + 70, -4)),
                      Place(content.text("label", caption), Matrix::at(-width / 2 + 130, -32))});
    AnimTimeline& button = archive.timeline("", 3);
    int inner = button.clip(content, "content");
    button.frame(1, {Place(inner)});
    button.frame(2, {Place(inner, Matrix::scaled(1.03, 1.03))});
    button.frame(3, {Place(inner, Matrix::at(0, 3))});
    for (int f = 1; f <= 3; ++f) button.stopAt(f);
    button.bounds(-width / 2, -50, width, 100);
    return button;
}

TextFieldSpec bodyText(double width, double height, double size, bool multiline) {
    TextFieldSpec spec;
    spec.width = width;
    spec.height = height;
    spec.size = size;
    spec.color = 0x5A3414;
    spec.font = "Corvella_Bold";
    spec.multiline = multiline;
    spec.text = "";
    return spec;
}

Kit makeKit(AnimArchive& archive, double titleWidth, double titleSize) {
    // Titles stand on the red ribbon in a light, outlined face.
    Kit kit;
    // The button's content: one frame per colour, the caption on top.
    AnimTimeline& content = archive.timeline("", 4);
    TextFieldSpec caption;
    caption.width = 270;
    caption.height = 56;
    caption.size = 40;
    caption.text = "OK";
    int label = content.text("label", caption);
    const char* colours[] = {"green", "red", "blue"};
    for (int i = 0; i < 3; ++i) {
        int plate = content.texture(std::string("kit_btn_") + colours[i]);
        content.frame(i + 1, {Place(plate, Matrix::at(-150, -50)), Place(label, Matrix::at(-135, -32))});
        content.stopAt(i + 1);
        content.sequence(colours[i], i + 1, i + 1);
    }
    int wide = content.texture("kit_btn_green_2", "bg");
    content.frame(4, {Place(wide, Matrix::at(-230, -50)), Place(label, Matrix::at(-135, -32))});
    content.stopAt(4);
    content.sequence("green_2", 4, 4);
    kit.buttonContent = &content;

    AnimTimeline& button = archive.timeline("", 3);
    int inner = button.clip(content, "content");
    button.frame(1, {Place(inner)});
    button.frame(2, {Place(inner, Matrix::scaled(1.03, 1.03))});
    button.frame(3, {Place(inner, Matrix::at(0, 3))});
    for (int f = 1; f <= 3; ++f) button.stopAt(f);
    button.bounds(-150, -50, 300, 100);
    kit.button = &button;

    kit.close = &buttons::buttonClip(archive, "", "kit_close", 84, 84, nullptr);
    AnimTimeline& closeAnim = archive.timeline("", 8);
    int closePart = closeAnim.clip(*kit.close, "btn_close");
    for (int f = 1; f <= 8; ++f) {
        double p = (f - 1) / 7.0;
        double s = p < 0.7 ? 0.2 + 1.0 * (p / 0.7) : 1.2 - 0.2 * ((p - 0.7) / 0.3);
        closeAnim.frame(f, {Place(closePart, Matrix::scaled(s, s))});
    }
    closeAnim.stopAt(8);
    kit.closeAnim = &closeAnim;

    AnimTimeline& title = archive.timeline("", 1);
    TextFieldSpec titleText;
    titleText.width = titleWidth;
    titleText.height = titleSize * 1.35;
    titleText.size = titleSize;
    titleText.color = 0xFFF2C8;
    titleText.text = "Title";
    int titleLabel = title.text("label", titleText);
    int left = title.texture("kit_ornament", "decore_left");
    int right = title.texture("kit_ornament", "decore_right");
    title.frame(1, {Place(left, Matrix::at(-titleWidth / 2 - 100, -25)), Place(right, Matrix::at(titleWidth / 2 + 10, -25)),
                    Place(titleLabel, Matrix::at(-titleWidth / 2, -titleText.height / 2))});
    kit.title = &title;
    return kit;
}

}  // namespace content::art::kit

namespace content::art {

namespace {

using namespace kit;

// A picture of the kit's `image` child: a Wi-Fi fan with a cross, an arrow into a box.
CanvasPtr drawWifi(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double cx = size / 2.0, cy = size * 0.72;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx, cy, size * (0.18 + 0.16 * i), M_PI * 1.25, M_PI * 1.75);
        cairo_set_line_width(cr, size * 0.07);
        setColor(cr, Rgb{0x2F86D6});
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, size * 0.06, 0, 2 * M_PI);
    setColor(cr, Rgb{0x2F86D6});
    cairo_fill(cr);
    cairo_arc(cr, size * 0.74, size * 0.72, size * 0.15, 0, 2 * M_PI);
    setColor(cr, Rgb{0xD6453B});
    cairo_fill(cr);
    cairo_set_line_width(cr, size * 0.04);
    setColor(cr, Rgb{0xFFFFFF});
    double a = size * 0.06;
    cairo_move_to(cr, size * 0.74 - a, size * 0.72 - a);
    cairo_line_to(cr, size * 0.74 + a, size * 0.72 + a);
    cairo_move_to(cr, size * 0.74 + a, size * 0.72 - a);
    cairo_line_to(cr, size * 0.74 - a, size * 0.72 + a);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawUpdate(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0, size * 0.42, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb{0x6CCB55}, Rgb{0x3C8F2E});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, size * 0.09);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_move_to(cr, size / 2.0, size * 0.25);
    cairo_line_to(cr, size / 2.0, size * 0.68);
    cairo_stroke(cr);
    cairo_move_to(cr, size * 0.32, size * 0.52);
    cairo_line_to(cr, size / 2.0, size * 0.7);
    cairo_line_to(cr, size * 0.68, size * 0.52);
    cairo_stroke(cr);
    return c;
}

// The chameleon who asks the question of the second question kind.
CanvasPtr drawChameleon(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size * 0.5, size * 0.6, size * 0.34, 0, 2 * M_PI);
    fillVertical(cr, size * 0.26, size * 0.94, Rgb{0x8FD14F}, Rgb{0x3F8F22});
    cairo_arc(cr, size * 0.5, size * 0.6, size * 0.16, 0, 2 * M_PI * 0.85);
    cairo_set_line_width(cr, size * 0.035);
    setColor(cr, Rgb{0x2E6B17});
    cairo_stroke(cr);
    for (double x : {0.34, 0.66}) {
        cairo_arc(cr, size * x, size * 0.3, size * 0.12, 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_fill_preserve(cr);
        setColor(cr, Rgb{0x2E6B17});
        cairo_set_line_width(cr, size * 0.02);
        cairo_stroke(cr);
        cairo_arc(cr, size * (x + 0.02), size * 0.31, size * 0.05, 0, 2 * M_PI);
        setColor(cr, Rgb{0x1A1A1A});
        cairo_fill(cr);
    }
    return c;
}

// A round spark the coin trail's particles are drawn with.
CanvasPtr drawSpark(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, size / 2.0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.85, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.2, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    return c;
}

// A prize card of the pick-a-prize dialog: the patterned back, or the plain
// face (light, or glowing gold for the won card).
CanvasPtr drawPrizeCard(int width, int height, int kind) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 3, width - 6, height - 6, 22);
    if (kind == 0)
        fillVertical(cr, 0, height, Rgb{0x2F86D6}, Rgb{0x1B4F8A}, true);
    else if (kind == 1)
        fillVertical(cr, 0, height, Rgb{0xFFF7E0}, Rgb{0xF0D9A6}, true);
    else
        fillVertical(cr, 0, height, Rgb{0xFFE680}, Rgb{0xF2B632}, true);
    cairo_set_line_width(cr, 5);
    setColor(cr, kind == 0 ? Rgb{0xFFF2C8} : Rgb{0xC49A5E});
    cairo_stroke(cr);
    if (kind == 0) {
        // A diamond lattice on the back, inside a margin.
        cairo_save(cr);
        roundedRect(cr, 14, 14, width - 28, height - 28, 14);
        cairo_clip(cr);
        cairo_set_line_width(cr, 2);
        setColor(cr, Rgb{0xFFF2C8}, 0.45);
        for (int x = -height; x < width + height; x += 28) {
            cairo_move_to(cr, x, 14);
            cairo_line_to(cr, x + height - 28, height - 14);
            cairo_move_to(cr, x, height - 14);
            cairo_line_to(cr, x + height - 28, 14);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    return c;
}

// Rays of light behind the won prize card: sixteen soft spokes.
CanvasPtr drawPrizeRays(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const double h = size / 2.0;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        cairo_move_to(cr, h, h);
        cairo_line_to(cr, h + h * std::cos(a - 0.1), h + h * std::sin(a - 0.1));
        cairo_line_to(cr, h + h * std::cos(a + 0.1), h + h * std::sin(a + 0.1));
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(h, h, h * 0.15, h, h, h);
    // Deep gold, so the spokes show on the dialog's pale paper.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.78, 0.2, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 0.62, 0.1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.55, 0.05, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

// The won card's passing glow: a soft light over the whole card.
CanvasPtr drawPrizeGlow(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 3, width - 6, height - 6, 22);
    cairo_pattern_t* p = cairo_pattern_create_radial(width / 2.0, height / 2.0, 0, width / 2.0, height / 2.0, height * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.7, 0.15);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

// A rounded bar of one colour: the download bar's track and fill.
CanvasPtr drawBarPlate(int width, int height, Rgb colour) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 1, 1, width - 2, height - 2, height / 2.0 - 1);
    fillVertical(cr, 1, height - 1, colour.lighter(0.2), colour.darker(0.1));
    return c;
}

}  // namespace

void kit::coinHeapFrames(AnimTimeline& t, const std::string& region, int first) {
    // One part per coin: a part stands once in a frame.
    std::vector<int> coin;
    for (int i = 0; i < 6; ++i) coin.push_back(t.texture(region));
    for (int n = 1; n <= 6; ++n) {
        std::vector<Place> coins;
        for (int i = 0; i < n; ++i) {
            const int row = i < 3 ? 0 : i < 5 ? 1 : 2;
            const int inRow = i < 3 ? i : i < 5 ? i - 3 : 0;
            const int rowCount = row == 0 ? std::min(n, 3) : row == 1 ? std::min(n - 3, 2) : 1;
            const double x = (inRow - (rowCount - 1) / 2.0) * 46 - 32;
            coins.emplace_back(coin[std::size_t(i)], Matrix::at(x, -32 - row * 30));
        }
        t.frame(first + n - 1, coins);
        t.stopAt(first + n - 1);
    }
}

CanvasPtr drawPlainCoin(int size) {
    using namespace kit;
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 2, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb{0xFFE27A}, Rgb{0xD89A18}, true);
    cairo_set_line_width(cr, size * 0.06);
    setColor(cr, Rgb{0x9A6508});
    cairo_stroke(cr);
    cairo_arc(cr, size / 2.0, size / 2.0, size * 0.3, 0, 2 * M_PI);
    cairo_set_line_width(cr, size * 0.05);
    setColor(cr, Rgb{0xF9D35A});
    cairo_stroke(cr);
    return c;
}

void makeDialogKit(Output& out) {
    const int panelW = 1040, panelH = 700;
    AtlasBuilder atlas("dialog_kit");
    addKitPictures(atlas);
    addFlagPictures(atlas);
    const Stretchable kitPanel = addStretchable(atlas, "kit_panel", drawPanel(panelW, panelH), 64, 64, (panelH - 128) / 8);
    atlas.add("kit_wifi", drawWifi(220));
    atlas.add("kit_update", drawUpdate(220));
    atlas.add("kit_chameleon", drawChameleon(240));
    atlas.add("kit_coin", drawPlainCoin(64));
    atlas.add("kit_heart", drawLifeHeart(90));
    atlas.add("kit_spark", drawSpark(24));
    atlas.add("prize_card_back", drawPrizeCard(240, 330, 0));
    atlas.add("prize_card_face", drawPrizeCard(240, 330, 1));
    atlas.add("prize_card_glow", drawPrizeCard(240, 330, 2));
    atlas.add("prize_rays", drawPrizeRays(440));
    atlas.add("prize_shine", drawPrizeGlow(240, 330));
    atlas.add("kit_bar_track", drawBarPlate(600, 40, Rgb{0x6A3B16}), false);
    atlas.add("kit_bar_fill", drawBarPlate(592, 32, Rgb{0x52B43F}), false);
    AtlasFiles files = atlas.build();

    AnimArchive archive("dialog_kit", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive);
    useStretchable(archive, kitPanel);

    auto text = [](double w, double h, double size = 36) { return bodyText(w, h, size); };
    // One content clip per kind, centred on the panel's middle.
    struct Kind {
        const char* label;
        AnimTimeline* content;
    };
    std::vector<Kind> kinds;
    auto kindClip = [&](const char* label) -> AnimTimeline& {
        AnimTimeline& t = archive.timeline("", 1);
        kinds.push_back({label, &t});
        return t;
    };
    {
        AnimTimeline& t = kindClip("question");
        t.frame(1, {Place(t.text("desc", text(820, 300)), Matrix::at(-410, -200)),
                    Place(t.clip(*k.button, "btn_yes"), Matrix::at(-180, 200)),
                    Place(t.clip(*k.button, "btn_no"), Matrix::at(180, 200))});
    }
    {
        AnimTimeline& t = kindClip("question_2");
        t.frame(1, {Place(t.texture("kit_chameleon"), Matrix::at(-440, -190)),
                    Place(t.text("desc", text(560, 300)), Matrix::at(-170, -200)),
                    Place(t.clip(*k.button, "btn_yes"), Matrix::at(-180, 200)),
                    Place(t.clip(*k.button, "btn_no"), Matrix::at(180, 200))});
    }
    {
        // The background download: the state text, the bar with its percentage,
        // and one of pause, resume or done.
        AnimTimeline& bar = archive.timeline("", 1);
        TextFieldSpec percent = bodyText(200, 50, 36, false);
        bar.frame(1, {Place(bar.texture("kit_bar_track"), Matrix::at(-300, -20)),
                      Place(bar.texture("kit_bar_fill", "bar"), Matrix::at(-296, -16)),
                      Place(bar.text("label", percent), Matrix::at(-100, 24))});
        auto captioned = [&](const char* plate, const char* caption) -> AnimTimeline& {
            TextFieldSpec spec;
            spec.width = 270;
            spec.height = 56;
            spec.size = 40;
            spec.text = caption;
            AnimTimeline& b = archive.timeline("", 3);
            int bg = b.texture(plate);
            int label = b.text("label", spec);
            b.frame(1, {Place(bg, Matrix::at(-150, -50)), Place(label, Matrix::at(-135, -32))});
            b.frame(2, {Place(bg, Matrix::scaled(1.03, 1.03, -154.5, -51.5)), Place(label, Matrix::at(-135, -33))});
            b.frame(3, {Place(bg, Matrix::at(-150, -47)), Place(label, Matrix::at(-135, -29))});
            for (int f = 1; f <= 3; ++f) b.stopAt(f);
            b.bounds(-150, -50, 300, 100);
            return b;
        };
        AnimTimeline& pause = captioned("kit_btn_blue", "Pause");
        AnimTimeline& resume = captioned("kit_btn_green", "Continue");
        AnimTimeline& btns = archive.timeline("", 3);
        btns.frame(1, {Place(btns.clip(pause, "btn_pause"))});
        btns.frame(2, {Place(btns.clip(resume, "btn_resume"))});
        btns.frame(3, {Place(btns.clip(*k.button, "btn_yes"))});
        const char* labels[] = {"pause", "resume", "confirm"};
        for (int f = 1; f <= 3; ++f) {
            btns.stopAt(f);
            btns.sequence(labels[f - 1], f, f);
        }
        AnimTimeline& t = kindClip("download");
        t.frame(1, {Place(t.text("description", text(820, 160)), Matrix::at(-410, -200)),
                    Place(t.clip(bar, "progressbar"), Matrix::at(0, 20)),
                    Place(t.clip(btns, "btns"), Matrix::at(0, 200))});
    }
    {
        AnimTimeline& t = kindClip("buy_booster");
        t.frame(1, {Place(t.text("message", text(820, 160)), Matrix::at(-410, -200)),
                    Place(t.texture("kit_coin", "icon"), Matrix::at(-32, -20)),
                    Place(t.clip(*k.button, "btn_buy"), Matrix::at(0, 200))});
    }
    {
        // What was bought: `image.kind` has a heap of 1 to 6 coins ("coins_1" to
        // "coins_6", growing with the pack) and a heart ("lives"). The picture grows in,
        // and from "loop" on it breathes and two sparks twinkle.
        AnimTimeline& kind = archive.timeline("", 7);
        coinHeapFrames(kind, "kit_coin");
        kind.frame(7, {Place(kind.texture("kit_heart"), Matrix::at(-45, -75))});
        kind.stopAt(7);
        for (int n = 1; n <= 6; ++n) kind.sequence("coins_" + std::to_string(n), n, n);
        kind.sequence("lives", 7, 7);
        const int growFrames = 10, imageFrames = 40;
        AnimTimeline& image = archive.timeline("", imageFrames);
        const int picture = image.clip(kind, "kind");
        const int sparkA = image.texture("kit_spark"), sparkB = image.texture("kit_spark");
        for (int f = 1; f <= imageFrames; ++f) {
            if (f <= growFrames) {
                const double p = double(f) / growFrames;
                image.frame(f, {Place(picture, Matrix::scaled(0.4 + 0.4 * p, 0.4 + 0.4 * p), p)});
                continue;
            }
            const double phase = 2 * M_PI * (f - growFrames - 1) / (imageFrames - growFrames - 1);
            const double k = 0.8 + 0.03 * std::sin(phase);
            image.frame(f, {Place(picture, Matrix::scaled(k, k)),
                            Place(sparkA, Matrix::at(-96, -70), 0.5 + 0.5 * std::sin(phase)),
                            Place(sparkB, Matrix::at(64, -96), 0.5 - 0.5 * std::sin(phase))});
        }
        image.sequence("loop", growFrames + 1, imageFrames);
        AnimTimeline& t = kindClip("purchase_confirmation");
        t.frame(1, {Place(t.text("tf__message", text(820, 120)), Matrix::at(-410, -200)),
                    Place(t.clip(image, "image"), Matrix::at(0, -20)),
                    Place(t.text("count", text(300, 60, 44)), Matrix::at(-150, 20)),
                    Place(t.text("coins", text(700, 60, 36)), Matrix::at(-350, 90)),
                    Place(t.clip(*k.button, "btn_confirm"), Matrix::at(0, 200))});
    }
    {
        AnimTimeline& t = kindClip("lucky_card");
        t.frame(1, {Place(t.text("title", text(820, 70, 44)), Matrix::at(-410, -200)),
                    Place(t.text("message", text(820, 220)), Matrix::at(-410, -110)),
                    Place(t.clip(*k.button, "btn"), Matrix::at(0, 200))});
    }
    {
        AnimTimeline& t = kindClip("infinite_lives");
        t.frame(1, {Place(t.text("message", text(820, 200)), Matrix::at(-410, -200)),
                    Place(t.text("time", text(400, 60, 44)), Matrix::at(-200, 20)),
                    Place(t.clip(*k.button, "btn"), Matrix::at(0, 200))});
    }
    {
        AnimTimeline& image = archive.timeline("", 2);
        image.frame(1, {Place(image.texture("kit_wifi"), Matrix::at(-110, -110))});
        image.frame(2, {Place(image.texture("kit_update"), Matrix::at(-110, -110))});
        image.stopAt(1);
        image.stopAt(2);
        image.sequence("wifi", 1, 1);
        image.sequence("update", 2, 2);
        AnimTimeline& t = kindClip("image");
        t.frame(1, {Place(t.clip(image, "image"), Matrix::at(-290, -40)),
                    Place(t.text("message", text(520, 300)), Matrix::at(-130, -200)),
                    Place(t.clip(*k.button, "btn_confirm"), Matrix::at(0, 200))});
    }
    {
        // One button per language of the string table.
        AnimTimeline& language = languageButton(archive, 420);
        AnimTimeline& t = kindClip("lang_select");
        t.frame(1, {Place(t.clip(language, "btn_0"), Matrix::at(0, -90)),
                    Place(t.clip(language, "btn_1"), Matrix::at(0, 60))});
    }

    // `view`: the panel, the title and the close button on every frame; the
    // first frame has no kind, then one labelled frame per kind.
    const int viewFrames = 1 + static_cast<int>(kinds.size());
    AnimTimeline& view = archive.timeline("", viewFrames);
    int panel = view.texture("kit_panel", "bg");
    int ribbon = view.texture("kit_ribbon");
    int title = view.clip(*k.title, "title");
    int close = view.clip(*k.closeAnim, "btn_close_anim");
    std::vector<int> contents;
    for (const Kind& kind : kinds) contents.push_back(view.clip(*kind.content, std::string(kind.label) + "_content"));
    // The daily bonus on the first frame: a line, a coin and the amount in one
    // row (the dialog lays the row out), and the claim button with a coin and the amount.
    AnimTimeline& claimContent = archive.timeline("", 1);
    {
        TextFieldSpec amount = text(170, 56, 40);
        amount.color = 0xFFFFFF;
        amount.text = "0";
        claimContent.frame(1, {Place(claimContent.texture("kit_btn_green"), Matrix::at(-150, -50)),
                               Place(claimContent.texture("kit_coin"), Matrix::scaled(0.7, 0.7, -95, -22)),
                               Place(claimContent.text("count", amount), Matrix::at(-40, -30))});
    }
    AnimTimeline& claim = archive.timeline("", 3);
    {
        int inner = claim.clip(claimContent, "content");
        claim.frame(1, {Place(inner)});
        claim.frame(2, {Place(inner, Matrix::scaled(1.03, 1.03))});
        claim.frame(3, {Place(inner, Matrix::at(0, 3))});
        for (int f = 1; f <= 3; ++f) claim.stopAt(f);
        claim.bounds(-150, -50, 300, 100);
    }
    TextFieldSpec rowText = bodyText(600, 60, 40, false);
    const std::vector<Place> daily{Place(view.text("precount", rowText), Matrix::at(-284, -60)),
                                   Place(view.texture("kit_coin", "coin"), Matrix::at(-32, -62)),
                                   Place(view.text("count", rowText), Matrix::at(40, -60)),
                                   Place(view.clip(claim, "btn_claim"), Matrix::at(0, 170))};
    for (int f = 1; f <= viewFrames; ++f) {
        std::vector<Place> places{Place(panel, kitPanel.at(-panelW / 2.0, -panelH / 2.0)),
                                  Place(ribbon, Matrix::at(-410, -panelH / 2.0 - 10)),
                                  Place(title, Matrix::at(0, -panelH / 2.0 + 38)),
                                  Place(close, Matrix::at(panelW / 2.0 - 40, -panelH / 2.0 + 40))};
        if (f > 1) places.emplace_back(contents[f - 2], Matrix::at(0, 40));
        else places.insert(places.end(), daily.begin(), daily.end());
        view.frame(f, places);
        view.stopAt(f);
        if (f > 1) view.sequence(kinds[f - 2].label, f, f);
    }

    // The dialog grows past its size and settles in 18 frames (0.3 s at 60 fps).
    const int showFrames = 18;
    AnimTimeline& info = archive.timeline("InfoDialog", showFrames);
    int viewPart = info.clip(view, "view");
    for (int f = 1; f <= showFrames; ++f) {
        double p = (f - 1) / double(showFrames - 1);
        double s = p < 0.7 ? 0.75 + 0.3 * (p / 0.7) : 1.05 - 0.05 * ((p - 0.7) / 0.3);
        info.frame(f, {Place(viewPart, Matrix::scaled(s, s), std::min(1.0, 0.2 + p * 2))});
    }
    info.stopAt(showFrames);
    info.bounds(-panelW / 2.0, -panelH / 2.0, panelW, panelH);

    // The totem offer: a panel of its own with a confirm and a close button.
    {
        AnimTimeline& inner = archive.timeline("", 1);
        int bg = inner.texture("kit_panel");
        TextFieldSpec head = bodyText(760, 70, 52, false);
        head.color = 0xFFF2C8;
        inner.frame(1, {Place(bg, kitPanel.at(-panelW / 2.0, -panelH / 2.0)),
                        Place(inner.texture("kit_ribbon"), Matrix::at(-410, -panelH / 2.0 - 10)),
                        Place(inner.text("tf__totem_dialog_title", head), Matrix::at(-380, -panelH / 2.0 + 3)),
                        Place(inner.text("tf__totem_dialog_desc", text(820, 300)), Matrix::at(-410, -180)),
                        Place(inner.clip(*k.button, "btn_confirm"), Matrix::at(0, 240)),
                        Place(inner.clip(*k.close, "btn_close"), Matrix::at(panelW / 2.0 - 40, -panelH / 2.0 + 40))});
        AnimTimeline& totem = archive.timeline("StartMiniGameDialog", showFrames);
        int v = totem.clip(inner, "view");
        for (int f = 1; f <= showFrames; ++f) {
            double p = (f - 1) / double(showFrames - 1);
            totem.frame(f, {Place(v, Matrix::scaled(0.8 + 0.2 * p, 0.8 + 0.2 * p), std::min(1.0, 0.2 + p * 2))});
        }
        totem.stopAt(showFrames);
        totem.bounds(-panelW / 2.0, -panelH / 2.0, panelW, panelH);
    }

    // The pick-a-prize dialog: three cards that grow in face down ("pick_card"),
    // then turn over ("flip" half way, "opened"); a card's `content` holds the
    // back on top of the face: its `bg` (plain, glowing), the coin pile `coins`
    // (a frame per size) and the amount `amount.label`.
    {
        AnimTimeline& bg = archive.timeline("", 2);
        bg.frame(1, {Place(bg.texture("prize_card_face"), Matrix::at(-120, -165))});
        bg.frame(2, {Place(bg.texture("prize_card_glow"), Matrix::at(-120, -165))});
        bg.stopAt(1);
        bg.stopAt(2);
        const char* sizes[] = {"small", "medium", "large", "huge"};
        const int counts[] = {1, 2, 3, 5};
        AnimTimeline& pile = archive.timeline("", 4);
        // A coin object a place in the pile: an object shows once a frame.
        std::vector<int> pileCoins;
        for (int k = 0; k < counts[3]; ++k) pileCoins.push_back(pile.texture("kit_coin"));
        for (int f = 0; f < 4; ++f) {
            std::vector<Place> coins;
            for (int k = 0; k < counts[f]; ++k)
                coins.emplace_back(pileCoins[std::size_t(k)], Matrix::at(-32 + (k % 2 ? 18 : -18) * (k > 0), -60 - k * 16));
            pile.frame(f + 1, coins);
            pile.stopAt(f + 1);
            pile.sequence(sizes[f], f + 1, f + 1);
        }
        AnimTimeline& amount = archive.timeline("", 1);
        TextFieldSpec amountText = bodyText(220, 60, 46, false);
        amount.frame(1, {Place(amount.text("label", amountText), Matrix::at(-110, -30))});
        // The won card's effects: rays turning behind it by one spoke in 2 s, a loop
        // without a seam; a glow passing over it in 0.6 s; coins bursting out of it
        // in 0.6 s. The glow and the burst rest on an empty first frame.
        const int raysFrames = 120, glowFrames = 36, splashFrames = 36;
        AnimTimeline& rays = archive.timeline("", raysFrames);
        const int ray = rays.texture("prize_rays");
        for (int f = 1; f <= raysFrames; ++f)
            rays.frame(f, {Place(ray, Matrix::rotated(M_PI / 8 * (f - 1) / raysFrames, 0, 0, 1).after(Matrix::at(-220, -220)))});
        AnimTimeline& shine = archive.timeline("", glowFrames);
        const int light = shine.texture("prize_shine");
        shine.frame(1, {});
        for (int f = 2; f <= glowFrames; ++f)
            shine.frame(f, {Place(light, Matrix::at(-120, -165), std::sin(M_PI * (f - 1) / (glowFrames - 1)) * 0.9)});
        shine.stopAt(1);
        AnimTimeline& splash = archive.timeline("", splashFrames);
        std::vector<int> splashCoins;
        for (int k = 0; k < 8; ++k) splashCoins.push_back(splash.texture("kit_coin"));
        splash.frame(1, {});
        for (int f = 2; f <= splashFrames; ++f) {
            const double p = (f - 1) / double(splashFrames - 1);
            std::vector<Place> coins;
            for (int k = 0; k < 8; ++k) {
                const double a = k * M_PI / 4 + 0.3, r = 40 + 150 * (1 - (1 - p) * (1 - p));
                const double sc = 0.6 + 0.4 * (1 - p);
                coins.emplace_back(splashCoins[std::size_t(k)], Matrix::scaled(sc, sc, r * std::cos(a) - 32 * sc, r * std::sin(a) - 32 * sc),
                                   std::max(0.0, 1 - p * p));
            }
            splash.frame(f, coins);
        }
        splash.stopAt(1);
        AnimTimeline& face = archive.timeline("", 1);
        face.frame(1, {Place(face.clip(rays, "rays")), Place(face.clip(bg, "bg")), Place(face.clip(shine, "glow")),
                       Place(face.clip(pile, "coins"), Matrix::at(0, -20)),
                       Place(face.clip(amount, "amount"), Matrix::at(0, 90)), Place(face.clip(splash, "coins_splash")),
                       Place(face.texture("prize_card_back", "back"), Matrix::at(-120, -165))});
        const int appear = 12, flip = 18, opened = 24;
        AnimTimeline& card = archive.timeline("", opened);
        int content = card.clip(face, "content");
        for (int f = 1; f <= opened; ++f) {
            double sx = 1, sy = 1;
            if (f <= appear) sx = sy = 0.2 + 0.8 * (f - 1) / double(appear - 1);
            else if (f <= flip) sx = std::max(0.02, 1 - (f - appear) / double(flip - appear));
            else sx = std::max(0.02, (f - flip) / double(opened - flip));
            card.frame(f, {Place(content, Matrix::scaled(sx, sy))});
        }
        card.stopAt(appear);
        card.stopAt(flip);
        card.stopAt(opened);
        card.sequence("pick_card", appear, appear);
        card.sequence("flip", flip, flip);
        card.sequence("opened", opened, opened);
        card.bounds(-120, -165, 240, 330);

        // The watch-again and close buttons play in: they grow from a dot past
        // their size and settle at it in 0.3 s, resting at "shown".
        const int playIn = 18;
        auto playInFrames = [&](AnimTimeline& t, int part) {
            for (int f = 1; f <= playIn; ++f) {
                const double p = (f - 1) / double(playIn - 1);
                const double sc = p < 0.7 ? 0.05 + 1.1 * (p / 0.7) : 1.15 - 0.15 * ((p - 0.7) / 0.3);
                t.frame(f, {Place(part, Matrix::scaled(sc, sc), std::min(1.0, 0.3 + p * 2))});
            }
            t.stopAt(1);
            t.stopAt(playIn);
            t.sequence("shown", playIn, playIn);
        };
        AnimTimeline& again = archive.timeline("", playIn);
        playInFrames(again, again.clip(*k.button, "btn"));
        AnimTimeline& close = archive.timeline("", playIn);
        playInFrames(close, close.clip(*k.close, "btn"));
        AnimTimeline& inner = archive.timeline("", 1);
        inner.frame(1, {Place(inner.texture("kit_panel"), kitPanel.at(-panelW / 2.0, -panelH / 2.0)),
                        Place(inner.texture("kit_ribbon"), Matrix::at(-410, -panelH / 2.0 - 10)),
                        Place(inner.clip(*k.title, "title"), Matrix::at(0, -panelH / 2.0 + 38)),
                        Place(inner.text("message", text(820, 60, 36)), Matrix::at(-410, -panelH / 2.0 + 95)),
                        Place(inner.clip(card, "card_1"), Matrix::at(-290, 20)),
                        Place(inner.clip(card, "card_2"), Matrix::at(0, 20)),
                        Place(inner.clip(card, "card_3"), Matrix::at(290, 20)),
                        // Inside the panel, under the cards: the button is 100 high.
                        Place(inner.clip(again, "watch_again"), Matrix::at(0, panelH / 2.0 - 80)),
                        Place(inner.clip(close, "btn_close"), Matrix::at(panelW / 2.0 - 40, -panelH / 2.0 + 40))});
        AnimTimeline& prize = archive.timeline("PickAPrizeDialog", showFrames);
        int v = prize.clip(inner, "view");
        for (int f = 1; f <= showFrames; ++f) {
            double p = (f - 1) / double(showFrames - 1);
            prize.frame(f, {Place(v, Matrix::scaled(0.8 + 0.2 * p, 0.8 + 0.2 * p), std::min(1.0, 0.2 + p * 2))});
        }
        prize.stopAt(showFrames);
        prize.sequence("shown", showFrames, showFrames);
        prize.bounds(-panelW / 2.0, -panelH / 2.0, panelW, panelH);
    }

    // A flying coin spins once over its flight; the trail's placeholder holds the spark.
    {
        AnimTimeline& spin = archive.timeline("", 12);
        int coin = spin.texture("kit_coin");
        for (int f = 1; f <= 12; ++f) {
            double sx = std::max(0.12, std::fabs(std::cos((f - 1) / 12.0 * M_PI)));
            spin.frame(f, {Place(coin, Matrix::scaled(sx, 1, -32 * sx, -32))});
        }
        AnimTimeline& coinClip = archive.timeline("TotalCoinAnimation", 12);
        int inner = coinClip.clip(spin, "total_coin");
        for (int f = 1; f <= 12; ++f) coinClip.frame(f, {Place(inner)});
        coinClip.bounds(-32, -32, 64, 64);
        AnimTimeline& trail = archive.timeline("SWLCoinParticles", 1);
        trail.frame(1, {Place(trail.texture("kit_spark"), Matrix::at(-12, -12))});
    }
    writeArchive(out, archive);
}

}  // namespace content::art
