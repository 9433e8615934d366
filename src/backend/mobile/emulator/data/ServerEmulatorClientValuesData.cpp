#include "backend/mobile/emulator/data/ServerEmulatorClientValuesData.h"

#include <algorithm>
#include <string>

namespace game {

void ServerEmulatorClientValuesData::update(const runtime::Json& update, const runtime::Json& expired) {
    runtime::Json list = values_.getValue();
    if (list.is_array()) {
        if (update.is_array()) {
            for (const auto& record : update) {
                if (!record.is_object() || !record.contains("key")) continue;
                bool found = false;
                for (auto& stored : list) {
                    if (!stored.is_object() || stored.value("key", runtime::Json()) != record["key"]) continue;
                    found = true;
                    stored["value"] = record.value("value", runtime::Json());
                    if (record.contains("expire"))
                        stored["expire"] = record["expire"];
                    else
                        stored.erase("expire");
                }
                if (!found) list.push_back(record);
            }
        }
        if (expired.is_array()) {
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const runtime::Json& stored) {
                                          if (!stored.is_object()) return false;
                                          const auto key = stored.value("key", runtime::Json());
                                          return std::find(expired.begin(), expired.end(), key) != expired.end();
                                      }),
                       list.end());
        }
    } else if (list.is_object()) {
        if (update.is_array())
            for (const auto& record : update)
                if (record.is_object() && record.contains("key") && record["key"].is_string()) {
                    runtime::Json entry{{"value", record.value("value", runtime::Json())}};
                    if (record.contains("expire")) entry["expire"] = record["expire"];
                    list[record["key"].get<std::string>()] = std::move(entry);
                }
        if (expired.is_array())
            for (const auto& key : expired)
                if (key.is_string()) list.erase(key.get<std::string>());
    } else {
        list = runtime::Json::array();
        if (update.is_array())
            for (const auto& record : update)
                if (record.is_object() && record.contains("key")) list.push_back(record);
    }
    values_.setValue(std::move(list));
}

}  // namespace game
