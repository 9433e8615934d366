/*
 * Drives the dialog shown between choosing a level and playing it. setLevel stores the level and
 * subscribes to its friends' top; getDialog then builds the dialog from that state, or hands back
 * the open one, and asks for the top when the network is available. Taps come back through the
 * dialog's callbacks and leave as notifications, while the marked boosters gather in autoUse_
 * until play sends them with the level. Hiding the dialog drops the subscriptions, so setLevel has
 * to come before the next getDialog for a top to arrive again.
 */
#include "dialogs/start_level/StartLevelDialogController.h"

#include <algorithm>

#include "core/network/INetworkManager.h"
#include "core/network/NetworkStatusEvent.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/viral/ViralDialogController.h"
#include "player/Player.h"

namespace game {

StartLevelDialogController::StartLevelDialogController(Player& player, INetworkManager* network,
                                                       ViralDialogController* viral)
    : player_(player), network_(network), viral_(viral) {
    hiddenHandler_ = makeHiddenHandler([this](IDialog&) { onDialogHidden(); });
}

StartLevelDialogController::~StartLevelDialogController() {
    *alive_ = false;
    // The network listener, the top callback and the hidden handler capture `this`, so they are
    // withdrawn here while the members they use still exist.
    NotificationCenter::removeObserverForAllNotifications(this);
    stopListeningNetwork();
    if (preview_ && topCallback_) preview_->removeTopReceivedCallback(topCallback_);
    if (dialog_) dialog_->removeHiddenHandler(hiddenHandler_);
}

// The method name is the key that ties a subscription to its member function: the text here must
// match the one given to addObserver and removeObserver.
NotificationHandler StartLevelDialogController::notificationHandler(std::string_view method) {
    static const NotificationHandlers<StartLevelDialogController> handlers{
        {"onBoosterBought", MainLayerNotifications::BOOSTER_BOUGHT, &StartLevelDialogController::onBoosterBought},
    };
    return handlers.bind(*this, method);
}

void StartLevelDialogController::setLevel(const LevelPreviewPtr& preview, const LevelStars& stars, const LevelId& levelId) {
    // The old preview's callback goes before preview_ is replaced, so a late top of the previous
    // level cannot land in this level's dialog. An id of 0 means no callback is registered, and a
    // null preview leaves it so.
    if (preview_ && topCallback_) preview_->removeTopReceivedCallback(topCallback_);
    topCallback_ = 0;
    preview_ = preview;
    stars_ = stars;
    levelId_ = levelId;
    if (preview_) {
        std::weak_ptr<bool> alive = alive_;
        topCallback_ = preview_->addTopReceivedCallback([this, alive](const std::vector<TopFriendsSlotData>& top) {
            if (!alive.expired()) onTopReceived(top);
        });
    }
}

std::shared_ptr<StartLevelDialog> StartLevelDialogController::getDialog(bool restart) {
    // An open dialog is returned as it stands: `restart` and a level set meanwhile do not change
    // it. The network part below still runs on every call.
    if (!dialog_) {
        // The marks are cleared when a dialog is built, not when one is hidden, so each new dialog
        // starts with nothing marked.
        autoUse_.clear();
        StartLevelBoosters offer;
        const std::vector<std::string> owned = player_.boosters();
        if (preview_)
            for (const std::string& id : preview_->availableBoosters()) {
                if (BoosterPtr booster = BoostersFactory::createBooster(id)) offer.boosters.push_back(booster);
                // Adds one entry for each unit owned: with units a, a, b and only a offered,
                // purchasedIds becomes a, a.
                for (const std::string& unit : owned)
                    if (unit == id) offer.purchasedIds.push_back(unit);
            }
        dialog_ = std::make_shared<StartLevelDialog>(
            [this] { play(); }, [this](const BoosterPtr& b) { onBuyBoosterClicked(b); },
            [this](const std::string& id) { onBoosterActivate(id); }, [this] { onClose(); });
        dialog_->level = IslandsStorage::getLevelOrdinalLevelId(levelId_);
        // The player's current level, unless it is an expert one, gets no stars, which hides them
        // in the dialog.
        const bool current = levelId_ == player_.progress().currentLevel() && !levelId_.expert();
        dialog_->stars = current ? std::nullopt : std::optional<LevelStars>(stars_);
        dialog_->boosters = std::move(offer);
        dialog_->afterLoose = restart;
        dialog_->hardLevel = preview_ && preview_->hardLevel();
        topReceived_ = false;
        dialog_->addHiddenHandler(hiddenHandler_);
        NotificationCenter::addObserver(MainLayerNotifications::BOOSTER_BOUGHT, *this, "onBoosterBought");
    }
    if (network_ && !networkListener_)
        networkListener_ = network_->addEventListener(NetworkStatusEvent::CHANGE, [this](runtime::Event&) { onNetworkChange(); });
    // The flag is set before the request, so the dialog already keeps room for the top whenever
    // the answer comes.
    if (network_ && network_->isAvailable() && preview_) {
        dialog_->friendsTopExpected = true;
        preview_->requestTop();
    }
    return dialog_;
}

// Asks again when the connection returns while the dialog is open, but only until a first top has
// arrived.
void StartLevelDialogController::onNetworkChange() {
    if (dialog_ && !topReceived_ && network_ && network_->isAvailable() && preview_) preview_->requestTop();
}

void StartLevelDialogController::onTopReceived(const std::vector<TopFriendsSlotData>& top) {
    // Without a row of the player's the score stays 0, and it is saved even when no dialog is
    // open.
    uint32_t own = 0;
    for (const TopFriendsSlotData& slot : top)
        if (slot.isUser) {
            own = slot.score;
            break;
        }
    if (viral_) viral_->saveLastUserScore(own);
    if (!dialog_) return;
    topReceived_ = true;
    // The dialog's data keeps the top as received; the player's added row and the cut to the shown
    // rows affect only the slots built below.
    dialog_->leaderboardData = top;
    if (top.empty()) return;
    // The player's own row stands among the friends by score (after friends of an equal
    // score) when the top has none; ranks count from 1 in that order.
    std::vector<TopFriendsSlotData> ranked = top;
    std::vector<uint32_t> ranks;
    const bool hasUser = std::any_of(top.begin(), top.end(), [](const TopFriendsSlotData& s) { return s.isUser; });
    if (!hasUser && !player_.socialId().empty()) {
        TopFriendsSlotData own;
        own.socialId = player_.socialId();
        own.score = player_.progress().levelScore(levelId_);
        own.isUser = true;
        // Inserts before the first lower score, which relies on the top coming in descending
        // order. With 900, 500, 500, 300 and an own score of 500, the player lands before 300 and
        // gets rank 4.
        ranked.insert(std::find_if(ranked.begin(), ranked.end(),
                                   [&](const TopFriendsSlotData& s) { return s.score < own.score; }),
                      own);
    }
    for (std::size_t i = 0; i < ranked.size(); ++i) ranks.push_back(uint32_t(i + 1));
    // A player placed below the shown rows takes the last shown slot, with the real rank.
    const std::size_t shownRows = StartLevelDialog::MAX_TOP_ROWS;
    if (ranked.size() > shownRows) {
        auto user = std::find_if(ranked.begin(), ranked.end(), [](const TopFriendsSlotData& s) { return s.isUser; });
        const std::size_t at = std::size_t(user - ranked.begin());
        // For a player at index 7 of 9 with five rows shown, the last row becomes the player's and
        // the ranks read 1, 2, 3, 4, 8. The end check comes first, since without a player's row
        // `at` equals the size and is no valid index.
        if (user != ranked.end() && at >= shownRows) {
            ranked[shownRows - 1] = *user;
            ranks[shownRows - 1] = ranks[at];
        }
    }
    // The top shows once every slot's name is known.
    const std::size_t count = std::min(ranked.size(), shownRows);
    // The rows and the countdown are shared by the callbacks because names may arrive after this
    // method has returned. The dialog is held weakly, so a late answer does not keep a closed one
    // alive.
    auto rows = std::make_shared<std::vector<FriendsTopRow>>(count);
    auto missing = std::make_shared<std::size_t>(count);
    std::weak_ptr<StartLevelDialog> dialog = dialog_;
    for (std::size_t i = 0; i < count; ++i) {
        const TopFriendsSlotData& slot = ranked[i];
        (*rows)[i].score = slot.score;
        (*rows)[i].socialId = slot.socialId;
        (*rows)[i].isUser = slot.isUser;
        (*rows)[i].rank = ranks[i];
        auto named = [rows, missing, dialog, i](const std::string& name, const std::string& photoURL) {
            // An empty name becomes "?", so a slot whose name is unknown still counts as answered
            // and does not hold back the others.
            if ((*rows)[i].name.empty()) (*rows)[i].name = name.empty() ? std::string("?") : name;
            if ((*rows)[i].photoURL.empty()) (*rows)[i].photoURL = photoURL;
            // Only the call that brings the countdown to 0 shows the rows: with three slots the
            // first two return here and the third goes on. Later calls find 0 and return, which
            // also keeps the unsigned counter from wrapping.
            if (*missing == 0 || --*missing > 0) return;
            if (auto shown = dialog.lock()) shown->showFriendsTop(*rows);
        };
        if (slot.isUser && slot.socialId == player_.socialId()) {
            // The player's own row: the first name, a blank and the last name.
            auto field = [this](const char* key) {
                const runtime::Json& v = player_.socialField(key);
                return v.is_string() ? v.get<std::string>() : std::string();
            };
            std::string name = field("first_name");
            const std::string last = field("last_name");
            if (!last.empty()) name += (name.empty() ? "" : " ") + last;
            const std::string photo = field("photoURL");
            if (photo.empty() && friendNames_)
                // No photo of the player's own: the network's default picture for the record.
                friendNames_(slot.socialId, [named, name](const std::string&, const std::string& url) { named(name, url); });
            else
                named(name, photo);
        } else if (friendNames_) {
            friendNames_(slot.socialId, named);
        } else {
            named(std::string(), std::string());
        }
    }
}

void StartLevelDialogController::play() {
    // The price and the marks are copied now, so a hook that starts the level later sends what was
    // chosen at this tap.
    StartLevelData data{levelId_, preview_ ? preview_->price() : Price(), autoUse_};
    if (!beforePlay) {
        NotificationCenter::post(MainLayerNotifications::START_LEVEL, data);
        return;
    }
    // A copy is called, so the hook may replace or clear beforePlay while it runs. With a hook
    // set, the level starts only when the hook calls the function it is given.
    BeforePlay hook = beforePlay;
    hook(data, [data] { NotificationCenter::post(MainLayerNotifications::START_LEVEL, data); });
}

void StartLevelDialogController::onBuyBoosterClicked(const BoosterPtr& booster) {
    NotificationCenter::post(MainLayerNotifications::BUY_BOOSTER, booster);
}

// Toggles the mark: the first call for an id adds it to autoUse_, the next removes it. The dialog
// is given the new state, hence !marked.
void StartLevelDialogController::onBoosterActivate(const std::string& boosterId) {
    auto it = std::find(autoUse_.begin(), autoUse_.end(), boosterId);
    const bool marked = it != autoUse_.end();
    if (dialog_) dialog_->updateBooster(boosterId, player_.getBoosterAmount(boosterId), !marked);
    if (marked)
        autoUse_.erase(it);
    else
        autoUse_.push_back(boosterId);
}

void StartLevelDialogController::onBoosterBought(const std::string& boosterId) {
    if (!dialog_) return;
    dialog_->updateBooster(boosterId, player_.getBoosterAmount(boosterId));
    // The line above shows the new amount unmarked; the toggle then marks a booster that was not
    // in the list, so a bought one is ready for use.
    onBoosterActivate(boosterId);
}

void StartLevelDialogController::onClose() {
    // The handler is moved out before the call, so it runs once and may itself set a new one
    // without that being wiped afterwards.
    auto handler = std::move(closeHandler_);
    closeHandler_ = nullptr;
    if (handler) handler();
}

void StartLevelDialogController::stopListeningNetwork() {
    if (network_ && networkListener_) network_->removeEventListener(networkListener_);
    networkListener_ = 0;
}

void StartLevelDialogController::onDialogHidden() {
    NotificationCenter::removeObserver(MainLayerNotifications::BOOSTER_BOUGHT, *this, "onBoosterBought");
    if (dialog_) dialog_->removeHiddenHandler(hiddenHandler_);
    dialog_.reset();
    // A dialog hidden without the close button, such as after Play, must not leave its handler for
    // the next one.
    closeHandler_ = nullptr;
    if (preview_ && topCallback_) preview_->removeTopReceivedCallback(topCallback_);
    topCallback_ = 0;
    stopListeningNetwork();
}

}  // namespace game
