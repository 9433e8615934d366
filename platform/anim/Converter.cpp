/*
 * Turns an archive's bytes into a bundle of timelines in four steps: open it and read the
 * description, parse that, load the atlases, deliver. The steps' data sits in one shared Work
 * object, whose counter says what comes next, and convert picks how the steps are driven: on a
 * worker through the offload, one per scheduler call, or in a loop before it returns. Preparation
 * touches only the Work; the converter's members and events belong to the delivering side. Success
 * and failure both end in finish, which drops the Work before dispatching.
 */
#include "anim/Converter.h"

#include <optional>
#include <stdexcept>

#include "anim/CompiledForm.h"
#include "anim/DescriptionParser.h"
#include "anim/ZipReader.h"
#include "display/Bitmap.h"

namespace anim {
namespace {

// A function-local static is built on first use, so a default can be set or read while other
// static objects are still being built.
Converter::Scheduler& defaultScheduler() {
    static Converter::Scheduler s;
    return s;
}

Converter::Offload& defaultOffload() {
    static Converter::Offload o;
    return o;
}

// The steps before the delivery: open and read, parse, atlases.
constexpr int kDeliveryStep = 3;

// Gives the asset id. Folders are cut first, then the last extension, so a dot in a folder name
// does not count: "v1.2/hero.b.json" gives "hero.b".
std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// The size test comes first because the subtraction would wrap around for a name shorter than the
// tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Shared ownership lets a worker go on with its Work after the converter was disposed or
// destroyed. The archive's file name is copied in so that the steps need nothing from the
// converter.
struct Converter::Work {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string archiveFile;
    // Index of the next step, raised before that step runs; at 3 only the delivery is left.
    int step = 0;
    std::unique_ptr<ZipReader> zip;
    std::string descriptionPath;
    std::string description;
    // The description is in the compiled form (regions included), not JSON.
    bool compiled = false;
    std::vector<uint8_t> compiledDescription;
    std::optional<AssetData> data;
    // What went wrong on a worker, for the main thread to report.
    std::optional<std::string> failure;
};

Converter::Converter(Scheduler scheduler)
    : scheduler_(scheduler ? std::move(scheduler) : defaultScheduler()),
      offload_(defaultOffload()),
      alive_(std::make_shared<bool>(true)) {}

// Queued tasks hold a weak reference to this flag and test it before they touch the converter.
Converter::~Converter() { *alive_ = false; }

void Converter::setDefaultScheduler(Scheduler scheduler) { defaultScheduler() = std::move(scheduler); }

void Converter::setDefaultOffload(Offload offload) { defaultOffload() = std::move(offload); }

void Converter::convert(std::vector<uint8_t> bytes, std::string name) {
    if (disposed_ || running_ || work_) throw std::logic_error("a converter converts one archive once");
    work_ = std::make_shared<Work>();
    work_->name = std::move(name);
    work_->bytes = std::move(bytes);
    // Taken at this moment: a later setArchiveFile has no effect on the conversion under way.
    work_->archiveFile = archiveFile_;
    running_ = true;
    if (async_ && offload_) {
        offload();
    } else if (async_ && scheduler_) {
        schedule();
    } else {
        while (running_ && !disposed_) runStep();
    }
}

void Converter::schedule() {
    std::weak_ptr<bool> alive = alive_;
    scheduler_([this, alive] {
        auto a = alive.lock();
        if (!a || !*a || disposed_ || !running_) return;
        runStep();
        // A listener called by the last step may have destroyed the converter. The locked flag
        // outlives it, so it is read first and the members only when it is still true.
        if (*a && running_ && !disposed_) schedule();
    });
}

void Converter::offload() {
    std::weak_ptr<bool> alive = alive_;
    std::shared_ptr<Work> work = work_;
    offload_(
        [work] {
            // The worker's own: only this work's bytes and results.
            try {
                while (work->step < kDeliveryStep) prepareStep(*work);
            } catch (const std::exception& e) {
                // The exception ends here; its text waits in the Work because setting error_ and
                // dispatching belong to the main thread.
                work->failure = e.what();
            }
        },
        [this, alive, work] {
            auto a = alive.lock();
            // A converter disposed (or destroyed) meanwhile hears nothing.
            if (!a || !*a || disposed_ || !running_ || work_ != work) return;
            if (work->failure) {
                error_ = work->name + ": " + *work->failure;
                finish(false);
                return;
            }
            // The worker has left the counter at 3, so this call goes straight to the delivery.
            runStep();
        });
}

void Converter::runStep() {
    Work& w = *work_;
    if (w.step >= kDeliveryStep) {
        deliver();
        return;
    }
    try {
        prepareStep(w);
    } catch (const std::exception& e) {
        // The message is put together before finish, which releases the Work that w refers to.
        error_ = w.name + ": " + e.what();
        finish(false);
    }
}

void Converter::deliver() {
    Work& w = *work_;
    auto state = std::make_shared<AssetState>();
    // The data is moved out, so from here on it is read through the state. The timelines are all
    // given this one state and differ by index.
    state->data = std::move(*w.data);
    Asset asset;
    asset.id = state->data.assetId;
    for (std::size_t i = 0; i < state->data.timelines.size(); ++i)
        asset.timelines.push_back(std::make_shared<Timeline>(state, i));
    bundle_.assets.push_back(std::move(asset));
    finish(true);
}

void Converter::prepareStep(Work& w) {
    switch (w.step++) {
        case 0: {  // open the archive, find and read the description
            // The reader takes the archive's bytes: the work holds no second copy.
            w.zip = std::make_unique<ZipReader>(std::move(w.bytes));
            for (const auto& n : w.zip->names()) {
                if (!endsWith(n, ".json") && !endsWith(n, compiled::EXTENSION)) continue;
                // A second match is an error in whatever folder it lies: hero.json beside
                // hero.anim is refused rather than one being preferred.
                if (!w.descriptionPath.empty())
                    throw FormatError("more than one description (\"" + w.descriptionPath + "\" and \"" + n + "\")");
                w.descriptionPath = n;
            }
            if (w.descriptionPath.empty()) throw FormatError("no animation description (.json or .anim) in the archive");
            w.compiled = endsWith(w.descriptionPath, compiled::EXTENSION);
            auto raw = w.zip->read(w.descriptionPath);
            if (w.compiled)
                w.compiledDescription = std::move(raw);
            else
                w.description.assign(raw.begin(), raw.end());
            return;
        }
        case 1:  // parse it, or read its compiled form
            try {
                w.data = w.compiled ? readCompiledDescription(w.compiledDescription, baseName(w.descriptionPath))
                                    : parseDescription(w.description, baseName(w.descriptionPath));
            } catch (const FormatError& e) {
                // Adds the entry's name; the archive's name is put in front later, as in
                // "hero.zip: hero.json: timelines[0].id: missing".
                throw FormatError(w.descriptionPath + ": " + e.what());
            }
            w.description.clear();
            w.compiledDescription.clear();
            return;
        case 2: {  // atlases and the regions the timelines name
            AssetData& a = *w.data;
            for (auto& atlas : a.atlases) {
                if (atlas.isNoAtlas()) continue;
                if (!w.zip->contains(atlas.source))
                    throw FormatError("atlas \"" + atlas.id + "\": image \"" + atlas.source + "\" is missing from the archive");
                // A compiled description carries its atlases' regions.
                if (!w.compiled && !w.zip->contains(atlas.xml))
                    throw FormatError("atlas \"" + atlas.id + "\": region list \"" + atlas.xml + "\" is missing from the archive");
                // When the archive's file is known, these bytes serve only to read the size; they
                // are dropped at the end of the pass and the atlas keeps the file, entry and size.
                std::vector<uint8_t> image = w.zip->read(atlas.source);
                int width = 0, height = 0;
                std::string refused;
                // Kept as bytes when its header is refused: the texture made of it reports that.
                if (!w.archiveFile.empty() &&
                    display::PngCodec::readSize(image.data(), image.size(), atlas.source, width, height, refused))
                    atlas.image = AtlasFile::inArchive(w.archiveFile, atlas.source, width, height);
                else
                    atlas.image = std::move(image);
                if (w.compiled) continue;
                auto xml = w.zip->read(atlas.xml);
                parseRegionList(std::string(xml.begin(), xml.end()), atlas);
            }
            // Has to follow the loop above, since a JSON description gets its regions only there.
            if (!a.hasNoAtlas()) {
                for (const auto& t : a.timelines)
                    for (const auto& o : t.objects)
                        if (o.type == ObjectType::Texture && !a.atlasOf(o.region))
                            throw FormatError("timeline " + std::to_string(t.id) +
                                              (t.linkage.empty() ? "" : " (\"" + t.linkage + "\")") + " instance " +
                                              std::to_string(o.instanceId) + " names the missing texture \"" +
                                              o.region + "\"");
            }
            return;
        }
        default:
            return;
    }
}

void Converter::finish(bool ok) {
    // The state is settled before the dispatch, so a listener finds busy() false and, after a
    // failure, an empty bundle.
    running_ = false;
    work_.reset();
    if (ok) {
        dispatchEventWith(COMPLETE);
    } else {
        bundle_ = {};
        dispatchEventWith(ERROR, false, error_);
    }
}

// Does not go through finish, so no event is sent. Tasks still queued see disposed_ and return.
void Converter::dispose() {
    if (disposed_) return;
    disposed_ = true;
    running_ = false;
    work_.reset();
    removeEventListeners();
}

}  // namespace anim
