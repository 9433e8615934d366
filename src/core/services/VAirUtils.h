#pragma once

#include <string>

namespace game {

// The platform's native utilities; the program uses one: opening an address
// in the user's browser. Only http and https addresses are opened.
class VAirUtils {
public:
    static VAirUtils& getInstance();
    // False when the address was refused or could not be handed on.
    bool openURLRestricted(const std::string& url);

private:
    VAirUtils() = default;
};

}  // namespace game
