#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "console/Console.h"
#include "console/ConsoleOverlay.h"
#include "core/bug_tracker/BugTracker.h"
#include "core/services/ContextMenuConfigurator.h"
#include "display/DisplayHost.h"

namespace game {

// The document class of the web build, which runs in a social network's page:
// error reporting first (the bug tracker, always under the build's application
// name), then, only in a debug build configuration, the debug console, hidden
// until Shift+C is let go; then the application hub, and last the right-click
// menu's two entries, the version and the link to the game's community. Unlike
// the mobile class it handles no key of its own: the page's back is the
// browser's.
class Main {
public:
    // The console's key: C, toggling on its key-up with Shift held.
    static constexpr uint32_t CONSOLE_KEY = 67;
    static constexpr float CONSOLE_X = 10, CONSOLE_Y = 450, CONSOLE_WIDTH = 850, CONSOLE_HEIGHT = 200;

    explicit Main(display::DisplayHost& host, App::LaunchParameters launchParameters = {});
    ~Main();

    // Reports an uncaught error with the last 100 log lines, then logs it (as the mobile class does).
    static void reportError(const std::exception& error);
    static void uncaughtErrorHandler(std::exception_ptr error);

    App& app() { return *app_; }
    // The debug console on screen, or null (not a debug configuration, or a release build).
    console::ConsoleOverlay* consoleOverlay() const { return consoleOverlay_.get(); }
    // Whether the bug tracker stood when the console was made (it comes first).
    bool trackerBeforeConsole() const { return trackerBeforeConsole_; }

private:
    void openConsole();
    void addContextMenu();
    void tearDown();

    // Hands the menu's entries to the page, which shows them on a right-click.
    class PageMenu final : public IContextMenuOwner {
    public:
        void setContextMenu(const std::vector<std::shared_ptr<const ContextMenuItemData>>& items) override;
    };

    display::DisplayHost& host_;
    std::unique_ptr<BugTracker> bugTracker_;
    std::unique_ptr<console::Console> console_;
    std::shared_ptr<console::ConsoleOverlay> consoleOverlay_;
    std::unique_ptr<App> app_;
    PageMenu menu_;
    runtime::ListenerId keyListener_ = 0;
    bool trackerBeforeConsole_ = false;
};

}  // namespace game
