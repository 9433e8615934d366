#include "dialogs/free_pack/FreePackController.h"

#include <cmath>

#include "backend/proxies/BackendFreePackProxy.h"
#include "console/Console.h"
#include "core/logger/Log.h"
#include "core/network/INetworkManager.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "graphics/hud/ICommonHUD.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
const runtime::Json* find(const runtime::Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}
template <typename Pred>
std::vector<FreePackContent> where(const std::vector<FreePackContent>& rewards, Pred pred) {
    std::vector<FreePackContent> out;
    for (const auto& r : rewards)
        if (pred(r)) out.push_back(r);
    return out;
}
const FreePackContent& anyOf(const std::vector<FreePackContent>& list, runtime::IRandomSource& random) {
    return list[random.below(uint32_t(list.size()))];
}
}  // namespace

std::optional<FreeCoinsOffer> FreeCoinsOffer::fromData(const runtime::Json& data) {
    const auto* content = find(data, "content");
    if (!content) return std::nullopt;
    const auto* coins = find(*content, "coins");
    const auto* size = find(*content, "size");
    if (!coins || !coins->is_number() || !std::isfinite(coins->get<double>())) return std::nullopt;
    const double n = coins->get<double>();
    if (n < 1 || n > 2147483647.0) return std::nullopt;
    FreeCoinsOffer offer;
    offer.content.coins = int32_t(n);
    offer.content.size = size && size->is_string() && size->get<std::string>().size() <= 64 ? size->get<std::string>() : "";
    offer.content.weight = std::nan("");
    const auto* date = find(data, "date");
    offer.date = date && date->is_number() ? date->get<double>() : 0;
    return offer;
}

FreePackController::FreePackController(PLKAdsManager& ads, std::function<BackendFreePackProxy*()> proxy, Env env)
    : ads_(&ads), proxy_(proxy), env_(std::move(env)) {
    std::weak_ptr<bool> alive = alive_;
    adsChange_ = ads_->addEventListener(PLKAdsManager::EVENT_STATUS_CHANGE, [this, alive](runtime::Event&) {
        if (alive.lock()) dispatchEventWith(EVENT_CHANGE);
    });
    if (env_.network)
        networkChange_ = env_.network->addEventListener("change", [this, alive](runtime::Event&) {
            if (alive.lock()) dispatchEventWith(EVENT_CHANGE);
        });
    // The console exists in debug builds only.
    if (auto* console = console::Console::instance()) {
        consoleCommand_ = true;
        console->registerCommand("freeCoins", "plays the free coins pack's video", [this](const std::vector<std::string>&) {
            requestFreeCoins();
            return std::string("free coins");
        });
    }
}

FreePackController::~FreePackController() { destroy(); }

void FreePackController::destroy() {
    if (!ads_) return;
    *alive_ = false;
    stopListening();
    ads_->removeEventListener(adsChange_);
    ads_ = nullptr;
    if (env_.network && networkChange_) env_.network->removeEventListener(networkChange_);
    env_.network = nullptr;
    offer_.reset();
    NotificationCenter::removeObserverForAllNotifications(this);
    if (consoleCommand_)
        if (auto* console = console::Console::instance()) console->unregisterCommand("freeCoins");
    consoleCommand_ = false;
}

void FreePackController::init() {
    if (!ads_) return;
    offer_.reset();
    if (ClientValuesStorage::isInitialized())
        if (auto saved = ClientValuesStorage::getValue(OFFER_KEY)) offer_ = FreeCoinsOffer::fromData(*saved);
    NotificationCenter::addObserver(MainLayerNotifications::FREE_COINS_CLICKED, *this, "requestFreeCoins");
    NotificationCenter::addObserver(MainLayerNotifications::FREE_PACK_PRIZE_DRAWN, *this, "onPrizeDrawn");
}

NotificationHandler FreePackController::notificationHandler(std::string_view method) {
    if (method == "requestFreeCoins") return [this](const std::any&) { requestFreeCoins(); };
    if (method == "onPrizeDrawn")
        return [this](const std::any& data) {
            if (const auto* prize = std::any_cast<runtime::Json>(&data)) onPrizeDrawn(*prize);
        };
    return {};
}

bool FreePackController::isAvailable() const {
    if (env_.network && !env_.network->isAvailable()) return false;
    const FreePackConfig config = env_.config ? env_.config() : FreePackConfig();
    if (!ads_ || !config.enabled || config.rewards.empty()) return false;
    return ads_->isAvailable(AdsManager::TYPE_REWARDED_VIDEO);
}

