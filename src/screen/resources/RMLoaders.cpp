/*
 * Two loaders that answer through the same three callbacks: one reads a file from disk, the other
 * makes an HTTP request, and the factory picks between them by the start of the location. Both
 * work from the event loop: startLoading() notes the address and drops an earlier pending load,
 * and the answer comes in a later timer or client callback. destroy() cancels what is pending and
 * clears the callbacks. Callbacks are copied to a local before the call, because the receiver may
 * call destroy() and so empty the member while it runs.
 */
#include "screen/resources/RMLoaders.h"

#include <filesystem>

#include "runtime/Files.h"

namespace game {

std::string RMFileLoader::localPath(const std::string& url) {
    const std::string scheme = "file://";
    return url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : url;
}

bool RMFileLoader::insideInstall(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path install = std::filesystem::weakly_canonical(runtime::Files::installFolder(), ec);
    if (ec || install.empty()) return false;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    // The comparison goes by path component, not by text: with install "/app", "/app/data/x.swf"
    // gives "data/x.swf" and passes, while "/apple/x.swf" gives "../apple/x.swf" and is refused.
    // The install folder itself gives "." and is refused too.
    const std::filesystem::path relative = file.lexically_relative(install);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

void RMFileLoader::startLoading(const std::string& url) {
    url_ = url;
    if (timer_) timers_.clear(*timer_);
    timer_ = timers_.setTimeout([this] { deliver(); }, 0);
}

void RMFileLoader::deliver() {
    // Forgotten before any callback runs, so that a startLoading() or destroy() made from one
    // doesn't clear a timer that has already fired.
    timer_.reset();
    const std::string path = localPath(url_);
    std::optional<runtime::Bytes> bytes = runtime::Files::readFile(path);
    if (!bytes) {
        Error report = onError_;
        if (report) report(this, url_, LoadingError{"RM IO_ERROR " + url_ + " the file cannot be read", 0});
        return;
    }
    if (onProgress_) {
        Progress progress = onProgress_;
        progress(this, url_, 1.0);
    }
    // Read only after the progress call: if that call used destroy(), this is null and no content
    // is reported.
    Loaded report = onLoaded_;
    ResourceContent content = ResourceContent::ofBytes(std::move(*bytes));
    // Only the install's own files are named as the content's origin, to be
    // read again later (an archive's atlases at their first draw): the game
    // never rewrites them, where the cache's files are replaced and removed
    // as newer versions come.
    if (insideInstall(path)) content.setOrigin(path);
    if (report) report(this, url_, content);
}

void RMFileLoader::destroy() {
    if (timer_) timers_.clear(*timer_);
    timer_.reset();
    onProgress_ = nullptr;
    onLoaded_ = nullptr;
    onError_ = nullptr;
}

void RMURLLoader::startLoading(const std::string& url) {
    if (request_) http_.cancel(request_);
    url_ = url;
    request_ = http_.get(
        url,
        [this](const runtime::HttpResponse& response) {
            // The exchange is over, so the id is dropped first; a destroy() from a callback below
            // then has nothing to cancel.
            request_ = 0;
            if (response.ok()) {
                Loaded report = onLoaded_;
                if (report) report(this, url_, ResourceContent::ofBytes(response.body));
                return;
            }
            const std::string why = response.error.empty() ? "HTTP status " + std::to_string(response.status)
                                                           : response.error;
            Error report = onError_;
            if (report) report(this, url_, LoadingError{"RM IO_ERROR " + url_ + " " + why, response.status});
        },
        [this](uint64_t loaded, uint64_t total) {
            // Without a total size nothing is reported until the file is in.
            if (total == 0 || !onProgress_) return;
            Progress report = onProgress_;
            report(this, url_, double(loaded) / double(total));
        });
}

void RMURLLoader::destroy() {
    if (request_) http_.cancel(request_);
    request_ = 0;
    onProgress_ = nullptr;
    onLoaded_ = nullptr;
    onError_ = nullptr;
}

std::shared_ptr<IRMLoader> RMLoaderFactory::createLoader(const std::string& location) {
    // Tests the first four letters, so "https" addresses match as well.
    if (location.rfind("http", 0) == 0) return std::make_shared<RMURLLoader>(http_);
    return std::make_shared<RMFileLoader>(timers_);
}

}  // namespace game
