/*
 * Drives a LoadingController with hand-operated units and checks the order of starts and callbacks
 * and the weighted progress. Units and callbacks write to one shared log, so an order that spans
 * several objects can be compared as a single vector. A test registers units, starts the
 * controller and then writes progress into the units, which report back through the callbacks they
 * received at their start. The last tests use units without a controller, to pin down the rules of
 * the base component and of the delayed wrapper.
 */
#include "core/loading/LoadingController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loading/BaseLoadingComponent.h"

namespace game {
namespace {

// A unit whose progress the test writes by hand; it records when it was started.
class ManualUnit : public BaseLoadingComponent {
public:
    // The log is held by reference, so the vector has to outlive the unit.
    ManualUnit(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void startLoading(LoadingProgressCallback progress, LoadingErrorCallback error) override {
        // The base call comes first because a unit that is not loading ignores progress, so the
        // report below would be lost. The log entry precedes that report, which keeps "start b"
        // ahead of everything the report sets off.
        BaseLoadingComponent::startLoading(std::move(progress), std::move(error));
        log_.push_back("start " + name_);
        ++starts;
        if (reportOnStart >= 0) setLoadingProgress(reportOnStart);
    }
    void fail(const OptionalLoadingError& e) { errorOccurred(e); }
    // A negative value means no report at start. Zero or more is reported from inside
    // startLoading, before that call returns to its caller.
    double reportOnStart = -1;
    int starts = 0;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class RecordingView : public ILoadingView {
public:
    void setPercent(double p) override { shown.push_back(p); }
    std::vector<double> shown;
};

// The application's start-up registration: eight units, weights adding up to 107.
struct StartUp {
    // Members are initialised from top to bottom: log must stay above the units that refer to it,
    // and view above the controller that takes it.
    std::vector<std::string> log;
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
    LoadingController controller{view};
    std::shared_ptr<ManualUnit> payment = unit("payment");
    std::shared_ptr<ManualUnit> preload = unit("preload");
    std::shared_ptr<ManualUnit> social = unit("social");
    std::shared_ptr<ManualUnit> backend = unit("backend");
    std::shared_ptr<ManualUnit> mainQueue = unit("main");
    std::shared_ptr<ManualUnit> postLoginInner = unit("postLogin");
    // The controller is given the wrapper, while the test writes progress into the inner unit. The
    // same split holds for atlas and mainLayer.
    std::shared_ptr<DelayedLoadingComponent> postLogin = std::make_shared<DelayedLoadingComponent>(postLoginInner);
    std::shared_ptr<ManualUnit> atlasInner = unit("atlas");
    std::shared_ptr<DelayedLoadingComponent> atlas = std::make_shared<DelayedLoadingComponent>(atlasInner);
    std::shared_ptr<ManualUnit> mainLayerInner = unit("mainLayer");
    std::shared_ptr<DelayedLoadingComponent> mainLayer = std::make_shared<DelayedLoadingComponent>(mainLayerInner);
    bool complete = false;

    std::shared_ptr<ManualUnit> unit(const std::string& name) { return std::make_shared<ManualUnit>(name, log); }

    StartUp() {
        const std::string high = LoadingController::PRIORITY_HIGH;
        controller.registerLoadableComponent(payment, 1, {}, high);
        // The callbacks capture this, so a StartUp must stay at one address while its controller
        // is in use.
        controller.registerLoadableComponent(preload, 10, [this] { log.push_back("preload callback"); }, high);
        controller.registerLoadableComponent(social, 10, [this] { log.push_back("social callback"); }, high);
        controller.registerLoadableComponent(backend, 20);
        controller.registerLoadableComponent(mainQueue, 50, [this] { log.push_back("main callback"); });
        controller.registerLoadableComponent(postLogin, 2);
        controller.registerLoadableComponent(atlas, 4, [this] { log.push_back("atlas callback"); });
        controller.registerLoadableComponent(mainLayer, 10, [this] { log.push_back("mainLayer callback"); });
        controller.setLoadingCompleteCallback([this] {
            complete = true;
            log.push_back("complete");
        });
    }
};

TEST(LoadingController, StartUpTableRunsHighUnitsOneByOneThenAllLowOnesTogether) {
    StartUp s;
    EXPECT_EQ(s.view->shown, std::vector<double>{0});  // shown before anything registers
    s.controller.startLoading();
    EXPECT_EQ(s.log, std::vector<std::string>{"start payment"});

    s.payment->setLoadingProgress(1);
    EXPECT_DOUBLE_EQ(s.view->shown.back(), 1.0 / 107);
    EXPECT_EQ(s.log.back(), "start preload");

    s.preload->setLoadingProgress(0.5);
    // Payment adds its full weight of 1 and preload half of its 10, so 6 of 107.
    EXPECT_DOUBLE_EQ(s.controller.progress(), (1 + 5.0) / 107);
    s.log.clear();
    s.preload->setLoadingProgress(1);
    // The next high unit starts before the finished unit's own callback runs.
    EXPECT_EQ(s.log, (std::vector<std::string>{"start social", "preload callback"}));

    s.log.clear();
    s.social->setLoadingProgress(1);
    // Social is the last high unit, so its end starts the low ones in the order of registration.
    // Only the two without a wrapper log a start here.
    EXPECT_EQ(s.log, (std::vector<std::string>{"start backend", "start main", "social callback"}));
    // The held-back units hold the controller's callbacks but have not begun.
    EXPECT_EQ(s.postLoginInner->starts, 0);
    EXPECT_EQ(s.postLogin->loadingProgress(), 0);

    auto notLoaded = s.controller.notLoadedComponents();
    ASSERT_TRUE(notLoaded);
    // Three of the eight units are done. The two running and three held-back ones remain, with
    // backend first as registered.
    EXPECT_EQ(notLoaded->size(), 5u);
    EXPECT_EQ(notLoaded->front(), s.backend);

    s.backend->setLoadingProgress(1);
    s.mainQueue->setLoadingProgress(0.5);
    // The high units give 1 + 10 + 10 = 21, backend adds 20 and half of the main queue's 50 adds
    // 25, so 66 of 107.
    EXPECT_DOUBLE_EQ(s.controller.progress(), (21 + 20 + 25.0) / 107);

    s.postLogin->delayedStart();
    EXPECT_EQ(s.postLoginInner->starts, 1);
    s.postLoginInner->setLoadingProgress(1);
    s.mainQueue->setLoadingProgress(1);
    s.atlas->delayedStart();
    s.atlasInner->setLoadingProgress(1);
    // Only mainLayer, with its weight of 10, is still outstanding, and that alone holds back
    // completion.
    EXPECT_FALSE(s.complete);

    s.log.clear();
    s.mainLayer->delayedStart();
    s.mainLayerInner->setLoadingProgress(1);
    // The complete callback runs before the callback of the unit that finished last.
    EXPECT_EQ(s.log, (std::vector<std::string>{"start mainLayer", "complete", "mainLayer callback"}));
    EXPECT_DOUBLE_EQ(s.controller.progress(), 1.0);
    EXPECT_FALSE(s.controller.notLoadedComponents());
}

TEST(LoadingController, FirstErrorEndsTheControllerAndLaterReportsAreIgnored) {
    StartUp s;
    std::vector<OptionalLoadingError> errors;
    s.controller.setLoadingErrorCallback([&](const OptionalLoadingError& e) { errors.push_back(e); });
    s.controller.startLoading();
    s.payment->setLoadingProgress(1);
    s.preload->setLoadingProgress(1);
    s.social->setLoadingProgress(1);

    s.backend->fail(std::nullopt);
    // This would finish the main queue, but the controller has already ended with the backend's
    // error, so neither the unit's callback nor a second error follows.
    s.mainQueue->setLoadingProgress(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0]);  // a unit may fail without an error object
    EXPECT_FALSE(s.complete);
    EXPECT_EQ(s.log.back(), "social callback");  // the main queue's callback never ran
    // The result is empty although several units never finished, so an empty result alone does not
    // mean that loading succeeded.
    EXPECT_FALSE(s.controller.notLoadedComponents());
}

TEST(LoadingController, LastUnitReportingOneFromItsStartCompletesThenRunsItsCallback) {
    std::vector<std::string> log;
    LoadingController controller;
    auto a = std::make_shared<ManualUnit>("a", log);
    auto b = std::make_shared<ManualUnit>("b", log);
    // Unit b finishes while the controller is still handling the end of a. The calls nest: a ends,
    // b starts, b reports 1, the loading completes, b's callback runs, and only then does control
    // return to run a's callback.
    b->reportOnStart = 1;
    controller.registerLoadableComponent(a, 1, [&] { log.push_back("a callback"); }, "high");
    controller.registerLoadableComponent(b, 1, [&] { log.push_back("b callback"); }, "high");
    controller.setLoadingCompleteCallback([&] { log.push_back("complete"); });
    controller.startLoading();
    a->setLoadingProgress(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "start b", "complete", "b callback", "a callback"}));
}

TEST(LoadingController, ControllerDroppedInItsCompleteCallbackIsSafe) {
    std::vector<std::string> log;
    auto unit = std::make_shared<ManualUnit>("only", log);
    auto controller = std::make_unique<LoadingController>();
    controller->registerLoadableComponent(unit, 3);
    // The controller is destroyed while its own handling of the unit's report is still on the call
    // stack, so nothing that runs after this callback may use the controller's members.
    controller->setLoadingCompleteCallback([&] { controller.reset(); });
    controller->startLoading();
    unit->setLoadingProgress(1);
    EXPECT_FALSE(controller);
}

TEST(BaseLoadingComponent, ProgressIsClampedToOneAndIgnoredWhenNotLoading) {
    struct Case {
        double written;
        double reported;
    };
    // Values above 1 are cut to 1, and a value a hair below it also counts as finished.
    for (const Case& c : {Case{1.5, 1.0}, Case{0.999999999, 1.0}, Case{0.25, 0.25}}) {
        std::vector<std::string> log;
        ManualUnit unit("u", log);
        std::vector<double> reports;
        unit.setLoadingProgress(0.5);  // not started: nothing happens
        EXPECT_EQ(unit.loadingProgress(), 0);
        unit.startLoading([&](ILoadableComponent*, double p) { reports.push_back(p); }, {});
        unit.setLoadingProgress(c.written);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_DOUBLE_EQ(reports[0], c.reported);
        unit.setLoadingProgress(0.1);
        // After a report of 1 the unit no longer loads, so 0.1 is dropped and one report remains.
        // After 0.25 it is still loading, and 0.1 is reported even though it is lower, which makes
        // two.
        EXPECT_EQ(reports.size(), c.reported == 1.0 ? 1u : 2u);
    }
}

TEST(BaseLoadingComponent, FailedUnitReturnsToZeroAndMayStartAgain) {
    std::vector<std::string> log;
    ManualUnit unit("u", log);
    int errors = 0;
    unit.startLoading([](ILoadableComponent*, double) {}, [&](const OptionalLoadingError& e) {
        ++errors;
        EXPECT_EQ(e->message, "boom");
    });
    unit.setLoadingProgress(0.4);
    unit.fail(LoadingError{"boom", 7});
    // The first failure ended the loading, so this one must not reach the callback; its message
    // would also break the check for "boom".
    unit.fail(LoadingError{"again", 8});
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(unit.loadingProgress(), 0);
    std::vector<double> reports;
    // A restart brings new callbacks, and the count begins again from zero without a trace of the
    // earlier 0.4.
    unit.startLoading([&](ILoadableComponent*, double p) { reports.push_back(p); }, {});
    unit.setLoadingProgress(1);
    EXPECT_EQ(reports, std::vector<double>{1});
    EXPECT_TRUE(unit.fullyLoaded());
}

TEST(DelayedLoadingComponent, StartsTheWrappedUnitAtWhicheverComesSecond) {
    for (bool allowFirst : {false, true}) {
        std::vector<std::string> log;
        auto inner = std::make_shared<ManualUnit>("inner", log);
        DelayedLoadingComponent delayed(inner);
        std::vector<std::pair<ILoadableComponent*, double>> reports;
        // With allowFirst the permission comes before the start and must be remembered; otherwise
        // the start comes first and has to wait for it.
        if (allowFirst) delayed.delayedStart();
        EXPECT_EQ(inner->starts, 0);
        delayed.startLoading([&](ILoadableComponent* c, double p) { reports.emplace_back(c, p); }, {});
        if (!allowFirst) {
            EXPECT_EQ(inner->starts, 0);
            delayed.delayedStart();
        }
        // A repeated permission must not start the inner unit a second time.
        delayed.delayedStart();
        EXPECT_EQ(inner->starts, 1);
        inner->setLoadingProgress(0.5);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, &delayed);  // reported as the wrapper, so the controller knows it
        EXPECT_EQ(delayed.loadingProgress(), 0.5);
    }
}

}  // namespace
}  // namespace game
