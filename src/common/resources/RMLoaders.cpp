/*
 * Picks a loader by location and loads local files through a timer. startLoading only schedules
 * the work; deliver then reads the whole file and reports either an error or full progress
 * followed by the bytes.
 */
#include "common/resources/RMLoaders.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace game {

std::string RMFileLoader::localPath(const std::string& url) {
    const std::string scheme = "file://";
    return url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : url;
}

void RMFileLoader::startLoading(const std::string& url) {
    url_ = url;
    // A new start replaces a pending one, so only the latest URL is delivered.
    if (timer_) timers_.clear(*timer_);
    timer_ = timers_.setTimeout([this] { deliver(); }, 0);
}

void RMFileLoader::deliver() {
    timer_.reset();
    std::ifstream in(localPath(url_), std::ios::binary);
    if (!in) {
        const int code = errno;
        // Handlers are called through a copy, so one that calls destroy() does not destroy itself
        // while running.
        Error report = onError_;
        if (report)
            report(this, url_,
                   LoadingError{"RM IO_ERROR " + url_ + " " + std::strerror(code) + " (cannot open the file)", code});
        return;
    }
    runtime::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (onProgress_) {
        Progress progress = onProgress_;
        progress(this, url_, 1.0);
    }
    Loaded report = onLoaded_;
    if (report) report(this, url_, ResourceContent::ofBytes(std::move(bytes)));
}

void RMFileLoader::destroy() {
    // The destructor comes here too; a timer left pending would call deliver on a dead object.
    if (timer_) timers_.clear(*timer_);
    timer_.reset();
    onProgress_ = nullptr;
    onLoaded_ = nullptr;
    onError_ = nullptr;
}

std::shared_ptr<IRMLoader> RMLoaderFactory::createLoader(const std::string& location) {
    // The prefix also matches "https".
    if (location.rfind("http", 0) == 0) return remote_ ? remote_() : nullptr;
    return std::make_shared<RMFileLoader>(timers_);
}

}  // namespace game
