/*
 * Keeps one value in memory together with its copy under a key of the save manager. Construction
 * loads the stored value according to its form or stores the default, and later changes pass
 * through setValue. The save manager is held by reference and must outlive the property.
 */
#include "backend/mobile/save/BackendProperty.h"

#include "backend/mobile/save/BackendArrayProperty.h"
#include "backend/mobile/save/BackendByteArrayProperty.h"
#include "core/logger/Log.h"

namespace game {

BackendProperty::BackendProperty(std::string property, ISaveManager& save, runtime::Json defaultValue)
    : BackendProperty(std::move(property), save, std::move(defaultValue), Form::Plain) {}

BackendProperty::BackendProperty(std::string property, ISaveManager& save, runtime::Json defaultValue, Form form)
    : property_(std::move(property)), save_(save), form_(form) {
    // form_ has to be set by now, since load chooses how to read by it.
    load(std::move(defaultValue));
}

void BackendProperty::load(runtime::Json defaultValue) {
    std::optional<runtime::Json> stored = save_.isPropertyExists(property_) ? save_.read(property_) : std::nullopt;
    if (!stored) {
        // Goes through setValue, the same path as later changes.
        setValue(std::move(defaultValue));
        return;
    }
    switch (form_) {
        case Form::Plain:
            value_ = std::move(*stored);
            return;
        case Form::Array:
            if (stored->is_array()) {
                value_ = std::move(*stored);
                return;
            }
            Log::w("BackendArrayProperty", "'" + property_ + "' is not a list; starting with an empty one");
            break;
        case Form::CompressedArray:
            if (auto list = BackendByteArrayProperty::decode(*stored)) {
                value_ = std::move(*list);
                return;
            }
            Log::w("BackendByteArrayProperty",
                   "'" + property_ + "' does not read back; kept as '" + property_ + ".damaged', starting empty");
            // Put aside first, because the next save replaces the value under the main key.
            save_.write(property_ + ".damaged", std::move(*stored));
            break;
    }
    // Assigned directly, so the unreadable value stays under its key until something is saved.
    value_ = runtime::Json::array();
}

// With directWrite false only the held value changes, and it reaches the save manager at the next
// save().
void BackendProperty::setValue(runtime::Json value, bool directWrite) {
    // Written first: when the disk refuses, the held value stays what the disk has.
    if (directWrite) write(value);
    value_ = std::move(value);
}

void BackendProperty::save() { write(value_); }

void BackendProperty::write(const runtime::Json& value) {
    save_.write(property_, form_ == Form::CompressedArray ? BackendByteArrayProperty::encode(value) : value);
}

}  // namespace game
