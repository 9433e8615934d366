#include "game_view/help/HelpDialogItemFactory.h"

#include <algorithm>

#include "anim/ClipParts.h"
#include "core/localization/Localization.h"
#include "game_view/totem/TotemCardFrontFactory.h"
#include "screen/display/ArtContract.h"

namespace game {

namespace {
// A field the item's art must have (told through the art's contract when it
// has not); a `fieldIfAny` is one that only some items' art draws.
void setText(anim::MovieClip& clip, const std::string& field, const std::string& text) {
    if (anim::ClipTextField* tf = ArtContract::text(&clip, field)) tf->setText(text);
}
void setTextIfAny(anim::MovieClip& clip, const std::string& fieldIfAny, const std::string& text) {
    if (anim::ClipTextField* tf = clip.textField(fieldIfAny)) tf->setText(text);
}

// A title that takes two lines pushes the text below it down.
void textBelowTitle(anim::MovieClip& clip) {
    anim::ClipTextField* title = clip.textField("title");
    anim::ClipTextField* desc = clip.textField("desc");
    if (!title || !desc) return;
    const double bottom = title->y() + title->textHeight() * title->scaleY() + 4;
    if (bottom > desc->y()) desc->setY(static_cast<float>(bottom));
}
}  // namespace

std::shared_ptr<HelpDialogPageItem> HelpDialogItemFactory::basics(const std::string& id) {
    auto item = std::make_shared<HelpDialogPageItem>(BASICS_CLIP);
    const std::string key = std::string("help_dialog_") + id;
    setText(*item, "title", loc(key + "_title"));
    setText(*item, "desc", loc(key + "_desc"));
    if (anim::MovieClip* icon = ArtContract::clip(item.get(), "icon")) icon->gotoAndStop(id);
    item->minHeight = 84;
    item->measureHeight = "desc";
    return item;
}

std::shared_ptr<HelpDialogPageItem> HelpDialogItemFactory::card(const std::string& titleTextKey,
                                                                const std::string& descTextKey,
                                                                std::shared_ptr<CardSprite> card,
                                                                std::shared_ptr<CardSprite> card2) {
    auto item = std::make_shared<HelpDialogPageItem>(CARD_CLIP);
    setText(*item, "title", loc(titleTextKey));
    setText(*item, "desc", loc(descTextKey));
    item->setTouchable(false);
    if (anim::MovieClip* holder = ArtContract::clip(item.get(), "card")) {
        holder->gotoAndStop(card2 ? 2 : 1);
        holder->removeChildren();
        if (card) {
            holder->addChild(card);
            item->addDestroyable(card);
        }
        // The first picture alone sets the least height.
        const display::Rectangle first = holder->getBounds(item.get());
        item->minHeight = first.y + first.height;
        if (card && card2) {
            holder->addChild(card2);
            item->addDestroyable(card2);
            // The two overlap in a fan.
            card->setX(card->x() + 10);
            card->setY(card->y() + 10);
            card2->setX(card2->x() - 10);
            card2->setY(card2->y() - 10);
        }
        // The picture, one card or the fan, keeps left of the title and the text
        // beside it, with a gap: set smaller when it reaches them, its top-left
        // corner where one card's stands.
        double textLeft = 1e9;
        for (const char* name : {"title", "desc"})
            if (anim::ClipTextField* field = item->textField(name)) textLeft = std::min(textLeft, double(field->x()));
        const display::Rectangle drawn = holder->getBounds(item.get());
        const double room = textLeft - PICTURE_GAP - first.x;
        if (card && drawn.width > 0 && room > 0 && (drawn.x < first.x - 0.5 || drawn.right() > textLeft - PICTURE_GAP)) {
            const float k = float(room / drawn.width);
            holder->setScaleX(holder->scaleX() * k);
            holder->setScaleY(holder->scaleY() * k);
            const display::Rectangle fitted = holder->getBounds(item.get());
            holder->setX(holder->x() + (first.x - fitted.x));
            holder->setY(holder->y() + (first.y - fitted.y));
        }
    }
    textBelowTitle(*item);
    item->layoutWidth = 300;
    item->measureHeight = "desc";
    return item;
}

std::shared_ptr<HelpDialogPageItem> HelpDialogItemFactory::booster(const Booster& booster) {
    auto item = std::make_shared<HelpDialogPageItem>(BOOSTER_CLIP);
    setText(*item, "title", loc(booster.presentationName()));
    setText(*item, "desc", loc(booster.presentationDescription()));
    if (anim::MovieClip* icon = ArtContract::clip(item.get(), "icon")) {
        icon->removeChildren();
        if (auto picture = SMovieClip::create(booster.resName(), false)) {
            const auto b = picture->getBounds(picture.get());
            if (b.width > 0 && b.height > 0) {
                picture->setScaleX(static_cast<float>(87 / b.width));
                picture->setScaleY(static_cast<float>(87 / b.height));
                picture->setX(static_cast<float>(-b.x * 87 / b.width));
                picture->setY(static_cast<float>(-b.y * 87 / b.height));
            }
            icon->addChild(picture);
        }
    }
    textBelowTitle(*item);
    item->layoutWidth = 340;
    item->minHeight = 87;
    item->measureHeight = "desc";
    return item;
}

std::shared_ptr<HelpDialogPageItem> HelpDialogItemFactory::totemCard(const std::string& titleTextKey,
                                                                     const std::string& descTextKey,
                                                                     const std::string& cardType) {
    auto item = std::make_shared<HelpDialogPageItem>(CARD_CLIP);
    setText(*item, "title", loc(titleTextKey));
    setText(*item, "desc", loc(descTextKey));
    item->setTouchable(false);
    if (anim::MovieClip* holder = ArtContract::clip(item.get(), "card")) {
        holder->gotoAndStop(1);
        holder->removeChildren();
        totem::CardData card(cardType, std::nullopt);
        std::shared_ptr<display::DisplayObject> face = totem::TotemCardFrontFactory::createFace(card);
        // 0.7 of the face's own size as the page shows it: the holder is scaled up for
        // the field's card pictures, so the face takes the inverse of that scale.
        const float holderScale = holder->scaleX() > 0 ? holder->scaleX() : 1.f;
        face->setScale(0.7f / holderScale);
        holder->addChild(face);
        const display::Rectangle bounds = holder->getBounds(item.get());
        item->minHeight = bounds.y + bounds.height;
    }
    textBelowTitle(*item);
    item->layoutWidth = 300;
    item->measureHeight = "desc";
    return item;
}

std::shared_ptr<HelpDialogPageItem> HelpDialogItemFactory::titled(const std::string& clipName,
                                                                  const std::string& titleTextKey,
                                                                  const std::string& descTextKey) {
    auto item = std::make_shared<HelpDialogPageItem>(clipName);
    // The titled items are of several clips: the header, the rule, the wheel, each with its own fields.
    if (!titleTextKey.empty()) setTextIfAny(*item, "title", loc(titleTextKey));
    if (!descTextKey.empty()) setTextIfAny(*item, "desc", loc(descTextKey));
    item->setTouchable(false);
    textBelowTitle(*item);
    if (!descTextKey.empty()) item->measureHeight = "desc";
    return item;
}

}  // namespace game
