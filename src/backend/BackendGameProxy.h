#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backend/connection/IBackendConnection.h"
#include "backend/message/BackendProtocol.h"
#include "backend/proxies/BaseBackendProxy.h"
#include "model/LevelId.h"
#include "runtime/Json.h"

namespace game {

// The round's commands of the server's "game" area. Registered with the
// server facade it sends through it; made over a connection (tools and
// tests) it sends there directly.
class BackendGameProxy : public BaseBackendProxy {
public:
    static constexpr const char* GAME = BackendProtocol::GAME;
    static constexpr const char* GAME_REQUEST_LEVEL = BackendProtocol::GAME_REQUEST_LEVEL;
    static constexpr const char* GAME_START_GAME = BackendProtocol::GAME_START_GAME;
    static constexpr const char* GAME_ACTION = BackendProtocol::GAME_ACTION;
    static constexpr const char* GAME_END_GAME = BackendProtocol::GAME_END_GAME;
    static constexpr const char* GAME_WIN_BONUS_COINS_MULTIPLIER = BackendProtocol::GAME_WIN_BONUS_COINS_MULTIPLIER;

    // (level file address or none, additional deck cards, free additional cards, error object or null)
    using LevelRequestCallback =
        std::function<void(std::optional<std::string> url, int32_t additionalDeckCards, bool freeAdditionalCards,
                           const runtime::Json& error)>;
    using ValidateCallback = std::function<void(bool valid)>;

    // What the end-of-game command is built from.
    struct GameEndReport {
        runtime::Json actionsLog = runtime::Json::array();  // the round's log, entry by entry
        runtime::Json stars = runtime::Json::array({false, false, false});
        int64_t balance = 0;        // the round's coin budget
        uint32_t cardsLeft = 0;     // field cards left
        uint32_t wildCardsLeft = 0; // the player's wild-card stock
        LevelId levelId;
        bool isAddCardsFree = false;
    };

    BackendGameProxy() : BaseBackendProxy("BackendGameProxy") {}
    explicit BackendGameProxy(IBackendConnection& connection)
        : BaseBackendProxy("BackendGameProxy"), connection_(&connection) {}

    // One request at a time: a call while one waits sends nothing and its
    // callback is never called. An answer the facade keeps from the proxy
    // (a known server error) ends the wait.
    void requestLevel(const LevelId& levelId, uint32_t price, LevelRequestCallback callback);
    bool isLevelRequestWaiting() const { return static_cast<bool>(levelCallback_); }
    void logStart(uint32_t startTime);
    void logAction(const runtime::Json& record);
    // Every call sends its summary; each call's callback hears its own answer.
    void validateGame(const GameEndReport& report, ValidateCallback callback);
    void adsBonus(int32_t coinsBonus, const LevelId& levelId);

    // The "end" command's data: "game", "result" and "actions", the summary counted from the log.
    static runtime::Json buildGameEndData(const GameEndReport& report);

private:
    void command(const char* event, runtime::Json data, BackendProxyEvent::Callback answer,
                 std::function<void()> onSwallowed = nullptr);

    IBackendConnection* connection_ = nullptr;
    LevelRequestCallback levelCallback_;
};

}  // namespace game
