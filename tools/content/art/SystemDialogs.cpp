// The system dialogs of the menu: the settings with their toggles and buttons,
// the debug builds' cheat dialog and the help in pages. Drawn for a 1920 x 1080 screen on the
// dialog kit's parchment, ribbon and buttons.
#include "art/Art.h"
#include "art/Buttons.h"
#include "art/DialogKit.h"
#include "core/Fonts.h"

#include <cmath>

namespace content::art {

namespace {

using namespace kit;

// The toggle's slot, 125 x 60; `on` is the green glow the highlight fades in.
CanvasPtr drawTrack(bool on) {
    const int w = 125, h = 60;
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    if (on)
        fillVertical(cr, 2, h - 2, Rgb{0x7FD85E}, Rgb{0x3B9A2A}, true);
    else
        fillVertical(cr, 2, h - 2, Rgb{0x7A5A3A}, Rgb{0xA98660}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, on ? Rgb{0x2A6B1C} : Rgb{0x4A2E14});
    cairo_stroke(cr);
    return c;
}

// The toggle's knob, 38 x 38: grey when off, golden when on.
CanvasPtr drawThumb(bool on) {
    const int s = 38;
    CanvasPtr c = makeCanvas(s, s);
    cairo_t* cr = c->cr();
    cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 2, 0, 2 * M_PI);
    if (on)
        fillVertical(cr, 0, s, Rgb{0xFFF3B0}, Rgb{0xE0A422}, true);
    else
        fillVertical(cr, 0, s, Rgb{0xF2F2F2}, Rgb{0xA8A8A8}, true);
    cairo_set_line_width(cr, 2.5);
    setColor(cr, on ? Rgb{0x8A5A10} : Rgb{0x555555});
    cairo_stroke(cr);
    return c;
}

// The restart mark of the cheat dialog.
CanvasPtr drawRestartMark() {
    const int w = 620, h = 90;
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    roundedRect(cr, 2, 2, w - 4, h - 4, 20);
    fillVertical(cr, 2, h - 2, Rgb{0xE8484F}, Rgb{0xAF222B}, true);
    cairo_set_line_width(cr, 3);
    setColor(cr, Rgb{0x6E1017});
    cairo_stroke(cr);
    TextStyle style;
    style.size = 40;
    style.color = 0xFFFFFF;
    style.strokeWidth = 3;
    style.strokeColor = 0x6E1017;
    drawTextCentered(cr, "Restart the game", w / 2.0, h / 2.0, style);
    return c;
}

TextFieldSpec caption(double width, double size, const std::string& align = "left") {
    TextFieldSpec spec = bodyText(width, size * 1.4, size, false);
    spec.align = align;
    return spec;
}

TextFieldSpec titleSpec() {
    TextFieldSpec head = bodyText(760, 70, 52, false);
    head.color = 0xFFF2C8;
    return head;
}

// A kit plate with two captions, one above the other.
AnimTimeline& cheatButton(AnimArchive& archive) {
    AnimTimeline& content = archive.timeline("", 1);
    TextFieldSpec top = caption(280, 28, "center");
    top.color = 0xFFFFFF;
    top.text = "Progress";
    TextFieldSpec bottom = caption(280, 36, "center");
    bottom.color = 0xFFFFFF;
    bottom.text = "+1";
    content.frame(1, {Place(content.texture("kit_btn_blue"), Matrix::at(-150, -50)),
                      Place(content.text("td_label_1", top), Matrix::at(-140, -44)),
                      Place(content.text("td_label_2", bottom), Matrix::at(-140, -8))});
    AnimTimeline& button = archive.timeline("", 3);
    int inner = button.clip(content, "content");
    button.frame(1, {Place(inner)});
    button.frame(2, {Place(inner, Matrix::scaled(1.03, 1.03))});
    button.frame(3, {Place(inner, Matrix::at(0, 3))});
    for (int f = 1; f <= 3; ++f) button.stopAt(f);
    button.bounds(-150, -50, 300, 100);
    return button;
}

// Grows past its size and settles, as the kit's dialogs do.
void showFrames(AnimTimeline& root, int view, int frames, double width, double height) {
    for (int f = 1; f <= frames; ++f) {
        double p = (f - 1) / double(frames - 1);
        double s = p < 0.7 ? 0.75 + 0.3 * (p / 0.7) : 1.05 - 0.05 * ((p - 0.7) / 0.3);
        root.frame(f, {Place(view, Matrix::scaled(s, s), std::min(1.0, 0.2 + p * 2))});
    }
    root.stopAt(frames);
    root.bounds(-width / 2, -height / 2, width, height);
}

}  // namespace

