#pragma once

#include <functional>
#include <memory>
#include <string>

#include "anim/MovieClip.h"

namespace game {

class GAFMCUtils;

// The speaker of the story dialog: its clip comes in up to "idle" and leaves
// from "idle" to its end; its inner part "view" shows one pose a frame, named
// by the pose.
class CharacterView {
public:
    explicit CharacterView(std::shared_ptr<anim::MovieClip> target);
    ~CharacterView();

    void show(std::function<void()> callback = nullptr);
    void hide(std::function<void()> callback = nullptr);
    const std::string& person() const { return person_; }
    void setPerson(const std::string& pose);
    void destroy();

    const std::shared_ptr<anim::MovieClip>& target() const { return target_; }

private:
    std::shared_ptr<anim::MovieClip> target_;
    std::shared_ptr<GAFMCUtils> player_;
    std::string person_;
};

}  // namespace game
