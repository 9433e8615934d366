#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/save/IClientValuesProxy.h"
#include "core/save/ISaveManager.h"
#include "runtime/Json.h"

namespace game {

// Keeps the client values on this device. Every hand-over is written at once
// to the local save under SAVE_KEY as {key: {"value": ..., "expire": ms}}, and
// `storedValues` gives them back at the next start in the form
// ClientValuesStorage::init takes. A proxy that sends them to the server can
// take its place with the same keys.
class DurableClientValuesProxy : public IClientValuesProxy {
public:
    static constexpr const char* SAVE_KEY = "clientValues";

    explicit DurableClientValuesProxy(std::shared_ptr<ISaveManager> save);

    // What the last run kept; an empty object when nothing (or something
    // unreadable, which is logged) is stored.
    const runtime::Json& storedValues() const { return records_; }

    // A save the disk refuses is logged; the values stay in this run's memory.
    void valueUpdated(const std::vector<ClientValue>& newValues, const std::vector<std::string>& expiredKeys) override;

private:
    std::shared_ptr<ISaveManager> save_;
    runtime::Json records_ = runtime::Json::object();
};

}  // namespace game