void makeSystemDialogs(Output& out) {
    const int panelW = 1000, panelH = 880;
    AtlasBuilder atlas("system_dialogs");
    addKitPictures(atlas);
    addFlagPictures(atlas);
    // The panels are kept as small pieces that stretch back to their size.
    const Stretchable panel = addStretchable(atlas, "sys_panel", drawPanel(panelW, panelH), 64, 64, (panelH - 128) / 8);
    const Stretchable cheatPanel = addStretchable(atlas, "sys_cheat_panel", drawPanel(900, 760), 64, 64, (760 - 128) / 8);
    atlas.add("sys_track", drawTrack(false));
    atlas.add("sys_track_on", drawTrack(true));
    atlas.add("sys_thumb_off", drawThumb(false));
    atlas.add("sys_thumb_on", drawThumb(true));
    atlas.add("sys_restart", drawRestartMark());
    for (buttons::State s : {buttons::State::Out, buttons::State::Over, buttons::State::Pressed})
        atlas.add(std::string("sys_cheat_") + buttons::stateName(s), buttons::drawRound(Rgb{0x8E44AD}, 70, "$", s));
    AtlasFiles files = atlas.build();

    AnimArchive archive("system_dialogs", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive);

    // --- the settings ------------------------------------------------------------
    {
        AnimTimeline& thumb = archive.timeline("", 2);
        thumb.frame(1, {Place(thumb.texture("sys_thumb_off"))});
        thumb.frame(2, {Place(thumb.texture("sys_thumb_on"))});
        thumb.stopAt(1);
        thumb.stopAt(2);
        AnimTimeline& toggle = archive.timeline("", 1);
        toggle.frame(1, {Place(toggle.texture("sys_track")), Place(toggle.texture("sys_track_on", "highlight")),
                         Place(toggle.clip(thumb, "thumb"), Matrix::at(18, 11))});
        toggle.bounds(0, 0, 125, 60);

        AnimTimeline& language = languageButton(archive, 400);
        AnimTimeline& cheat = buttons::buttonClip(archive, "", "sys_cheat", 70, 70, nullptr);

        AnimTimeline& message = archive.timeline("", 1);
        TextFieldSpec messageText = bodyText(820, 90, 30);
        message.frame(1, {Place(message.text("tf", messageText), Matrix::at(-410, 0))});

        AnimTimeline& view = archive.timeline("", 1);
        const double top = -panelH / 2.0;
        useStretchable(archive, panel);
        view.frame(1, {Place(view.texture("sys_panel", "bg"), panel.at(-panelW / 2.0, top)),
                       Place(view.texture("kit_ribbon"), Matrix::at(-410, top - 10)),
                       Place(view.text("title", titleSpec()), Matrix::at(-380, top + 3)),
                       Place(view.clip(*k.close, "close_btn"), Matrix::at(panelW / 2.0 - 40, top + 40)),
                       // The two toggles side by side, each after its caption.
                       Place(view.text("music_tf", caption(250, 40)), Matrix::at(-400, top + 150)),
                       Place(view.clip(toggle, "music_checkbox"), Matrix::at(-150, top + 140)),
                       Place(view.text("sound_tf", caption(250, 40)), Matrix::at(60, top + 150)),
                       Place(view.clip(toggle, "sound_checkbox"), Matrix::at(290, top + 140)),
                       // The language: its caption and the button with the flag.
                       Place(view.text("language_tf", caption(300, 40)), Matrix::at(-400, top + 272)),
                       Place(view.clip(language, "language_btn"), Matrix::at(180, top + 300)),
                       // Help, support and rate.
                       Place(view.clip(*k.button, "help_btn"), Matrix::at(-170, top + 440)),
                       Place(view.clip(*k.button, "support_btn"), Matrix::at(170, top + 440)),
                       Place(view.clip(*k.button, "rate_btn"), Matrix::at(0, top + 565)),
                       // The social login and what it means.
                       Place(view.clip(message, "message"), Matrix::at(0, top + 640)),
                       Place(view.clip(*k.button, "social_btn"), Matrix::at(0, top + 785)),
                       Place(view.clip(cheat, "cheat_btn"), Matrix::at(-panelW / 2.0 + 80, panelH / 2.0 - 80))});
        AnimTimeline& root = archive.timeline("SettingsDialog", 18);
        showFrames(root, root.clip(view, "view"), 18, panelW, panelH);
    }

    // --- the cheats ---------------------------------------------------------------
    {
        const int w = 900, h = 760;
        AnimTimeline& button = cheatButton(archive);
        // The restart mark, a clip of its own so that it takes a tap.
        AnimTimeline& refresh = archive.timeline("", 1);
        refresh.frame(1, {Place(refresh.texture("sys_restart"), Matrix::at(0, 0))});
        AnimTimeline& root = archive.timeline("CheatDialog", 1);
        TextFieldSpec head = titleSpec();
        head.text = "Cheats";
        useStretchable(archive, cheatPanel);
        root.frame(1, {Place(root.texture("sys_cheat_panel"), cheatPanel.at(-w / 2.0, -h / 2.0)),
                       Place(root.texture("kit_ribbon"), Matrix::at(-410, -h / 2.0 - 10)),
                       Place(root.text("title", head), Matrix::at(-380, -h / 2.0 + 3)),
                       Place(root.clip(*k.close, "btn_close"), Matrix::at(w / 2.0 - 40, -h / 2.0 + 40)),
                       Place(root.clip(button, "btn_coins1k"), Matrix::at(-170, -200)),
                       Place(root.clip(button, "btn_coins1m"), Matrix::at(170, -200)),
                       Place(root.clip(button, "btn_progress1"), Matrix::at(-170, -60)),
                       Place(root.clip(button, "btn_progress18"), Matrix::at(170, -60)),
                       Place(root.clip(button, "btn_progress_clear"), Matrix::at(0, 80)),
                       Place(root.clip(refresh, "btn_refresh"), Matrix::at(-310, 200))});
        root.bounds(-w / 2.0, -h / 2.0, w, h);
    }
    writeArchive(out, archive);
}

