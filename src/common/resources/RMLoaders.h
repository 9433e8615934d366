#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/resources/IRMLoader.h"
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

private:
    void deliver();

    runtime::Timers& timers_;
    std::string url_;
    std::optional<runtime::TimerId> timer_;
    Progress onProgress_;
    Loaded onLoaded_;
    Error onError_;
};

// Picks the file loader for a location: addresses of the web scheme go to the
// remote loader that the platform offers, everything else is a local file.
class RMLoaderFactory : public IRMLoaderFactory {
public:
    using RemoteLoaderMaker = std::function<std::shared_ptr<IRMLoader>()>;
    RMLoaderFactory(runtime::Timers& timers, RemoteLoaderMaker remote)
        : timers_(timers), remote_(std::move(remote)) {}
    std::shared_ptr<IRMLoader> createLoader(const std::string& location) override;

private:
    runtime::Timers& timers_;
    RemoteLoaderMaker remote_;
};

}  // namespace game
