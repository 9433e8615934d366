// The editable text field of a clip, driven as a player drives it: a click and
// keys pushed into the window's own event queue, mapped by the window, and
// delivered by the display host.
#include <gtest/gtest.h>

#include <SDL.h>

#include "../display/TestFont.h"
#include "anim/ClipParts.h"
#include "display/DisplayHost.h"
#include "display/Stage.h"
#include "runtime/Clock.h"

namespace {

// Declared ahead of its definition because pushKey and type take a Window before it is complete;
// they reach its step() through stepWindow, which is defined once the struct is known.
struct Window;
void stepWindow(Window& w);

// One key as SDL delivers it; the window reads the modifiers when it polls,
// so each key is taken in before the next one changes them.
void pushKey(Window& w, SDL_Keycode key, const char* typed = nullptr, SDL_Keymod mod = KMOD_NONE) {
    // Pushing an event does not change SDL's own modifier state, so it is set by hand as well as
    // written into the event.
    SDL_SetModState(mod);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = key;
    down.key.keysym.mod = Uint16(mod);
    SDL_PushEvent(&down);
    // SDL reports characters in a text event apart from the key press. Keys such as Home or
    // Backspace pass no text and send only the press and the release.
    if (typed) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        SDL_strlcpy(text.text.text, typed, sizeof text.text.text);
        SDL_PushEvent(&text);
    }
    // Copied from the press, so the release carries the same key and modifiers.
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    SDL_PushEvent(&up);
    stepWindow(w);
    // The modifier state is global to SDL; left set, Shift or Ctrl would still seem held at the
    // next click or key.
    SDL_SetModState(KMOD_NONE);
}

// Sends one full press per byte and steps the window after each, so text must be made of one-byte
// characters.
void type(Window& w, const std::string& text) {
    for (char c : text) {
        const char typed[2] = {c, 0};
        pushKey(w, SDL_Keycode(c), typed);
    }
}

// A window of 400 by 300 with its own hand-driven clock. The clock is declared before the host
// made from it, so it is destroyed after it. The host is null when no window can be created, and
// each test must check that before using it.
struct Window {
    runtime::ManualClock clock;
    std::unique_ptr<display::DisplayHost> host;
    Window() {
        display::DisplayHostOptions options;
        options.window.width = 400;
        options.window.height = 300;
        options.window.vsync = false;
        std::string error;
        host = display::DisplayHost::create(options, clock, &error);
        display::BitmapFont::registerFont("blocks", display::testing::testFont());
    }
    ~Window() {
        SDL_SetModState(KMOD_NONE);
        // The font is registered under a name in a static registry, so it has to be taken out
        // again when the test ends.
        display::BitmapFont::unregisterFont("blocks");
    }
    void step() {
        // Time moves only here, by the same amount each step, so the outcome does not depend on
        // the speed of the machine.
        clock.advance(16);
        host->step();
    }
    // A click at a point of the stage, through the window's mouse events.
    void click(float x, float y) {
        // Mouse events are in window coordinates while the tests think in stage coordinates; the
        // converted point is cut to whole pixels.
        const display::Point at = host->stageToWindow(x, y);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
        SDL_PushEvent(&e);
        step();
        // The same event is reused, so the release falls on the point of the press, one step
        // later.
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        step();
    }
};

void stepWindow(Window& w) { w.step(); }

// Adds a field covering x 50 to 250 and y 40 to 70, so a click at (70, 50) lands inside it. The
// character set and the limit of 8 are there to be tried by typing.
std::shared_ptr<anim::ClipTextField> fieldOn(display::Stage& stage, bool editable, bool selectable,
                                            const std::string& text = "hello") {
    anim::TextFieldSettings settings;
    settings.width = 200;
    settings.height = 30;
    settings.text = text;
    settings.editable = editable;
    settings.selectable = selectable;
    settings.restrict = "a-z ";
    settings.maxChars = 8;
    settings.format.font = "blocks";
    settings.format.size = 10;
    settings.format.color = 0x112233;
    auto field = std::make_shared<anim::ClipTextField>(settings, 1, 1);
    field->setX(50);
    field->setY(40);
    stage.addChild(field);
    return field;
}

}  // namespace

