#include "dialogs/lives_announcement/LivesAnnouncementController.h"

#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/lives_announcement/LivesAnnouncementDialogs.h"
#include "core/notifications/AppNotifications.h"

namespace game {

namespace {
bool call(const std::function<bool()>& f) { return f && f(); }

bool taken(const runtime::Json& reward) {
    const auto it = reward.find("taken");
    if (it == reward.end()) return false;
    return (it->is_boolean() && it->get<bool>()) || (it->is_number() && it->get<double>() != 0);
}
}  // namespace

LivesAnnouncementController::LivesAnnouncementController(Env env) : env_(std::move(env)) {}

LivesAnnouncementController::~LivesAnnouncementController() { *alive_ = false; }

void LivesAnnouncementController::update() {
    conversionReward_.reset();
    const runtime::Json rewards = env_.rewards ? env_.rewards() : runtime::Json();
    if (!rewards.is_array()) return;
    for (const auto& reward : rewards) {
        if (!reward.is_object() || reward.value("type", runtime::Json()) != CONVERSION_REWARD || taken(reward)) continue;
        conversionReward_ = reward;
        return;
    }
}

bool LivesAnnouncementController::announcing() const { return call(env_.coinsGame) && call(env_.announcing); }

bool LivesAnnouncementController::newLives() const { return call(env_.livesGame) && call(env_.converted); }

bool LivesAnnouncementController::isNeedToShowStartupDialog() {
    if (announcing()) {
        const auto shown = ClientValuesStorage::getValue(SHOWN_KEY);
        return !shown || shown->is_null() || (shown->is_boolean() && !shown->get<bool>());
    }
    return newLives() && conversionReward_.has_value();
}

std::shared_ptr<IDialog> LivesAnnouncementController::createDialog() {
    if (dialog_) return dialog_;
    if (announcing()) {
        dialog_ = std::make_shared<LivesAnnouncementSoonDialog>();
        try {
            // Back after a week while the server still announces the change.
            ClientValuesStorage::setValue(SHOWN_KEY, true, SHOWN_HOURS);
        } catch (const std::exception& e) {
            Log::w("LivesAnnouncementController", std::string("the notice is not remembered: ") + e.what());
        }
    } else if (newLives()) {
        const NewLivesBalance balance = NewLivesBalance::compute(
            env_.convertedCoins ? env_.convertedCoins() : 0, env_.dividers ? env_.dividers() : runtime::Json(),
            env_.network, env_.currency ? env_.currency() : std::string());
        std::weak_ptr<bool> alive = alive_;
        dialog_ = std::make_shared<NewLivesDialog>(conversionReward_, [this, alive] {
            if (alive.lock()) confirm();
        }, balance);
    } else {
        return nullptr;
    }
    std::weak_ptr<bool> alive = alive_;
    LivesDialogBase* shown = dialog_.get();
    dialog_->addHiddenHandler(makeHiddenHandler([this, alive, shown](IDialog&) {
        if (alive.lock() && dialog_.get() == shown) dialog_.reset();
    }));
    return dialog_;
}

void LivesAnnouncementController::closeOpenDialog() {
    if (dialog_ && !dialog_->closing()) NotificationCenter::post(LayerManagerNotifications::CLOSE_DIALOG_CLICKED);
}

void LivesAnnouncementController::confirm() {
    if (!conversionReward_) return;
    const runtime::Json reward = *conversionReward_;
    // Forgotten at once; a failed take leaves it on the server, where the next login finds it again.
    conversionReward_.reset();
    std::weak_ptr<bool> alive = alive_;
    auto done = [this, alive] {
        if (alive.lock()) closeOpenDialog();
    };
    if (env_.confirmReward)
        env_.confirmReward(reward, done, done);
    else
        done();
}

}  // namespace game
