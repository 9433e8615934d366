// The expert levels' dialogs: the dialog with its grid of packs or levels, the
// pack and level items it lays out, and the small info dialog of the locked,
// unlocked and offer messages. Drawn for a 1920 x 1080 screen on the dialog
// kit's parchment, ribbon and buttons.
#include "art/Art.h"
#include "art/Buttons.h"
#include "art/DialogKit.h"
#include "core/Fonts.h"

#include <cmath>

namespace content::art {

namespace {

using namespace kit;

// These sizes serve both halves of the file. The draw functions paint a picture of that size from
// its top left corner, and the timelines shift it by half so that its centre lies on the origin.
// Changing a size here moves both together, but the ribbon, title and text offsets further down
// are plain numbers and won't follow.
constexpr int kPanelW = 1300, kPanelH = 900;
constexpr int kInfoW = 1000, kInfoH = 640;
constexpr int kPackW = 300, kPackH = 230;
constexpr int kLevelSize = 170;

// Walks ten corners 36 degrees apart, even ones on the outer radius and odd ones on the inner. The
// start angle of -90 degrees points up because y grows downwards, so corner 0 is the top tip and
// corner 1, at -54 degrees, the notch to its right. It leaves just a path; the caller fills and
// strokes it.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// A won star is solid gold, an empty one a translucent brown hollow. The measures are fractions of
// `size`, so the star scales as a whole.
CanvasPtr drawStar(int size, bool won) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The centre sits 3% low because a five-pointed star reaches less far down than up: its lower
    // tips are only 0.46 * cos 36 = 0.37 of the size below the centre. At size 48 it spans about
    // 3.4 to 43.3, nearly even margins.
    starPath(cr, size / 2.0, size / 2.0 + size * 0.03, size * 0.46, size * 0.21);
    if (won) {
        fillVertical(cr, 0, size, Rgb{0xFFF08A}, Rgb{0xF0A51C}, true);
        cairo_set_line_width(cr, size * 0.07);
        setColor(cr, Rgb{0x9A5A06});
    } else {
        setColor(cr, Rgb{0x5A3414}, 0.4);
        // Filling with preserve keeps the path for the shared stroke at the end; a plain
        // cairo_fill would clear it and leave the star without an outline.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, size * 0.05);
        setColor(cr, Rgb{0x3F230B}, 0.55);
    }
    cairo_stroke(cr);
    return c;
}

// A pack: a chest-lid plate in deep red with a golden band, or grey and
// padlocked when locked.
CanvasPtr drawPack(bool locked) {
    CanvasPtr c = makeCanvas(kPackW, kPackH);
    cairo_t* cr = c->cr();
    // The plate is inset by 6 so that the outer half of the 8 wide border, 4 pixels, still fits
    // inside the picture. The inner half ends at x = 10, which is where the band across begins.
    roundedRect(cr, 6, 6, kPackW - 12, kPackH - 12, 28);
    if (locked)
        fillVertical(cr, 6, kPackH - 6, Rgb{0x8C8C8C}, Rgb{0x575757}, true);
    else
        fillVertical(cr, 6, kPackH - 6, Rgb{0xC0392B}, Rgb{0x7B1E14}, true);
    cairo_set_line_width(cr, 8);
    setColor(cr, locked ? Rgb{0x3A3A3A} : Rgb{0x4A120B});
    cairo_stroke(cr);
    // The band across, where the pack's numbers go.
    cairo_rectangle(cr, 10, kPackH / 2.0 - 34, kPackW - 20, 68);
    fillVertical(cr, kPackH / 2.0 - 34, kPackH / 2.0 + 34, locked ? Rgb{0xB0B0B0} : Rgb{0xFFD866},
                 locked ? Rgb{0x7A7A7A} : Rgb{0xC98A12});
    if (locked) {
        // A padlock on the top of the lid.
        const double cx = kPackW / 2.0, cy = 48;
        cairo_set_line_width(cr, 9);
        setColor(cr, Rgb{0x2F2F2F});
        // From pi to 2 pi is the upper half of the circle, as y points down, which makes the
        // shackle. Its open ends stop at `cy`, the top edge of the lock's body drawn next, so the
        // body joins them. The body reaches down to 88 and overlaps the band, which starts at 81,
        // so it has to be drawn after it.
        cairo_arc(cr, cx, cy, 18, M_PI, 2 * M_PI);
        cairo_stroke(cr);
        roundedRect(cr, cx - 28, cy, 56, 40, 7);
        fillVertical(cr, cy, cy + 40, Rgb{0xE8E8E8}, Rgb{0x9A9A9A}, true);
        cairo_set_line_width(cr, 3);
        setColor(cr, Rgb{0x2F2F2F});
        cairo_stroke(cr);
    } else {
        // A gem on the lid.
        const double cx = kPackW / 2.0, cy = 50;
        // The diamond reaches from y = 24 to 76 and so stays clear of the band, which starts at
        // 81.
        cairo_move_to(cr, cx, cy - 26);
        cairo_line_to(cr, cx + 24, cy);
        cairo_line_to(cr, cx, cy + 26);
        cairo_line_to(cr, cx - 24, cy);
        cairo_close_path(cr);
        fillVertical(cr, cy - 26, cy + 26, Rgb{0x9FF3FF}, Rgb{0x1E8FB8}, true);
        cairo_set_line_width(cr, 3);
        setColor(cr, Rgb{0x0E4D66});
        cairo_stroke(cr);
    }
    return c;
}

// A level: a round medallion, blue, or gold for the level the player stands on.
CanvasPtr drawLevel(bool current, buttons::State state) {
    CanvasPtr c = makeCanvas(kLevelSize, kLevelSize);
    cairo_t* cr = c->cr();
    // Radius 77 in a picture of half size 85: with half of the 7 wide outline the medallion ends
    // at 80.5. The gradient from 8 to kLevelSize - 8 spans exactly this disc.
    const double r = kLevelSize / 2.0 - 8;
    cairo_arc(cr, kLevelSize / 2.0, kLevelSize / 2.0, r, 0, 2 * M_PI);
    Rgb top = current ? Rgb{0xFFE27A} : Rgb{0x6FB7FF}, bottom = current ? Rgb{0xD98A0B} : Rgb{0x1F5FA8};
    // Hover and press shift both gradient colours by the same amount, so the shading keeps its
    // shape; the outline colour depends only on `current`.
    if (state == buttons::State::Over) {
        top = top.lighter(0.2);
        bottom = bottom.lighter(0.2);
    } else if (state == buttons::State::Pressed) {
        top = top.darker(0.15);
        bottom = bottom.darker(0.15);
    }
    fillVertical(cr, 8, kLevelSize - 8, top, bottom, true);
    cairo_set_line_width(cr, 7);
    setColor(cr, current ? Rgb{0x7A4A00} : Rgb{0x0F2F57});
    cairo_stroke(cr);
    cairo_arc(cr, kLevelSize / 2.0, kLevelSize / 2.0, r - 14, 0, 2 * M_PI);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0xFFFFFF}, 0.45);
    cairo_stroke(cr);
    return c;
}

