#pragma once

#include <memory>

#include "common/save/ISaveManager.h"
#include "runtime/SharedObject.h"

namespace game {

// The local save in the one store "plk". Every instance opens the same store,
// so owners that make their own instance see one another's keys. A write is on
// the disk before it returns; a failing disk throws std::runtime_error to the
// caller of `write`.
class SharedObjectSaveManager final : public ISaveManager {
public:
    static constexpr const char* STORE_NAME = "plk";

    SharedObjectSaveManager();

    bool isPropertyExists(const std::string& key) const override;
    std::optional<runtime::Json> read(const std::string& key) const override;
    void write(const std::string& key, runtime::Json value) override;

private:
    std::shared_ptr<runtime::SharedObject> store_;
};

}  // namespace game
