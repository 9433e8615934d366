// The hub's making of the lives announcement: what the controller reads of the
// build, the constants, the player and the social network, and the take of the
// conversion reward through the backend's mail area.

#include "app/App.h"
#include "app/AppSocial.h"
#include "app/Config.h"
#include "app/LoginRecord.h"
#include "backend/BackendServer.h"
#include "backend/proxies/BackendMailProxy.h"
#include "configuration/Constants.h"
#include "core/configuration/CommonConfig.h"
#include "dialogs/lives_announcement/LivesAnnouncementController.h"
#include "player/Player.h"
#include "social/MobileSocialManager.h"

namespace game {

void App::createLivesAnnouncement() {
    LivesAnnouncementController::Env env;
    // The rewards as the rewards service keeps them, through its interface.
    const IRewardsService* rewards = loginRecord_ ? &loginRecord_->rewards : nullptr;
    env.rewards = [rewards] { return rewards ? rewards->rewards() : runtime::Json::array(); };
    env.coinsGame = [] { return Config::isCoinsGame(); };
    env.livesGame = [] { return Config::isLivesGame(); };
    env.announcing = [] { return Constants::IS_LIVES_ANNOUNCEMENT(); };
    env.converted = [this] { return player_ && player_->isConverted(); };
    env.convertedCoins = [this] { return player_ ? player_->convertedCoins() : 0.0; };
    env.dividers = [] { return Constants::CONVERSION_DIVIDER(); };
    env.network = CommonConfig::socialNet().value_or("");
    env.currency = [this] { return social_ ? social_->manager().currency() : std::string(); };
    env.confirmReward = [this](const runtime::Json& reward, std::function<void()> onSuccess, std::function<void()> onFailure) {
        auto* mail = backend_ ? backend_->getProxyByClass<BackendMailProxy>() : nullptr;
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
    livesAnnouncement_ = std::make_shared<LivesAnnouncementController>(std::move(env));
    // First in the start-up queue's order of offering.
    startupSources_.insert(startupSources_.begin(), livesAnnouncement_);
}

}  // namespace game
