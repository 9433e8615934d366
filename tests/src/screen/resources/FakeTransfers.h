/*
 * Replaces the content server and the image decoder with predictable ones, so resource loading can
 * be tested with no network. The factory hands out one loader per location, and the scripted
 * loaders hold a reference back to it, sharing its timers, its script and its request log; the
 * factory must therefore outlive them. A request is logged at once and answered when the timers
 * next run, so a test has to advance them to see a result.
 */
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "screen/resources/IRMLoader.h"
#include "screen/resources/RMLoaders.h"
#include "runtime/Timers.h"

namespace game::testing {

// A scripted content server: each remote address answers its scripted outcomes
// in turn (the last one repeats), one frame after the request. Local addresses
// are read from disk by the real file loader. Every transfer is logged.
class FakeTransfers : public IRMLoaderFactory {
public:
    struct Outcome {
        bool ok = true;
        std::string body;
        std::vector<double> fractions;  // progress reported before the answer
    };

    explicit FakeTransfers(runtime::Timers& timers) : timers_(timers) {}

    // Replaces the whole script of the address, so outcomes still queued there are dropped.
    void serve(const std::string& url, const std::string& body, std::vector<double> fractions = {}) {
        script_[url] = {Outcome{true, body, std::move(fractions)}};
    }
    void fail(const std::string& url) { script_[url] = {Outcome{false, {}, {}}}; }
    void script(const std::string& url, std::deque<Outcome> outcomes) { script_[url] = std::move(outcomes); }

    std::shared_ptr<IRMLoader> createLoader(const std::string& location) override {
        // The prefix test takes http and https alike. A local location is logged here, on
        // creation, while a remote one is logged when its loading starts.
        if (location.rfind("http", 0) != 0) {
            local.push_back(location);
            return std::make_shared<RMFileLoader>(timers_);
        }
        return std::make_shared<Loader>(*this);
    }

    std::vector<std::string> remote;  // addresses requested, in order
    std::vector<std::string> local;

private:
    class Loader : public IRMLoader {
    public:
        explicit Loader(FakeTransfers& owner) : owner_(owner) {}
        // The pending timer captures this, so it has to be cleared before the loader goes.
        ~Loader() override { destroy(); }
        void startLoading(const std::string& url) override {
            url_ = url;
            owner_.remote.push_back(url);
            timer_ = owner_.timers_.setTimeout([this] { answer(); }, 0);
        }
        void setOnProgress(Progress cb) override { progress_ = std::move(cb); }
        void setOnLoaded(Loaded cb) override { loaded_ = std::move(cb); }
        void setOnError(Error cb) override { error_ = std::move(cb); }
        const std::string& url() const override { return url_; }
        // Zero means no timer is pending, which makes a second call harmless.
        void destroy() override {
            if (timer_) owner_.timers_.clear(timer_);
            timer_ = 0;
            progress_ = nullptr;
            loaded_ = nullptr;
            error_ = nullptr;
        }

    private:
        void answer() {
            timer_ = 0;
            // An address without a script keeps this outcome and answers the 404 error.
            Outcome outcome{false, {}, {}};
            auto it = owner_.script_.find(url_);
            if (it != owner_.script_.end() && !it->second.empty()) {
                outcome = it->second.front();
                // With a failure and then a success scripted, the first request fails and the
                // later ones succeed.
                if (it->second.size() > 1) it->second.pop_front();
            }
            for (double f : outcome.fractions)
                if (progress_) {
                    // The callback may call destroy(), which empties progress_; the copy keeps the
                    // running function alive, and the test above then stops further reports.
                    auto p = progress_;
                    p(this, url_, f);
                }
            if (outcome.ok) {
                // Read after the progress reports, so a loader destroyed during one of them gives
                // no answer.
                auto l = loaded_;
                if (l) l(this, url_, ResourceContent::ofBytes(runtime::toBytes(outcome.body)));
            } else {
                auto e = error_;
                if (e) e(this, url_, LoadingError{"RM IO_ERROR " + url_ + " 404", 404});
            }
        }
        FakeTransfers& owner_;
        std::string url_;
        runtime::TimerId timer_ = 0;
        Progress progress_;
        Loaded loaded_;
        Error error_;
    };

    runtime::Timers& timers_;
    std::map<std::string, std::deque<Outcome>> script_;
};

// Decodes "PNG <width>x<height>" into a bitmap of that size; anything else fails.
class FakeDecoder : public IContentDecoder {
public:
    void decode(const std::string& path, const std::shared_ptr<runtime::Bytes>& bytes, Decoded decoded,
                Failed failed) override {
        const std::string text = runtime::toString(*bytes);
        int w = 0, h = 0;
        // "PNG 3x2" fills both sides and gives 2; "PNG 3" fills one and is refused.
        if (std::sscanf(text.c_str(), "PNG %dx%d", &w, &h) == 2) {
            DecodedContent content;
            content.bitmap = std::make_shared<display::Bitmap>(w, h, 0xffffffff);
            content.kind = "PNG";
            decoded(ResourceContent::ofDecoded(std::move(content)));
        } else {
            failed(LoadingError{"not an image", 1});
        }
    }
};

}  // namespace game::testing
