/*
 * Checks the order and the moments at which the animator advances its entries, when it sits on the
 * juggler, and how signs in part names are read. The animator tests share one pattern: entries
 * write their names to a common log when advanced, and the log is compared with the expected
 * order. Some advance through the juggler, which also tests the registration there, others call
 * the animator directly.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/Animator.h"
#include "anim/NameSigns.h"

namespace {

// The log is borrowed and must outlive the entry. The name is written before `during` runs, so an
// entry that removes itself still shows up in the log.
struct Entry : runtime::IAnimatable {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> during;
    Entry(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void advanceTime(double) override {
        log->push_back(name);
        if (during) during();
    }
};

struct StageEntry : Entry, anim::IStageAware {
    bool onStage = false;
    using Entry::Entry;
    bool isOnStage() const override { return onStage; }
};

// The animator is attached at once but has no entries yet, so it is not on the juggler until a
// test brings some in.
struct Rig {
    std::shared_ptr<runtime::Juggler> juggler = std::make_shared<runtime::Juggler>();
    std::shared_ptr<anim::Animator> animator = std::make_shared<anim::Animator>();
    Rig() { animator->attach(juggler, animator); }
};

}  // namespace

TEST(Animator, AdvancesInReverseRegistrationOrderFromTheNextRebuild) {
    Rig r;
    std::vector<std::string> log;
    Entry a("a", &log), b("b", &log);
    r.animator->add(&a);
    r.animator->add(&b);
    // Nothing is logged because `add` alone does not put the animator on the juggler; `rebuild`
    // does.
    r.juggler->advanceTime(0.1);
    EXPECT_TRUE(log.empty());  // added, not yet rebuilt
    EXPECT_FALSE(r.animator->onJuggler());
    r.animator->rebuild();
    EXPECT_TRUE(r.animator->onJuggler());
    r.juggler->advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

// An entry that is not stage-aware, such as `masks`, runs regardless. Once on stage, `clip` comes
// last because it was registered first.
TEST(Animator, ClipsOffTheStageAreNotAdvancedOtherEntriesAre) {
    Rig r;
    std::vector<std::string> log;
    StageEntry clip("clip", &log);
    Entry masks("masks", &log);
    r.animator->add(&clip);
    r.animator->add(&masks);
    r.animator->rebuild();
    r.animator->advanceTime(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"masks"});
    clip.onStage = true;
    r.animator->rebuild();
    log.clear();
    r.animator->advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"masks", "clip"}));
}

TEST(Animator, RemovalDuringAnAdvanceKeepsTheLoopRight) {
    Rig r;
    std::vector<std::string> log;
    Entry first("first", &log), middle("middle", &log), last("last", &log);
    // Registered last-first so the update list runs first, middle, last.
    r.animator->add(&last);
    r.animator->add(&middle);
    r.animator->add(&first);
    r.animator->rebuild();
    // An entry removing itself must not make the loop skip its neighbour: `last` still has to run.
    middle.during = [&] { r.animator->remove(&middle); };
    r.animator->advanceTime(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "middle", "last"}));
    log.clear();
    // `middle` is already gone. Removing an entry the loop has not reached must keep it from
    // running in this same advance, with no rebuild between.
    first.during = [&] { r.animator->remove(&last); };
    r.animator->advanceTime(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST(Animator, LeavesTheJugglerWithTheLastEntryAndReturnsOnResume) {
    Rig r;
    std::vector<std::string> log;
    Entry a("a", &log);
    // `resume` brings in an entry that was never added, and puts the animator on the juggler
    // without a rebuild.
    r.animator->resume(&a);
    EXPECT_TRUE(r.juggler->contains(r.animator.get()));
    r.animator->pause(&a);
    EXPECT_FALSE(r.juggler->contains(r.animator.get()));
    r.animator->resume(&a);
    EXPECT_TRUE(r.juggler->contains(r.animator.get()));
    r.animator->markInited();
    // Caught by hand so that the message can be compared too; the failure line is reached only if
    // the second call does not throw.
    try {
        r.animator->markInited();
        ADD_FAILURE() << "a second init went through";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "GAFAnimator is already inited");
    }
}

// A value runs from the sign to the next underscore. No value means the sign is absent, while an
// empty one means nothing follows it. "masked" must not count as "mask", and of two equal signs
// the last wins, hence "mul".
TEST(NameSigns, ValuesOfSignsInPartNames) {
    struct Case {
        std::string name, sign;
        std::optional<std::string> value;
    };
    for (const auto& c : std::vector<Case>{
             {"masked_item_box", anim::NAME_SIGN_MASKED, "item"},
             {"masked_item_box", anim::NAME_SIGN_MASK, std::nullopt},
             {"mask_item", anim::NAME_SIGN_MASK, "item"},
             {"glow_blendMode_scr_x", anim::NAME_SIGN_BLEND_MODE, "scr"},
             {"a_blendMode_add_b_blendMode_mul", anim::NAME_SIGN_BLEND_MODE, "mul"},
             {"star_mask_", anim::NAME_SIGN_MASK, ""},
             {"coin_filterEnable_", anim::NAME_SIGN_FILTERS_ENABLED, ""},
             {"plain", anim::NAME_SIGN_BLEND_MODE, std::nullopt},
         })
        EXPECT_EQ(anim::signValue(c.name, c.sign), c.value) << c.name << " " << c.sign;
    EXPECT_EQ(anim::blendModeOfCode("scr"), "screen");
    EXPECT_EQ(anim::blendModeOfCode("ovr"), "overlay");
    EXPECT_EQ(anim::blendModeOfCode("xyz"), std::nullopt);
}
