#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeViewTree.h"
#include "mvc/Context.h"

using namespace mvctest;
using mvc::Context;
using mvc::Mediator;

namespace {
std::vector<std::string> events;

template <typename View>
struct Recording : Mediator {
    explicit Recording(mvc::Injector& in) : view(in.getInstance<View>()), asIView(in.getInstance<mvc::IView>()) {}
    virtual std::string name() const = 0;
    void initialize() override {
        events.push_back("init " + name() + " " + view->name + (asIView == view ? "" : " (mismatch)"));
    }
    void destroy() override { events.push_back("destroy " + name() + " " + view->name); }
    std::shared_ptr<View> view;
    std::shared_ptr<mvc::IView> asIView;
};
struct LayerMediator : Recording<FakeView> {
    using Recording::Recording;
    std::string name() const override { return "layer"; }
};
struct HudMediator : Recording<HudView> {
    using Recording::Recording;
    std::string name() const override { return "hud"; }
};
struct FieldMediator : Recording<FieldView> {
    using Recording::Recording;
    std::string name() const override { return "field"; }
};
struct FieldHints : Recording<FieldView> {
    using Recording::Recording;
    std::string name() const override { return "hints"; }
};
}  // namespace

TEST(MediatorMap, MediatorsFollowTheViewsOfTheContextView) {
    auto layer = std::make_shared<FakeView>("layer");
    auto root = std::make_shared<FakeRoot>(layer);
    auto field = std::make_shared<FieldView>("field");
    root->add(layer, field);  // in the tree before the context starts

    Context context;
    context.setContextView(root);
    context.configure([](Context& c) {
        c.mediatorMap().map<FakeView, LayerMediator>();  // every view: all derive from it
        c.mediatorMap().map<HudView, HudMediator>();
        c.mediatorMap().map<FieldView, FieldMediator>();
    });
    events.clear();
    context.initialize();
    EXPECT_EQ(events, (std::vector<std::string>{"init layer layer", "init layer field", "init field field"}));
    // Unmapping destroys the mediators of the mapping, the newest first.
    events.clear();
    context.mediatorMap().unmap<FakeView, LayerMediator>();
    EXPECT_EQ(events, (std::vector<std::string>{"destroy layer field", "destroy layer layer"}));
    EXPECT_FALSE(context.mediatorMap().hasMapping<FakeView>());

    // An added view is mediated when it joins, with every view of its branch.
    events.clear();
    auto hud = std::make_shared<HudView>("hud");
    auto big = std::make_shared<BigFieldView>("big");  // a subclass of a mapped view matches
    auto plain = std::make_shared<FakeView>("plain");  // no mapping for it now
    hud->children.push_back(big);
    root->add(layer, hud);
    root->add(layer, plain);
    EXPECT_EQ(events, (std::vector<std::string>{"init hud hud", "init field big"}));
    EXPECT_TRUE(context.mediatorMap().hasMediator(big.get()));
    EXPECT_FALSE(context.mediatorMap().hasMediator(plain.get()));
    EXPECT_NE(context.mediatorMap().mediatorOf<HudMediator>(hud.get()), nullptr);
    EXPECT_EQ(context.mediatorMap().mediatorOf<FieldMediator>(hud.get()), nullptr);

    // A mapping made while running mediates the views already there.
    events.clear();
    context.mediatorMap().map<FieldView, FieldHints>();
    EXPECT_EQ(events, (std::vector<std::string>{"init hints field", "init hints big"}));

    // Leaving the tree destroys a view's mediators, its branch's too.
    events.clear();
    root->remove(layer, hud);
    EXPECT_EQ(events, (std::vector<std::string>{"destroy hud hud", "destroy hints big", "destroy field big"}));
    EXPECT_EQ(context.mediatorMap().mediatorCount(), 2u);

    // Teardown destroys the rest, the newest first, and stops watching the tree.
    events.clear();
    context.destroy();
    EXPECT_EQ(events, (std::vector<std::string>{"destroy hints field", "destroy field field"}));
    EXPECT_EQ(root->watcherCount(), 0u);
    root->add(layer, std::make_shared<FieldView>("late"));
    EXPECT_EQ(events.size(), 2u);
}

TEST(MediatorMap, UnmediateAllKeepsTheMappings) {
    auto layer = std::make_shared<FakeView>("layer");
    auto root = std::make_shared<FakeRoot>(layer);
    Context context;
    context.setContextView(root);
    context.mediatorMap().map<HudView, HudMediator>();
    context.initialize();
    auto hud = std::make_shared<HudView>("hud");
    root->add(layer, hud);
    events.clear();
    context.mediatorMap().unmediateAll();
    EXPECT_EQ(events, std::vector<std::string>{"destroy hud hud"});
    EXPECT_FALSE(context.mediatorMap().hasMediator(hud.get()));
    root->add(layer, std::make_shared<HudView>("second"));
    EXPECT_EQ(events.back(), "init hud second");
    context.mediatorMap().mediate(hud);  // by hand, outside the watch
    EXPECT_EQ(events.back(), "init hud hud");
    context.mediatorMap().mediate(hud);  // once per view and mapping
    EXPECT_EQ(context.mediatorMap().mediatorCount(), 2u);
}
