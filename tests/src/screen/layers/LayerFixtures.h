#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "screen/layers/IDialog.h"
#include "screen/layers/IDisplayManager.h"
#include "screen/layers/ILayer.h"
#include "screen/layers/ILayerManagerConfig.h"
#include "core/notifications/AppNotifications.h"
#include "screen/layers/FlashDisplayContainer.h"
#include "screen/layers/StarlingDisplayContainer.h"
#include "core/notifications/NotificationCenter.h"
#include "display/DisplayObjectContainer.h"
#include "display/Stage.h"

namespace layertest {

using namespace game;

// The expected positions and sizes in the tests are worked out from this 870 x 670 game with no
// resize offset, so changing a value here changes them too.
struct Config : ILayerManagerConfig {
    double GAME_WIDTH() const override { return 870; }
    double GAME_HEIGHT() const override { return 670; }
    bool isWidescreenGame() const override { return false; }
    bool isWidescreenIframe() const override { return false; }
    bool isFullscreenMaskRect() const override { return false; }
    double resizeOffsetX() const override { return 0; }
};

// A display manager over both trees: "layers", "dialogs" and "overlay" sprites
// under a classic root and under a GPU root on a stage, one container per tree
// in each display layer; background and components show nothing.
class GpuDisplayManager : public IDisplayManager {
public:
    // The default argument is evaluated for each construction, so two managers made without a
    // stage do not share one. Passing a stage lets the same trees sit on one that is really drawn.
    explicit GpuDisplayManager(std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(870, 670))
        : stage_(std::move(stage)), root_(std::make_shared<display::Sprite>()), classicRoot_(std::make_shared<vector::Sprite>()) {
        // The GPU root alone goes on the stage; the classic root stays detached and is kept alive
        // by its member.
        stage_->addChild(root_);
        layersSprite = StarlingDisplayContainer::createSprite(*root_, "layers");
        dialogsSprite = StarlingDisplayContainer::createSprite(*root_, "dialogs");
        overlaySprite = StarlingDisplayContainer::createSprite(*root_, "overlay");
        classicLayers = FlashDisplayContainer::createSprite(*classicRoot_, "layers");
        classicDialogs = FlashDisplayContainer::createSprite(*classicRoot_, "dialogs");
        classicOverlay = FlashDisplayContainer::createSprite(*classicRoot_, "overlay");
        // In each of the three filled layers the classic container comes first and the GPU one
        // second.
        layers_ = DisplayManagerLayer({std::make_shared<FlashDisplayContainer>(classicLayers),
                                       std::make_shared<StarlingDisplayContainer>(layersSprite)});
        dialogs_ = DisplayManagerLayer({std::make_shared<FlashDisplayContainer>(classicDialogs),
                                        std::make_shared<StarlingDisplayContainer>(dialogsSprite)});
        overlay_ = DisplayManagerLayer({std::make_shared<FlashDisplayContainer>(classicOverlay),
                                        std::make_shared<StarlingDisplayContainer>(overlaySprite)});
    }

    // Records the request without touching the stage, which changes size in setContentSize.
    void setStageSize(double width, double height) override { stageSizeCalls.push_back({width, height}); }
    // The scale goes on the root, while stage and view port get the same width and height, so one
    // stage unit stays one view port unit whatever the scale.
    void setContentSize(double scale, double w, double h) override {
        contentScale = scale;
        root_->setScale(static_cast<float>(scale));
        stage_->setStageSize(static_cast<float>(w), static_cast<float>(h));
        stage_->setViewPort(display::Rectangle(0, 0, static_cast<float>(w), static_cast<float>(h)));
    }
    // Keeps the position for the test to read and does not move the root. The values are narrowed
    // to float here.
    void setGamePosition(double x, double y) override { gamePosition = {static_cast<float>(x), static_cast<float>(y)}; }
    display::Point getGamePosition() const override { return gamePosition; }
    void setGameMask(const display::Rectangle&) override {}
    void clearGameMask() override {}
    // The pointer is borrowed: stage_ keeps the stage alive for as long as this manager exists.
    display::Stage* originStage() const override { return stage_.get(); }
    DisplayManagerLayer& layers() override { return layers_; }
    DisplayManagerLayer& dialogs() override { return dialogs_; }
    DisplayManagerLayer& components() override { return components_; }
    DisplayManagerLayer& overlay() override { return overlay_; }
    DisplayManagerLayer& background() override { return background_; }

