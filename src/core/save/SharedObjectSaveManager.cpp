/*
 * Adapts the shared-object store to the save interface and adds two things on the way: planted
 * faults on written values, and a report of each failure to one process-wide handler. Reads go
 * straight to the store. Failed writes and batches are reported and then rethrown, so the caller
 * still has to deal with them.
 */
#include "core/save/SharedObjectSaveManager.h"

#include <exception>
#include <string>

#include "core/save/PlantedSaveFault.h"

namespace game {

namespace {
// The device's store, after the damage a planted fault does to its file.
std::shared_ptr<runtime::SharedObject> openLocalStore() {
    // The damage has to come before `getLocal`, which would otherwise have read the intact file.
    if (!PlantedSaveFault::kind().empty())
        PlantedSaveFault::beforeOpen(runtime::Files::storageFolder() /
                                     (std::string(SharedObjectSaveManager::STORE_NAME) + ".sol"));
    return runtime::SharedObject::getLocal(SharedObjectSaveManager::STORE_NAME);
}
}  // namespace

SharedObjectSaveManager::SharedObjectSaveManager() : store_(openLocalStore()) {}

// Skips the file damage, but values written through this instance still pass `onWrite`.
SharedObjectSaveManager::SharedObjectSaveManager(const std::filesystem::path& file)
    : store_(runtime::SharedObject::open(file)) {}

bool SharedObjectSaveManager::isPropertyExists(const std::string& key) const { return store_->has(key); }

std::optional<runtime::Json> SharedObjectSaveManager::read(const std::string& key) const { return store_->get(key); }

namespace {
void reportFailure(const std::string& error) {
    if (const auto& handler = SharedObjectSaveManager::failureHandler()) handler(error);
}
}  // namespace

// Returned by reference so that the application can assign it; until then it is empty and reports
// are dropped.
SharedObjectSaveManager::FailureHandler& SharedObjectSaveManager::failureHandler() {
    static FailureHandler handler;
    return handler;
}

void SharedObjectSaveManager::write(const std::string& key, runtime::Json value) {
    // The old value is looked up only when a fault is planted; an absent key is passed as null.
    if (!PlantedSaveFault::kind().empty())
        value = PlantedSaveFault::onWrite(key, store_->get(key).value_or(runtime::Json()), std::move(value));
    try {
        store_->set(key, std::move(value));
    } catch (const std::exception& e) {
        reportFailure(e.what());
        // A bare `throw` passes on the original exception with its type.
        throw;
    }
}

void SharedObjectSaveManager::endBatch() {
    try {
        store_->endBatch();
    } catch (const std::exception& e) {
        reportFailure(e.what());
        throw;
    }
}

void SharedObjectSaveManager::whenSaved(std::function<void(const std::string& error)> done) {
    // The callback does not capture `this`, so it may run after this manager is gone. The handler
    // hears of an error before `done` does.
    store_->whenDurable([done = std::move(done)](const std::string& error) {
        if (!error.empty()) reportFailure(error);
        if (done) done(error);
    });
}

}  // namespace game
