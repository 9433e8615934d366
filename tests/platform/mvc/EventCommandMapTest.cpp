#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mvc/Context.h"

using mvc::Command;
using mvc::Context;
using runtime::Event;

namespace {
std::vector<std::string> ran;

struct HudEvent : Event {
    using Event::Event;
    std::shared_ptr<Event> clone() const override { return std::make_shared<HudEvent>(*this); }
};
struct ViewEvent : Event {
    using Event::Event;
    std::shared_ptr<Event> clone() const override { return std::make_shared<ViewEvent>(*this); }
};
// An event class that does not copy itself: commands get the dispatched object.
struct UncopiedEvent : Event {
    using Event::Event;
};

// Records its name, the event type and whether it got the event under its class.
template <typename E>
struct Recording : Command {
    explicit Recording(mvc::Injector& in) : event(in.getInstance<E>()), plain(in.getInstance<Event>()) {}
    virtual std::string name() const = 0;
    void execute() override {
        ran.push_back(name() + ":" + event->type() + (plain == event ? "" : " (mismatch)"));
    }
    std::shared_ptr<E> event;
    std::shared_ptr<Event> plain;
};
struct UndoCommand : Recording<HudEvent> {
    using Recording::Recording;
    std::string name() const override { return "Undo"; }
};
struct PauseCommand : Recording<Event> {
    using Recording::Recording;
    std::string name() const override { return "Pause"; }
};
struct ReadyCommand : Recording<ViewEvent> {
    using Recording::Recording;
    std::string name() const override { return "Ready"; }
};
struct TutorialReadyCommand : Recording<ViewEvent> {
    using Recording::Recording;
    std::string name() const override { return "TutorialReady"; }
};
struct UncopiedCommand : Recording<UncopiedEvent> {
    using Recording::Recording;
    std::string name() const override { return "Uncopied"; }
};
}  // namespace

TEST(EventCommandMap, EveryRowOfATableReachesItsCommand) {
    Context context;
    auto& commands = context.commandMap();
    commands.map<UndoCommand, HudEvent>("HUD_UNDO");
    commands.map<PauseCommand>("PAUSE");
    commands.map<PauseCommand>("UNPAUSE");
    commands.map<ReadyCommand, ViewEvent>("FIELD_READY");
    commands.map<TutorialReadyCommand, ViewEvent>("FIELD_READY");  // a type mapped twice runs both, in order
    commands.map<ReadyCommand, ViewEvent>("FIELD_READY");          // the same command again: ignored
    commands.map<UncopiedCommand, UncopiedEvent>("RAW");
    context.initialize();

    struct Row {
        std::shared_ptr<Event> event;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {std::make_shared<HudEvent>("HUD_UNDO"), {"Undo:HUD_UNDO"}},
        {std::make_shared<Event>("PAUSE"), {"Pause:PAUSE"}},
        {std::make_shared<Event>("UNPAUSE"), {"Pause:UNPAUSE"}},
        {std::make_shared<ViewEvent>("FIELD_READY"), {"Ready:FIELD_READY", "TutorialReady:FIELD_READY"}},
        {std::make_shared<UncopiedEvent>("RAW"), {"Uncopied:RAW"}},
        // The class must match exactly: the type alone does not run anything.
        {std::make_shared<Event>("HUD_UNDO"), {}},
        {std::make_shared<HudEvent>("PAUSE"), {}},
        {std::make_shared<Event>("UNMAPPED"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event->type());
        ran.clear();
        context.dispatcher().dispatchEvent(*row.event);
        EXPECT_EQ(ran, row.expected);
    }
    // Mapped types count as heard on the bus, so senders that drop unheard events still send them.
    EXPECT_TRUE(context.dispatcher().hasEventListener("HUD_UNDO"));
    EXPECT_TRUE(commands.hasCommandFor("FIELD_READY"));
    EXPECT_FALSE(context.dispatcher().hasEventListener("UNMAPPED"));
    EXPECT_TRUE(commands.hasMapping<HudEvent>("HUD_UNDO"));
    EXPECT_FALSE(commands.hasMapping<Event>("HUD_UNDO"));

    // Unmapping one command, then the rest of a type and class.
    EXPECT_TRUE((commands.unmapCommand<ReadyCommand, ViewEvent>("FIELD_READY")));
    ran.clear();
    ViewEvent ready("FIELD_READY");
    context.dispatcher().dispatchEvent(ready);
    EXPECT_EQ(ran, std::vector<std::string>{"TutorialReady:FIELD_READY"});
    EXPECT_EQ(commands.unmapEvent("FIELD_READY", typeid(ViewEvent)), 1u);
    EXPECT_EQ(commands.unmapEvent<ViewEvent>("FIELD_READY"), 0u);
    EXPECT_FALSE(context.dispatcher().hasEventListener("FIELD_READY"));
    ran.clear();
    context.dispatcher().dispatchEvent(ready);
    EXPECT_TRUE(ran.empty());
}

namespace {
int alive = 0;
struct Counted : Command {
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
// Unmaps the command mapped after it while the event is on its way.
struct UnmapsNext : Counted {
    void inject(mvc::Injector& in) { map = in.getInstance<mvc::EventCommandMap>(); }
    void execute() override;
    std::shared_ptr<mvc::EventCommandMap> map;
};
struct Later : Counted {
    void execute() override { ran.push_back("later"); }
};
void UnmapsNext::execute() {
    ran.push_back("first");
    map->unmapCommand<Later>("GO");
}

// Waits for an answer on the bus, then lets itself go.
struct WaitsForAnswer : Counted {
    void inject(mvc::Injector& in) { bus = in.getInstance<runtime::EventDispatcher>(); }
    void execute() override {
        detain();
        listener = bus->addEventListener("ANSWER", [this](Event&) {
            bus->removeEventListener(listener);
            ran.push_back("answered");
            release();  // may be the last reference: nothing after this
        });
    }
    std::shared_ptr<runtime::EventDispatcher> bus;
    runtime::ListenerId listener = 0;
};
}  // namespace

TEST(EventCommandMap, OneFreshCommandPerEventAndUnmappingWhileRunning) {
    Context context;
    context.commandMap().map<UnmapsNext>("GO");
    context.commandMap().map<Later>("GO");
    alive = 0;
    ran.clear();
    context.dispatcher().dispatchEventWith("GO");
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(alive, 0);  // dropped after execute
    context.dispatcher().dispatchEventWith("GO");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first"}));
}

TEST(EventCommandMap, ADetainedCommandLivesUntilItReleasesItself) {
    Context context;
    context.commandMap().map<WaitsForAnswer>("VALIDATE");
    alive = 0;
    ran.clear();
    context.dispatcher().dispatchEventWith("VALIDATE");
    context.dispatcher().dispatchEventWith("VALIDATE");
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(context.commandMap().detainedCount(), 2u);
    context.dispatcher().dispatchEventWith("ANSWER");
    EXPECT_EQ(ran, (std::vector<std::string>{"answered", "answered"}));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(context.commandMap().detainedCount(), 0u);

    // A command still detained when its context goes is let go with it.
    context.dispatcher().dispatchEventWith("VALIDATE");
    EXPECT_EQ(alive, 1);
    context.destroy();
    EXPECT_EQ(alive, 0);
}
