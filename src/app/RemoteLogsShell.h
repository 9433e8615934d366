#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/notifications/NotificationObserver.h"
#include "model/analytics/RemoteLogsTracker.h"

namespace game {

class GlobalTimer;
class ILayer;
class Player;

// The application's side of the loading tracker: installs it for the run with
// the build configuration's host (none in the shipped builds: nothing is ever
// requested then), the frame scheduler, the player and the launch parameters,
// and tells it which place the player is looking at as layers and dialogs
// change: the map's island, a dialog, a round with its scenery, or none.
// The loading moments and the frames are told by the hub itself.
class RemoteLogsShell : public NotificationObserver {
public:
    struct Hooks {
        std::string host;
        std::string version;
        std::map<std::string, std::string> launchParameters;
        GlobalTimer* timer = nullptr;
        std::function<Player*()> player;
        // The current layer, and whether a dialog is open over it.
        std::function<std::shared_ptr<ILayer>()> currentLayer;
        std::function<bool()> dialogOpen;
        // None: the process-wide HTTP client.
        RemoteLogsTracker::Send send;
    };

    explicit RemoteLogsShell(Hooks hooks);
    ~RemoteLogsShell() override;
    RemoteLogsShell(const RemoteLogsShell&) = delete;
    RemoteLogsShell& operator=(const RemoteLogsShell&) = delete;

    NotificationHandler notificationHandler(std::string_view method) override;

    // Periodic tasks on the frame scheduler, the first one period from now.
    static RemoteLogsTracker::Schedule scheduleOn(GlobalTimer& timer);
    // What the loading reports say of a player.
    static RemoteLogsTracker::PlayerSummary summaryOf(Player& player);

private:
    // The place of a layer with no dialog over it.
    void layerPlace(const ILayer* layer);
    void onLayerShown(const std::shared_ptr<ILayer>& layer);
    void onDialogShown(const DialogShownData& shown);
    void onMapListed();

    Hooks hooks_;
};

}  // namespace game
