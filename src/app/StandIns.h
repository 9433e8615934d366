#pragma once

// Stand-ins for the services of subsystems that are not built yet. Each does
// nothing beyond what start-up needs of it, under a name that says so; the
// README lists them. A real service replaces its stand-in in `App::init`.

#include <string>

#include "core/destroyer/IDestroyable.h"
#include "core/loading/BaseLoadingComponent.h"
#include "core/logger/Log.h"

namespace game {

// A start-up unit whose real work is not built: it reports itself loaded at once.
class StandInLoadingComponent : public BaseLoadingComponent {
public:
    explicit StandInLoadingComponent(std::string name) : name_(std::move(name)) {}
    void startLoading(LoadingProgressCallback progressCallback = {}, LoadingErrorCallback errorCallback = {}) override {
        BaseLoadingComponent::startLoading(std::move(progressCallback), std::move(errorCallback));
        Log::app("Loading", name_ + " (stand-in) has nothing to load");
        setLoadingProgress(1);
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A long-lived service of a subsystem that is not built: it exists, so the
// start-up order holds, and does nothing.
class StandInService : public IDestroyable {
public:
    explicit StandInService(std::string name) : name_(std::move(name)) {}
    void destroy() override {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace game
