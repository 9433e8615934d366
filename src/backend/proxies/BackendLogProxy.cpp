/*
 * Sends analytics events as log commands, one at a time through log, busy_ and logsQueue_. An
 * answer, or send's second callback, calls release, which opens the gate and feeds the oldest
 * queued event back into log. Ad reports take a longer path: their answers teach videoIds_ which
 * server video belongs to a request, and later reports are completed from it just before they go
 * out.
 */
#include "backend/proxies/BackendLogProxy.h"

#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"

namespace game {

void BackendLogProxy::onLearningAction(uint32_t sessionId, const std::string& action, uint32_t time, uint32_t tryId) {
    const std::string key = "learning_" + action + "_logged";
    const auto stored = ClientValuesStorage::getValue(key);
    // The mark counts whether it was stored as true or as 1.
    if (stored && (*stored == true || *stored == 1)) return;
    log("learning", {{"sessionId", sessionId}, {"action", action}, {"time", time}, {"tryId", tryId}});
    // The mark is set as soon as the event is sent or queued, without waiting for an answer.
    // Before the storage is initialized nothing is marked, so the same action would be logged
    // again.
    if (ClientValuesStorage::isInitialized()) ClientValuesStorage::setValue(key, 1);
}

void BackendLogProxy::onAdsEvent(double id, int32_t dailyIndex, const std::string& event, const std::string& meta) {
    log("ads", {{"id", id}, {"daily_index", dailyIndex}, {"status", event}, {"type", meta}});
}

void BackendLogProxy::logInGamePurchaseData(const runtime::Json& data) { send("in_game_purchase_data", data); }

void BackendLogProxy::logTransactionFullData(const runtime::Json& data) { send("payment_data", data); }

void BackendLogProxy::history(const std::string& action, runtime::Json value) {
    log("history", {{"action", action}, {"value", std::move(value)}});
}

void BackendLogProxy::log(const std::string& event, runtime::Json data) {
    if (busy_) {
        logsQueue_.emplace_back(event, std::move(data));
        return;
    }
    busy_ = true;
    if (event == "ads") {
        // The id is attached on sending, not on queueing: if reports A and B of one request are
        // queued together, B still gets the video id that A's answer brought.
        attachVideoId(data);
        // The answer handler needs the request's id after data has been moved into send, hence the
        // copy.
        runtime::Json record = data;
        send(
            event, std::move(data),
            [this, record](const BackendResponse& answer) {
                // This must come before release, which may send the next report of the same video
                // at once.
                onAdsAnswer(record, answer);
                release();
            },
            [this] { release(); });
        return;
    }
    // Whatever the answer holds, it releases the next; so does an answer the
    // facade kept from the proxy, so the queue never stalls.
    send(event, std::move(data), [this](const BackendResponse&) { release(); }, [this] { release(); });
}

void BackendLogProxy::attachVideoId(runtime::Json& record) const {
    const runtime::Json id = record.value("id", runtime::Json());
    for (const auto& [request, video] : videoIds_)
        if (request == id) record["video_id"] = video;
}

void BackendLogProxy::onAdsAnswer(const runtime::Json& record, const BackendResponse& answer) {
    const runtime::Json& data = answer.data();
    if (!data.is_object()) return;
    const runtime::Json video = data.value("video_id", runtime::Json());
    if (video.is_number_unsigned() || video.is_number_integer()) {
        const runtime::Json request = record.value("id", runtime::Json());
        bool known = false;
        for (const auto& entry : videoIds_) known |= entry.first == request;
        // The first video id learned for a request stays; later answers do not replace it. A ninth
        // request pushes out the oldest pair.
        if (!known) {
            videoIds_.emplace_back(request, video);
            while (videoIds_.size() > MAX_VIDEO_IDS) videoIds_.pop_front();
        }
    }
    if (const auto prize = data.find("prize"); prize != data.end() && prize->is_object())
        NotificationCenter::post(MainLayerNotifications::FREE_PACK_PRIZE_DRAWN, *prize);
}

void BackendLogProxy::release() {
    // busy_ has to fall before log is called, or log would put the event back at the end of the
    // queue instead of sending it.
    busy_ = false;
    if (logsQueue_.empty()) return;
    auto [event, data] = std::move(logsQueue_.front());
    logsQueue_.pop_front();
    log(event, std::move(data));
}

}  // namespace game
