#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backend/message/BackendMessage.h"
#include "backend/message/BackendResponse.h"
#include "runtime/Json.h"

namespace game {

class ServerEmulatorData;

// The game server of a build with no server of its own: it answers in place
// of the network, so a start with no connection logs in and plays.
//
// "auth"/"version" needs no update. "auth"/"login" answers as the server
// would: the catalogue (constants, prices, islands, market, sale, bonuses)
// from the packed first-start document, and the player's state (profile with
// its lives, progress, client values, totem deal, inbox) from the emulator's
// saved mirror, or from the first-start document while no login has stored a
// user id on this device. A totem round that the last run left unfinished is
// paid out first, card by dealt card up to its end, so its rewards are in
// that state and the next totem is dealt. The login handler then rebuilds the mirror from
// that answer as from any server's. "market"/"check" confirms a purchase
// whose receipt the simulated store issued for that store product and whose
// order is in the store's own record of its sales, once per receipt: it answers `purchase_made` with the pack of its own catalogue (the
// login's products, by the check's backend id) and the receipt's `order`; a
// receipt already credited is refused with `receipt_spent`, anything else
// plainly. The price and amounts the game sends are never read.
// "friends"/"list_update" keeps the friends who play that the game reports
// (at most MAX_FRIENDS) and answers no progress for them; "friends"/
// "level_max_scores" answers a test score of each of them on the level, the
// same for a friend and a level every time, so a test network's friends fill
// the levels' tops.
// "viral"/"connect" finds the account's saved state while one is offered
// (its `recoveryPoint`, see offerRecovery), nothing otherwise; "viral"/
// "disconnect" answers this device's player state as a login answers it (a
// totem round still in play paid out first), which the disconnect handler
// rebuilds the mirror from.
// "expert_levels"/"map_and_progress" answers the expert packs' catalogue
// packed with the levels and the mirror's expert results, as its emulator
// handler does; the login answer carries the count of passed expert levels
// (`lastExpertLevel`). Every other command gets an empty answer:
// its emulator handler has already answered the game.
class LocalEmulatorServer {
public:
    // Where the first-start document lies under the install folder.
    static constexpr const char* FIRST_START_PATH = "content/server/first_start.json";
    static constexpr std::size_t MAX_FIRST_START_BYTES = 4u << 20;

    LocalEmulatorServer(ServerEmulatorData& data, runtime::Json firstStart);

    // Reads and checks a first-start document: an object whose `data` passes
    // the login check with its `profile`. Answers none and the reason otherwise.
    static std::optional<runtime::Json> loadFirstStart(const std::filesystem::path& file, std::string& error);

    // Everything an answer changes in the emulator's records is saved in one
    // batch, so an end of the game finds all of it or none on the disk.
    BackendResponse answer(const BackendMessage& message);

    // The login answer for the state now.
    runtime::Json loginAnswer();
    // Pays every card left unopened of the totem round being paid out;
    // answers how many.
    std::size_t settleLeftTotemRound();

    static constexpr std::size_t MAX_RECEIPT_BYTES = 4096;
    // The verdict's data for a "market"/"check" command's data.
    runtime::Json checkPurchase(const runtime::Json& check) const;

    // A state saved on the server under the account, for tests and scripted
    // runs: while one is offered every login and social connect answer carries its `point`, and
    // "viral"/"recover" answers its `data` and `profile` when accepted (the
    // offer ends either way). None: the logins offer nothing.
    struct RecoveryOffer {
        runtime::Json point;
        runtime::Json data;
        runtime::Json profile;
    };
    static void offerRecovery(std::optional<RecoveryOffer> offer);
    static const std::optional<RecoveryOffer>& recoveryOffer();

    // A newer version of the game on the store, for tests and scripted runs:
    // while one is announced every login answer says an update is available
    // (`isUpdateAvailable`); by default none is.
    static void announceNewerVersion(bool announced);
    static bool newerVersionAnnounced();

    static constexpr std::size_t MAX_FRIENDS = 1000;
    // The friends' scores on the level of a "level_max_scores" command.
    runtime::Json friendsLevelTop(const runtime::Json& level) const;

private:
    BackendResponse answerUnsaved(const BackendMessage& message);
    ServerEmulatorData& data_;
    runtime::Json firstStart_;
    std::vector<std::string> friends_;
};

}  // namespace game
