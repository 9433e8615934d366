/*
 * Builds the picture for a card's face from its type name, falling back to an empty sprite, so
 * callers get an object in either case. createFace goes through create and then fills in the
 * label.
 */
#include "game_view/totem/TotemCardFrontFactory.h"

#include "anim/ClipParts.h"
#include "core/logger/Log.h"
#include "display/DisplayObjectContainer.h"
#include "screen/stage3d/SMovieClip.h"

namespace game::totem {

std::shared_ptr<display::DisplayObject> TotemCardFrontFactory::create(const std::string& type) {
    if (auto clip = SMovieClip::create(type + SUFFIX, false)) return clip;
    Log::w("TotemCardFrontFactory", "no face for a totem card of kind \"" + type + "\": an empty face is shown");
    return std::make_shared<display::Sprite>();
}

std::shared_ptr<display::DisplayObject> TotemCardFrontFactory::createFace(const CardData& card) {
    std::shared_ptr<display::DisplayObject> face = create(card.type);
    auto* clip = dynamic_cast<anim::MovieClip*>(face.get());
    // The empty fallback is a plain sprite with no frames or label to set.
    if (!clip) return face;
    clip->gotoAndStop(1);
    clip->stop(true);
    anim::MovieClip* holder = clip->clip("card");
    anim::ClipTextField* label = holder ? holder->textField("label") : nullptr;
    // The substring test covers both "Coins" and "BigCoins"; other faces, and coins without a
    // reward, get their label cleared.
    if (label) label->setText(card.type.find("Coins") != std::string::npos && card.reward ? std::to_string(card.reward->count) : std::string());
    return face;
}

}  // namespace game::totem
