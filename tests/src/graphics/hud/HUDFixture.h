#pragma once

// What the common HUD's tests share: the dialogs' content (fonts, strings) with
// the HUD's own art decoded once, a layer manager on a stage stepped by hand,
// the runtime's timers on the same manual clock, and a player.

#include <gtest/gtest.h>

#include "../../dialogs/DialogFixtures.h"
#include "display/DisplayEvent.h"
#include "graphics/hud/CoinsCommonHUDController.h"
#include "graphics/hud/LivesCommonHUDController.h"
#include "graphics/tooltip/TooltipOverlay.h"
#include "player/Player.h"
#include "runtime/Timers.h"

namespace hudtest {

using namespace game;

inline const std::string& hudArtError() {
    static const std::string error = dialogtest::decodeArchive("common_hud_");
    return error;
}

class HUDTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_EQ(hudArtError(), "");
    }
    void TearDown() override { TooltipOverlay::reset(); }

    CommonHUDEnv env(bool onMap = false) {
        CommonHUDEnv e;
        e.clock = &clock;
        e.timers = &timers;
        e.isMainLayerCurrent = [this, onMap] { return onMap || mapShown; };
        e.showSettingsDialog = [this] { ++settingsShown; };
        e.currentLayer = [this] { return CommonHUDHost(lm.currentLayer()); };
        e.maxLives = [] { return 5u; };
        return e;
    }
    // Frames of 1/60 s on the clock, the juggler, the tweens, the timers and the
    // HUD's frame handlers.
    void frames(double seconds) {
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            clock.advance(17);
            juggler->advanceTime(1.0 / 60);
            tweens->advanceTime(1.0 / 60);
            timers.update();
            display::EnterFrameEvent frame(1.0 / 60);
            dm->stage()->broadcastEvent(frame);
        }
    }
public:
    static std::string countText(const CommonHUDView& view) {
        auto* content = dynamic_cast<anim::MovieClip*>(view.clip()->partByPath("coins.content"));
        anim::ClipTextField* field = content ? content->textField("count") : nullptr;
        return field ? field->text() : "<no counter>";
    }

protected:
    runtime::Timers timers{clock};
    Player player{nullptr, clock};
    bool mapShown = false;
    int settingsShown = 0;
};

}  // namespace hudtest
