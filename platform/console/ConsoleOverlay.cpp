/*
 * Shows a console as a dark band with log text and an input line, and passes typed lines to
 * Console::execute. Both install functions build an overlay only when VELKARO_CONSOLE_OVERLAY is
 * defined, and only install ties it to a key. A new log line arrives through onLine and rebuilds
 * the text if the overlay is visible; show() rebuilds it to catch up on lines logged while hidden.
 * The overlay keeps a plain reference to the console, which must outlive it.
 */
#include "console/ConsoleOverlay.h"

#include "display/KeyboardEvent.h"
#include "display/Stage.h"

namespace console {

std::shared_ptr<ConsoleOverlay> ConsoleOverlay::install(display::Stage& stage, Console& console,
                                                        const std::string& fontName) {
#ifdef VELKARO_CONSOLE_OVERLAY
    auto overlay = std::make_shared<ConsoleOverlay>(console, stage.stageWidth(), stage.stageHeight() / 2, fontName);
    stage.addChild(overlay);
    std::weak_ptr<ConsoleOverlay> weak = overlay;
    // The listener holds a weak pointer, so it does not keep the overlay alive and does nothing
    // once the overlay is gone.
    stage.addEventListener(display::DisplayEvent::KEY_DOWN, [weak](runtime::Event& e) {
        auto o = weak.lock();
        if (!o) return;
        auto& k = static_cast<display::KeyboardEvent&>(e);
        // The key itself; the character it also types (key code 0) is not a second press.
        if (k.keyCode() == TOGGLE_KEY) o->toggle();
    });
    return overlay;
#else
    (void)stage;
    (void)console;
    (void)fontName;
    return nullptr;
#endif
}

std::shared_ptr<ConsoleOverlay> ConsoleOverlay::installAt(display::Stage& stage, Console& console, const std::string& fontName,
                                                          Place place) {
#ifdef VELKARO_CONSOLE_OVERLAY
    auto overlay = std::make_shared<ConsoleOverlay>(console, place.width, place.height, fontName);
    overlay->setX(place.x);
    overlay->setY(place.y);
    stage.addChild(overlay);
    return overlay;
#else
    (void)stage;
    (void)console;
    (void)fontName;
    (void)place;
    return nullptr;
#endif
}

ConsoleOverlay::ConsoleOverlay(Console& console, float width, float height, const std::string& fontName)
    : console_(console) {
    band_ = std::make_shared<display::Quad>(width, height, 0x000000);
    band_->setAlpha(0.75f);
    addChild(band_);
    display::TextFormat format;
    format.font = fontName;
    format.size = 14;
    format.color = 0xE0E0E0;
    // Bottom alignment keeps the newest line next to the input line, even when few lines are
    // there.
    format.verticalAlign = display::VAlign::Bottom;
    log_ = std::make_shared<display::TextField>(width - 8, height - 32, "", format);
    log_->setX(4);
    log_->setY(2);
    log_->setTouchable(false);
    addChild(log_);
    input_ = std::make_shared<ui::TextInput>();
    input_->setSize(width - 8, 24);
    input_->setX(4);
    input_->setY(height - 28);
    input_->setRestrict("^`");  // the key that hides the console is never typed
    input_->textFormat.font = fontName;
    input_->textFormat.size = 14;
    input_->textFormat.color = 0xFFFFFF;
    input_->prompt = "command (help)";
    input_->addEventListener(ui::TextInput::ENTER, [this](runtime::Event&) { submit(); });
    addChild(input_);
    setVisible(false);
    // Takes the console's single onLine slot, replacing any listener set before. Lines logged
    // while hidden cost no text rebuild.
    console_.onLine = [this](const LogLine&) {
        if (isShown()) refresh();
    };
}

// The callback captured this, so it must not stay behind in the console.
ConsoleOverlay::~ConsoleOverlay() { console_.onLine = nullptr; }

void ConsoleOverlay::toggle() {
    if (isShown()) hide();
    else show();
}

void ConsoleOverlay::show() {
    setVisible(true);
    if (parent()) parent()->addChild(sharedSelf());  // on top of everything
    refresh();
    input_->setFocus();
}

void ConsoleOverlay::hide() {
    setVisible(false);
    input_->clearFocus();
}

void ConsoleOverlay::submit() {
    std::string line = input_->text();
    // Emptied before the command runs, so text that a command puts into the input line is kept.
    input_->setText("");
    if (!line.empty()) console_.execute(line);
    // Needed for "clear": it empties the log without calling onLine and its empty answer is not
    // logged, so the old text would stay on screen.
    refresh();
}

void ConsoleOverlay::refresh() {
    auto lines = console_.lines();
    // The comparison keeps the unsigned subtraction from wrapping. With 20 lines and 14 shown, it
    // starts at index 6.
    std::size_t from = lines.size() > linesShown ? lines.size() - linesShown : 0;
    std::string text;
    for (std::size_t i = from; i < lines.size(); ++i) {
        const LogLine& l = lines[i];
        if (!text.empty()) text += "\n";
        // A warning on "net" with text "slow" and data "120ms" reads "[net] warning: slow 120ms";
        // an info line carries no severity word.
        text += "[" + l.channel + "] " + (l.severity == Severity::Info ? "" : std::string(severityName(l.severity)) + ": ") +
                l.text + (l.data.empty() ? "" : " " + l.data);
    }
    log_->setText(text);
}

}  // namespace console
