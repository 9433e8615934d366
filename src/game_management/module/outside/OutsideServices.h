#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_management/game/core/ILearningController.h"
#include "game_management/game/core/cards/Card.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/game/model/GamePlayerBudget.h"
#include "model/LevelId.h"
#include "core/destroyer/IDestroyable.h"
#include "model/LevelStars.h"

namespace game {

class GameDialog;
class LevelPreviewData;
class GamePlayerBudget;
class Player;
class IGameHUDView;

// The common HUD (coins and lives plates, exit button) while a round runs.
class ICommonHUDController : public ICoinsPlate {
public:
    // Where the coins plate reads its coins from.
    enum class CoinsProvider { Player, RoundBudget };
    virtual ~ICommonHUDController() = default;
    virtual void changeCoinsCountProvider(CoinsProvider provider, GamePlayerBudget* budget) = 0;
    virtual void exitAvailability(bool available) = 0;
    virtual bool isExitAvailable() const = 0;
    virtual void moveViewOn(const IGameHUDView* view) = 0;
    virtual bool isViewOn(const IGameHUDView* view) const = 0;
    virtual void unattachView() = 0;
};

// The purchase-context log, with the level's start and end.
class ILevelPaymentLog : public IPaymentLog {
public:
    virtual void startLevel(const LevelId&) {}
    virtual void endLevel(bool /*won*/) {}
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void onLevelPassed(const LevelId& levelId, uint32_t score) = 0;
};

// May turn one card of the level into a lucky card.
class ILuckyCardService {
public:
    virtual ~ILuckyCardService() = default;
    virtual void prepareLevel(std::vector<CardPtr>& cards) = 0;
};

// The tutorial's lessons, as far as a round starts and ends them.
class IRoundLearning : public ILearningController {
public:
    // The special card type to teach in this level, or none.
    virtual std::optional<std::string> specialCardLearningInLevel(const LevelId& levelId,
                                                                  const std::vector<std::string>& availableBoosters) = 0;
    virtual bool isSkipAvailable(const std::string& cardType) const = 0;
    virtual void specialCardLearningShown(const std::string& cardType) = 0;
    virtual void onLevelPassed(const LevelId& levelId) = 0;
};

// Stand-in for a player who has passed the tutorial: no lessons, nothing recorded.
class PassedRoundLearning : public IRoundLearning {
public:
    bool isSecondLevelPassed() const override { return true; }
    bool isWildCardLearningPassed() const override { return true; }
    std::optional<std::string> specialCardLearningInLevel(const LevelId&, const std::vector<std::string>&) override {
        return std::nullopt;
    }
    bool isSkipAvailable(const std::string&) const override { return true; }
    void specialCardLearningShown(const std::string&) override {}
    void onLevelPassed(const LevelId&) override {}
};

class ITotemController {
public:
    virtual ~ITotemController() = default;
    virtual bool isTotemLevel(const LevelId& levelId) const = 0;
};

// One scenery of the table: the resource that holds its atlas and clip, the
// clip's name, the art's point put at the covered area's top-left corner,
// and its start animation (name, and length in frames; 0 when it has none).
struct SceneryDescriptor {
    std::string res;
    std::string mc;
    int x = 0;
    int y = 0;
    std::optional<std::string> startAnimation;
    uint32_t framesCount = 0;
};

// What the background view of a level is drawn from (island, level, time of
// day): the level and the scenery descriptor chosen for it.
struct GameBackgroundDataProvider {
    struct Position {
        double x = 0;
        double y = 0;
    };
    LevelId levelId;
    std::shared_ptr<void> data;
    SceneryDescriptor descriptor;

    const std::string& res() const { return descriptor.res; }
    const std::string& mc() const { return descriptor.mc; }
    // A new point on each read.
    Position position() const { return {double(descriptor.x), double(descriptor.y)}; }
    const std::optional<std::string>& startAnimation() const { return descriptor.startAnimation; }
    uint32_t framesCount() const { return descriptor.framesCount; }
};

// The field view's preparations before a round's context is built: the
// level's background and the pools of effect clips.
class IGameViewPreparation {
public:
    virtual ~IGameViewPreparation() = default;
    // Calls back with the background data of the level (any object the background view reads).
    virtual void prepareBgDataProvider(const LevelId& levelId, bool flag, std::function<void(std::shared_ptr<GameBackgroundDataProvider>)> ready) = 0;
    virtual void initPools(std::function<void()> ready) = 0;
};

// Stand-in while the field view does not exist: everything is ready at once.
class ImmediateGameViewPreparation : public IGameViewPreparation {
public:
    void prepareBgDataProvider(const LevelId& levelId, bool,
                               std::function<void(std::shared_ptr<GameBackgroundDataProvider>)> ready) override {
        if (ready) ready(std::make_shared<GameBackgroundDataProvider>(GameBackgroundDataProvider{levelId, nullptr, {}}));
    }
    void initPools(std::function<void()> ready) override {
        if (ready) ready();
    }
};

// The start-level dialog's controller, which a lost round reopens for a retry.
class IStartLevelDialogController {
public:
    // What the player chose to start with; `price` is what starting costs.
    struct StartData {
        Price price;
        std::vector<std::string> boosters;
    };
    using CloseHandler = std::function<void()>;
    using BeforePlay = std::function<void(const StartData&, std::function<void()> play)>;
    virtual ~IStartLevelDialogController() = default;
    virtual void setLevel(const std::shared_ptr<LevelPreviewData>& preview, const LevelStars& stars,
                          const LevelId& levelId) = 0;
    virtual std::shared_ptr<GameDialog> getDialog(bool retry) = 0;
    virtual void setCloseHandler(CloseHandler handler) = 0;
    virtual void setBeforePlay(BeforePlay handler) = 0;
};

// The chameleon standing beside the end-of-round dialogs.
class IGameEndCharacter {
public:
    virtual ~IGameEndCharacter() = default;
    virtual void show() = 0;
    virtual void hide(std::function<void()> onHidden, bool flag = false) = 0;
    virtual void getSad() = 0;
    virtual bool shown() const = 0;
    virtual void destroy() = 0;
};

// Stand-in without animation: shows and hides at once.
class StillGameEndCharacter : public IGameEndCharacter {
public:
    void show() override { shown_ = true; }
    void hide(std::function<void()> onHidden, bool) override {
        shown_ = false;
        if (onHidden) onHidden();
    }
    void getSad() override { sad_ = true; }
    bool shown() const override { return shown_; }
    void destroy() override { shown_ = false; }
    bool sad() const { return sad_; }

private:
    bool shown_ = false, sad_ = false;
};

}  // namespace game

namespace game {

// How the cards parallax moves its layers.
struct CardsParallaxLayers {
    double layerDeltaX = 0, layerDeltaY = 0;
    double layerDeltaC = 0;
    int32_t layerZeroNum = 0;
    double layerZeroDeltaX = 0, layerZeroDeltaY = 0;
};

// The cards parallax driven by device motion; none on devices without motion data.
class ICardsParallax : public IDestroyable {
public:
    virtual void setLayersConfig(const CardsParallaxLayers& config) = 0;
};

}  // namespace game
