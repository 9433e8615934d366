#include "dialogs/viral/ProgressRecoveryController.h"

#include <stdexcept>

#include "screen/layers/DialogArt.h"
#include "backend/proxies/BackendViralProxy.h"
#include "core/logger/Log.h"
#include "dialogs/viral/RecoverProgressDialog.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
constexpr const char* LOG_TITLE = "ProgressRecoveryController";
}

ProgressRecoveryController::ProgressRecoveryController(Env env) : env_(std::move(env)) {}

ProgressRecoveryController::~ProgressRecoveryController() { *alive_ = false; }

bool ProgressRecoveryController::addRecoveryPoint(const runtime::Json& wireForm) {
    if (wireForm.is_null()) return addRecoveryPoint(std::optional<ProgressRecoveryPoint>());
    std::string error;
    auto point = ProgressRecoveryPoint::fromBackendData(wireForm, error);
    if (!point) Log::w(LOG_TITLE, "the recovery point is dropped: " + error);
    return addRecoveryPoint(point);
}

bool ProgressRecoveryController::addRecoveryPoint(const std::optional<ProgressRecoveryPoint>& point) {
    if (point_) {
        // A failed recovery leaves its point waiting; the one waiting is the one the player is asked about.
        Log::w(LOG_TITLE, std::string(ONLY_ONE_POINT) + ": the pending point of user " + point_->userId + " is kept");
        return false;
    }
    if (point) point_ = point;
    return true;
}

void ProgressRecoveryController::ask(Callback callback) {
    if (!point_) {
        if (callback) callback();
        return;
    }
    if (dialog_ || awaitingArt_) {
        if (callback) dialogCallbacks_.push_back(std::move(callback));
        return;
    }
    const ProgressRecoveryPoint local = env_.current ? env_.current() : ProgressRecoveryPoint{};
    if (local.progress <= 1) {
        // Nothing passed on this device: nothing to lose, nothing to ask.
        recover(*point_, std::move(callback));
        return;
    }
    if (callback) dialogCallbacks_.push_back(std::move(callback));
    awaitingArt_ = true;
    std::weak_ptr<bool> alive = alive_;
    DialogArt::whenLoaded(DialogArt::VIRAL, [this, alive, local] {
        if (!alive.lock()) return;
        awaitingArt_ = false;
        if (point_)
            askWithArt(local);
        else
            endOfChoice();
    });
}

void ProgressRecoveryController::askWithArt(const ProgressRecoveryPoint& local) {
    std::weak_ptr<bool> alive = alive_;
    dialog_ = std::make_shared<RecoverProgressDialog>(
        local, *point_,
        [this, alive] {
            if (!alive.lock()) return;
            point_.reset();
            if (BackendViralProxy* viral = env_.viral ? env_.viral() : nullptr) viral->declineRecovery();
            if (env_.start) env_.start();
            endOfChoice();
        },
        [this, alive] {
            if (!alive.lock() || !point_) return;
            recover(*point_, [this, alive] {
                if (alive.lock()) endOfChoice();
            });
        });
    if (env_.layers) env_.layers->showDialog(dialog_, true, true);
}

void ProgressRecoveryController::endOfChoice() {
    dialog_.reset();
    runAll(dialogCallbacks_);
}

void ProgressRecoveryController::runAll(std::vector<Callback>& list) {
    std::vector<Callback> run;
    run.swap(list);
    for (auto& f : run)
        if (f) f();
}

void ProgressRecoveryController::recover(const ProgressRecoveryPoint& point, Callback recoverCallback) {
    BackendViralProxy* viral = env_.viral ? env_.viral() : nullptr;
    if (!viral) {
        Log::w(LOG_TITLE, "no server to recover the progress from");
        if (recoverCallback) recoverCallback();
        return;
    }
    if (env_.layers) env_.layers->loadingOverlay().addLoadingProcess(viral, false);
    if (recoverCallback) recoverCallbacks_.push_back(std::move(recoverCallback));
    std::weak_ptr<bool> alive = alive_;
    viral->recoverProgress(point, [this, alive, viral](bool ok, const runtime::Json& data) {
        if (!alive.lock()) return;
        if (env_.layers) env_.layers->loadingOverlay().removeLoadingProcess(viral);
        if (!ok) {
            // The point stays: a later ask offers the same choice again.
            Log::w(LOG_TITLE, "the server did not recover the progress");
            runAll(recoverCallbacks_);
            return;
        }
        point_.reset();
        try {
            applyRecoveryState(data);
        } catch (const std::exception& e) {
            Log::w(LOG_TITLE, e.what());
            runAll(recoverCallbacks_);
        }
    });
}

void ProgressRecoveryController::applyRecoveryState(const runtime::Json& state, Callback callback) {
    if (applying_) throw std::runtime_error(BUSY);
    applying_ = true;
    if (env_.layers) env_.layers->loadingOverlay().addLoadingProcess(this, true);
    if (env_.update) env_.update(state);
    std::weak_ptr<bool> alive = alive_;
    auto loaded = [this, alive, callback = std::move(callback)] {
        if (!alive.lock()) return;
        if (env_.updateMap) env_.updateMap();
        if (env_.start) env_.start();
        if (env_.layers) env_.layers->loadingOverlay().removeLoadingProcess(this);
        applying_ = false;
        runAll(recoverCallbacks_);
        if (callback) callback();
    };
    const std::vector<std::string> names = env_.resourcesToLoad ? env_.resourcesToLoad() : std::vector<std::string>();
    if (!names.empty() && env_.loadResources)
        env_.loadResources(names, std::move(loaded));
    else
        loaded();
}

}  // namespace game
