#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/destroyer/Destroyer.h"
#include "game_management/module/outside/OutsideServices.h"

namespace anim {
class MovieClip;
}
namespace display {
class DisplayObjectContainer;
}

namespace game {

class ResizeComponent;

class GAFMCUtils;

// The mascot of a round that has run out of moves: it stands at the bottom of
// the screen above the dialogs, looks worried while the player may still play
// on, turns sad once the player gives up or the round is lost (and stays sad),
// and leaves plainly or with hope. It never takes touches. Its clip is made on
// first use; every frame player it starts dies with it.
class ChamGameEnd : public IGameEndCharacter {
public:
    static constexpr const char* TO_WORRIED = "toWorried";
    static constexpr const char* WORRIED_START = "worried";
    static constexpr const char* WORRIED_END = "toSad";
    static constexpr const char* WORRIED_TO_SAD = "toSad";
    static constexpr const char* SAD_START = "sad";
    static constexpr const char* SAD_END = "outSad";
    static constexpr const char* SAD_OUT = "outSad";
    static constexpr const char* WORRIED_OUT = "outWorried";
    static constexpr const char* SAD_OUT_END = "outWorried";
    static constexpr const char* WORRIED_OUT_END = "outNewGame";
    static constexpr const char* OUT_WITH_HOPE = "outNewGame";
    static constexpr const char* OUT_WITH_HOPE_END = "outNewGameEnd";

    // Where the clip goes (the screen's overlay), the game area and the
    // screen's pixel size, read when the clip is made.
    struct Placement {
        std::shared_ptr<display::DisplayObjectContainer> overlay;
        double gameWidth = 870, gameHeight = 670;
        double screenWidth = 1920, screenHeight = 1080;
        // Reads the sizes again after a live resize (none: they stay as given).
        std::function<void(Placement&)> refresh;
    };
    static constexpr double DESIGN_HEIGHT = 670;
    explicit ChamGameEnd(Placement placement);
    ~ChamGameEnd() override;

    void show() override;
    void getSad() override;
    void hide(std::function<void()> onHidden, bool hope = false) override;
    bool shown() const override { return shown_; }
    void destroy() override;

    bool sad() const { return sad_; }
    const std::shared_ptr<anim::MovieClip>& clip() const { return mc_; }
    // The x the clip stands at for a game area and a screen.
    static double xFor(double gameWidth, double gameHeight, double screenWidth, double screenHeight);

private:
    anim::MovieClip* view() const;
    bool ensureClip();
    // Scales and places the clip for the placement's sizes.
    void place();
    void playSegment(const std::string& from, const std::string& to, std::function<void()> then);
    void appear();
    void becomeWorried();
    void becomeSad();
    void idle();

    Placement placement_;
    std::unique_ptr<ResizeComponent> resize_;
    std::shared_ptr<anim::MovieClip> mc_;
    std::shared_ptr<GAFMCUtils> currentAnim_;
    bool sad_ = false, shown_ = false, destroyed_ = false;
    Destroyer destroyer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
