/*
 * Each extension acts on a context once, in `extend`: the logging ones hand it a log target or map
 * a `Logger` in its injector, the built-in ones look up a facility there and log an error when it
 * is absent. The view tie is a callback given to `configure`. Order matters: once the vigilance
 * target is added, a warning or error logged here that passes the context's level is thrown out of
 * the logging call.
 */
#include "mvc/Extensions.h"

#include "runtime/Diagnostics.h"

namespace mvc {

namespace {
class TraceTarget : public ILogTarget {
public:
    void log(const std::string& source, int level, const std::string& message) override {
        runtime::trace(std::string("[") + LogLevel::name(level) + "] " + source + ": " + message);
    }
};

class VigilanceTarget : public ILogTarget {
public:
    // Levels grow as lines matter less: `FATAL` 2, `ERROR` 4 and `WARN` 8 throw, `INFO` 16 and
    // `DEBUG` 32 pass. The throw leaves `LogState::log` at once, so targets added after this one
    // miss the line.
    void log(const std::string& source, int level, const std::string& message) override {
        if (level <= LogLevel::WARN) throw VigilantError(source + ": " + message);
    }
};
}  // namespace

void ConsoleLoggingExtension::extend(Context& context) {
    if (trace_) context.addLogTarget(std::make_shared<TraceTarget>());
}

void VigilanceExtension::extend(Context& context) {
    if (raise_) context.addLogTarget(std::make_shared<VigilanceTarget>());
}

void InjectableLoggerExtension::extend(Context& context) {
    context.injector().mapValue<Logger>(std::make_shared<Logger>(context.getLogger("ContextObject")));
}

void ContextViewListenerConfig::apply(Context& context) {
    // The view is read when the callback runs, not when `apply` is called.
    context.configure([](Context& c) {
        if (c.contextView()) {
            c.viewManager().addContainer(c.contextView());
        } else {
            c.getLogger("ContextViewListenerConfig").warn("no context view to give the view manager");
        }
    });
}

const char* BuiltInExtension::name() const {
    switch (kind_) {
        case Kind::ContextView: return "ContextViewExtension";
        case Kind::EventDispatcher: return "EventDispatcherExtension";
        case Kind::Modularity: return "ModularityExtension";
        case Kind::DirectCommandMap: return "DirectCommandMapExtension";
        case Kind::EventCommandMap: return "EventCommandMapExtension";
        case Kind::LocalEventMap: return "LocalEventMapExtension";
        case Kind::ViewManager: return "ViewManagerExtension";
        case Kind::StageObserver: return "StageObserverExtension";
        case Kind::MediatorMap: return "MediatorMapExtension";
        case Kind::ViewProcessorMap: return "ViewProcessorMapExtension";
        case Kind::StageCrawler: return "StageCrawlerExtension";
    }
    // Reached only by a value outside the enumerators.
    return "BuiltInExtension";
}

void BuiltInExtension::extend(Context& context) {
    bool present = true;
    switch (kind_) {
        case Kind::EventDispatcher: present = context.injector().hasMapping<runtime::EventDispatcher>(); break;
        case Kind::EventCommandMap:
        // Both command map kinds rest on the one `EventCommandMap` mapping.
        case Kind::DirectCommandMap: present = context.injector().hasMapping<EventCommandMap>(); break;
        case Kind::MediatorMap: present = context.injector().hasMapping<MediatorMap>(); break;
        case Kind::ViewManager: present = context.injector().hasMapping<ViewManager>(); break;
        // The remaining kinds are not checked, so `present` stays true and nothing is logged.
        default: break;
    }
    if (!present) context.getLogger(name()).error("the context has no such facility");
}

}  // namespace mvc
