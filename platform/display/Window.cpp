/*
 * Opens an SDL window with an OpenGL ES 2 context, turns SDL events into `InputEvent`s and
 * presents finished frames. `Window::create` makes the context current before it starts the two
 * EGL helpers, which look up the current display. After that, `swapBuffers` paces the driver and
 * `backBufferAge` tells how much of an older picture can be reused. Posted input goes into SDL's
 * own queue and returns through `pollEvents` like real input, with releases counted on both sides.
 */
#include "display/Window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "display/KeyboardEvent.h"

namespace display {

// Keeps at most two frames queued in the GL driver: after each swap it waits for
// the frame before the last one. A software rasteriser with no display to pace it
// (headless runs) otherwise takes frames faster than it draws them and holds every
// unfinished one in memory. Through EGL's fence syncs, where the context has them.
class FramePacer {
public:
    // Needs a current context. The functions are looked up at run time, so a system without EGL or
    // without the extension simply leaves the pacer off.
    void start() {
        auto getDisplay = reinterpret_cast<PFNEGLGETCURRENTDISPLAYPROC>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
        auto queryString = reinterpret_cast<PFNEGLQUERYSTRINGPROC>(SDL_GL_GetProcAddress("eglQueryString"));
        if (!getDisplay || !queryString) return;
        EGLDisplay display = getDisplay();
        if (display == EGL_NO_DISPLAY) return;
        const char* extensions = queryString(display, EGL_EXTENSIONS);
        if (!extensions || !std::strstr(extensions, "EGL_KHR_fence_sync")) return;
        create_ = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(SDL_GL_GetProcAddress("eglCreateSyncKHR"));
        wait_ = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(SDL_GL_GetProcAddress("eglClientWaitSyncKHR"));
        destroy_ = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(SDL_GL_GetProcAddress("eglDestroySyncKHR"));
        // Set last and only with all three functions at hand, since a non-null `display_` is what
        // lets `swapped` and `stop` call them.
        if (create_ && wait_ && destroy_) display_ = display;
    }
    // After a swap: marks the frame just queued, then waits for the one before it.
    void swapped() {
        if (!display_) return;
        // The first swap only leaves a fence; the second waits for fence 1, the third for fence 2.
        // The flush flag on the wait sends pending commands to the driver, without which the fence
        // might not be reached.
        EGLSyncKHR fence = create_(display_, EGL_SYNC_FENCE_KHR, nullptr);
        if (previous_ != EGL_NO_SYNC_KHR) {
            // A second at most: a stuck driver slows the game, it never hangs it.
            wait_(display_, previous_, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, 1000000000ull);
            // Each fence is destroyed once, either here after its wait or in `stop`.
            destroy_(display_, previous_);
        }
        // If no fence could be made, this stores the empty value and the next swap skips its wait.
        previous_ = fence;
    }
    void stop() {
        // Must run while the display is still usable, which is why `~Window` calls it before
        // deleting the context. Clearing both fields makes a second call do nothing.
        if (display_ && previous_ != EGL_NO_SYNC_KHR) destroy_(display_, previous_);
        previous_ = EGL_NO_SYNC_KHR;
        display_ = nullptr;
    }
    bool active() const { return display_ != nullptr; }

private:
    // Null means pacing is off.
    EGLDisplay display_ = nullptr;
    EGLSyncKHR previous_ = EGL_NO_SYNC_KHR;
    PFNEGLCREATESYNCKHRPROC create_ = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait_ = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy_ = nullptr;
};

// What the window's back buffer still holds when a frame starts, so that a
// frame changing a little of the picture needs to put only that much into it.
// Where the driver tells the buffer's age (EGL_EXT_buffer_age), that; else,
// where the surface can keep its back buffer across the swap, it is asked to;
// a surface that is only ever an offscreen buffer (headless runs) is never
// swapped out, its one buffer holds what was drawn last.
class BackBuffer {
public:
    // Tries the ways in order of preference and stops at the first that applies. Any missing
    // function or failed query leaves both flags false, and `age` then reports 0. Needs the
    // window's context to be current.
    void start() {
        auto getDisplay = reinterpret_cast<PFNEGLGETCURRENTDISPLAYPROC>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
        auto getSurface = reinterpret_cast<PFNEGLGETCURRENTSURFACEPROC>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
        auto queryString = reinterpret_cast<PFNEGLQUERYSTRINGPROC>(SDL_GL_GetProcAddress("eglQueryString"));
        auto chooseConfig = reinterpret_cast<PFNEGLCHOOSECONFIGPROC>(SDL_GL_GetProcAddress("eglChooseConfig"));
        auto configAttrib = reinterpret_cast<PFNEGLGETCONFIGATTRIBPROC>(SDL_GL_GetProcAddress("eglGetConfigAttrib"));
        auto surfaceAttrib = reinterpret_cast<PFNEGLSURFACEATTRIBPROC>(SDL_GL_GetProcAddress("eglSurfaceAttrib"));
        query_ = reinterpret_cast<PFNEGLQUERYSURFACEPROC>(SDL_GL_GetProcAddress("eglQuerySurface"));
        if (!getDisplay || !getSurface || !queryString || !chooseConfig || !configAttrib || !surfaceAttrib || !query_)
            return;
        display_ = getDisplay();
        surface_ = getSurface(EGL_DRAW);
        if (display_ == EGL_NO_DISPLAY || surface_ == EGL_NO_SURFACE) return;
        const char* extensions = queryString(display_, EGL_EXTENSIONS);
        if (extensions && std::strstr(extensions, "EGL_EXT_buffer_age")) {
            // Just the ability is noted here; the age itself can differ from frame to frame, so
            // `age` asks for it each time.
            withAge_ = true;
            return;
        }
        // A surface reveals only the id of its configuration, so the configuration is looked up by
        // that id before its surface types can be read.
        EGLint id = 0, count = 0, type = 0;
        EGLConfig config = nullptr;
        if (!query_(display_, surface_, EGL_CONFIG_ID, &id)) return;
        const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
        if (!chooseConfig(display_, byId, &config, 1, &count) || count != 1) return;
        if (!configAttrib(display_, config, EGL_SURFACE_TYPE, &type)) return;
        // The configuration supports offscreen buffers but no windows, so the surface cannot be a
        // window's.
        if (!(type & EGL_WINDOW_BIT) && (type & EGL_PBUFFER_BIT)) {
            kept_ = true;
            return;
        }
        EGLint behaviour = 0;
        // The setting is read back after the request, so `kept_` follows what the surface reports
        // rather than what was asked.
        if ((type & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) &&
            surfaceAttrib(display_, surface_, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
            query_(display_, surface_, EGL_SWAP_BEHAVIOR, &behaviour))
            kept_ = behaviour == EGL_BUFFER_PRESERVED;
    }
    // How many frames old the buffer's contents are. 1 means it holds the last frame; 2 means the
    // changes of the last two frames are to be drawn again; 0 means the contents are unknown and
    // the whole picture is needed. A failed query counts as 0.
    int age() const {
        if (withAge_) {
            EGLint age = 0;
            return query_(display_, surface_, EGL_BUFFER_AGE_EXT, &age) ? age : 0;
        }
        return kept_ ? 1 : 0;
    }

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLSurface surface_ = EGL_NO_SURFACE;
    PFNEGLQUERYSURFACEPROC query_ = nullptr;
    bool withAge_ = false;
    bool kept_ = false;
};

// The native handles and the state tied to them. `~Window` releases the handles in an order that
// matters.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    FramePacer pacer;
    BackBuffer backBuffer;
    // Both cursors stay null until the shape first changes.
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    // The shape last asked for, so repeated requests cost nothing.
    bool handShown = false;
    // Set by `pollEvents` when the window's contents need showing again, and held until
    // `takeExposed` clears it.
    bool exposed = false;
};

// The GPU driver keeps some allocations for the life of the process, and so does the
// message bus library video opens on a desktop (it stays up: see ~Window). Their
// libraries stay loaded until the process ends (see Window::create and ~Window), so
// a leak checker can still name them, and leaves them out.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its exact name, hence the C linkage. Each line is a
    // pattern, and a leak whose stack matches one is left out of the report.
    return "leak:libEGL\nleak:libGLESv2\nleak:libGLX\nleak:libgallium\nleak:_dri.so\nleak:libLLVM\n"
           "leak:libglapi\nleak:libexpat\nleak:libdrm\nleak:libdbus\n";
}

