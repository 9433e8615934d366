// The boot screen, packed with the program (its clip "LoadingLayer" and the
// compass picture), and the waiting clips loaded with the content: the loading
// overlay's "LoadingAnimation" with its spinner and the tutorial's "LearningArrow".
#include "art/Art.h"
#include "art/Buttons.h"
#include "core/Fonts.h"

#include <cmath>

namespace content::art {

namespace {

using buttons::State;

// Art of the boot screen is drawn for a 1920 x 1080 screen.
constexpr double kFullWidth = 1920, kFullHeight = 1080;

struct LocaleLabel {
    const char* code;
    const char* play;
    const char* playWithoutLogin;
};

// The captions of the two play buttons, one per locale the game knows.
const LocaleLabel kLabels[] = {
    {"ru", "Играть", "Играть без входа"},
    {"en", "Play", "Play without login"},
    {"it", "Gioca", "Gioca senza accesso"},
    {"es", "Jugar", "Jugar sin conexión"},
    {"fr", "Jouer", "Jouer sans connexion"},
    {"de", "Spielen", "Ohne Anmeldung spielen"},
    {"tr", "Oyna", "Girişsiz oyna"},
    {"pt", "Jogar", "Jogar sem entrar"},
    {"es-mx", "Jugar", "Jugar sin conexión"},
};

CanvasPtr drawBackground() {
    // Half size; the clip draws it doubled.
    CanvasPtr c = makeCanvas(960, 540);
    cairo_t* cr = c->cr();
    cairo_rectangle(cr, 0, 0, 960, 540);
    fillVertical(cr, 0, 540, Rgb{0x1B6FA8}, Rgb{0x7FD3E8});
    // Sun rays from behind the logo.
    for (int i = 0; i < 18; ++i) {
        double a = i * M_PI / 9;
        cairo_move_to(cr, 480, 170);
        cairo_arc(cr, 480, 170, 900, a, a + M_PI / 18);
        cairo_close_path(cr);
    }
    setColor(cr, Rgb{0xFFFFFF}, 0.07);
    cairo_fill(cr);
    // Sea and two islands.
    cairo_rectangle(cr, 0, 400, 960, 140);
    fillVertical(cr, 400, 540, Rgb{0x1E88B8}, Rgb{0x0D4E78});
    for (auto [x, w] : {std::pair{180.0, 260.0}, std::pair{760.0, 320.0}}) {
        cairo_save(cr);
        cairo_translate(cr, x, 405);
        cairo_scale(cr, w / 2, 42);
        cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, Rgb{0x2E8B57});
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
        double y = 420 + (i * 37) % 110, x = (i * 97) % 960;
        cairo_rectangle(cr, x, y, 30 + (i % 4) * 8, 2);
    }
    setColor(cr, Rgb{0xFFFFFF}, 0.25);
    cairo_fill(cr);
    return c;
}

CanvasPtr drawLogo() {
    CanvasPtr c = makeCanvas(900, 260);
    cairo_t* cr = c->cr();
    // A fan of three cards behind the name.
    for (int i = -1; i <= 1; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 450 + i * 60, 150);
        cairo_rotate(cr, i * 0.25);
        roundedRect(cr, -55, -95, 110, 150, 10);
        setColor(cr, Rgb{0xFFFDF6});
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        setColor(cr, Rgb{0x8C6A2E});
        cairo_stroke(cr);
        TextStyle pip;
        pip.typeface = Typeface::Sans;
        pip.size = 60;
        pip.color = i == 0 ? 0xC8202E : 0x1C1F2A;
        drawTextCentered(cr, i == -1 ? "\u2660" : i == 0 ? "\u2665" : "\u2663", 0, -30, pip);
        cairo_restore(cr);
    }
    TextStyle title;
    title.typeface = Typeface::SerifBold;
    title.size = 120;
    title.color = 0xFFD54A;
    title.strokeWidth = 7;
    title.strokeColor = 0x6B3A12;
    title.shadowOffset = 6;
    title.shadowColor = 0x000000;
    title.shadowAlpha = 0.45;
    drawTextCentered(cr, "VELKARO", 450, 200, title);
    return c;
}

