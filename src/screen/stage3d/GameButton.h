#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "display/Point.h"
#include "runtime/Json.h"

namespace game {

// A touch button made of an animation clip: out, over and pressed states
// through the clip's frames (or by moving its content), darkening while
// pressed, the click and hover sounds, content properties (labels) kept across
// frame changes, and a select handler called on a click.
//
// Frame schemes by the clip's frame count (capped at 3): 1 moves the content
// 4 px down while pressed, 2 shows frame 2 pressed, 3 shows frames 1, 2 and 3
// for out, over and pressed; without the frame scheme the frames never change.
class GameButton : public IDestroyable {
public:
    static constexpr float TARGET_OVER_OFFSET = 4;
    static constexpr const char* OWNER_SIGNATURE = "_isGameButton_";

    explicit GameButton(std::shared_ptr<anim::MovieClip> target, std::string contentName = "content",
                        bool useFrameScheme = true);
    ~GameButton() override;
    GameButton(const GameButton&) = delete;
    GameButton& operator=(const GameButton&) = delete;

    // The button whose target the object is, or null (also once it was destroyed).
    static GameButton* tryGetByTarget(const display::DisplayObject* object);

    template <typename F, typename... Args>
    void setSelectHandler(F handler, Args... args) {
        selectHandler_ = [handler = std::move(handler), args...]() { handler(args...); };
    }
    void clearSelectHandler() { selectHandler_ = nullptr; }
    // The content property entry of that name becomes {"text": text}.
    void setLabel(const std::string& textFieldName, const std::string& text);
    // Merges a nested map into the content properties, at any depth, and applies them.
    void assignProperties(const runtime::Json& props);
    const runtime::Json& contentProperties() const { return props_; }
    // Widens the touchable area by `addSize` on every side with an (invisible) rectangle.
    GameButton& extendHitArea(float addSize = 15, float alpha = 0);

    void setOverState();
    void setOutState();
    void setPressedState();

    const std::shared_ptr<anim::MovieClip>& target() const { return target_; }
    display::DisplayObject* content() const;
    display::DisplayObjectContainer* contentAsContainer() const;
    display::DisplayObject* hitArea() const { return hitArea_.lock().get(); }
    void setHitArea(const std::shared_ptr<display::DisplayObject>& hitArea);
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool visible() const { return target_ && target_->visible(); }
    virtual void setVisible(bool value);
    bool pressed() const { return pressed_; }
    bool rolledOver() const { return rolledOver_; }
    int frameScheme() const { return frameScheme_; }
    virtual display::Point getGlobalPosition() const;

    void destroy() override;

    // Free-form data for the caller.
    runtime::Json data = runtime::Json::object();

protected:
    display::DisplayObject* getSubContent(const std::string& name) const;
    virtual void clickHandler();
    void updateContent();

    Destroyer destroyer_;

private:
    void onTouch(runtime::Event& event);
    void setDarkening(bool on);
    void placeContent(float offset);
    void listenHitArea();
    void releaseHitArea();

    std::shared_ptr<anim::MovieClip> target_;
    std::weak_ptr<display::DisplayObject> hitArea_;
    runtime::ListenerId touchListener_ = 0;
    runtime::ListenerId stageListener_ = 0;
    bool pressed_ = false, rolledOver_ = false, enabled_ = true, destroyed_ = false;
    std::string contentName_;
    std::function<void()> selectHandler_;
    int frameScheme_ = 0;
    float contentRestY_ = 0;
    runtime::Json props_ = runtime::Json::object();
    // Lives as long as the button: a handler it calls can tell whether it is still there.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