namespace {
// Maps an SDL key to the code used in key events, or 0 when it has none. `postKey` searches
// through this same function, so a change here changes both directions.
uint32_t keyCodeOf(SDL_Keycode k) {
    // SDL names letter keys by their lower-case character, while the codes use the capitals: the C
    // key gives 'A' + 2, which is 67, with or without Shift.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<uint32_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<uint32_t>('0' + (k - SDLK_0));
    // The function keys are consecutive on both sides, so F3 becomes F1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12) return Keyboard::F1 + static_cast<uint32_t>(k - SDLK_F1);
    switch (k) {
        case SDLK_ESCAPE:
        // Escape on a keyboard and the Back button of a phone share one code, so listeners handle
        // both alike.
        case SDLK_AC_BACK: return Keyboard::BACK;
        case SDLK_MENU: return Keyboard::MENU;
        case SDLK_BACKSPACE: return Keyboard::BACKSPACE;
        case SDLK_TAB: return Keyboard::TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Keyboard::ENTER;
        case SDLK_SPACE: return Keyboard::SPACE;
        case SDLK_LEFT: return Keyboard::LEFT;
        case SDLK_UP: return Keyboard::UP;
        case SDLK_RIGHT: return Keyboard::RIGHT;
        case SDLK_DOWN: return Keyboard::DOWN;
        case SDLK_DELETE: return Keyboard::DELETE_KEY;
        case SDLK_HOME: return Keyboard::HOME;
        case SDLK_END: return Keyboard::END;
        case SDLK_PAGEUP: return Keyboard::PAGE_UP;
        case SDLK_PAGEDOWN: return Keyboard::PAGE_DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Keyboard::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Keyboard::CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return Keyboard::ALT;
        // Punctuation takes the codes of the classic key table.
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_SLASH: return 191;
        case SDLK_BACKQUOTE: return Keyboard::BACKQUOTE;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_QUOTE: return 222;
        // Other ASCII keys keep their character value. Keys outside that range, such as the keypad
        // digits, give 0.
        default: return k < 128 ? static_cast<uint32_t>(k) : 0;
    }
}
}  // namespace

