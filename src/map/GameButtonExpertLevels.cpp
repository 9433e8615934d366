/*
 * Plays the labelled sequences of the chest inside the button's content and hands the progress
 * text on as nested properties.
 */
#include "map/GameButtonExpertLevels.h"

namespace game {

GameButtonExpertLevels::GameButtonExpertLevels(std::shared_ptr<anim::MovieClip> target)
    : GameButton(std::move(target), CONTENT) {
    if (auto* clip = chest()) clip->setSequence("idle", true);
}

anim::MovieClip* GameButtonExpertLevels::chest() const {
    // Null when the content is no movie clip or has no such part, so callers check the result
    // first.
    auto* state = dynamic_cast<anim::MovieClip*>(content());
    return state ? dynamic_cast<anim::MovieClip*>(state->part("chest")) : nullptr;
}

void GameButtonExpertLevels::showProgress(const std::string& progress) {
    assignProperties(runtime::Json{{"progress", {{"value", {{"text", progress}}}}}});
}

void GameButtonExpertLevels::showStartAnimation() {
    if (auto* clip = chest()) clip->setSequence("start", true);
}

}  // namespace game