// --- the help ---------------------------------------------------------------------

namespace {

// An icon of the help's basics: a card, the undo arrow, the streak bar, the wild star.
CanvasPtr drawBasicsIcon(const std::string& id) {
    const int s = 84;
    CanvasPtr c = makeCanvas(s, s);
    cairo_t* cr = c->cr();
    cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 3, 0, 2 * M_PI);
    const Rgb colour = id == "undo" ? Rgb{0x2F86D6} : id == "streakmeter" ? Rgb{0xE0602A}
                       : id == "wild" ? Rgb{0x9A4FD1} : Rgb{0x52B43F};
    fillVertical(cr, 0, s, colour.lighter(0.3), colour.darker(0.15), true);
    cairo_set_line_width(cr, 3);
    setColor(cr, colour.darker(0.5));
    cairo_stroke(cr);
    TextStyle style;
    style.size = 38;
    style.color = 0xFFFFFF;
    style.strokeWidth = 3;
    style.strokeColor = colour.darker(0.55).value;
    const char* sign = id == "undo" ? "\u21B6" : id == "streakmeter" ? "x2" : id == "wild" ? "\u2605" : "A";
    drawTextCentered(cr, sign, s / 2.0, s / 2.0, style);
    return c;
}

// A soft parchment fade over an edge of the list.
CanvasPtr drawFade(int width, int height, bool top) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
    const Rgb paper{0xF8EBC8};
    cairo_pattern_add_color_stop_rgba(p, 0, paper.r(), paper.g(), paper.b(), top ? 1 : 0);
    cairo_pattern_add_color_stop_rgba(p, 1, paper.r(), paper.g(), paper.b(), top ? 0 : 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

CanvasPtr drawBar(int width, int height, Rgb colour) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 1, 1, width - 2, height - 2, width / 2.0 - 1);
    setColor(cr, colour);
    cairo_fill(cr);
    return c;
}

}  // namespace