// Returns null on failure, with the reason in `error` if one was passed. Each failure after the
// start of video undoes the steps before it, in reverse order.
std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    // A driver named in the environment is a deliberate choice, so the check is skipped, even for
    // one that shows nothing.
    if (options.requireDisplay && !std::getenv("SDL_VIDEODRIVER")) {
        // Without a display the library falls back to a driver that shows nothing,
        // and the game would run for ever with no window.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string name = driver ? driver : "";
        if (name.empty() || name == "offscreen" || name == "dummy") {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            if (error) *error = "no display to open a window on (DISPLAY is not set); --headless runs the game offscreen";
            return nullptr;
        }
    }
    // Hints and attributes take effect when the window and context are made, so they all come
    // before that. This one asks SDL for the native OpenGL ES library.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Stops SDL from repeating a finger as a mouse and a mouse as a finger; otherwise one press
    // would arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // One extra hold on the GL library for the life of the process: windows come and
    // go (tests, screenshots) without unloading and reloading the driver each time.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLoaded;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        if (error) *error = std::string("cannot make an OpenGL ES 2 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The swap interval and both helpers act on the current context, so this has to come before
    // them.
    SDL_GL_MakeCurrent(window, context);
    // With 1 a swap waits for the display's refresh, with 0 it does not.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    std::unique_ptr<Window> result(new Window());
    result->impl_ = std::make_unique<Impl>();
    result->impl_->window = window;
    result->impl_->context = context;
    result->impl_->pacer.start();
    result->impl_->backBuffer.start();
    return result;
}

