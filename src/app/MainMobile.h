#pragma once

#include <exception>
#include <memory>

#include "app/App.h"
#include "core/bug_tracker/BugTracker.h"
#include "console/Console.h"
#include "console/ConsoleOverlay.h"
#include "display/DisplayHost.h"

namespace game {

// The document class of the desktop build (the stand-in for phones and
// tablets): prepares the stage, installs error reporting and, in debug
// builds, the debug console, then creates the application hub.
class MainMobile {
public:
    static constexpr uint32_t BACK_KEY = 16777238;
    static constexpr uint32_t BACKSPACE_KEY = 8;

    explicit MainMobile(display::DisplayHost& host, App::LaunchParameters launchParameters = {});
    ~MainMobile();

    // Reports an uncaught error with the last 100 log lines, then logs it.
    static void reportError(const std::exception& error);
    // Uncaught errors: only error objects are reported; anything else thrown is ignored.
    static void uncaughtErrorHandler(std::exception_ptr error);

    App& app() { return *app_; }

private:
    void onKeyDown(runtime::Event& event);
    void tearDown();

    display::DisplayHost& host_;
    std::unique_ptr<console::Console> console_;
    std::shared_ptr<console::ConsoleOverlay> consoleOverlay_;
    std::unique_ptr<BugTracker> bugTracker_;
    std::unique_ptr<App> app_;
    runtime::ListenerId keyListener_ = 0;
};

}  // namespace game
