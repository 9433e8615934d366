// Dialog frames: a parchment panel on a wooden rim with a title ribbon and a
// close button, as clips whose origin is the panel's centre. Each plays a short
// show animation (sequence "show") and rests on its last frame (sequence "idle").
#include "art/Art.h"
#include "art/Buttons.h"

#include <cmath>

namespace content::art {

namespace {

using buttons::State;

CanvasPtr drawPanel(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    const double rim = 18;
    roundedRect(cr, 2, 6, width - 4, height - 8, 34);
    setColor(cr, Rgb{0x000000}, 0.25);
    cairo_fill(cr);
    roundedRect(cr, 2, 2, width - 4, height - 8, 34);
    fillVertical(cr, 0, height, Rgb{0xA8672E}, Rgb{0x6E3E17}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x4A2A0E});
    cairo_stroke(cr);
    roundedRect(cr, rim, rim, width - 2 * rim, height - 2 * rim - 4, 22);
    fillVertical(cr, rim, height - rim, Rgb{0xFFF6DC}, Rgb{0xF1DDAE}, true);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0xC9A46A});
    cairo_stroke(cr);
    // Rivets in the rim's corners.
    for (auto [x, y] : {std::pair{rim / 2 + 4, rim / 2 + 4}, std::pair{width - rim / 2 - 4, rim / 2 + 4},
                        std::pair{rim / 2 + 4, height - rim / 2 - 8}, std::pair{width - rim / 2 - 4, height - rim / 2 - 8}}) {
        cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
        setColor(cr, Rgb{0xE2B23C});
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr drawPlate(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 1, 1, width - 2, height - 2, 16);
    setColor(cr, Rgb{0xE3C98F}, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0xBF9A5A}, 0.8);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawRibbon(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    const double tail = height * 0.45, body = height * 0.78;
    for (int side = 0; side < 2; ++side) {
        double x0 = side == 0 ? 0 : width - tail * 1.6;
        double dir = side == 0 ? 1 : -1;
        double inner = side == 0 ? tail * 1.6 : width - tail * 1.6;
        cairo_move_to(cr, side == 0 ? x0 : width, height * 0.22);
        cairo_line_to(cr, inner, height * 0.22);
        cairo_line_to(cr, inner, height);
        cairo_line_to(cr, side == 0 ? x0 : width, height);
        cairo_line_to(cr, (side == 0 ? x0 : width) + dir * tail * 0.6, height * 0.61);
        cairo_close_path(cr);
        setColor(cr, Rgb{0x9E1B24});
        cairo_fill(cr);
    }
    roundedRect(cr, tail, 0, width - 2 * tail, body, 8);
    fillVertical(cr, 0, body, Rgb{0xE8484F}, Rgb{0xB4232C}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x7A1219});
    cairo_stroke(cr);
    roundedRect(cr, tail + 8, 6, width - 2 * tail - 16, body * 0.35, 6);
    setColor(cr, Rgb{0xFFFFFF}, 0.18);
    cairo_fill(cr);
    return c;
}

struct Frame {
    const char* linkage;
    int width, height;
};

