#include "display/DisplayHost.h"

#include <algorithm>

#include "display/BitmapFont.h"
#include "display/DisplayErrors.h"
#include "display/DisplayEvent.h"
#include "display/GLBackend.h"
#include "display/KeptFrame.h"
#include "display/KeyboardEvent.h"
#include "display/StatsDisplay.h"

namespace display {

DisplayHost::DisplayHost(std::unique_ptr<Window> window, const runtime::Clock& clock)
    : window_(std::move(window)), frameLoop_(clock) {}

DisplayHost::~DisplayHost() {
    // Everything that holds GPU objects goes before the context.
    for (auto& overlay : std::vector<std::shared_ptr<DisplayObject>>(overlays_)) overlay->dispose();
    overlays_.clear();
    touches_.reset();
    if (stage_) stage_->dispose();
    stage_.reset();
    painter_.reset();
    kept_.reset();
    backend_.reset();
    window_.reset();
}

std::unique_ptr<DisplayHost> DisplayHost::create(const DisplayHostOptions& options, const runtime::Clock& clock,
                                                 std::string* error) {
    auto window = Window::create(options.window, error);
    if (!window) return nullptr;
    std::unique_ptr<DisplayHost> host(new DisplayHost(std::move(window), clock));
    host->options_ = options;
    host->backend_ = std::make_shared<GLBackend>();
    // In the browser as on the desktop, a frame draws only what changed.
    host->kept_ = std::make_shared<KeptFrame>(host->backend_);
    host->painter_ = std::make_shared<Painter>(host->kept_);
    const float w = options.stageWidth > 0 ? options.stageWidth : static_cast<float>(host->window_->width());
    const float h = options.stageHeight > 0 ? options.stageHeight : static_cast<float>(host->window_->height());
    host->stage_ = std::make_shared<Stage>(w, h, options.color);
    host->touches_ = std::make_unique<TouchProcessor>(*host->stage_);
    host->updateViewPort();
    return host;
}

void DisplayHost::updateViewPort() {
    const float dw = static_cast<float>(window_->drawableWidth()), dh = static_cast<float>(window_->drawableHeight());
    if (options_.stageFollowsWindow && options_.stageWidth <= 0)
        stage_->setStageSize(static_cast<float>(window_->width()), static_cast<float>(window_->height()));
    // Fit the stage into the framebuffer, keeping its proportions, centred.
    const float sw = stage_->stageWidth(), sh = stage_->stageHeight();
    const float k = std::min(dw / sw, dh / sh);
    const float vw = sw * k, vh = sh * k;
    stage_->setViewPort(Rectangle(std::floor((dw - vw) / 2), std::floor((dh - vh) / 2), vw, vh));
}

Point DisplayHost::windowToStage(float x, float y) const {
    const float kx = window_->width() > 0 ? static_cast<float>(window_->drawableWidth()) / window_->width() : 1;
    const float ky = window_->height() > 0 ? static_cast<float>(window_->drawableHeight()) / window_->height() : 1;
    const Rectangle& vp = stage_->viewPort();
    const float scale = stage_->contentScaleFactor();
    return {(x * kx - vp.x) / scale, (y * ky - vp.y) / scale};
}

Point DisplayHost::stageToWindow(float x, float y) const {
    const float kx = window_->width() > 0 ? static_cast<float>(window_->drawableWidth()) / window_->width() : 1;
    const float ky = window_->height() > 0 ? static_cast<float>(window_->drawableHeight()) / window_->height() : 1;
    const Rectangle& vp = stage_->viewPort();
    const float scale = stage_->contentScaleFactor();
    return {(x * scale + vp.x) / kx, (y * scale + vp.y) / ky};
}

void DisplayHost::handleInput(const InputEvent& in) {
    switch (in.type) {
        case InputEvent::Type::Quit: quit_ = true; break;
        case InputEvent::Type::Resized: {
            redrawAll();
            updateViewPort();
            ResizeEvent event(window_->width(), window_->height());
            stage_->dispatchEvent(event);
            updateViewPort();
            break;
        }
        case InputEvent::Type::FocusLost: touches_->cancelTouches(); break;
        case InputEvent::Type::PointerDown:
        case InputEvent::Type::PointerMove:
        case InputEvent::Type::PointerUp: {
            const Point p = windowToStage(in.x, in.y);
            TouchPhase phase = TouchPhase::Hover;
            if (in.type == InputEvent::Type::PointerDown) phase = TouchPhase::Began;
            if (in.type == InputEvent::Type::PointerUp) phase = TouchPhase::Ended;
            if (in.type == InputEvent::Type::PointerMove && in.pressed) phase = TouchPhase::Moved;
            touches_->setModifiers(in.shift, in.ctrl);
            touches_->enqueue(in.pointerId, phase, p.x, p.y);
            break;
        }
        case InputEvent::Type::TextInput:
            // Each typed character is a key-down with no key code and the character.
            for (int code : decodeUtf8(in.text)) {
                KeyboardEvent event(DisplayEvent::KEY_DOWN, 0, static_cast<uint32_t>(code), in.shift, in.ctrl, in.alt);
                stage_->broadcastEvent(event);
            }
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp: {
            KeyboardEvent event(in.type == InputEvent::Type::KeyDown ? DisplayEvent::KEY_DOWN : DisplayEvent::KEY_UP,
                                in.keyCode, in.charCode, in.shift, in.ctrl, in.alt);
            stage_->broadcastEvent(event);
            break;
        }
    }
}

void DisplayHost::redrawAll() { kept_->redrawAll(); }

void DisplayHost::setDrawOnlyChanges(bool on) { kept_->setEnabled(on); }

std::vector<Rectangle> DisplayHost::lastRedrawn() const { return toStageRects(kept_->lastRedrawn()); }

std::vector<Rectangle> DisplayHost::toStageRects(const std::vector<PixelRect>& rects) const {
    std::vector<Rectangle> out;
    const float h = static_cast<float>(window_->drawableHeight());
    for (const PixelRect& r : rects)
        out.emplace_back(static_cast<float>(r.x), h - static_cast<float>(r.top()), static_cast<float>(r.width),
                         static_cast<float>(r.height));
    return out;
}

bool DisplayHost::render() {
    kept_->beginFrame(window_->drawableWidth(), window_->drawableHeight(), window_->backBufferAge());
    const Rectangle& vp = stage_->viewPort();
    painter_->beginFrame(window_->drawableWidth(), window_->drawableHeight(), vp, stage_->stageWidth(),
                         stage_->stageHeight(), stage_->color());
    stage_->render(*painter_);
    for (const auto& overlay : std::vector<std::shared_ptr<DisplayObject>>(overlays_))
        if (overlay->hasVisibleArea()) painter_->renderObject(*overlay);
    painter_->endFrame();
    return kept_->endFrame();
}

void DisplayHost::setShowStats(bool show) {
    if (show == showStats()) return;
    if (show) {
        stats_ = std::make_shared<StatsDisplay>();
        addOverlay(stats_);
    } else {
        removeOverlay(stats_.get());
        stats_.reset();
    }
}

void DisplayHost::addOverlay(std::shared_ptr<DisplayObject> overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(std::move(overlay));
}

void DisplayHost::removeOverlay(const DisplayObject* overlay) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                   [overlay](const auto& o) { return o.get() == overlay; }),
                    overlays_.end());
}

