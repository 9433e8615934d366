#include "app/Main.h"

#include "app/Config.h"
#include "app/MainMobile.h"
#include "core/localization/Localization.h"
#include "core/logger/DebugConsoleLogOutput.h"
#include "core/logger/Log.h"
#include "display/DisplayEvent.h"
#include "display/KeyboardEvent.h"
#include "runtime/HostingPage.h"

namespace game {

namespace {
std::string withVersion(std::string text, const std::string& version) {
    const std::string mark = "{0}";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + version.size()))
        text.replace(at, mark.size(), version);
    return text;
}
}  // namespace

Main::Main(display::DisplayHost& host, App::LaunchParameters launchParameters) : host_(host) {
    // The program entry has already started the clock of the log (TimeManager).
    Log::app("Loading", "Main added to stage");
    try {
        bugTracker_ = std::make_unique<BugTracker>(Config::bugTrackerUrl(), Config::version(), Config::appName(),
                                                   Config::socialNet());
        if (Config::isDebug()) openConsole();
        app_ = std::make_unique<App>(host_, std::move(launchParameters));
        addContextMenu();
    } catch (...) {
        // No destructor runs for a half-built document.
        tearDown();
        throw;
    }
}

Main::~Main() { tearDown(); }

void Main::openConsole() {
    trackerBeforeConsole_ = BugTracker::instance() != nullptr;
    console_ = std::make_unique<console::Console>();
    console_->open();
    // The boot art's font: the one font there from the first frame on.
    consoleOverlay_ = console::ConsoleOverlay::installAt(host_.stage(), *console_, "Preloader",
                                                         {CONSOLE_X, CONSOLE_Y, CONSOLE_WIDTH, CONSOLE_HEIGHT});
    Log::consoleOutput(std::make_shared<DebugConsoleLogOutput>());
    if (!consoleOverlay_) return;
    // Hidden at first; Shift+C, as the key is let go, shows and hides it.
    std::weak_ptr<console::ConsoleOverlay> weak = consoleOverlay_;
    keyListener_ = host_.stage().addEventListener(display::DisplayEvent::KEY_UP, [weak](runtime::Event& event) {
        auto overlay = weak.lock();
        auto& key = static_cast<display::KeyboardEvent&>(event);
        if (overlay && key.keyCode() == CONSOLE_KEY && key.shiftKey()) overlay->toggle();
    });
}

void Main::addContextMenu() {
    // The page's canvas takes the right-click wherever it lands, so no
    // see-through backing is needed for the menu to open over empty areas.
    ContextMenuConfigurator::init(&menu_);
    ContextMenuConfigurator::addItem(std::make_shared<ContextMenuItemData>(withVersion(loc("context_version"), Config::version())));
    ContextMenuConfigurator::addItem(std::make_shared<ContextMenuURLItemData>(loc("context_community"), false, Config::groupUrl()));
    // The page tells which entry the player chose by its place in the list.
    runtime::HostingPage::instance().addCallback("contextMenuSelect", [](const runtime::Json& args) {
        if (!args.is_array() || args.empty() || !args[0].is_number_unsigned()) return runtime::Json();
        const auto& items = ContextMenuConfigurator::items();
        const auto index = args[0].get<std::size_t>();
        if (index < items.size() && items[index]->hasAction()) items[index]->select();
        return runtime::Json();
    });
}

void Main::PageMenu::setContextMenu(const std::vector<std::shared_ptr<const ContextMenuItemData>>& items) {
    runtime::HostingPage& page = runtime::HostingPage::instance();
    if (!page.available()) return;
    runtime::Json list = runtime::Json::array();
    for (const auto& item : items)
        list.push_back({{"text", item->text}, {"separatorBefore", item->isSeparatorBefore}, {"enabled", item->hasAction()}});
    page.call("setContextMenu", runtime::Json::array({list}));
}

void Main::tearDown() {
    if (keyListener_) host_.stage().removeEventListener(keyListener_);
    keyListener_ = 0;
    app_.reset();
    ContextMenuConfigurator::reset();
    if (consoleOverlay_) consoleOverlay_->removeFromParent(true);
    consoleOverlay_.reset();
    if (console_) Log::consoleOutput(nullptr);
}

void Main::reportError(const std::exception& error) { MainMobile::reportError(error); }

void Main::uncaughtErrorHandler(std::exception_ptr error) { MainMobile::uncaughtErrorHandler(std::move(error)); }

}  // namespace game
