#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/LevelId.h"

namespace mvc {
class MediatorMap;
}
namespace runtime {
class Timers;
}

namespace game {
class BackendTotemGameProxy;
class ILayerManager;
class IGameLayer;
class IGameHUDView;
}  // namespace game

namespace game::totem {

struct TotemGameBackgroundDataProvider;

// The common HUD as a totem round switches it: moved onto the round's HUD
// view, its exit, menu, market and more-lives buttons on or off.
class ITotemCommonHUD {
public:
    virtual ~ITotemCommonHUD() = default;
    virtual void moveViewOn(const IGameHUDView* view) = 0;
    virtual void exitAvailability(bool available) = 0;
    virtual void menuAvailability(bool available) = 0;
    virtual void openMarketAvailability(bool available) = 0;
    // The lives HUD's more-lives button; a coins HUD ignores it.
    virtual void setMoreLiveButtonVisible(bool visible) = 0;
};

// The tutorial's totem flag as a round reads and sets it.
class ITotemLearning {
public:
    virtual ~ITotemLearning() = default;
    virtual bool isTotemLearningPassed() const = 0;
    virtual void totemLearningPassed() = 0;
};

// A flag in memory, not passed until the first totem round has ended (the
// game keeps the real one with the tutorial's bookkeeping; tests use this).
class MemoryTotemLearning final : public ITotemLearning {
public:
    explicit MemoryTotemLearning(bool passed = false) : passed_(passed) {}
    bool isTotemLearningPassed() const override { return passed_; }
    void totemLearningPassed() override { passed_ = true; }

private:
    bool passed_;
};

// Where a totem round's layer and views come from, and the pairing of each
// view class with its mediator. Without one a round runs on the module's
// stand-in views.
class ITotemGameViews {
public:
    virtual ~ITotemGameViews() = default;
    virtual std::shared_ptr<IGameLayer> createTotemGameLayer() = 0;
    virtual void mapMediators(mvc::MediatorMap& map) = 0;
};

// Everything a totem round reaches outside itself; the hub fills it, tests
// fill it with stand-ins.
struct TotemModuleServices {
    BackendTotemGameProxy* proxy = nullptr;
    ILayerManager* layerManager = nullptr;
    runtime::Timers* timers = nullptr;
    std::function<std::string(const std::string&)> loc;
    std::function<void(const std::string&)> playSound;
    // The totem level named at login, and the boosters of a level's preview.
    std::function<std::optional<LevelId>()> totemLevel;
    std::function<std::vector<std::string>(const LevelId&)> levelBoosters;
    // Loads a named resource and calls back when the load reports (whatever
    // the outcome); frees what a background made of it. Empty: nothing to load.
    std::function<void(const std::string&, std::function<void()>)> loadResource;
    std::function<void(const TotemGameBackgroundDataProvider&)> releaseBackground;
    ITotemCommonHUD* commonHUD = nullptr;
    ITotemLearning* learning = nullptr;
    ITotemGameViews* views = nullptr;

    std::string text(const std::string& key) const { return loc ? loc(key) : key; }
    void sound(const std::string& name) const {
        if (playSound) playSound(name);
    }
};

}  // namespace game::totem
