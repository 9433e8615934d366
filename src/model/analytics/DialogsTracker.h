#pragma once

#include <optional>
#include <string>

namespace game {

class IDialogsAnalytics;

// Reports dialogs opened and closed by name to the analytics hub, and
// remembers from where the shop was last opened.
class DialogsTracker {
public:
    explicit DialogsTracker(IDialogsAnalytics& hub) : hub_(hub) {}
    void onDialogOpened(const std::string& dialogName);
    void onDialogClosed(const std::string& dialogName);
    void onMarketOpenFrom(std::string from) { marketOpenFrom_ = std::move(from); }
    const std::optional<std::string>& marketOpenFrom() const { return marketOpenFrom_; }

private:
    IDialogsAnalytics& hub_;
    std::optional<std::string> marketOpenFrom_;
};

}  // namespace game
