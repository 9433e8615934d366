#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <functional>

#include "core/save/ISaveManager.h"
#include "core/save/SharedObjectSaveManager.h"
#include "platform/runtime/TempFolder.h"

// The device's real local save, in a folder of its own for the test. Closing
// it (`reopen`) drops every open handle, so the next read comes from the disk.
class TemporarySave {
public:
    TemporarySave() { open(); }
    game::ISaveManager& save() { return *counting_; }
    void reopen() {
        counting_.reset();
        open();
    }
    void close() { counting_.reset(); }
    // How many writes reached the store since the last call.
    int takeWrites() { return std::exchange(counting_->writes, 0); }
    const std::filesystem::path& folder() const { return temp_.path(); }
    // From here `whenSaved` waits, as a storage that copies later does, until
    // `releaseSaves` ends the copy (with `error` when it failed).
    void holdSaves() { counting_->holdSaves = true; }
    void releaseSaves(const std::string& error = {}) {
        auto held = std::exchange(counting_->held, {});
        counting_->holdSaves = false;
        for (auto& done : held) done(error);
    }
    // How many times the store went to the disk since it was opened.
    uint64_t flushes() const { return counting_->inner.flushCount(); }

private:
    struct Counting : game::ISaveManager {
        game::SharedObjectSaveManager inner;
        int writes = 0;
        bool isPropertyExists(const std::string& key) const override { return inner.isPropertyExists(key); }
        std::optional<runtime::Json> read(const std::string& key) const override { return inner.read(key); }
        void write(const std::string& key, runtime::Json value) override {
            ++writes;
            inner.write(key, std::move(value));
        }
        void beginBatch() override { inner.beginBatch(); }
        void endBatch() override { inner.endBatch(); }
        void whenSaved(std::function<void(const std::string&)> done) override {
            if (holdSaves) held.push_back(std::move(done));
            else inner.whenSaved(std::move(done));
        }
        // A storage that copies later, as the browser's does: `whenSaved` waits for `releaseSaves`.
        bool holdSaves = false;
        std::vector<std::function<void(const std::string&)>> held;
    };
    void open() { counting_ = std::make_unique<Counting>(); }

    TempFolder temp_;
    std::unique_ptr<Counting> counting_;
};
