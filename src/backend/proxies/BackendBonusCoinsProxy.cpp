/*
 * Sends the bonus requests through `singleFlight`, which allows one waiting request with a
 * callback for each kind. The methods differ in the payload they send and in what they pick from
 * the answer for the caller.
 */
#include "backend/proxies/BackendBonusCoinsProxy.h"

#include "backend/message/BackendProtocol.h"
#include "core/utils/ServerNumbers.h"

namespace game {

namespace {
// A number of the answer: coins or milliseconds, held to 32 bits.
uint64_t unsignedMember(const runtime::Json& data, const char* key) {
    // A value that is missing or that `serverCount` does not accept becomes 0, so the caller
    // cannot tell it from a real zero.
    if (!data.is_object()) return 0;
    auto it = data.find(key);
    if (it == data.end()) return 0;
    return serverCount(*it, 4294967295u, std::string("bonus_coins.") + key).value_or(0);
}

// Sends with the single-flight pattern: `stored` holds the caller's callback
// while the answer is awaited; `deliver` gets the answer and the callback.
template <typename Callback, typename Send, typename Deliver>
void singleFlight(Callback& stored, Callback callback, Send send, Deliver deliver) {
    // The caller is not told: nothing is sent and its callback never runs.
    if (stored) return;
    // Without a callback nothing is stored, so several such requests can be under way at once.
    if (!callback) {
        send(nullptr, nullptr);
        return;
    }
    // Stored before sending, so the answer finds it however early it comes. The handlers hold a
    // reference to `stored`, which must still exist when they run.
    stored = std::move(callback);
    send(
        [&stored, deliver](const BackendResponse& r) {
            auto callback = stored;
            // The slot is still taken during the callback, so calling the same method from inside
            // it sends nothing.
            deliver(r, callback);
            stored = nullptr;
        },
        [&stored] { stored = nullptr; });
}
}  // namespace

void BackendBonusCoinsProxy::claimDailyBonus(uint32_t amount, ErrorCallback callback) {
    singleFlight(
        claimDailyBonusCallback_, std::move(callback),
        [this, amount](BackendProxyEvent::Callback answer, std::function<void()> swallowed) {
            send(BackendProtocol::BONUS_COINS_CLAIM_DAILY_BONUS, amount, std::move(answer), std::move(swallowed));
        },
        [](const BackendResponse& r, const ErrorCallback& callback) { callback(r.error()); });
}

// The caller gets the answer's data as received, without the error or a check of the number.
void BackendBonusCoinsProxy::fetchGameBonusAmount(AmountCallback callback) {
    singleFlight(
        fetchGameBonusSizeCallback_, std::move(callback),
        [this](BackendProxyEvent::Callback answer, std::function<void()> swallowed) {
            send(BackendProtocol::BONUS_COINS_FETCH_GAME_BONUS_AMOUNT, nullptr, std::move(answer), std::move(swallowed));
        },
        [](const BackendResponse& r, const AmountCallback& callback) { callback(r.data()); });
}

void BackendBonusCoinsProxy::claimGameBonus(uint32_t gameBonusAmount, GameBonusCallback callback) {
    singleFlight(
        claimGameBonusCallback_, std::move(callback),
        [this, gameBonusAmount](BackendProxyEvent::Callback answer, std::function<void()> swallowed) {
            send(BackendProtocol::BONUS_COINS_CLAIM_GAME_BONUS, gameBonusAmount, std::move(answer), std::move(swallowed));
        },
        [](const BackendResponse& r, const GameBonusCallback& callback) {
            // When the data is not an object, both numbers are 0, so the error has to be looked at
            // first.
            callback(r.error(), unsignedMember(r.data(), "next"), unsignedMember(r.data(), "amount"));
        });
}

}  // namespace game
