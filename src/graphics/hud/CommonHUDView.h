#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "screen/layers/LocalizedStarlingDialog.h"
#include "screen/layers/ResizeComponent.h"
#include "screen/stage3d/GameButton.h"
#include "display/Point.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"

namespace game {

class MarketButton;

// The common HUD's view: the coins plate (a shop button with the counter), the
// menu button and its plate (exit, help, sound, music, cheat, support). It
// knows nothing of the player: values come in through its setters and presses
// go out through the callbacks it was given. One view lives for the whole run
// and moves from host to host; `dispose` does nothing, so a host's disposal
// leaves it whole.
class CommonHUDView : public LocalizedSprite {
public:
    static constexpr const char* CLIP_NAME = "CommonHUD";
    // The menu art is drawn for a 1080-high screen and shown at the design height.
    static constexpr double CLIP_SCALE = 670.0 / 1080.0;
    static constexpr int MENU_OPEN_FRAMES = 18;
    static constexpr double COUNT_TIME = 0.75;  // seconds for a difference of 100 coins or more

    struct Callbacks {
        std::function<void()> music, sound, help, exit, openMarket, cheat, report, showMenu;
    };
    struct Options {
        // Milliseconds for the plate's animations; the process clock when null.
        const runtime::Clock* clock = nullptr;
        // The cheat button shows in debug builds only.
        bool debug = false;
    };

    CommonHUDView(Callbacks callbacks, Options options);
    ~CommonHUDView() override;

    void musicEnabled(bool enabled);
    void soundEnabled(bool enabled);

    void switchMenu();
    void showMenu();
    void hideMenu();
    bool isMenuShown() const { return menuShown_; }

    // Shows the count: at once the first time, then counting from the value on
    // show over `overrideTime` seconds, or by the difference when NaN.
    void setCoins(uint32_t count, double overrideTime = std::numeric_limits<double>::quiet_NaN());
    // The value the counter shows now (rounded), and how long the running count lasts.
    uint32_t shownCoins() const;
    double lastCountDuration() const { return lastCountDuration_; }

    virtual void setExitButtonAvailable(bool available);
    bool extButtonAvailable() const;
    void setMarketButtonAvailable(bool available);
    void setMenuButtonAvailable(bool available);
    void setOpenMarketAvailability(bool available);

    void updateResizePosition();
    // The lowest edge of the plates shown along the top (coins, lives), in the
    // coordinates of `space`; 0 when none is shown.
    double topPlatesBottom(const display::DisplayObject& space) const;
    display::Point getMarketButtonPosition() const;
    const std::shared_ptr<display::Sprite>& coinsAnimationContainer() const { return coinsAnimationContainer_; }
    void startCoinsUpdateAnimation();
    void stopCoinsUpdateAnimation();

    void localizationUpdate() override;
    virtual void destroy();
    void dispose() override {}

    // The clip and its parts, for the variants and for tests.
    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }
    anim::MovieClip* menuPlate() const { return menu_.get(); }
    GameButton* menuButton() const { return btnMenu_.get(); }
    MarketButton* marketButton() const { return btnMarket_.get(); }
    // The plate's buttons by instance name ("btn_exit" and so on), or null.
    GameButton* plateButton(const std::string& name) const;

protected:
    std::shared_ptr<GameButton> makeButton(const std::string& name, std::function<void()> onSelect,
                                           const std::string& contentName = "content");
    int64_t now() const;
    Destroyer destroyer_;
    std::unique_ptr<ResizeUIComponent> resize_;
    std::shared_ptr<anim::MovieClip> clip_;
    bool debug_ = false;

private:
    void registerTooltips();
    void registerMenuTooltip();
    void onOpeningFrame();
    void onClosingFrame();
    void removeFrameHandlers();
    void onStageTouch(runtime::Event& event);
    void stopListeningToStage();
    void showCount(double coins);

    Callbacks callbacks_;
    const runtime::Clock* clock_;
    bool menuShown_ = false;
    int64_t animationStartTime_ = 0;
    runtime::ListenerId openingHandler_ = 0, closingHandler_ = 0, stageTouch_ = 0;
    display::DisplayObject* touchStage_ = nullptr;
    // The counter's tween object: the value on show; absent before the first `setCoins`.
    struct Balance {
        double coins = 0;
    };
    std::shared_ptr<Balance> balance_;
    double lastCountDuration_ = 0;
    std::shared_ptr<anim::MovieClip> menu_, plate_, coins_;
    std::shared_ptr<GameButton> btnMenu_, btnExit_, btnHelp_, btnSoundOn_, btnSoundOff_, btnMusicOn_, btnMusicOff_,
        btnCheat_, btnReport_;
    std::shared_ptr<MarketButton> btnMarket_;
    std::shared_ptr<display::Sprite> coinsAnimationContainer_;
    bool openMarketAvailability_ = true;
    bool destroyed_ = false;
};

}  // namespace game
