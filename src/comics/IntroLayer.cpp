/*
 * Turns the actions of the comics layer into tutorial step names and passes them to the handler
 * given at construction, if one is set.
 */
#include "comics/IntroLayer.h"

namespace game {

IntroLayer::IntroLayer(const runtime::Json& document, ComicsController::Env env, StepHandler onStep)
    : ComicsLayer(document, std::move(env)), onStep_(std::move(onStep)) {}

std::vector<std::string> IntroLayer::resources() {
    return {"intro_1", "intro_2", "intro_3", "intro_4", "intro_5", "intro_6"};
}

// GO_TO_FRAME with frameNum 3 gives "comics_go_to_page_3"; an action of another type gives an
// empty string, which onComicsAction() does not report.
std::string IntroLayer::stepOf(const ComicsAction& action) {
    if (action.type == ComicsAction::OPENED) return "comics_opened";
    if (action.type == ComicsAction::GO_TO_FRAME) return "comics_go_to_page_" + std::to_string(action.frameNum);
    if (action.type == ComicsAction::CLOSED) return "comics_go_to_game";
    return {};
}

void IntroLayer::onComicsAction(const ComicsAction& action) {
    const std::string step = stepOf(action);
    if (!step.empty() && onStep_) onStep_(step);
}

}  // namespace game
