#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace game {

// The readable, namespace-qualified name of a type ("game::Player").
std::string demangleTypeName(const char* mangled);

// The qualified name of the object's dynamic class ("game::Player").
template <typename T>
std::string getQualifiedClassName(const T& object) {
    return demangleTypeName(typeid(object).name());
}

// The class name without its namespaces: what follows the last ':' ("Player").
std::string shortClassName(const std::string& qualifiedName);

template <typename T>
std::string getShortClassName(const T& object) {
    return shortClassName(getQualifiedClassName(object));
}

// The dynamic class of an object, for comparing kinds and for tables keyed by kind.
template <typename T>
std::type_index getObjectClass(const T& object) {
    return std::type_index(typeid(object));
}

}  // namespace game
