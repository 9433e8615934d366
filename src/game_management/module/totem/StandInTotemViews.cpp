/*
 * Plays the view side of a totem round without drawing, by turning bus events into the answers the
 * round waits for. START_GAME leads to the field's START_ANIMATION_FINISHED, which shows the HUD,
 * and GAME_STARTED unlocks the field. A click then goes out as CARD_CLICKED, and a CARD_OPENED
 * with a known card type comes back as a USE_TOTEM_CARD report. A Death card locks the field again
 * and ends the round's animation.
 */
#include "game_management/module/totem/StandInTotemViews.h"

#include "game_management/game/events/RoundEvents.h"
#include "game_management/module/totem/TotemEvents.h"
#include "game_management/module/totem/TotemGameExternalWorldService.h"
#include "game_management/module/totem/TotemGameModel.h"
#include "game_management/module/totem/TotemModuleServices.h"
#include "mvc/MediatorMap.h"

namespace game::totem {

// Does nothing while the field is locked, which it is from construction until GAME_STARTED and
// again after a Death card, or while no mediator has set onClick.
void StandInTotemFieldView::click(int32_t slot) {
    if (!locked && onClick) onClick(slot);
}

namespace {

class StandInTotemMediator : public StandInMediator {
public:
    explicit StandInTotemMediator(mvc::Injector& injector) : StandInMediator(injector) {
        // Delayed answers use the timers of the totem services; if those are not mapped, timers_
        // stays as the base constructor left it.
        if (auto services = injector.tryGetInstance<TotemModuleServices>()) timers_ = services->timers;
    }
};

// Lays the field out at once; reports each card as its animation would end;
// the Totem card's reward becomes the round's won reward; the Death card ends
// the round after its report.
class StandInTotemFieldMediator : public StandInTotemMediator {
public:
    explicit StandInTotemFieldMediator(mvc::Injector& injector)
        : StandInTotemMediator(injector),
          view_(injector.getInstance<StandInTotemFieldView>()),
          model_(injector.getInstance<TotemGameModel>()) {}

