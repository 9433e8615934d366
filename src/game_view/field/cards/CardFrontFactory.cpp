/*
 * Builds a face by freezing the whole CombinedCard clip and then moving its suit, value and bg
 * parts to the frames the arguments pick; a part that is absent is skipped.
 */
#include "game_view/field/cards/CardFrontFactory.h"

#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"
#include "game_management/game/core/cards/Card.h"

namespace game {

std::shared_ptr<display::Sprite> CardFrontFactory::create(uint32_t suit, uint32_t value, uint32_t bgFrame) {
    auto face = std::make_shared<SMovieClip>("CombinedCard");
    stopGAFMovieClipRecursively(face.get());
    // Suits count from 0 but frames from 1, so suit 2 stops on frame 3.
    if (auto* part = face->clip("suit")) part->gotoAndStop(int(suit) + 1);
    if (auto* part = face->clip("value")) {
        part->gotoAndStop(int(CardSuit::isRed(suit) ? value + 13 : value));
        // The rank's pips are clips of one frame per suit, in the suit part's order.
        for (const auto& child : part->children())
            if (auto* pip = dynamic_cast<anim::MovieClip*>(child.get())) pip->gotoAndStop(int(suit) + 1);
    }
    if (auto* part = face->clip("bg")) part->gotoAndStop(int(bgFrame));
    face->setTouchGroup(true);
    return face;
}

}  // namespace game
