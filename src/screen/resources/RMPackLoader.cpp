/*
 * Works through a record's paths one at a time: nextFile() takes a path from the queue, lookup()
 * decides where to read it, load() starts a transfer, and fileLoaded() passes the bytes, decoded
 * if need be, to enter(), which files them in the record and calls nextFile() again. An empty
 * queue ends the chain with onLoaded_. Failures go through fileFailed(), which retries, waits for
 * the network or ends in fail(). Callbacks to the owner may destroy this object, so members must
 * not be touched after them unless destroyed_ is checked or the call is the last step.
 */
#include "screen/resources/RMPackLoader.h"
#include "screen/resources/ResourceDecoder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "core/logger/Log.h"
#include "screen/resources/ResourceTrace.h"
#include "screen/resources/StorageUtil.h"

namespace game {
namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
    // than the suffix.
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

}  // namespace

// self_ is a small shared box holding this pointer. Timers and decoders keep weak references to
// the box, so a late answer can find out that the loader is gone without touching it.
RMPackLoader::RMPackLoader(runtime::Timers& timers, std::shared_ptr<IRMLoaderFactory> loaders,
                           std::shared_ptr<IContentDecoder> decoder, bool skipAlreadyCached)
    : timers_(timers),
      loaders_(std::move(loaders)),
      decoder_(std::move(decoder)),
      skipAlreadyCached_(skipAlreadyCached),
      self_(std::make_shared<RMPackLoader*>(this)) {}

RMPackLoader::~RMPackLoader() {
    // The box is emptied as well as released, because a callback that has locked it may be running
    // while the owner deletes this loader; it would otherwise still find the old pointer there.
    destroy();
    *self_ = nullptr;
}

bool RMPackLoader::needsDecoding(const std::string& path) {
    return endsWith(path, ".swf") || ResourceDecoder::isImagePath(path);
}

std::optional<std::string> RMPackLoader::getCachedPath(IResourceCache* cache, const std::string& url) {
    if (!cache) return std::nullopt;
    std::optional<std::string> name = StorageUtil::fileNameOfURL(url);
    if (!name || !cache->isCached(*name)) return std::nullopt;
    return cache->getFileURL(*name);
}

void RMPackLoader::startLoading(const std::string&) {
    throw std::logic_error("With RMPackLoader use startResourceLoading instead");
}

void RMPackLoader::startResourceLoading(const ResourceInfo& resInfo) {
    if (destroyed_) return;
    // Content is collected in a copy, so the caller's record stays as it was. A record without
    // paths is reported as loaded from within this call, since nextFile() finds the queue empty at
    // once.
    result_ = resInfo.clone();
    urls_ = resInfo.paths;
    urlsQueue_.assign(urls_.begin(), urls_.end());
    finishedPaths_ = 0;
    nextFile();
}

void RMPackLoader::later(std::function<void()> fn, int64_t delayMs) {
    std::weak_ptr<RMPackLoader*> self = self_;
    // The id is known only when setTimeout returns, after the lambda is built, so both share it
    // through this holder.
    auto id = std::make_shared<runtime::TimerId>(0);
    *id = timers_.setTimeout(
        [self, id, fn = std::move(fn)] {
            // The id leaves pending_ before fn runs, because fn may start new timers or lead to
            // the loader's destruction.
            auto owner = self.lock();
            if (!owner || !*owner) return;
            (*owner)->pending_.erase(*id);
            fn();
        },
        delayMs);
    pending_.insert(*id);
}

void RMPackLoader::clearTimers() {
    for (runtime::TimerId id : pending_) timers_.clear(id);
    pending_.clear();
    if (networkPoll_) timers_.clear(*networkPoll_);
    networkPoll_.reset();
    waitingForNetwork_ = false;
}

void RMPackLoader::nextFile() {
    // This often runs inside a callback of that very loader; fileLoaded() holds a second reference
    // so that the object outlives the reset.
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    if (urlsQueue_.empty()) {
        currentPath_.reset();
        // Old versions go before the report, because the owner may destroy this loader in the
        // callback, and with it the cache reference and the list of stored names.
        if (removeOldResources_) removeOldVersions();
        // The owner receives its own copy, and result_ is emptied before the call, so a destroy()
        // made there clears nothing that was handed over.
        std::shared_ptr<ResourceInfo> result = result_ ? result_->clone() : nullptr;
        result_.reset();
        Loaded report = onLoaded_;
        if (report) report(this, result);  // the owner may destroy this loader here
        return;
    }
    currentPath_ = urlsQueue_.front();
    urlsQueue_.pop_front();
    lookup(*currentPath_);
}

