#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/MovieClip.h"
#include "core/notifications/AppNotifications.h"
#include "core/destroyer/IDestroyable.h"
#include "dialogs/sale/SaleType.h"
#include "screen/stage3d/GameButton.h"

namespace game {

class GAFMCUtils;

// The sale countdown button of the map and of the level HUD: its clip's `btn`
// is a button whose `content` has a frame per sale kind and the text `timer`.
// A click posts "saleTimerClicked". Every button that exists is listed in
// `timers`, so the running sale reaches them all once a second; a new one
// stays hidden until the next tick.
class SaleTimer : public IDestroyable, public ITimerView {
public:
    static constexpr const char* SALE_TIMER_CLICKED = "saleTimerClicked";
    static constexpr runtime::EventKey<void> CLICKED{SALE_TIMER_CLICKED};

    explicit SaleTimer(std::shared_ptr<anim::MovieClip> clip);
    ~SaleTimer() override;
    SaleTimer(const SaleTimer&) = delete;
    SaleTimer& operator=(const SaleTimer&) = delete;

    static const std::vector<SaleTimer*>& timers() { return list(); }
    // The frame of `btn.content` for a sale kind.
    static int frameOf(const std::string& saleType);

    void show();
    void hide();
    bool shown() const { return clip_ && clip_->visible(); }
    void updateTime(const std::string& text) override;
    const std::string& timeText() const { return timeText_; }
    const std::string& saleType() const { return saleType_; }
    void setSaleType(const std::string& type);
    // Plays the whole clip once (the level HUD's appear); asked for while the
    // button is hidden, it plays once the button shows.
    void playAppear();
    const std::shared_ptr<anim::MovieClip>& clip() const { return clip_; }
    GameButton* button() const { return button_.get(); }
    void destroy() override;

private:
    static std::vector<SaleTimer*>& list();
    anim::MovieClip* content() const;

    std::shared_ptr<anim::MovieClip> clip_;
    std::shared_ptr<GameButton> button_;
    std::shared_ptr<GAFMCUtils> player_;
    std::string saleType_;
    std::string timeText_;
    bool listed_ = false;
    bool appearWanted_ = false;
};

}  // namespace game
