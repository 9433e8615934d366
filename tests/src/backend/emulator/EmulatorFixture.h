/*
 * Gives the emulator tests a complete state that touches neither real time nor a real save. The
 * constructor resets the application-wide storages and then calls make(), which builds the
 * emulator's data over the in-memory save, the temporary folders and the environment. Calling
 * make() again keeps the save, and that is how a test checks what outlives a restart. Commands go
 * through run(), and serverLoginAnswer() supplies the document a test feeds to the data as its
 * login.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "backend/mobile/emulator/handlers/AbstractEmulatorHandler.h"
#include "core/save/ISaveManager.h"
#include "configuration/Constants.h"
#include "configuration/IslandsStorage.h"
#include "configuration/PricesStorage.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/Clock.h"

// A local save in memory that counts its writes.
class MemorySave final : public game::ISaveManager {
public:
    bool isPropertyExists(const std::string& key) const override { return values.count(key) > 0; }
    // A missing key gives no value, while a key stored as null gives a Json null, so the two stay
    // distinguishable.
    std::optional<runtime::Json> read(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<runtime::Json>(it->second);
    }
    void write(const std::string& key, runtime::Json value) override {
        values[key] = std::move(value);
        ++writes;
    }
    std::map<std::string, runtime::Json> values;
    int writes = 0;
};

// One emulator state on a memory save, level folders in a temporary folder,
// time on a manual clock, and the application-wide storages at their defaults.
class EmulatorFixture : public ::testing::Test {
protected:
    static constexpr int64_t MINUTE = 60'000;

    EmulatorFixture() {
        game::Constants::reset();
        game::PricesStorage::reset();
        game::IslandsStorage::reset();
        make();
    }
    ~EmulatorFixture() override {
        // The state goes first, while the storages, the save and the clock it was built with still
        // exist.
        data.reset();
        game::Constants::reset();
        game::PricesStorage::reset();
        game::IslandsStorage::reset();
    }

    void make() {
        // The old state must be gone before the new one reads the save; assigning alone would
        // construct the new one while the old still lived.
        data.reset();
        data = std::make_unique<game::ServerEmulatorData>(save, places(), env);
    }
    game::ServerEmulatorLevelsData::Places places() const {
        return {tmp.path() / "storage", tmp.path() / "packed", packedTimestamps, {}};
    }
    int64_t now() const { return clock.epochMs(); }

    // Prepares and answers one command the way the connection does; none when
    // the handler does not answer (at once).
    std::optional<game::BackendResponse> run(game::AbstractEmulatorHandler& handler, game::BackendMessage& message,
                                             const game::BackendResponse& server = game::BackendResponse()) {
        // The message is passed by reference, so a caller can see what the handler changed in it.
        // The callback writes to a local variable and is therefore valid only during this call.
        handler.prepareBeforeServerSending(message);
        std::optional<game::BackendResponse> got;
        handler.onServerRespond(server, message, [&](const game::BackendResponse& r) { got = r; });
        return got;
    }
    static game::BackendResponse answer(runtime::Json document) { return game::BackendResponse(document); }

    TempFolder tmp;
    runtime::ManualClock clock{0, 1'700'000'000'000};
    // Declared after `clock`, and so destroyed before the clock it refers to.
    runtime::ScopedClock scopedClock{clock};
    MemorySave save;
    std::map<std::string, double> packedTimestamps;
    game::EmulatorEnvironment env;
    std::unique_ptr<game::ServerEmulatorData> data;
};

// A server login answer with everything a login needs.
inline runtime::Json serverLoginAnswer(runtime::Json extraData = runtime::Json::object(),
                                       runtime::Json profile = runtime::Json()) {
    runtime::Json data{{"constants", {{"islands_count", 13}, {"max_lives_count", 5},
                                      {"level_folder_names", {{"main", "encrypted"}, {"expert", "expert_encrypted"}}}}},
                       {"prices", {{"boosters", 1000}, {"wild_card", 2000}}}};
    // Each extra member replaces the default one whole: passing "prices" drops the default booster
    // and wild card prices unless they are repeated.
    for (auto& [k, v] : extraData.items()) data[k] = v;
    // A profile that is passed in is used as it is, with none of these defaults filled in.
    if (profile.is_null())
        profile = {{"coins", 700}, {"lives", {{"count", 4}, {"refillFree", false}}}, {"wildCards", 1},
                   {"boosters", {"MagicEye"}}, {"userId", "u1"}, {"server", "s1"}};
    return {{"data", data}, {"profile", profile}};
}
