/*
 * Checks how the totem controller takes its level from a JSON payload, compares it with the
 * player's current level, and keeps its dialog and its "auto shown" flag. The current level and
 * the dialog come from callbacks, so the tests steer both without a running game. The flag goes
 * through the global client values storage, which must be initialised before it is used.
 */
#include <gtest/gtest.h>

#include "app/TotemController.h"
#include "core/save/ClientValuesStorage.h"

using namespace game;

namespace {
struct NullProxy : IClientValuesProxy {
    int updates = 0;
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override { ++updates; }
};
}  // namespace

TEST(TotemController, TotemLevelAndAvailability) {
    LevelId current(2, 5);
    // The level is captured by reference: assigning `current` later changes availability with no
    // new update.
    TotemController totem([&] { return current; });
    totem.update({{"island", 2}, {"level", 5}});
    EXPECT_TRUE(totem.hasTotem());
    EXPECT_TRUE(totem.isTotemLevel(LevelId(2, 5)));
    // The same island and level with the third argument set is a different level.
    EXPECT_FALSE(totem.isTotemLevel(LevelId(2, 5, true)));
    EXPECT_TRUE(totem.isTotemGameAvailable());
    current = LevelId(2, 4);
    EXPECT_FALSE(totem.isTotemGameAvailable());
    EXPECT_TRUE(totem.isTotemLevel(LevelId(2, 5))) << "still the totem level";

    // Not available from the server (the hub passes null) or malformed: no totem level.
    // A level beyond 32 bits once wrapped onto a real one (2^32 + 2 read as island 2).
    for (const runtime::Json& payload : {runtime::Json(nullptr), runtime::Json{{"island", 2}},
                                         runtime::Json{{"island", -1}, {"level", 3}},
                                         *runtime::parseJson(R"({"island": 4294967298, "level": 5})"),
                                         *runtime::parseJson(R"({"island": 2, "level": 18446744073709551615})"),
                                         *runtime::parseJson(R"({"island": 2, "level": 5.5})")}) {
        totem.update(payload);
        EXPECT_FALSE(totem.hasTotem()) << payload.dump();
        EXPECT_FALSE(totem.isTotemGameAvailable());
    }
}

TEST(TotemController, DialogAutoShownIsAClientValueAndTheDialogIsMadeOnce) {
    ClientValuesStorage::reset();
    auto proxy = std::make_shared<NullProxy>();
    ClientValuesStorage::init(nullptr, proxy);
    int made = 0;
    // No level callback is needed, as this test never asks for availability. A plain int serves as
    // the dialog, since only its pointer is compared.
    TotemController totem(nullptr, [&] {
        ++made;
        return std::make_shared<int>(1);
    });
    EXPECT_FALSE(totem.wasDialogAutoShown());
    totem.changeStateShownDialog(true);
    EXPECT_TRUE(totem.wasDialogAutoShown());
    EXPECT_EQ(proxy->updates, 1);

    auto first = totem.dialog();
    EXPECT_EQ(totem.dialog(), first);
    totem.dialogHidden();
    EXPECT_NE(totem.dialog(), nullptr);
    // The first call made one, the second reused it, and hiding dropped it, so the third made
    // another.
    EXPECT_EQ(made, 2);
    // The storage is global: resetting it keeps this proxy and flag from later tests.
    ClientValuesStorage::reset();
}
