// The page around the game in the browser build. A call names a function of the
// page by its path from `window` ("updateSize", "window.location.reload") and
// passes its arguments as JSON; a callback is a function the game puts on
// `window` under its name, which takes JSON-able arguments and answers JSON.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>

#include "runtime/Diagnostics.h"
#include "runtime/HostingPage.h"

namespace runtime {

namespace {

// Answers the call's result as JSON text (malloc'ed, freed by the caller), or
// null when the page has no such function or the function threw.
EM_JS(char*, velkaroPageCall, (const char* name, const char* args), {
    var path = UTF8ToString(name);
    var result;
    try {
        if (path === 'navigator') {
            result = {appName : navigator.appName, appVersion : navigator.appVersion, userAgent : navigator.userAgent};
        } else {
            var parts = path.split('.');
            if (parts[0] === 'window') parts.shift();
            var owner = window;
            for (var i = 0; i + 1 < parts.length; ++i) {
                owner = owner[parts[i]];
                if (owner === undefined || owner === null) return 0;
            }
            var fn = owner[parts[parts.length - 1]];
            if (typeof fn !== 'function') return 0;
            result = fn.apply(owner, JSON.parse(UTF8ToString(args)));
        }
    } catch (e) {
        console.warn('page call ' + path + ' failed: ' + e);
        return 0;
    }
    var text = JSON.stringify(result === undefined ? null : result);
    if (text === undefined) text = 'null';
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Puts a function on `window` that hands its arguments to the game's callback.
EM_JS(void, velkaroPageAddCallback, (const char* name), {
    var key = UTF8ToString(name);
    window[key] = function() {
        var args = JSON.stringify(Array.prototype.slice.call(arguments));
        var answer = Module.ccall('velkaro_page_callback', 'string', [ 'string', 'string' ], [ key, args ]);
        return answer ? JSON.parse(answer) : null;
    };
});

class BrowserHostingPage final : public HostingPage {
public:
    bool available() const override { return true; }

    std::optional<Json> call(const std::string& name, const Json& args) override {
        const std::string text = (args.is_array() ? args : Json::array({args})).dump();
        char* answer = velkaroPageCall(name.c_str(), text.c_str());
        if (!answer) return std::nullopt;
        Json result = Json::parse(answer, nullptr, false);
        std::free(answer);
        if (result.is_discarded()) return std::nullopt;
        return result;
    }

    bool addCallback(const std::string& name, Callback fn) override {
        if (name.empty() || !fn) return false;
        callbacks_[name] = std::move(fn);
        velkaroPageAddCallback(name.c_str());
        return true;
    }

    // The page called `name`: its answer as JSON text, kept until the next call.
    const char* answer(const std::string& name, const char* args) {
        auto it = callbacks_.find(name);
        if (it == callbacks_.end()) return "null";
        Json parsed = Json::parse(args ? args : "[]", nullptr, false);
        if (parsed.is_discarded() || !parsed.is_array()) parsed = Json::array();
        try {
            Callback fn = it->second;  // the callback may replace itself
            last_ = fn(parsed).dump();
        } catch (const std::exception& e) {
            reportError("HostingPage", "callback " + name + " failed: " + e.what());
            last_ = "null";
        }
        return last_.c_str();
    }

private:
    std::map<std::string, Callback> callbacks_;
    std::string last_;
};

BrowserHostingPage& browserPage() {
    static BrowserHostingPage page;
    return page;
}

}  // namespace

HostingPage& HostingPage::platformPage() { return browserPage(); }

}  // namespace runtime

extern "C" EMSCRIPTEN_KEEPALIVE const char* velkaro_page_callback(const char* name, const char* args) {
    return runtime::browserPage().answer(name ? name : "", args);
}
