#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Audio.h"
#include "tween/Tween.h"

namespace game {

// One pausable channel: the sound, the channel now (or last) playing it, and
// the handle its starter was given, which names it across resumes.
struct AudioData {
    std::shared_ptr<runtime::Sound> sound;
    std::shared_ptr<runtime::SoundChannel> channel;
    std::shared_ptr<runtime::SoundChannel> handle;
    int64_t pausePosition = 0;
    bool loop = false;
    bool paused = false;
    tween::Tween fade;

    bool isInited() const noexcept { return sound && channel; }
    void destroy() {
        sound.reset();
        channel.reset();
    }
};

}  // namespace game
