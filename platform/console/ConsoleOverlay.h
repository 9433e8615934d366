#pragma once

#include <memory>
#include <string>

#include "console/Console.h"
#include "display/KeyboardEvent.h"
#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/TextField.h"
#include "ui/TextInput.h"

namespace display {
class Stage;
}

namespace console {

// The console on screen: the latest log lines over a dimmed band at the top
// of the stage and a command line under them. The backquote key shows and
// hides it; Enter runs the typed command. Debug builds only: `install`
// answers null in release builds.
class ConsoleOverlay : public display::Sprite {
public:
    // The key code the window gives the backquote key (the classic key table's).
    static constexpr uint32_t TOGGLE_KEY = display::Keyboard::BACKQUOTE;

    // Puts an overlay for `console` on top of `stage` (hidden until the key).
    static std::shared_ptr<ConsoleOverlay> install(display::Stage& stage, Console& console,
                                                   const std::string& fontName = {});

    // Puts an overlay for `console` on top of `stage` at `place`, hidden; no
    // key of its own shows it, its owner decides which does.
    struct Place {
        float x, y, width, height;
    };
    static std::shared_ptr<ConsoleOverlay> installAt(display::Stage& stage, Console& console, const std::string& fontName,
                                                     Place place);

    ConsoleOverlay(Console& console, float width, float height, const std::string& fontName);
    ~ConsoleOverlay() override;

    void toggle();
    void show();
    void hide();
    bool isShown() const { return visible(); }
    // Runs what the command line holds, then clears it.
    void submit();

    std::size_t linesShown = 14;
    const display::TextField& logField() const { return *log_; }
    ui::TextInput& commandLine() { return *input_; }

private:
    void refresh();
    Console& console_;
    std::shared_ptr<display::Quad> band_;
    std::shared_ptr<display::TextField> log_;
    std::shared_ptr<ui::TextInput> input_;
};

}  // namespace console
