#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/startup/IStartupDialogProvider.h"

namespace runtime {
class IRandomSource;
}

namespace game {

class LayerManager;

// The dialogs offered when the map first shows: at most `maxAmount` sources
// (a forced source pushes out the earliest ordinary one of a full queue), shown
// one at a time, each only once no other dialog is open, then the completion.
// It keeps itself alive through the layer manager's after-dialogs actions while
// it runs.
class StartupDialogsController : public std::enable_shared_from_this<StartupDialogsController> {
public:
    using ProviderPtr = std::shared_ptr<IStartupDialogProvider>;

    explicit StartupDialogsController(LayerManager& layerManager, std::size_t maxAmount = 3,
                                      runtime::IRandomSource* random = nullptr);

    void addProvider(const ProviderPtr& provider);
    // Offers one, picked with equal chance, of the sources that need to show.
    void addRandomProvider(const std::vector<ProviderPtr>& providers);
    // Shows the next dialog once no dialog is open, or completes.
    void show();

    std::function<void()> onCompleteHandler;
    const std::vector<ProviderPtr>& queued() const { return providers_; }

private:
    // Shows the dialog of the source whose turn it is, its art in memory.
    void showFrom(IStartupDialogProvider& provider);
    LayerManager& layerManager_;
    std::size_t maxAmount_;
    runtime::IRandomSource* random_;
    std::vector<ProviderPtr> providers_;
};

}  // namespace game