void RMPackLoader::lookup(const std::string& path) {
    std::optional<std::string> local = getCachedPath(cache_.get(), path);
    // The file cache has precedence; the further caches are asked in their order and the first hit
    // ends the search.
    for (std::size_t i = 0; !local && i < additionalCaches_.size(); ++i)
        local = getCachedPath(additionalCaches_[i].get(), path);
    // In this mode a cached file is only counted: it isn't read, and the record gets no content
    // for it. With 4 paths, the second one finished reports 2 / 4 = 0.5.
    if (local && skipAlreadyCached_) {
        ++finishedPaths_;
        if (onProgress_) {
            Progress report = onProgress_;
            report(this, path, urls_.empty() ? 1.0 : double(finishedPaths_) / urls_.size());
        }
        if (destroyed_) return;
        // Going through a timer keeps a long run of cached files from nesting nextFile() and
        // lookup() ever deeper on the stack.
        later([this] { nextFile(); }, 0);
        return;
    }
    if (local) {
        // The loader will answer with the cache's file URL; this entry lets fileLoaded() file the
        // content under the path the record lists.
        localToRemotePathMap_[*local] = path;
        load(*local);
        return;
    }
    const std::optional<std::string> fileName = StorageUtil::fileNameOfURL(path);
    // Only paths that aren't web addresses are redirected: "img/b.png" is fetched as the content
    // address followed by "b.png", and the map leads the answer back to "img/b.png". The address
    // is joined as it stands, so it must bring its own closing separator.
    if (!contentAddress_.empty() && fileName && path.rfind("http", 0) != 0) {
        const std::string remote = contentAddress_ + *fileName;
        remoteToListedPathMap_[remote] = path;
        load(remote);
    } else {
        load(path);
    }
}

void RMPackLoader::load(const std::string& location) {
    if (destroyed_) return;
    // Raised before each attempt, since fileFailed() compares it with the number of tries allowed.
    ++loadingCounter_;
    loader_ = loaders_ ? loaders_->createLoader(location) : nullptr;
    if (!loader_) {
        fail(LoadingError{"RM IO_ERROR " + location + " no loader for this location", 0});
        return;
    }
    loader_->setOnProgress([this](IRMLoader*, const std::string&, double f) { fileProgress(f); });
    loader_->setOnLoaded([this](IRMLoader*, const std::string& loc, const ResourceContent& c) { fileLoaded(loc, c); });
    loader_->setOnError([this](IRMLoader*, const std::string& loc, const LoadingError& e) { fileFailed(loc, e); });
    loader_->startLoading(location);
}

void RMPackLoader::fileProgress(double fraction) {
    if (destroyed_ || !currentPath_ || !onProgress_) return;
    const double total = urls_.empty() ? 1.0 : double(urls_.size());
    Progress report = onProgress_;
    // Clamped so that one file can't count for more than its share. With 4 paths, 1 finished and
    // the current one half in, the report is (1 + 0.5) / 4 = 0.375.
    fraction = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    report(this, *currentPath_, (double(finishedPaths_) + fraction) / total);
}

void RMPackLoader::fileLoaded(const std::string& location, const ResourceContent& raw) {
    if (destroyed_) return;
    std::shared_ptr<IRMLoader> keep = loader_;  // alive until this call returns to it
    const bool remote = location.rfind("http", 0) == 0;
    std::string recordPath = location;
    // Locations fetched from the content address and those found in a cache are translated back by
    // separate maps; a location in neither role is itself the listed path.
    const auto& listed = remote ? remoteToListedPathMap_ : localToRemotePathMap_;
    if (auto it = listed.find(location); it != listed.end()) recordPath = it->second;
    if (needsDecoding(recordPath) && raw.kind() == ResourceContent::Kind::Bytes) {
        if (!decoder_) {
            fail(LoadingError{"No decoder for " + recordPath, 0});
            return;
        }
        // The decoder may answer after this loader has been destroyed or deleted. The box covers
        // deletion and destroyed_ covers an object that still exists but was shut down.
        std::weak_ptr<RMPackLoader*> self = self_;
        decoder_->decode(
            recordPath, raw.bytes(),
            [self, recordPath, location, raw](const ResourceContent& decoded) {
                auto owner = self.lock();
                if (!owner || !*owner || (*owner)->destroyed_) return;
                // A downloaded GIF is kept as its decoded image, which the cache writes as PNG.
                const bool gif = recordPath.size() >= 4 && recordPath.compare(recordPath.size() - 4, 4, ".gif") == 0;
                (*owner)->enter(recordPath, location, decoded, gif ? decoded : raw);
            },
            [self, recordPath](const LoadingError& error) {
                auto owner = self.lock();
                if (!owner || !*owner || (*owner)->destroyed_) return;
                ResourceTrace::line("RMPackLoader", "Decoding failed: " + recordPath + ", " + error.message);
                (*owner)->fail(LoadingError{"Can't decode " + recordPath + ": " + error.message, error.code});
            });
        return;
    }
    // Without decoding, the same bytes serve both the record and the cache.
    enter(recordPath, location, raw, raw);
}