TEST(EditableClipTextField, ClickFocusesAndWindowKeysEditWithCaretAndSelection) {
    Window w;
    if (!w.host) GTEST_SKIP() << "no window";
    auto field = fieldOn(w.host->stage(), true, false);
    ASSERT_NE(field->input(), nullptr);
    EXPECT_FALSE(field->input()->hasFocus());
    w.step();  // shown once, as the player sees it before clicking
    w.click(70, 50);
    ASSERT_TRUE(field->input()->hasFocus());
    EXPECT_EQ(field->input()->textFormat.color, 0x112233u) << "drawn in the field's own format";

    struct Step {
        const char* what;
        std::function<void(Window&)> press;
        std::string text, selected;
        std::size_t caret;
    };
    // The steps run in order on one field, each starting from what the last one left. Typing "j"
    // over the selected "he" of "hello" gives "jllo"; later "abc defghij", 11 characters, is cut
    // to 8.
    const std::vector<Step> steps{
        {"caret at the end after the click", [](Window&) {}, "hello", "", 5},
        {"home, then shift+right twice", [](Window& w) { pushKey(w, SDLK_HOME); pushKey(w, SDLK_RIGHT, nullptr, KMOD_LSHIFT); pushKey(w, SDLK_RIGHT, nullptr, KMOD_LSHIFT); },
         "hello", "he", 2},
        {"typing replaces the selection", [](Window& w) { type(w, "j"); }, "jllo", "", 1},
        {"right without shift moves the caret", [](Window& w) { pushKey(w, SDLK_RIGHT); }, "jllo", "", 2},
        {"shift+end selects to the end", [](Window& w) { pushKey(w, SDLK_END, nullptr, KMOD_LSHIFT); }, "jllo", "lo", 4},
        {"backspace removes the selection", [](Window& w) { pushKey(w, SDLK_BACKSPACE); }, "jl", "", 2},
        {"refused characters never enter", [](Window& w) { type(w, "A1!"); }, "jl", "", 2},
        {"ctrl+a selects everything", [](Window& w) { pushKey(w, SDLK_a, nullptr, KMOD_LCTRL); }, "jl", "jl", 2},
        {"typing over everything, cut at the limit", [](Window& w) { type(w, "abc defghij"); }, "abc defg", "", 8},
        {"home, then delete removes one", [](Window& w) { pushKey(w, SDLK_HOME); pushKey(w, SDLK_DELETE); }, "bc defg", "", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.press(w);
        w.step();
        const ui::TextEditing& editing = field->input()->editing();
        EXPECT_EQ(field->text(), s.text) << "what is typed becomes the field's text";
        EXPECT_EQ(editing.selectedText(), s.selected);
        EXPECT_EQ(editing.caret(), s.caret);
        EXPECT_TRUE(field->input()->caret()->visible());
        // The highlight shows only while something is selected, whereas the caret is expected in
        // every step.
        EXPECT_EQ(field->input()->selection()->visible(), !s.selected.empty());
    }
    // The caret stands after the text before it, inside the field.
    const float caretX = field->input()->caret()->x();
    // The last step left the caret at 0 in "bc defg", so End has to move it right, yet not past
    // the field's width of 200.
    pushKey(w, SDLK_END);
    EXPECT_GT(field->input()->caret()->x(), caretX);
    EXPECT_LE(field->input()->caret()->x(), 200.0f);
    // The program's own text goes in as it is.
    field->setText("set by code");
    // These 11 characters exceed the limit of 8, which binds typing but not setText.
    EXPECT_EQ(field->input()->text(), "set by code");
}

TEST(EditableClipTextField, SelectableOnlyAndPlainFields) {
    Window w;
    if (!w.host) GTEST_SKIP() << "no window";
    auto selectable = fieldOn(w.host->stage(), false, true, "read me");
    auto plain = fieldOn(w.host->stage(), false, false, "just text");
    // Moved down to y 150 to 180, so that the click at y 160 hits this field and the one at y 50
    // hits the other.
    plain->setY(150);
    EXPECT_EQ(plain->input(), nullptr) << "a field that only shows text has no editor";
    ASSERT_NE(selectable->input(), nullptr);

    w.step();
    w.click(70, 50);
    ASSERT_TRUE(selectable->input()->hasFocus());
    pushKey(w, SDLK_a, nullptr, KMOD_LCTRL);
    type(w, "xyz");
    pushKey(w, SDLK_BACKSPACE);
    // Everything was selected when the letters and Backspace arrived, so an editable field would
    // have lost its text here.
    EXPECT_EQ(selectable->text(), "read me") << "selectable, not editable";
    EXPECT_EQ(selectable->input()->editing().selectedText(), "read me");

    w.click(70, 160);
    type(w, "abc");
    EXPECT_EQ(plain->text(), "just text") << "a click on a plain field gives it no keys";
}