// Fences and context go before the window they were made for, and the pacer stops while its
// context still exists.
Window::~Window() {
    if (!impl_) return;
    if (impl_->hand) SDL_FreeCursor(impl_->hand);
    if (impl_->arrow) SDL_FreeCursor(impl_->arrow);
    impl_->pacer.stop();
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    // Video is not shut down: unloading the GPU driver and loading it again for the
    // next window is slow, and the process ends soon after its last window anyway.
}

// Sizes below 1 are raised to 1, as SDL refuses a window without an area.
void Window::setSize(int width, int height) { SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height)); }

// Empties SDL's queue, appending to `out` without clearing it. In the switch, `break` passes an
// event on and `continue` drops it.
void Window::pollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    // Read once for the whole batch and at least 1, these scale the finger positions below.
    const float w = static_cast<float>(std::max(1, width())), h = static_cast<float>(std::max(1, height()));
    while (SDL_PollEvent(&e)) {
        InputEvent in;
        // The modifiers are those in force when the event is read here, not ones stored with it.
        const SDL_Keymod mod = SDL_GetModState();
        in.shift = mod & KMOD_SHIFT;
        in.ctrl = mod & KMOD_CTRL;
        in.alt = mod & KMOD_ALT;
        switch (e.type) {
            case SDL_QUIT: in.type = InputEvent::Type::Quit; break;
            case SDL_WINDOWEVENT:
                // Sent for a resize by the user as well as one made through `setSize`.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    in.type = InputEvent::Type::Resized;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    in.type = InputEvent::Type::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    // Not an input event: it is kept aside for `takeExposed`, and several of them
                    // before a call merge into one.
                    impl_->exposed = true;
                    continue;
                } else {
                    continue;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Presses made up from fingers are skipped, as the finger events below deliver
                // them. Other buttons are ignored.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
                in.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
                in.x = static_cast<float>(e.button.x);
                in.y = static_cast<float>(e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                in.type = InputEvent::Type::PointerMove;
                // Tells a drag with the left button held from plain hovering.
                in.pressed = e.motion.state & SDL_BUTTON_LMASK;
                in.x = static_cast<float>(e.motion.x);
                in.y = static_cast<float>(e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                in.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                   : InputEvent::Type::PointerMove;
                in.pressed = true;
                // The added 1 keeps fingers apart from the mouse, which has id 0: finger 0 becomes
                // pointer 1, and finger 65535 becomes 65536.
                in.pointerId = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
                // SDL gives finger positions as a fraction of the window, so 0.5 in a window 800
                // wide becomes 400.
                in.x = e.tfinger.x * w;
                in.y = e.tfinger.y * h;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                in.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                in.keyCode = keyCodeOf(e.key.keysym.sym);
                // Printable characters come as TextInput; keys that edit carry their control character.
                if (in.keyCode == Keyboard::ENTER || in.keyCode == Keyboard::BACKSPACE || in.keyCode == Keyboard::TAB)
                    in.charCode = in.keyCode;
                break;
            case SDL_TEXTINPUT:
                in.type = InputEvent::Type::TextInput;
                in.text = e.text.text;
                break;
            default: continue;
        }
        // The counterpart of `postedReleases_`, covering the two kinds of release that
        // `postPointer` and `postKey` create. Finger releases stay out, and releases by a real
        // user count too.
        if (in.type == InputEvent::Type::KeyUp || (in.type == InputEvent::Type::PointerUp && in.pointerId == 0))
            ++polledReleases_;
        out.push_back(in);
    }
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}
// The size in pixels, which can exceed `width()` on a high-density display: a window 800 wide may
// have 1600 pixels to draw on.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

// Plays a mouse press or release at a window position. A motion event goes first, so the pointer
// is already there when the button changes. Coordinates lose their fraction: 12.7 becomes 12.
void Window::postPointer(bool down, float x, float y) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = SDL_GetWindowID(impl_->window);
    move.motion.x = static_cast<Sint32>(x);
    move.motion.y = static_cast<Sint32>(y);
    // The button state from before the change: a press is led by a hover, a release by a drag.
    move.motion.state = down ? 0 : SDL_BUTTON_LMASK;
    SDL_PushEvent(&move);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = move.motion.windowID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = move.motion.x;
    e.button.y = move.motion.y;
    // Counted only when SDL accepted the event, since a filtered or refused one never reaches
    // `pollEvents`.
    if (SDL_PushEvent(&e) == 1 && !down) ++postedReleases_;
}

