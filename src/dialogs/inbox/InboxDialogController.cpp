#include "dialogs/inbox/InboxDialogController.h"

#include "configuration/Constants.h"
#include "core/localization/Localization.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/utils/VStringUtils.h"
#include "dialogs/rewards/RewardsService.h"

namespace game {

namespace {
bool listed(const runtime::Json& list, const runtime::Json& record) {
    for (const auto& element : list)
        if (element == record) return true;
    return false;
}
}  // namespace

InboxDialogController::InboxDialogController(RewardsService& rewards) : InboxDialogController(rewards, Env()) {}

InboxDialogController::InboxDialogController(RewardsService& rewards, Env env) : rewards_(rewards), env_(std::move(env)) {
    std::weak_ptr<bool> alive = alive_;
    hiddenHandler_ = makeHiddenHandler([this, alive](IDialog&) {
        if (alive.lock()) onDialogHidden();
    });
    publishAmount();
}

InboxDialogController::~InboxDialogController() {
    *alive_ = false;
    if (dialog_) dialog_->removeHiddenHandler(hiddenHandler_);
}

uint32_t InboxDialogController::amount() const {
    uint32_t count = uint32_t(rewards_.requestsToUser().size());
    for (const auto& reward : rewards_.rewards())
        if (!RewardsService::isTaken(reward) && reward.is_object() &&
            reward.value("type", runtime::Json()) != RewardsService::CONVERSION_REWARD)
            ++count;
    return count;
}

std::shared_ptr<InboxDialog> InboxDialogController::dialog() {
    if (!dialog_) {
        std::weak_ptr<bool> alive = alive_;
        dialog_ = std::make_shared<InboxDialog>(
            [this, alive](const runtime::Json& record) {
                if (alive.lock()) enqueue(InboxDialogAction([this](const runtime::Json& r) { acceptReward(r); }, record));
            },
            [this, alive](const runtime::Json& record) {
                if (alive.lock()) enqueue(InboxDialogAction([this](const runtime::Json& r) { acceptRequest(r); }, record));
            },
            [this, alive] {
                if (alive.lock()) enqueue(InboxDialogAction([this] { acceptAll(); }));
            },
            env_.friendLookup);
        dialog_->addHiddenHandler(hiddenHandler_);
    }
    running_ = false;
    actions_.clear();
    update();
    return dialog_;
}

void InboxDialogController::update() {
    if (dialog_) {
        dialog_->removeItems();
        dialog_->fillRewards(rewards_.rewards());
        dialog_->fillRequests(rewards_.requestsToUser());
        dialog_->setReady();
    }
    publishAmount();
}

void InboxDialogController::publishAmount() {
    if (dialog_) dialog_->updateAmount();
    NotificationCenter::post(MainLayerNotifications::UPDATE_INBOX_AMOUNT);
}

void InboxDialogController::onDialogHidden() {
    dialog_.reset();
    running_ = false;
    actions_.clear();
}

void InboxDialogController::enqueue(InboxDialogAction action) {
    actions_.push_back(std::move(action));
    if (!running_) next();
}

void InboxDialogController::next() {
    running_ = false;
    if (actions_.empty()) return;
    running_ = true;
    InboxDialogAction action = std::move(actions_.front());
    actions_.pop_front();
    action.execute();
}

void InboxDialogController::acceptReward(const runtime::Json& record) {
    std::weak_ptr<bool> alive = alive_;
    const bool bigGift = record.is_object() && record.value("type", runtime::Json()) == RewardsService::COINS_BIG_REQUEST;
    if (bigGift && rewards_.isBigRewardLimitReached()) {
        if (dialog_) dialog_->unlockItemByData(record);
        const std::string text = VStringUtils::fillPlaceholders(loc("inbox_confirm_limit_desc"),
                                                                {std::to_string(Constants::BIG_REWARDS_LIMIT())});
        if (!env_.showAlert) return next();
        env_.showAlert(loc("inbox_confirm_limit_header"), text, [this, alive] {
            if (alive.lock()) next();
        });
        return;
    }
    confirm(rewards_.rewards(), record, &RewardsService::confirmReward);
}

void InboxDialogController::acceptRequest(const runtime::Json& record) {
    confirm(rewards_.requestsToUser(), record, &RewardsService::confirmRequest);
}

void InboxDialogController::confirm(const runtime::Json& list, const runtime::Json& record, Confirm step) {
    std::weak_ptr<bool> alive = alive_;
    if (!listed(list, record)) {
        // The list was refreshed meanwhile: the entry is gone from it.
        if (dialog_) dialog_->removeItemByData(record);
        publishAmount();
        return next();
    }
    (rewards_.*step)(
        record,
        [this, alive, record] {
            if (!alive.lock()) return;
            if (dialog_) dialog_->removeItemByData(record);
            publishAmount();
            next();
        },
        [this, alive, record] {
            if (!alive.lock()) return;
            if (dialog_) dialog_->unlockItemByData(record);
            next();
        });
}

void InboxDialogController::acceptAll() {
    std::weak_ptr<bool> alive = alive_;
    if (rewards_.requestsToUser().empty()) return takeAllRewards();
    rewards_.confirmAllRequests(
        [this, alive](const runtime::Json&) {
            if (!alive.lock()) return;
            if (dialog_) {
                dialog_->removeItems();
                dialog_->fillRewards(rewards_.rewards());
                dialog_->fillRequests(rewards_.requestsToUser());
                dialog_->layoutItems();
            }
            takeAllRewards();
        },
        [this, alive] {
            if (!alive.lock()) return;
            if (dialog_) dialog_->setAcceptAllLocked(false);
            publishAmount();
            next();
        });
}

void InboxDialogController::takeAllRewards() {
    bool untaken = false;
    for (const auto& reward : rewards_.rewards())
        if (!RewardsService::isTaken(reward)) untaken = true;
    if (!untaken) {
        publishAmount();
        return closeDialog();
    }
    std::weak_ptr<bool> alive = alive_;
    rewards_.takeAllRewards(
        [this, alive] {
            if (!alive.lock()) return;
            publishAmount();
            closeDialog();
        },
        [this, alive] {
            if (!alive.lock()) return;
            publishAmount();
            if (dialog_) dialog_->setAcceptAllLocked(false);
            next();
        });
}

void InboxDialogController::closeDialog() {
    running_ = false;
    actions_.clear();
    NotificationCenter::post(LayerManagerNotifications::CLOSE_DIALOG_CLICKED);
}

}  // namespace game
