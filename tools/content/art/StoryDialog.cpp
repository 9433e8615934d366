// The story's conversation dialog, drawn for a 1920 x 1080 screen with its
// origin at the middle: the speaker (the girl or her grandfather, in four
// moods each) beside a speech bubble with its text and continue button, in a
// layout for a speaker on the left and one for a speaker on the right.
#include "art/Art.h"
#include "art/Buttons.h"

#include <cmath>
#include <string>
#include <vector>

namespace content::art {

namespace {

constexpr int kPortraitW = 440, kPortraitH = 600;
constexpr int kBubbleW = 1000, kBubbleH = 400;

struct Face {
    const char* pose;
    bool grandpa;
    int mood;  // 0 neutral, 1 happy, 2 purposeful / thoughtful, 3 worried / surprised
};

const Face kFaces[] = {{"girl_neutral", false, 0},    {"girl_happy2", false, 1},         {"girl_purposeful", false, 2},
                       {"girl_worried", false, 3},    {"grandpa_neutral", true, 0},      {"grandpa_happy2", true, 1},
                       {"grandpa_thoughtful", true, 2}, {"grandpa_surprised", true, 3}};

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A half-length portrait: shoulders at the bottom edge, the head above them.
CanvasPtr portrait(const Face& face) {
    CanvasPtr c = makeCanvas(kPortraitW, kPortraitH);
    cairo_t* cr = c->cr();
    const double cx = kPortraitW / 2.0, headY = 250, headR = face.grandpa ? 120 : 112;
    const Rgb skin{0xF4C7A1}, line{0x4A2E1C};
    // Body.
    cairo_move_to(cr, cx - 190, kPortraitH);
    cairo_curve_to(cr, cx - 180, 330, cx + 180, 330, cx + 190, kPortraitH);
    cairo_close_path(cr);
    if (face.grandpa)
        fillVertical(cr, 400, kPortraitH, Rgb{0x8C5A32}, Rgb{0x5C381C});
    else
        fillVertical(cr, 400, kPortraitH, Rgb{0x2FA8A0}, Rgb{0x1E6F78});
    // Hair behind the head: the girl's two tails.
    if (!face.grandpa) {
        setColor(cr, Rgb{0x7A3E1A});
        ellipse(cr, cx - 125, headY + 60, 45, 90);
        cairo_fill(cr);
        ellipse(cr, cx + 125, headY + 60, 45, 90);
        cairo_fill(cr);
    }
    // Head.
    cairo_arc(cr, cx, headY, headR, 0, 2 * M_PI);
    setColor(cr, skin);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    setColor(cr, line);
    cairo_stroke(cr);
    if (face.grandpa) {
        // White hair at the sides, the beard below the mouth.
        setColor(cr, Rgb{0xF2F2EE});
        ellipse(cr, cx - 108, headY - 20, 30, 50);
        cairo_fill(cr);
        ellipse(cr, cx + 108, headY - 20, 30, 50);
        cairo_fill(cr);
        cairo_move_to(cr, cx - 95, headY + 40);
        cairo_curve_to(cr, cx - 90, headY + 190, cx + 90, headY + 190, cx + 95, headY + 40);
        cairo_curve_to(cr, cx + 40, headY + 80, cx - 40, headY + 80, cx - 95, headY + 40);
        cairo_fill(cr);
    } else {
        // A fringe over the forehead.
        cairo_move_to(cr, cx - headR, headY - 10);
        cairo_curve_to(cr, cx - headR, headY - 150, cx + headR, headY - 150, cx + headR, headY - 10);
        cairo_curve_to(cr, cx + 40, headY - 70, cx - 40, headY - 60, cx - headR, headY - 10);
        setColor(cr, Rgb{0x7A3E1A});
        cairo_fill(cr);
    }
    // Eyes: closed arcs when happy, wide when surprised or worried.
    const double eyeY = headY - 5, eyeDx = 42;
    setColor(cr, line);
    cairo_set_line_width(cr, 7);
    for (int side : {-1, 1}) {
        const double ex = cx + side * eyeDx;
        if (face.mood == 1) {
            cairo_arc_negative(cr, ex, eyeY + 8, 16, -0.2, -M_PI + 0.2);
            cairo_stroke(cr);
        } else {
            const double r = face.mood == 3 ? 15 : 11;
            cairo_arc(cr, ex, eyeY, r, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // Brows: level, frowning to the middle when purposeful, raised when worried or surprised.
        double inner = eyeY - 32, outer = eyeY - 32;
        if (face.mood == 2) inner += face.grandpa ? -4 : 8;
        if (face.mood == 3) inner -= 12, outer -= 4;
        cairo_move_to(cr, ex - side * 6, inner);
        cairo_line_to(cr, ex + side * 26, outer);
        cairo_stroke(cr);
    }
    if (face.grandpa) {
        // Round glasses.
        cairo_set_line_width(cr, 4);
        for (int side : {-1, 1}) {
            cairo_arc(cr, cx + side * eyeDx, eyeY, 28, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, cx - 14, eyeY);
        cairo_line_to(cr, cx + 14, eyeY);
        cairo_stroke(cr);
    }
    // Mouth.
    const double mouthY = headY + 55;
    cairo_set_line_width(cr, 7);
    setColor(cr, Rgb{0x8A3A2A});
    switch (face.mood) {
        case 0:
            cairo_move_to(cr, cx - 25, mouthY);
            cairo_line_to(cr, cx + 25, mouthY);
            cairo_stroke(cr);
            break;
        case 1:
            cairo_arc(cr, cx, mouthY - 12, 34, 0.3, M_PI - 0.3);
            cairo_stroke(cr);
            break;
        case 2:
            if (face.grandpa) {
                // Thoughtful: a small mouth pushed to one side.
                cairo_move_to(cr, cx + 2, mouthY + 4);
                cairo_line_to(cr, cx + 30, mouthY - 4);
            } else {
                cairo_arc(cr, cx, mouthY - 20, 30, 0.7, M_PI - 0.7);
            }
            cairo_stroke(cr);
            break;
        default:
            if (face.grandpa) {
                ellipse(cr, cx, mouthY + 4, 16, 20);
                cairo_fill(cr);
            } else {
                cairo_arc_negative(cr, cx, mouthY + 28, 28, -0.6, -M_PI + 0.6);
                cairo_stroke(cr);
            }
    }
    // Cheeks.
    setColor(cr, Rgb{0xF08A80}, 0.5);
    for (int side : {-1, 1}) {
        ellipse(cr, cx + side * 70, headY + 35, 20, 12);
        cairo_fill(cr);
    }
    return c;
}

// The overlay kit's plate shape, in the parchment of the dialog.
CanvasPtr bubble(int w, int h) { return framedPlate(w, h, 6, 60, 8, Rgb{0xFFFDF4}, Rgb{0xF3E6C8}, Rgb{0x8A6A3A}); }

// The bubble's tail, pointing down and to the left (mirrored for the right).
CanvasPtr tail(bool left) {
    CanvasPtr c = makeCanvas(140, 120);
    cairo_t* cr = c->cr();
    const double x0 = left ? 130 : 10, x1 = left ? 10 : 130, xm = left ? 70 : 70;
    cairo_move_to(cr, x0, 6);
    cairo_line_to(cr, x1, 112);
    cairo_line_to(cr, xm, 6);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xF6EBD2});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 7);
    setColor(cr, Rgb{0x8A6A3A});
    cairo_stroke(cr);
    return c;
}

double ease(double p) { return 1 - (1 - p) * (1 - p); }

}  // namespace

void makeStoryDialog(Output& out) {
    AtlasBuilder atlas("story_dialog");
    for (const Face& face : kFaces) atlas.add(std::string("sd_") + face.pose, portrait(face));
    atlas.add("sd_bubble", bubble(kBubbleW, kBubbleH));
    atlas.add("sd_tail_left", tail(true));
    atlas.add("sd_tail_right", tail(false));
    atlas.add("sd_btn", buttons::drawPlate(Rgb{0x3FAE3A}, 320, 90, buttons::State::Out));
    AtlasFiles files = atlas.build();
    AnimArchive archive("story_dialog", 60, 1920, 1080);
    archive.useAtlas(files);

    // The poses, a frame each, named by the pose.
    AnimTimeline& poses = archive.timeline("", int(std::size(kFaces)));
    for (std::size_t i = 0; i < std::size(kFaces); ++i) {
        const int f = int(i) + 1;
        poses.frame(f, {Place(poses.texture(std::string("sd_") + kFaces[i].pose), Matrix::at(-kPortraitW / 2.0, -kPortraitH))});
        poses.stopAt(f);
        poses.sequence(kFaces[i].pose, f, f);
    }
    // The speaker rises in up to "idle" and sinks away after it.
    const int idle = 15, last = 27;
    AnimTimeline& character = archive.timeline("", last);
    const int view = character.clip(poses, "view");
    for (int f = 1; f <= last; ++f) {
        const double in = std::min(1.0, (f - 1) / double(idle - 1));
        const double out = f > idle ? (f - idle) / double(last - idle) : 0;
        character.frame(f, {Place(view, Matrix::at(0, 80 * (1 - ease(in)) + 80 * out), std::min(1.0, in * 1.5) * (1 - out))});
    }
    character.sequence("idle", idle, idle);
    character.stopAt(idle);
    character.stopAt(last);

    // The continue button.
    AnimTimeline& btnContent = archive.timeline("", 1);
    TextFieldSpec btnLabel;
    btnLabel.width = 300;
    btnLabel.height = 56;
    btnLabel.size = 40;
    btnLabel.text = "Next";
    btnContent.frame(1, {Place(btnContent.texture("sd_btn"), Matrix::at(-160, -45)),
                         Place(btnContent.text("label", btnLabel), Matrix::at(-150, -30))});
    btnContent.stopAt(1);
    // The bubble's inside: the tail by the layout, the text and the button.
    TextFieldSpec text;
    text.width = kBubbleW - 120;
    text.height = 230;
    text.size = 44;
    text.multiline = true;
    text.color = 0x3A2A1A;
    text.text = "Text";
    AnimTimeline& inside = archive.timeline("", 2);
    const int tf = inside.text("tf", text);
    const int btn = inside.clip(btnContent, "btn");
    inside.frame(1, {Place(inside.texture("sd_tail_left"), Matrix::at(-kBubbleW / 2.0 + 40, kBubbleH / 2.0 - 14)),
                     Place(tf, Matrix::at(-(kBubbleW - 120) / 2.0, -kBubbleH / 2.0 + 30)),
                     Place(btn, Matrix::at(kBubbleW / 2.0 - 220, kBubbleH / 2.0 - 70))});
    inside.frame(2, {Place(inside.texture("sd_tail_right"), Matrix::at(kBubbleW / 2.0 - 180, kBubbleH / 2.0 - 14)),
                     Place(tf, Matrix::at(-(kBubbleW - 120) / 2.0, -kBubbleH / 2.0 + 30)),
                     Place(btn, Matrix::at(-kBubbleW / 2.0 + 220, kBubbleH / 2.0 - 70))});
    inside.stopAt(1);
    inside.stopAt(2);
    inside.sequence("ipad_left", 1, 1);
    inside.sequence("ipad_right", 2, 2);
    // The bubble: in and out for each side, in that order.
    const int span = 12;
    AnimTimeline& message = archive.timeline("", 4 * span);
    const int base = message.texture("sd_bubble", "base");
    const int insidePart = message.clip(inside, "view");
    const char* labels[] = {"in_left", "out_left", "in_right", "out_right"};
    for (int k = 0; k < 4; ++k) {
        const int from = k * span + 1;
        message.sequence(labels[k], from, from + span - 1);
        for (int i = 0; i < span; ++i) {
            const double p = i / double(span - 1);
            const bool in = k % 2 == 0;
            const double s = in ? 0.6 + 0.4 * ease(p) : 1 - 0.2 * p;
            const double a = in ? std::min(1.0, p * 2) : 1 - p;
            message.frame(from + i, {Place(base, Matrix::scaled(s, s, -kBubbleW / 2.0 * s, -kBubbleH / 2.0 * s), a),
                                     Place(insidePart, Matrix::scaled(s, s), a)});
        }
    }
    message.stopAt(4 * span);

    // The dialog: the two layouts, the speaker on one side, the bubble on the other.
    AnimTimeline& dialog = archive.timeline("NarrativeDialog", 2);
    const int characterPart = dialog.clip(character, "character");
    const int messagePart = dialog.clip(message, "message");
    dialog.frame(1, {Place(characterPart, Matrix::at(-640, 540)), Place(messagePart, Matrix::at(200, -60))});
    dialog.frame(2, {Place(characterPart, Matrix::at(640, 540)), Place(messagePart, Matrix::at(-200, -60))});
    dialog.stopAt(1);
    dialog.stopAt(2);
    dialog.sequence("ipad_left", 1, 1);
    dialog.sequence("ipad_right", 2, 2);
    dialog.bounds(-960, -540, 1920, 1080);
    writeArchive(out, archive);
}

}  // namespace content::art
