// The window of the browser build: the page's canvas with a WebGL 1 context,
// and the page's mouse, touch and keyboard input, through emscripten's html5.h.
// Sizes in points are the canvas's CSS pixels; the drawing buffer follows the
// device's pixel ratio so text stays sharp on high-density screens.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "display/KeyboardEvent.h"
#include "display/WebFrames.h"
#include "display/Window.h"

namespace display {

namespace {
constexpr const char* CANVAS = "#canvas";

// Where the canvas lies in the page, so window-wide mouse input is taken relative to it.
EM_JS(void, velkaroCanvasOrigin, (float* x, float* y), {
    var canvas = document.querySelector('#canvas');
    var r = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF32[x >> 2] = r.left;
    HEAPF32[y >> 2] = r.top;
});

EM_JS(void, velkaroSetCursor, (int hand), {
    var canvas = document.querySelector('#canvas');
    if (canvas) canvas.style.cursor = hand ? 'pointer' : 'default';
});

// The page's own alert box with a UTF-8 text.
EM_JS(void, velkaroAlert, (const char* text), { alert(UTF8ToString(text)); });

uint32_t keyCodeOf(unsigned long browserCode) {
    // The browser's key codes are the classic key table the game's codes follow;
    // Escape is the back key, the context-menu key the menu key.
    switch (browserCode) {
        case 27: return Keyboard::BACK;
        case 93: return Keyboard::MENU;
        default: return browserCode < 256 ? static_cast<uint32_t>(browserCode) : 0;
    }
}

// A single character the key types ("a", "é"; not "Enter" or "ArrowLeft").
bool typedText(const EmscriptenKeyboardEvent& e, std::string& text) {
    if (e.ctrlKey || e.metaKey) return false;
    const std::string key = e.key;
    if (key.empty()) return false;
    // One code point: its UTF-8 length follows from its first byte.
    const unsigned char first = static_cast<unsigned char>(key[0]);
    const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    if (key.size() != length || first < 0x20 || first == 0x7F) return false;
    text = key;
    return true;
}
}  // namespace

struct Window::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::vector<InputEvent> queue;
    bool handShown = false;
    bool textInput = true;
    bool mouseDown = false;
    double cssWidth = 0, cssHeight = 0;

    // The canvas's CSS size and its drawing buffer at the device's pixel ratio.
    void fitCanvas() {
        double w = 0, h = 0;
        emscripten_get_element_css_size(CANVAS, &w, &h);
        cssWidth = std::max(1.0, w);
        cssHeight = std::max(1.0, h);
        const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
        emscripten_set_canvas_element_size(CANVAS, int(std::lround(cssWidth * ratio)), int(std::lround(cssHeight * ratio)));
    }

    void push(InputEvent in) {
        queue.push_back(std::move(in));
        wakeWebFrames();
    }

