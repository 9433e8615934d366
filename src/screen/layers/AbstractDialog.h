#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/layers/HiddenHandlers.h"
#include "screen/layers/IDialog.h"
#include "screen/layers/IDisplayObjectFactory.h"
#include "screen/layers/ResizeComponent.h"
#include "tween/TweenManager.h"
#include "vector/MovieClip.h"
#include "vector/Sprite.h"

namespace game {

// The base of the few dialogs of the classic vector display list, built around
// one vector-movie clip: a black shadow over the area for dialogs drawn in the
// sprite's own graphics, the clip kept in the middle by an alignment component,
// a fade in during which the dialog takes no input, and hidden handlers run
// once it has hidden. It closes itself by posting
// "LayerManagerNotifications_closeDialogClicked"; it has no back-key handling.
class AbstractDialog : public vector::Sprite, public IDialog {
public:
    static constexpr int FACTORY_NOT_SET_ID = 1415;
    static constexpr float SHADOW_ALPHA = 0.8f;
    static void setDisplayObjectFactory(IDisplayObjectFactory* factory);
    static IDisplayObjectFactory* displayObjectFactory();

    // A clip built by the factory from a linkage name (which throws
    // DisplayObjectFactoryNotSetError without one), or a ready clip.
    explicit AbstractDialog(const std::string& linkage);
    explicit AbstractDialog(std::shared_ptr<vector::MovieClip> movieClip);
    ~AbstractDialog() override;

    void show(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    void hide(bool withAnimation = true) override;
    void addHiddenHandler(const HiddenHandler& handler, bool isPriority = false) override;
    void removeHiddenHandler(const HiddenHandler& handler) override;
    void onResize(const display::Rectangle& area) override { redrawShadow(area); }
    void actionOnClose() override {}
    bool lockCurrentLayer() override { return true; }
    bool destroyOnClose() const override { return true; }
    std::vector<DisplayNode> contentList() override { return {classicNode(sharedSelf())}; }
    void setInteractionEnabled(bool value) override;
    // Forgets the clip, removes the children, drops the handlers and releases the alignment.
    void destroy() override;

    bool shown = false;
    double originalWidth = 0, originalHeight = 0;
    ResizeComponent resize;

    const std::shared_ptr<vector::MovieClip>& mainMovieClip() const { return mainMovieClip_; }

protected:
    virtual void redrawShadow(const display::Rectangle& area);
    virtual void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight);
    // Places the clip and keeps it centred on later size changes (one more entry a call).
    virtual void setupPosition(double x, double y);
    virtual void onShown();
    virtual void onHided();
    void closeSelf();

    std::shared_ptr<tween::TweenManager> tweens_;
    std::shared_ptr<vector::MovieClip> mainMovieClip_;

private:
    void init();
    void fadeTo(double alpha, std::function<void()> done);
    HiddenHandlers hiddenHandlers_;
    bool destroyed_ = false;
};

}  // namespace game
