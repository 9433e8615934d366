#pragma once

#include <functional>

namespace game {

// The four states of the loading overlay's view. A closed set: the values are
// the only ones there are, compared by identity.
class LoadingOverlayState {
public:
    static const LoadingOverlayState* const HIDDEN;
    static const LoadingOverlayState* const SHOWING;
    static const LoadingOverlayState* const SHOWN;
    static const LoadingOverlayState* const HIDING;

    const char* name() const { return name_; }

    LoadingOverlayState(const LoadingOverlayState&) = delete;
    LoadingOverlayState& operator=(const LoadingOverlayState&) = delete;

private:
    explicit constexpr LoadingOverlayState(const char* name) : name_(name) {}
    const char* name_;
    friend struct LoadingOverlayStateValues;
};

// The overlay that covers the screen while something runs that the player must
// not interfere with.
class ILoadingOverlayView {
public:
    virtual ~ILoadingOverlayView() = default;
    virtual const LoadingOverlayState* state() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // `listener()` runs on every change of the view's state; it is removed by the id answered.
    virtual int addStatusListener(std::function<void()> listener) = 0;
    virtual void removeStatusListener(int id) = 0;
    virtual bool transparent() const = 0;
    virtual void setTransparent(bool transparent) = 0;
};

}  // namespace game
