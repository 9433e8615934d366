#pragma once

#include <memory>

#include "game_view/RoundMediator.h"
#include "game_view/background/StarlingGameBackgroundView.h"

namespace game {

// The scenery view's partner in the round's context: it answers the round's
// scenery events by calling the view, and passes the view's "inited" and
// "start finished" reports on to the bus, where the round's commands take them.
class GameBackgroundMediator : public RoundMediator {
public:
    explicit GameBackgroundMediator(mvc::Injector& injector);
    void initialize() override;
    void destroy() override;

private:
    std::shared_ptr<StarlingGameBackgroundView> view_;
    std::shared_ptr<GameBackgroundDataProvider> provider_;
};

}  // namespace game
