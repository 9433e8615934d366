#pragma once

#include <functional>
#include <memory>

#include "comics/ComicsController.h"
#include "screen/layers/AbstractLayer.h"

namespace game {

// A full screen of its own for a comics: black bars around the page, the page
// player over them. It is destroyed, not stacked, when another layer is shown.
class ComicsLayer : public AbstractLayer {
public:
    ComicsLayer(const runtime::Json& config, ComicsController::Env env);
    ~ComicsLayer() override;

    void start();
    void setCompleteHandler(std::function<void()> handler) { completeHandler_ = std::move(handler); }
    bool storeToStack() override { return false; }
    std::string layerName() const override { return "ComicsLayer"; }
    void destroy() override;

    ComicsController* controller() const { return controller_.get(); }

protected:
    virtual void onComicsAction(const ComicsAction&) {}

private:
    std::unique_ptr<ComicsController> controller_;
    std::function<void()> completeHandler_;
    bool destroyed_ = false;
};

}  // namespace game
