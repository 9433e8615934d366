#pragma once

#include <functional>
#include <string>

namespace game {

class LayerManager;

// The rate-us prompt: after a won round that opens a new island (Android
// only, until the player has rated) and from the settings dialog's rate
// button (always). Rating sets the client value "RateUs_was_rated" and opens
// the store page in the browser.
class RateUsController {
public:
    static constexpr const char* WAS_RATED = "RateUs_was_rated";

    struct Env {
        LayerManager* layers = nullptr;
        std::function<bool()> isAndroid;
        std::string storeUrl;
        // The link opener (the address and the window, "_blank").
        std::function<void(const std::string& url, const std::string& window)> openUrl;
    };

    RateUsController() = default;
    explicit RateUsController(Env env) : env_(std::move(env)) {}
    void setEnv(Env env) { env_ = std::move(env); }

    // Shows the prompt when it is due and then runs `callback` once answered;
    // otherwise runs `callback` at once.
    void trigger(std::function<void()> callback = {});
    // Shows the prompt now, whatever the platform and the stored value (the console's "rate").
    void showDialog();
    void rate();
    bool wasRated() const;

private:
    void answer(bool agreed);
    Env env_;
    std::function<void()> callback_;
};

}  // namespace game
