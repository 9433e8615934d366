// The friend selectors (send coins, ask friends, invite) with their search
// field, select-all box, tabs and photo rows, and the photos of the
// standalone network's test profile and friends, packed with the program so
// that they show without any network. Drawn for a 1920 x 1080 screen on the
// dialog kit's parchment, ribbon and buttons.
#include "art/Art.h"
#include "art/Buttons.h"
#include "art/DialogKit.h"
#include "core/Fonts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content::art {

namespace {

using namespace kit;

// A portrait on a round-cornered tile: a coloured background, a head and
// shoulders, and a letter on the chest so the pictures tell apart.
CanvasPtr drawPortrait(int size, Rgb background, Rgb body, const std::string& letter) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    roundedRect(cr, 0, 0, size, size, size * 0.12);
    fillVertical(cr, 0, size, background.lighter(0.25), background.darker(0.1));
    const double s = size / 128.0;
    cairo_arc(cr, 64 * s, 150 * s, 58 * s, M_PI, 2 * M_PI);
    setColor(cr, body);
    cairo_fill(cr);
    cairo_arc(cr, 64 * s, 52 * s, 27 * s, 0, 2 * M_PI);
    setColor(cr, Rgb{0xF1C9A0});
    cairo_fill(cr);
    TextStyle style;
    style.size = 30 * s;
    style.color = 0xFFFFFF;
    style.strokeWidth = 2 * s;
    style.strokeColor = body.darker(0.5).value;
    drawTextCentered(cr, letter, 64 * s, 112 * s, style);
    return c;
}

}  // namespace

namespace {

// A rounded plate with a rim, the rows' and the fields' ground.
CanvasPtr drawPlate(int width, int height, Rgb top, Rgb bottom, Rgb rim, double radius) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 1.5, 1.5, width - 3, height - 3, radius);
    fillVertical(cr, 0, height, top, bottom, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, rim);
    cairo_stroke(cr);
    return c;
}

// The tick box, empty, and the green tick drawn over it.
CanvasPtr drawBox(int size) { return drawPlate(size, size, Rgb{0xFFFDF2}, Rgb{0xEADDB8}, Rgb{0x8C5325}, 8); }

CanvasPtr drawTick(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    cairo_move_to(cr, size * 0.18, size * 0.52);
    cairo_line_to(cr, size * 0.42, size * 0.78);
    cairo_line_to(cr, size * 0.86, size * 0.2);
    cairo_set_line_width(cr, size * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, Rgb{0x2F9A2A});
    cairo_stroke(cr);
    return c;
}

// The spinner: a ring of dots fading round, turned frame by frame.
CanvasPtr drawSpinner(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_arc(cr, size / 2.0 + std::cos(a) * size * 0.36, size / 2.0 + std::sin(a) * size * 0.36, size * 0.08, 0,
                  2 * M_PI);
        setColor(cr, Rgb{0x8C5325}, 0.2 + 0.1 * i);
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr drawBar(int width, int height, Rgb colour) {
    CanvasPtr c = makeCanvas(width, height);
    roundedRect(c->cr(), 1, 1, width - 2, height - 2, width / 2.0 - 1);
    setColor(c->cr(), colour);
    cairo_fill(c->cr());
    return c;
}

TextFieldSpec leftText(double width, double height, double size) {
    TextFieldSpec spec = bodyText(width, height, size, false);
    spec.align = "left";
    return spec;
}

}  // namespace

