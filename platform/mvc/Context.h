#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "mvc/EventCommandMap.h"
#include "mvc/IConfig.h"
#include "mvc/IViewRoot.h"
#include "mvc/Injector.h"
#include "mvc/Logging.h"
#include "mvc/MediatorMap.h"
#include "mvc/ViewManager.h"
#include "runtime/EventDispatcher.h"

namespace mvc {

class Context;

// A piece of the framework a context installs: it configures the context when
// installed. A context takes each extension (by name) once.
class IExtension {
public:
    virtual ~IExtension() = default;
    virtual const char* name() const = 0;
    virtual void extend(Context& context) = 0;
};

// A self-contained set of model, services, commands and mediators sharing one
// injector and one event bus.
//
// Its injector holds from the start: the bus (`runtime::EventDispatcher`), the
// `EventCommandMap`, the `MediatorMap` and the `Context` itself; and, once set,
// the context view (`IViewRoot`), and the `ViewManager`, whose containers
// the mediator map looks after besides the context view.
//
// `initialize()`: the before-initialising hooks; every configuration, in the
// order given; the mediator map attaches to the context view; the
// after-initialising hooks.
// `destroy()` (idempotent, also from a command or hook of this context): the
// before-destroying hooks; every mediator destroyed (the newest first); every
// command mapping removed and detained command let go; every bus listener
// removed; every injection mapping dropped (the newest first); the
// configurations dropped; the after-destroying hooks.
class Context {
public:
    enum class State { Created, Initializing, Active, Destroying, Destroyed };
    using Hook = std::function<void()>;

    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Injector& injector() noexcept { return injector_; }
    runtime::EventDispatcher& dispatcher() noexcept { return *dispatcher_; }
    EventCommandMap& commandMap() noexcept { return *commandMap_; }
    MediatorMap& mediatorMap() noexcept { return *mediatorMap_; }

    // The root of the views this context mediates.
    Context& setContextView(std::shared_ptr<IViewRoot> view);
    std::shared_ptr<IViewRoot> contextView() const { return view_; }

    // Its log: lines at or below the level go to the targets, in order.
    int logLevel() const { return log_->level; }
    void setLogLevel(int level) { log_->level = level; }
    Context& addLogTarget(std::shared_ptr<ILogTarget> target);
    Logger getLogger(std::string source) const { return Logger(log_, std::move(source)); }

    // Installs an extension (once per name; after initialising, it is refused
    // with a warning). The names of the installed ones, in order.
    Context& install(std::shared_ptr<IExtension> extension);
    template <typename Extension, typename... Args>
    Context& install(Args&&... args) {
        return install(std::make_shared<Extension>(std::forward<Args>(args)...));
    }
    std::vector<std::string> extensions() const;

    ViewManager& viewManager() noexcept { return viewManager_; }

    // A configuration class, built through the injector when it runs.
    template <typename Config>
        requires std::derived_from<Config, IConfig>
    Context& configure() {
        return addConfig([](Context& c) {
            std::shared_ptr<IConfig> config = c.injector_.instantiate<Config>();
            c.configs_.push_back(config);
            config->configure();
        });
    }
    // A configuration object made by the caller; its injections are given before it runs.
    template <typename Config>
        requires std::derived_from<Config, IConfig>
    Context& configure(std::shared_ptr<Config> config) {
        return addConfig([config](Context& c) {
            c.injector_.injectInto(*config);
            c.configs_.push_back(config);
            config->configure();
        });
    }
    // A plain function as a configuration.
    Context& configure(std::function<void(Context&)> fn) { return addConfig(std::move(fn)); }

    Context& beforeInitializing(Hook hook);
    Context& afterInitializing(Hook hook);
    Context& beforeDestroying(Hook hook);
    Context& afterDestroying(Hook hook);

    // Runs once; later calls do nothing.
    void initialize();
    void destroy();

    State state() const noexcept { return state_; }
    bool isInitialized() const noexcept { return state_ == State::Active; }
    bool isDestroyed() const noexcept { return state_ == State::Destroying || state_ == State::Destroyed; }

private:
    Context& addConfig(std::function<void(Context&)> fn);
    static void runHooks(std::vector<Hook>& hooks);

    Injector injector_;
    std::shared_ptr<LogState> log_ = std::make_shared<LogState>();
    Logger logger_{log_, "Context"};
    std::vector<std::shared_ptr<IExtension>> extensions_;
    ViewManager viewManager_;
    std::shared_ptr<runtime::EventDispatcher> dispatcher_;
    std::shared_ptr<EventCommandMap> commandMap_;
    std::shared_ptr<MediatorMap> mediatorMap_;
    std::shared_ptr<IViewRoot> view_;
    std::vector<std::function<void(Context&)>> pending_;
    std::vector<std::shared_ptr<IConfig>> configs_;
    std::vector<Hook> beforeInit_, afterInit_, beforeDestroy_, afterDestroy_;
    State state_ = State::Created;
};

}  // namespace mvc