void RMPackLoader::enter(const std::string& recordPath, const std::string& location, const ResourceContent& content,
                         const ResourceContent& toStore) {
    // result_ is null once the resource has been reported or the loader destroyed, and content
    // arriving then is dropped.
    if (!result_) return;
    result_->setData(recordPath, content);
    ++finishedPaths_;
    const bool remote = location.rfind("http", 0) == 0;
    // Only transfers are stored; a file read from a cache or the install is already on disk.
    if (cache_ && remote) {
        // Named after the listed path, not the fetched address, because lookup() searches the
        // caches by the listed path's name.
        std::optional<std::string> fileName = StorageUtil::fileNameOfURL(recordPath);
        bool stored = false;
        if (fileName) {
            // A cache without a serializer throws from store(). The exception is caught and logged
            // because the content is already in the record: failing to store costs a later
            // download, not this resource.
            try {
                cache_->store(
                    *fileName, toStore,
                    [&](const std::string& n) {
                        ResourceTrace::line("RMPackLoader", "Store complete handler: " + n);
                        // Names stored here are what removeOldVersions() later takes as the
                        // current versions.
                        resourcesToRemoveOldVersions_.push_back(n);
                    },
                    [&](const std::string& n, const LoadingError& e) {
                        ResourceTrace::line("RMPackLoader", "Store error handler: " + n + ", " + e.message);
                    });
                stored = true;
            } catch (const std::exception& e) {
                ResourceTrace::line("RMPackLoader", std::string("Store error handler: ") + *fileName + ", " + e.what());
            }
        }
        if (!stored && !fileName)
            ResourceTrace::line("RMPackLoader", "Store error handler: no file name in " + recordPath);
    } else {
        ResourceTrace::line("RMPackLoader", "Loaded local file: " + recordPath + ", " + content.kindName());
    }
    nextFile();
}

void RMPackLoader::fileFailed(const std::string& location, const LoadingError& error) {
    if (destroyed_) return;
    // The failing loader is still on the call stack and is released just below. `location` may
    // also refer to a string inside it, so this reference has to last until the method returns.
    std::shared_ptr<IRMLoader> keep = loader_;
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    // Only transfers are tried again and wait for the network: a file on this
    // machine that is not there stays so, and its error is final at once.
    if (location.rfind("http", 0) != 0) {
        LoadingError local = error;
        local.localFile = true;
        ResourceTrace::line("RMPackLoader", "No local file, no retry - " + location);
        fail(local);
        return;
    }
    // Counting from zero with 3 tries allowed, the failures of loads 1, 2 and 3 each schedule a
    // reload, and the fourth goes on to the network check.
    if (loadingCounter_ <= numTriesToReload_) {
        ResourceTrace::line("RMPackLoader", "Reload after 1 s (" + std::to_string(loadingCounter_) + " from " +
                                                std::to_string(numTriesToReload_) + ") - " + location);
        // The lambda holds its own copy of the location, as the loader that owned the string is
        // gone by the time the timer fires.
        later([this, location] { load(location); }, RELOAD_DELAY_MS);
        return;
    }
    // Without a check function, or with the network up, the error is final and goes to fail().
    if (checkNetwork_ && !checkNetwork_()) {
        // The actual fetch address is kept, not the listed path, so pollNetwork() can go straight
        // to load() without another cache lookup.
        pathToReload_ = location;
        if (onNoNetwork_) {
            auto report = onNoNetwork_;
            report();
            if (destroyed_) return;
        }
        // Keeps a single poll running, however often this point is reached during one outage.
        if (!waitingForNetwork_) {
            Log::w("RMPackLoader", location + " cannot be had (" + error.message +
                                       "); waiting for the network to come back");
            waitingForNetwork_ = true;
            std::weak_ptr<RMPackLoader*> self = self_;
            networkPoll_ = timers_.setInterval(
                [self] {
                    if (auto owner = self.lock(); owner && *owner) (*owner)->pollNetwork();
                },
                NETWORK_POLL_MS);
        }
        return;
    }
    fail(error);
}

