/*
 * Mirrors the client values in a keyed JSON object, loaded from the local save on construction and
 * written back whole on every hand-over. Without a save it works in memory only.
 */
#include "core/save/DurableClientValuesProxy.h"

#include <exception>

#include "core/logger/Log.h"

namespace game {

DurableClientValuesProxy::DurableClientValuesProxy(std::shared_ptr<ISaveManager> save) : save_(std::move(save)) {
    if (!save_) return;
    const auto stored = save_->read(SAVE_KEY);
    if (!stored) return;
    if (!stored->is_object()) {
        Log::e("Client values", std::string("the saved client values are not a keyed object (") + stored->type_name() +
                                    "); starting without them");
        return;
    }
    // Malformed records are left out here, so they also vanish from the save at the next write.
    for (const auto& [key, record] : stored->items())
        if (!key.empty() && record.is_object() && record.contains("value")) records_[key] = record;
}

void DurableClientValuesProxy::valueUpdated(const std::vector<ClientValue>& newValues,
                                            const std::vector<std::string>& expiredKeys) {
    // Expired keys go first: a key that expired and was then set again is in both lists, and the
    // new value must survive.
    for (const auto& key : expiredKeys) records_.erase(key);
    for (const auto& v : newValues) {
        runtime::Json record = {{"value", v.value}};
        if (v.expire) record["expire"] = *v.expire;
        records_[v.key] = std::move(record);
    }
    if (!save_) return;
    try {
        // The whole object is written, so a later successful write also carries changes that an
        // earlier failed one left in memory.
        save_->write(SAVE_KEY, records_);
    } catch (const std::exception& e) {
        Log::e("Client values", std::string("could not save the client values: ") + e.what());
    }
}

}  // namespace game
