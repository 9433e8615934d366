/*
 * Follows a context through its life: configuration, initialization, commands and mediators at
 * work, and teardown. Helper classes write a line to one shared log whenever they are made, run or
 * destroyed, so comparing the log checks the order of events as well as their presence. The main
 * test tears the context down from inside a command, the hardest moment, since the dispatch that
 * started it is still running. The second test destroys a context that was never initialized.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeViewTree.h"
#include "mvc/Context.h"

using namespace mvctest;
using mvc::Command;
using mvc::Context;
using mvc::Mediator;

namespace {
// Shared by all helpers and both tests, so each test clears it before it starts.
std::vector<std::string> log;

struct Model {
    explicit Model(mvc::Injector& in) : bus(in.getInstance<runtime::EventDispatcher>()) { log.push_back("model made"); }
    ~Model() { log.push_back("model gone"); }
    // Shared ownership keeps the bus alive for as long as the model exists.
    std::shared_ptr<runtime::EventDispatcher> bus;
};
struct Budget {
    ~Budget() { log.push_back("budget gone"); }
};
struct HudMediator : Mediator {
    void initialize() override { log.push_back("hud mediated"); }
    void destroy() override { log.push_back("hud mediator destroyed"); }
};
struct RoundCommand : Command {
    void execute() override { log.push_back("command ran"); }
};
// Tears its own context down from inside a dispatch.
struct DestroyCommand : Command {
    explicit DestroyCommand(mvc::Injector& in) : context(in.getInstance<Context>()) {}
    void execute() override {
        log.push_back("destroy command");
        context->destroy();
    }
    std::shared_ptr<Context> context;
};
struct RoundConfig : mvc::IConfig {
    // Has to run before configure(), which uses these three members without checking them.
    void inject(mvc::Injector& in) {
        injector = &in;
        commands = in.getInstance<mvc::EventCommandMap>();
        mediators = in.getInstance<mvc::MediatorMap>();
    }
    void configure() override {
        log.push_back("configure");
        // The true flag has the singleton built at once: "model made" is logged during
        // configuration although nothing has asked for a model. Teardown releases the two in
        // reverse order, budget before model.
        injector->mapSingleton<Model>({}, true);
        injector->mapSingleton<Budget>({}, true);
        mediators->map<HudView, HudMediator>();
        commands->map<RoundCommand>("PLAY");
        commands->map<DestroyCommand>("DESTROY");
    }
    mvc::Injector* injector = nullptr;
    std::shared_ptr<mvc::EventCommandMap> commands;
    std::shared_ptr<mvc::MediatorMap> mediators;
};
}  // namespace

TEST(Context, InitialisesAndTearsDownInOrder) {
    auto layer = std::make_shared<FakeView>("layer");
    auto root = std::make_shared<FakeRoot>(layer);
    // Already in the tree before initialization, yet it is mediated after the last configuration
    // has run, so mappings may be added in any of them.
    root->add(layer, std::make_shared<HudView>("hud"));

    log.clear();
    {
        Context context;
        context.setContextView(root)
            .configure<RoundConfig>()
            .configure([](Context&) { log.push_back("second config"); })
            .beforeInitializing([] { log.push_back("before init"); })
            .afterInitializing([] { log.push_back("after init"); })
            .beforeDestroying([&context] {
                log.push_back("before destroy");
                // Still whole here: the round may announce its end on the bus.
                context.dispatcher().dispatchEventWith("PLAY");
            })
            .afterDestroying([] { log.push_back("after destroy"); });
        EXPECT_EQ(context.state(), Context::State::Created);
        EXPECT_TRUE(log.empty());  // configurations wait for initialize
        context.initialize();
        // The second call must do nothing; otherwise the log below would hold entries twice.
        context.initialize();
        EXPECT_TRUE(context.isInitialized());
        EXPECT_EQ(log, (std::vector<std::string>{"before init", "configure", "model made", "second config",
                                                 "hud mediated", "after init"}));

        // A configuration given to a running context runs at once.
        context.configure([](Context&) { log.push_back("late config"); });
        EXPECT_EQ(log.back(), "late config");

        log.clear();
        // The command calls destroy(), whose first hook dispatches PLAY while DESTROY is still
        // being handled. That nested command still runs because mappings, mediators and singletons
        // are released after the hook.
        context.dispatcher().dispatchEventWith("DESTROY");  // from inside a command
        EXPECT_EQ(log, (std::vector<std::string>{"destroy command", "before destroy", "command ran",
                                                 "hud mediator destroyed", "budget gone", "model gone",
                                                 "after destroy"}));
        EXPECT_TRUE(context.isDestroyed());
        EXPECT_EQ(context.state(), Context::State::Destroyed);

        log.clear();
        context.destroy();  // once only
        context.dispatcher().dispatchEventWith("PLAY");
        // The view still enters the tree, but nothing mediates it any more.
        root->add(layer, std::make_shared<HudView>("late"));
        EXPECT_FALSE(context.injector().hasMapping<Model>());
        EXPECT_FALSE(context.commandMap().hasCommandFor("PLAY"));
        EXPECT_TRUE(log.empty());
    }
    EXPECT_TRUE(log.empty());  // the destructor does not tear down twice
}

TEST(Context, DestroyedBeforeInitialisingRunsNoConfiguration) {
    log.clear();
    Context context;
    context.configure<RoundConfig>().afterDestroying([] { log.push_back("after destroy"); });
    context.destroy();
    // Destroyed is final: a later initialize() neither runs the waiting configuration nor changes
    // the state.
    context.initialize();
    EXPECT_EQ(log, std::vector<std::string>{"after destroy"});
    EXPECT_FALSE(context.isInitialized());
}