// A dialog clip: the panel, its title ribbon with "tf_title" and the close button.
// `extra` adds the dialog's own parts over the panel.
template <typename Extra>
AnimTimeline& dialogClip(AnimArchive& archive, const AnimTimeline& close, const Frame& f, Extra extra) {
    const int showFrames = 10;
    AnimTimeline& title = archive.timeline("", 1);
    TextFieldSpec titleText;
    titleText.width = f.width * 0.62 - 60;
    titleText.height = 56;
    titleText.size = 44;
    titleText.text = "Title";
    title.frame(1, {Place(title.texture("ribbon"), Matrix::at(-f.width * 0.31, -55)),
                    Place(title.text("tf_title", titleText), Matrix::at(-titleText.width / 2, -48))});

    AnimTimeline& t = archive.timeline(f.linkage, showFrames);
    std::string panel = std::string("panel_") + std::to_string(f.width) + "x" + std::to_string(f.height);
    int bg = t.texture(panel, "bg");
    int titlePart = t.clip(title, "title");
    int closePart = t.clip(close, "btn_close");
    std::vector<Place> parts;
    std::vector<Place> own = extra(t);
    for (int frame = 1; frame <= showFrames; ++frame) {
        // Grows past its size and settles: 0.7, 1.05, 1.
        double p = (frame - 1) / double(showFrames - 1);
        double s = p < 0.7 ? 0.7 + 0.35 * (p / 0.7) : 1.05 - 0.05 * ((p - 0.7) / 0.3);
        double alpha = std::min(1.0, 0.3 + p * 1.5);
        Matrix scale = Matrix::scaled(s, s);
        std::vector<Place> places{Place(bg, scale.after(Matrix::at(-f.width / 2.0, -f.height / 2.0)), alpha)};
        for (const Place& o : own) places.emplace_back(o.instance, scale.after(o.matrix), alpha);
        places.emplace_back(titlePart, scale.after(Matrix::at(0, -f.height / 2.0 + 8)), alpha);
        places.emplace_back(closePart, scale.after(Matrix::at(f.width / 2.0 - 12, -f.height / 2.0 + 12)), alpha);
        t.frame(frame, places);
    }
    t.stopAt(showFrames);
    t.sequence("show", 1, showFrames);
    t.sequence("idle", showFrames, showFrames);
    t.bounds(-f.width / 2.0, -f.height / 2.0, f.width, f.height);
    return t;
}

TextFieldSpec message(double width, double height) {
    TextFieldSpec spec;
    spec.width = width;
    spec.height = height;
    spec.size = 34;
    spec.color = 0x5A3A1A;
    spec.font = "Corvella_Regular";
    spec.bold = false;
    spec.multiline = true;
    spec.text = "Message";
    return spec;
}

}  // namespace

void makeDialogs(Output& out) {
    const Frame frames[] = {{"DialogFrame", 960, 680}, {"DialogFrameSmall", 720, 480}};
    AtlasBuilder atlas("dialogs");
    for (const Frame& f : frames)
        atlas.add(std::string("panel_") + std::to_string(f.width) + "x" + std::to_string(f.height), drawPanel(f.width, f.height));
    atlas.add("plate", drawPlate(560, 200));
    atlas.add("ribbon", drawRibbon(600, 112));
    for (State s : {State::Out, State::Over, State::Pressed})
        atlas.add(std::string("round_close_") + buttons::stateName(s), buttons::drawRound(Rgb{0xD8423A}, 76, "x", s));
    buttons::addPlates(atlas, "plate_green", Rgb{0x4CAF3E}, 260, 88);
    buttons::addPlates(atlas, "plate_red", Rgb{0xD8423A}, 260, 88);
    AtlasFiles files = atlas.build();

    AnimArchive archive("dialogs", 30, 1920, 1080);
    archive.useAtlas(files);
    AnimTimeline& close = buttons::buttonClip(archive, "", "round_close", 76, 76, nullptr);
    AnimTimeline& ok = buttons::buttonClip(archive, "", "plate_green", 260, 88, &buttons::labelContent(archive, 260, 88, 34, "OK"));
    AnimTimeline& no = buttons::buttonClip(archive, "", "plate_red", 260, 88, &buttons::labelContent(archive, 260, 88, 34, "No"));

    dialogClip(archive, close, frames[0], [&](AnimTimeline& t) {
        return std::vector<Place>{Place(t.texture("plate", "plate"), Matrix::at(-280, -120))};
    });
    dialogClip(archive, close, frames[1], [&](AnimTimeline&) { return std::vector<Place>{}; });
    const Frame info{"MessageDialog", 720, 480};
    dialogClip(archive, close, info, [&](AnimTimeline& t) {
        return std::vector<Place>{Place(t.text("tf_message", message(600, 200)), Matrix::at(-300, -130)),
                                  Place(t.clip(ok, "btn_ok"), Matrix::at(0, 150))};
    });
    const Frame question{"QuestionDialog", 720, 480};
    dialogClip(archive, close, question, [&](AnimTimeline& t) {
        return std::vector<Place>{Place(t.text("tf_message", message(600, 200)), Matrix::at(-300, -130)),
                                  Place(t.clip(ok, "btn_yes"), Matrix::at(-150, 150)),
                                  Place(t.clip(no, "btn_no"), Matrix::at(150, 150))};
    });
    writeArchive(out, archive);
}

}  // namespace content::art
