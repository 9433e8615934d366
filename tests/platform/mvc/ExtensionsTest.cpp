// A context's log, its extensions and its view manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeViewTree.h"
#include "mvc/Context.h"
#include "mvc/Extensions.h"
#include "runtime/Diagnostics.h"

using namespace mvctest;
using mvc::Context;
using mvc::LogLevel;

namespace {
// Keeps each log call as one string of the form "WARN source: message", so a single vector
// comparison checks level, source, text and order together.
struct Lines : mvc::ILogTarget {
    std::vector<std::string> lines;
    void log(const std::string& source, int level, const std::string& message) override {
        lines.push_back(std::string(LogLevel::name(level)) + " " + source + ": " + message);
    }
};

// Asks for the context's logger and warns when made.
struct Warner {
    // Asks the injector for the logger by type, so constructing a Warner also proves that
    // mvc::Logger can be injected.
    explicit Warner(mvc::Injector& in) : logger(in.getInstance<mvc::Logger>()) {}
    void warn() const { logger->warn("something is off"); }
    std::shared_ptr<mvc::Logger> logger;
};

// Leaves a trace of each mediator that starts. The mediators are created from the mapping and the
// test holds no pointer to them, so the record is static and has to be cleared before use.
struct Named : mvc::Mediator {
    explicit Named(mvc::Injector& in) : view(in.getInstance<FakeView>()) {}
    void initialize() override { made.push_back(view->name); }
    void destroy() override {}
    std::shared_ptr<FakeView> view;
    static inline std::vector<std::string> made;
};
}  // namespace

// Sends one debug, one info and one warning message through a fresh context per case, then checks
// which lines arrived and whether the warning threw.
TEST(ContextLog, LinesAtOrBelowTheLevelReachTheTargetsAndVigilanceRaises) {
    struct Case {
        int level;
        bool vigilant;
        std::vector<std::string> expected;
        // When set, the warning has to throw, and expected then holds no WARN line: vigilance is
        // installed before the target is added, and the throw keeps the message from reaching it.
        bool raises;
    };
    const std::vector<Case> cases{
        {LogLevel::INFO, false, {"INFO ContextObject: shown", "WARN ContextObject: something is off"}, false},
        {LogLevel::WARN, false, {"WARN ContextObject: something is off"}, false},
        {LogLevel::DEBUG, false, {"DEBUG ContextObject: detail", "INFO ContextObject: shown", "WARN ContextObject: something is off"}, false},
        {LogLevel::DEBUG, true, {"DEBUG ContextObject: detail", "INFO ContextObject: shown"}, true},
        {LogLevel::ERROR, true, {}, false},  // a warning below the level is not logged, so nothing raises
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Context context;
        auto lines = std::make_shared<Lines>();
        context.setLogLevel(c.level);
        context.install<mvc::InjectableLoggerExtension>();
        context.install<mvc::VigilanceExtension>(c.vigilant);
        context.addLogTarget(lines);
        // This logger and the one inside Warner both come from the injector, which is why every
        // expected line carries the same source, ContextObject.
        auto logger = context.injector().getInstance<mvc::Logger>();
        logger->debug("detail");
        logger->info("shown");
        Warner warner(context.injector());
        if (c.raises) {
            EXPECT_THROW(warner.warn(), mvc::VigilantError);
        } else {
            EXPECT_NO_THROW(warner.warn());
        }
        // Compared after the throw as well: lines logged before the warning have to stay recorded.
        EXPECT_EQ(lines->lines, c.expected);
    }
    // A logger that outlives its context logs nothing.
    mvc::Logger late;
    {
        Context context;
        // With vigilance on, a warning that still reached this extension would raise, so the check
        // after the block notices a logger that goes on using its dead context.
        context.install<mvc::VigilanceExtension>(true);
        late = context.getLogger("late");
    }
    EXPECT_NO_THROW(late.warn("after the end"));
}

