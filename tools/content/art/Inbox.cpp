// The inbox of friends' gifts and requests: the dialog with its list area,
// scroll bar, accept-all button and busy sign, one row of the list, and the
// totem's avatar for a life won in the totem game. Drawn for a 1920 x 1080
// screen on the dialog kit's parchment, ribbon and buttons.
#include "art/Art.h"
#include "art/DialogKit.h"
#include "core/Fonts.h"

#include <cmath>
#include <vector>

namespace content::art {

namespace {

using namespace kit;

constexpr int kPanelW = 1200, kPanelH = 900;
constexpr int kListX = -540, kListY = -330, kListW = 1040, kListH = 600;
constexpr int kRowW = kListW - 10, kRowH = 150;
constexpr int kPhoto = 110, kIcon = 64;
constexpr int kBarW = 24, kThumbH = 90;

CanvasPtr drawListArea() {
    CanvasPtr c = makeCanvas(kListW + 40, kListH + 30);
    cairo_t* cr = c->cr();
    roundedRect(cr, 4, 4, kListW + 32, kListH + 22, 22);
    setColor(cr, Rgb{0x6B3F1D}, 0.16);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x6B3F1D}, 0.45);
    cairo_stroke(cr);
    return c;
}

// The list's place: all but invisible, so its size is known to the game.
CanvasPtr drawPlace(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_rectangle(c->cr(), 0, 0, width, height);
    setColor(c->cr(), Rgb{0xFFFFFF}, 0.02);
    cairo_fill(c->cr());
    return c;
}

CanvasPtr drawRowBackground() {
    CanvasPtr c = makeCanvas(kRowW, kRowH);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 3, kRowW - 6, kRowH - 6, 18);
    fillVertical(cr, 3, kRowH - 3, Rgb{0xFFF6DC}, Rgb{0xF2DDAF}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0xA0703A});
    cairo_stroke(cr);
    return c;
}

// A friend without a photo: a grey head and shoulders in a frame.
CanvasPtr drawPhotoFrame() {
    CanvasPtr c = makeCanvas(kPhoto, kPhoto);
    cairo_t* cr = c->cr();
    roundedRect(cr, 2, 2, kPhoto - 4, kPhoto - 4, 12);
    fillVertical(cr, 2, kPhoto - 2, Rgb{0xC9D6E2}, Rgb{0x8FA5BA}, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0x5B3A1A});
    cairo_stroke(cr);
    setColor(cr, Rgb{0xF4F7FA});
    cairo_arc(cr, kPhoto / 2.0, kPhoto * 0.4, kPhoto * 0.18, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, kPhoto / 2.0, kPhoto * 0.98, kPhoto * 0.34, M_PI, 2 * M_PI);
    cairo_fill(cr);
    return c;
}

void heartPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy + r * 0.9);
    cairo_curve_to(cr, cx - r * 1.6, cy - r * 0.2, cx - r * 0.6, cy - r * 1.3, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 1.3, cx + r * 1.6, cy - r * 0.2, cx, cy + r * 0.9);
    cairo_close_path(cr);
}

// Fills the shape just outlined, `r` either side of `cy`, from `light` down to
// `dark`, and draws its rim: the body of every icon.
void paintBody(cairo_t* cr, double cy, double r, Rgb light, Rgb dark, Rgb rim) {
    fillVertical(cr, cy - r, cy + r, light, dark, true);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, rim);
    cairo_stroke(cr);
}

void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    paintBody(cr, cy, r, Rgb{0xFFE680}, Rgb{0xD99A12}, Rgb{0x8A5A00});
    cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * M_PI);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0xFFF4C0}, 0.8);
    cairo_stroke(cr);
}

void drawHeart(cairo_t* cr, double cx, double cy, double r) {
    heartPath(cr, cx, cy, r);
    paintBody(cr, cy, r, Rgb{0xFF6A6A}, Rgb{0xC0182A}, Rgb{0x6E0A14});
}

