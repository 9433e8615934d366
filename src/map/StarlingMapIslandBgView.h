#pragma once

#include <functional>
#include <memory>
#include <string>

#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "map/LimitedTaskQueue.h"
#include "runtime/Json.h"

namespace anim {
class MovieClip;
}

namespace game {

// The background of one island screen: the full animated clip while the island
// rests and is unlocked, streamed through one queue shared by every island
// (one load at a time, two waiting, the newest wins); otherwise a still
// preview of the island, its locked picture while the island is locked.
class StarlingMapIslandBgView : public display::Sprite {
public:
    enum RequestState { NO_REQUESTED = 0, REQUESTING_RESOURCE = 1, REQUESTING_TEXTURE = 2, REQUESTED = 3 };
    static constexpr double REQUEST_DELAY = 0.25;

    static LimitedTaskQueue& RM_LOADING_QUEUE();

    StarlingMapIslandBgView(runtime::Json viewData, bool locked);
    ~StarlingMapIslandBgView() override;

    // Asks for the full background after a short wait; the callback runs when
    // the clip is ready, never for a locked view.
    void requestView(std::function<void()> callback = {});
    void freeView();
    bool isRequested() const { return requestState_ == REQUESTED; }
    RequestState requestState() const { return requestState_; }
    void play();
    void pause();
    void lock();
    void unlock();
    bool locked() const { return locked_; }
    void dispose() override;

    std::function<void(const std::shared_ptr<display::DisplayObjectContainer>&)> onRoutesContainerCreated;
    std::function<void(const std::shared_ptr<display::DisplayObjectContainer>&)> onRoutesContainerRemoving;

    const std::shared_ptr<anim::MovieClip>& clip() const { return mc_; }
    // The preview picture (none until its texture exists) and the id it shows.
    const std::shared_ptr<display::Image>& preview() const { return preview_; }
    const std::string& previewId() const { return lastPreviewTextureId_; }
    std::string resourceName() const;

private:
    void fire();
    void onResourceLoaded();
    void onAtlasBuilt();
    void buildClip();
    void freeClip();
    void cancelDelay();
    void setupPreview();
    void stopWaitingForPreview();

    runtime::Json viewData_;
    bool locked_;
    std::shared_ptr<anim::MovieClip> mc_;
    std::shared_ptr<display::Sprite> baseLayer_;
    std::shared_ptr<display::Image> preview_;
    std::string lastPreviewTextureId_;
    bool isWaitingPreviewTexture_ = false;
    uint64_t previewListener_ = 0;
    std::shared_ptr<display::DisplayObjectContainer> routesContainer_;
    RequestState requestState_ = NO_REQUESTED;
    std::function<void()> requestHandler_;
    bool needToFreeView_ = false, isPaused_ = false, isRequesting_ = false;
    uint64_t delayToken_ = 0;
    bool delayPending_ = false;
    std::function<void()> delayedCallback_;
    int resLoadingTaskId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
