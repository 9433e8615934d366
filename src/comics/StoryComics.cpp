/*
 * Runs one comics at a time through the callbacks in env_: show() loads the art, the loaded
 * callback puts up the layer, and the layer's completion leads to finish(). showing_ is set for
 * that whole span.
 */
#include "comics/StoryComics.h"

#include "core/logger/Log.h"

namespace game {

StoryComics::~StoryComics() { destroy(); }

void StoryComics::overlay(bool loading) {
    if (env_.loadingOverlay) env_.loadingOverlay(this, loading);
}

void StoryComics::show(const ComicsData& comics, Done done) {
    // A call while another comics is showing drops the new comics but still runs its continuation.
    if (showing_ || !env_.load || !env_.showLayer) {
        if (done) done();
        return;
    }
    showing_ = true;
    retired_.reset();
    overlay(true);
    // The callbacks may arrive after destroy(), which replaces the token; the weak pointer has
    // then expired and they return without touching this.
    std::weak_ptr<bool> alive = alive_;
    const runtime::Json config = comics.config;
    const std::string resource = comics.resource;
    auto loaded = [this, alive, config, resource, done] {
        if (alive.expired()) return;
        ComicsController::Env comicsEnv = env_.comicsEnv ? env_.comicsEnv() : ComicsController::Env{};
        layer_ = std::make_shared<ComicsLayer>(config, std::move(comicsEnv));
        env_.showLayer(layer_);
        overlay(false);
        layer_->setCompleteHandler([this, alive, resource, done] {
            if (!alive.expired()) finish(resource, done);
        });
        layer_->start();
    };
    auto failed = [this, alive, resource, done](const std::string& error) {
        if (alive.expired()) return;
        Log::w("StoryComics", "the comics " + resource + " cannot be shown: " + error);
        overlay(false);
        showing_ = false;
        if (done) done();
    };
    env_.load({resource}, std::move(loaded), std::move(failed));
}

void StoryComics::finish(const std::string& resource, const Done& done) {
    showing_ = false;
    if (env_.release) env_.release(resource);
    // Going back destroys the comics' screen, which is kept in memory until the next comics.
    retired_ = std::move(layer_);
    // finish() runs inside the layer's own handler, which owns done, so a copy is taken before the
    // layer is left.
    Done continuation = done;
    if (env_.showPreviousLayer) env_.showPreviousLayer();
    if (continuation) continuation();
}

void StoryComics::destroy() {
    *alive_ = false;
    // The fresh token lets show() work again after destroy().
    alive_ = std::make_shared<bool>(true);
    overlay(false);
    showing_ = false;
    layer_.reset();
}

}  // namespace game
