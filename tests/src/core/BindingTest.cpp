/*
 * Exercises field bindings on a small source object whose values the tests change directly. A
 * change stays unseen until fieldUpdated announces it: the field is compared with the recorded
 * value, and if they differ the bound functions get the new and the old one. Calls turns each call
 * into text, so one comparison checks values, order and number of calls. The record ends with its
 * last binding or with the source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/binding/Binding.h"

using namespace game;
using runtime::Json;

namespace {

struct Wallet : BindingSource {
    int coinsCount = 5;
    std::string owner = "ann";
    Json bindingField(std::string_view field) const override {
        // The table is static and shared by all wallets, so each getter receives the wallet to
        // read instead of capturing one.
        static const BindingFields<Wallet> fields{{"coinsCount", [](const Wallet& w) { return Json(w.coinsCount); }},
                                                  {"owner", [](const Wallet& w) { return Json(w.owner); }}};
        return fields.read(*this, field);
    }
};

// Collects "<tag>:<new>/<old>" for each call.
struct Calls {
    std::vector<std::string> log;
    BoundFunction recorder(const std::string& tag) {
        return [this, tag](const Json& now, const Json& old, const std::string& field, const BindingDescription& r) {
            EXPECT_EQ(field, r.field());
            log.push_back(tag + ":" + now.dump() + "/" + old.dump());
        };
    }
};

}  // namespace

TEST(BindingTest, CallsOnlyOnRealChanges) {
    Wallet wallet;
    Calls calls;
    // The true argument asks for a call at once, with the present value as both new and old:
    // "f:5/5".
    const BindingId id = Binding::bindToFunction(wallet, "coinsCount", calls.recorder("f"), true);
    Binding::fieldUpdated(wallet, "coinsCount");  // unchanged
    wallet.coinsCount = 6;
    wallet.coinsCount = 7;  // two changes, one announcement
    // The record still holds 5, so the step through 6 leaves no trace and the log gets "f:7/5";
    // the repeat below finds 7 recorded and stays silent.
    Binding::fieldUpdated(wallet, "coinsCount");
    Binding::fieldUpdated(wallet, "coinsCount");
    Binding::fieldUpdated(wallet, "owner");  // nobody bound
    wallet.coinsCount = 9;                   // not announced: a late binding sees the recorded value
    Binding::bindToFunction(wallet, "coinsCount", calls.recorder("g"), true);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"f:5/5", "f:7/5", "g:7/7"}));
    Binding::unbind(id);
}

TEST(BindingTest, UnbindRemovesOneBindingAndTheLastDropsTheRecord) {
    Wallet wallet;
    Calls calls;
    const BindingId first = Binding::bindToFunction(wallet, "coinsCount", calls.recorder("f"));
    // Same tag, separate ids: the change to 1 logs "f:1/5" twice, and after the first unbind the
    // change to 2 logs "f:2/1" once.
    const BindingId second = Binding::bindToFunction(wallet, "coinsCount", calls.recorder("f"));
    wallet.coinsCount = 1;
    Binding::fieldUpdated(wallet, "coinsCount");
    Binding::unbind(first);
    Binding::unbind(first);  // no longer bound: ignored
    wallet.coinsCount = 2;
    Binding::fieldUpdated(wallet, "coinsCount");
    EXPECT_EQ(calls.log, (std::vector<std::string>{"f:1/5", "f:1/5", "f:2/1"}));
    Binding::unbind(second);
    EXPECT_EQ(Binding::record(wallet, "coinsCount"), nullptr);
    // A new binding starts a new record from the field's present value.
    wallet.coinsCount = 3;
    const BindingId third = Binding::bindToFunction(wallet, "coinsCount", calls.recorder("h"), true);
    EXPECT_EQ(calls.log.back(), "h:3/3");
    Binding::unbind(third);
}

TEST(BindingTest, ADestroyedSourceIsForgotten) {
    Calls calls;
    auto wallet = std::make_unique<Wallet>();
    Binding::bindToFunction(*wallet, "owner", calls.recorder("f"));
    wallet.reset();
    // Another source, possibly at the same address, starts clean.
    auto other = std::make_unique<Wallet>();
    // Differs from the default "ann", so a record left behind by the first wallet would show up as
    // a change.
    other->owner = "bob";
    Binding::fieldUpdated(*other, "owner");
    EXPECT_TRUE(calls.log.empty());
    EXPECT_EQ(Binding::record(*other, "owner"), nullptr);
}

TEST(BindingTest, UnbindingDuringTheCallsSkipsTheRemovedFunction) {
    Wallet wallet;
    Calls calls;
    BindingId second = 0;
    const BindingId first = Binding::bindToFunction(
        wallet, "coinsCount", [&](const Json&, const Json&, const std::string&, const BindingDescription&) {
            calls.log.push_back("first");
            // The id is captured by reference because it is assigned after this function is bound.
            // The removal happens while the announcement is still under way.
            Binding::unbind(second);
        });
    second = Binding::bindToFunction(wallet, "coinsCount", calls.recorder("second"));
    wallet.coinsCount = 8;
    Binding::fieldUpdated(wallet, "coinsCount");
    EXPECT_EQ(calls.log, (std::vector<std::string>{"first"}));
    Binding::unbind(first);
}
