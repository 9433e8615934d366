#pragma once

#include <string>

#include "mvc/Context.h"

namespace mvc {

// Log lines of the context go to the debug trace output. Off (a player's
// build), the extension is installed in its place but traces nothing.
class ConsoleLoggingExtension : public IExtension {
public:
    explicit ConsoleLoggingExtension(bool trace = true) : trace_(trace) {}
    const char* name() const override { return "ConsoleLoggingExtension"; }
    void extend(Context& context) override;

private:
    bool trace_;
};

// Vigilance: a warning (or worse) logged in the context raises a
// `VigilantError` at the place that logged it. Off, the warnings are only logged.
class VigilanceExtension : public IExtension {
public:
    explicit VigilanceExtension(bool raise = true) : raise_(raise) {}
    const char* name() const override { return "VigilanceExtension"; }
    void extend(Context& context) override;

private:
    bool raise_;
};

// A `Logger` for the context's objects, from its injector.
class InjectableLoggerExtension : public IExtension {
public:
    const char* name() const override { return "InjectableLoggerExtension"; }
    void extend(Context& context) override;
};

// The tie of the context view to the view manager: once the context runs,
// its context view is a container of the view manager.
class ContextViewListenerConfig {
public:
    static void apply(Context& context);
};

// The facilities every context of this framework has from its construction
// (the shared event bus, the command maps, the view manager and mediator map,
// the watching of the view tree): installing one states that the context
// relies on it, in the framework's order, and checks that it is there.
class BuiltInExtension : public IExtension {
public:
    enum class Kind {
        ContextView, EventDispatcher, Modularity, DirectCommandMap, EventCommandMap, LocalEventMap, ViewManager,
        StageObserver, MediatorMap, ViewProcessorMap, StageCrawler
    };
    explicit BuiltInExtension(Kind kind) : kind_(kind) {}
    const char* name() const override;
    void extend(Context& context) override;

private:
    Kind kind_;
};

}  // namespace mvc
