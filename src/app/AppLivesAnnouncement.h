#pragma once

#include <functional>
#include <memory>
#include <string>

namespace game {

class BackendServer;
class IRewardsService;
class LivesAnnouncementController;
class Player;

// The hub's part for the lives announcement: what the controller reads of the
// build, the constants, the player and the social network, and the take of the
// conversion reward through the backend's mail area. The controller is the
// first start-up source.
class AppLivesAnnouncement {
public:
    struct Env {
        // The rewards as the rewards service keeps them (none: no rewards).
        const IRewardsService* rewards = nullptr;
        Player* player = nullptr;
        // The social network's currency name.
        std::function<std::string()> currency;
        // The server facade of the moment.
        std::function<BackendServer*()> backend;
    };
    explicit AppLivesAnnouncement(Env env);
    ~AppLivesAnnouncement();

    const std::shared_ptr<LivesAnnouncementController>& controller() const { return controller_; }

private:
    std::shared_ptr<LivesAnnouncementController> controller_;
};

}  // namespace game
