// The comics: the speech bubble, its tail and the next-page button of the
// resource "comics", and one resource a page for the intro ("intro_1" to
// "intro_6") and the island 1 ending ("island_1_ending"). A page is drawn at
// half the art's 1920 x 1080 and shown doubled: panels with their scenery, the
// girl and her grandfather in the pose of the moment, each panel coming in
// turn while the page's timeline plays.
#include "art/Art.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace content::art {

namespace {

// The last item of the pages below starts at frame 57 and has settled by frame 68, so the rest of
// the 200 frames hold the finished page. A page with more panels must still fit: panel n starts at
// 1 + 20n, and its figures follow later.
constexpr int kPageFrames = 200;
constexpr double kHalf = 2;  // pages are drawn at half size
// A page's timeline is in page units: the art's 1920 x 1080 shown at 0.667.
constexpr double kShown = kHalf * 0.667;

// ---- the bubble, its tail, the next button ------------------------------------

CanvasPtr drawBubbleBase() {
    // The outline is centred on the path, so the 4 wide stroke reaches 2 beyond the rectangle's 3
    // to 73. The margin of 3 keeps it inside the 76 pixel canvas.
    CanvasPtr c = makeCanvas(76, 76);
    cairo_t* cr = c->cr();
    roundedRect(cr, 3, 3, 70, 70, 16);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, Rgb{0x202020});
    cairo_stroke(cr);
    return c;
}

// Drawn for the bottom-left corner: it hangs below the bubble's lower edge,
// its top covering the edge's outline.
CanvasPtr drawBubbleTail() {
    CanvasPtr c = makeCanvas(91, 70);
    cairo_t* cr = c->cr();
    cairo_move_to(cr, 14, 0);
    cairo_line_to(cr, 8, 66);
    cairo_line_to(cr, 70, 0);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_fill(cr);
    // The outline is a second, open path that starts 8 lower than the white fill. With no line
    // across its top, the tail looks joined to the bubble. The kit places the tail at y -8, so the
    // bare white strip lies above the origin and the outlined part starts on it.
    cairo_move_to(cr, 14, 8);
    cairo_line_to(cr, 8, 66);
    cairo_line_to(cr, 64, 8);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, Rgb{0x202020});
    cairo_stroke(cr);
    return c;
}

// The frame code is used twice: as the ending of the region name "comics_next_…" and as the name
// of the sequence that shows the word. The order of the table gives the frame numbers, en being 1
// and es_mx 9.
struct NextWord {
    const char* frame;
    const char* word;
};
const NextWord kNextWords[] = {{"en", "Next"},     {"ru", "Далее"},    {"it", "Avanti"},
                               {"es", "Siguiente"}, {"fr", "Suivant"}, {"de", "Weiter"},
                               {"tr", "Ileri"},     {"pt", "Próximo"}, {"es_mx", "Siguiente"}};

CanvasPtr drawNextButton(const std::string& word) {
    CanvasPtr c = makeCanvas(176, 80);
    cairo_t* cr = c->cr();
    // The dark shape sits lower than the face drawn over it: it ends at y 76 and the face at 70,
    // which leaves a 6 pixel lip along the bottom.
    roundedRect(cr, 3, 6, 170, 70, 22);
    setColor(cr, Rgb{0x8A5A1C});
    cairo_fill(cr);
    roundedRect(cr, 3, 2, 170, 68, 22);
    fillVertical(cr, 2, 70, Rgb{0xFFD45A}, Rgb{0xF09A1E}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x7A4A10});
    cairo_stroke(cr);
    TextStyle style;
    style.typeface = Typeface::Display;
    // size() counts bytes, not letters. In UTF-8 "Suivant" has 7 and gets size 30, while "Próximo"
    // also has seven letters but 8 bytes and gets 24, as does the Cyrillic word with its 10 bytes.
    style.size = word.size() > 7 ? 24 : 30;
    style.color = 0xFFFFFF;
    style.strokeWidth = 3;
    style.strokeColor = 0x7A4A10;
    // The word is centred on x 76 rather than the canvas's middle, 88, to leave room for the arrow
    // between 140 and 160.
    drawTextCentered(cr, word, 76, 36, style);
    // An arrow to the right of the word.
    cairo_move_to(cr, 140, 22);
    cairo_line_to(cr, 160, 36);
    cairo_line_to(cr, 140, 50);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0x7A4A10});
    cairo_stroke(cr);
    return c;
}