void makeHelpDialog(Output& out) {
    const int panelW = 1100, panelH = 760, listW = 800, listH = 540;
    AtlasBuilder atlas("help_dialog");
    addKitPictures(atlas);
    const Stretchable panel = addStretchable(atlas, "help_panel", drawPanel(panelW, panelH), 64, 64, (panelH - 128) / 8);
    for (const char* id : {"basics", "undo", "streakmeter", "wild"}) atlas.add(std::string("help_icon_") + id, drawBasicsIcon(id));
    atlas.add("help_fade_top", drawFade(listW, 40, true), false);
    atlas.add("help_fade_bottom", drawFade(listW, 40, false), false);
    // The list's place: a faint wash the list replaces.
    {
        CanvasPtr place = makeCanvas(listW, listH);
        cairo_rectangle(place->cr(), 0, 0, listW, listH);
        setColor(place->cr(), Rgb{0xF0D9A6}, 0.2);
        cairo_fill(place->cr());
        atlas.add("help_content", place, false);
    }
    atlas.add("help_slider", drawBar(16, 90, Rgb{0x8C5325}), false);
    {
        CanvasPtr rule = makeCanvas(740, 6);
        cairo_rectangle(rule->cr(), 0, 1, 740, 4);
        setColor(rule->cr(), Rgb{0xC89A5A});
        cairo_fill(rule->cr());
        atlas.add("help_rule", rule, false);
    }
    atlas.add("help_track", drawBar(16, 300, Rgb{0xD9B77E}), false);
    for (buttons::State s : {buttons::State::Out, buttons::State::Over, buttons::State::Pressed}) {
        atlas.add(std::string("help_prev_") + buttons::stateName(s), buttons::drawRound(Rgb{0x2F86D6}, 84, "<", s));
        atlas.add(std::string("help_next_") + buttons::stateName(s), buttons::drawRound(Rgb{0x2F86D6}, 84, ">", s));
    }
    AtlasFiles files = atlas.build();

    AnimArchive archive("help_dialog", 60, 1920, 1080);
    archive.useAtlas(files);
    Kit k = makeKit(archive);

    auto left = [](double width, double size, bool multiline) {
        TextFieldSpec spec = bodyText(width, size * 1.35, size, multiline);
        spec.align = "left";
        return spec;
    };
    // The basics: an icon with one frame per topic, a title and a text that sets the height.
    {
        AnimTimeline& icon = archive.timeline("", 4);
        const char* ids[] = {"basics", "undo", "streakmeter", "wild"};
        for (int i = 0; i < 4; ++i) {
            icon.frame(i + 1, {Place(icon.texture(std::string("help_icon_") + ids[i]))});
            icon.stopAt(i + 1);
            icon.sequence(ids[i], i + 1, i + 1);
        }
        AnimTimeline& item = archive.timeline("HelpDialogBasicsItem", 1);
        item.frame(1, {Place(item.clip(icon, "icon")), Place(item.text("title", left(560, 34, false)), Matrix::at(100, 0)),
                       Place(item.text("desc", left(560, 28, true)), Matrix::at(100, 44))});
    }
    // A card: its pictures in `card` (frame 2 for two), the title and the text beside them.
    {
        AnimTimeline& holder = archive.timeline("", 2);
        holder.stopAt(1);
        holder.stopAt(2);
        AnimTimeline& item = archive.timeline("HelpDialogCardItem", 1);
        item.frame(1, {Place(item.clip(holder, "card"), Matrix::scaled(1.9, 1.9, 62, 84)),
                       Place(item.text("title", left(172, 24, true)), Matrix::at(128, 0)),
                       Place(item.text("desc", left(172, 22, true)), Matrix::at(128, 36))});
    }
    // The totem page: its header (title and text), a decorated rule under it,
    // and the prize wheel's item (a title and a text).
    {
        AnimTimeline& header = archive.timeline("HelpDialogHeader", 1);
        // The page is 700 wide and these stand 30 from its left: 640 keeps them off the list's bar.
        header.frame(1, {Place(header.text("title", left(640, 36, false))), Place(header.text("desc", left(640, 26, true)), Matrix::at(0, 48))});
        AnimTimeline& rule = archive.timeline("DecorateHeader", 1);
        rule.frame(1, {Place(rule.texture("help_rule"), Matrix::at(0, 0))});
        AnimTimeline& wheel = archive.timeline("HelpDialogTotemItem", 1);
        wheel.frame(1, {Place(wheel.text("title", left(640, 30, false))), Place(wheel.text("desc", left(640, 24, true)), Matrix::at(0, 42))});
    }
    // A booster: its icon in `icon`, the title and the text beside it.
    {
        AnimTimeline& holder = archive.timeline("", 1);
        AnimTimeline& item = archive.timeline("HelpDialogBoosterItem", 1);
        item.frame(1, {Place(item.clip(holder, "icon")), Place(item.text("title", left(240, 28, true)), Matrix::at(98, 0)),
                       Place(item.text("desc", left(240, 22, true)), Matrix::at(98, 36))});
    }
    {
        AnimTimeline& head = archive.timeline("", 1);
        TextFieldSpec headText = bodyText(760, 70, 52, false);
        headText.color = 0xFFF2C8;
        head.frame(1, {Place(head.text("tf__help_dialog_header", headText), Matrix::at(-380, -35))});
        AnimTimeline& slider = archive.timeline("", 1);
        slider.frame(1, {Place(slider.texture("help_slider"))});
        AnimTimeline& track = archive.timeline("", 1);
        track.frame(1, {Place(track.texture("help_track"))});
        AnimTimeline& bar = archive.timeline("", 1);
        bar.frame(1, {Place(bar.clip(slider, "slider")), Place(bar.clip(track, "track"), Matrix::at(30, 0))});
        AnimTimeline& prev = buttons::buttonClip(archive, "", "help_prev", 84, 84, nullptr);
        AnimTimeline& next = buttons::buttonClip(archive, "", "help_next", 84, 84, nullptr);

        const double top = -panelH / 2.0;
        AnimTimeline& view = archive.timeline("", 1);
        useStretchable(archive, panel);
        view.frame(1, {Place(view.texture("help_panel", "bg"), panel.at(-panelW / 2.0, top)),
                       Place(view.texture("kit_ribbon"), Matrix::at(-410, top - 10)),
                       Place(view.clip(head, "title"), Matrix::at(0, top + 38)),
                       Place(view.texture("help_content", "content"), Matrix::at(-listW / 2.0, top + 120)),
                       Place(view.texture("help_fade_top", "fadeTop"), Matrix::at(-listW / 2.0, top + 120)),
                       Place(view.texture("help_fade_bottom", "fadeBottom"), Matrix::at(-listW / 2.0, top + 120 + listH - 40)),
                       Place(view.clip(prev, "btn_prev"), Matrix::at(-panelW / 2.0 + 60, 40)),
                       Place(view.clip(next, "btn_next"), Matrix::at(panelW / 2.0 - 60, 40)),
                       Place(view.clip(*k.close, "btn_close"), Matrix::at(panelW / 2.0 - 40, top + 40)),
                       Place(view.clip(bar, "scroll_bar"), Matrix::at(listW / 2.0 + 10, top + 120))});
        AnimTimeline& root = archive.timeline("HelpDialog", 18);
        showFrames(root, root.clip(view, "view"), 18, panelW, panelH);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