CanvasPtr drawBar(int width, int height, Rgb top, Rgb bottom, double alpha = 1) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 0, 0, width, height, height / 2.0);
    cairo_push_group(cr);
    roundedRect(cr, 0, 0, width, height, height / 2.0);
    fillVertical(cr, 0, height, top, bottom);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    return c;
}

// The moving stripes of the progress bar; `phase` from 0 to 1 shifts them.
CanvasPtr drawStripes(int width, int height, double phase) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_t* cr = c->cr();
    roundedRect(cr, 0, 0, width, height, height / 2.0);
    fillVertical(cr, 0, height, Rgb{0x9BE15D}, Rgb{0x3FA034}, true);
    cairo_clip(cr);
    const double step = 28;
    for (double x = -2 * step + phase * step; x < width + step; x += step) {
        cairo_move_to(cr, x, height);
        cairo_line_to(cr, x + 12, height);
        cairo_line_to(cr, x + 12 + height, 0);
        cairo_line_to(cr, x + height, 0);
        cairo_close_path(cr);
    }
    setColor(cr, Rgb{0xFFFFFF}, 0.22);
    cairo_fill(cr);
    roundedRect(cr, 3, 2, width - 6, height * 0.4, height * 0.2);
    setColor(cr, Rgb{0xFFFFFF}, 0.25);
    cairo_fill(cr);
    return c;
}

// A ring of dots whose brightness falls off round the circle: turned a step a
// frame, it reads as a spinner.
CanvasPtr drawSpinner(int size, Rgb color) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    const int dots = 12;
    for (int i = 0; i < dots; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / dots;
        double r = size * 0.38;
        cairo_arc(cr, size / 2.0 + r * std::cos(a), size / 2.0 + r * std::sin(a), size * (0.05 + 0.04 * i / dots), 0, 2 * M_PI);
        setColor(cr, color, 0.15 + 0.85 * i / (dots - 1));
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr drawCompass(int size) {
    CanvasPtr c = makeCanvas(size, size);
    cairo_t* cr = c->cr();
    double m = size / 2.0, r = size / 2.0 - 3;
    cairo_arc(cr, m, m, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(m - r / 3, m - r / 3, 2, m, m, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.96, 0.86);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.74, 0.52);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 5);
    setColor(cr, Rgb{0x8C6A2E});
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        double inner = i % 4 == 0 ? r * 0.72 : r * 0.84;
        cairo_move_to(cr, m + inner * std::cos(a), m + inner * std::sin(a));
        cairo_line_to(cr, m + (r - 4) * std::cos(a), m + (r - 4) * std::sin(a));
    }
    cairo_set_line_width(cr, 2);
    setColor(cr, Rgb{0x5A4320});
    cairo_stroke(cr);
    // The needle: red to the north, dark to the south.
    for (int half = 0; half < 2; ++half) {
        double dir = half == 0 ? -1 : 1;
        cairo_move_to(cr, m, m + dir * r * 0.66);
        cairo_line_to(cr, m + r * 0.13, m);
        cairo_line_to(cr, m - r * 0.13, m);
        cairo_close_path(cr);
        setColor(cr, half == 0 ? Rgb{0xC8202E} : Rgb{0x33343C});
        cairo_fill(cr);
    }
    cairo_arc(cr, m, m, r * 0.07, 0, 2 * M_PI);
    setColor(cr, Rgb{0xF2C14E});
    cairo_fill(cr);
    return c;
}

CanvasPtr drawCaption(const std::string& text, double size, int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    TextStyle style;
    style.size = size;
    // Long captions shrink to fit the plate.
    double w = textWidth(text, style);
    if (w > width - 24) style.size = size * (width - 24) / w;
    style.color = 0xFFFFFF;
    style.strokeWidth = 3;
    style.strokeColor = 0x2D5E1E;
    drawTextCentered(c->cr(), text, width / 2.0, height / 2.0, style);
    return c;
}

