#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/destroyer/IDestroyable.h"
#include "runtime/EventDispatcher.h"

namespace game {

class IDisplayManager;
class ResizeComponent;

// Decides how the design size is stretched to the screen: computes the content
// scale and the current size in design units, tells the display manager to
// scale both trees, and re-aligns every registered alignment component. The
// design area always fits whole, in a window of any shape.
class SizeManager : public IDestroyable {
public:
    static constexpr const char* NO_STRETCH = "noStretch";
    static constexpr const char* STRETCH_WIDTH = "stretchWidth";
    static constexpr const char* STRETCH_HEIGHT = "stretchHeight";

    SizeManager(IDisplayManager& displayManager, double originalWidth, double originalHeight, bool isWeb = false);
    ~SizeManager() override;
    SizeManager(const SizeManager&) = delete;
    SizeManager& operator=(const SizeManager&) = delete;

    static void registerResizeComponent(ResizeComponent* component);
    static void unregisterResizeComponent(ResizeComponent* component);
    static const std::vector<ResizeComponent*>& resizeComponents();

    void setNoStretch();
    void setStretchWidth();
    void setStretchHeight();
    // Recomputes the sizes from the stage (the resize handler; also callable directly).
    void updateSize();

    // The larger of current / design width and current / design height.
    double getScale() const;
    const std::string& stretchType() const { return stretchType_; }
    double originalWidth() const { return originalWidth_; }
    double originalHeight() const { return originalHeight_; }
    double currentWidth() const { return currentWidth_; }
    double currentHeight() const { return currentHeight_; }
    double screenWidth() const { return screenWidth_; }
    double screenHeight() const { return screenHeight_; }

    void destroy() override;

    // Runs after every size update, once every alignment component has been
    // aligned: the layer manager lays its open dialogs out again here.
    std::function<void()> onUpdated;

private:
    void setStretch(const char* type);
    void removeResizeListener();

    std::string stretchType_ = NO_STRETCH;
    IDisplayManager* displayManager_;
    runtime::ListenerId resizeListener_ = 0;
    double originalWidth_, originalHeight_;
    double currentWidth_, currentHeight_;
    double screenWidth_, screenHeight_;
    bool isWeb_;
};

}  // namespace game
