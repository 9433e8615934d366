/*
 * Keeps a process-wide list of records, one for each bound source and field, and calls the bound
 * functions when an announced value differs from the recorded one. Binding makes or reuses a
 * record, fieldUpdated compares, stores and calls, and unbinding drops records left without
 * functions. Bound functions may bind, unbind or announce while they run, which is why records and
 * functions are shared pointers and the loops work on copies.
 */
#include "core/binding/Binding.h"

#include <algorithm>

#include "core/callbacks/invokeFunction.h"

namespace game {

namespace {

// nextId is raised before use, so the first id is 1, and ids are not reused after an unbind.
struct Registry {
    std::vector<std::shared_ptr<BindingDescription>> records;
    BindingId nextId = 0;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

// The token tells whether the source still lives. Without it, a new object at the same address
// could be taken for the old source.
const BindingSource* BindingDescription::source() const noexcept {
    return sourceToken_.expired() ? nullptr : source_;
}

void Binding::prune() {
    auto& records = registry().records;
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const auto& r) { return !r->source() || r->functions_.empty(); }),
                  records.end());
}

BindingId Binding::bindToFunction(BindingSource& source, const std::string& field, BoundFunction function,
                                  bool invokeImmediate) {
    // Clears records of destroyed sources before the search; the pointers taken below have to come
    // after it, as erasing moves the entries.
    prune();
    auto& records = registry().records;
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const auto& r) { return r->source() == &source && r->field_ == field; });
    std::shared_ptr<BindingDescription> record;
    if (it != records.end()) {
        record = *it;
    } else {
        record = std::make_shared<BindingDescription>();
        record->source_ = &source;
        record->sourceToken_ = source.lifeToken();
        record->field_ = field;
        // Later bindings share this recorded value and do not read the field again, so a change
        // that was not announced stays unseen until fieldUpdated.
        record->currentValue_ = source.bindingField(field);
        records.push_back(record);
    }
    const BindingId id = ++registry().nextId;
    // The local pointer keeps the function alive if it unbinds itself during the immediate call.
    auto shared = std::make_shared<BoundFunction>(std::move(function));
    record->functions_.push_back(BindingDescription::Bound{id, shared});
    if (invokeImmediate) {
        // Copied, because the function may announce the field and so replace currentValue_ during
        // the call.
        const runtime::Json value = record->currentValue_;
        invokeFunction(*shared, value, value, record->field_, *record);
    }
    return id;
}

void Binding::unbind(BindingId id) {
    for (const auto& record : registry().records) {
        auto& functions = record->functions_;
        auto it = std::find_if(functions.begin(), functions.end(), [&](const auto& b) { return b.id == id; });
        if (it != functions.end()) {
            functions.erase(it);
            break;
        }
    }
    // With its last function gone the record goes too, so the next binding reads the field afresh.
    prune();
}

void Binding::fieldUpdated(const BindingSource& source, const std::string& field) {
    auto& records = registry().records;
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const auto& r) { return r->source() == &source && r->field_ == field; });
    if (it == records.end()) return;
    std::shared_ptr<BindingDescription> record = *it;  // stays valid while the functions run
    runtime::Json value = source.bindingField(field);
    if (value == record->currentValue_) return;
    // Stored before the functions run, so one that announces the same value again returns at the
    // comparison above and does not recurse. For a change from 3 to 5 the functions get 5 as new
    // and 3 as old value.
    const runtime::Json oldValue = std::exchange(record->currentValue_, value);
    // Functions bound during these calls wait for the next change; functions
    // unbound during them are not called.
    const std::vector<BindingDescription::Bound> snapshot = record->functions_;
    for (const auto& bound : snapshot) {
        const auto& now = record->functions_;
        const bool stillBound =
            std::any_of(now.begin(), now.end(), [&](const auto& b) { return b.id == bound.id; });
        if (stillBound) invokeFunction(*bound.function, value, oldValue, record->field_, *record);
    }
}

// The registry owns the result, so the pointer is valid only until the record is dropped; callers
// should not keep it.
const BindingDescription* Binding::record(const BindingSource& source, const std::string& field) {
    for (const auto& r : registry().records)
        if (r->source() == &source && r->field_ == field && !r->functions_.empty()) return r.get();
    return nullptr;
}

}  // namespace game
