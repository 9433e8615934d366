/*
 * Exercises the injector's mappings, lookups and lifetimes with small local classes. Some take
 * dependencies in the constructor, one through an inject method, and others count constructions or
 * record destructions in static or global state. Each test builds its own injector, but that
 * recorded state is shared, so a test resets it before relying on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mvc/Injector.h"

using mvc::InjectionError;
using mvc::Injector;

namespace {
// Null except while a test points it at a local log; it has to be null again before that log goes
// out of scope, since Noted's destructor writes through it.
std::vector<std::string>* destroyed = nullptr;

struct Service {
    virtual ~Service() = default;
    virtual std::string name() const { return "plain"; }
};
struct FancyService : Service {
    std::string name() const override { return "fancy"; }
};
struct Counter {
    static inline int made = 0;
    Counter() { ++made; }
};
// Takes its dependencies in its constructor.
struct Model {
    // The service is required, so construction throws without a mapping for it; the label is
    // optional and stays null when unmapped.
    explicit Model(Injector& in) : service(in.getInstance<Service>()), label(in.tryGetInstance<std::string>("label")) {}
    std::shared_ptr<Service> service;
    std::shared_ptr<std::string> label;
};
// Takes them after construction.
struct Presenter {
    void inject(Injector& in) { model = in.getInstance<Model>(); }
    std::shared_ptr<Model> model;
};
struct Noted {
    explicit Noted(std::string n) : name(std::move(n)) {}
    ~Noted() {
        if (destroyed) destroyed->push_back(name);
    }
    std::string name;
};
struct SelfNeeding {
    // Requests its own type while still being constructed, the shortest possible dependency cycle.
    explicit SelfNeeding(Injector& in) { in.getInstance<SelfNeeding>(); }
};
}  // namespace

TEST(Injector, MappingsOfEachKind) {
    Injector in;
    Counter::made = 0;
    in.mapSingleton<Service, FancyService>();
    in.mapClass<Counter>();
    in.mapSingleton<Model>();
    in.mapValue<std::string>(std::make_shared<std::string>("gold"), "label");
    in.mapFactory<int>([](Injector&) { return std::make_shared<int>(7); });

    EXPECT_EQ(in.getInstance<Service>()->name(), "fancy");
    EXPECT_EQ(in.getInstance<Service>(), in.getInstance<Service>());   // one singleton
    EXPECT_NE(in.getInstance<Counter>(), in.getInstance<Counter>());   // a class: fresh each time
    // The two requests in the line above account for both; mapping the class built none.
    EXPECT_EQ(Counter::made, 2);
    EXPECT_EQ(*in.getInstance<int>(), 7);

    auto model = in.getInstance<Model>();
    EXPECT_EQ(model->service, in.getInstance<Service>());
    EXPECT_EQ(*model->label, "gold");

    auto presenter = in.instantiate<Presenter>();  // built with its injections, not mapped
    EXPECT_EQ(presenter->model, model);
    EXPECT_FALSE(in.hasMapping<Presenter>());
    Presenter existing;
    in.injectInto(existing);
    EXPECT_EQ(existing.model, model);

    // Names keep mappings of one type apart; a null value is a mapping to none.
    EXPECT_FALSE(in.hasMapping<std::string>());
    EXPECT_TRUE(in.hasMapping<std::string>("label"));
    in.mapValue<Counter>(nullptr, "none");
    EXPECT_TRUE(in.hasMapping<Counter>("none"));
    // The name is mapped, so the null comes back as the value and no error is raised, unlike a
    // request for an unmapped name.
    EXPECT_EQ(in.getInstance<Counter>("none"), nullptr);
}

TEST(Injector, SingletonsAreMadeOnFirstRequestOrAtOnce) {
    Injector in;
    Counter::made = 0;
    in.mapSingleton<Counter>();
    EXPECT_EQ(Counter::made, 0);
    in.getInstance<Counter>();
    // The flag builds this one during mapping. With the unnamed singleton built by the request
    // above, the count is 1 + 1 = 2, as a name makes it a separate singleton.
    in.mapSingleton<Counter>("now", true);
    EXPECT_EQ(Counter::made, 2);
}

TEST(Injector, MissingMappingsAndCyclesAreClearErrors) {
    Injector in;
    EXPECT_EQ(in.tryGetInstance<Service>(), nullptr);
    try {
        in.getInstance<Service>("main");
        FAIL() << "expected an error";
    } catch (const InjectionError& e) {
        EXPECT_NE(std::string(e.what()).find("Service named \"main\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(in.instantiate<Model>(), InjectionError);  // its dependency is missing
    in.mapSingleton<SelfNeeding>();
    EXPECT_THROW(in.getInstance<SelfNeeding>(), InjectionError);
    EXPECT_THROW(in.getInstance<SelfNeeding>(), InjectionError);  // and again, not stuck
}

TEST(Injector, UnmapScopedAndClear) {
    std::vector<std::string> log;
    destroyed = &log;
    {
        // The injector lives in an inner block so that its remaining values are destroyed while
        // the log still exists.
        Injector in;
        in.mapValue<Noted>(std::make_shared<Noted>("first"));
        in.mapValue<Noted>(std::make_shared<Noted>("second"), "b");
        in.mapValue<Noted>(std::make_shared<Noted>("third"), "c");
        EXPECT_TRUE(in.hasMapping(typeid(Noted), "b"));
        EXPECT_TRUE(in.unmap(typeid(Noted), "b"));
        EXPECT_FALSE(in.unmap<Noted>("b"));
        EXPECT_FALSE(in.hasMapping<Noted>("b"));
        // The mapping held the only reference, so unmapping destroyed the object at once.
        EXPECT_EQ(log, std::vector<std::string>{"second"});

        {
            // Replaces the unnamed mapping until the end of the block. With no earlier mapping, as
            // for "new" below, leaving the block removes the entry.
            Injector::Scoped<Noted> scoped(in, std::make_shared<Noted>("scoped"));
            EXPECT_EQ(in.getInstance<Noted>()->name, "scoped");
        }
        EXPECT_EQ(in.getInstance<Noted>()->name, "first");  // the previous mapping is back
        {
            Injector::Scoped<Noted> scoped(in, std::make_shared<Noted>("scoped2"), "new");
        }
        EXPECT_FALSE(in.hasMapping<Noted>("new"));

        // Drops the entries left by unmapping and by the scoped values, so only what clear()
        // destroys is compared.
        log.clear();
        in.mapValue<Noted>(std::make_shared<Noted>("fourth"), "d");
        in.clear();  // the newest mapping first
        EXPECT_EQ(in.size(), 0u);
        // "first" still goes last although a scoped value had covered it: restoring it keeps its
        // original place in the order.
        EXPECT_EQ(log, (std::vector<std::string>{"fourth", "third", "first"}));
    }
    destroyed = nullptr;
}
