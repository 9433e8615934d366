/*
 * Queues the sources of start-up dialogs and shows their dialogs one after another. Sources are
 * admitted while the map prepares its run; show then takes the first, loads its art and passes it
 * to showFrom, which schedules show again for after the dialog. An empty queue ends the run with
 * onCompleteHandler.
 */
#include "dialogs/startup/StartupDialogsController.h"

#include <algorithm>

#include "screen/layers/DialogArt.h"
#include "screen/layers/LayerManager.h"
#include "core/logger/Log.h"
#include "core/utils/Random.h"

namespace game {

StartupDialogsController::StartupDialogsController(LayerManager& layerManager, std::size_t maxAmount,
                                                   runtime::IRandomSource* random)
    : layerManager_(layerManager), maxAmount_(maxAmount), random_(random) {}

void StartupDialogsController::addProvider(const ProviderPtr& provider) {
    if (!provider) return;
    if (providers_.size() < maxAmount_) {
        if (provider->isNeedToShowStartupDialog()) providers_.push_back(provider);
        return;
    }
    if (!provider->force() || providers_.size() != maxAmount_ || !provider->isNeedToShowStartupDialog()) return;
    // With a limit of 3 and a queue of ordinary A, forced B, ordinary C, a forced D removes A and
    // leaves B, C, D.
    auto ordinary = std::find_if(providers_.begin(), providers_.end(), [](const ProviderPtr& p) { return !p->force(); });
    if (ordinary != providers_.end()) providers_.erase(ordinary);
    providers_.push_back(provider);
}

void StartupDialogsController::addRandomProvider(const std::vector<ProviderPtr>& providers) {
    std::vector<ProviderPtr> needing;
    for (const ProviderPtr& p : providers)
        if (p && p->isNeedToShowStartupDialog()) needing.push_back(p);
    // The draw below needs a count above 0.
    if (needing.empty()) return;
    const uint32_t count = static_cast<uint32_t>(needing.size());
    const uint32_t index = random_ ? random_->below(count) : Random::nextInt(count);
    // The picked source still passes addProvider's own checks, so a full queue can turn it down.
    addProvider(needing[index]);
}

void StartupDialogsController::show() {
    if (providers_.empty()) {
        auto handler = onCompleteHandler;
        if (handler) handler();
        return;
    }
    // The controller must be owned by a shared_ptr, or shared_from_this throws.
    std::shared_ptr<StartupDialogsController> self = shared_from_this();
    if (layerManager_.currentDialogs().empty()) {
        ProviderPtr next = providers_.front();
        // The source leaves the queue before its art loads, so it gets one turn only; the
        // callback's `next` keeps it alive until then.
        providers_.erase(providers_.begin());
        // Its art first (at once when it is in memory already).
        DialogArt::whenLoaded(next->startupDialogArt(), [self, next] { self->showFrom(*next); });
        return;
    }
    layerManager_.addAfterDialogsAction([self] { self->show(); });
}

void StartupDialogsController::showFrom(IStartupDialogProvider& provider) {
    std::shared_ptr<IDialog> dialog = provider.createStartupDialog();
    layerManager_.showDialog(dialog);
    if (!dialog) {
        // A source with nothing to show after all: go on with the next one.
        Log::w("StartupDialogsController", "a start-up source gave no dialog");
        show();
        return;
    }
    std::shared_ptr<StartupDialogsController> self = shared_from_this();
    layerManager_.addAfterDialogsAction([self] { self->show(); });
}

}  // namespace game
