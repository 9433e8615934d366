/*
 * Wires the injector, event bus, command map, mediator map and view manager together and takes
 * them through one life, tracked in `state_`. Configurations and hooks are queued until
 * `initialize` runs them, and views are attached to the mediator map only from Active on.
 * `destroy` empties the parts in a fixed order, mediators and commands first, while the bus and
 * the injection mappings are still there. Hooks and configurations may call back into the context,
 * so the state is set before they run.
 */
#include "mvc/Context.h"

#include <string>
#include <utility>

namespace mvc {

Context::Context()
    : dispatcher_(std::make_shared<runtime::EventDispatcher>()),
      commandMap_(std::make_shared<EventCommandMap>(injector_, *dispatcher_)),
      mediatorMap_(std::make_shared<MediatorMap>(injector_)) {
    injector_.mapValue<runtime::EventDispatcher>(dispatcher_);
    injector_.mapValue<EventCommandMap>(commandMap_);
    injector_.mapValue<MediatorMap>(mediatorMap_);
    // Not owning: the context owns the injector.
    injector_.mapValue<Context>(std::shared_ptr<Context>(std::shared_ptr<Context>(), this));
    // Not owning either: the view manager is the context's own member.
    injector_.mapValue<ViewManager>(std::shared_ptr<ViewManager>(std::shared_ptr<ViewManager>(), &viewManager_));
    // Once active, the mediator map follows the containers as they come and go.
    viewManager_.onAdded = [this](const std::shared_ptr<IViewRoot>& container) {
        // Earlier containers are not lost: `initialize` attaches all that the view manager holds.
        if (state_ == State::Active) mediatorMap_->attach(container);
    };
    viewManager_.onRemoved = [this](const std::shared_ptr<IViewRoot>& container) {
        // The context view stays mediated even when it is removed as a container.
        if (container != view_) mediatorMap_->detach(container.get());
    };
}

Context& Context::addLogTarget(std::shared_ptr<ILogTarget> target) {
    if (target) log_->targets.push_back(std::move(target));
    return *this;
}

Context& Context::install(std::shared_ptr<IExtension> extension) {
    if (!extension || isDestroyed()) return *this;
    for (const auto& installed : extensions_)
        if (std::string(installed->name()) == extension->name()) return *this;
    if (state_ != State::Created) {
        logger_.warn(std::string("extension ") + extension->name() + " installed after initialising: refused");
        return *this;
    }
    // Listed before `extend` runs, so an extension that installs itself again, directly or through
    // another, is stopped by the name check.
    extensions_.push_back(extension);
    logger_.debug(std::string("installing ") + extension->name());
    extension->extend(*this);
    return *this;
}

std::vector<std::string> Context::extensions() const {
    std::vector<std::string> names;
    for (const auto& e : extensions_) names.emplace_back(e->name());
    return names;
}

Context::~Context() { destroy(); }

Context& Context::setContextView(std::shared_ptr<IViewRoot> view) {
    if (isDestroyed()) return *this;
    // The old view stays attached while it is also a container of the view manager.
    if (view_ && view_ != view && !viewManager_.contains(view_.get())) mediatorMap_->detach(view_.get());
    view_ = std::move(view);
    injector_.mapValue<IViewRoot>(view_);
    if (state_ == State::Active) mediatorMap_->attach(view_);
    return *this;
}

Context& Context::addConfig(std::function<void(Context&)> fn) {
    if (!fn || isDestroyed()) return *this;
    // During Initializing the function is still queued, and the loop in `initialize` reaches it.
    if (state_ == State::Active) {
        fn(*this);
    } else {
        pending_.push_back(std::move(fn));
    }
    return *this;
}

Context& Context::beforeInitializing(Hook hook) {
    if (hook) beforeInit_.push_back(std::move(hook));
    return *this;
}
Context& Context::afterInitializing(Hook hook) {
    if (hook) afterInit_.push_back(std::move(hook));
    return *this;
}
Context& Context::beforeDestroying(Hook hook) {
    if (hook) beforeDestroy_.push_back(std::move(hook));
    return *this;
}
Context& Context::afterDestroying(Hook hook) {
    if (hook) afterDestroy_.push_back(std::move(hook));
    return *this;
}

void Context::runHooks(std::vector<Hook>& hooks) {
    // Taken out first: a hook may add hooks, or destroy the context.
    auto run = std::move(hooks);
    // A moved-from vector has no promised content; clearing makes it empty before a hook can add
    // to it.
    hooks.clear();
    for (auto& h : run) h();
}

void Context::initialize() {
    if (state_ != State::Created) return;
    state_ = State::Initializing;
    runHooks(beforeInit_);
    // Configurations may queue further configurations; they run in turn.
    for (std::size_t i = 0; i < pending_.size() && !isDestroyed(); ++i) {
        // Moved out first, since the call may grow `pending_` and so relocate its elements.
        auto fn = std::move(pending_[i]);
        fn(*this);
    }
    pending_.clear();
    if (isDestroyed()) return;
    state_ = State::Active;
    if (view_) mediatorMap_->attach(view_);
    for (const auto& container : viewManager_.containers()) mediatorMap_->attach(container);
    logger_.debug("initialized");
    runHooks(afterInit_);
}

void Context::destroy() {
    if (isDestroyed()) return;
    // Set first, so a hook or command that calls `destroy` again returns at once.
    state_ = State::Destroying;
    beforeInit_.clear();
    afterInit_.clear();
    runHooks(beforeDestroy_);
    mediatorMap_->destroy();
    commandMap_->destroy();
    dispatcher_->removeEventListeners();
    injector_.clear();
    pending_.clear();
    configs_.clear();
    view_.reset();
    viewManager_.clear();
    extensions_.clear();
    state_ = State::Destroyed;
    runHooks(afterDestroy_);
}

}  // namespace mvc