TEST(ContextExtensions, InstalledOnceInOrderAndRefusedOnceRunning) {
    Context context;
    std::vector<std::string> traced;
    // The sink refers to the local vector, so it has to be reset to nullptr before the test can
    // return. That is why the reset stands ahead of the ASSERT, which leaves the function when it
    // fails.
    runtime::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    // The "installing" lines are logged at DEBUG, so a stricter level would hide the line expected
    // first.
    context.setLogLevel(LogLevel::DEBUG);
    context.install<mvc::ConsoleLoggingExtension>();
    context.install<mvc::BuiltInExtension>(mvc::BuiltInExtension::Kind::EventDispatcher);
    context.install<mvc::BuiltInExtension>(mvc::BuiltInExtension::Kind::MediatorMap);
    // One class serves several kinds, so a repeat is recognised by kind and not by C++ type:
    // MediatorMap was accepted after EventDispatcher, while this second EventDispatcher is
    // dropped.
    context.install<mvc::BuiltInExtension>(mvc::BuiltInExtension::Kind::EventDispatcher);  // again: ignored
    context.install<mvc::ConsoleLoggingExtension>();                                         // again: ignored
    EXPECT_EQ(context.extensions(),
              (std::vector<std::string>{"ConsoleLoggingExtension", "EventDispatcherExtension", "MediatorMapExtension"}));
    context.initialize();
    // A late install neither throws nor changes the list; the refusal shows only as a warning in
    // the log.
    context.install<mvc::InjectableLoggerExtension>();
    EXPECT_EQ(context.extensions().size(), 3u) << "refused once the context runs";
    runtime::setTraceSink(nullptr);
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.front(), "[DEBUG] Context: installing EventDispatcherExtension")
        << "the console target logs from the moment it is installed";
    EXPECT_EQ(traced.back(), "[WARN] Context: extension InjectableLoggerExtension installed after initialising: refused");

    // Off, as in a player's build: installed in its place, nothing traced.
    traced.clear();
    runtime::setTraceSink([&](const std::string& line) { traced.push_back(line); });
    Context quiet;
    quiet.setLogLevel(LogLevel::DEBUG);
    quiet.install<mvc::ConsoleLoggingExtension>(false);
    quiet.install<mvc::BuiltInExtension>(mvc::BuiltInExtension::Kind::EventDispatcher);
    quiet.initialize();
    quiet.getLogger("x").warn("unseen");
    runtime::setTraceSink(nullptr);
    // The disabled extension still takes its place in the list; only its output is missing.
    EXPECT_EQ(quiet.extensions().front(), "ConsoleLoggingExtension");
    // The streamed front() is evaluated only when the expectation fails, which means the vector
    // has an element then.
    EXPECT_TRUE(traced.empty()) << traced.front();
}

// The context view tied to the view manager, and a second container beside it:
// the mediators follow the views of both, and a container removed is let go.
TEST(ContextViewManager, MediatorsFollowEveryContainer) {
    auto layer = std::make_shared<FakeView>("layer");
    auto root = std::make_shared<FakeRoot>(layer);
    auto popup = std::make_shared<FakeView>("popup");
    auto other = std::make_shared<FakeRoot>(popup);
    // The record is shared by all Named mediators, so names left from earlier would break the
    // exact comparisons below.
    Named::made.clear();
    Context context;
    context.setContextView(root);
    mvc::ContextViewListenerConfig::apply(context);
    context.configure([](Context& c) { c.mediatorMap().map<FakeView, Named>(); });
    context.initialize();
    EXPECT_TRUE(context.viewManager().contains(root.get()));
    // Nothing has been added since the start, so this entry comes from visiting the views already
    // in the tree.
    EXPECT_EQ(Named::made, (std::vector<std::string>{"layer"}));
    context.viewManager().addContainer(other);
    root->add(layer, std::make_shared<FakeView>("button"));
    other->add(popup, std::make_shared<FakeView>("close"));
    // "popup" precedes "button" because it was already in the second tree when that container was
    // added, and so was mediated at once.
    EXPECT_EQ(Named::made, (std::vector<std::string>{"layer", "popup", "button", "close"}));
    context.viewManager().removeContainer(other.get());
    other->add(popup, std::make_shared<FakeView>("late"));
    // The view does join the fake tree, but no listener is left to hear of it, so the last name
    // stays "close".
    EXPECT_EQ(Named::made.back(), "close");
    EXPECT_EQ(other->watcherCount(), 0u);
    context.destroy();
    // Destroying the context has to withdraw its listener from the remaining container too, or the
    // root would go on calling into a dead context.
    EXPECT_EQ(root->watcherCount(), 0u);
}
