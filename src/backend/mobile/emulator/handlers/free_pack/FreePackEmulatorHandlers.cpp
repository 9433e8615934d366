/*
 * Pays out the prize that the ad log handler left in the free coins data after a counted video.
 * Taking the prize comes before crediting it, and the client's own figure serves only for a log
 * warning.
 */
#include "backend/mobile/emulator/handlers/free_pack/FreePackEmulatorHandlers.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "core/logger/Log.h"

namespace game {

using json::member;

void AdBonusConfirmEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                    Callback callback) {
    _message = message;
    // The prize is the one the emulator drew when it counted the watched
    // video, credited once; the coins the take carries are not read.
    auto& profile = _data.profile();
    const auto prize = _data.freeCoins().takeDrawnPrize();
    if (!prize) {
        Log::w("AdBonusConfirmEmulatorHandler", "a free pack taken with no prize drawn for a watched video");
        respond(callback, {{"confirmed", false}}, profile.toObject(), "no watched video pays for a free pack");
        return;
    }
    // A drawn prize without a usable coins number pays 0 and is still confirmed.
    const uint32_t coins = json::unsignedOr(member(*prize, "coins"), 0);
    // Compared as JSON values, so the text "100" differs from the number 100 and is logged. A
    // mismatch never stops the payment.
    if (const auto sent = member(message.data(), "coins"); sent != runtime::Json(coins))
        Log::w("AdBonusConfirmEmulatorHandler", "the take names " + sent.dump() + " coins, the drawn prize is " +
                                                    std::to_string(coins) + ": the drawn prize is paid");
    profile.addCoins(coins);
    respond(callback, {{"confirmed", true}, {"coins", coins}}, profile.toObject());
}

}  // namespace game
