#pragma once

#include <functional>
#include <memory>

#include "core/binding/Binding.h"
#include "dialogs/market/MoreCoinsDialog.h"
#include "runtime/Timers.h"

namespace game {

class LivesController;

// The prompt when lives run short (or the lives plate is tapped): the more-coins
// clip at its frame "lives", with the lives missing, the refill price in coins
// (by the count missing, "free_lives" when the refill is free) and the
// countdown to the next life. It closes itself, and only itself, once the lives
// are full. With a free refill the mascot's hint and a shade stand over the
// screen and the buy button is lifted above the shade.
class MoreLivesDialog : public MoreCoinsDialog {
public:
    static constexpr const char* HINT_CLIP = "ChamMoreLives";
    static constexpr int64_t REFRESH_MS = 200;

    // `refill` and `ask` run after the dialog has closed; `timers` drive the
    // countdown (none: it is shown once).
    MoreLivesDialog(LivesController& lives, std::function<void()> refill, std::function<void()> ask, bool askAvailable,
                    runtime::Timers* timers);
    ~MoreLivesDialog() override;

    void updateTimer();
    anim::MovieClip* hint() const { return hint_.get(); }
    void destroy() override;

protected:
    void onShown() override;
    void onHided() override;

private:
    void onLivesChanged();
    void stopRefresh();

    LivesController& lives_;
    runtime::Timers* timers_;
    bool refillFree_;
    BindingId binding_ = 0;
    runtime::TimerId refresh_ = 0;
    std::shared_ptr<anim::MovieClip> hint_;
    std::shared_ptr<display::Quad> shade_;
    bool closing_ = false;
};

}  // namespace game
