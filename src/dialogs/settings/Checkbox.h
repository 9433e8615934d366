#pragma once

#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "core/destroyer/IDestroyable.h"
#include "core/notifications/NotificationObserver.h"
#include "runtime/EventKey.h"
#include "screen/stage3d/GameButton.h"

namespace game {

// A sliding on/off toggle of the settings dialog, over a clip with a `thumb`
// (frame 1 off, frame 2 on) and a `highlight`. A tap posts the toggle's
// notification and changes nothing by itself: the toggle follows the state the
// owner reports back (the audio engine's "bgStateUpdated" or "sfxStateUpdated"),
// so what it shows is always what is in force. A new state slides the thumb
// and fades the highlight over 0.3 s.
class Checkbox : public NotificationObserver, public IDestroyable {
public:
    static constexpr double TWEEN_TIME = 0.3;
    static constexpr double ON_X = 69;
    static constexpr double OFF_X = 18;
    static constexpr double THUMB_Y = 11;
    // The thumb shows its "on" frame while it stands right of this.
    static constexpr double FRAME_THRESHOLD = 25.5;

    // Starts at the off position and slides to `initial`.
    Checkbox(std::shared_ptr<anim::MovieClip> clip, const runtime::EventKey<void>& posts,
             const runtime::EventKey<bool>& follows, bool initial);
    ~Checkbox() override;

    // Slides to the state (nothing when it is already the target).
    void setState(bool on);
    bool state() const { return on_; }
    double thumbX() const { return anim_->x; }
    double highlightLevel() const { return anim_->level; }
    GameButton* button() const { return button_.get(); }
    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }

    void destroy() override;
    NotificationHandler notificationHandler(std::string_view method) override;

private:
    struct Anim {
        double level = 0;
        double x = OFF_X;
    };
    void apply();
    void onFollowed(const bool& on);

    std::shared_ptr<anim::MovieClip> clip_;
    std::shared_ptr<GameButton> button_;
    runtime::EventKey<void> posts_;
    runtime::EventKey<bool> follows_;
    std::shared_ptr<Anim> anim_ = std::make_shared<Anim>();
    bool on_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace game
