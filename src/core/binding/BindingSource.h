#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/utils/LifeToken.h"
#include "runtime/Json.h"

namespace game {

// A model object whose fields can be followed by name through Binding. Bindings
// never keep it alive: once it is destroyed its records are dropped.
class BindingSource {
public:
    virtual ~BindingSource() = default;
    // The present value of the named field; null for a field the object does not have.
    virtual runtime::Json bindingField(std::string_view field) const = 0;

    std::weak_ptr<const void> lifeToken() const noexcept { return life_.weak(); }

private:
    LifeToken life_;
};

// The getter table of one source class: field name -> getter.
//
//   runtime::Json bindingField(std::string_view field) const override {
//       static const BindingFields<Player> fields{{"coinsCount", [](const Player& p) { return p.coinsCount(); }}};
//       return fields.read(*this, field);
//   }
template <typename T>
class BindingFields {
public:
    using Getter = std::function<runtime::Json(const T&)>;

    BindingFields(std::initializer_list<std::pair<std::string, Getter>> fields) : fields_(fields) {}

    runtime::Json read(const T& self, std::string_view field) const {
        for (const auto& [name, getter] : fields_)
            if (name == field) return getter(self);
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Getter>> fields_;
};

}  // namespace game
