/*
 * Answers the bonus coin commands and the ad log from the emulator's own state. Each claim asks
 * the shared free coins data first and credits the profile only when that data grants an amount,
 * so the client's message never sets what is paid. The ad log handler works in two steps: a start
 * report gets a video id, and a later success with that id is turned into a drawn prize or a
 * watched video. Both are left in the free coins data for a later command to spend.
 */
#include "backend/mobile/emulator/handlers/bonus/BonusCoinsEmulatorHandlers.h"

#include <algorithm>

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorData.h"
#include "configuration/AdsConfig.h"
#include "core/logger/Log.h"
#include "runtime/Clock.h"
#include "runtime/Random.h"

namespace game {

using json::member;

namespace {
// Read from the constants on every call, so a claim uses the settings held at that moment.
ServerEmulatorFreeCoinsData::Settings settings(ServerEmulatorData& data) {
    return ServerEmulatorFreeCoinsData::settingsOf(data.constants().value("constants_bonus_coins"));
}
int64_t now() { return runtime::Clock::instance().epochMs(); }
}  // namespace

void BonusCoinsDailyEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message,
                                                     Callback callback) {
    _message = message;
    // The take both decides and supplies the amount. An empty result means nothing is credited,
    // yet the refusal still carries the profile.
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
    // Only reads the settings: asking for the amount neither claims the bonus nor touches its
    // wait.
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

// Scales the uniform number to the sum of the weights and walks down the list, subtracting each
// weight passed. With weights 1 and 3 and uniform 0.5, rest starts at 2; the first prize is too
// light, rest becomes 1, and the second is returned.
std::optional<runtime::Json> LogAdsEmulatorHandler::drawPrize(const runtime::Json& freePackConstant, double uniform) {
    const FreePackConfig config = FreePackConfig::fromObject(freePackConstant);
    if (config.rewards.empty()) return std::nullopt;
    double sum = 0;
    for (const auto& r : config.rewards) sum += r.weight;
    // Without a positive sum the weights cannot steer the draw, so the position is taken directly:
    // 4 prizes and 0.6 give 2.4, index 2. The min keeps the index inside the list.
    if (!(sum > 0)) {
        const std::size_t i = std::min(config.rewards.size() - 1, std::size_t(uniform * double(config.rewards.size())));
        return config.rewards[i].toObject();
    }
    double rest = uniform * sum;
    for (const auto& r : config.rewards) {
        // The test for a positive weight matters when rest is 0, where a prize of weight 0 would
        // otherwise be drawn.
        if (r.weight > 0 && r.weight >= rest) return r.toObject();
        rest -= r.weight;
    }
    // Reached when rounding leaves a little of rest after the last prize.
    return config.rewards.back().toObject();
}

void LogAdsEmulatorHandler::onServerRespond(const BackendResponse&, BackendMessage& message, Callback callback) {
    _message = message;
    const auto& record = message.data();
    const std::string status = json::textOr(member(record, "status"));
    const std::string type = json::textOr(member(record, "type"));
    const runtime::Json sentId = member(record, "video_id");
    // A negative, fractional or text id counts as no id, so a start report carrying one still gets
    // a new id below.
    const std::optional<uint64_t> videoId =
        sentId.is_number_unsigned() || (sentId.is_number_integer() && sentId.get<int64_t>() > 0)
            ? std::optional<uint64_t>(sentId.get<uint64_t>())
            : std::nullopt;
    auto& freeCoins = _data.freeCoins();
    if ((status == "request" || status == "shown") && !videoId && ServerEmulatorFreeCoinsData::isVideoPurpose(type)) {
        respond(callback, {{"video_id", freeCoins.startVideo(type)}});
        return;
    }
    // Other statuses, and start reports that have an id already or name no video purpose, get an
    // empty answer and change nothing.
    if (status != "success") {
        respond(callback);
        return;
    }
    const std::optional<std::string> purpose = videoId ? freeCoins.finishVideo(*videoId) : std::nullopt;
    if (!purpose) {
        const std::string why = "a video success for " + (videoId ? "the id " + std::to_string(*videoId) : std::string("no id")) +
                                " that was not started or was already counted";
        Log::w("LogAdsEmulatorHandler", why);
        respond(callback, nullptr, nullptr, why);
        return;
    }
    // Other purposes draw nothing here; the video is only counted under its purpose, to be spent
    // by a later claim.
    if (*purpose != ServerEmulatorFreeCoinsData::FREE_PACK) {
        freeCoins.videoWatched(*purpose);
        respond(callback, {{"video_id", *videoId}});
        return;
    }
    runtime::SeededRandom random(freeCoins.nextDrawSeed());
    const auto prize = drawPrize(_data.constants().value("constants_free_pack"), random.nextDouble());
    // The id is already used up at this point, so an empty prize list costs the client this video.
    if (!prize) {
        respond(callback, {{"video_id", *videoId}}, nullptr, "the free pack has no prizes to draw");
        return;
    }
    // Stored before answering, because the free pack take pays from this stored prize and not from
    // the answer.
    freeCoins.setDrawnPrize(*prize);
    respond(callback, {{"video_id", *videoId}, {"prize", *prize}});
}

}  // namespace game
