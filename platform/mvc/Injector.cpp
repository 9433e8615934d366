/*
 * Keeps type-erased entries keyed by type and name; the templates of the header cast to `void` on
 * the way in and back on the way out under the same key type. Values and factories run foreign
 * code, which may call back into the injector, so entries leave the map before they are destroyed
 * and keys are looked up again after a making.
 */
#include "mvc/Injector.h"

#include <algorithm>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace mvc {

Injector::~Injector() { clear(); }

void Injector::put(const Key& k, Entry e) {
    e.order = ++nextOrder_;
    // Replace by moving the old entry out first: its value may be destroyed, and
    // a destructor that looks here must see a consistent map.
    auto old = take(k);
    entries_[k] = std::move(e);
    old.reset();
}

bool Injector::erase(const Key& k) {
    auto it = entries_.find(k);
    if (it == entries_.end()) return false;
    Entry gone = std::move(it->second);
    entries_.erase(it);
    return true;  // `gone` (and what it holds) goes last, with the map already updated
}

void Injector::clear() {
    // The newest is searched afresh on each round, since a destructor run by `erase` may map or
    // unmap keys and leave an iterator or sorted list stale.
    while (!entries_.empty()) {
        auto newest = std::max_element(entries_.begin(), entries_.end(),
                                       [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
        erase(newest->first);
    }
}

std::shared_ptr<void> Injector::provide(const Key& k, bool required) {
    auto it = entries_.find(k);
    if (it == entries_.end()) {
        if (required) throw InjectionError("no injection mapping for " + describe(k));
        return nullptr;
    }
    Entry& e = it->second;
    // A value mapped as null returns null here even when `required`; only an absent key throws.
    if (e.made) return e.value;
    if (!e.singleton) return e.make(*this);
    // Still making means the request came from inside this singleton's own `make`, as when A needs
    // B and B needs A.
    if (e.making) throw InjectionError("singleton " + describe(k) + " needs itself to be made");
    e.making = true;
    std::shared_ptr<void> value;
    try {
        value = e.make(*this);
    } catch (...) {
        // Clears the mark, so a later request can try again instead of being taken for a cycle.
        if (auto again = entries_.find(k); again != entries_.end()) again->second.making = false;
        throw;
    }
    // Making it may have remapped or unmapped the key: look again.
    auto again = entries_.find(k);
    if (again != entries_.end() && again->second.singleton && again->second.making) {
        again->second.making = false;
        again->second.value = value;
        again->second.made = true;
    }
    return value;
}

std::shared_ptr<void> Injector::take(const Key& k) {
    auto it = entries_.find(k);
    if (it == entries_.end()) return nullptr;
    auto entry = std::make_shared<Entry>(std::move(it->second));
    entries_.erase(it);
    return entry;
}

void Injector::restore(const Key& k, std::shared_ptr<void> box) {
    erase(k);
    if (!box) return;
    // The entry returns with its old `order`: one mapped as 3 and shadowed by 7 is 3 again, so
    // `clear` keeps its place.
    entries_[k] = std::move(*std::static_pointer_cast<Entry>(box));
}

std::string Injector::describe(const Key& k) {
    std::string type = k.first.name();
#if defined(__GNUG__)
    int status = 0;
    char* readable = abi::__cxa_demangle(type.c_str(), nullptr, nullptr, &status);
    if (status == 0 && readable) type = readable;
    // The demangler allocates with `malloc`, hence `free`, which accepts the null of a failed
    // call.
    std::free(readable);
#endif
    return k.second.empty() ? type : type + " named \"" + k.second + "\"";
}

}  // namespace mvc
