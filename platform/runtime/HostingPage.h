#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace runtime {

// The web page that hosts the game in a browser build: functions of the page
// the game calls, and callbacks the game offers to the page. On the desktop
// there is no page: `available` is false, calls answer nothing and callbacks
// are not registered.
class HostingPage {
public:
    using Callback = std::function<Json(const Json& args)>;

    virtual ~HostingPage() = default;
    virtual bool available() const = 0;
    // Calls the page's function `name` with the arguments (a list); nullopt
    // when there is no page or the call failed. "navigator" answers the
    // browser's {"appName", "appVersion", "userAgent"}.
    virtual std::optional<Json> call(const std::string& name, const Json& args = Json::array()) = 0;
    // Offers `fn` to the page under `name`; false when there is no page.
    virtual bool addCallback(const std::string& name, Callback fn) = 0;

    // The program's page: the desktop's "no page", or in the browser build the
    // page around the game, unless one was installed.
    static HostingPage& instance();
    // Installs `page` (nullptr restores the default); the caller keeps it alive.
    static void setInstance(HostingPage* page);

private:
    static HostingPage& platformPage();
};

class NoHostingPage final : public HostingPage {
public:
    bool available() const override { return false; }
    std::optional<Json> call(const std::string&, const Json&) override { return std::nullopt; }
    bool addCallback(const std::string&, Callback) override { return false; }
};

}  // namespace runtime
