#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/Bitmap.h"
#include "display/FramePacer.h"
#include "display/Painter.h"
#include "display/Stage.h"
#include "display/TouchProcessor.h"
#include "display/Window.h"
#include "runtime/FrameLoop.h"

namespace display {

class GLBackend;
class KeptFrame;
struct PixelRect;
class StatsDisplay;

struct DisplayHostOptions {
    WindowOptions window;
    // The stage's size in points; 0 takes the window's size.
    float stageWidth = 0;
    float stageHeight = 0;
    // When set, a resized window resizes the stage too (points stay points).
    bool stageFollowsWindow = true;
    uint32_t color = 0xFF000000;
};

// Brings the pieces together: the window and its context, the GL backend, the
// painter, the stage, touch input and the frame loop. One `step()` is one frame:
// input → touches → frame loop (timers, juggler) → ENTER_FRAME → draw → swap.
class DisplayHost {
public:
    // Null with `error` set when no window or context can be made.
    static std::unique_ptr<DisplayHost> create(const DisplayHostOptions& options,
                                               const runtime::Clock& clock = runtime::Clock::instance(),
                                               std::string* error = nullptr);
    ~DisplayHost();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& sharedStage() const { return stage_; }
    Painter& painter() { return *painter_; }
    const std::shared_ptr<Painter>& sharedPainter() const { return painter_; }
    TouchProcessor& touchProcessor() { return *touches_; }
    runtime::FrameLoop& frameLoop() { return frameLoop_; }
    runtime::Juggler& juggler() { return frameLoop_.juggler(); }
    Window& window() { return *window_; }

    void step();
    // One frame of `run`: a step, then the rest of the display's frame period
    // slept out when the swap did not wait for the display (no vsync: software
    // GL, virtual machines, remote displays), so frames never come faster than
    // the display shows them. A hidden or minimised window draws nothing: its
    // frames only keep the game's time, a few a second. A screen at rest (see
    // `FramePacer`) runs a few frames a second; input wakes it at once.
    void runFrame();
    // Frames drawn and presented so far (a hidden window's frames are not).
    long framesDrawn() const { return framesDrawn_; }
    // Handles input as if it came from the window (tests feed input this way).
    void handleInput(const InputEvent& input);
    // Draws the stage into the framebuffer (without presenting it). The frame
    // is kept between frames: only where the drawing changed since the last
    // frame is drawn anew, and a frame where nothing changed draws nothing and
    // answers false (there is nothing new to present).
    bool render();
    // Draws the stage now, between frames, as a frame would, and sends the
    // drawing on to the GPU at once: the GPU works on it while the caller goes
    // on (the game builds the rest of its start behind a boot screen drawn so),
    // and the next frame draws only what changed since. On a page only.
    void drawAhead();
    // The next frame draws the whole stage anew (a resize, an uncovered window).
    void redrawAll();
    // Whether frames draw only what changed (on by default where the display
    // allows it); off, every frame draws everything.
    void setDrawOnlyChanges(bool on);
    // The rectangles of the framebuffer the last drawn frame drew (pixels,
    // top-left origin); empty when it drew nothing.
    std::vector<Rectangle> lastRedrawn() const;
    // The rectangles the last drawn frame copied to the window's back buffer
    // (only what changed since the frame that buffer holds, where that is known).
    std::vector<Rectangle> lastPresented() const;
    // Runs frames at the display's rate until the window is closed or `quit()` is called.
    // In the browser it hands the frames to the page's loop and returns at once: the
    // host and what its frames use must then outlive the caller.
    void run();
    void quit() { quit_ = true; }
    // Where an error thrown out of a frame run by `run` goes when the loop cannot
    // hand it to its caller (the browser's loop); unset, it is reported as a display error.
    void setFrameErrorHandler(std::function<void(std::exception_ptr)> handler) { frameErrors_ = std::move(handler); }
    void reportFrameError(std::exception_ptr error);
    bool quitRequested() const { return quit_; }

    // Draws a frame and answers its pixels.
    Bitmap screenshot();
    bool saveScreenshot(const std::string& path);
    // What the window's framebuffer holds as it is, without drawing a frame.
    Bitmap windowPixels();
    const RenderStats& lastFrameStats() const { return painter_->lastFrameStats(); }

    // Drawn after the stage, above everything on it, every frame; never touched.
    void addOverlay(std::shared_ptr<DisplayObject> overlay);
    void removeOverlay(const DisplayObject* overlay);

    // Whether the game is at rest (nothing loading, say): the frame loops slow
    // their frames only then. Unset, it always is.
    void setRestQuery(std::function<bool()> query) { restQuery_ = std::move(query); }
    bool gameAtRest() const { return !restQuery_ || restQuery_(); }
    // After a step: the rest rule's answer for the next frame, from the last
    // step's input and redrawn share, whether the game is at rest and the
    // host's clock. Seconds to wait for the next frame; 0 is the display's next.
    double nextFrameWait();
    // Input came between frames: the window is busy from now.
    void wakeFrames();
    // Whether the last `nextFrameWait` found the window at rest.
    bool resting() const { return pacer_.resting(); }
    // Whether the last step took input from the window.
    bool lastStepHadInput() const { return lastStepHadInput_; }
    // The share of the framebuffer the last step redrew (0: it drew nothing).
    double lastRedrawnShare() const { return lastRedrawnShare_; }

    // Another tree's say in the cursor: the hand shows when this answers true.
    void setHandCursorQuery(std::function<bool()> query) { handQuery_ = std::move(query); }

    // Shows frames per second and the draw statistics in the top-left corner.
    void setShowStats(bool show);
    bool showStats() const { return stats_ != nullptr; }
    // The statistics display while shown (to place it), else null.
    StatsDisplay* statsDisplay() const { return stats_.get(); }

    // Window points → stage points.
    Point windowToStage(float x, float y) const;
    // Stage points → window points (the inverse of `windowToStage`).
    Point stageToWindow(float x, float y) const;
    // Recomputes the viewport after a change of window size.
    void updateViewPort();

private:
    DisplayHost(std::unique_ptr<Window> window, const runtime::Clock& clock);
    // A step's input, touches, frame loop and ENTER_FRAME, without drawing.
    void advance();
    // Framebuffer rectangles (bottom-left origin) → top-left ones.
    std::vector<Rectangle> toStageRects(const std::vector<PixelRect>& rects) const;

    std::unique_ptr<Window> window_;
    std::shared_ptr<GLBackend> backend_;
    // Records each frame's drawing and draws only its changes into a kept picture.
    std::shared_ptr<KeptFrame> kept_;
    std::shared_ptr<Painter> painter_;
    std::shared_ptr<Stage> stage_;
    std::unique_ptr<TouchProcessor> touches_;
    runtime::FrameLoop frameLoop_;
    DisplayHostOptions options_;
    std::vector<InputEvent> input_;
    std::vector<std::shared_ptr<DisplayObject>> overlays_;
    std::shared_ptr<StatsDisplay> stats_;
    std::function<bool()> handQuery_;
    std::function<bool()> restQuery_;
    bool lastStepHadInput_ = false;
    double lastRedrawnShare_ = 0;
    std::function<void(std::exception_ptr)> frameErrors_;
    bool quit_ = false;
    // When the next frame of `runFrame` is due, in performance-counter ticks (0: not yet paced).
    uint64_t nextFrame_ = 0;
    // The rule of rest, for the desktop's and the browser's loops alike.
    FramePacer pacer_;
    long framesDrawn_ = 0;
    // Whether the window showed at the last frame (a window shown again is drawn whole).
    bool wasShowing_ = true;
};

}  // namespace display
