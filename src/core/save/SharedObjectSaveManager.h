#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/save/ISaveManager.h"
#include "runtime/SharedObject.h"

namespace game {

// The local save in the one store "plk". Every instance opens the same store,
// so owners that make their own instance see one another's keys. A write is on
// the disk before it returns; a failing disk throws std::runtime_error to the
// caller of `write` (inside a batch: of the outermost `endBatch`).
class SharedObjectSaveManager final : public ISaveManager {
public:
    static constexpr const char* STORE_NAME = "plk";

    SharedObjectSaveManager();
    // The store kept in `file` instead (tools and tests that must not touch the device's).
    explicit SharedObjectSaveManager(const std::filesystem::path& file);

    bool isPropertyExists(const std::string& key) const override;
    std::optional<runtime::Json> read(const std::string& key) const override;
    void write(const std::string& key, runtime::Json value) override;
    void beginBatch() override { store_->beginBatch(); }
    void endBatch() override;
    void whenSaved(std::function<void(const std::string& error)> done) override;
    // How many times the store has been written to the disk.
    uint64_t flushCount() const { return store_->flushCount(); }
    // The saved game was damaged beyond repair and a new one began (SharedObject).
    bool startedAfresh() const { return store_->startedAfresh(); }

    // Told of every save the device's storage refused, with what went wrong,
    // before the error goes on to the caller: a write or a batch the disk
    // refused, or a copy the browser's storage could not keep. The
    // application shows it to the player, whoever the caller was.
    using FailureHandler = std::function<void(const std::string& error)>;
    static FailureHandler& failureHandler();

private:
    std::shared_ptr<runtime::SharedObject> store_;
};

}  // namespace game
