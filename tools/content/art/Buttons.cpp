/*
 * Draws the plates and round buttons in three states, packs them into one atlas and builds a
 * three-frame clip over each set. The pictures and clips are tied together only by name: a prefix
 * plus the state's name, formed once when a picture is added and again when a clip looks it up.
 * makeButtons therefore adds all the pictures first, builds the atlas, hands it to the archive and
 * only then makes the clips.
 */
#include "art/Buttons.h"

#include "art/Art.h"
#include "core/Fonts.h"

#include <cmath>

namespace content::art::buttons {

// Indexed by the enum's value, so the names must stay in the order of State. A changed name
// changes both the atlas keys and the clips' lookups, as both come through here.
const char* stateName(State state) {
    static const char* names[] = {"out", "over", "pressed"};
    return names[static_cast<int>(state)];
}

// Paints from back to front: the dark edge, the face, then the gloss. At height 96 the edge ends
// at y = 95 in each state. The face ends at 90 normally, which leaves 5 pixels of edge showing,
// but at 95 when pressed, which hides it.
CanvasPtr drawPlate(Rgb color, int width, int height, State state) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    Rgb base = state == State::Over ? color.lighter(0.15) : state == State::Pressed ? color.darker(0.15) : color;
    double r = height * 0.32;
    double drop = state == State::Pressed ? 2 : 5;
    // The plate's edge below it, which gives it depth; pressed, it sinks.
    roundedRect(cr, 1, drop, width - 2, height - drop - 1, r);
    setColor(cr, base.darker(0.45));
    cairo_fill(cr);
    double top = state == State::Pressed ? 3 : 1;
    roundedRect(cr, 1, top, width - 2, height - drop - 2, r);
    // The path is needed again for the outline stroked below.
    fillVertical(cr, top, height - drop, base.lighter(0.25), base.darker(0.1), true);
    cairo_set_line_width(cr, 2);
    setColor(cr, base.darker(0.35));
    cairo_stroke(cr);
    // The gloss on the upper half.
    roundedRect(cr, 6, top + 4, width - 12, (height - drop) * 0.42, r * 0.7);
    setColor(cr, Rgb{0xFFFFFF}, 0.22);
    cairo_fill(cr);
    return c;
}

// The dark disc stays put and only the face moves. At diameter 72 the disc is centred at y = 37.5,
// the face at 34.5, or at 36 when pressed, so less of the disc shows below it. The symbol follows
// the face through `cy`.
CanvasPtr drawRound(Rgb color, int diameter, const std::string& symbol, State state) {
    CanvasPtr c = makeCanvas(diameter, diameter);
    cairo_t* cr = c->cr();
    Rgb base = state == State::Over ? color.lighter(0.15) : state == State::Pressed ? color.darker(0.15) : color;
    double r = diameter / 2.0 - 2;
    double cy = diameter / 2.0 - (state == State::Pressed ? 0 : 1.5);
    cairo_arc(cr, diameter / 2.0, diameter / 2.0 + 1.5, r, 0, 2 * M_PI);
    setColor(cr, base.darker(0.45));
    cairo_fill(cr);
    cairo_arc(cr, diameter / 2.0, cy, r - 1, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, base.lighter(0.3), base.darker(0.1), true);
    cairo_set_line_width(cr, 2);
    setColor(cr, base.darker(0.35));
    cairo_stroke(cr);
    if (symbol == "x") {
        // A cross drawn as two strokes reads better than any font's cross.
        double arm = diameter * 0.2;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The wide dark pass must come first, as the narrow white one is laid over it. At diameter
        // 72 the widths are 14.4 and 8.64, and the colour test splits them at 10.8, leaving a dark
        // rim of 2.88 on each side.
        for (double width : {diameter * 0.2, diameter * 0.12}) {
            cairo_move_to(cr, diameter / 2.0 - arm, cy - arm);
            cairo_line_to(cr, diameter / 2.0 + arm, cy + arm);
            cairo_move_to(cr, diameter / 2.0 + arm, cy - arm);
            cairo_line_to(cr, diameter / 2.0 - arm, cy + arm);
            cairo_set_line_width(cr, width);
            setColor(cr, width > diameter * 0.15 ? base.darker(0.5) : Rgb{0xFFFFFF});
            cairo_stroke(cr);
        }
        return c;
    }
    TextStyle style;
    style.size = diameter * 0.5;
    style.color = 0xFFFFFF;
    style.strokeWidth = 1.5;
    style.strokeColor = base.darker(0.5).value;
    drawTextCentered(cr, symbol, diameter / 2.0, cy, style);
    return c;
}

