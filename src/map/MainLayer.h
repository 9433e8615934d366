#pragma once

#include "dialogs/sale/SaleTimer.h"

#include <cstdint>
#include <functional>
#include <memory>

#include "screen/layers/AbstractLayer.h"
#include "screen/layers/ResizeComponent.h"
#include "core/loading/BaseLoadingComponent.h"
#include "core/notifications/NotificationObserver.h"
#include "screen/stage3d/GameButton.h"
#include "map/MapController.h"
#include "model/LevelId.h"
#include "model/LevelStars.h"
#include "runtime/EventDispatcher.h"

namespace anim {
class MovieClip;
}

namespace game {

// The screen of the island map: the strip of islands at the bottom of its GPU
// sprite and the menu clip above it (arrows, alert, inbox, download, social and
// free-coins buttons, the island's title plate with its page dots, the sale
// countdown). One for the run; the hub shows it, puts the common HUD on it and
// drives the map through it at the end of a round.
class MainLayer : public AbstractLayer, public NotificationObserver {
public:
    static constexpr const char* TIMELINE = "MainLayer";
    static constexpr double VIEW_SCALE = 670.0 / 1080.0;

    // `viewInitedCallback` runs after each island view is built, `mapReadyCallback`
    // once the map takes input: its island is built and shown, and the other
    // islands go on being built behind it.
    MainLayer(std::function<void()> viewInitedCallback, std::function<void()> mapReadyCallback);
    ~MainLayer() override;
    // The map's sale countdown button (none when the art lacks it).
    SaleTimer* saleTimer() const { return saleTimer_.get(); }

    void showIsland(uint32_t island, std::function<void()> callback);
    uint32_t shownIsland() const { return mapController_->selectedIsland(); }
    void showPassedLevelStars(const LevelId& levelId, const LevelStars& levelStars, std::function<void()> callback);
    void unlockLevel(const LevelId& levelId, std::function<void()> callback = {});
    void lastLevelPassed(std::function<void()> callback = {});
    void showTotem();
    void hideTotem();
    void showAnimationStartMiniGame(const LevelId& levelId);
    void updateProgress();
    void setInboxAmount(uint32_t value);
    void setAlertAmount(uint32_t value);
    void updateViralBtn();
    void onLayerShown(const std::shared_ptr<ILayer>& shown);
    void onDialogShown() override;
    void onDialogHided() override;
    void onMovedToStack() override;
    void onRestoredFromStack() override;
    double viewInitProgress() const;
    bool mapReady() const { return mapController_ && mapController_->mapReady(); }
    // The map has no expert-levels button (the expert levels open through their
    // dialog), so there is none to show, hide, label or hand out; the tutorial's
    // hiding of it is therefore nothing to do.
    void showExpertButton() {}
    void hideExpertButton() {}
    void showExpertProgress(const std::string&) {}
    void* getExpertButton() const { return nullptr; }
    std::string layerName() const override { return "MainLayer"; }
    void destroy() override;

    MapController& mapController() { return *mapController_; }
    const std::shared_ptr<anim::MovieClip>& view() const { return view_; }
    GameButton* leftButton() const { return leftBtn_.get(); }
    GameButton* rightButton() const { return rightBtn_.get(); }
    GameButton* alertButton() const { return alertBtn_.get(); }
    GameButton* inboxButton() const { return inboxBtn_.get(); }
    GameButton* downloadButton() const { return downloadBtn_.get(); }
    GameButton* freeCoinsButton() const { return freeCoinsBtn_.get(); }
    GameButton* viralButton() const { return viralBtn_.get(); }

    NotificationHandler notificationHandler(std::string_view method) override;

private:
    std::unique_ptr<GameButton> wrap(const char* name);
    void updateArrows();
    void updateDownloadButton();
    void updateFreeCoinsButton();
    void setCounter(GameButton* button, uint32_t amount, bool hideContentAtZero);

    std::shared_ptr<anim::MovieClip> view_;
    std::unique_ptr<SaleTimer> saleTimer_;
    std::unique_ptr<MapController> mapController_;
    std::unique_ptr<GameButton> leftBtn_, rightBtn_, alertBtn_, downloadBtn_, inboxBtn_, viralBtn_, freeCoinsBtn_;
    std::unique_ptr<ResizeUIComponent> resize_;
    runtime::ListenerId statusListener_ = 0, freeCoinsListener_ = 0;
    bool dialogPause_ = false, destroyed_ = false;
};

// Builds the main layer during start-up loading. It is done once the map takes
// input (its progress is the share of island views built until then): the
// islands out of sight are built behind the shown map, not in the loading.
class MainLayerCreatorComponent : public BaseLoadingComponent {
public:
    void startLoading(LoadingProgressCallback progressCallback = {}, LoadingErrorCallback errorCallback = {}) override;
    const std::shared_ptr<MainLayer>& mainLayer() const { return mainLayer_; }

private:
    std::shared_ptr<MainLayer> mainLayer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