// The gold ring around the current level's medallion.
constexpr int kHaloSize = 214;
CanvasPtr drawHalo() {
    CanvasPtr c = makeCanvas(kHaloSize, kHaloSize);
    cairo_t* cr = c->cr();
    // The glow is at full strength up to radius 75 and fades to nothing at 107, the picture's
    // edge. The medallion drawn over it ends at 80.5, so the bright start is tucked under its rim
    // and no gap shows between them.
    cairo_pattern_t* glow = cairo_pattern_create_radial(kHaloSize / 2.0, kHaloSize / 2.0, kLevelSize / 2.0 - 10,
                                                        kHaloSize / 2.0, kHaloSize / 2.0, kHaloSize / 2.0);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.86, 0.3, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.7, 0.1, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, kHaloSize / 2.0, kHaloSize / 2.0, kHaloSize / 2.0, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this one is released here;
    // without the call the pattern would leak.
    cairo_pattern_destroy(glow);
    return c;
}

// A page arrow: a green round plate pointing right (or left).
CanvasPtr drawArrow(bool right, buttons::State state) {
    const int size = 110;
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 5, 0, 2 * M_PI);
    Rgb top{0x8BE06A}, bottom{0x2F8A22};
    if (state == buttons::State::Over) top = top.lighter(0.2);
    if (state == buttons::State::Pressed) bottom = bottom.darker(0.2);
    fillVertical(cr, 5, size - 5, top, bottom, true);
    cairo_set_line_width(cr, 5);
    setColor(cr, Rgb{0x1F5A14});
    cairo_stroke(cr);
    // `dir` mirrors the triangle about the centre at 55. Pointing right, its base is at x = 39 and
    // its tip at 75; pointing left, at 71 and 35.
    const double dir = right ? 1 : -1, cx = size / 2.0, cy = size / 2.0;
    cairo_move_to(cr, cx - dir * 16, cy - 26);
    cairo_line_to(cr, cx + dir * 20, cy);
    cairo_line_to(cr, cx - dir * 16, cy + 26);
    cairo_close_path(cr);
    setColor(cr, Rgb{0xFFFFFF});
    cairo_fill(cr);
    return c;
}

