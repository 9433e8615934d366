/*
 * Decides whether to ask the player for a rating and acts on the answer. The waiting callback is
 * kept in `callback_` while the dialog is open, and both buttons come back through one handler
 * that runs it.
 */
#include "dialogs/rateus/RateUsController.h"

#include "core/logger/Log.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/rateus/RateUsDialog.h"
#include "screen/layers/LayerManager.h"

namespace game {

bool RateUsController::wasRated() const {
    const auto value = ClientValuesStorage::getValue(WAS_RATED);
    // An absent value or one that is not a boolean counts as not rated.
    return value && value->is_boolean() && value->get<bool>();
}

void RateUsController::trigger(std::function<void()> callback) {
    const bool android = env_.isAndroid && env_.isAndroid();
    if (!android || wasRated() || !env_.layers) {
        if (callback) callback();
        return;
    }
    callback_ = std::move(callback);
    showDialog();
}

void RateUsController::showDialog() {
    if (!env_.layers) return;
    env_.layers->showDialog(std::make_shared<RateUsDialog>([this] { answer(true); }, [this] { answer(false); }));
}

void RateUsController::answer(bool agreed) {
    // Emptied before `next` runs, so `next` may call `trigger` again without its new callback
    // being lost.
    std::function<void()> next = std::move(callback_);
    callback_ = nullptr;
    if (agreed) rate();
    if (next) next();
}

void RateUsController::rate() {
    try {
        // Stored before the address is checked, so agreeing counts as rated even without a store
        // page.
        ClientValuesStorage::setValue(WAS_RATED, true);
    } catch (const std::exception& e) {
        Log::w("RateUsController", e.what());
    }
    if (env_.storeUrl.empty()) {
        Log::w("RateUsController", "this build has no store page to rate the game on");
        return;
    }
    if (env_.openUrl) env_.openUrl(env_.storeUrl, "_blank");
}

}  // namespace game