void makeSelectors(Output& out) {
    const int panelW = 1200, panelH = 900, listW = 1080, listH = 590, rowW = 500, rowH = 70;
    AtlasBuilder atlas("selector_dialog");
    addKitPictures(atlas);
    atlas.add("sel_panel", drawPanel(panelW, panelH));
    atlas.add("sel_row", drawPlate(rowW, rowH, Rgb{0xFFF6DC}, Rgb{0xF1DFB2}, Rgb{0xC89A5A}, 14), false);
    atlas.add("sel_photo", drawPlate(50, 50, Rgb{0xD9C9A3}, Rgb{0xBFA77A}, Rgb{0x8C5325}, 6), false);
    atlas.add("sel_box", drawBox(44), false);
    atlas.add("sel_tick", drawTick(44), false);
    atlas.add("sel_field", drawPlate(420, 60, Rgb{0xFFFFFF}, Rgb{0xF4EEDC}, Rgb{0x8C5325}, 28), false);
    atlas.add("sel_tab_on", drawPlate(260, 70, Rgb{0xF7C95A}, Rgb{0xD99A22}, Rgb{0x8A5A10}, 18), false);
    atlas.add("sel_tab_off", drawPlate(260, 70, Rgb{0xD8C7A0}, Rgb{0xB59F72}, Rgb{0x6E5530}, 18), false);
    atlas.add("sel_spinner", drawSpinner(96), false);
    atlas.add("sel_slider", drawBar(16, 90, Rgb{0x8C5325}), false);
    atlas.add("sel_track", drawBar(16, 300, Rgb{0xD9B77E}), false);
    {
        // The list's place: a faint wash the list replaces.
        CanvasPtr place = makeCanvas(listW, listH);
        cairo_rectangle(place->cr(), 0, 0, listW, listH);
        setColor(place->cr(), Rgb{0xF0D9A6}, 0.25);
        cairo_fill(place->cr());
        atlas.add("sel_content", place, false);
    }
    AtlasFiles files = atlas.build();

    AnimArchive archive("selector_dialog", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive);

    // A tick box: `tick` holds the box and the inner `tick`.
    AnimTimeline& tickBox = archive.timeline("", 1);
    tickBox.frame(1, {Place(tickBox.texture("sel_box")), Place(tickBox.texture("sel_tick", "tick"))});

    // The row: the plate, the photo's frame, the name and the tick.
    {
        AnimTimeline& row = archive.timeline("PlayerSelectorSlot", 1);
        row.frame(1, {Place(row.texture("sel_row")), Place(row.texture("sel_photo", "photo"), Matrix::at(12, 10)),
                      Place(row.text("name_tf", leftText(340, 44, 30)), Matrix::at(76, 13)),
                      Place(row.clip(tickBox, "tick"), Matrix::at(rowW - 60, 13))});
        row.stopAt(1);
        row.bounds(0, 0, rowW, rowH);
    }

    TextFieldSpec headText = bodyText(760, 70, 52, false);
    headText.color = 0xFFF2C8;
    AnimTimeline& header = archive.timeline("", 1);
    header.frame(1, {Place(header.text("label", headText), Matrix::at(-380, -35))});

    AnimTimeline& search = archive.timeline("", 1);
    TextFieldSpec searchText = leftText(380, 44, 30);
    search.frame(1, {Place(search.texture("sel_field")), Place(search.text("tf", searchText), Matrix::at(22, 8))});

    AnimTimeline& selectAll = archive.timeline("", 1);
    selectAll.frame(1, {Place(selectAll.clip(tickBox, "tick"))});

    // A tab: its label over `content`, which holds both states.
    AnimTimeline& tabContent = archive.timeline("", 1);
    tabContent.frame(1, {Place(tabContent.texture("sel_tab_off", "state_inactive")),
                         Place(tabContent.texture("sel_tab_on", "state_active"))});
    AnimTimeline& tab = archive.timeline("", 1);
    TextFieldSpec tabText = bodyText(240, 44, 30, false);
    tab.frame(1, {Place(tab.clip(tabContent, "content")), Place(tab.text("label", tabText), Matrix::at(10, 13))});

    AnimTimeline& spinner = archive.timeline("", 8);
    const int spin = spinner.texture("sel_spinner");
    for (int f = 1; f <= 8; ++f) spinner.frame(f, {Place(spin, Matrix::rotated(f * M_PI / 4, 0, 0).after(Matrix::at(-48, -48)))});

    AnimTimeline& slider = archive.timeline("", 1);
    slider.frame(1, {Place(slider.texture("sel_slider"))});
    AnimTimeline& track = archive.timeline("", 1);
    track.frame(1, {Place(track.texture("sel_track"))});
    AnimTimeline& bar = archive.timeline("", 1);
    bar.frame(1, {Place(bar.clip(slider, "slider")), Place(bar.clip(track, "track"))});

    const double top = -panelH / 2.0, listTop = top + 160;
    TextFieldSpec messageText = leftText(820, 50, 30);
    TextFieldSpec noFriendsText = bodyText(800, 60, 36, false);
    AnimTimeline& view = archive.timeline("", 2);
    // One instance of each part serves both frames, so a part found by name is the one shown.
    const std::vector<Place> shared{
        Place(view.texture("sel_panel", "bg"), Matrix::at(-panelW / 2.0, top)),
        Place(view.texture("kit_ribbon"), Matrix::at(-410, top - 10)),
        Place(view.clip(header, "header"), Matrix::at(0, top + 38)),
        Place(view.texture("sel_content", "content"), Matrix::at(-listW / 2.0, listTop)),
        Place(view.text("tf_message", messageText), Matrix::at(-listW / 2.0, listTop)),
        Place(view.clip(selectAll, "select_all"), Matrix::at(listW / 2.0 - 56, listTop - 70)),
        Place(view.text("tf_no_friends", noFriendsText), Matrix::at(-400, listTop + listH / 2.0 - 30)),
        Place(view.clip(bar, "scroll_bar"), Matrix::at(listW / 2.0 + 14, listTop)),
        Place(view.clip(spinner, "spinner"), Matrix::at(0, listTop + listH / 2.0)),
        Place(view.clip(*k.button, "btn_send"), Matrix::at(0, panelH / 2.0 - 75)),
        Place(view.clip(*k.close, "btn_close"), Matrix::at(panelW / 2.0 - 40, top + 40))};
    {
        // Frame 1 (send coins, ask): the two tabs and the search beside them; frame 2 (invite): the search alone.
        std::vector<Place> one = shared;
        one.push_back(Place(view.clip(search, "search_1"), Matrix::at(40, listTop - 80)));
        one.push_back(Place(view.clip(tab, "appFriendsTab"), Matrix::at(-listW / 2.0, listTop - 85)));
        one.push_back(Place(view.clip(tab, "notAppFriendsTab"), Matrix::at(-listW / 2.0 + 275, listTop - 85)));
        std::vector<Place> two = shared;
        two.push_back(Place(view.clip(search, "search_2"), Matrix::at(-listW / 2.0, listTop - 80)));
        view.frame(1, one);
        view.frame(2, two);
        view.stopAt(1);
        view.stopAt(2);
    }
    AnimTimeline& root = archive.timeline("SelectorDialog", 18);
    const int v = root.clip(view, "view");
    for (int f = 1; f <= 18; ++f) {
        const double p = (f - 1) / 17.0;
        const double sc = p < 0.7 ? 0.75 + 0.3 * (p / 0.7) : 1.05 - 0.05 * ((p - 0.7) / 0.3);
        root.frame(f, {Place(v, Matrix::scaled(sc, sc), std::min(1.0, 0.2 + p * 2))});
    }
    root.stopAt(18);
    root.bounds(-panelW / 2.0, -panelH / 2.0, panelW, panelH);
    writeArchive(out, archive);
}

void makeStandalonePhotos(Output& out) {
    // The paths the standalone network's records name under its local content
    // address; the image codec tells the format by the bytes, not the name.
    out.addFixed("solitaire/pic/default_photo_128x128_man.jpg",
                 encodePng(*drawPortrait(128, Rgb{0x3C8DD8}, Rgb{0x2D5C9A}, "T")));
    out.addFixed("plk/pic/avatar_default.png", encodePng(*drawPortrait(128, Rgb{0x6CB34A}, Rgb{0x8E4FB8}, "V")));
    out.addFixed("plk/pic/totem_reward_icon.png", encodePng(*drawPortrait(128, Rgb{0xE0A23A}, Rgb{0xB8452E}, "V")));
}

}  // namespace content::art
