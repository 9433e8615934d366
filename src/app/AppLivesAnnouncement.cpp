// The hub's making of the lives announcement: what the controller reads of the
// build, the constants, the player and the social network, and the take of the
// conversion reward through the backend's mail area.
#include "app/AppLivesAnnouncement.h"

#include "app/Config.h"
#include "backend/BackendServer.h"
#include "backend/proxies/BackendMailProxy.h"
#include "configuration/Constants.h"
#include "core/configuration/CommonConfig.h"
#include "dialogs/lives_announcement/LivesAnnouncementController.h"
#include "dialogs/rewards/RewardsService.h"
#include "player/Player.h"

namespace game {

AppLivesAnnouncement::AppLivesAnnouncement(Env partEnv) {
    LivesAnnouncementController::Env env;
    // The rewards as the rewards service keeps them, through its interface.
    const IRewardsService* rewards = partEnv.rewards;
    Player* player = partEnv.player;
    env.rewards = [rewards] { return rewards ? rewards->rewards() : runtime::Json::array(); };
    env.coinsGame = [] { return Config::isCoinsGame(); };
    env.livesGame = [] { return Config::isLivesGame(); };
    env.announcing = [] { return Constants::IS_LIVES_ANNOUNCEMENT(); };
    env.converted = [player] { return player && player->isConverted(); };
    env.convertedCoins = [player] { return player ? player->convertedCoins() : 0.0; };
    env.dividers = [] { return Constants::CONVERSION_DIVIDER(); };
    env.network = CommonConfig::socialNet().value_or("");
    env.currency = [currency = std::move(partEnv.currency)] { return currency ? currency() : std::string(); };
    env.confirmReward = [backend = std::move(partEnv.backend)](const runtime::Json& reward, std::function<void()> onSuccess,
                                                               std::function<void()> onFailure) {
        BackendServer* server = backend ? backend() : nullptr;
        auto* mail = server ? server->getProxyByClass<BackendMailProxy>() : nullptr;
        if (!mail) {
            if (onFailure) onFailure();
            return;
        }
        const auto from = reward.find("from_user");
        const std::string friendId = from == reward.end() ? std::string()
                                     : from->is_string()  ? from->get<std::string>()
                                                          : from->dump();
        mail->takeReward(friendId, LivesAnnouncementController::CONVERSION_REWARD, std::move(onSuccess), std::move(onFailure));
    };
    controller_ = std::make_shared<LivesAnnouncementController>(std::move(env));
}

AppLivesAnnouncement::~AppLivesAnnouncement() = default;

}  // namespace game