// The pictures go into the atlas first, and the timelines then ask for them by the same names, so
// a name changed in one place has to change in the other. The button is three nested timelines:
// the view picks the language, the content plays the pop, and the one-frame button holds the
// content. The pop therefore runs without touching the chosen word.
void makeComicsKit(Output& out) {
    AtlasBuilder atlas("comics");
    atlas.add("comics_bubble", drawBubbleBase(), false);
    atlas.add("comics_bubble_tail", drawBubbleTail(), false);
    for (const NextWord& w : kNextWords) atlas.add(std::string("comics_next_") + w.frame, drawNextButton(w.word), false);
    AtlasFiles files = atlas.build();

    AnimArchive archive("comics");
    archive.useAtlas(files);

    AnimTimeline& bubble = archive.timeline("ComicsBubble", 1);
    TextFieldSpec label;
    label.width = 400;
    label.height = 100;
    label.size = 36;
    label.color = 0x202020;
    label.multiline = true;
    label.bold = true;
    bubble.frame(1, {Place(bubble.texture("comics_bubble", "bubble"), Matrix::at(0, 0)),
                     Place(bubble.text("label", label), Matrix::at(0, 0))});
    bubble.stopAt(1);

    AnimTimeline& tail = archive.timeline("ComicsBubbleTail", 1);
    tail.frame(1, {Place(tail.texture("comics_bubble_tail"), Matrix::at(0, -8))});
    tail.stopAt(1);

    // The word of each language, one frame each, named by the language's code.
    AnimTimeline& view = archive.timeline("", int(std::size(kNextWords)));
    int frame = 1;
    for (const NextWord& w : kNextWords) {
        // Each word's frame is also a stop and a one-frame sequence, so the view rests on one
        // language instead of running through them all.
        view.frame(frame, {Place(view.texture(std::string("comics_next_") + w.frame), Matrix::at(0, 0))});
        view.stopAt(frame);
        view.sequence(w.frame, frame, frame);
        ++frame;
    }
    // The content pops in once: it grows past its size and settles.
    const int popFrames = 12;
    AnimTimeline& content = archive.timeline("", popFrames);
    const int viewPart = content.clip(view, "view");
    for (int f = 1; f <= popFrames; ++f) {
        const double t = double(f) / popFrames;
        // The scale climbs from 0.4 towards 1.2 over the first 70% of the time and then falls back
        // to 1. At frame 8 it is about 1.16, at frame 9 about 1.17, and at frame 12 exactly 1.
        const double s = t < 0.7 ? 0.4 + 0.8 * (t / 0.7) : 1.2 - 0.2 * ((t - 0.7) / 0.3);
        // The offsets keep the centre of the 176 x 80 button, (88, 40), in place while the scale
        // changes: at s = 0.5 the corner moves to (44, 20). A new button size needs new numbers
        // here and in the bounds below.
        Matrix m = Matrix::scaled(s, s, 88 - 88 * s, 40 - 40 * s);
        // Opacity rises twice as fast as time, so the button is fully opaque from frame 6, before
        // the scale reaches its peak.
        content.frame(f, {Place(viewPart, m, std::min(1.0, t * 2))});
    }
    content.stopAt(popFrames);
    AnimTimeline& button = archive.timeline("ComicsNextButton", 1);
    button.frame(1, {Place(button.clip(content, "content"), Matrix::at(0, 0))});
    button.stopAt(1);
    // These are the bounds of the settled button. The pop grows past them for a few frames.
    button.bounds(0, 0, 176, 80);
    writeArchive(out, archive);
}

// ---- the pages --------------------------------------------------------------------

enum class Pose { Stand, Hold, Point, Think, Cheer, Wave, Tell, Sit };

