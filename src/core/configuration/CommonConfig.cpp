/*
 * Answers questions about the build from one process-wide XML document and from the platform
 * information. The load functions replace the document, and loadPacked and loadFile end in load
 * once the bytes are read. Most getters go through read() and look at the document anew on each
 * call, while the resource list is cached until the next load. Report and upload addresses pass a
 * scheme check before they are handed out.
 */
#include "core/configuration/CommonConfig.h"

#include <charconv>

#include "core/logger/Log.h"
#include "runtime/Files.h"
#include "runtime/PlatformInfo.h"

namespace game {
namespace {
struct State {
    runtime::XmlDocument document;
    std::optional<std::vector<std::string>> resources;
};
// Built on first use, so a getter called before any load finds an empty document.
State& state() {
    static State s;
    return s;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }
}  // namespace

bool CommonConfig::load(std::string_view xml, std::string_view source) {
    runtime::XmlError error;
    state().document = runtime::XmlDocument::parse(xml, source, &error);
    // The cached list belongs to the previous document. Dropping it makes resources() rebuild, and
    // also ends the life of the vector that earlier callers hold by reference.
    state().resources.reset();
    if (state().document.empty()) {
        Log::e("ConfigError", "build configuration " + error.message());
        return false;
    }
    return true;
}

bool CommonConfig::loadFile(const std::filesystem::path& file) {
    const auto bytes = runtime::Files::readFile(file);
    if (!bytes) {
        // An unreadable file clears the configuration too, so values from an earlier load do not
        // survive a failed one.
        state().document = {};
        state().resources.reset();
        Log::e("ConfigError", "build configuration " + file.string() + " cannot be read");
        return false;
    }
    return load(runtime::toString(*bytes), file.string());
}

bool CommonConfig::loadPacked() { return loadFile(runtime::Files::installFolder() / PACKED_PATH); }

runtime::XmlElement CommonConfig::CONFIG_XML() { return state().document.root(); }

std::string CommonConfig::read(const char* element, const char* attribute) {
    return CONFIG_XML().child(element).attribute(attribute);
}

// Comes from the platform information, not from the XML, so it is available without a loaded
// document.
std::string CommonConfig::version() { return runtime::PlatformInfo::current().version; }
std::string CommonConfig::buildType() { return CONFIG_XML().attribute("type"); }
bool CommonConfig::isDebug() { return buildType() == DEBUG; }
bool CommonConfig::mobile() { return read("application", "mobile") == "true"; }
// True for anything but an exact mobile="true", hence also for an empty configuration.
bool CommonConfig::desktop() { return !mobile(); }
// A substring test, so the manufacturer text may hold more than the system's name.
bool CommonConfig::isIOS() { return contains(runtime::PlatformInfo::current().manufacturer, "iOS"); }
bool CommonConfig::isAndroid() { return contains(runtime::PlatformInfo::current().manufacturer, "Android"); }

std::string CommonConfig::OS() {
    if (isIOS()) return OS_IOS;
    if (isAndroid()) return OS_ANDROID;
    return OS_NONE;
}

std::string CommonConfig::appName() { return read("application", "name"); }
bool CommonConfig::shouldEmulateServer() { return read("server", "emulator") == "true"; }
// An empty configuration names no host and therefore counts as local, unlike the flags that need
// an exact "true".
bool CommonConfig::isLocalServer() { return read("server", "local") == "true" || read("server", "host").empty(); }
std::string CommonConfig::serverHost() { return read("server", "host"); }
bool CommonConfig::isForOK() { return read("social_net", "type") == OK; }
bool CommonConfig::isForVK() { return read("social_net", "type") == VK; }
bool CommonConfig::isForMM() { return read("social_net", "type") == MM; }
bool CommonConfig::isForFS() { return read("social_net", "type") == FS; }
bool CommonConfig::isForFB() { return read("social_net", "type") == FB; }
bool CommonConfig::isStandalone() { return read("social_net", "type") == STANDALONE; }

std::optional<std::string> CommonConfig::socialNet() {
    const std::string type = read("social_net", "type");
    // The comparison is by text and exact: "vk" is returned, while "VK" or an absent type gives
    // nullopt.
    for (const char* code : {OK, VK, MM, FS, FB, STANDALONE})
        if (type == code) return type;
    return std::nullopt;
}

std::string CommonConfig::privateKey() { return read("social_net", "private_key"); }
std::string CommonConfig::groupUrl() { return read("social_net", "group_url"); }

const std::vector<std::string>& CommonConfig::resources() {
    auto& cached = state().resources;
    // The optional tells "not built yet" from "built and empty", so a document without resources
    // is not walked again on each call. A child without a path should be expected to add whatever
    // attribute() gives for it, keeping one entry per child.
    if (!cached) {
        cached.emplace();
        for (const auto& child : CONFIG_XML().child("resources").children()) cached->push_back(child.attribute("path"));
    }
    return *cached;
}

std::string CommonConfig::baseUrlHost() { return read("base_url", "host"); }
// Joined with no separator, so any slash between the two must be part of one of the attributes.
std::string CommonConfig::baseUrl() { return read("base_url", "host") + read("base_url", "path"); }
namespace {
// An address that reports leave the device by: https, or plain http where the
// configuration allows it as it does for the game server.
std::string reportAddress(const std::string& address, bool allowPlainHttp, const char* what) {
    // rfind with position 0 matches only at the start of the text. An empty address passes through
    // without a warning, as it just means that none is configured.
    if (address.empty() || address.rfind("https://", 0) == 0) return address;
    if (address.rfind("http://", 0) == 0) {
        if (allowPlainHttp) return address;
        Log::w("CommonConfig", std::string("the ") + what + " address " + address +
                                   " is plain http without allow_http=\"true\" on the server element: nothing is sent there");
        return {};
    }
    Log::w("CommonConfig", std::string("the ") + what + " address " + address +
                               " has no http or https scheme: nothing is sent there");
    return {};
}
}  // namespace

std::string CommonConfig::bugTrackerUrl() {
    // The permission is read from the server element, so one allow_http setting governs both this
    // address and the upload one.
    return reportAddress(read("bug_tracker", "url"), read("server", "allow_http") == "true", "bug report");
}
std::string CommonConfig::uploadUrl() {
    return reportAddress(read("upload_url", "host"), read("server", "allow_http") == "true", "upload");
}
std::string CommonConfig::zenDeskHelpUrl() { return read("support", "help_url"); }
std::string CommonConfig::zenDeskReportUrl() { return read("support", "report_url"); }



uint64_t CommonConfig::httpMaxBodyBytes() {
    constexpr uint64_t MAX_MIB = 4096;
    const std::string text = read("http", "max_body_mib");
    if (text.empty()) return 0;
    uint64_t mib = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mib);
    // The end check refuses trailing text such as "12abc", which from_chars would accept as 12. A
    // number too large for 64 bits is reported through ec.
    if (ec != std::errc{} || end != text.data() + text.size() || mib == 0 || mib > MAX_MIB) {
        Log::w("ConfigError", "build configuration: http max_body_mib \"" + text +
                                  "\" is not a whole number from 1 to 4096; the default limit is used");
        return 0;
    }
    // MiB to bytes: 64 becomes 67108864. The upper limit of 4096 gives 4294967296, one more than
    // 32 bits can hold, so the result must stay 64-bit.
    return mib << 20;
}

}  // namespace game