CanvasPtr drawHitArea(int width, int height) {
    CanvasPtr c = makeCanvas(width, height);
    cairo_rectangle(c->cr(), 0, 0, width, height);
    // Almost invisible, but it has pixels, so it takes touches and survives trimming.
    cairo_set_source_rgba(c->cr(), 1, 1, 1, 1.0 / 255);
    cairo_fill(c->cr());
    return c;
}

// A clip that turns a picture round its centre once over `frames` frames, in
// `steps` jumps (a dotted spinner turns a dot at a time).
AnimTimeline& turning(AnimArchive& archive, const std::string& linkage, const std::string& region, int size, int frames,
                      int steps) {
    AnimTimeline& t = archive.timeline(linkage, frames);
    int picture = t.texture(region);
    for (int f = 1; f <= frames; ++f) {
        int step = (f - 1) * steps / frames;
        double angle = 2 * M_PI * step / steps;
        Matrix m = Matrix::rotated(angle).after(Matrix::at(-size / 2.0, -size / 2.0));
        t.frame(f, {Place(picture, m)});
    }
    return t;
}

void makeBoot(Output& out) {
    const int barWidth = 640, barHeight = 44, fillWidth = 628, fillHeight = 32;
    const int playWidth = 360, playHeight = 110, sideWidth = 400, sideHeight = 100;
    AtlasBuilder atlas("LoadingLayer");
    atlas.add("background", drawBackground(), false);
    atlas.add("logo", drawLogo());
    atlas.add("bar_bg", drawBar(barWidth, barHeight, Rgb{0x1C2A3A}, Rgb{0x31465E}, 0.85));
    atlas.add("bar_mask", drawBar(fillWidth, fillHeight, Rgb{0xFFFFFF}, Rgb{0xFFFFFF}), false);
    for (int i = 0; i < 4; ++i) atlas.add("bar_fill_" + std::to_string(i + 1), drawStripes(fillWidth, fillHeight, i / 4.0), false);
    atlas.add("spinner", drawSpinner(72, Rgb{0xFFFFFF}));
    // What the boot screen's first frames do not draw (the pointer's and the
    // press's looks of the buttons, and the buttons of the login choice) is a
    // second atlas, decoded when first drawn: the first frame decodes and
    // uploads only the picture it shows.
    AtlasBuilder later("LoadingLayer_later");
    atlas.add("hit_play", drawHitArea(playWidth, playHeight), false);
    later.add("hit_side", drawHitArea(sideWidth, sideHeight), false);
    for (buttons::State s : {State::Out, State::Over, State::Pressed}) {
        AtlasBuilder& first = s == State::Out ? atlas : later;
        const std::string state = buttons::stateName(s);
        first.add("plate_play_" + state, buttons::drawPlate(Rgb{0x4CAF3E}, playWidth, playHeight, s));
        later.add("plate_side_" + state, buttons::drawPlate(Rgb{0x4CAF3E}, sideWidth, sideHeight, s));
        later.add("plate_login_" + state, buttons::drawPlate(Rgb{0x3B5CC4}, sideWidth, sideHeight, s));
        first.add("round_help_" + state, buttons::drawRound(Rgb{0x2F7FD1}, 80, "?", s));
    }
    for (const LocaleLabel& l : kLabels) {
        atlas.add(std::string("label_play_") + l.code, drawCaption(l.play, 50, playWidth, playHeight - 10));
        later.add(std::string("label_side_") + l.code, drawCaption(l.playWithoutLogin, 34, sideWidth, sideHeight - 10));
    }
    // The boot texts' font: its page, whole, is a region of the same atlas, so the
    // texts and the art are drawn from one texture. The glyph rectangles of the
    // description are relative to that region.
    const std::string fontFace = preloaderFont().faceName();
    BitmapFontFiles font = buildBitmapFont(preloaderFont(), "LoadingLayer.png");
    atlas.add("preloader_font", font.page, false);
    AtlasFiles files = atlas.build();
    AtlasFiles laterFiles = later.build();

    AnimArchive archive("LoadingLayer", 30, kFullWidth, kFullHeight);
    archive.useAtlas(files);
    archive.addAtlas(laterFiles, later.imageName());

    AnimTimeline& background = archive.timeline("", 1);
    background.frame(1, {Place(background.texture("background"), Matrix::scaled(2, 2, -kFullWidth / 2, -kFullHeight / 2))});

    // The progress: a frame, the striped bar revealed by its mask, the percentage.
    AnimTimeline& bar = archive.timeline("", 8);
    for (int f = 1; f <= 8; ++f) bar.frame(f, {Place(bar.texture("bar_fill_" + std::to_string((f - 1) / 2 + 1)))});
    AnimTimeline& progress = archive.timeline("", 1);
    int mask = progress.texture("bar_mask", "mustShow_progress_bar", true);
    TextFieldSpec percent;
    percent.width = 240;
    percent.height = 56;
    percent.size = 45;
    percent.text = "0%";
    progress.frame(1, {Place(progress.texture("bar_bg"), Matrix::at(-barWidth / 2.0, -barHeight / 2.0)),
                       Place(mask, Matrix::at(-fillWidth / 2.0, -fillHeight / 2.0)),
                       Place(progress.clip(bar, "progress_bar"), Matrix::at(-fillWidth / 2.0, -fillHeight / 2.0), 1, mask),
                       Place(progress.text("loading", percent), Matrix::at(-120, -96))});

    AnimTimeline& loginSpinner = turning(archive, "", "spinner", 72, 24, 12);

    // Play buttons: a part "btn" (the button, whose content is the caption clip
    // with one frame per locale code) and a part "hitArea".
    auto captions = [&](const std::string& prefix) -> AnimTimeline& {
        AnimTimeline& label = archive.timeline("", static_cast<int>(std::size(kLabels)));
        int frame = 1;
        for (const LocaleLabel& l : kLabels) {
            int picture = label.texture(prefix + l.code);
            int w = prefix == "label_play_" ? playWidth : sideWidth;
            int h = prefix == "label_play_" ? playHeight - 10 : sideHeight - 10;
            label.frame(frame, {Place(picture, Matrix::at(-w / 2.0, -h / 2.0 - 4))});
            label.stopAt(frame);
            label.sequence(l.code, frame, frame);
            ++frame;
        }
        AnimTimeline& content = archive.timeline("", 1);
        content.frame(1, {Place(content.clip(label, "label"))});
        return content;
    };
    auto playButton = [&](const std::string& plate, int w, int h, const AnimTimeline& content, const std::string& hit) -> AnimTimeline& {
        AnimTimeline& button = buttons::buttonClip(archive, "", plate, w, h, &content);
        AnimTimeline& holder = archive.timeline("", 40);
        int btn = holder.clip(button, "btn");
        int area = holder.texture(hit, "hitArea");
        for (int f = 1; f <= 40; ++f) {
            // A slow pulse that invites the tap.
            double s = 1 + 0.035 * std::sin(2 * M_PI * (f - 1) / 40);
            holder.frame(f, {Place(btn, Matrix::scaled(s, s)), Place(area, Matrix::at(-w / 2.0, -h / 2.0))});
        }
        return holder;
    };
    AnimTimeline& play = playButton("plate_play", playWidth, playHeight, captions("label_play_"), "hit_play");
    AnimTimeline& side = playButton("plate_side", sideWidth, sideHeight, captions("label_side_"), "hit_side");
    AnimTimeline& loginButton = buttons::buttonClip(archive, "", "plate_login", sideWidth, sideHeight,
                                                    &buttons::labelContent(archive, sideWidth, sideHeight, 36, "Log in"));
    AnimTimeline& login = archive.timeline("", 1);
    login.frame(1, {Place(login.clip(loginButton, "btn"))});

    // The content: logo and progress; playing once, the progress gives way to the buttons.
    const int contentFrames = 20;
    AnimTimeline& content = archive.timeline("", contentFrames);
    int logo = content.texture("logo");
    int progressPart = content.clip(progress, "progress");
    int spinnerPart = content.clip(loginSpinner, "login_preloader");
    int loginPart = content.clip(login, "btn_login");
    int sidePart = content.clip(side, "btn_play_without_login");
    int playPart = content.clip(play, "btn_play");
    const double buttonsY = 300;
    for (int f = 1; f <= contentFrames; ++f) {
        double t = (f - 1) / double(contentFrames - 1);
        double grow = 0.6 + 0.4 * std::sin(t * M_PI / 2);
        std::vector<Place> places{Place(logo, Matrix::at(-450, -420))};
        if (t < 1) places.emplace_back(progressPart, Matrix::at(0, buttonsY), 1 - t);
        places.emplace_back(spinnerPart, Matrix::at(0, buttonsY - 110));
        places.emplace_back(loginPart, Matrix::scaled(grow, grow, -230, buttonsY), t);
        places.emplace_back(sidePart, Matrix::scaled(grow, grow, 230, buttonsY), t);
        // Play is placed from the first frame, all but transparent, so that it takes a tap
        // while the loading goes on; it fades in with the others.
        places.emplace_back(playPart, Matrix::scaled(grow, grow, 0, buttonsY), f == 1 ? 0.01 : t);
        content.frame(f, places);
    }
    content.stopAt(1);
    content.stopAt(contentFrames);

    AnimTimeline& help = buttons::buttonClip(archive, "", "round_help", 80, 80, nullptr);
    AnimTimeline& layer = archive.timeline("LoadingLayer", 1);
    TextFieldSpec version;
    version.width = 260;
    version.height = 40;
    version.size = 28;
    version.align = "right";
    version.text = "v.";
    layer.frame(1, {Place(layer.clip(background, "background"), Matrix::at(kFullWidth / 2, kFullHeight / 2)),
                    Place(layer.clip(content, "content"), Matrix::at(kFullWidth / 2, kFullHeight / 2)),
                    Place(layer.text("tf_version", version), Matrix::at(kFullWidth - 280, kFullHeight - 56)),
                    Place(layer.clip(help, "btn_help"), Matrix::at(70, kFullHeight - 70))});
    layer.bounds(0, 0, kFullWidth, kFullHeight);
    out.addFixed("boot/LoadingLayer.zip", archive.build());
    out.addFixed("boot/" + fontFace + ".fnt", font.fnt);
    out.addFixed("boot/compass_png.png", encodePng(*drawCompass(128)));
}