    const std::shared_ptr<display::Stage>& stage() const { return stage_; }
    const std::shared_ptr<display::Sprite>& root() const { return root_; }

    // Public so that tests can check which sprite a layer or dialog hangs under, and at which
    // child index.
    std::shared_ptr<display::Sprite> layersSprite, dialogsSprite, overlaySprite;
    std::shared_ptr<vector::Sprite> classicLayers, classicDialogs, classicOverlay;
    std::vector<std::pair<double, double>> stageSizeCalls;
    double contentScale = 1;
    display::Point gamePosition{0, 0};

private:
    std::shared_ptr<display::Stage> stage_;
    std::shared_ptr<display::Sprite> root_;
    std::shared_ptr<vector::Sprite> classicRoot_;
    DisplayManagerLayer layers_, dialogs_, components_, overlay_, background_;
};

// Everything the fakes and the notifications report, in order.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    // Compares whole lines, so "map" does not match "map.restored".
    bool has(const std::string& s) const {
        for (const auto& l : lines)
            if (l == s) return true;
        return false;
    }
    // The comparison gives 1 or 0, so the sum is the number of equal lines.
    int count(const std::string& s) const {
        int n = 0;
        for (const auto& l : lines) n += l == s;
        return n;
    }
    // Index of the first line equal to s, or -1.
    int indexOf(const std::string& s) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
};

class FakeLayer : public display::Sprite, public ILayer {
public:
    // With store set to false the layer answers storeToStack with false, and the tests then expect
    // it to be destroyed when another layer replaces it.
    FakeLayer(std::string name, Journal& journal, bool store = true) : name_(std::move(name)), j_(journal), store_(store) {}
    bool storeToStack() override { return store_; }
    void onMovedToStack() override { j_.add(name_ + ".movedToStack"); }
    void onRestoredFromStack() override { j_.add(name_ + ".restored"); }
    void onDialogShown() override { j_.add(name_ + ".dialogShown"); }
    void onDialogHided() override { j_.add(name_ + ".dialogHided"); }
    // Not written to the journal: tests read the interaction flag instead, which starts out as
    // true.
    void setInteractionEnabled(bool v) override {
        interaction = v;
        setTouchable(v);
    }
    // The layer is its own single content node, so its parent() tells whether it is on display.
    std::vector<DisplayNode> contentList() override { return {starlingNode(sharedSelf())}; }
    // Frees nothing and only counts, so a test can still inspect the layer afterwards and notice a
    // second call.
    void destroy() override {
        ++destroyed;
        j_.add(name_ + ".destroyed");
    }
    bool interaction = true;
    int destroyed = 0;

private:
    std::string name_;
    Journal& j_;
    bool store_;
};

// A separate type for lookups by class. A search for FakeLayer matches it too, since it derives
// from that.
class OtherLayer : public FakeLayer {
public:
    using FakeLayer::FakeLayer;
};

