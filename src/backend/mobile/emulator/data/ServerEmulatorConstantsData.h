#pragma once

#include <memory>
#include <vector>

#include "backend/mobile/save/BackendProperty.h"

namespace game {

// The game constants of the login answer, each under a saved key of its own.
// The values are kept as the server sent them; the emulator itself reads only
// the lives cap.
class ServerEmulatorConstantsData {
public:
    struct Field {
        const char* key;
        const char* wireName;
        bool resetByClear;
    };
    // The constants, in the order `parse` stores them (the
    // installation date last; it is never taken from the server).
    static const std::vector<Field>& fields();
    static runtime::Json defaultOf(const std::string& key);

    explicit ServerEmulatorConstantsData(ISaveManager& save);

    void parse(const runtime::Json& constants);
    runtime::Json toObject() const;
    void clear();

    // The stored lives cap; 5 when what is stored is no positive number.
    uint32_t maxLivesCount() const;
    const runtime::Json& value(const std::string& key) const;
    // Stores one constant, as a login answer would.
    void set(const std::string& key, runtime::Json value) { property(key).setValue(std::move(value)); }

private:
    BackendProperty& property(const std::string& key) const;
    std::vector<std::unique_ptr<BackendProperty>> properties_;
};

}  // namespace game
