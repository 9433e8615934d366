#pragma once

#include <cstdint>
#include <string>

#include "runtime/EventDispatcher.h"

namespace native {

// A file the store delivers beside the application (its packed resources).
struct ExpansionFile {
    std::string kind = "main";
    int version = 0;
    int64_t size = 0;
};

// The phone store's expansion-file service and its file utilities. Events it
// dispatches on itself:
//   "expansionfiles:connected"
//   "expansionfiles:progress"  data: double, 0..1
//   "expansionfiles:complete"
//   "obb:state:changed"        data: ObbStateChange
class ExpansionFileService : public runtime::EventDispatcher {
public:
    static constexpr const char* CONNECTED = "expansionfiles:connected";
    static constexpr const char* PROGRESS = "expansionfiles:progress";
    static constexpr const char* COMPLETE = "expansionfiles:complete";
    static constexpr const char* OBB_STATE_CHANGED = "obb:state:changed";
    static constexpr int STATE_MOUNTED = 1;

    struct ObbStateChange {
        int state = 0;
        std::string file;
    };

    virtual bool expansionFilesDelivered(const ExpansionFile& file) = 0;
    // Starts the download; false when the service refuses.
    virtual bool startDownload(const ExpansionFile& file) = 0;
    virtual std::string fileName(const ExpansionFile& file) = 0;
    virtual bool isMounted(const std::string& fileName) = 0;
    // Asks for a mount; false when refused. The outcome arrives as "obb:state:changed".
    virtual bool mount(const std::string& fileName) = 0;
    virtual std::string mountedPath(const std::string& fileName) = 0;
};

// The desktop has no store: nothing is delivered, nothing can be downloaded or mounted.
class DesktopExpansionFileService final : public ExpansionFileService {
public:
    bool expansionFilesDelivered(const ExpansionFile&) override { return false; }
    bool startDownload(const ExpansionFile&) override { return false; }
    std::string fileName(const ExpansionFile& file) override;
    bool isMounted(const std::string&) override { return false; }
    bool mount(const std::string&) override { return false; }
    std::string mountedPath(const std::string&) override { return {}; }
};

}  // namespace native