// The cream title text of both dialogs' ribbons. Callers pass 760 and place the field at x = -380,
// which centres it; a new width needs a new offset of minus its half.
TextFieldSpec titleSpec(double width) {
    TextFieldSpec head = bodyText(width, 70, 52, false);
    head.color = 0xFFF2C8;
    return head;
}

// Grows past its size and settles, as the kit's dialogs do; the last frame stops.
void showFrames(AnimTimeline& root, std::vector<int> parts, int frames, double width, double height) {
    for (int f = 1; f <= frames; ++f) {
        // `frames` must be at least 2, since a single frame would divide zero by zero here.
        const double p = (f - 1) / double(frames - 1);
        // The scale climbs from 0.75 to 1.05 over the first 70% of the run and then eases back to
        // 1. With 18 frames it is 0.75 on frame 1, about 1.03 on frame 12, about 1.05 on frame 13
        // and 1 on frame 18. The opacity starts at 0.2 and is full from frame 8 on. The parts
        // share one scale about the origin, so they stay aligned while they grow.
        const double s = p < 0.7 ? 0.75 + 0.3 * (p / 0.7) : 1.05 - 0.05 * ((p - 0.7) / 0.3);
        std::vector<Place> places;
        for (int part : parts) places.push_back(Place(part, Matrix::scaled(s, s), std::min(1.0, 0.2 + p * 2)));
        root.frame(f, places);
    }
    root.stopAt(frames);
    root.bounds(-width / 2, -height / 2, width, height);
}

// A three-frame button over pictures "<prefix>_<state>" centred on its origin,
// its `content` holding the pictures (the game button darkens and scales content).
AnimTimeline& pictureButton(AnimArchive& archive, const std::string& prefix, double width, double height) {
    AnimTimeline& button = archive.timeline("", 3);
    std::vector<int> contents;
    for (buttons::State s : {buttons::State::Out, buttons::State::Over, buttons::State::Pressed}) {
        AnimTimeline& content = archive.timeline("", 1);
        // The atlas must hold a picture for each of the three states under this prefix. Each state
        // gets a timeline of its own, but the clips share the name "content", so the child has the
        // same name on whichever frame the button stands.
        content.frame(1, {Place(content.texture(prefix + "_" + buttons::stateName(s)), Matrix::at(-width / 2, -height / 2))});
        contents.push_back(button.clip(content, "content"));
    }
    for (int f = 1; f <= 3; ++f) {
        // Frame 1 is out, 2 over and 3 pressed, the order of the loop above. Each frame stops, so
        // the button stays on a state until it is told to change.
        button.frame(f, {Place(contents[std::size_t(f - 1)])});
        button.stopAt(f);
    }
    button.bounds(-width / 2, -height / 2, width, height);
    return button;
}

}  // namespace

