#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/binding/BindingSource.h"

namespace game {

class BindingDescription;

// One bound function: (new value, old value, field name, record).
using BoundFunction = std::function<void(const runtime::Json& newValue, const runtime::Json& oldValue,
                                         const std::string& field, const BindingDescription& record)>;
// Identifies one binding of a function; id 0 is never handed out.
using BindingId = uint64_t;

// The record of one (source, field): the recorded value and the bound functions.
class BindingDescription {
public:
    const BindingSource* source() const noexcept;
    const std::string& field() const noexcept { return field_; }
    const runtime::Json& currentValue() const noexcept { return currentValue_; }

private:
    friend class Binding;
    struct Bound {
        BindingId id;
        std::shared_ptr<BoundFunction> function;
    };
    const BindingSource* source_ = nullptr;
    std::weak_ptr<const void> sourceToken_;
    std::string field_;
    runtime::Json currentValue_;
    std::vector<Bound> functions_;
};

// Lets display code follow a named field of a model object. A view binds a
// function to (source, field); the model announces the field after changing it;
// the bound functions are called only when the value really changed (numbers,
// texts and flags compare by value).
//
// A record is made by the first binding of its (source, field) and reads the
// field's value then; it is dropped when its last function is unbound or when
// the source is destroyed.
class Binding {
public:
    // Binds `function` to the source's field (again, when it is bound already:
    // it is then called twice per change). With `invokeImmediate` it is called at
    // once with the recorded value as new and old value.
    static BindingId bindToFunction(BindingSource& source, const std::string& field, BoundFunction function,
                                    bool invokeImmediate = false);
    // Removes that one binding; unknown ids are ignored.
    static void unbind(BindingId id);
    // The source announces that the field may have changed.
    static void fieldUpdated(const BindingSource& source, const std::string& field);

    // The record of (source, field), or nullptr without one.
    static const BindingDescription* record(const BindingSource& source, const std::string& field);

private:
    // Drops records whose source is gone or whose last function was unbound.
    static void prune();
};

}  // namespace game
