#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// The device's local save: keyed values that survive restarts.
class ISaveManager {
public:
    virtual ~ISaveManager() = default;
    // The key has been written, whatever its value (null included).
    virtual bool isPropertyExists(const std::string& key) const = 0;
    // The stored value; nullopt when the key is absent.
    virtual std::optional<runtime::Json> read(const std::string& key) const = 0;
    virtual void write(const std::string& key, runtime::Json value) = 0;

    // A batch of writes (nestable): what is written between `beginBatch` and
    // the outermost `endBatch` reaches the disk together, in one flush, at
    // that `endBatch`, which throws when the disk refuses. A save without a
    // disk of its own has nothing to gather. Use SaveBatch rather than these.
    virtual void beginBatch() {}
    virtual void endBatch() {}
    // Calls `done` once everything written so far lasts a restart, with an
    // empty text, or with what went wrong when it will not (the values are
    // still held and the next write tries again). A disk's writes last when
    // they return, so by default at once; the browser's storage copies them
    // later and calls back between frames.
    virtual void whenSaved(std::function<void(const std::string& error)> done) {
        if (done) done({});
    }
};

}  // namespace game
