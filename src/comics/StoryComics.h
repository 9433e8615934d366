#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comics/ComicsData.h"
#include "comics/ComicsLayer.h"
#include "core/destroyer/IDestroyable.h"

namespace game {

// Shows a story comics between levels: the loading overlay hides the map while
// the comics' art loads, the comics plays on a screen of its own, and at its
// end the art is released, the map comes back and the caller's continuation
// runs. When the art cannot be loaded the overlay is released and the
// continuation runs at once, so the map's queue goes on without the comics.
class StoryComics : public IDestroyable {
public:
    using Done = std::function<void()>;
    struct Env {
        // The screen: shows a layer as the current one (the map goes onto the
        // back stack), goes back to the layer before, and shows or releases the
        // loading overlay for a process.
        std::function<void(const std::shared_ptr<ComicsLayer>&)> showLayer;
        std::function<void()> showPreviousLayer;
        std::function<void(const void* process, bool loading)> loadingOverlay;
        // Loads the named resources; exactly one of the two is called.
        std::function<void(const std::vector<std::string>& names, Done loaded, std::function<void(const std::string&)> failed)>
            load;
        std::function<void(const std::string& name)> release;
        // What the comics screen needs (its size, the release of its pages' art).
        std::function<ComicsController::Env()> comicsEnv;
    };

    explicit StoryComics(Env env) : env_(std::move(env)) {}
    ~StoryComics() override;

    void show(const ComicsData& comics, Done done);
    bool showing() const { return showing_; }
    const std::shared_ptr<ComicsLayer>& layer() const { return layer_; }
    void destroy() override;

private:
    void finish(const std::string& resource, const Done& done);
    void overlay(bool loading);

    Env env_;
    std::shared_ptr<ComicsLayer> layer_;
    // The screen of the comics that ended, kept until the next one: it ends from its own button.
    std::shared_ptr<ComicsLayer> retired_;
    bool showing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