// A figure of the story on a 170 x 280 canvas, feet at the bottom.
CanvasPtr drawCharacter(bool girl, Pose pose) {
    // Parts are painted back to front: legs, body, arms, chart, head, hair, then the face. The
    // order matters, since the body hides the tops of the legs and the head covers what passes
    // behind it.
    CanvasPtr c = makeCanvas(170, 280);
    cairo_t* cr = c->cr();
    const double cx = 85;
    const Rgb skin{0xF2C7A0}, outline{0x3A2A20};
    const Rgb cloth = girl ? Rgb{0xD8423A} : Rgb{0x2F5F9F};
    // Everything above the hem is measured from the head. The girl's shoulders come out at 92 + 30
    // + 8 = 130 and the grandfather's at 70 + 32 + 8 = 110, which makes him the taller figure
    // although both stand on the same feet line.
    const double headY = girl ? 92 : 70, headR = girl ? 30 : 32;
    const double shoulderY = headY + headR + 8;
    const bool sitting = pose == Pose::Sit;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Legs.
    if (!sitting) {
        cairo_set_line_width(cr, 12);
        setColor(cr, girl ? Rgb{0x5A3A2A} : Rgb{0x3A3A48});
        cairo_move_to(cr, cx - 14, 210);
        cairo_line_to(cr, cx - 18, 270);
        cairo_move_to(cr, cx + 14, 210);
        cairo_line_to(cr, cx + 18, 270);
        cairo_stroke(cr);
    }
    // Body: a dress for the girl, a long coat for the grandfather.
    cairo_move_to(cr, cx - 24, shoulderY);
    cairo_line_to(cr, cx + 24, shoulderY);
    cairo_line_to(cr, cx + (girl ? 46 : 36), sitting ? 200 : 220);
    cairo_line_to(cr, cx - (girl ? 46 : 36), sitting ? 200 : 220);
    cairo_close_path(cr);
    fillVertical(cr, shoulderY, 220, cloth.lighter(0.2), cloth.darker(0.15), true);
    cairo_set_line_width(cr, 3);
    setColor(cr, outline);
    cairo_stroke(cr);
    // Arms by pose: (dx, dy) of each hand from the shoulder.
    struct Arm {
        double dx, dy;
    };
    // Both arms hang down by default, and a pose overrides just the side it moves. Negative dy is
    // upwards, as y grows down the canvas.
    Arm left{-34, 62}, right{34, 62};
    switch (pose) {
        case Pose::Hold: left = {-10, 40}; right = {10, 40}; break;
        case Pose::Point: right = {70, -10}; break;
        case Pose::Think: right = {12, -12}; break;
        case Pose::Cheer: left = {-40, -60}; right = {40, -60}; break;
        case Pose::Wave: right = {46, -56}; break;
        case Pose::Tell: left = {-50, 10}; right = {50, 10}; break;
        case Pose::Sit: left = {-30, 30}; right = {30, 30}; break;
        case Pose::Stand: break;
    }
    cairo_set_line_width(cr, 10);
    setColor(cr, cloth.darker(0.1));
    // The side is carried as a sign that puts each shoulder 20 from the centre line. For the
    // waving girl the right sleeve runs from (105, 136) to (151, 80).
    for (const auto& [arm, side] : {std::pair{left, -1.0}, std::pair{right, 1.0}}) {
        cairo_move_to(cr, cx + side * 20, shoulderY + 6);
        cairo_line_to(cr, cx + side * 20 + arm.dx, shoulderY + 6 + arm.dy);
    }
    cairo_stroke(cr);
    setColor(cr, skin);
    for (const Arm& arm : {left, right}) {
        const double side = (&arm == &left) ? -1 : 1;
        cairo_arc(cr, cx + side * 20 + arm.dx, shoulderY + 6 + arm.dy, 7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The Hold sleeves end at cx - 30 and cx + 30, 46 below the shoulder line, which is on the
    // chart's left and right edges. Moving the chart or changing that pose's offsets means
    // adjusting both.
    if (pose == Pose::Hold) {
        // The old chart in both hands.
        cairo_rectangle(cr, cx - 30, shoulderY + 30, 60, 40);
        setColor(cr, Rgb{0xE8D49A});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 2);
        setColor(cr, Rgb{0x8A6A3A});
        cairo_stroke(cr);
    }
    // Head.
    cairo_arc(cr, cx, headY, headR, 0, 2 * M_PI);
    setColor(cr, skin);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, outline);
    cairo_stroke(cr);
    if (girl) {
        // Orange hair with two tails.
        cairo_arc(cr, cx, headY - 6, headR + 2, M_PI, 2 * M_PI);
        setColor(cr, Rgb{0xE8792A});
        cairo_fill(cr);
        for (double side : {-1.0, 1.0}) {
            cairo_arc(cr, cx + side * (headR + 8), headY + 4, 11, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else {
        // White hair, a beard and a captain's cap.
        cairo_arc(cr, cx, headY + 16, headR - 4, 0, M_PI);
        setColor(cr, Rgb{0xF4F4F4});
        cairo_fill(cr);
        cairo_rectangle(cr, cx - headR - 4, headY - headR - 8, 2 * headR + 8, 18);
        setColor(cr, Rgb{0x1E2E4E});
        cairo_fill(cr);
    }
    // Eyes and mouth.
    setColor(cr, outline);
    for (double side : {-1.0, 1.0}) {
        cairo_arc(cr, cx + side * 10, headY - 2, 3.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 3);
    // The branches below only add a path, and the single stroke after them draws it. The lower arc
    // of a circle reads as a smile, wide for the happy poses and small for the others, while Think
    // gets a short slanted line.
    const bool happy = pose == Pose::Cheer || pose == Pose::Wave || pose == Pose::Point;
    if (happy)
        cairo_arc(cr, cx, headY + 8, 10, 0.15 * M_PI, 0.85 * M_PI);
    else if (pose == Pose::Think)
        cairo_move_to(cr, cx - 6, headY + 14), cairo_line_to(cr, cx + 6, headY + 12);
    else
        cairo_arc(cr, cx, headY + 10, 6, 0.2 * M_PI, 0.8 * M_PI);
    cairo_stroke(cr);
    return c;
}

// The scenery behind a panel.
enum class Scene { Attic, Chart, Lantern, Sea, Shore, Cards, Cleared };

// The first switch fills the whole panel with its background, and the second paints the scenery on
// top. A new scene needs a case in both. Most positions are fractions of w and h, so one scene
// serves panels of different shapes.
CanvasPtr drawPanel(int w, int h, Scene scene) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    cairo_rectangle(cr, 0, 0, w, h);
    switch (scene) {
        case Scene::Attic: fillVertical(cr, 0, h, Rgb{0xB08A5A}, Rgb{0x6A4A2A}); break;
        case Scene::Chart: fillVertical(cr, 0, h, Rgb{0xF0E0B0}, Rgb{0xD8C088}); break;
        case Scene::Lantern: fillVertical(cr, 0, h, Rgb{0x1E2A4E}, Rgb{0x3A2A5E}); break;
        case Scene::Sea:
        case Scene::Cleared: fillVertical(cr, 0, h, Rgb{0x8FD0F0}, Rgb{0xD8F0FA}); break;
        case Scene::Shore:
        case Scene::Cards: fillVertical(cr, 0, h, Rgb{0x9AD8F0}, Rgb{0xE8F4FA}); break;
    }
    switch (scene) {
        case Scene::Attic:
            // Rafters and a round window.
            setColor(cr, Rgb{0x4A3020});
            // The rafters have fixed heights, 30, 90, 150 and 210, whatever the panel's size. In
            // the 190 high attic strip of intro_2 the last one falls outside the picture.
            for (int i = 0; i < 4; ++i) {
                cairo_rectangle(cr, 0, 30 + i * 60, w, 10);
                cairo_fill(cr);
            }
            cairo_arc(cr, w * 0.78, h * 0.3, 44, 0, 2 * M_PI);
            setColor(cr, Rgb{0xFFF0B0});
            cairo_fill(cr);
            cairo_rectangle(cr, w * 0.1, h * 0.62, 120, 70);
            setColor(cr, Rgb{0x7A4A20});
            cairo_fill(cr);
            break;
        case Scene::Chart:
            // Islands shaped as cards, dotted routes between them.
            for (int i = 0; i < 5; ++i) {
                // Five cards are spread from x 60 to w - 100, which for a 960 wide panel gives 60,
                // 260, 460, 660 and 860. The sine moves them up and down between 0.1 and 0.6 of
                // the height.
                const double x = 60 + i * (w - 160) / 4.0, y = h * (0.35 + 0.25 * std::sin(i * 1.7));
                // Save and restore keep the shift and tilt to this one card. Without them the
                // transforms would pile up from card to card and carry over into the route and the
                // frame.
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, (i % 2 ? 0.2 : -0.15));
                roundedRect(cr, -26, -36, 52, 72, 6);
                setColor(cr, Rgb{0x6AAA4A});
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 3);
                setColor(cr, Rgb{0x5A4020});
                cairo_stroke(cr);
                cairo_restore(cr);
            }
            setColor(cr, Rgb{0xA03020});
            cairo_set_line_width(cr, 3);
            {
                const double dash[] = {8, 8};
                cairo_set_dash(cr, dash, 2, 0);
                cairo_move_to(cr, 60, h * 0.35);
                // This repeats the formula of the card centres so that the route passes through
                // each of them. The two must change together. The starting point is the case i =
                // 0, where the sine is 0.
                for (int i = 1; i < 5; ++i) cairo_line_to(cr, 60 + i * (w - 160) / 4.0, h * (0.35 + 0.25 * std::sin(i * 1.7)));
                cairo_stroke(cr);
                // The dash stays set on the context until it is cleared, and the panel's frame at
                // the end would otherwise be dashed too.
                cairo_set_dash(cr, nullptr, 0, 0);
            }
            break;
        case Scene::Lantern: {
            // A glowing lantern among the stars.
            setColor(cr, Rgb{0xFFFFFF}, 0.8);
            for (int i = 0; i < 30; ++i) {
                // The remainders scatter the stars over the upper 60% of the panel without random
                // numbers, so each build draws the same sky. In a 960 x 540 panel star 10 lands at
                // 970 mod 960 = 10 and 530 mod 324 = 206.
                cairo_arc(cr, std::fmod(i * 97.0, w), std::fmod(i * 53.0, h * 0.6), 2, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            // The glow fades to zero opacity at radius 110, the radius of the circle filled with
            // it, so no edge shows.
            cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.7, h * 0.35, 0, w * 0.7, h * 0.35, 110);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.5, 0.9);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.3, 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, w * 0.7, h * 0.35, 110, 0, 2 * M_PI);
            cairo_fill(cr);
            // The context holds its own reference to the pattern, so this releases only the one
            // made here.
            cairo_pattern_destroy(p);
            roundedRect(cr, w * 0.7 - 22, h * 0.35 - 34, 44, 68, 8);
            setColor(cr, Rgb{0xFFE070});
            cairo_fill(cr);
            break;
        }
        case Scene::Sea:
        case Scene::Shore:
        case Scene::Cards:
        case Scene::Cleared: {
            // The sea, and for the shore the first island's sand.
            cairo_rectangle(cr, 0, h * 0.55, w, h * 0.45);
            fillVertical(cr, h * 0.55, h, Rgb{0x2F8FC8}, Rgb{0x1E5F9F});
            // The sand is painted over the lower part of the sea in the three scenes other than
            // Sea. Its gradient starts at 0.6 h, which the curve's top edge never rises above.
            if (scene != Scene::Sea) {
                cairo_move_to(cr, 0, h * 0.7);
                cairo_curve_to(cr, w * 0.3, h * 0.6, w * 0.7, h * 0.62, w, h * 0.72);
                cairo_line_to(cr, w, h);
                cairo_line_to(cr, 0, h);
                cairo_close_path(cr);
                fillVertical(cr, h * 0.6, h, Rgb{0xF0DCA0}, Rgb{0xD8B870});
            }
            if (scene == Scene::Sea) {
                // The boat.
                cairo_move_to(cr, w * 0.25, h * 0.72);
                cairo_line_to(cr, w * 0.75, h * 0.72);
                cairo_line_to(cr, w * 0.68, h * 0.86);
                cairo_line_to(cr, w * 0.32, h * 0.86);
                cairo_close_path(cr);
                setColor(cr, Rgb{0x8A4A20});
                cairo_fill(cr);
                // The mast uses the hull's colour, which is still set, and ends at 0.2 h + 0.52 h
                // = 0.72 h, exactly on the deck.
                cairo_rectangle(cr, w * 0.5 - 4, h * 0.2, 8, h * 0.52);
                cairo_fill(cr);
                cairo_move_to(cr, w * 0.5 + 6, h * 0.22);
                cairo_line_to(cr, w * 0.72, h * 0.62);
                cairo_line_to(cr, w * 0.5 + 6, h * 0.62);
                cairo_close_path(cr);
                setColor(cr, Rgb{0xFFFFFF});
                cairo_fill(cr);
            }
            if (scene == Scene::Cards || scene == Scene::Shore) {
                // Cards lying in peaks on the sand.
                for (int i = 0; i < 7; ++i) {
                    // The height steps up by 18 over three cards and then drops back: 0, 18, 36,
                    // 0, 18, 36, 0. Cards are 44 wide and a tenth of the panel apart, so they
                    // overlap in a 340 wide panel and stand clear of each other in a 600 wide one.
                    const double x = w * 0.15 + i * w * 0.1, y = h * 0.8 - (i % 3) * 18;
                    roundedRect(cr, x, y, 44, 62, 5);
                    setColor(cr, i % 2 ? Rgb{0xFFFFFF} : Rgb{0x2F5F9F});
                    cairo_fill_preserve(cr);
                    cairo_set_line_width(cr, 2);
                    setColor(cr, Rgb{0x303030});
                    cairo_stroke(cr);
                }
            }
            if (scene == Scene::Cleared) {
                // A whirlpool on the horizon.
                setColor(cr, Rgb{0xFFFFFF}, 0.8);
                cairo_set_line_width(cr, 3);
                for (int r = 10; r <= 40; r += 10) {
                    // Each ring is stroked by itself, as a second arc added to the same path would
                    // be joined to the first by a line. Stopping at 1.6 pi leaves the rings open.
                    cairo_arc(cr, w * 0.8, h * 0.58, r, 0, 1.6 * M_PI);
                    cairo_stroke(cr);
                }
            }
            break;
        }
    }
    // The panel's frame.
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    cairo_set_line_width(cr, 5);
    setColor(cr, Rgb{0x141414});
    cairo_stroke(cr);
    return c;
}

