/*
 * Turns compiler type names into readable ones and strips their namespaces, working on text alone.
 */
#include "core/utils/ClassName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace game {

std::string demangleTypeName(const char* mangled) {
    int status = 0;
    // `__cxa_demangle` returns a malloc'ed buffer, so the pointer must release it with
    // `std::free`, not `delete`. On failure the mangled name is returned unchanged.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::string shortClassName(const std::string& qualifiedName) {
    // Template arguments may hold "::" themselves; look only before the first '<'.
    const std::size_t end = qualifiedName.find('<');
    // In "game::Box<std::string>" the search runs backwards from the '<' at 9, finds the ':' at 5
    // and yields "Box<std::string>".
    const std::size_t colon = qualifiedName.rfind(':', end == std::string::npos ? std::string::npos : end);
    return colon == std::string::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

}  // namespace game
