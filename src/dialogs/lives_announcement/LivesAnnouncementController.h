#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screen/layers/DialogArt.h"
#include "dialogs/startup/IStartupDialogProvider.h"
#include "runtime/Json.h"

namespace game {

class LivesDialogBase;

// Decides which dialog of the change to the lives game the start-up run shows:
// in the coins game while the server announces the change, the short notice,
// at most once a week (a client value kept for 168 hours); in the lives game,
// for a converted player with an untaken conversion reward, the two-page
// new-lives dialog, whose convert button takes the reward.
class LivesAnnouncementController final : public IStartupDialogProvider {
public:
    static constexpr const char* CONVERSION_REWARD = "conversion_reward";
    static constexpr const char* SHOWN_KEY = "LivesAnnouncementDialogShown";
    static constexpr unsigned SHOWN_HOURS = 168;

    // Takes a reward on the server; exactly one of the two runs when the answer comes.
    using ConfirmReward = std::function<void(const runtime::Json& reward, std::function<void()> onSuccess,
                                             std::function<void()> onFailure)>;
    struct Env {
        // The player's rewards as the rewards service keeps them.
        std::function<runtime::Json()> rewards;
        std::function<bool()> coinsGame;
        std::function<bool()> livesGame;
        std::function<bool()> announcing;  // the server's "lives_announcement"
        std::function<bool()> converted;
        std::function<double()> convertedCoins;
        std::function<runtime::Json()> dividers;  // the server's "conversion_divider"
        std::string network;                      // "fb", "vk" or "ok"
        std::function<std::string()> currency;
        ConfirmReward confirmReward;
    };

    explicit LivesAnnouncementController(Env env);
    ~LivesAnnouncementController() override;

    // The first untaken reward of the conversion's type, or none.
    void update();
    // The notice or the new-lives dialog; none when neither applies.
    std::shared_ptr<IDialog> createDialog();

    bool isNeedToShowStartupDialog() override;
    std::shared_ptr<IDialog> createStartupDialog() override { return createDialog(); }
    std::vector<std::string> startupDialogArt() const override { return {DialogArt::VIRAL}; }
    bool force() const override { return false; }

    const std::optional<runtime::Json>& conversionReward() const { return conversionReward_; }
    // The dialog until it has been hidden.
    const std::shared_ptr<LivesDialogBase>& dialog() const { return dialog_; }

private:
    bool announcing() const;
    bool newLives() const;
    void confirm();
    void closeOpenDialog();

    Env env_;
    std::optional<runtime::Json> conversionReward_;
    std::shared_ptr<LivesDialogBase> dialog_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
