#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

#include "display/DisplayObjectContainer.h"
#include "display/Point.h"
#include "display/Rectangle.h"

namespace game {

class ILayer;
class IDialog;
class IGameHUDView;

// Where the common HUD may sit. A host resolves to a GPU display container: a
// classic layer gives its companion GPU sprite; a GPU layer, a dialog, the
// level's HUD view or any other GPU container gives itself; anything else (or
// nothing) gives none, and a move onto it leaves the HUD where it was. The
// host's own pointers stay for whoever asks what kind of host it is.
struct CommonHUDHost {
    CommonHUDHost() = default;
    CommonHUDHost(std::nullptr_t) {}
    template <typename T>
    CommonHUDHost(const T* host) {
        if (!host) return;
        if constexpr (std::is_base_of_v<ILayer, T>) fromLayer(host);
        if constexpr (std::is_base_of_v<IDialog, T>) fromDialog(host);
        if constexpr (std::is_base_of_v<IGameHUDView, T>) fromGameHUDView(host);
        if constexpr (std::is_base_of_v<display::DisplayObject, T>) fromObject(host);
    }
    template <typename T>
    CommonHUDHost(T* host) : CommonHUDHost(static_cast<const T*>(host)) {}
    template <typename T>
    CommonHUDHost(const std::shared_ptr<T>& host) : CommonHUDHost(static_cast<const T*>(host.get())) {}

    // The container the HUD goes into, or null.
    display::DisplayObjectContainer* container = nullptr;
    const ILayer* layer = nullptr;
    const IDialog* dialog = nullptr;
    const IGameHUDView* gameHUDView = nullptr;
    const display::DisplayObject* displayObject = nullptr;

private:
    void fromLayer(const ILayer* layer);
    void fromDialog(const IDialog* dialog);
    void fromGameHUDView(const IGameHUDView* view);
    void fromObject(const display::DisplayObject* object);
};

// The one common HUD of the run (coins plate with the shop button, the menu
// button and its plate, the lives plate or the free-coins buttons), as the map,
// the dialogs, the level's screens and the victory sequence drive it. The
// application hub owns the one instance; `CommonHUD::instance()` reaches it
// (null before the hub has made it).
class ICommonHUD {
public:
    static constexpr double AUTO_TIME = std::numeric_limits<double>::quiet_NaN();

    virtual ~ICommonHUD() = default;

    // Re-parenting: on top of the host's children; the screen alignment is
    // re-applied in every case (also when the host resolves to nothing).
    virtual void moveViewOn(const CommonHUDHost& host) = 0;
    virtual bool isViewOn(const CommonHUDHost& host) const = 0;
    virtual void unattachView() = 0;
    // Onto the layer manager's current layer (what a dialog does when it goes).
    virtual void moveViewOnCurrentLayer() = 0;
    // The view itself, for hosts that place it by hand; never null.
    virtual std::shared_ptr<display::DisplayObjectContainer> view() const = 0;

    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;

    // The exit button (and with it the hidden coins and lives plates).
    virtual void exitAvailability(bool available) = 0;
    virtual bool isExitAvailable() const = 0;
    // The menu button and its plate.
    virtual void menuAvailability(bool available) = 0;
    // The coins plate.
    virtual void marketAvailability(bool available) = 0;
    // Whether a press on the coins plate opens the shop (and its plus sign shows).
    virtual void openMarketAvailability(bool available) = 0;
    // The lives plate of a lives game; nothing in a coins game.
    virtual void setMoreLiveButtonVisible(bool visible) = 0;

    // Coin changes are buffered while paused; the resume shows the latest value
    // counting over `tweenTime` seconds (AUTO_TIME: by the difference).
    virtual void pauseCoinsChanging() = 0;
    virtual void resumeCoinsChanging(double tweenTime) = 0;
    virtual void resumeCoinsChanging() = 0;  // AUTO_TIME
    virtual bool isCoinsChangingPaused() const = 0;
    // Treats the latest known value plus `value` as a new coins value.
    virtual void fakeAddCoinsToCounter(int value) = 0;

    // The stage position of the coin on the coins plate: where flying coins end.
    virtual display::Point getMarketButtonPosition() const = 0;
    // The coins plate's stage bounds while it shows; none when it is hidden.
    virtual std::optional<display::Rectangle> coinsPlateBounds() const { return std::nullopt; }
    // The layer just below the coins plate that flying coins are put into.
    virtual std::shared_ptr<display::DisplayObjectContainer> coinsAnimationContainer() const = 0;
    // The coin's cycling animation on the coins plate.
    virtual void startCoinsUpdateAnimation() = 0;
    virtual void stopCoinsUpdateAnimation() = 0;
};

// The hub's one HUD, for code that has no other way to it.
struct CommonHUD {
    static ICommonHUD*& instance();
};

}  // namespace game
