#include "backend/mobile/emulator/handlers/bonus/BonusCoinsEmulatorHandlers.h"

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "runtime/Clock.h"

namespace game {

using json::member;

namespace {
ServerEmulatorFreeCoinsData::Settings settings(ServerEmulatorData& data) {
    return ServerEmulatorFreeCoinsData::settingsOf(data.constants().value("constants_bonus_coins"));
}
int64_t now() { return runtime::Clock::instance().epochMs(); }
}  // namespace

void BonusCoinsDailyEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                     Callback callback) {
    _message = message;
    const auto paid = _data.freeCoins().takeDaily(settings(_data), now());
    if (!paid) {
        respond(callback, nullptr, _data.profile().toObject(), "the daily bonus was already taken today");
        return;
    }
    _data.profile().addCoins(*paid);
    respond(callback, {{"amount", *paid}}, _data.profile().toObject());
}

void BonusCoinsGameBonusAmountEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                               Callback callback) {
    _message = message;
    respond(callback, settings(_data).gameAmount);
}

void BonusCoinsGameBonusEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                         Callback callback) {
    _message = message;
    const auto s = settings(_data);
    const auto paid = _data.freeCoins().takeGameBonus(s, now());
    if (!paid) {
        respond(callback, nullptr, _data.profile().toObject(), "the game bonus is not ready yet");
        return;
    }
    _data.profile().addCoins(*paid);
    respond(callback, {{"next", s.gameWaitMs}, {"amount", s.gameAmount}}, _data.profile().toObject());
}

void LogAdsEmulatorHandler::onServerRespond(const BackendResponse& response, BackendMessage& message,
                                            Callback callback) {
    const auto& record = message.data();
    if (json::textOr(member(record, "status")) == "success")
        _data.freeCoins().videoWatched(json::textOr(member(record, "type")));
    AbstractEmulatorHandler::onServerRespond(response, message, std::move(callback));
}

}  // namespace game