    static void modifiers(InputEvent& in, const EmscriptenMouseEvent& e) {
        in.shift = e.shiftKey;
        in.ctrl = e.ctrlKey;
        in.alt = e.altKey;
    }

    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
        auto* impl = static_cast<Impl*>(self);
        impl->fitCanvas();
        InputEvent in;
        in.type = InputEvent::Type::Resized;
        impl->push(in);
        return EM_FALSE;
    }

    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* impl = static_cast<Impl*>(self);
        // The left button alone, as on the desktop.
        if ((type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) && e->button != 0) return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_MOUSEUP && !impl->mouseDown) return EM_FALSE;
        float originX = 0, originY = 0;
        velkaroCanvasOrigin(&originX, &originY);
        InputEvent in;
        modifiers(in, *e);
        in.x = float(e->clientX) - originX;
        in.y = float(e->clientY) - originY;
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            in.type = InputEvent::Type::PointerDown;
            impl->mouseDown = true;
        } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            in.type = InputEvent::Type::PointerUp;
            impl->mouseDown = false;
        } else {
            in.type = InputEvent::Type::PointerMove;
            in.pressed = impl->mouseDown;
        }
        impl->push(in);
        // A press on the canvas selects no text of the page.
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto* impl = static_cast<Impl*>(self);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            InputEvent in;
            in.type = type == EMSCRIPTEN_EVENT_TOUCHSTART ? InputEvent::Type::PointerDown
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEvent::Type::PointerMove
                                                           : InputEvent::Type::PointerUp;
            in.pressed = true;
            in.pointerId = 1 + static_cast<int>(t.identifier & 0xFFFF);
            in.x = float(t.targetX);
            in.y = float(t.targetY);
            in.shift = e->shiftKey;
            in.ctrl = e->ctrlKey;
            in.alt = e->altKey;
            impl->push(in);
        }
        // Touches on the canvas neither scroll the page nor become mouse clicks.
        return EM_TRUE;
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
        auto* impl = static_cast<Impl*>(self);
        InputEvent in;
        in.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        in.keyCode = keyCodeOf(e->keyCode);
        in.shift = e->shiftKey;
        in.ctrl = e->ctrlKey;
        in.alt = e->altKey;
        if (in.keyCode == Keyboard::ENTER || in.keyCode == Keyboard::BACKSPACE || in.keyCode == Keyboard::TAB)
            in.charCode = in.keyCode;
        impl->push(in);
        // Printable characters come as TextInput after their key, as the desktop's window sends them.
        std::string text;
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && impl->textInput && typedText(*e, text)) {
            InputEvent typed;
            typed.type = InputEvent::Type::TextInput;
            typed.text = text;
            impl->push(typed);
        }
        // Keys that would move the page or leave the canvas stay with the game.
        return in.keyCode == Keyboard::TAB || in.keyCode == Keyboard::BACKSPACE || in.keyCode == Keyboard::SPACE ||
               (in.keyCode >= Keyboard::PAGE_UP && in.keyCode <= Keyboard::DOWN);
    }

    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
        auto* impl = static_cast<Impl*>(self);
        impl->mouseDown = false;
        InputEvent in;
        in.type = InputEvent::Type::FocusLost;
        impl->push(in);
        return EM_FALSE;
    }
};

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The GL backend draws with WebGL 1's own calls and no extension (the ETC1
    // one it looks for goes by another name in WebGL, so a page never uses
    // it), so none is turned on: turning on every one the browser offers cost
    // the start about 14 ms.
    attributes.enableExtensionsByDefault = EM_FALSE;
    // The last frame stays readable (screenshots of the page between frames).
    attributes.preserveDrawingBuffer = EM_TRUE;
    std::unique_ptr<Window> result(new Window());
    result->impl_ = std::make_unique<Impl>();
    Impl* impl = result->impl_.get();
    // Sized first, so that the context makes its drawing buffer once, at the
    // canvas's size, rather than at the default one and again.
    impl->fitCanvas();
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (context <= 0) {
        if (error) *error = "cannot make a WebGL context on the page's canvas (" + std::to_string(context) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    impl->context = context;
    emscripten_set_window_title(options.title.c_str());

    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, Impl::onResize);
    emscripten_set_mousedown_callback(CANVAS, impl, EM_FALSE, Impl::onMouse);
    // Moves and releases outside the canvas still belong to a press that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, Impl::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, Impl::onMouse);
    emscripten_set_touchstart_callback(CANVAS, impl, EM_FALSE, Impl::onTouch);
    emscripten_set_touchmove_callback(CANVAS, impl, EM_FALSE, Impl::onTouch);
    emscripten_set_touchend_callback(CANVAS, impl, EM_FALSE, Impl::onTouch);
    emscripten_set_touchcancel_callback(CANVAS, impl, EM_FALSE, Impl::onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, Impl::onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, Impl::onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl, EM_FALSE, Impl::onBlur);
    return result;
}

Window::~Window() {
    if (!impl_) return;
    // Every callback names this window: none may outlive it.
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(impl_->context);
}

// The page decides the canvas's size; a request to change it is taken as a
// request to look again.
void Window::setSize(int, int) {
    impl_->fitCanvas();
    InputEvent in;
    in.type = InputEvent::Type::Resized;
    impl_->push(in);
}

void Window::pollEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), impl_->queue.begin(), impl_->queue.end());
    impl_->queue.clear();
}

int Window::width() const { return int(std::lround(impl_->cssWidth)); }
int Window::height() const { return int(std::lround(impl_->cssHeight)); }

int Window::drawableWidth() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(CANVAS, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(CANVAS, &w, &h);
    return h;
}

// The browser shows the frame when the frame's callback returns.
void Window::swapBuffers() {}

void Window::setHandCursor(bool hand) {
    if (hand == impl_->handShown) return;
    impl_->handShown = hand;
    velkaroSetCursor(hand ? 1 : 0);
}

int Window::refreshRate() const { return 60; }

void Window::setTitle(const std::string& title) { emscripten_set_window_title(title.c_str()); }

// The browser stops calling frames in a hidden tab by itself.
bool Window::isShowing() const { return true; }

bool Window::takeExposed() { return false; }

// The canvas keeps its drawing buffer (preserveDrawingBuffer): it holds the
// frame drawn last, so a frame copies only what changed since then, and one
// that changed nothing draws nothing (the browser then composes nothing new).
int Window::backBufferAge() const { return 1; }

bool Window::showErrorMessage(const std::string& title, const std::string& text) {
    // The page's own alert box: it needs nothing of the game's art.
    const std::string message = title + "\n\n" + text;
    velkaroAlert(message.c_str());
    return true;
}

void Window::setTextInput(bool on) { impl_->textInput = on; }

// The page's own queue is the one the canvas's callbacks fill: posted input
// takes the same way to the game as a real press.
void Window::postPointer(bool down, float x, float y) {
    InputEvent in;
    in.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    in.x = x;
    in.y = y;
    impl_->mouseDown = down;
    impl_->push(in);
}

bool Window::postKey(uint32_t keyCode, bool down) {
    // The codes a browser key gives (see keyCodeOf).
    if (keyCode == 0 || (keyCode >= 256 && keyCode != Keyboard::BACK && keyCode != Keyboard::MENU)) return false;
    InputEvent in;
    in.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    in.keyCode = keyCode;
    if (keyCode == Keyboard::ENTER || keyCode == Keyboard::BACKSPACE || keyCode == Keyboard::TAB) in.charCode = keyCode;
    impl_->push(in);
    return true;
}

}  // namespace display
