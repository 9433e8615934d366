#pragma once

#include <functional>
#include <string>
#include <vector>

#include "comics/ComicsLayer.h"

namespace game {

// The intro comics before the first tutorial level. It tells the tutorial's
// bookkeeping each step as a tutorial step name: "comics_opened",
// "comics_go_to_page_" + the page number, "comics_go_to_game".
class IntroLayer : public ComicsLayer {
public:
    using StepHandler = std::function<void(const std::string& step)>;

    IntroLayer(const runtime::Json& document, ComicsController::Env env, StepHandler onStep = {});
    // The art of the intro's pages, left out of the start-up loading.
    static std::vector<std::string> resources();
    // The tutorial step of a comics action.
    static std::string stepOf(const ComicsAction& action);
    std::string layerName() const override { return "IntroLayer"; }

protected:
    void onComicsAction(const ComicsAction& action) override;

private:
    StepHandler onStep_;
};

}  // namespace game
