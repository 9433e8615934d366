// The browser build's storage folder lives in IndexedDB (emscripten's IDBFS,
// mounted and read back by the page's start-up script before the game starts).
// A durable write lands in the page's memory at once; it asks for the folder to
// be copied into IndexedDB, and only that copy makes it last a reload. Writes
// that come while a copy runs are gathered into one more after it. Each copy
// covers the writes asked for before it started: when it ends, the program
// hears which writes now last (or that they failed) and tells those waiting
// on `Files::whenDurable`. The page can wait too:
// `Module.velkaroStorage.whenSynced()` resolves once everything written so far
// is in IndexedDB, and rejects with the browser's reason. When the page is
// hidden or left, it starts a copy of the latest writes at once, beside one
// under way (a copy may end out of turn: what lasts only grows).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Diagnostics.h"
#include "runtime/Files.h"

namespace runtime {

namespace {

// Asks for a copy that covers write `generation`. Answers 1 when a copy is
// under way or planned, 0 when the folder is not copied anywhere: node's own
// disk (the tests under node) keeps what is written, 2 when it only lives
// in the page's memory (a browser without IndexedDB), and 3 when a copy is
// under way but the last one never ended (a full storage): those waiting are
// not held for it, since it will most likely hang as well.
EM_JS(int, velkaroSyncStorage, (double generation), {
    var s = Module.velkaroStorage;
    if (!s) return typeof ENVIRONMENT_IS_NODE !== 'undefined' && ENVIRONMENT_IS_NODE ? 0 : 2;
    // The page's start-up script copies (web/velkaro-pre.js); each copy ends in velkaro_storage_copied.
    s.request(generation);
    return s.hung ? 3 : 1;
});

struct Waiter {
    uint64_t upTo;
    Files::DurableDone done;
};

struct StorageCopies {
    uint64_t requested = 0;  // durable writes made so far
    uint64_t lasting = 0;    // the writes up to here are in IndexedDB
    Files::Durability state = Files::Durability::Durable;
    std::string lastError;
    bool memoryOnlySaid = false;
    std::vector<Waiter> waiting;
};

StorageCopies& copies() {
    static StorageCopies c;
    return c;
}

// Calls the waiters whose writes the copy up to `covered` decided.
void settle(uint64_t covered, const std::string& error) {
    auto& c = copies();
    std::vector<Waiter> due;
    for (auto it = c.waiting.begin(); it != c.waiting.end();) {
        if (it->upTo <= covered) {
            due.push_back(std::move(*it));
            it = c.waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& w : due) w.done(error);
}

}  // namespace

void requestStorageSync() {
    auto& c = copies();
    const uint64_t generation = ++c.requested;
    // Set first: a copy may end before the call returns.
    c.state = Files::Durability::Syncing;
    switch (velkaroSyncStorage(static_cast<double>(generation))) {
    case 0:
        c.lasting = generation;
        c.state = Files::Durability::Durable;
        break;
    case 1:
        break;
    case 3:
        // The storage never finished the last copy: the player has been told, and the
        // game goes on with its saves in the page; a copy that succeeds later
        // makes them last again.
        c.state = Files::Durability::Failed;
        settle(generation, c.lastError);
        break;
    default:
        c.state = Files::Durability::Failed;
        c.lastError = "this browser keeps no saves (no IndexedDB)";
        if (!std::exchange(c.memoryOnlySaid, true))
            reportError("Files", "this browser offers the page no IndexedDB: saves last only until the page is closed");
        settle(generation, c.lastError);
        break;
    }
}

Files::Durability Files::durability() { return copies().state; }

void Files::whenDurable(DurableDone done) {
    if (!done) return;
    auto& c = copies();
    if (c.lasting >= c.requested) {
        done({});
        return;
    }
    // The last copy failed and none runs: nothing copies these writes until the next one.
    if (c.state == Durability::Failed) {
        done(c.lastError);
        return;
    }
    c.waiting.push_back({c.requested, std::move(done)});
}

}  // namespace runtime

// The page's copy into IndexedDB of the writes up to `covered` has ended;
// `error` is empty when it succeeded; `another` when a copy of later writes
// follows at once.
extern "C" EMSCRIPTEN_KEEPALIVE void velkaro_storage_copied(double covered, const char* error, int another) {
    using runtime::Files;
    auto& c = runtime::copies();
    const auto upTo = static_cast<uint64_t>(covered);
    const std::string reason = error ? error : "";
    if (reason.empty()) {
        if (upTo > c.lasting) c.lasting = upTo;
        c.state = c.lasting >= c.requested ? Files::Durability::Durable : Files::Durability::Syncing;
    } else {
        c.state = another ? Files::Durability::Syncing : Files::Durability::Failed;
        c.lastError = "the saved game did not reach the browser's storage (IndexedDB: " + reason + ")";
        runtime::reportError("Files", c.lastError + "; it stays in the page, and the next save tries again");
    }
    runtime::settle(upTo, reason.empty() ? std::string() : c.lastError);
}
