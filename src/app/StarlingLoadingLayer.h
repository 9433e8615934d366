#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "screen/layers/AbstractStarlingLayer.h"
#include "screen/layers/ResizeComponent.h"
#include "core/loading/ILoadableComponent.h"
#include "core/notifications/NotificationObserver.h"
#include "screen/stage3d/GameButton.h"

namespace game {

class INetworkManager;

// The first screen: the loading progress, the version, a help button and,
// once its own units are loaded, the game-start choice (Play, or Log in and
// Play without login) while the rest of the loading goes on. Its art comes with the application, not from the content
// server: the "LoadingLayer" animation must be registered before it is built.
class StarlingLoadingLayer : public AbstractStarlingLayer, public ILoadingView, public NotificationObserver {
public:
    static constexpr const char* TIMELINE = "LoadingLayer";
    static constexpr double FULL_HD_HEIGHT = 1080;
    static constexpr double FULL_HD_WIDTH = 1920;

    struct Hooks {
        // Whether the social layer is connected, or not enabled at all: then Play alone is offered.
        std::function<bool()> socialConnectedOrDisabled;
        INetworkManager* networkManager = nullptr;
        // Opens the help desk's report page.
        std::function<void()> openHelp;
        std::string version;
        std::string localeCode = "en";
        // The size of the screen in design units (the layer manager's current size).
        std::function<std::pair<double, double>()> screenSize;
    };

    explicit StarlingLoadingLayer(Hooks hooks);
    ~StarlingLoadingLayer() override;

    // 0…1: the text shows the rounded percentage, the bar's mask its share of the full width.
    void setPercent(double percent) override;
    void showGameStartDialog(std::function<void()> callback);
    void hideGameStartDialog();
    // Hides the choice and takes its buttons back: nothing on the boot screen
    // takes a tap (the start cannot go on).
    void withdrawGameStart();

    bool storeToStack() override { return false; }
    std::string layerName() const override { return "StarlingLoadingLayer"; }
    void destroy() override;
    // Disposed with its tree (at shutdown): let go of the parts first.
    void dispose() override;

    NotificationHandler notificationHandler(std::string_view method) override;

    // For tests and the debug overlay.
    GameButton* playButton() const { return play_.get(); }
    GameButton* helpButton() const { return help_.get(); }
    GameButton* loginButton() const { return login_.get(); }
    GameButton* playWithoutLoginButton() const { return playWithoutLogin_.get(); }
    std::string progressText() const;
    double barWidth() const;
    double fullBarWidth() const { return fullBarWidth_; }

private:
    void layout();
    std::unique_ptr<GameButton> makeButton(const char* name, bool withHitArea);
    void runCallback();
    void onLoginClicked();
    void onConnectionSuccess();

    Hooks hooks_;
    anim::MovieClip* content_ = nullptr;
    display::DisplayObject* background_ = nullptr;
    display::DisplayObject* barMask_ = nullptr;
    anim::ClipTextField* loadingText_ = nullptr;
    std::shared_ptr<anim::MovieClip> bar_;
    anim::MovieClip* loginSpinner_ = nullptr;
    std::unique_ptr<GameButton> help_, login_, playWithoutLogin_, play_;
    std::unique_ptr<ResizeComponent> resize_;
    double fullBarWidth_ = 0;
    std::function<void()> callback_;
    bool observingConnection_ = false;
    bool destroyed_ = false;
};

}  // namespace game