// Compares file names in the cache folder with those stored by this load. A file is deleted when
// it shares a base with a stored one but isn't itself among them; names that don't have the digest
// form are left alone.
void RMPackLoader::removeOldVersions() {
    if (!cache_ || resourcesToRemoveOldVersions_.empty()) return;
    const std::filesystem::path root = cache_->getRootDirectory();
    auto isDigest = [](const std::string& text) {
        return text.size() == 32 &&
               std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit((unsigned char)c) || std::islower((unsigned char)c); });
    };
    // name = base "_" digest "." extension
    auto baseOf = [&](const std::string& name) -> std::optional<std::string> {
        const std::size_t dot = name.rfind('.');
        // Example: in "hero_" + 32 digest characters + ".png" the dot is at 37, the underscore at
        // 37 - 33 = 4, the digest starts at 5 and the base is "hero". The test dot < 33 comes
        // before the indexing because the subtraction is unsigned.
        if (dot == std::string::npos || dot < 33 || name[dot - 33] != '_' || !isDigest(name.substr(dot - 32, 32)))
            return std::nullopt;
        return name.substr(0, dot - 33);
    };
    const std::set<std::string> stored(resourcesToRemoveOldVersions_.begin(), resourcesToRemoveOldVersions_.end());
    std::set<std::string> bases;
    for (const std::string& name : stored)
        if (auto base = baseOf(name)) bases.insert(*base);
    std::error_code ec;
    // Paths are collected first and deleted afterwards, so the folder doesn't change while it is
    // being listed. If it can't be opened, the loop has no entries and nothing is deleted.
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        auto base = baseOf(name);
        if (base && bases.count(*base) && !stored.count(name)) doomed.push_back(entry.path());
    }
    for (const auto& file : doomed) {
        // A file that can't be deleted simply stays; it doesn't affect the loaded resource.
        std::error_code ignored;
        if (std::filesystem::remove(file, ignored))
            ResourceTrace::line("RMPackLoader", "Remove old file: " + file.filename().string());
    }
    resourcesToRemoveOldVersions_.clear();
}

void RMPackLoader::pollNetwork() {
    if (destroyed_ || !checkNetwork_ || !checkNetwork_()) return;
    // The poll is ended before loading again, so that a new failure can start a fresh one; the
    // zeroed counter gives the file its full number of tries.
    if (networkPoll_) timers_.clear(*networkPoll_);
    networkPoll_.reset();
    waitingForNetwork_ = false;
    loadingCounter_ = 0;
    load(pathToReload_);
}

void RMPackLoader::fail(const LoadingError& error) {
    // Ends the run: nothing here goes on to the next path, so files still in the queue are not
    // loaded.
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    Error report = onError_;
    // Copied, because destroying the loader in the callback would take currentPath_ with it. The
    // owner gets the listed path; the address tried appears at most in the error's message.
    const std::string path = currentPath_.value_or(std::string());
    if (report) report(this, path, error);  // the owner may destroy this loader here
}

void RMPackLoader::stopLoading() {
    if (loader_) {
        loader_->destroy();
        loader_.reset();
    }
    clearTimers();
}

void RMPackLoader::destroy() {
    if (destroyed_) return;
    // Timers and the transfer stop first, then the flag turns away late decoder answers and makes
    // a second destroy() do nothing.
    stopLoading();
    destroyed_ = true;
    onLoaded_ = nullptr;
    onError_ = nullptr;
    onProgress_ = nullptr;
    onNoNetwork_ = nullptr;
    cache_.reset();
    additionalCaches_.clear();
    checkNetwork_ = nullptr;
    // Touches only a record still being filled: after a finished load result_ is already null, and
    // the owner holds a copy.
    if (result_) result_->clearData();
    result_.reset();
}

}  // namespace game
