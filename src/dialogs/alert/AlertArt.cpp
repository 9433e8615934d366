#include "dialogs/alert/AlertArt.h"

#include "vector/GlyphAtlas.h"
#include "vector/Shape.h"

namespace game {

namespace {

constexpr float W = AlertArt::PANEL_WIDTH, H = AlertArt::PANEL_HEIGHT;

std::shared_ptr<vector::MovieClip> clipOfFrames(int frames) {
    auto timeline = std::make_shared<vector::Timeline>();
    timeline->frames.resize(static_cast<std::size_t>(frames));
    return std::make_shared<vector::MovieClip>(timeline, nullptr);
}

std::shared_ptr<vector::TextField> text(const std::string& name, float width, float height, float size, uint32_t color,
                                        bool multiline) {
    static const bool registered = [] {
        vector::GlyphAtlas::registerFont(AlertArt::FACE, true, AlertArt::FACE_FILE);
        return true;
    }();
    (void)registered;
    auto field = std::make_shared<vector::TextField>();
    field->setName(name);
    vector::TextFormat format;
    format.font = AlertArt::FACE;
    format.size = size;
    format.color = color;
    format.bold = true;
    format.align = vector::TextFormat::Align::Center;
    field->setDefaultTextFormat(format);
    field->setWordWrap(multiline);
    field->setMultiline(multiline);
    field->setWidth(width);
    field->setHeight(height);
    field->setSelectable(false);
    return field;
}

std::shared_ptr<vector::Shape> panel() {
    auto shape = std::make_shared<vector::Shape>();
    vector::Graphics& g = shape->graphics();
    g.beginFill(0x000000, 0.3f);
    g.drawRoundRect(-W / 2 + 4, -H / 2 + 10, W, H, 80);
    g.endFill();
    g.beginFill(0x7A4519);
    g.drawRoundRect(-W / 2, -H / 2, W, H, 80);
    g.endFill();
    g.beginFill(0xA8672E);
    g.drawRoundRect(-W / 2 + 6, -H / 2 + 6, W - 12, H - 16, 70);
    g.endFill();
    // The title's band of darker wood, the parchment below it.
    g.beginFill(0x8C5224);
    g.drawRoundRect(-W / 2 + 26, -H / 2 + 26, W - 52, 110, 44);
    g.endFill();
    g.beginFill(0xC9A46A);
    g.drawRoundRect(-W / 2 + 36, -H / 2 + 140, W - 72, H - 186, 40);
    g.endFill();
    g.beginFill(0xFFF4D8);
    g.drawRoundRect(-W / 2 + 40, -H / 2 + 144, W - 80, H - 194, 36);
    g.endFill();
    return shape;
}

std::shared_ptr<vector::Shape> ornament(const std::string& name) {
    auto shape = std::make_shared<vector::Shape>();
    shape->setName(name);
    vector::Graphics& g = shape->graphics();
    g.lineStyle(8, 0xF2C04B);
    g.moveTo(0, 24);
    g.curveTo(34, 6, 70, 24);
    g.lineStyle(NAN);
    g.beginFill(0xF2C04B);
    g.drawCircle(84, 24, 13);
    g.endFill();
    g.beginFill(0x8C5224);
    g.drawCircle(84, 24, 5);
    g.endFill();
    return shape;
}

std::shared_ptr<vector::Sprite> title() {
    auto t = std::make_shared<vector::Sprite>();
    t->setName("title");
    auto label = text("label", 720, 72, 56, 0xFFF2C8, false);
    label->setX(-360);
    label->setY(-36);
    t->addChild(ornament("decore_left"));
    t->addChild(ornament("decore_right"));
    t->addChild(label);
    return t;
}

std::shared_ptr<vector::Sprite> closeButton() {
    auto anim = clipOfFrames(1);
    anim->setName("btn_close_anim");
    auto button = std::make_shared<vector::Sprite>();
    button->setName("btn_close");
    vector::Graphics& g = button->graphics();
    g.beginFill(0x8E231C);
    g.drawCircle(0, 3, 40);
    g.endFill();
    g.beginFill(0xD8423A);
    g.drawCircle(0, 0, 38);
    g.endFill();
    auto cross = std::make_shared<vector::Shape>();
    cross->graphics().lineStyle(9, 0xFFFFFF);
    cross->graphics().moveTo(-14, -14);
    cross->graphics().lineTo(14, 14);
    cross->graphics().moveTo(14, -14);
    cross->graphics().lineTo(-14, 14);
    button->addChild(cross);
    button->setButtonMode(true);
    anim->addChild(button);
    anim->setX(W / 2 - 44);
    anim->setY(-H / 2 + 44);
    return anim;
}

std::shared_ptr<vector::MovieClip> continueButton() {
    auto button = clipOfFrames(1);
    button->setName("btn");
    auto content = clipOfFrames(1);
    content->setName("content");
    auto plate = std::make_shared<vector::Shape>();
    vector::Graphics& g = plate->graphics();
    g.beginFill(0x2E6E22);
    g.drawRoundRect(-220, -44, 440, 96, 40);
    g.endFill();
    g.beginFill(0x52B43F);
    g.drawRoundRect(-220, -50, 440, 94, 40);
    g.endFill();
    g.beginFill(0x7FD465, 0.8f);
    g.drawRoundRect(-206, -44, 412, 36, 24);
    g.endFill();
    content->addChild(plate);
    auto label = text("label", 400, 64, 44, 0xFFFFFF, false);
    label->setX(-200);
    label->setY(-34);
    content->addChild(label);
    button->addChild(content);
    button->setButtonMode(true);
    return button;
}

}  // namespace

std::shared_ptr<vector::MovieClip> AlertArt::alertClip() {
    auto root = clipOfFrames(SHOW_FRAMES);
    auto view = clipOfFrames(1);
    view->setName("view");
    view->addChild(panel());
    auto t = title();
    t->setY(-H / 2 + 81);
    view->addChild(t);
    auto content = std::make_shared<vector::Sprite>();
    content->setName("content");
    auto message = text("message", W - 140, 250, 40, 0x5A3414, true);
    message->setX(-(W - 140) / 2);
    message->setY(-H / 2 + 160);
    content->addChild(message);
    auto button = continueButton();
    button->setY(H / 2 - 110);
    content->addChild(button);
    view->addChild(content);
    view->addChild(closeButton());
    root->addChild(view);
    return root;
}

std::shared_ptr<vector::MovieClip> AlertArt::progressClip() {
    auto root = clipOfFrames(SHOW_FRAMES);
    auto view = clipOfFrames(1);
    view->setName("view");
    view->addChild(panel());
    auto t = title();
    t->setY(-H / 2 + 81);
    view->addChild(t);
    auto description = text("description", W - 140, 180, 40, 0x5A3414, true);
    description->setName("description");
    description->setX(-(W - 140) / 2);
    description->setY(-H / 2 + 160);
    view->addChild(description);
    auto bar = std::make_shared<vector::Sprite>();
    bar->setName("progressbar");
    auto track = std::make_shared<vector::Shape>();
    track->graphics().beginFill(0x6A3B16);
    track->graphics().drawRoundRect(-360, -34, 720, 68, 34);
    track->graphics().endFill();
    bar->addChild(track);
    auto fill = std::make_shared<vector::Shape>();
    fill->setName("bar");
    fill->graphics().beginFill(0x52B43F);
    fill->graphics().drawRoundRect(0, -26, 704, 52, 26);
    fill->graphics().endFill();
    fill->setX(-352);
    bar->addChild(fill);
    auto label = text("label", 300, 56, 38, 0xFFFFFF, false);
    label->setX(-150);
    label->setY(-28);
    bar->addChild(label);
    bar->setY(H / 2 - 150);
    view->addChild(bar);
    root->addChild(view);
    return root;
}

void layOutClassicTitle(const std::shared_ptr<vector::DisplayObject>& title, const std::string& text) {
    auto label = classicChild<vector::TextField>(title, "label");
    if (!label) return;
    label->setText(text);
    fitClassicText(*label);
    const float fieldX = label->x(), fieldWidth = label->width();
    const float textWidth = label->textWidth();
    auto left = classicChild<vector::DisplayObject>(title, "decore_left");
    auto right = classicChild<vector::DisplayObject>(title, "decore_right");
    const float ornamentHeight = left ? left->height() : 0;
    const float y = label->y() + (label->height() - ornamentHeight) / 2;
    if (left) {
        left->setScaleX(-1);
        left->setX(fieldX + (fieldWidth - textWidth) / 2 - 45);
        left->setY(y);
    }
    if (right) {
        right->setX(fieldX + (fieldWidth + textWidth) / 2 + 45);
        right->setY(y);
    }
}

}  // namespace game

namespace game {

void fitClassicText(vector::TextField& field) {
    vector::TextFormat format = field.getTextFormat();
    // Shrinks the text a step at a time until it fits its box (never below half).
    const float original = format.size;
    while (format.size > original / 2 &&
           (field.textWidth() > field.width() - 6 || (field.multiline() && field.textHeight() > field.height() - 4))) {
        format.size -= 2;
        field.setDefaultTextFormat(format);
        field.setText(field.text());
    }
}

}  // namespace game
