#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace mvc {

class Injector;

// Objects that take their dependencies after construction.
template <typename T>
concept InjectHook = requires(T& t, Injector& injector) { t.inject(injector); };

// A lookup the injector cannot answer, or a singleton that needs itself.
class InjectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hands out objects by type (and an optional name). Without reflection, the
// objects it builds take part in one of two ways: a constructor taking
// `Injector&`, or a default constructor followed by an `inject(Injector&)`
// member, which the injector calls. Either pulls what it needs through
// `getInstance`. The injector given to them is the real one: objects may keep it.
//
// Mappings:
//   mapValue      a given object (may be null: the type is then mapped to none);
//   mapSingleton  one object of `Impl`, made on first request, or at once;
//   mapClass      a fresh object of `Impl` on every request;
//   mapFactory    whatever a function makes, on every request.
// A new mapping of a mapped key replaces the old one.
class Injector {
public:
    Injector() = default;
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;
    ~Injector();

    template <typename T>
    void mapValue(std::shared_ptr<T> value, const std::string& name = {}) {
        Entry e;
        e.value = std::static_pointer_cast<void>(std::shared_ptr<T>(std::move(value)));
        e.made = true;
        put(key<T>(name), std::move(e));
    }

    template <typename T, typename Impl = T>
        requires std::derived_from<Impl, T> || std::same_as<Impl, T>
    void mapSingleton(const std::string& name = {}, bool createNow = false) {
        Entry e;
        e.singleton = true;
        e.make = [](Injector& in) { return std::static_pointer_cast<void>(std::shared_ptr<T>(in.instantiate<Impl>())); };
        put(key<T>(name), std::move(e));
        if (createNow) getInstance<T>(name);
    }

    template <typename T, typename Impl = T>
        requires std::derived_from<Impl, T> || std::same_as<Impl, T>
    void mapClass(const std::string& name = {}) {
        Entry e;
        e.make = [](Injector& in) { return std::static_pointer_cast<void>(std::shared_ptr<T>(in.instantiate<Impl>())); };
        put(key<T>(name), std::move(e));
    }

    template <typename T>
    void mapFactory(std::function<std::shared_ptr<T>(Injector&)> factory, const std::string& name = {}) {
        Entry e;
        e.make = [factory = std::move(factory)](Injector& in) { return std::static_pointer_cast<void>(factory(in)); };
        put(key<T>(name), std::move(e));
    }

    template <typename T>
    bool hasMapping(const std::string& name = {}) const {
        return entries_.count(key<T>(name)) > 0;
    }

    // Removes the mapping; false when there was none. A singleton or value is
    // dropped with it (others may still hold it).
    template <typename T>
    bool unmap(const std::string& name = {}) {
        return erase(key<T>(name));
    }

    // The same by a type known at run time, for holders that undo a mapping later.
    bool hasMapping(std::type_index type, const std::string& name = {}) const { return entries_.count({type, name}) > 0; }
    bool unmap(std::type_index type, const std::string& name = {}) { return erase({type, name}); }

    // The mapped object; throws `InjectionError` when the key is not mapped.
    template <typename T>
    std::shared_ptr<T> getInstance(const std::string& name = {}) {
        return std::static_pointer_cast<T>(provide(key<T>(name), true));
    }
    // The mapped object, or null when the key is not mapped.
    template <typename T>
    std::shared_ptr<T> tryGetInstance(const std::string& name = {}) {
        return std::static_pointer_cast<T>(provide(key<T>(name), false));
    }

    // Makes an object of `T` with its injections, without mapping it.
    template <typename T>
    std::shared_ptr<T> instantiate() {
        std::shared_ptr<T> object;
        if constexpr (std::constructible_from<T, Injector&>) {
            object = std::make_shared<T>(*this);
        } else {
            object = std::make_shared<T>();
            injectInto(*object);
        }
        return object;
    }

    // Gives an existing object its injections: calls its `inject(Injector&)`.
    template <typename T>
    void injectInto(T& object) {
        if constexpr (InjectHook<T>) object.inject(*this);
    }

    // Drops every mapping, the newest first.
    void clear();
    std::size_t size() const noexcept { return entries_.size(); }

    // Maps a value for as long as the guard lives, then puts back whatever was
    // mapped under the key before. Used to hand an event or a view to the object
    // being built for it.
    template <typename T>
    class Scoped {
    public:
        Scoped(Injector& injector, std::shared_ptr<T> value, const std::string& name = {})
            : injector_(injector), key_(key<T>(name)) {
            previous_ = injector_.take(key_);
            injector_.mapValue<T>(std::move(value), name);
        }
        ~Scoped() { injector_.restore(key_, std::move(previous_)); }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Injector& injector_;
        std::pair<std::type_index, std::string> key_;
        std::shared_ptr<void> previous_;
    };

private:
    using Key = std::pair<std::type_index, std::string>;
    struct Entry {
        std::function<std::shared_ptr<void>(Injector&)> make;
        std::shared_ptr<void> value;
        bool singleton = false;
        bool made = false;
        bool making = false;
        uint64_t order = 0;
    };

    template <typename T>
    static Key key(const std::string& name) {
        return {std::type_index(typeid(T)), name};
    }

    void put(const Key& k, Entry e);
    bool erase(const Key& k);
    std::shared_ptr<void> provide(const Key& k, bool required);
    // Moves an entry out (as an opaque box) and back, for `Scoped`.
    std::shared_ptr<void> take(const Key& k);
    void restore(const Key& k, std::shared_ptr<void> box);
    static std::string describe(const Key& k);

    std::map<Key, Entry> entries_;
    uint64_t nextOrder_ = 0;
};

}  // namespace mvc
