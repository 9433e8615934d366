#pragma once

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "game_view/overlay/OverlayPayloads.h"
#include "mvc/Injector.h"
#include "mvc/Mediator.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Timers.h"

namespace game {

class GameModel;
class GameOverlayView;
class OpenWildCardAction;
class IRoundBus;
class ICardsParallax;
struct GameModuleServices;

// The overlay's partner in the round's context, and the only way into it. It
// turns requests on the round's bus into calls on the view and the view's
// callbacks back into bus events. On the way it queues titles so that one
// plays at a time, in the order asked, each with its sound as it starts; it
// pauses the round while a lesson is up; and it drives the end of a won
// level: the victory character, the request for the coins record, the
// victory sequence, with the two events that tell the round's validation
// where the sequence stands. It keeps each wild-card record until its flight
// lands and runs the record's completion. After destroy nothing it started calls back.
class GameOverlayMediator : public mvc::Mediator, public IDestroyable {
public:
    explicit GameOverlayMediator(mvc::Injector& injector);
    void initialize() override;
    void destroy() override;

    std::size_t titlesQueued() const { return titlesQueue_.size(); }

private:
    void listen(const std::string& type, std::function<void(runtime::Event&)> handler);
    void send(runtime::Event&& event);
    void playSound(const std::string& name) const;

    void onShowLearningText(const runtime::Json& data);
    void hideLearningText();
    void stopLearningTextTimer();
    runtime::Timers* timers() const;
    void onShowTitleText(const TitleTextPayload& title);
    void showTitle();
    void onSpecialCardLearning(const runtime::Json& data);
    void onTargetLearning(const TargetLearningPayload& lesson, bool wildCard);
    void onShowEndGameWinGirl();
    void onShowEndGameCoins(const EndGameCoinsPayload& data);
    void onWonAdsClick(runtime::Event& event);

    std::shared_ptr<GameOverlayView> view_;
    std::shared_ptr<GameModel> model_;
    std::shared_ptr<IRoundBus> bus_;
    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
    std::shared_ptr<GameModuleServices> services_;
    std::shared_ptr<ICardsParallax> parallax_;
    std::deque<TitleTextPayload> titlesQueue_;
    // The wild-card records whose flight has not landed yet, each released as its completion runs.
    std::vector<std::shared_ptr<OpenWildCardAction>> wildCardFlights_;
    runtime::TimerId learningTextTimeout_ = 0;
    std::vector<runtime::ListenerId> listeners_;
    runtime::ListenerId viewListener_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyed_ = false;
};

}  // namespace game
