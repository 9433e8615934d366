// The totem round's cards: the back, the highlight, and the five faces (coins,
// big coins, life, totem, curse), each a short clip that swells once when the
// card is turned over, with its amount in `card.label`.
#include "art/Art.h"

#include <cmath>

namespace content::art {

namespace {

constexpr int kCardW = 120, kCardH = 168;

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
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 34, 34 + i * 34, 52, 30, 6);
        setColor(cr, Rgb{0xF2D08A}, 0.35 + 0.15 * i);
        cairo_fill(cr);
    }
    return c;
}

CanvasPtr glow() {
    CanvasPtr c = makeCanvas(kCardW + 24, kCardH + 24);
    cairo_t* cr = c->cr();
    for (int i = 0; i < 6; ++i) {
        roundedRect(cr, 2 + i * 2, 2 + i * 2, kCardW + 20 - i * 4, kCardH + 20 - i * 4, 16);
        setColor(cr, Rgb{0xFFE14A}, 0.12);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    return c;
}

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
        for (double x : {46.0, 74.0}) {
            cairo_move_to(cr, x - 7, 58);
            cairo_line_to(cr, x + 7, 72);
            cairo_move_to(cr, x + 7, 58);
            cairo_line_to(cr, x - 7, 72);
        }
        cairo_stroke(cr);
        roundedRect(cr, 44, 96, 32, 12, 3);
        setColor(cr, Rgb{0xE8E0F0});
        cairo_fill(cr);
    }
    return c;
}

}  // namespace

void makeTotemGame(Output& out) {
    const char* types[] = {"Coins", "BigCoins", "Life", "Totem", "Death"};
    AtlasBuilder atlas("totem_game");
    atlas.add("totem_card_back", back());
    atlas.add("totem_card_glow", glow());
    for (const char* type : types) atlas.add(std::string("totem_face_") + type, face(type));
    AtlasFiles files = atlas.build();

    AnimArchive archive("totem_game", 60);
    archive.useAtlas(files);
    AnimTimeline& backClip = archive.timeline("TotemCardBack", 1);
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
        AnimTimeline& content = archive.timeline("", 1);
        content.frame(1, {Place(content.texture(std::string("totem_face_") + type), Matrix::at(-kCardW / 2.0, -kCardH / 2.0)),
                          Place(content.text("label", amount), Matrix::at(-amount.width / 2, 22))});
        AnimTimeline& clip = archive.timeline(std::string(type) + "Card", frames);
        const int part = clip.clip(content, "card");
        for (int f = 1; f <= frames; ++f) {
            const double p = (f - 1) / double(frames - 1);
            const double s = 1 + 0.15 * std::sin(p * M_PI);
            clip.frame(f, {Place(part, Matrix::scaled(s, s))});
        }
        clip.stopAt(frames);
        clip.bounds(-kCardW / 2.0, -kCardH / 2.0, kCardW, kCardH);
    }
    writeArchive(out, archive);
}

}  // namespace content::art
