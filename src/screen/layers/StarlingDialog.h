#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "screen/layers/HiddenHandlers.h"
#include "screen/layers/IDialog.h"
#include "screen/layers/IDisplayObjectFactory.h"
#include "core/utils/Size.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "tween/TweenManager.h"

namespace game {

// The base of the dialogs of the GPU display list, built around one main
// animation clip: a darkening shadow over the area for dialogs, the clip in the
// middle, a fade in during which the dialog takes no input (a touch on it
// reaches neither its buttons nor anything under it), and hidden handlers run
// once it has hidden.
//
// Closing has one path. A tap on the shadow, the back key (which only reaches
// the layer manager's current dialog) and a dialog's close button all call
// `requestClose` with their route, which runs the one hook `onCloseRequested`:
// by default it closes a closable dialog through `closeAction` whatever the
// route, and leaves a dialog built not closable open. A dialog whose dismissal
// is an answer (a question's "no" on the shadow) overrides that hook; a dialog
// that must run steps whenever it leaves, by any button, extends `closeAction`
// and calls the base. `closeAction` closes this
// very dialog through the layer manager, wherever it stands in the stack or the
// queue; its buttons that accept (confirm, continue) call it directly.
//
// Destroying the dialog kills its fades, so no completion reaches it afterwards.
class StarlingDialog : public display::Sprite, public IDialog {
public:
    static constexpr double SHADOW_STRONG = 0.7;
    // How the player asked the dialog to go.
    enum class CloseRoute { Shadow, BackKey, CloseButton };

    // A clip of the timeline of that name (throws when the store lacks it), or a ready clip.
    StarlingDialog(const std::string& timelineName, bool closable = true);
    // Kept for dialogs that build classic art; the base does not use it.
    static void setDisplayObjectFactory(IDisplayObjectFactory* factory) { displayObjectFactory_() = factory; }
    static IDisplayObjectFactory* displayObjectFactory() { return displayObjectFactory_(); }
    StarlingDialog(std::shared_ptr<anim::MovieClip> movieClip, bool closable = true);
    ~StarlingDialog() override;

    // Runs the show steps in a fixed order; subclasses change the hooks.
    void show(const display::Rectangle& area, double gameWidth, double gameHeight) final;
    void hide(bool withAnimation = true) override;
    void addHiddenHandler(const HiddenHandler& handler, bool isPriority = false) override;
    void removeHiddenHandler(const HiddenHandler& handler) override;
    void onResize(const display::Rectangle& area) override;
    void actionOnClose() override {}
    bool lockCurrentLayer() override { return true; }
    bool destroyOnClose() const override { return true; }
    std::vector<DisplayNode> contentList() override;
    void setInteractionEnabled(bool value) override { setTouchable(value); }
    void destroy() override;
    // The one way the player dismisses the dialog (shadow, back key, close
    // button); nothing once it hides or is destroyed.
    void requestClose(CloseRoute route);

    bool shown = false;
    double originalWidth = 0, originalHeight = 0;

    const std::shared_ptr<anim::MovieClip>& mainMovieClip() const { return mainMovieClip_; }
    const std::shared_ptr<display::Quad>& shadow() const { return shadow_; }
    bool closable() const { return closable_; }
    bool isDestroyed() const { return destroyed_; }
    // Between the start of the show animation and its end.
    bool opening() const { return opening_; }
    // The texts of the main clip (paths as `partByPath` takes them) that must
    // show a value once the dialog shows what it was given: a number other than
    // nought (an amount, a price, a discount). The walk over every screen fails
    // a dialog that leaves one empty, hidden or missing from its art.
    virtual std::vector<std::string> valuedTexts() const { return {}; }

protected:
    // The design size the subclass's own scaling refers to; none in the base.
    virtual const Size* resizeComponentDefaultSize() const { return nullptr; }
    // What a dismissal does: closes the dialog when it is closable, by any
    // route. The question dialog answers "no" here to a tap on the shadow.
    virtual void onCloseRequested(CloseRoute route);
    // Closes this very dialog through the layer manager (an open one hides
    // wherever it stands, a queued one leaves the queue); without a layer
    // manager the close request is posted for whoever shows dialogs.
    virtual void closeAction();
    // The height a dialog drawn for 1080 rows of a landscape screen is fitted to:
    // the game's height, or in a window narrower than the design shape the height
    // of the landscape game that fills that width, so the dialog stays whole across
    // a tall window (a portrait window shows it as the landscape game would).
    static double fittedHeight(double gameWidth, double gameHeight);
    // Centres the unscaled main clip.
    virtual void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight);
    virtual void setupPosition(double x, double y);
    virtual void preShow() {}
    virtual void scaleMainMovieClip(double gameWidth, double gameHeight) {}
    virtual void prepareShow() {}
    // Fades the dialog in over 0.5 s, then calls `completeCallback`.
    virtual void playShowAnimation(std::function<void()> completeCallback);
    // Fades the shadow alone out over `timeShowShadow`.
    void hideShadow();
    virtual double timeShowShadow() const { return 0.25; }
    virtual void onShown() {}
    // Runs the hidden handlers on a copy of their list.
    virtual void onHided();
    void setClosable(bool value) { closable_ = value; }

    // The tween manager found when the dialog was built (null: fades end at once).
    const std::shared_ptr<tween::TweenManager>& tweens() const { return tweens_; }

    std::shared_ptr<anim::MovieClip> mainMovieClip_;

private:
    static IDisplayObjectFactory*& displayObjectFactory_() {
        static IDisplayObjectFactory* factory = nullptr;
        return factory;
    }
    void init(bool closable);
    void drawShadow(const display::Rectangle& area);
    void onShowComplete();
    void setOpening(bool value);
    void onKeyDown(runtime::Event& event);

    std::shared_ptr<tween::TweenManager> tweens_;
    HiddenHandlers hiddenHandlers_;
    std::shared_ptr<display::Quad> shadow_;
    bool closable_ = true;
    bool hiding_ = false;  // from `hide` to the next show
    bool destroyed_ = false;
    bool opening_ = false;
    bool laidOut_ = false;  // shown once: a resize lays the main clip out again
    runtime::ListenerId keyListener_ = 0;
};

}  // namespace game
