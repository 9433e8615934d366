#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screen/resources/IRMLoader.h"
#include "runtime/Http.h"
#include "runtime/Timers.h"

namespace game {

// Reads a local file ("file://" URL or plain path) and answers its bytes on
// the next frame, as a transfer would.
class RMFileLoader : public IRMLoader {
public:
    explicit RMFileLoader(runtime::Timers& timers) : timers_(timers) {}
    ~RMFileLoader() override { destroy(); }

    void startLoading(const std::string& url) override;
    void setOnProgress(Progress cb) override { onProgress_ = std::move(cb); }
    void setOnLoaded(Loaded cb) override { onLoaded_ = std::move(cb); }
    void setOnError(Error cb) override { onError_ = std::move(cb); }
    const std::string& url() const override { return url_; }
    void destroy() override;

    // The file system path of a local location.
    static std::string localPath(const std::string& url);
    // Whether `path` is one of the install's own files (the packed content).
    static bool insideInstall(const std::string& path);

private:
    void deliver();

    runtime::Timers& timers_;
    std::string url_;
    std::optional<runtime::TimerId> timer_;
    Progress onProgress_;
    Loaded onLoaded_;
    Error onError_;
};

// Fetches one address from the content server with the runtime's HTTP client.
// An answer that is not a success (a failed exchange or an HTTP error status)
// is an error whose message begins with "RM IO_ERROR " and the address, and
// whose code is the HTTP status (0 when no answer came).
class RMURLLoader : public IRMLoader {
public:
    explicit RMURLLoader(runtime::HttpClient& http) : http_(http) {}
    ~RMURLLoader() override { destroy(); }

    void startLoading(const std::string& url) override;
    void setOnProgress(Progress cb) override { onProgress_ = std::move(cb); }
    void setOnLoaded(Loaded cb) override { onLoaded_ = std::move(cb); }
    void setOnError(Error cb) override { onError_ = std::move(cb); }
    const std::string& url() const override { return url_; }
    void destroy() override;

private:
    runtime::HttpClient& http_;
    std::string url_;
    runtime::HttpRequestId request_ = 0;
    Progress onProgress_;
    Loaded onLoaded_;
    Error onError_;
};

// Picks the file loader for a location: addresses of the web scheme go to the
// remote loader that the platform offers, everything else is a local file.
class RMLoaderFactory : public IRMLoaderFactory {
public:
    RMLoaderFactory(runtime::Timers& timers, runtime::HttpClient& http) : timers_(timers), http_(http) {}
    std::shared_ptr<IRMLoader> createLoader(const std::string& location) override;

private:
    runtime::Timers& timers_;
    runtime::HttpClient& http_;
};

}  // namespace game