// A small "?" badge on a request's icon.
void drawAsk(cairo_t* cr) {
    cairo_arc(cr, kIcon - 14, 14, 12, 0, 2 * M_PI);
    setColor(cr, Rgb{0x2E6FD0});
    cairo_fill(cr);
    // The generator's own typeface, as every text of the art: the system's font
    // lookup would make the picture depend on the machine.
    TextStyle style;
    style.size = 18;
    style.color = 0xFFFFFF;
    drawTextCentered(cr, "?", kIcon - 14, 14, style);
}

// Icon frames: 1 a coin, 2 two coins, 3 three coins, 4 a heart, 5 a coin asked for, 6 a heart asked for.
CanvasPtr drawIcon(int frame) {
    CanvasPtr c = makeCanvas(kIcon, kIcon);
    cairo_t* cr = c->cr();
    switch (frame) {
        case 1: drawCoin(cr, 32, 34, 22); break;
        case 2: drawCoin(cr, 24, 38, 18); drawCoin(cr, 40, 28, 18); break;
        case 3: drawCoin(cr, 18, 42, 15); drawCoin(cr, 46, 42, 15); drawCoin(cr, 32, 22, 15); break;
        case 4: drawHeart(cr, 32, 34, 22); break;
        case 5: drawCoin(cr, 28, 38, 20); drawAsk(cr); break;
        default: drawHeart(cr, 28, 38, 20); drawAsk(cr); break;
    }
    return c;
}

// The totem's face: a carved wooden mask.
CanvasPtr drawTotemAvatar() {
    CanvasPtr c = makeCanvas(kPhoto, kPhoto);
    cairo_t* cr = c->cr();
    roundedRect(cr, 6, 4, kPhoto - 12, kPhoto - 8, 20);
    fillVertical(cr, 4, kPhoto - 4, Rgb{0xC98A4B}, Rgb{0x7A4A1E}, true);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0x3F230B});
    cairo_stroke(cr);
    setColor(cr, Rgb{0xFFE27A});
    for (double x : {36.0, 74.0}) {
        cairo_arc(cr, x, 44, 10, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    setColor(cr, Rgb{0x3F230B});
    cairo_rectangle(cr, 34, 72, 42, 12);
    cairo_fill(cr);
    drawHeart(cr, kPhoto - 26, kPhoto - 24, 12);
    return c;
}

CanvasPtr drawBar(int width, int height, Rgb top, Rgb bottom) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 2, 2, width - 4, height - 4, (width - 4) / 2.0);
    fillVertical(cr, 2, height - 2, top, bottom, true);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0x4A2A0E}, 0.7);
    cairo_stroke(cr);
    return c;
}

// A ring of dots, one brighter each frame: the busy sign, `size` across.
constexpr int kSpinnerFrames = 12;
CanvasPtr drawSpinner(int size, int step) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    for (int i = 0; i < kSpinnerFrames; ++i) {
        const double a = 2 * M_PI * i / kSpinnerFrames - M_PI / 2;
        const int age = (step - i + kSpinnerFrames) % kSpinnerFrames;
        setColor(cr, Rgb{0x7A4A1E}, 1.0 - age * 0.07);
        cairo_arc(cr, size / 2.0 + std::cos(a) * size * 0.38, size / 2.0 + std::sin(a) * size * 0.38, size * 0.07, 0,
                  2 * M_PI);
        cairo_fill(cr);
    }
    return c;
}

AnimTimeline& spinner(AnimArchive& archive, const std::string& prefix, int size) {
    AnimTimeline& clip = archive.timeline("", kSpinnerFrames);
    for (int f = 1; f <= kSpinnerFrames; ++f)
        clip.frame(f, {Place(clip.texture(prefix + std::to_string(f)), Matrix::at(-size / 2.0, -size / 2.0))});
    return clip;
}