void DisplayHost::step() {
    advance();
    // A window shown again may have lost what it showed.
    if (!wasShowing_) redrawAll();
    wasShowing_ = true;
    lastRedrawnShare_ = 0;
    if (!render()) return;
    const double area = double(window_->drawableWidth()) * double(window_->drawableHeight());
    double redrawn = 0;
    for (const PixelRect& r : kept_->lastRedrawn()) redrawn += double(r.width) * double(r.height);
    lastRedrawnShare_ = area > 0 ? std::min(1.0, redrawn / area) : 1.0;
    window_->swapBuffers();
    kept_->swapped();
    ++framesDrawn_;
}

void DisplayHost::drawAhead() {
#ifdef __EMSCRIPTEN__
    // The page's GPU is another process of the browser: it draws while this
    // thread goes on, and the browser shows the canvas at its next frame.
    if (!window_->isShowing() || !render()) return;
    window_->swapBuffers();
    kept_->swapped();
    backend_->sendOn();
#endif
    // A desktop window's swap would wait for the display here, and its first
    // frame follows on this same thread: nothing is drawn ahead.
}

double DisplayHost::nextFrameWait() {
    return pacer_.next(frameLoop_.clock().monotonicMs() / 1000.0, lastStepHadInput_, lastRedrawnShare_, gameAtRest());
}

void DisplayHost::wakeFrames() { pacer_.woken(frameLoop_.clock().monotonicMs() / 1000.0); }

void DisplayHost::advance() {
    input_.clear();
    window_->pollEvents(input_);
    lastStepHadInput_ = !input_.empty();
    if (window_->takeExposed()) redrawAll();
    for (const InputEvent& in : input_) handleInput(in);
    touches_->advanceTime(frameLoop_.lastFrameSeconds());
    // The hand cursor follows the object under the mouse.
    bool hand = false;
    for (const auto& t : touches_->touches())
        for (DisplayObject* node = t->target().get(); node && !hand; node = node->parent())
            hand = node->useHandCursor();
    if (!hand && handQuery_) hand = handQuery_();
    window_->setHandCursor(hand);
    frameLoop_.step();
    stage_->advanceTime(frameLoop_.lastFrameSeconds());
    if (stats_) stats_->update(frameLoop_.lastFrameSeconds(), painter_->lastFrameStats());
}

void DisplayHost::reportFrameError(std::exception_ptr error) {
    if (frameErrors_) {
        frameErrors_(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reportError(std::string("a frame failed: ") + e.what());
    } catch (...) {
        reportError("a frame failed");
    }
}

Bitmap DisplayHost::screenshot() {
    render();
    return painter_->readScreen();
}

Bitmap DisplayHost::windowPixels() {
    return framebufferBitmap(kept_->readWindow(), window_->drawableWidth(), window_->drawableHeight(), true);
}

std::vector<Rectangle> DisplayHost::lastPresented() const { return toStageRects(kept_->lastPresented()); }

bool DisplayHost::saveScreenshot(const std::string& path) { return PngCodec::save(screenshot(), path); }

}  // namespace display