void addPlates(AtlasBuilder& atlas, const std::string& prefix, Rgb color, int width, int height) {
    for (State s : {State::Out, State::Over, State::Pressed})
        atlas.add(prefix + "_" + stateName(s), drawPlate(color, width, height, s));
}

// The pictures must be in the archive's atlas under the prefix and each state's name. Frames 1 to
// 3 follow the order of State, and each stops the clip so that a state holds until it is changed.
AnimTimeline& buttonClip(AnimArchive& archive, const std::string& linkage, const std::string& prefix, int width,
                         int height, const AnimTimeline* content) {
    AnimTimeline& t = archive.timeline(linkage, 3);
    // The 0 is only a filler: without content the part is never placed.
    int contentPart = content ? t.clip(*content, "content") : 0;
    int frame = 1;
    for (State s : {State::Out, State::Over, State::Pressed}) {
        int plate = t.texture(prefix + "_" + stateName(s));
        // Shifted by half its size so the origin is the plate's centre: a 300 x 96 plate starts at
        // (-150, -48).
        std::vector<Place> places{Place(plate, Matrix::at(-width / 2.0, -height / 2.0))};
        // Pressed, the caption sinks with the plate.
        if (content) places.emplace_back(contentPart, Matrix::at(0, s == State::Pressed ? 2 : 0));
        t.frame(frame, places);
        t.stopAt(frame);
        ++frame;
    }
    t.bounds(-width / 2.0, -height / 2.0, width, height);
    return t;
}

// The field leaves 8 pixels free on each side and sits 2 pixels above the centre. For a 300 x 96
// plate with size 36 it is 284 x 46.8, placed at (-142, -25.4).
AnimTimeline& labelContent(AnimArchive& archive, int width, int height, double fontSize, const std::string& text) {
    AnimTimeline& t = archive.timeline("", 1);
    TextFieldSpec spec;
    spec.width = width - 16;
    spec.height = fontSize * 1.3;
    spec.size = fontSize;
    spec.text = text;
    t.frame(1, {Place(t.text("label", spec), Matrix::at(-spec.width / 2, -spec.height / 2 - 2))});
    return t;
}

}  // namespace content::art::buttons

namespace content::art {

// Gives 45 pictures (five colours in two sizes and five round buttons, each in three states) and
// 15 clips. Colours and round buttons share the linkage form "Button" plus name, so a new name
// must not be in the other table.
void makeButtons(Output& out) {
    using namespace buttons;
    struct Colour {
        const char* name;
        Rgb color;
    };
    const Colour colours[] = {{"Green", Rgb{0x4CAF3E}}, {"Blue", Rgb{0x2F7FD1}}, {"Orange", Rgb{0xF08A24}},
                              {"Red", Rgb{0xD8423A}}, {"Violet", Rgb{0x8A4FC8}}};
    AtlasBuilder atlas("buttons");
    for (const Colour& c : colours) {
        addPlates(atlas, std::string("plate_") + c.name, c.color, 300, 96);
        addPlates(atlas, std::string("plate_small_") + c.name, c.color, 200, 72);
    }
    struct Round {
        const char* name;
        Rgb color;
        const char* symbol;
    };
    const Round rounds[] = {{"Close", Rgb{0xD8423A}, "x"}, {"Help", Rgb{0x2F7FD1}, "?"},
                            {"Plus", Rgb{0x4CAF3E}, "+"}, {"Back", Rgb{0xF08A24}, "\u25C0"},
                            {"Settings", Rgb{0x6D7A8C}, "\u2699"}};
    for (const Round& r : rounds)
        for (State s : {State::Out, State::Over, State::Pressed})
            atlas.add(std::string("round_") + r.name + "_" + stateName(s), drawRound(r.color, 72, r.symbol, s));
    // Built only once the last picture has been added.
    AtlasFiles files = atlas.build();

    AnimArchive archive("buttons");
    archive.useAtlas(files);
    for (const Colour& c : colours) {
        buttonClip(archive, std::string("Button") + c.name, std::string("plate_") + c.name, 300, 96,
                   &labelContent(archive, 300, 96, 36, "OK"));
        buttonClip(archive, std::string("ButtonSmall") + c.name, std::string("plate_small_") + c.name, 200, 72,
                   &labelContent(archive, 200, 72, 28, "OK"));
    }
    for (const Round& r : rounds)
        buttonClip(archive, std::string("Button") + r.name, std::string("round_") + r.name, 72, 72, nullptr);
    // The atlas gets no resource of its own here; it is only handed to the archive.
    writeArchive(out, archive);
}

}  // namespace content::art