void makeWaiting(Output& out) {
    AtlasBuilder atlas("loading");
    atlas.add("spinner", drawSpinner(120, Rgb{0xFFFFFF}));
    atlas.add("compass", drawCompass(128));
    // Points down, at what it shows.
    atlas.add("learning_arrow", drawPointingArrow({4, Rgb{0xFFE45C}, Rgb{0xF08A24}, Rgb{0x8A4A0B}, 4, true}));
    AtlasFiles files = atlas.build();
    AnimArchive archive("loading");
    archive.useAtlas(files);

    AnimTimeline& spinner = turning(archive, "", "spinner", 120, 36, 12);
    AnimTimeline& overlay = archive.timeline("LoadingAnimation", 1);
    overlay.frame(1, {Place(overlay.clip(spinner, "spiner"))});
    overlay.bounds(-60, -60, 120, 120);

    // The arrow bobs towards what it points at; its origin is its centre.
    AnimTimeline& arrow = archive.timeline("LearningArrow", 30);
    int picture = arrow.texture("learning_arrow");
    for (int f = 1; f <= 30; ++f) {
        double dy = 12 * std::sin(2 * M_PI * (f - 1) / 30);
        arrow.frame(f, {Place(picture, Matrix::at(-45, -55 + dy))});
    }
    arrow.bounds(-45, -55, 90, 110);
    writeArchive(out, archive);

    AtlasBuilder compass("compass_png");
    compass.add("compass_png", drawCompass(128), false);
    writeAtlas(out, "compass_png", compass);
}

}  // namespace

void makeLoading(Output& out) {
    makeBoot(out);
    makeWaiting(out);
}

}  // namespace content::art
