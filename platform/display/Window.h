#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display {

struct WindowOptions {
    std::string title = "Velkaro";
    int width = 960;   // points
    int height = 640;  // points
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    // Refuse to start when the only video driver the library finds draws nowhere
    // (no display to open a window on), unless SDL_VIDEODRIVER names it on purpose.
    bool requireDisplay = false;
};

// Input as the window reports it, in window points.
struct InputEvent {
    enum class Type { Quit, Resized, PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TextInput, FocusLost };
    Type type = Type::Quit;
    int pointerId = 0;  // 0: the mouse; fingers from 1
    bool pressed = false;  // PointerMove: whether a button or finger is down
    float x = 0, y = 0;
    uint32_t keyCode = 0;
    uint32_t charCode = 0;  // KeyDown/KeyUp: the control character of Enter, Backspace, Tab
    std::string text;       // TextInput: what was typed, UTF-8
    bool shift = false, ctrl = false, alt = false;
};

// A window with an OpenGL ES 2 context (SDL2). With SDL_VIDEODRIVER=offscreen it
// runs headless through EGL. The web build replaces this class.
class Window {
public:
    // Null with `error` set when no window or context can be made.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Appends the input that arrived since the last call.
    void pollEvents(std::vector<InputEvent>& out);
    int width() const;
    int height() const;
    // Asks for a new size in points; the change arrives as a Resized input event.
    void setSize(int width, int height);
    // The framebuffer in pixels (larger than the window on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    void swapBuffers();
    void setHandCursor(bool hand);
    // Frames per second of the screen the window is on; 60 when unknown.
    int refreshRate() const;
    // False while the window is hidden or minimised: nothing drawn then can be seen.
    bool isShowing() const;
    // Whether the window system asked for the window's picture again since the
    // last call (it was uncovered or shown and may have lost what it showed).
    bool takeExposed();
    // How many frames ago the back buffer's contents were presented, as the
    // next frame finds them: 1 when the buffer survives the swap, 0 when they
    // are unknown (the frame must fill all of it).
    int backBufferAge() const;
    void setTitle(const std::string& title);
    // The window system's own error message box over this window, with an OK
    // button; returns once the user closed it (false when none could be shown).
    // It needs nothing of the game's art.
    bool showErrorMessage(const std::string& title, const std::string& text);
    // Typed text arrives as TextInput while this is on (the default).
    void setTextInput(bool on);

    // Puts input on the window system's own queue, so that it reaches the game through
    // the same mapping as a real mouse or keyboard (scripted runs use this). Points
    // are window points; `postKey` takes a code as `pollEvents` reports it and answers
    // false when no key of the keyboard gives that code.
    void postPointer(bool down, float x, float y);
    bool postKey(uint32_t keyCode, bool down);
    // How many presses (mouse button or key) from outside the program have been let
    // go so far: the releases read from the queue less those `post…` put there.
    // Counts right between frames, once the queue has been read.
    long outsideReleases() const { return polledReleases_ - postedReleases_; }

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    long polledReleases_ = 0, postedReleases_ = 0;
};

}  // namespace display