// makePage adds x and y to the panel's own position, so they count from the panel's corner. They
// may be negative: the girl at (100, -50) in the panel at (560, 150) of intro_2 stands at (660,
// 100), with her picture starting above the panel.
struct Figure {
    bool girl;
    Pose pose;
    double x, y;  // top-left on the half-size page
};
// The order of the figures is the order in which they step in. The picture is drawn at w and h cut
// to whole pixels.
struct Panel {
    Scene scene;
    double x, y, w, h;  // on the half-size page
    std::vector<Figure> figures;
};
// The resource names the atlas and the archive and starts each region name, so it has to differ
// between pages. The linkage names the page's timeline.
struct Page {
    std::string resource, linkage;
    std::vector<Panel> panels;
};

// One page: panels come one after another (a fade and a short slide); each
// figure steps into its panel a little after it.
void makePage(Output& out, const Page& page) {
    // The pages are walked twice, once to draw the pictures and once to place them, and both loops
    // count n and f alike to arrive at the same names. The second figure of intro_3, for example,
    // is "intro_3_figure_0_1" in both.
    AtlasBuilder atlas(page.resource);
    int n = 0;
    for (const Panel& panel : page.panels) {
        atlas.add(page.resource + "_panel_" + std::to_string(n), drawPanel(int(panel.w), int(panel.h), panel.scene), false);
        int f = 0;
        for (const Figure& figure : panel.figures)
            atlas.add(page.resource + "_figure_" + std::to_string(n) + "_" + std::to_string(f++),
                      drawCharacter(figure.girl, figure.pose));
        ++n;
    }
    AtlasFiles files = atlas.build();
    AnimArchive archive(page.resource, 30, 1920, 1080);
    archive.useAtlas(files);
    AnimTimeline& t = archive.timeline(page.linkage, kPageFrames);
    struct Item {
        int instance;
        double x, y;
        int start;
    };
    std::vector<Item> items;
    n = 0;
    for (const Panel& panel : page.panels) {
        // Panels start at frames 1, 21 and 41, which leaves each one 8 settled frames after its 12
        // frame entrance before the next begins.
        const int start = 1 + n * 20;
        // An item goes in behind those added after it, so a panel is listed before its figures,
        // and a panel meant to overlap others comes later in the page.
        items.push_back({t.texture(page.resource + "_panel_" + std::to_string(n)), panel.x, panel.y, start});
        int f = 0;
        for (const Figure& figure : panel.figures)
            items.push_back({t.texture(page.resource + "_figure_" + std::to_string(n) + "_" + std::to_string(f++)),
                             panel.x + figure.x, panel.y + figure.y, start + 10 + 6 * f});
        ++n;
    }
    const int ramp = 12;
    // Each frame lists everything visible on it, so items that have arrived are placed again on
    // every later frame, at rest.
    for (int frame = 1; frame <= kPageFrames; ++frame) {
        std::vector<Place> places;
        for (const Item& item : items) {
            if (frame < item.start) continue;
            // An item is at 1/12 opacity on its first frame and complete 11 frames later. The
            // slide shrinks along with it, from 22 half-size units to the right down to 0.
            const double k = std::min(1.0, double(frame - item.start + 1) / ramp);
            const double slide = (1 - k) * 24;
            // The position is multiplied by the same factor as the picture, since the layout is in
            // half-size units. A panel at x 490 comes to rest at 653.66.
            places.emplace_back(item.instance, Matrix::scaled(kShown, kShown, (item.x + slide) * kShown, item.y * kShown), k);
        }
        t.frame(frame, places);
    }
    t.stopAt(kPageFrames);
    t.bounds(0, 0, 1920 * 0.667, 1080 * 0.667);
    writeArchive(out, archive);
}

}  // namespace

