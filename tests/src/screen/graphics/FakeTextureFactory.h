/*
 * Gives tests a texture factory they can watch: it counts calls and keeps the textures it made,
 * and asynchronous requests queue up until finish runs them through create, which counts them in
 * creates too.
 */
#pragma once

#include <vector>

#include "screen/graphics/TextureFactories.h"

namespace game::testing {

// Makes textures of a fixed size; asynchronous creations wait until `finish`.
class FakeTextureFactory : public ICTextureFactory {
public:
    explicit FakeTextureFactory(int width = 64, int height = 64) : width_(width), height_(height) {}
    std::shared_ptr<display::Texture> create(double csf) override {
        ++creates;
        auto t = display::Texture::fromColor(width_, height_, 0xffffffff, float(csf));
        made.push_back(t);
        return t;
    }
    void createAsync(double csf, TextureCallback cb) override {
        ++asyncStarts;
        pending.push_back({csf, std::move(cb)});
    }
    void dispose() override { ++disposes; }
    // Delivers every waiting asynchronous creation.
    void finish() {
        // The queue is emptied before any callback runs, so a request made by a callback waits for
        // the next finish.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& [csf, cb] : waiting) {
            auto t = create(csf);
            if (cb) cb(t);
        }
    }
    int creates = 0, asyncStarts = 0, disposes = 0;
    std::vector<std::pair<double, TextureCallback>> pending;
    std::vector<std::shared_ptr<display::Texture>> made;

private:
    int width_, height_;
};

// Null counts as not disposed. The cast is unchecked, so the root must be a ConcreteTexture.
inline bool disposed(const std::shared_ptr<display::Texture>& t) {
    return t && static_cast<display::ConcreteTexture*>(t->root())->disposed();
}

}  // namespace game::testing
