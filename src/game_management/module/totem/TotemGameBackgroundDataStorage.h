#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/LevelId.h"
#include "runtime/Json.h"

namespace game::totem {

// One totem background document as the view reads it.
struct TotemGameBackgroundDataProvider {
    TotemGameBackgroundDataProvider(runtime::Json document, std::string dayTime = "day", bool withMask = false)
        : document_(std::move(document)), dayTime_(std::move(dayTime)), withMask_(withMask) {}

    const std::string& dayTime() const { return dayTime_; }
    bool withMask() const { return withMask_; }
    double x() const { return number("x", 0); }
    double y() const { return number("y", 0); }
    std::string mc() const { return text("mc"); }
    // 1 when absent or 0.
    double scaleX() const { return scale("scale_x"); }
    double scaleY() const { return scale("scale_y"); }
    std::string startAnimation() const { return text("start_animation"); }
    runtime::Json idleAnimation() const { return document_.value("idle_animation", runtime::Json()); }
    std::vector<std::string> animations() const;
    uint32_t framesCount() const;
    // The resource that holds the art.
    std::string res() const { return text("bad"); }
    const runtime::Json& document() const { return document_; }

private:
    double number(const char* key, double fallback) const;
    double scale(const char* key) const {
        const double s = number(key, 0);
        return s == 0 ? 1 : s;
    }
    std::string text(const char* key) const;

    runtime::Json document_;
    std::string dayTime_;
    bool withMask_;
};

// The three totem backgrounds packed with the game (day, sunset, night), the
// choice of one per level, and the one provider of the current background,
// kept across rounds: a later round on the same document reuses it without
// loading anything; a round on another document frees the previous one first.
class TotemGameBackgroundDataStorage {
public:
    using Load = std::function<void(const std::string& resource, std::function<void()> done)>;
    using Release = std::function<void(const TotemGameBackgroundDataProvider&)>;
    using Ready = std::function<void(std::shared_ptr<TotemGameBackgroundDataProvider>)>;

    // 0 day, 1 sunset, 2 night: by (level number − 1) mod 9 in threes.
    static std::size_t documentIndex(const LevelId& levelId);
    static const runtime::Json& document(std::size_t index);
    // The provider of the level's document; `ready` runs with it at once when
    // it is the current one, else when its resource has loaded (whatever the
    // outcome). Also the result.
    static std::shared_ptr<TotemGameBackgroundDataProvider> prepareBgDataProvider(const LevelId& levelId, bool withMask,
                                                                                  Ready ready, const Load& load = {},
                                                                                  const Release& release = {});
    // "swf" of the level's document, else "bad".
    static std::string levelResName(const LevelId& levelId);
    static bool isLevelFromBinary(const LevelId& levelId);
    // The resource names of the three documents, day, sunset, night.
    static std::vector<std::string> resourcesList();
    // Forgets the current provider (tests, and a fresh start).
    static void destroyBgDataProvider();
    static std::shared_ptr<TotemGameBackgroundDataProvider> current();
};

}  // namespace game::totem
