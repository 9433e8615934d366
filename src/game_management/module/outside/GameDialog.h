#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// A dialog as a round shows it, until the dialog kit exists: its kind (the
// dialog's class name, used for lookups), its texts and content, and the
// buttons the player can press, each a handler taking the dialog's data.
class GameDialog {
public:
    static constexpr const char* ALERT = "AlertDialog";
    static constexpr const char* EXIT_GAME = "ExitGameDialog";
    static constexpr const char* RELOAD = "ReloadDialog";
    static constexpr const char* NO_TURNS = "NoTurnsDialog";
    static constexpr const char* START_LEVEL = "StartLevelDialog";
    static constexpr const char* BUY_BOOSTER = "BuyBoosterDialog";

    explicit GameDialog(std::string kind, std::string title = {}, std::string text = {})
        : title(std::move(title)), text(std::move(text)), kind_(std::move(kind)) {}
    virtual ~GameDialog() = default;

    const std::string& kind() const { return kind_; }
    bool isKind(const std::string& kind) const { return kind_ == kind; }

    // Presses a button; a dialog without that button ignores the press.
    void press(const std::string& button, const std::any& data = {}) {
        auto it = buttons.find(button);
        if (it != buttons.end() && it->second) {
            auto handler = it->second;
            handler(data);
        }
    }
    bool hasButton(const std::string& button) const { return buttons.count(button) != 0; }

    // Told by the layer manager when the dialog has been hidden.
    void onHidden() {
        auto handlers = hiddenHandlers;
        for (auto& h : handlers)
            if (h) h(*this);
    }

    std::string title;
    std::string text;
    runtime::Json content;  // what the dialog shows beyond its texts
    std::any data;          // what the dialog hands to its buttons
    bool destroyOnHide = false;
    std::map<std::string, std::function<void(const std::any&)>> buttons;
    std::vector<std::function<void(GameDialog&)>> hiddenHandlers;

private:
    std::string kind_;
};
using GameDialogPtr = std::shared_ptr<GameDialog>;

}  // namespace game
