#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/loading/LoadingError.h"
#include "screen/resources/ResourceContent.h"

namespace game {

// Loads one file from an address (the content server, or a local file URL).
//
// A loader calls its callbacks with itself first and makes each call the last
// thing it does, through a copy of the callback: the owner may destroy the
// loader from inside the callback.
class IRMLoader {
public:
    using Progress = std::function<void(IRMLoader* loader, const std::string& path, double fraction)>;
    using Loaded = std::function<void(IRMLoader* loader, const std::string& path, const ResourceContent& content)>;
    using Error = std::function<void(IRMLoader* loader, const std::string& path, const LoadingError& error)>;

    virtual ~IRMLoader() = default;
    virtual void startLoading(const std::string& url) = 0;
    virtual void setOnProgress(Progress callback) = 0;
    virtual void setOnLoaded(Loaded callback) = 0;
    virtual void setOnError(Error callback) = 0;
    virtual const std::string& url() const = 0;
    // Drops the callbacks and closes the transfer; nothing is called afterwards.
    virtual void destroy() = 0;
};

// Makes the file loader for one location.
class IRMLoaderFactory {
public:
    virtual ~IRMLoaderFactory() = default;
    virtual std::shared_ptr<IRMLoader> createLoader(const std::string& location) = 0;
};

// Turns the bytes of an image (or another decodable file) into decoded content.
// Exactly one of the two callbacks is called, at once or later.
class IContentDecoder {
public:
    using Decoded = std::function<void(const ResourceContent& content)>;
    using Failed = std::function<void(const LoadingError& error)>;
    virtual ~IContentDecoder() = default;
    virtual void decode(const std::string& path, const std::shared_ptr<runtime::Bytes>& bytes, Decoded decoded,
                        Failed failed) = 0;
};

// The answer of an asynchronous processing step: call it when done, or `fail`
// when the content could not be turned into what it is for. The first answer
// counts; later ones are ignored.
class ProcessingDone {
public:
    ProcessingDone() = default;
    ProcessingDone(std::function<void()> done, std::function<void(const LoadingError&)> failed = {})
        : state_(std::make_shared<State>(State{std::move(done), std::move(failed), false})) {}
    void operator()() const {
        if (!state_ || state_->answered) return;
        state_->answered = true;
        if (auto done = state_->done) done();
    }
    void fail(const LoadingError& error) const {
        if (!state_ || state_->answered) return;
        state_->answered = true;
        if (auto failed = state_->failed)
            failed(error);
        else if (auto done = state_->done)
            done();
    }
    explicit operator bool() const { return state_ != nullptr; }
    bool answered() const { return state_ && state_->answered; }

private:
    struct State {
        std::function<void()> done;
        std::function<void(const LoadingError&)> failed;
        bool answered;
    };
    std::shared_ptr<State> state_;
};

}  // namespace game
