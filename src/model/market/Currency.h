#pragma once

#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game::market {

// The registry of currency codes a shop price may carry: the stores' and the
// social networks' real money, and apart the game's own (coins and lives).
// Every code is kept in upper case.
class Currency {
public:
    static const std::string USD;
    static const std::string EUR;
    static const std::string RUB;
    static const std::string OK;  // Odnoklassniki's currency
    static const std::string VK;  // VK's currency
    static const std::string MM;  // Moi Mir's currency
    static const std::string FS;  // Fotostrana's currency, "ФМ"
    static const std::string COINS;
    static const std::string LIVES;

    // The social network (its code, "vk", "ok" …) of the page the game runs
    // inside, once that page has named it; empty otherwise, when the build's
    // own network is the one whose money prices are in.
    static const std::string& pageNetwork();
    static void setPageNetwork(std::string network);

    // The value as text, upper-cased (ASCII letters only; "ФМ" is kept as
    // written). Not checked against the registry. A number is written as JSON.
    static std::string parse(const runtime::Json& value);
    static std::string parse(const std::string& value);
    // True for an in-game code; the match is exact, so pass parsed codes.
    static bool isInGame(const std::string& code);
    static const std::vector<std::string>& all();
    static const std::vector<std::string>& inGame();
};

}  // namespace game::market
