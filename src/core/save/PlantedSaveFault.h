#pragma once

#include <filesystem>
#include <string>

#include "runtime/Json.h"

namespace game {

// A fault planted in what the game writes to its local save, so that the crash
// harness (`velkaro-game-kill`) can prove each of its checks fails on the
// fault that check is there to find. The kind is named by the environment
// variable VELKARO_PLANT_SAVE_FAULT, which only builds with the tests read
// (a player's build never plants one). Each kind but the last changes the
// value written under one key, as a faulty emulator would have written it:
//   coins-lost          every balance is saved one coin short;
//   coins-over          every balance is saved one coin more;
//   wild-cards-over     every count of wild cards is saved one more;
//   inbox-life-over     the inbox is saved with one more life of the totem;
//   won-level-lost      a progress record of more than one level of island 1
//                       is saved without level 1;
//   pack-uncredited     the store's record of its sales is saved with a sale
//                       that is never credited;
//   pack-credited-twice the server's list of credited orders is saved with
//                       its last order twice;
//   totem-cards-change  the next deal saves the last round's cards reversed
//                       in place of clearing them;
//   totem-paid-back     the next deal saves the last round as paid nothing;
//   totem-past-death    a round that pays its Death card is saved as having
//                       paid one card more;
//   totem-unsettled     a round that pays its Death card is saved as not over,
//                       that card unpaid, and stays so;
//   queue-unreadable    the send queue is saved as something that is no queue;
//   save-damaged        the save found on the disk at a start has lost the
//                       second half of its bytes, as a torn write would leave
//                       it, before the game reads it.
class PlantedSaveFault {
public:
    // The planted kind, or empty.
    static const std::string& kind();
    // What is written under `key` in place of `value`; `before` is the value
    // the save holds under it until now (null if none).
    static runtime::Json onWrite(const std::string& key, const runtime::Json& before, runtime::Json value);
    // Called with the save's file before its store is first opened in this
    // process: the damage of the kinds that damage the file itself.
    static void beforeOpen(const std::filesystem::path& file);
};

}  // namespace game
