#include "backend/mobile/emulator/data/HttpLevelFilesFetcher.h"

namespace game {

void HttpLevelFilesFetcher::fetch(const std::string& url, Fetched callback) {
    // One state per download, shared by its two callbacks: a body that grows
    // past the cap stops the transfer at once instead of filling memory.
    struct State {
        Fetched callback;
        runtime::HttpRequestId id = 0;
        bool answered = false;
    };
    auto state = std::make_shared<State>();
    state->callback = std::move(callback);
    auto answer = [state](std::optional<runtime::Bytes> bytes, const std::string& error) {
        if (state->answered) return;
        state->answered = true;
        if (state->callback) state->callback(std::move(bytes), error);
    };
    runtime::HttpClient& http = http_;
    state->id = http_.get(
        url,
        [answer](const runtime::HttpResponse& response) {
            if (!response.ok()) {
                answer(std::nullopt,
                       response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error);
                return;
            }
            if (response.body.size() > MAX_BYTES) {
                answer(std::nullopt, "the file is too big");
                return;
            }
            answer(response.body, "");
        },
        [state, answer, &http](uint64_t loaded, uint64_t total) {
            if (state->answered || (loaded <= MAX_BYTES && total <= MAX_BYTES)) return;
            http.cancel(state->id);
            answer(std::nullopt, "the file is too big");
        });
}

}  // namespace game
