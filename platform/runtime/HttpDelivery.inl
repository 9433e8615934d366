// The delivery of one poll's callbacks, the same on every platform. Included by
// each platform's source of the HTTP client after its Transfer, which holds
// onProgress, progress, reported, response and onComplete.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/Http.h"

namespace runtime {

void HttpClient::deliver(std::vector<std::unique_ptr<Transfer>>& finished) {
    // Callbacks may cancel or start requests, or destroy this client.
    std::vector<HttpRequestId> ids;
    for (auto& [id, t] : transfers_) ids.push_back(id);
    auto alive = alive_;
    for (HttpRequestId id : ids) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        Transfer& t = *it->second;
        if (!t.onProgress || (t.progress.loaded == t.reported.loaded && t.progress.total == t.reported.total))
            continue;
        t.reported = t.progress;
        ProgressFn fn = t.onProgress;
        fn(t.progress.loaded, t.progress.total);
        if (!*alive) return;
    }
    for (auto& t : finished) {
        if (reachability_ && (t->response.status != 0 || t->response.unreachable)) {
            ReachabilityFn fn = reachability_;
            fn(t->response.status != 0);
            if (!*alive) return;
        }
        if (t->onProgress && t->response.error.empty()) {
            const uint64_t size = t->response.body.size();
            if (t->reported.loaded != size) t->onProgress(size, std::max<uint64_t>(t->progress.total, size));
            if (!*alive) return;
        }
        if (t->onComplete) t->onComplete(t->response);
        if (!*alive) return;
    }
}

}  // namespace runtime