// A dialog whose animated hide ends when the test says so.
class FakeDialog : public display::Sprite, public IDialog {
public:
    FakeDialog(std::string name, Journal& journal) : name_(std::move(name)), j_(journal) {}
    // Only the area is kept; the width and height are ignored.
    void show(const display::Rectangle& area, double w, double h) override {
        shownArea = area;
        j_.add(name_ + ".show");
    }
    // Without animation the hidden handlers have run by the time this returns. With animation the
    // call is only recorded and finishHide has to follow.
    void hide(bool withAnimation) override {
        j_.add(name_ + (withAnimation ? ".hide(anim)" : ".hide"));
        if (!withAnimation) finishHide();
    }
    void finishHide() {
        // Handlers may add or remove entries while they run, which would invalidate iterators over
        // the member. Looping over a copy means that a removed handler still runs in this pass and
        // an added one waits for the next.
        auto copy = handlers;
        for (auto& h : copy) (*h)(*this);
    }
    // A handler already in the list keeps its place, even if it is added again with priority. A
    // new priority handler goes to the very front, so the latest of them runs first.
    void addHiddenHandler(const HiddenHandler& h, bool isPriority = false) override {
        for (auto& x : handlers)
            if (x == h) return;
        if (isPriority)
            handlers.insert(handlers.begin(), h);
        else
            handlers.push_back(h);
    }
    void removeHiddenHandler(const HiddenHandler& h) override {
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            if (*it == h) {
                // Erasing invalidates the iterator, so the method returns at once. One erase is
                // enough because addHiddenHandler admits no duplicates; an unknown handler changes
                // nothing.
                handlers.erase(it);
                return;
            }
    }
    // Leaves shownArea alone, so that field still holds the area of the last show.
    void onResize(const display::Rectangle& area) override { j_.add(name_ + ".resize"); }
    void actionOnClose() override { j_.add(name_ + ".actionOnClose"); }
    bool lockCurrentLayer() override { return true; }
    bool destroyOnClose() const override { return destroyOnClose_; }
    std::vector<DisplayNode> contentList() override { return {starlingNode(sharedSelf())}; }
    // Unlike FakeLayer, this sets just the flag and does not change whether the sprite can be
    // touched.
    void setInteractionEnabled(bool v) override { interaction = v; }
    void destroy() override {
        ++destroyed;
        j_.add(name_ + ".destroyed");
    }
    const std::string& name() const { return name_; }

    bool interaction = true;
    int destroyed = 0;
    // Public so that a test can ask for the dialog to be kept after closing.
    bool destroyOnClose_ = true;
    display::Rectangle shownArea;
    std::vector<HiddenHandler> handlers;

private:
    std::string name_;
    Journal& j_;
};

// Lets a lookup by class tell one dialog from plain FakeDialog objects.
class SpecialDialog : public FakeDialog {
public:
    using FakeDialog::FakeDialog;
};

// Writes every layer-manager notification into the journal.
class NotificationRecorder : public NotificationObserver {
public:
    // The short name does two jobs: with the prefix it is the notification name, and alone it is
    // the method name that notificationHandler receives. "layerShown" thus listens to
    // "LayerManagerNotifications_layerShown" and is journaled as "posted layerShown".
    explicit NotificationRecorder(Journal& j) : j_(j) {
        for (const char* n : {"layerShown", "dialogShown", "dialogsHiding", "dialogsHidden"})
            NotificationCenter::addObserver(std::string("LayerManagerNotifications_") + n, *this, n);
    }
    // The notification center is global, so the recorder unregisters before it goes away.
    ~NotificationRecorder() override { NotificationCenter::removeObserverForAllNotifications(this); }
    NotificationHandler notificationHandler(std::string_view method) override {
        // The name is copied into the handler because a string_view does not own its text and the
        // handler runs later.
        return [this, m = std::string(method)](const std::any& data) {
            if (m == "dialogShown") {
                // The pointer form of any_cast gives null for another payload type instead of
                // throwing. Such a payload, or a dialog that is not a FakeDialog, falls through to
                // the plain line without a name.
                if (auto d = std::any_cast<DialogShownData>(&data)) {
                    if (auto f = std::dynamic_pointer_cast<FakeDialog>(d->dialog)) {
                        j_.add("posted dialogShown " + f->name());
                        return;
                    }
                }
            }
            j_.add("posted " + m);
        };
    }

private:
    Journal& j_;
};

}  // namespace layertest
