#pragma once

#include <map>
#include <memory>
#include <string>

#include "screen/stage3d/SMovieClip.h"

namespace game {

class GAFMCUtils;

// The tutorial's mascot beside the text banner of a tutorial level. Its clip
// "LearningChameleon" holds the animated mascot as "content", whose timeline
// comes in up to "loop", idles from "loop" to the frame before "out" and
// leaves from "out" to its end. It lives as long as the overlay view and is
// shown and hidden many times; a show while it leaves plays it back in.
class LearningChameleonView : public SMovieClip {
public:
    static constexpr const char* CLIP = "LearningChameleon";
    static constexpr int STATE_HIDDEN = 0;
    static constexpr int STATE_SHOWING = 1;
    static constexpr int STATE_SHOWN = 2;
    static constexpr int STATE_HIDING = 3;
    // How far each show asked to move down lowers the mascot.
    static constexpr float MOVE_DOWN = 60;

    // Null when the art has no mascot clip.
    static std::shared_ptr<LearningChameleonView> create();
    LearningChameleonView();
    ~LearningChameleonView() override;

    // Shows the mascot (60 px lower with `movedDown`) and plays it in, or back
    // in while it leaves, to its idle loop; nothing more while it comes in or idles.
    void show(bool movedDown);
    // Plays the mascot out, then hides it and puts its clips back to their start.
    void hide();
    int state() const { return state_; }
    anim::MovieClip* content() const { return content_.get(); }
    // The mascot's box while it idles (lower when moved down), in `space`'s
    // coordinates, whatever it plays now; empty when its art has no idle loop.
    display::Rectangle restingBounds(const display::DisplayObject* space) const;
    void dispose() override;

private:
    using Frames = std::map<const anim::MovieClip*, int>;
    // The box of its idle frames alone, in `space`'s coordinates.
    display::Rectangle idleBounds(const display::DisplayObject* space) const;
    void shownStep();
    void backShownStep();
    void loopIdle();
    Frames saveFrames() const;
    void restoreFrames(const Frames& frames);

    std::shared_ptr<anim::MovieClip> content_;
    float baseY_ = 0;
    display::Rectangle restBox_;  // the content's box at "loop", in the mascot's own coordinates  // the content's place in the clip, below which a moved-down show sets it
    std::shared_ptr<GAFMCUtils> stepper_;
    int state_ = STATE_HIDDEN;
    Frames beginning_, loop_;
    bool loopSaved_ = false, disposed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