// Queues a press or release of the key with this code. False means that no key has the code; a
// true result does not promise that SDL took the event.
bool Window::postKey(uint32_t keyCode, bool down) {
    // The first key whose code is the one asked for; the table runs over every key
    // `keyCodeOf` names.
    static const SDL_Keycode kSpecial[] = {
        SDLK_ESCAPE, SDLK_MENU, SDLK_BACKSPACE, SDLK_TAB, SDLK_RETURN, SDLK_SPACE, SDLK_LEFT, SDLK_UP, SDLK_RIGHT,
        SDLK_DOWN, SDLK_DELETE, SDLK_HOME, SDLK_END, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT,
        SDLK_SEMICOLON, SDLK_EQUALS, SDLK_COMMA, SDLK_MINUS, SDLK_PERIOD, SDLK_SLASH, SDLK_BACKQUOTE,
        SDLK_LEFTBRACKET, SDLK_BACKSLASH, SDLK_RIGHTBRACKET, SDLK_QUOTE};
    SDL_Keycode sym = SDLK_UNKNOWN;
    // Compares through `keyCodeOf`, so the codes are written down once. Code 67 matches nothing
    // here and is found in the letter loop at the C key. The later loops run only while no key has
    // been found.
    for (SDL_Keycode k : kSpecial)
        if (keyCodeOf(k) == keyCode) sym = k;
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z && sym == SDLK_UNKNOWN; ++k)
        if (keyCodeOf(k) == keyCode) sym = k;
    for (SDL_Keycode k = SDLK_0; k <= SDLK_9 && sym == SDLK_UNKNOWN; ++k)
        if (keyCodeOf(k) == keyCode) sym = k;
    for (SDL_Keycode k = SDLK_F1; k <= SDLK_F12 && sym == SDLK_UNKNOWN; ++k)
        if (keyCodeOf(k) == keyCode) sym = k;
    if (sym == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(impl_->window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    // The scancode follows the current keyboard layout, so the event carries both names of the key
    // as a real one does.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    if (SDL_PushEvent(&e) == 1 && !down) ++postedReleases_;
    return true;
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
    // Comes after the swap so that the fence covers the frame just handed over; this call may wait
    // for the frame before it.
    impl_->pacer.swapped();
}

void Window::setHandCursor(bool hand) {
    // Lets callers ask on every pointer move without touching SDL.
    if (hand == impl_->handShown) return;
    impl_->handShown = hand;
    // Made on first use and kept for later changes; `~Window` frees them.
    if (!impl_->hand) impl_->hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (!impl_->arrow) impl_->arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    SDL_SetCursor(hand ? impl_->hand : impl_->arrow);
}

// The rate of the display the window is on, or 60 when that display cannot be found or reports no
// rate.
int Window::refreshRate() const {
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(impl_->window);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

bool Window::isShowing() const {
    // Tests only for hidden and minimised, so a window covered by others still counts as showing.
    return (SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

int Window::backBufferAge() const { return impl_->backBuffer.age(); }

// Reading clears the mark, so one exposure is reported to one caller.
bool Window::takeExposed() {
    const bool exposed = impl_->exposed;
    impl_->exposed = false;
    return exposed;
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

bool Window::showErrorMessage(const std::string& title, const std::string& text) {
    // Waits until the user closes the box. The result tells whether it could be shown.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), impl_->window) == 0;
}

// Decides whether typed characters arrive as TextInput events; key presses and releases arrive
// either way.
void Window::setTextInput(bool on) {
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace display
