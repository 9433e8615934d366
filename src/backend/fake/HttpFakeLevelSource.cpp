/*
 * Turns one level request into an HTTP send and hands the outcome to the answer callback once, as
 * parsed JSON or as none with a reason.
 */
#include "backend/fake/HttpFakeLevelSource.h"

namespace game {

void HttpFakeLevelSource::fetch(const std::string& request, Answer answer) {
    runtime::HttpRequest r;
    r.url = address_ + request;
    r.maxBodyBytes = MAX_BYTES;
    http_.send(std::move(r), [answer = std::move(answer)](const runtime::HttpResponse& response) {
        if (!response.ok()) {
            // A transport error's own text is preferred; a reply such as 404 without one becomes
            // "HTTP status 404".
            answer(std::nullopt, response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error);
            return;
        }
        runtime::JsonError error;
        auto document = runtime::parseJson(response.text(), &error);
        if (!document) {
            answer(std::nullopt, "not JSON at byte " + std::to_string(error.offset) + ": " + error.message);
            return;
        }
        answer(std::move(document), {});
    });
}

}  // namespace game
