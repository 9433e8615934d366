#include "app/MainMobile.h"

#include "app/Config.h"
#include "core/logger/DebugConsoleLogOutput.h"
#include "core/logger/Log.h"
#include "core/logger/Logger.h"
#include "display/DisplayEvent.h"
#include "display/KeyboardEvent.h"

namespace game {

MainMobile::MainMobile(display::DisplayHost& host, App::LaunchParameters launchParameters) : host_(host) {
    // The program entry has already started the clock of the log (TimeManager).
    Log::app("Loading", "Main added to stage");
    if (Config::isDebug()) {
        console_ = std::make_unique<console::Console>();
        console_->open();
        // The boot art's font: the one font there from the first frame on, with
        // every character a command line can take.
        consoleOverlay_ = console::ConsoleOverlay::install(host_.stage(), *console_, "Preloader");
        Log::consoleOutput(std::make_shared<DebugConsoleLogOutput>());
    }
    try {
        bugTracker_ = std::make_unique<BugTracker>(Config::bugTrackerUrl(), Config::version(), Config::appName(),
                                                   Config::socialNet());
        app_ = std::make_unique<App>(host_, std::move(launchParameters));
        keyListener_ = host_.stage().addEventListener(display::DisplayEvent::KEY_DOWN,
                                                      [this](runtime::Event& event) { onKeyDown(event); });
    } catch (...) {
        // No destructor runs for a half-built document: the overlay and the
        // log output must leave the stage before the console they show dies.
        tearDown();
        throw;
    }
}

MainMobile::~MainMobile() { tearDown(); }

void MainMobile::tearDown() {
    if (keyListener_) host_.stage().removeEventListener(keyListener_);
    keyListener_ = 0;
    app_.reset();
    if (consoleOverlay_) consoleOverlay_->removeFromParent(true);
    consoleOverlay_.reset();
    if (console_) Log::consoleOutput(nullptr);
}

void MainMobile::reportError(const std::exception& error) {
    const std::vector<std::string> lines = Logger::instance().lastLogs(100);
    if (BugTracker* tracker = BugTracker::instance()) tracker->sendError(error, lines);
    Log::e(error);
}

void MainMobile::uncaughtErrorHandler(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        // Not an error object: neither reported nor logged.
    }
}

void MainMobile::onKeyDown(runtime::Event& event) {
    auto& key = static_cast<display::KeyboardEvent&>(event);
    if (key.keyCode() != BACK_KEY && key.keyCode() != BACKSPACE_KEY) return;
    // The back key's default action is always stopped. The exit dialog it
    // opens on Android (on the map, with no dialog open) has no place on the
    // desktop; the key still goes on to the open dialog, which closes on it.
    event.preventDefault();
}

}  // namespace game