    void initialize() override {
        listen(TotemGameModelEvent::GAME_PREPARED, [this](runtime::Event&) {
            TotemGameViewEvent prepared(TotemGameViewEvent::FIELD_PREPARED);
            bus_->dispatch(prepared);
        });
        listen(TotemExternalEvent::START_GAME, [this](runtime::Event&) {
            sendLater(std::make_shared<TotemGameViewEvent>(TotemGameViewEvent::START_ANIMATION_FINISHED));
        });
        listen(TotemGameModelEvent::GAME_STARTED, [this](runtime::Event&) { view_->locked = false; });
        view_->onClick = [this](int32_t slot) {
            // The slot travels as cardId and the card stays empty, since a click does not know
            // what lies there; SelectTotemCardCommand passes that cardId to the model.
            TotemGameCardEvent click(TotemGameCardEvent::CARD_CLICKED, std::nullopt, slot);
            bus_->dispatch(click);
        };
        listen(TotemGameCardEvent::CARD_OPENED, [this](runtime::Event& e) {
            const auto& opened = runtime::eventAs<TotemGameCardEvent>(e);
            if (!opened.cardData) return;
            const CardData& card = *opened.cardData;
            view_->opened.emplace_back(opened.cardId, card.type);
            const bool known = card.type == TotemCardTypes::CARD_COINS || card.type == TotemCardTypes::CARD_BIG_COINS ||
                               card.type == TotemCardTypes::CARD_LIFE || card.type == TotemCardTypes::CARD_TOTEM ||
                               card.type == TotemCardTypes::CARD_DEATH;
            // A card of another type stays in the opened list but is not reported and cannot end
            // the round.
            if (!known) return;
            if (card.type == TotemCardTypes::CARD_TOTEM) {
                // Set before the report is queued, so the model already holds the reward when
                // FinishTotemGameCommand reads it.
                if (auto model = model_.lock()) model->setWonReward(card.reward);
            }
            sendLater(std::make_shared<TotemGameModelActionEvent>(TotemGameModelActionEvent::USE_TOTEM_CARD, card));
            if (card.type == TotemCardTypes::CARD_DEATH) {
                // Locked at once, so clicks made before the end event goes out do nothing. The
                // report is queued first and the end second.
                view_->locked = true;
                sendLater(std::make_shared<TotemGameViewEvent>(TotemGameViewEvent::END_ANIMATION_FINISHED));
            }
        });
    }
    void destroy() override {
        // The callback captures this mediator, and the view is shared and may outlive it, so it is
        // cleared here.
        view_->onClick = nullptr;
        StandInTotemMediator::destroy();
    }

private:
    std::shared_ptr<StandInTotemFieldView> view_;
    std::weak_ptr<TotemGameModel> model_;
};

class StandInTotemBackgroundMediator : public StandInTotemMediator {
public:
    using StandInTotemMediator::StandInTotemMediator;
    void initialize() override {
        // The start animation runs at most once.
        listen(TotemGameBackgroundViewEvent::SKIP_START_ANIMATION, [this](runtime::Event&) {
            if (skipped_) return;
            // Set before the answer is queued, so a second request in the same frame is ignored;
            // the flag is never reset.
            skipped_ = true;
            sendLater(std::make_shared<TotemGameBackgroundViewEvent>(TotemGameBackgroundViewEvent::START_ANIMATION_FINISHED));
        });
    }

private:
    bool skipped_ = false;
};

// Hands its view to the external service, shows it when the deal has ended.
class StandInTotemHUDMediator : public StandInTotemMediator {
public:
    explicit StandInTotemHUDMediator(mvc::Injector& injector)
        : StandInTotemMediator(injector), injector_(injector), view_(injector.getInstance<StandInTotemHUDView>()) {}
    void initialize() override {
        view_->visible = false;
        injector_.mapValue<IGameHUDView>(view_, TotemGameExternalWorldService::HUD_VIEW);
        listen(TotemGameViewEvent::START_ANIMATION_FINISHED, [this](runtime::Event&) { view_->visible = true; });
    }
    void destroy() override {
        // Withdraws the mapping made in initialize, so the injector no longer offers this round's
        // view; the check covers a mapping that is already gone.
        if (injector_.hasMapping<IGameHUDView>(TotemGameExternalWorldService::HUD_VIEW))
            injector_.unmap<IGameHUDView>(TotemGameExternalWorldService::HUD_VIEW);
        StandInTotemMediator::destroy();
    }

private:
    mvc::Injector& injector_;
    std::shared_ptr<StandInTotemHUDView> view_;
};

class StandInTotemOverlayMediator : public StandInTotemMediator {
public:
    using StandInTotemMediator::StandInTotemMediator;
    void initialize() override {
        // A title plays at once and calls back.
        listen(TotemGameOverlayEvent::SHOW_TITLE_TEXT, [](runtime::Event& e) {
            // The pointer form of any_cast gives null for another payload type instead of
            // throwing, so such events and titles without a callback are passed over.
            if (const auto* title = std::any_cast<TotemTitleData>(&e.data()); title && title->callback) title->callback();
        });
    }
};

}  // namespace

std::shared_ptr<StandInGameLayer> makeStandInTotemLayer() {
    auto layer = std::make_shared<StandInGameLayer>();
    layer->addView(std::make_shared<StandInTotemBackgroundView>());
    layer->addView(std::make_shared<StandInTotemFieldView>());
    layer->addView(std::make_shared<StandInTotemHUDView>());
    layer->addView(std::make_shared<StandInTotemOverlayView>());
    return layer;
}

// Pairs the view classes that makeStandInTotemLayer adds with their mediators; a new view class
// there needs its own line here.
void mapStandInTotemMediators(mvc::MediatorMap& map) {
    map.map<StandInTotemBackgroundView, StandInTotemBackgroundMediator>();
    map.map<StandInTotemHUDView, StandInTotemHUDMediator>();
    map.map<StandInTotemFieldView, StandInTotemFieldMediator>();
    map.map<StandInTotemOverlayView, StandInTotemOverlayMediator>();
}

}  // namespace game::totem
