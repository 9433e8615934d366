#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "configuration/AdsConfig.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/ads/PLKAdsManager.h"
#include "dialogs/free_pack/PickAPrizeDialog.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Random.h"

namespace game {

class BackendFreePackProxy;
class INetworkManager;
class LayerManager;

// A prize won by a video and not yet picked, kept in the client value
// "free_coins_offer" as {content: {coins, size}, date}.
struct FreeCoinsOffer {
    FreePackContent content;
    double date = 0;

    runtime::Json toObject() const { return {{"content", content.toObject()}, {"date", date}}; }
    // None for an absent or malformed value; the rebuilt prize has no weight.
    static std::optional<FreeCoinsOffer> fromData(const runtime::Json& data);
};

// The free coins pack: a rewarded video, then the prize the server drew by
// weight from its list when it counted the video's success (its answer,
// posted as MainLayerNotifications::FREE_PACK_PRIZE_DRAWN), saved as a pending
// offer until the player picks a card of the pick-a-prize dialog, which sends
// the one claim. An untaken offer comes back
// as a start-up dialog. Dispatches "change" whenever the network or the ads
// manager changes.
class FreePackController : public runtime::EventDispatcher, public IStartupDialogProvider, public NotificationObserver {
public:
    static constexpr const char* OFFER_KEY = "free_coins_offer";
    static constexpr const char* META = "free_pack";
    static constexpr const char* EVENT_CHANGE = "change";

    struct Env {
        LayerManager* layers = nullptr;
        INetworkManager* network = nullptr;
        std::function<FreePackConfig()> config;
        const runtime::Clock* clock = nullptr;
        runtime::IRandomSource* random = nullptr;
        // The dialog's HUD (none: the hub's one), sounds and lives-game switch.
        ICommonHUD* hud = nullptr;
        std::function<void(const std::string&)> playSound;
        bool livesGame = false;
    };

    // `proxy` gives the server facade's free-pack proxy of the moment (none: the claim is not sent).
    FreePackController(PLKAdsManager& ads, std::function<BackendFreePackProxy*()> proxy, Env env);
    ~FreePackController() override;
    // Lets go of the ads manager, the network and the notifications; the
    // controller then offers nothing. The owner calls it before the ads
    // manager goes (a start-up queue may keep the controller longer).
    void destroy();

    // At each login: the pending offer from the client value, and the map's free-coins clicks.
    void init();
    bool isAvailable() const;
    // Plays a rewarded video; once it has paid, draws a prize and opens the dialog.
    void requestFreeCoins();

    bool isNeedToShowStartupDialog() override { return offer_.has_value(); }
    std::shared_ptr<IDialog> createStartupDialog() override { return makeDialog(); }
    bool force() const override { return false; }

    const std::optional<FreeCoinsOffer>& offer() const { return offer_; }
    const std::shared_ptr<PickAPrizeDialog>& dialog() const { return dialog_; }

    // What the two other cards show: a prize below the won one, then one that is
    // neither; each draw is from the prizes that qualify, so it always ends, and
    // a list too short to qualify falls back to the nearest that does.
    static std::vector<FreePackContent> missedRewards(const FreePackContent& won,
                                                      const std::vector<FreePackContent>& rewards,
                                                      runtime::IRandomSource& random);

protected:
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    void onVideoPaid();
    void onPrizeDrawn(const runtime::Json& prize);
    std::shared_ptr<PickAPrizeDialog> makeDialog();
    void claim();
    void save();
    void stopListening();

    PLKAdsManager* ads_;
    std::function<BackendFreePackProxy*()> proxy_;
    Env env_;
    runtime::SeededRandom ownRandom_{1};
    std::optional<FreeCoinsOffer> offer_;
    std::shared_ptr<PickAPrizeDialog> dialog_;
    uint64_t request_ = 0;
    std::vector<runtime::ListenerId> videoListeners_;
    runtime::ListenerId adsChange_ = 0, networkChange_ = 0;
    bool consoleCommand_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