void makeComics(Output& out) {
    makeComicsKit(out);
    // Coordinates are on the 960 x 540 page. Panels side by side or stacked leave a gap of 20: 470
    // + 20 + 470 = 960 across, 330 + 20 + 190 = 540 down. The third panel of intro_2 lies over the
    // other two on purpose of its place in the list. In intro_3 the grandfather is listed first,
    // so he enters at frame 17 and the girl at 23.
    const std::vector<Page> pages{
        {"intro_1", "Comics_List_01",
         {{Scene::Attic, 0, 0, 470, 540, {{true, Pose::Hold, 150, 190}}},
          {Scene::Attic, 490, 0, 470, 540, {{false, Pose::Think, 150, 190}}}}},
        {"intro_2", "Comics_List_02",
         {{Scene::Chart, 0, 0, 960, 330, {}},
          {Scene::Attic, 0, 350, 960, 190, {}},
          {Scene::Chart, 560, 150, 400, 390, {{true, Pose::Point, 100, -50}}}}},
        {"intro_3", "Comics_List_03",
         {{Scene::Lantern, 0, 0, 960, 540, {{false, Pose::Tell, 520, 200}, {true, Pose::Cheer, 740, 210}}}}},
        {"intro_4", "Comics_List_04", {{Scene::Sea, 0, 0, 960, 540, {{true, Pose::Wave, 330, 110}, {false, Pose::Sit, 480, 130}}}}},
        {"intro_5", "Comics_List_05",
         {{Scene::Shore, 0, 0, 600, 540, {{true, Pose::Point, 60, 200}}},
          {Scene::Shore, 620, 0, 340, 540, {{false, Pose::Wave, 90, 200}}}}},
        {"intro_6", "Comics_List_06", {{Scene::Cards, 0, 0, 960, 540, {{true, Pose::Cheer, 400, 180}}}}},
        {"island_1_ending", "Island_1_Comics_01",
         {{Scene::Cleared, 0, 0, 960, 540, {{true, Pose::Cheer, 200, 190}, {false, Pose::Wave, 380, 190}}}}},
    };
    // Each page gets an atlas and an archive of its own, so a page can be added or changed in the
    // table without touching the others.
    for (const Page& page : pages) makePage(out, page);
}

}  // namespace content::art
