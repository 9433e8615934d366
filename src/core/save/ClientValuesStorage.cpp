/*
 * Keeps per-player values in one process-wide state and hands changes to a proxy. `init` seeds the
 * map and must run before `setValue`, whereas `getValue` merely finds nothing before it. Expiry is
 * noticed lazily: a read that meets an expired entry drops it and queues its key, and the next
 * `setValue` delivers the queue along with the new value.
 */
#include "core/save/ClientValuesStorage.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "runtime/Clock.h"

namespace game {
namespace {
constexpr int64_t MS_PER_HOUR = 3'600'000;

struct State {
    std::map<std::string, ClientValue> values;
    bool initialized = false;
    std::shared_ptr<IClientValuesProxy> proxy;
    // Changes not yet handed over; they pile up while there is no proxy and go out with the first
    // `setValue` that has one.
    std::vector<ClientValue> pendingNew;
    std::vector<std::string> pendingExpired;
};
State& state() {
    static State s;
    return s;
}

// A missing, non-numeric or zero `expire` all come out as no expiry, so callers need only test the
// optional.
std::optional<int64_t> expiryOf(const runtime::Json& record) {
    auto it = record.find("expire");
    if (it == record.end() || !it->is_number()) return std::nullopt;
    const auto ms = it->get<int64_t>();
    if (ms == 0) return std::nullopt;
    return ms;
}

// Drops a record without a "value" member, though a null value is kept. A repeated key overwrites,
// so the last record in the list wins.
void store(const std::string& key, const runtime::Json& record) {
    if (key.empty() || !record.is_object()) return;
    auto value = record.find("value");
    if (value == record.end()) return;
    state().values[key] = ClientValue{key, *value, expiryOf(record)};
}
}  // namespace

runtime::Json ClientValue::toJson() const {
    runtime::Json j = {{"key", key}, {"value", value}};
    if (expire) j["expire"] = *expire;
    return j;
}

runtime::Json IClientValuesProxy::updateData(const std::vector<ClientValue>& newValues,
                                             const std::vector<std::string>& expiredKeys) {
    // Starts as an explicit array so that an empty hand-over still gives [].
    runtime::Json update = runtime::Json::array();
    for (const auto& v : newValues) update.push_back(v.toJson());
    return {{"update", update}, {"expired", expiredKeys.empty() ? runtime::Json(nullptr) : runtime::Json(expiredKeys)}};
}

void ClientValuesStorage::init(const runtime::Json& cookies, std::shared_ptr<IClientValuesProxy> proxy) {
    State& s = state();
    s.proxy = std::move(proxy);
    s.initialized = true;
    if (cookies.is_null()) return;
    // Anything but null replaces the stored values; a scalar therefore leaves the map empty.
    s.values.clear();
    if (cookies.is_array()) {
        for (const auto& record : cookies) {
            if (!record.is_object()) continue;
            auto key = record.find("key");
            if (key != record.end() && key->is_string()) store(key->get<std::string>(), record);
        }
    } else if (cookies.is_object()) {
        for (const auto& [key, record] : cookies.items()) store(key, record);
    }
}

void ClientValuesStorage::setValue(const std::string& key, runtime::Json value, unsigned expireHours) {
    State& s = state();
    if (!s.initialized) throw std::logic_error("Trying to set clientValue before ClientValueStorage initialization!");
    ClientValue entry{key, std::move(value), std::nullopt};
    // The hours become an absolute time: 2 hours adds 7,200,000 ms to the current epoch time. With
    // 0 the entry has no expiry.
    if (expireHours > 0) entry.expire = runtime::Clock::instance().epochMs() + int64_t(expireHours) * MS_PER_HOUR;
    // The map takes its copy first, because the next line moves `entry` away.
    s.values[key] = entry;
    s.pendingNew.push_back(std::move(entry));
    if (!s.proxy) return;
    // Emptied even when the proxy throws, so a hand-over is never repeated.
    std::vector<ClientValue> handedNew;
    std::vector<std::string> handedExpired;
    handedNew.swap(s.pendingNew);
    handedExpired.swap(s.pendingExpired);
    // The local copy keeps the proxy alive through the call even if the callee runs `init` or
    // `reset`, which replace the shared pointer.
    auto proxy = s.proxy;
    proxy->valueUpdated(handedNew, handedExpired);
}

std::optional<runtime::Json> ClientValuesStorage::getValue(const std::string& key) {
    State& s = state();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    // The bound is inclusive: an entry with expire 5000 is still returned at 4999 and gone at
    // 5000.
    if (it->second.expire && runtime::Clock::instance().epochMs() >= *it->second.expire) {
        s.pendingExpired.push_back(key);
        s.values.erase(it);
        return std::nullopt;
    }
    return it->second.value;
}

bool ClientValuesStorage::isInitialized() { return state().initialized; }

// Pending changes and the proxy go too, and `setValue` throws again until the next `init`.
void ClientValuesStorage::reset() { state() = State{}; }

}  // namespace game
