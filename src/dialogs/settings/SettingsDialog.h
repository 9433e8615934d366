#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/destroyer/Destroyer.h"
#include "core/notifications/NotificationObserver.h"
#include "dialogs/settings/Checkbox.h"
#include "screen/layers/LocalizedStarlingDialog.h"
#include "dialogs/utils/ClipButtons.h"
#include "screen/stage3d/GameButton.h"

namespace game {

class AudioEngine;

// What the settings dialog is told of the game when it opens.
struct SettingsDialogOptions {
    // The toggles start from its music and sound states (both on without one).
    AudioEngine* audio = nullptr;
    // The cheat button is shown in debug builds only.
    bool debug = false;
    // Whether the build has a social network to log in to: without one the
    // login button and its message are hidden, as they could lead nowhere.
    bool socialNetwork = false;
    std::function<bool()> socialConnected;
    // Whether the build has a store page to rate the game on: without one the
    // rate button is hidden.
    bool rateAvailable = true;
};

// The settings of the map's menu button: the music and sound toggles, help,
// support, rate-us, the language choice, the social login and (debug builds)
// the cheats. Every choice goes out as an app-wide notification; the toggles
// show what the audio engine reports back.
class SettingsDialog : public LocalizedStarlingDialog, public NotificationObserver {
public:
    static constexpr const char* CLIP_NAME = "SettingsDialog";

    explicit SettingsDialog(SettingsDialogOptions options = {});
    ~SettingsDialog() override;

    void localizationUpdate() override;
    // The social button and its message after the social connection state.
    void updateSocialBtnState();
    // The social button was used: it is disabled and the dialog closes.
    void onSocialBtnCallback();

    Checkbox* musicCheckbox() const { return music_.get(); }
    Checkbox* soundCheckbox() const { return sound_.get(); }
    // The buttons by their art names ("help_btn", "language_btn", "cheat_btn", …); null when absent.
    GameButton* button(const std::string& name) const;
    anim::MovieClip* view() const { return view_.get(); }

    void destroy() override;
    NotificationHandler notificationHandler(std::string_view method) override;

protected:
    void scaleMainMovieClip(double gameWidth, double gameHeight) override;
    void calculateMainMCPosition(const display::Rectangle& area, double gameWidth, double gameHeight) override;
    void playShowAnimation(std::function<void()> completeCallback) override;

private:
    std::shared_ptr<GameButton> makeButton(const std::string& name, std::function<void()> onSelect);
    void setCaption(const std::string& buttonName, const std::string& key);
    bool socialConnected() const;
    void onSocialChanged();

    SettingsDialogOptions options_;
    std::shared_ptr<anim::MovieClip> view_;
    std::shared_ptr<Checkbox> music_, sound_;
    ClipButtons buttons_;
    std::vector<std::function<void()>> captions_;
    Destroyer destroyer_;
};

}  // namespace game
