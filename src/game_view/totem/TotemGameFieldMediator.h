#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_management/module/totem/TotemGameData.h"
#include "game_view/totem/ITotemGameFieldView.h"
#include "mvc/Injector.h"
#include "mvc/Mediator.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Timers.h"

namespace game {
class IRoundBus;
}

namespace game::totem {

class TotemGameModel;
struct TotemModuleServices;
struct TotemLearningTextData;

// The controller of the totem field: prepares it when the model is ready,
// runs the deal when the round starts, turns card touches into bus events,
// plays each opened card's outcome (a reward, the prize wheel, the end of the
// round), runs the totem tutorial's three texts and the mascot, and reports
// the end of the loss animation.
class TotemGameFieldMediator : public mvc::Mediator {
public:
    static constexpr int64_t AUTO_HIDE_CHAMELEON_TIMEOUT = 2000;
    static constexpr int64_t STEP_1_TIMEOUT = 10000;
    static constexpr int64_t WHEEL_DELAY_IN_TUTORIAL = 2000;
    static constexpr int64_t GAME_END_DELAY_IN_TUTORIAL = 3000;

    explicit TotemGameFieldMediator(mvc::Injector& injector);
    void initialize() override;
    void destroy() override;

    // "get_card_{n}_mp3", n from 1, 15 for 15 and above.
    static std::string cardSound(uint32_t n);

private:
    void listenBus(const std::string& type, std::function<void(runtime::Event&)> handler);
    void listenView(const std::string& type, std::function<void(runtime::Event&)> handler);
    void stopBus(const std::string& type);
    void stopView(const std::string& type);
    void send(runtime::Event& event);
    void after(int64_t ms, std::function<void()> fn, runtime::TimerId* slot = nullptr);

    void onGameStarted();
    void onCardOpened(int32_t cardId, const CardData& card);
    void startWheel();
    void gameEnd();
    void reportCard(const CardData& card);
    void showTitle(const std::string& key, const std::string& typeLabel, std::function<void()> callback);
    void showLearningText(int32_t step, const std::string& key);
    void hideLearningText(const std::optional<int32_t>& step);
    void showMascot();
    void hideMascot();
    void hideStep1();
    bool learningPassed() const;
    std::string text(const std::string& key) const;
    void sound(const std::string& name) const;

    std::shared_ptr<ITotemGameFieldView> view_;
    std::shared_ptr<TotemGameModel> model_;
    std::shared_ptr<IRoundBus> bus_;
    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
    std::shared_ptr<TotemModuleServices> services_;
    std::vector<std::pair<std::string, runtime::ListenerId>> busListeners_;
    std::vector<std::pair<std::string, runtime::ListenerId>> viewListeners_;
    std::vector<runtime::TimerId> timers_;
    runtime::TimerId mascotTimer_ = 0;
    runtime::TimerId step1Timer_ = 0;
    uint32_t cardSoundCounter_ = 1;
    int32_t openedCards_ = 0;
    std::optional<CardData> totemCard_;
    bool step1Armed_ = false;
    bool mascotHidden_ = true;
    bool destroyed_ = false;
};

}  // namespace game::totem
