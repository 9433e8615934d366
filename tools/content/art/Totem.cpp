// The totem round's cards: the back, the highlight, and the five faces (coins,
// big coins, life, totem, curse), each a short clip that swells once when the
// card is turned over, with its amount in `card.label`.
#include "art/Art.h"

#include <cmath>

namespace content::art {

namespace {

// Paints the card game's pictures in code with cairo and assembles them into the animation archive
// `totem_game`. The helpers in the unnamed namespace each draw on a fresh canvas and return it.
// `makeTotemGame` adds those canvases to an atlas under string names, builds the atlas, and then
// makes timelines that look regions up by the same names. The placement offsets there are mostly
// half the sizes of these canvases, so a changed canvas size needs its offset changed too.
constexpr int kCardW = 120, kCardH = 168;

// Leaves a thin clear margin round the card: the path is inset by 3 and half of the 4-wide edge
// lies outside it, so the paint ends 1 pixel from the canvas border. The edge is stroked on the
// same path that was filled, so the fill must leave that path in place.
void cardShape(cairo_t* cr, Rgb top, Rgb bottom, Rgb edge) {
    roundedRect(cr, 3, 3, kCardW - 6, kCardH - 6, 12);
    fillVertical(cr, 3, kCardH - 3, top, bottom, true);
    setColor(cr, edge);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void coin(cairo_t* cr, double x, double y, double r) {
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColor(cr, Rgb{0xF2B620});
    // The preserving fill keeps the circle for the rim stroke. The stroke then clears the path, so
    // the inner disc starts afresh. The rim is 3 wide and centred on the circle, so a coin reaches
    // 1.5 beyond `r`.
    cairo_fill_preserve(cr);
    setColor(cr, Rgb{0x9A6A10});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, r * 0.6, 0, 2 * M_PI);
    setColor(cr, Rgb{0xFFE27A});
    cairo_fill(cr);
}

CanvasPtr back() {
    CanvasPtr c = makeCanvas(kCardW, kCardH);
    cairo_t* cr = c->cr();
    cardShape(cr, Rgb{0x8A4A22}, Rgb{0x5A2A12}, Rgb{0xF2D08A});
    // The bars start at y 34, 68 and 102, leaving 4 between them, and grow more opaque downwards:
    // 0.35, 0.5, 0.65.
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 34, 34 + i * 34, 52, 30, 6);
        setColor(cr, Rgb{0xF2D08A}, 0.35 + 0.15 * i);
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr glow() {
    // The canvas is 12 larger than the card on every side. The same 12 is taken off again where
    // `TotemCardGlowFilter` is placed, which keeps the glow centred on the card.
    CanvasPtr c = makeCanvas(kCardW + 24, kCardH + 24);
    cairo_t* cr = c->cr();
    // Outlines step inwards by 2 but are 4 wide, so neighbours overlap and most of the band gets
    // two coats of 0.12, about 0.23 in all. The last one, at inset 12, runs along the card's own
    // outline.
    for (int i = 0; i < 6; ++i) {
        roundedRect(cr, 2 + i * 2, 2 + i * 2, kCardW + 20 - i * 4, kCardH + 20 - i * 4, 16);
        setColor(cr, Rgb{0xFFE14A}, 0.12);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    return c;
}

// Chooses the picture by exact name, and a name that matches no branch gets the dark skull card.
// "Death" from `makeTotemGame` arrives there that way, so a misspelt type would show a skull
// rather than fail.
CanvasPtr face(const std::string& type) {
    CanvasPtr c = makeCanvas(kCardW, kCardH);
    cairo_t* cr = c->cr();
    if (type == "Coins") {
        cardShape(cr, Rgb{0xFFF4D0}, Rgb{0xF0D08A}, Rgb{0xC89A3A});
        coin(cr, 60, 64, 30);
    } else if (type == "BigCoins") {
        cardShape(cr, Rgb{0xFFF0B0}, Rgb{0xF2C24A}, Rgb{0xB07A1A});
        coin(cr, 40, 76, 22);
        coin(cr, 80, 76, 22);
        coin(cr, 60, 48, 24);
    } else if (type == "Life") {
        cardShape(cr, Rgb{0xFFE4E4}, Rgb{0xF0A0A0}, Rgb{0xB03A3A});
        // The heart runs from its lower tip up to the notch at (60, 66) and back. The control
        // points mirror each other about x = 60 (10 with 110, 20 with 100), so both halves match.
        cairo_move_to(cr, 60, 128);
        cairo_curve_to(cr, 10, 90, 20, 40, 60, 66);
        cairo_curve_to(cr, 100, 40, 110, 90, 60, 128);
        setColor(cr, Rgb{0xE0303A});
        cairo_fill(cr);
    } else if (type == "Totem") {
        cardShape(cr, Rgb{0xD8F4FF}, Rgb{0x8AC8F0}, Rgb{0x2F6FB0});
        const Rgb colours[] = {Rgb{0xD8423A}, Rgb{0x2F7FD1}, Rgb{0x4CAF3E}};
        for (int i = 0; i < 3; ++i) {
            roundedRect(cr, 38, 28 + i * 38, 44, 36, 6);
            setColor(cr, colours[i]);
            cairo_fill(cr);
            // Cairo joins the second arc to the first with a straight line, and the fill closes
            // the path along that same line. The join encloses no area, so two separate eyes
            // appear.
            cairo_arc(cr, 51, 44 + i * 38, 4, 0, 2 * M_PI);
            cairo_arc(cr, 69, 44 + i * 38, 4, 0, 2 * M_PI);
            setColor(cr, Rgb{0xFFFFFF});
            cairo_fill(cr);
        }
    } else {
        cardShape(cr, Rgb{0x4A3A5A}, Rgb{0x1A1222}, Rgb{0x9A4AC8});
        cairo_arc(cr, 60, 70, 32, 0, 2 * M_PI);
        setColor(cr, Rgb{0xE8E0F0});
        cairo_fill(cr);
        cairo_set_line_width(cr, 5);
        setColor(cr, Rgb{0x1A1222});
        // Both crosses are gathered into one path and stroked together after the loop, with the
        // width and colour set beforehand. That stroke also clears the path before the jaw is
        // filled.
        for (double x : {46.0, 74.0}) {
            cairo_move_to(cr, x - 7, 58);
            cairo_line_to(cr, x + 7, 72);
            cairo_move_to(cr, x + 7, 58);
            cairo_line_to(cr, x - 7, 72);
        }
        cairo_stroke(cr);
        // The jaw starts at y 96, above the skull circle's lowest point at 102, so the two shapes
        // merge.
        roundedRect(cr, 44, 96, 32, 12, 3);
        setColor(cr, Rgb{0xE8E0F0});
        cairo_fill(cr);
    }
    return c;
}


// The totem: three carved heads on a pole, with wings.
CanvasPtr totemBody() {
    CanvasPtr c = makeCanvas(220, 430);
    cairo_t* cr = c->cr();
    roundedRect(cr, 96, 20, 28, 400, 8);
    setColor(cr, Rgb{0x6A4222});
    cairo_fill(cr);
    const Rgb colours[] = {Rgb{0xD8423A}, Rgb{0x2F7FD1}, Rgb{0x4CAF3E}};
    for (int i = 0; i < 3; ++i) {
        // Heads start at y 20, 150 and 280 and are 120 tall, so the pole shows through the
        // 10-pixel gaps.
        const double y = 20 + i * 130;
        roundedRect(cr, 40, y, 140, 120, 18);
        fillVertical(cr, y, y + 120, colours[i].lighter(0.3), colours[i].darker(0.25), true);
        setColor(cr, Rgb{0x3B2410});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        roundedRect(cr, 70, y + 78, 80, 18, 6);
        setColor(cr, Rgb{0x3B2410}, 0.8);
        cairo_fill(cr);
    }
    // Wings on the top head.
    for (int side : {-1, 1}) {
        // `side` mirrors the triangle about the middle, x = 110. Its inner point sits on the
        // head's edge (40 or 180) and its tip at 2 or 218, just inside the 220-wide canvas.
        cairo_move_to(cr, 110 + side * 70, 60);
        cairo_line_to(cr, 110 + side * 108, 30);
        cairo_line_to(cr, 110 + side * 100, 100);
        cairo_close_path(cr);
        setColor(cr, Rgb{0xF2B620});
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr eyes() {
    CanvasPtr c = makeCanvas(100, 30);
    cairo_t* cr = c->cr();
    for (double x : {28.0, 72.0}) {
        cairo_arc(cr, x, 15, 12, 0, 2 * M_PI);
        setColor(cr, Rgb{0xFFF6A0});
        cairo_fill(cr);
    }
    return c;
}

// The shape is inset by 1 on each side, so a 76 by 76 canvas carries a 74 by 74 panel.
CanvasPtr rect(int w, int h, Rgb colour, double alpha, double radius) {
    CanvasPtr c = makeCanvas(w, h);
    roundedRect(c->cr(), 1, 1, w - 2, h - 2, radius);
    setColor(c->cr(), colour, alpha);
    cairo_fill(c->cr());
    return c;
}

// Uses a plain rectangle over the whole canvas, with no inset, so the strip's colour reaches every
// edge.
CanvasPtr wheelTexture(Rgb colour) {
    CanvasPtr c = makeCanvas(187, 84);
    cairo_t* cr = c->cr();
    cairo_rectangle(cr, 0, 0, 187, 84);
    fillVertical(cr, 0, 84, colour.lighter(0.25), colour.darker(0.3));
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 10 + i * 46, 0, 4, 84);
        setColor(cr, Rgb{0xFFFFFF}, 0.25);
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr icon(const std::string& kind) {
    CanvasPtr c = makeCanvas(64, 64);
    cairo_t* cr = c->cr();
    if (kind == "coins" || kind == "bigcoins") {
        // The middle coin is drawn first and the two side coins afterwards, so they overlap it in
        // front. It shrinks from 20 to 16 to make room for them.
        coin(cr, 32, 32, kind == "coins" ? 20 : 16);
        if (kind == "bigcoins") {
            coin(cr, 18, 40, 14);
            coin(cr, 46, 40, 14);
        }
    } else if (kind == "lives") {
        cairo_move_to(cr, 32, 56);
        cairo_curve_to(cr, 4, 36, 8, 6, 32, 20);
        cairo_curve_to(cr, 56, 6, 60, 36, 32, 56);
        setColor(cr, Rgb{0xE0303A});
        cairo_fill(cr);
    } else {
        // Any other kind gets this purple card; `makeTotemGame` relies on that for "wild".
        roundedRect(cr, 14, 6, 36, 52, 6);
        fillVertical(cr, 6, 58, Rgb{0xB06AF0}, Rgb{0x5A2AA0}, true);
        setColor(cr, Rgb{0xFFFFFF});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    return c;
}

CanvasPtr ribbon(int w, int h, Rgb colour) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 4, 8, w - 8, h - 16, 14);
    fillVertical(cr, 8, h - 8, colour.lighter(0.25), colour.darker(0.25), true);
    setColor(cr, Rgb{0xFFFFFF}, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return c;
}

}  // namespace

void makeTotemGame(Output& out) {
    // Each name is used three times: to pick the drawing in `face`, to form the atlas region, and
    // to form the clip name, such as "LifeCard". Renaming one changes the exported clip as well.
    const char* types[] = {"Coins", "BigCoins", "Life", "Totem", "Death"};
    AtlasBuilder atlas("totem_game");
    atlas.add("totem_card_back", back());
    atlas.add("totem_card_glow", glow());
    for (const char* type : types) atlas.add(std::string("totem_face_") + type, face(type));
    atlas.add("totem_body", totemBody());
    atlas.add("totem_eyes", eyes());
    atlas.add("totem_window", rect(250, 92, Rgb{0x2A1A0A}, 0.85, 14));
    atlas.add("totem_wheel_day", wheelTexture(Rgb{0xF2C24A}));
    atlas.add("totem_wheel_sunset", wheelTexture(Rgb{0xF08A4A}));
    atlas.add("totem_wheel_night", wheelTexture(Rgb{0x4A5AC8}));
    atlas.add("totem_item", rect(76, 76, Rgb{0xFFF2C8}, 0.9, 12));
    atlas.add("totem_item_glow", rect(76, 76, Rgb{0xFFE14A}, 0.9, 12));
    // Fully transparent, so a holder has something to place on its frame without anything showing.
    atlas.add("totem_dot", rect(4, 4, Rgb{0xFFFFFF}, 0.0, 1));
    for (const char* kind : {"coins", "bigcoins", "lives", "wild"}) atlas.add(std::string("totem_icon_") + kind, icon(kind));
    atlas.add("totem_ribbon_black", ribbon(620, 110, Rgb{0x2A2A32}));
    atlas.add("totem_fog_day", rect(8, 8, Rgb{0xFFFFFF}, 1, 0));
    atlas.add("totem_fog_sunset", rect(8, 8, Rgb{0xF0A070}, 1, 0));
    atlas.add("totem_fog_night", rect(8, 8, Rgb{0x202050}, 1, 0));
    atlas.add("totem_ribbon_yellow", ribbon(620, 110, Rgb{0xF2B620}));
    // All regions are added before the build, and the archive receives the result before any
    // timeline asks for a texture.
    AtlasFiles files = atlas.build();

    AnimArchive archive("totem_game", 60);
    archive.useAtlas(files);
    AnimTimeline& backClip = archive.timeline("TotemCardBack", 1);
    // Half the card's size is subtracted so that its centre lies on the origin.
    backClip.frame(1, {Place(backClip.texture("totem_card_back"), Matrix::at(-kCardW / 2.0, -kCardH / 2.0))});
    AnimTimeline& glowClip = archive.timeline("TotemCardGlowFilter", 1);
    glowClip.frame(1, {Place(glowClip.texture("totem_card_glow"), Matrix::at(-kCardW / 2.0 - 12, -kCardH / 2.0 - 12))});

    // The amount on a card's lower edge.
    TextFieldSpec amount;
    amount.width = kCardW - 12;
    amount.height = 40;
    amount.size = 30;
    amount.color = 0x6A3A08;

    // A face swells to 1.15 and settles back in 16 frames.
    const int frames = 16;
    for (const char* type : types) {
        // The face and its amount sit in an unnamed inner clip, so the outer clip can scale them
        // as one. Naming the part "card" below makes the text reachable as `card.label`.
        AnimTimeline& content = archive.timeline("", 1);
        content.frame(1, {Place(content.texture(std::string("totem_face_") + type), Matrix::at(-kCardW / 2.0, -kCardH / 2.0)),
                          Place(content.text("label", amount), Matrix::at(-amount.width / 2, 22))});
        // `content` is still used after this call, so references to earlier timelines must stay
        // valid while the archive grows.
        AnimTimeline& clip = archive.timeline(std::string(type) + "Card", frames);
        const int part = clip.clip(content, "card");
        for (int f = 1; f <= frames; ++f) {
            // Dividing by `frames - 1` makes the first and last frames exactly size 1. The peak
            // falls between frames 8 and 9, where p is 7/15 and 8/15, so the largest drawn scale
            // is about 1.149.
            const double p = (f - 1) / double(frames - 1);
            const double s = 1 + 0.15 * std::sin(p * M_PI);
            clip.frame(f, {Place(part, Matrix::scaled(s, s))});
        }
        clip.stopAt(frames);
        // The bounds keep the resting size of 120 by 168, although the swell briefly draws the
        // card about 138 wide.
        clip.bounds(-kCardW / 2.0, -kCardH / 2.0, kCardW, kCardH);
    }

    // An empty holder the views fill.
    auto holder = [&archive]() -> AnimTimeline& {
        // Each call makes a new timeline, so no two boxes share one.
        AnimTimeline& t = archive.timeline("", 1);
        t.frame(1, {Place(t.texture("totem_dot"))});
        return t;
    };
    // The wheel's pieces: a texture of the strip by time of day, a reward slot
    // (`box` for the icon, `label`, `glow`), the highlight of the won slot, the icons.
    {
        AnimTimeline& texture = archive.timeline("TotemWheelTexture", 3);
        const char* times[] = {"day", "sunset", "night"};
        for (int i = 0; i < 3; ++i) {
            texture.frame(i + 1, {Place(texture.texture(std::string("totem_wheel_") + times[i]), Matrix::at(-93.5, -42))});
            // Every frame has its own stop and a one-frame sequence, so the clip works as a switch
            // between times of day. The order of `times` fixes the frame numbers: "sunset" is
            // frame 2.
            texture.stopAt(i + 1);
            texture.sequence(times[i], i + 1, i + 1);
        }
        AnimTimeline& glowPart = archive.timeline("", 1);
        glowPart.frame(1, {Place(glowPart.texture("totem_item_glow"), Matrix::at(-38, -38))});
        TextFieldSpec count;
        count.width = 76;
        count.height = 30;
        count.size = 22;
        count.color = 0x6A3A08;
        AnimTimeline& container = archive.timeline("TotemContainer", 1);
        // Parts in a braced list are evaluated left to right, so they are created in the order
        // written. The label comes last so that it follows the icon's box.
        container.frame(1, {Place(container.clip(glowPart, "glow")), Place(container.texture("totem_item"), Matrix::at(-38, -38)),
                            Place(container.clip(holder(), "box")), Place(container.text("label", count), Matrix::at(-38, 12))});
        const int winFrames = 40;
        AnimTimeline& win = archive.timeline("TotemWinItem", winFrames);
        const int boxGlow = win.clip(holder(), "box_glow"), boxScale = win.clip(holder(), "box_scale");
        for (int f = 1; f <= winFrames; ++f) {
            const double p = (f - 1) / double(winFrames - 1);
            // `box_scale` grows to about 1.6 and returns to 1 while fading steadily to 0.7;
            // `box_glow` stays unchanged throughout.
            const double s = 1 + 0.6 * std::sin(p * M_PI);
            win.frame(f, {Place(boxGlow), Place(boxScale, Matrix::scaled(s, s), 1 - 0.3 * p)});
        }
        win.stopAt(winFrames);
        for (const auto& [linkage, kind] : std::vector<std::pair<std::string, std::string>>{
                 {"TotemCoins", "coins"}, {"TotemBigCoins", "bigcoins"}, {"TotemLives", "lives"}, {"TotemWild", "wild"}}) {
            AnimTimeline& t = archive.timeline(linkage, 1);
            // The 64-pixel icon is centred across but raised by 8, spanning y -40 to 24.
            t.frame(1, {Place(t.texture("totem_icon_" + kind), Matrix::at(-32, -40))});
        }
    }
    // The totem: frame 1 before it grows (`totem_start`, whose `growth` and
    // `growth.bot` play along), frame 2 grown (`totem_idle`: "idle" to
    // "idle_finish", then "loose"; the wheel's `texture_box` and
    // `masked_item_box`, and the `bottom_eyes`).
    {
        // Half the body's width and its full height, so the totem's foot is at the origin and the
        // figure rises into negative y.
        const double bodyX = -110, bodyY = -430;
        AnimTimeline& bot = archive.timeline("", 30);
        const int eyesBot = bot.texture("totem_eyes");
        for (int f = 1; f <= 30; ++f) bot.frame(f, {Place(eyesBot, Matrix::at(-50, -60), (f - 1) / 29.0)});
        bot.stopAt(30);
        AnimTimeline& growth = archive.timeline("", 30);
        const int botPart = growth.clip(bot, "bot");
        const int body = growth.texture("totem_body");
        for (int f = 1; f <= 30; ++f) {
            const double p = (f - 1) / 29.0;
            // The offset shrinks with the height, which keeps the foot on the ground. At frame 15,
            // p is 14/29: the body is about 208 tall and its top is at about -208. Frame 1 has no
            // height at all.
            growth.frame(f, {Place(body, Matrix::scaled(1, p, bodyX, bodyY * p)), Place(botPart)});
        }
        growth.stopAt(30);
        AnimTimeline& start = archive.timeline("", 30);
        const int growthPart = start.clip(growth, "growth");
        // The same part is held for all 30 frames, so `start`, `growth` and `bot` have equal
        // lengths and each stops on its own last frame.
        for (int f = 1; f <= 30; ++f) start.frame(f, {Place(growthPart)});
        start.stopAt(30);

        const int idleFrames = 40, looseFrames = 30;
        AnimTimeline& bottomEyes = archive.timeline("", 1);
        bottomEyes.frame(1, {Place(bottomEyes.texture("totem_eyes"), Matrix::at(-50, -60))});
        AnimTimeline& idle = archive.timeline("", idleFrames + looseFrames);
        const int bodyIdle = idle.texture("totem_body");
        const int window = idle.texture("totem_window");
        const int textureBox = idle.clip(holder(), "texture_box");
        const int itemBox = idle.clip(holder(), "masked_item_box");
        const int eyesPart = idle.clip(bottomEyes, "bottom_eyes");
        for (int f = 1; f <= idleFrames + looseFrames; ++f) {
            double dy = 0, angle = 0, alpha = 1;
            if (f <= idleFrames) {
                // Divides by the full 40, not 39, so frame 40 is one step short of a whole wave
                // and returning to frame 1 repeats no position. The sway peaks at 4 on frame 11.
                dy = 4 * std::sin((f - 1) / double(idleFrames) * 2 * M_PI);
            } else {
                // p runs from 0 on frame 41 to 1 on frame 70. Squaring it makes the drop start
                // slowly and end at 60, while the eyes turn by 0.35 radians and fade to 0.4.
                const double p = (f - idleFrames - 1) / double(looseFrames - 1);
                angle = 0.35 * p;
                dy = 60 * p * p;
                alpha = 1 - 0.6 * p;
            }
            const Matrix lean = Matrix::rotated(angle, 0, dy);
            // The window's centre is (0, -255): -125 + 250/2 and -301 + 92/2. Both wheel boxes use
            // that point and the same `dy`, so the three move together; change them together.
            idle.frame(f, {Place(bodyIdle, Matrix::at(bodyX, bodyY).after(Matrix{})), Place(window, Matrix::at(-125, -301 + dy)),
                           Place(textureBox, Matrix::at(0, -255 + dy)), Place(itemBox, Matrix::at(0, -255 + dy)),
                           Place(eyesPart, lean, alpha)});
        }
        idle.sequence("idle", 1, idleFrames);
        // Marks the last idle frame, which also belongs to "idle". The only stop in this timeline
        // is on frame 70, at the end of "loose".
        idle.sequence("idle_finish", idleFrames, idleFrames);
        idle.sequence("loose", idleFrames + 1, idleFrames + looseFrames);
        idle.stopAt(idleFrames + looseFrames);
        AnimTimeline& totem = archive.timeline("Totem", 2);
        const int startPart = totem.clip(start, "totem_start");
        const int idlePart = totem.clip(idle, "totem_idle");
        // The figure stands right of the clip's origin, beside the cards.
        const Matrix right = Matrix::at(170, 0);
        // The idle part is already placed here with alpha 0, so it exists in both frames;
        // `totem_start` is present only in this one.
        totem.frame(1, {Place(idlePart, right, 0), Place(startPart, right)});
        totem.frame(2, {Place(idlePart, right)});
        totem.stopAt(1);
        totem.stopAt(2);
        // The body spans x 60 to 280 once moved by 170, and y -430 to 0, so these bounds leave 10
        // at the left, right and top.
        totem.bounds(50, -440, 240, 440);
    }
    // The fog over the scenery, one frame per time of day.
    {
        AnimTimeline& fog = archive.timeline("GameFog", 3);
        const char* times[] = {"day", "sunset", "night"};
        for (int i = 0; i < 3; ++i) {
            // Stretches the 8 by 8 canvas to 870 by 670, so a tiny atlas region covers the scene.
            fog.frame(i + 1, {Place(fog.texture(std::string("totem_fog_") + times[i]), Matrix::scaled(870 / 8.0, 670 / 8.0))});
            fog.stopAt(i + 1);
            fog.sequence(times[i], i + 1, i + 1);
        }
    }
    // The titles: a ribbon with `title.label` that drops in, stays and goes.
    for (const auto& [linkage, region] : std::vector<std::pair<std::string, std::string>>{
             {"BlackLabelOverlay", "totem_ribbon_black"}, {"YellowLabelOverlay", "totem_ribbon_yellow"}}) {
        TextFieldSpec spec;
        spec.width = 580;
        spec.height = 70;
        spec.size = 46;
        AnimTimeline& title = archive.timeline("", 1);
        title.frame(1, {Place(title.texture(region), Matrix::at(-310, -55)), Place(title.text("label", spec), Matrix::at(-290, -35))});
        const int frames = 90;
        AnimTimeline& clip = archive.timeline(linkage, frames);
        const int part = clip.clip(title, "title");
        for (int f = 1; f <= frames; ++f) {
            // `in` rises from 0 to 1 by frame 13 and is then capped; `out` stays 0 through frame
            // 75 and reaches 1 on frame 90. On frame 7 the title is half visible at y 315, and on
            // frame 83 its alpha is about 0.47.
            const double in = std::min(1.0, (f - 1) / 12.0), out = f > 75 ? (f - 75) / 15.0 : 0;
            // The resting point (435, 335) is the middle of the 870 by 670 fog area, and the title
            // starts 40 above it. Leaving changes only the alpha.
            clip.frame(f, {Place(part, Matrix::at(435, 335 - 40 * (1 - in)), in * (1 - out))});
        }
        // The last frame has alpha 0, so the stopped clip stays invisible.
        clip.stopAt(frames);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
