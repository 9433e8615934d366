#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "anim/Timeline.h"

namespace anim {

// Turns the bytes of an animation archive (FORMAT.md) into timelines.
//
// With asynchronous parsing (the default) the work is cut into steps, one per
// call of the scheduler (normally the frame loop's next-frame queue), so a big
// archive does not stall a frame; "complete" or "error" is dispatched from the
// last step, on the main thread. Without it, `convert` does everything and
// dispatches before it returns. An "error" event carries its message (text) as
// data and is also kept in `errorMessage()`; nothing of a failed archive is
// delivered. `dispose` cancels a conversion under way: no event follows.
class Converter : public runtime::EventDispatcher {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ERROR = "error";

    using Task = std::function<void()>;
    using Scheduler = std::function<void(Task)>;
    // Runs `work` away from the main thread (a worker), then `then` on the
    // main thread once the work is done.
    using Offload = std::function<void(Task work, Task then)>;

    // `scheduler` runs a task later on the main thread; empty takes the default.
    explicit Converter(Scheduler scheduler = {});
    ~Converter() override;

    // The scheduler converters use when given none (the application sets the
    // frame loop's next-frame queue). Without one, conversions run at once.
    static void setDefaultScheduler(Scheduler scheduler);
    // With an offload, an asynchronous conversion reads and parses the archive
    // on a worker (it touches nothing but its own bytes there) and delivers on
    // the main thread; the scheduler is not used. Converters made afterwards
    // take the default offload; empty means none.
    static void setDefaultOffload(Offload offload);
    void setOffload(Offload offload) { offload_ = std::move(offload); }

    // The archive's file on disk, when it was read from one: its atlases'
    // files are then not kept in memory but read from it again whenever a
    // texture needs their pixels. Empty (the default): they are kept.
    void setArchiveFile(std::string path) { archiveFile_ = std::move(path); }

    void setParseAsync(bool value) { async_ = value; }
    bool parseAsync() const { return async_; }

    // Starts converting; `name` (the archive's file name) heads error messages.
    // A converter converts once.
    void convert(std::vector<uint8_t> bytes, std::string name = "animation archive");

    bool busy() const { return running_; }
    // The result once "complete" was dispatched.
    const Bundle& bundle() const { return bundle_; }
    const std::string& errorMessage() const { return error_; }

    void dispose();
    bool disposed() const { return disposed_; }

private:
    struct Work;
    // Runs the work's next step before the delivery; throws on a bad archive.
    static void prepareStep(Work& w);
    void runStep();
    void schedule();
    void offload();
    void deliver();
    void finish(bool ok);

    Scheduler scheduler_;
    Offload offload_;
    bool async_ = true;
    bool running_ = false;
    bool disposed_ = false;
    std::shared_ptr<Work> work_;
    std::string archiveFile_;
    std::shared_ptr<bool> alive_;
    Bundle bundle_;
    std::string error_;
};

}  // namespace anim
