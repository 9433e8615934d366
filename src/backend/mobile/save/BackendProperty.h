#pragma once

#include <string>

#include "core/save/ISaveManager.h"
#include "runtime/Json.h"

namespace game {

// One saved value under one key of the local save. Every change is written
// through `ISaveManager::write`, which stores and flushes at once, so what a
// change returned from is on the disk.
//
// On construction the value is read from the save when the key is there;
// otherwise the default is taken and saved at once, so a first start writes
// every default.
class BackendProperty {
public:
    BackendProperty(std::string property, ISaveManager& save, runtime::Json defaultValue = nullptr);
    virtual ~BackendProperty() = default;
    BackendProperty(const BackendProperty&) = delete;
    BackendProperty& operator=(const BackendProperty&) = delete;

    const std::string& property() const noexcept { return property_; }
    const runtime::Json& getValue() const noexcept { return value_; }
    // Takes the value; saves it unless `directWrite` is false. When the save
    // throws, the held value is left as it was.
    void setValue(runtime::Json value, bool directWrite = true);
    // Writes the value held now.
    void save();

protected:
    enum class Form { Plain, Array, CompressedArray };
    BackendProperty(std::string property, ISaveManager& save, runtime::Json defaultValue, Form form);

    // Writes an already stored form under the key.
    void writeStored(runtime::Json stored) { save_.write(property_, std::move(stored)); }

    runtime::Json value_;

private:
    void load(runtime::Json defaultValue);
    void write(const runtime::Json& value);

    std::string property_;
    ISaveManager& save_;
    Form form_;
};

}  // namespace game