void FreePackController::requestFreeCoins() {
    if (!ads_) return;
    stopListening();
    std::weak_ptr<bool> alive = alive_;
    // Only this request's events count, so another flow's video never opens the dialog.
    request_ = ads_->nextRequestNumber();
    auto on = [this, alive](const runtime::EventKey<AdEvent>& key, bool pays) {
        videoListeners_.push_back(ads_->addEventListener(key.name(), [this, alive, key, pays](runtime::Event& e) {
            if (!alive.lock() || e.payload(key).request != request_) return;
            if (pays)
                onVideoPaid();
            else
                stopListening();
        }));
    };
    on(AdsEvents::SUCCESS, true);
    on(AdsEvents::HIDDEN, false);
    on(AdsEvents::ERROR, false);
    on(AdsEvents::UNAVAILABLE, false);
    if (ads_->show(AdsManager::TYPE_REWARDED_VIDEO, META) == 0) stopListening();
}

void FreePackController::stopListening() {
    if (ads_)
        for (auto id : videoListeners_) ads_->removeEventListener(id);
    videoListeners_.clear();
    request_ = 0;
}

void FreePackController::onVideoPaid() {
    // The server draws the prize when it counts the video's success; its
    // answer brings it (onPrizeDrawn). Nothing is drawn here.
    Log::i("FreePackController: the video paid; the server draws the prize");
}

void FreePackController::onPrizeDrawn(const runtime::Json& prize) {
    if (!ads_) return;
    auto offer = FreeCoinsOffer::fromData({{"content", prize}});
    if (!offer) {
        Log::w("FreePackController", "the server's free pack prize is unreadable: " + prize.dump());
        return;
    }
    offer->date = double((env_.clock ? *env_.clock : runtime::Clock::instance()).epochMs());
    offer_ = *offer;
    save();
    if (env_.layers) env_.layers->showDialog(makeDialog());
}

std::shared_ptr<PickAPrizeDialog> FreePackController::makeDialog() {
    if (!offer_) return nullptr;
    const FreePackConfig config = env_.config ? env_.config() : FreePackConfig();
    runtime::IRandomSource& random = env_.random ? *env_.random : ownRandom_;
    auto dialog = std::make_shared<PickAPrizeDialog>(env_.hud ? env_.hud : CommonHUD::instance(), env_.livesGame);
    dialog->reward = offer_->content;
    dialog->missedRewards = missedRewards(offer_->content, config.rewards, random);
    std::weak_ptr<bool> alive = alive_;
    dialog->adsAvailableGetter = [this, alive] { return alive.lock() && isAvailable(); };
    dialog->completeCallback = [this, alive] {
        if (alive.lock()) claim();
    };
    dialog->watchAgain = [] { NotificationCenter::post(MainLayerNotifications::FREE_COINS_CLICKED); };
    dialog->playSound = env_.playSound;
    dialog_ = dialog;
    return dialog;
}

void FreePackController::claim() {
    if (!offer_) return;
    const int32_t coins = offer_->content.coins;
    offer_.reset();
    save();
    BackendFreePackProxy* proxy = proxy_ ? proxy_() : nullptr;
    if (proxy)
        proxy->onRewardTook(uint32_t(coins));
    else
        Log::w("FreePackController", "no server to take the free pack's prize");
}

void FreePackController::save() {
    if (!ClientValuesStorage::isInitialized()) return;
    try {
        ClientValuesStorage::setValue(OFFER_KEY, offer_ ? offer_->toObject() : runtime::Json());
    } catch (const std::exception& e) {
        Log::w("FreePackController", std::string("could not keep the free coins offer: ") + e.what());
    }
}

std::vector<FreePackContent> FreePackController::missedRewards(const FreePackContent& won,
                                                               const std::vector<FreePackContent>& rewards,
                                                               runtime::IRandomSource& random) {
    auto others = where(rewards, [&](const FreePackContent& r) { return !r.sameReward(won); });
    auto below = where(rewards, [&](const FreePackContent& r) { return r.coins < won.coins; });
    const FreePackContent first = !below.empty() ? anyOf(below, random) : (!others.empty() ? anyOf(others, random) : won);
    auto neither = where(others, [&](const FreePackContent& r) { return !r.sameReward(first); });
    const FreePackContent second = !neither.empty() ? anyOf(neither, random) : (!others.empty() ? anyOf(others, random) : first);
    return {first, second};
}

}  // namespace game
