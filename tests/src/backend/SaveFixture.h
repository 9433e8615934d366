#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/save/ISaveManager.h"
#include "common/save/SharedObjectSaveManager.h"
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
    };
    void open() { counting_ = std::make_unique<Counting>(); }

    TempFolder temp_;
    std::unique_ptr<Counting> counting_;
};