// Builds the archive in a fixed order: pictures into the atlas, atlas into the archive, then
// timelines from the innermost outwards, because a parent needs its child timeline to make a clip
// of it. References from archive.timeline are kept while more timelines are added, so they have to
// stay valid until the end.
void makeExpertLevels(Output& out) {
    AtlasBuilder atlas("expert_levels");
    // Both dialogs place "kit_ribbon", which is not added by name in this function; it has to come
    // in with the kit's pictures before the atlas is built.
    addKitPictures(atlas);
    atlas.add("ex_panel", drawPanel(kPanelW, kPanelH));
    atlas.add("ex_info_panel", drawPanel(kInfoW, kInfoH));
    atlas.add("ex_pack", drawPack(false));
    atlas.add("ex_pack_lock", drawPack(true));
    atlas.add("ex_star", drawStar(48, true));
    atlas.add("ex_star_empty", drawStar(48, false));
    atlas.add("ex_level_out", drawLevel(false, buttons::State::Out));
    atlas.add("ex_level_current_out", drawLevel(true, buttons::State::Out));
    atlas.add("ex_halo", drawHalo());
    for (buttons::State s : {buttons::State::Out, buttons::State::Over, buttons::State::Pressed}) {
        const std::string state = buttons::stateName(s);
        atlas.add("ex_next_" + state, drawArrow(true, s));
        atlas.add("ex_prev_" + state, drawArrow(false, s));
    }
    AtlasFiles files = atlas.build();

    AnimArchive archive("expert_levels", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive);

    // --- the pack items: `view` bounces once while hovered -----------------------
    for (bool locked : {false, true}) {
        TextFieldSpec numbers = bodyText(kPackW - 40, 56, 42, false);
        numbers.color = locked ? 0x3A3A3A : 0x5A2A00;
        AnimTimeline& label = archive.timeline("", 1);
        // The field is 56 high and placed at -28, so the numbers are centred on the origin, which
        // is also the middle of the band on the plate.
        label.frame(1, {Place(label.text("tf", numbers), Matrix::at(-(kPackW - 40) / 2.0, -28))});
        AnimTimeline& interval = archive.timeline("", 1);
        interval.frame(1, {Place(interval.clip(label, "label"))});
        // A locked pack has a single frame and so no bounce.
        const int frames = locked ? 1 : 16;
        AnimTimeline& view = archive.timeline("", frames);
        const int plate = view.texture(locked ? "ex_pack_lock" : "ex_pack");
        const int text = view.clip(interval, "interval");
        for (int f = 1; f <= frames; ++f) {
            // The test for one frame avoids a division by zero for the locked pack.
            const double p = frames == 1 ? 0 : (f - 1) / double(frames - 1);
            // Half a sine wave: the scale is 1 on the first and last frame and close to 1.06 in
            // the middle, so the bounce ends just where it began and can be replayed without a
            // jump.
            const double s = 1 + 0.06 * std::sin(p * M_PI);
            // The plate's offset is multiplied by the scale too, which keeps its centre still: at
            // 1.06 it is 318 wide and starts at -159. The text needs no offset because it is
            // already centred inside its own timeline.
            view.frame(f, {Place(plate, Matrix::scaled(s, s, -kPackW / 2.0 * s, -kPackH / 2.0 * s)),
                           Place(text, Matrix::scaled(s, s, 0, 0))});
        }
        view.stopAt(1);
        if (frames > 1) view.stopAt(frames);
        AnimTimeline& item = archive.timeline(locked ? "ExpertPackItemLock" : "ExpertPackItem", 1);
        item.frame(1, {Place(item.clip(view, "view"))});
        // The bounds are those of the resting plate and do not grow with the bounce.
        item.bounds(-kPackW / 2.0, -kPackH / 2.0, kPackW, kPackH);
    }

    // --- the level item: frame 1 an ordinary level, frame 2 the current one -------
    // One button `item` on both frames (pressed, its content sinks and darkens);
    // its content's `plate` shows the blue medallion, or the gold one (frame 2)
    // for the current level, which the view's frame 2 also rings with a halo.
    {
        // This plate and the view below each have two frames and stop on both. Nothing here links
        // them, so showing a level as the current one takes frame 2 in each.
        AnimTimeline& plate = archive.timeline("", 2);
        plate.frame(1, {Place(plate.texture("ex_level_out"), Matrix::at(-kLevelSize / 2.0, -kLevelSize / 2.0))});
        plate.frame(2, {Place(plate.texture("ex_level_current_out"), Matrix::at(-kLevelSize / 2.0, -kLevelSize / 2.0))});
        plate.stopAt(1);
        plate.stopAt(2);
        TextFieldSpec number = bodyText(kLevelSize, 70, 56, false);
        number.color = 0xFFFFFF;
        AnimTimeline& content = archive.timeline("", 1);
        content.frame(1, {Place(content.clip(plate, "plate")), Place(content.text("level", number), Matrix::at(-kLevelSize / 2.0, -38))});
        AnimTimeline& button = archive.timeline("", 1);
        button.frame(1, {Place(button.clip(content, "content"))});
        button.bounds(-kLevelSize / 2.0, -kLevelSize / 2.0, kLevelSize, kLevelSize);
        // Frame 1 is the empty star and frame 2 the won one. The view makes three clips of this
        // one timeline, "star_0" to "star_2" from left to right, so each can stand on its own
        // frame. The offset of -24 is half the 48 pixel picture.
        AnimTimeline& star = archive.timeline("", 2);
        star.frame(1, {Place(star.texture("ex_star_empty"), Matrix::at(-24, -24))});
        star.frame(2, {Place(star.texture("ex_star"), Matrix::at(-24, -24))});
        star.stopAt(1);
        star.stopAt(2);
        AnimTimeline& view = archive.timeline("", 2);
        const int halo = view.texture("ex_halo");
        const int item = view.clip(button, "item");
        std::vector<int> stars;
        for (int i = 0; i < 3; ++i) stars.push_back(view.clip(star, "star_" + std::to_string(i)));
        auto withStars = [&](std::vector<Place> places) {
            // The three stars in an arc under the medallion.
            for (int i = 0; i < 3; ++i)
                places.push_back(Place(stars[std::size_t(i)], Matrix::at((i - 1) * 50.0, kLevelSize / 2.0 + (i == 1 ? 4 : -6))));
            return places;
        };
        view.frame(1, withStars({Place(item)}));
        view.frame(2, withStars({Place(halo, Matrix::at(-kHaloSize / 2.0, -kHaloSize / 2.0)), Place(item)}));
        view.stopAt(1);
        view.stopAt(2);
        AnimTimeline& levelItem = archive.timeline("ExpertLevelItem", 1);
        levelItem.frame(1, {Place(levelItem.clip(view, "view"))});
        // The extra 40 makes room for the stars: the bounds end at y = 125, while the middle star
        // reaches down to 113.
        levelItem.bounds(-kLevelSize / 2.0, -kLevelSize / 2.0, kLevelSize, kLevelSize + 40);
    }

    // --- the dialog ---------------------------------------------------------------
    {
        // An empty timeline that only holds a place: at the panel's centre, over the background
        // and under the arrows and the progress text.
        AnimTimeline& container = archive.timeline("", 1);
        container.frame(1, {});
        AnimTimeline& next = pictureButton(archive, "ex_next", 110, 110);
        AnimTimeline& prev = pictureButton(archive, "ex_prev", 110, 110);
        TextFieldSpec progress = bodyText(900, 56, 40, false);
        const double top = -kPanelH / 2.0;
        AnimTimeline& view = archive.timeline("", 1);
        // The arrows are centred 20 pixels inside the panel's sides, so each 110 wide plate sticks
        // out by 35. The panel's left edge is at -650, for example, and "btn_prev" covers -685 to
        // -575.
        view.frame(1, {Place(view.texture("ex_panel", "bg"), Matrix::at(-kPanelW / 2.0, top)),
                       Place(view.clip(container, "container")),
                       Place(view.clip(prev, "btn_prev"), Matrix::at(-kPanelW / 2.0 + 20, 0)),
                       Place(view.clip(next, "btn_next"), Matrix::at(kPanelW / 2.0 - 20, 0)),
                       Place(view.text("progress", progress), Matrix::at(-450, kPanelH / 2.0 - 110))});
        AnimTimeline& head = archive.timeline("", 1);
        TextFieldSpec titleText = titleSpec(760);
        head.frame(1, {Place(head.texture("kit_ribbon"), Matrix::at(-410, top - 10)),
                       Place(head.text("title", titleText), Matrix::at(-380, top + 3)),
                       Place(head.clip(*k.close, "btn_close"), Matrix::at(kPanelW / 2.0 - 40, top + 40))});
        AnimTimeline& root = archive.timeline("ExpertLevelsDialog", 18);
        // The braces guarantee that the view's clip is made first and the head's second, so the
        // ribbon and close button come after the panel in each frame's list and lie over it.
        showFrames(root, {root.clip(view, "view"), root.clip(head, "top")}, 18, kPanelW, kPanelH);
    }

    // --- the info dialog: locked, unlocked, offer ----------------------------------
    {
        const double top = -kInfoH / 2.0;
        AnimTimeline& maskSprite = archive.timeline("", 1);
        maskSprite.frame(1, {Place(maskSprite.text("tf", titleSpec(760)), Matrix::at(-380, -35))});
        AnimTimeline& title = archive.timeline("", 1);
        title.frame(1, {Place(title.texture("kit_ribbon"), Matrix::at(-410, -45)), Place(title.clip(maskSprite, "mask_sprite"))});
        AnimTimeline& description = archive.timeline("", 1);
        description.frame(1, {Place(description.text("label", bodyText(820, 300, 30)), Matrix::at(-410, 0))});
        AnimTimeline& view = archive.timeline("", 1);
        // The title and description are laid out around their own origins and moved here as
        // wholes. The description's text starts at y = -210 and is 300 high, so it ends at 90,
        // well above the continue button's centre at 210.
        view.frame(1, {Place(view.texture("ex_info_panel", "bg"), Matrix::at(-kInfoW / 2.0, top)),
                       Place(view.clip(title, "title"), Matrix::at(0, top + 35)),
                       Place(view.clip(description, "description"), Matrix::at(0, top + 110)),
                       Place(view.clip(*k.button, "btn_continue"), Matrix::at(0, kInfoH / 2.0 - 110)),
                       Place(view.clip(*k.close, "btn_close"), Matrix::at(kInfoW / 2.0 - 40, top + 40))});
        AnimTimeline& root = archive.timeline("ExpertInfoDialog", 18);
        showFrames(root, {root.clip(view, "view")}, 18, kInfoW, kInfoH);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
