#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ProgressRecoveryPoint.h"
#include "runtime/Json.h"

namespace game {

class BackendViralProxy;
class LayerManager;
class RecoverProgressDialog;

// The player's progress in two places: on this device and saved on the server
// under the account just logged in with. The login hands over the saved state
// in short (a recovery point); `ask` lets the player choose which to keep (or
// takes the saved one without asking when this device has not passed a
// level), asks the server to switch to it and applies the state it sends back.
//
// Only one point is kept: a second one while the first waits is refused with a
// warning and the first stays.
class ProgressRecoveryController {
public:
    static constexpr const char* ONLY_ONE_POINT = "the only one recovery point is supported";
    static constexpr const char* BUSY = "Progress Recovery Controller is busy!";

    struct Env {
        LayerManager* layers = nullptr;
        std::function<BackendViralProxy*()> viral;
        // Applies a whole player state like a login answer.
        std::function<void(const runtime::Json& state)> update;
        // Shows the map with its start-up dialogs (or the first tutorial level).
        std::function<void()> start;
        // This device's state in short.
        std::function<ProgressRecoveryPoint()> current;
        // The resources a state needs before the game starts again (none when all are in).
        std::function<std::vector<std::string>()> resourcesToLoad;
        std::function<void(const std::vector<std::string>& names, std::function<void()> done)> loadResources;
        // The map redraws the islands' progress, when it exists.
        std::function<void()> updateMap;
    };
    using Callback = std::function<void()>;

    explicit ProgressRecoveryController(Env env);
    ~ProgressRecoveryController();

    // A point, or its wire form; null changes nothing. A second point is refused
    // (false, with the warning logged) and the pending one stays.
    bool addRecoveryPoint(const std::optional<ProgressRecoveryPoint>& point);
    bool addRecoveryPoint(const runtime::Json& wireForm);
    bool hasRecoveryPoint() const { return point_.has_value(); }
    const std::optional<ProgressRecoveryPoint>& recoveryPoint() const { return point_; }

    // Settles the pending point; without one the callback runs at once.
    void ask(Callback callback = nullptr);
    // Applies a whole state; throws `BUSY` while a previous one is being applied.
    void applyRecoveryState(const runtime::Json& state, Callback callback = nullptr);

    const std::shared_ptr<RecoverProgressDialog>& dialog() const { return dialog_; }
    bool applying() const { return applying_; }

private:
    // Asks the player with the dialog, its art in memory.
    void askWithArt(const ProgressRecoveryPoint& local);
    void recover(const ProgressRecoveryPoint& point, Callback recoverCallback);
    void endOfChoice();
    void runAll(std::vector<Callback>& list);

    Env env_;
    std::optional<ProgressRecoveryPoint> point_;
    std::vector<Callback> recoverCallbacks_, dialogCallbacks_;
    std::shared_ptr<RecoverProgressDialog> dialog_;
    bool awaitingArt_ = false;  // asked, the dialog's art on its way
    bool applying_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