TextFieldSpec leftText(double width, double height, double size, bool multiline, uint32_t color) {
    TextFieldSpec spec = bodyText(width, height, size, multiline);
    spec.align = "left";
    spec.color = color;
    return spec;
}

}  // namespace

void makeInbox(Output& out) {
    AtlasBuilder atlas("inbox");
    addKitPictures(atlas);
    // The large flat pictures are kept as small pieces that stretch back to
    // their size: the panel's and the track's gradients run down them, the
    // list's area and place are one colour, the row's gradient runs down 150 rows.
    const Stretchable panel = addStretchable(atlas, "inbox_panel", drawPanel(kPanelW, kPanelH), 64, 64, 97);
    const Stretchable listArea = addStretchable(atlas, "inbox_list_area", drawListArea(), 32, 32, 4);
    const Stretchable listPlace = addStretchable(atlas, "inbox_place", drawPlace(kListW, kListH), 0, 0, 4);
    const Stretchable rowBackground = addStretchable(atlas, "inbox_row", drawRowBackground(), 24, 0, kRowH);
    atlas.add("inbox_photo", drawPhotoFrame());
    atlas.add("inbox_totem", drawTotemAvatar());
    const Stretchable trackPiece =
        addStretchable(atlas, "inbox_track", drawBar(kBarW, kListH, Rgb{0xB88B55}, Rgb{0x9A6E3C}), kBarW / 2 - 2, 16,
                       (kListH - 32) / 8);
    atlas.add("inbox_thumb", drawBar(kBarW, kThumbH, Rgb{0xFFE27A}, Rgb{0xD98A0B}));
    for (int f = 1; f <= 6; ++f) atlas.add("inbox_icon_" + std::to_string(f), drawIcon(f));
    for (int f = 1; f <= kSpinnerFrames; ++f) {
        atlas.add("inbox_spin_" + std::to_string(f), drawSpinner(90, f));
        atlas.add("inbox_spin_small_" + std::to_string(f), drawSpinner(70, f));
    }
    AtlasFiles files = atlas.build();

    AnimArchive archive("inbox", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive);

    // --- one row: its origin at its top-left corner --------------------------------
    {
        AnimTimeline& icon = archive.timeline("", 6);
        for (int f = 1; f <= 6; ++f) {
            icon.frame(f, {Place(icon.texture("inbox_icon_" + std::to_string(f)), Matrix::at(-kIcon / 2.0, -kIcon / 2.0))});
            icon.stopAt(f);
        }
        // The accept button: green "take" for a reward (frame 1), blue "send" for a request (frame 2).
        TextFieldSpec caption;
        caption.width = 270;
        caption.height = 56;
        caption.size = 36;
        AnimTimeline& content = archive.timeline("", 2);
        const int label = content.text("label", caption);
        content.frame(1, {Place(content.texture("kit_btn_green"), Matrix::at(-150, -50)), Place(label, Matrix::at(-135, -30))});
        content.frame(2, {Place(content.texture("kit_btn_blue"), Matrix::at(-150, -50)), Place(label, Matrix::at(-135, -30))});
        content.stopAt(1);
        content.stopAt(2);
        AnimTimeline& button = archive.timeline("", 3);
        const int inner = button.clip(content, "content");
        button.frame(1, {Place(inner, Matrix::scaled(0.8, 0.8))});
        button.frame(2, {Place(inner, Matrix::scaled(0.83, 0.83))});
        button.frame(3, {Place(inner, Matrix::scaled(0.8, 0.8, 0, 3))});
        for (int f = 1; f <= 3; ++f) button.stopAt(f);
        button.bounds(-120, -40, 240, 80);
        AnimTimeline& busy = spinner(archive, "inbox_spin_small_", 70);

        AnimTimeline& row = archive.timeline("InboxSlot", 1);
        useStretchable(archive, rowBackground);
        row.frame(1, {Place(row.texture("inbox_row", "bg"), rowBackground.at()),
                      Place(row.texture("inbox_photo", "photo"), Matrix::at(20, 20)),
                      Place(row.clip(icon, "icon"), Matrix::at(170, 75)),
                      Place(row.text("tf_name", leftText(560, 48, 36, false, 0x5A2A00)), Matrix::at(220, 16)),
                      Place(row.text("tf_message", leftText(560, 60, 28, true, 0x4A2A12)), Matrix::at(220, 66)),
                      Place(row.clip(button, "accept_btn"), Matrix::at(kRowW - 140, kRowH / 2.0)),
                      Place(row.clip(busy, "spiner"), Matrix::at(kRowW - 140, kRowH / 2.0))});
        row.bounds(0, 0, kRowW, kRowH);
    }

    // --- the totem's avatar --------------------------------------------------------
    {
        AnimTimeline& avatar = archive.timeline("InboxTotemAvatar", 1);
        avatar.frame(1, {Place(avatar.texture("inbox_totem"))});
        avatar.bounds(0, 0, kPhoto, kPhoto);
    }

    // --- the dialog ----------------------------------------------------------------
    {
        const double top = -kPanelH / 2.0;
        AnimTimeline& track = archive.timeline("", 1);
        useStretchable(archive, trackPiece);
        track.frame(1, {Place(track.texture("inbox_track"), trackPiece.at())});
        track.bounds(0, 0, kBarW, kListH);
        AnimTimeline& thumb = archive.timeline("", 1);
        thumb.frame(1, {Place(thumb.texture("inbox_thumb"))});
        thumb.bounds(0, 0, kBarW, kThumbH);
        AnimTimeline& bar = archive.timeline("", 1);
        bar.frame(1, {Place(bar.clip(track, "track")), Place(bar.clip(thumb, "slider"))});
        AnimTimeline& busy = spinner(archive, "inbox_spin_", 90);
        // The list's place, a clip the game puts the list into.
        AnimTimeline& place = archive.timeline("", 1);
        place.frame(1, {Place(place.texture("inbox_place"), listPlace.at())});
        place.bounds(0, 0, kListW, kListH);
        TextFieldSpec titleText = bodyText(760, 70, 52, false);
        titleText.color = 0xFFF2C8;
        TextFieldSpec empty = bodyText(900, 120, 40, true);
        // Every part stands directly on the dialog's clip, which grows past its size and settles.
        AnimTimeline& root = archive.timeline("InboxDialog", 18);
        struct Part {
            int id;
            double x, y;
        };
        const std::vector<Part> parts{
            {root.clip(stretchedClip(archive, panel)), -kPanelW / 2.0, top},
            {root.clip(stretchedClip(archive, listArea)), kListX - 20.0, kListY - 15.0},
            {root.clip(place, "container"), double(kListX), double(kListY)},
            {root.clip(bar, "scroll_bar"), kListX + kListW - 4.0, double(kListY)},
            {root.text("tf__inbox_no_messages", empty), -450, -60},
            {root.clip(*k.button, "btn_accept_all"), 0, kPanelH / 2.0 - 90},
            {root.clip(busy, "spiner"), 0, kPanelH / 2.0 - 90},
            {root.texture("kit_ribbon"), -410, top - 10},
            {root.text("title", titleText), -380, top + 3},
            {root.clip(*k.close, "btn_close"), kPanelW / 2.0 - 40, top + 40}};
        for (int f = 1; f <= 18; ++f) {
            const double p = (f - 1) / 17.0;
            const double sc = p < 0.7 ? 0.75 + 0.3 * (p / 0.7) : 1.05 - 0.05 * ((p - 0.7) / 0.3);
            std::vector<Place> places;
            for (const Part& part : parts)
                places.push_back(Place(part.id, Matrix::scaled(sc, sc, part.x * sc, part.y * sc), std::min(1.0, 0.2 + p * 2)));
            root.frame(f, places);
        }
        root.stopAt(18);
        root.bounds(-kPanelW / 2.0, -kPanelH / 2.0, kPanelW, kPanelH);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
