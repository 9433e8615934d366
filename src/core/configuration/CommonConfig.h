#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Xml.h"

namespace game {

// The common part of the build configuration: the XML document packed with the
// application (root element `build`). Every getter reads the first element of
// its name under the root; a missing element or attribute reads as the empty
// text, so its flags are false. Comparisons are exact and case-sensitive.
//
// The application shell's `Config` reads the rest of the same document through
// `CONFIG_XML()`.
class CommonConfig {
public:
    static constexpr const char* DEBUG = "Debug";
    static constexpr const char* RELEASE = "Release";
    static constexpr const char* OK = "ok";
    static constexpr const char* VK = "vk";
    static constexpr const char* MM = "mm";
    static constexpr const char* FS = "fs";
    static constexpr const char* FB = "fb";
    static constexpr const char* STANDALONE = "standalone";
    static constexpr const char* OS_IOS = "iOS";
    static constexpr const char* OS_ANDROID = "Android";
    static constexpr const char* OS_NONE = "none";

    // Where the packed document lies, under the install folder.
    static constexpr const char* PACKED_PATH = "content/config/build.xml";

    // Takes the document from `xml`. A document that does not parse is logged
    // as an error naming `source` and the position, and the configuration is
    // then empty (every getter gives its default). Answers whether it parsed.
    static bool load(std::string_view xml, std::string_view source = "build.xml");
    // Reads the document from a file; a missing file is logged like a broken one.
    static bool loadFile(const std::filesystem::path& file);
    // Reads the document packed with the application.
    static bool loadPacked();

    static std::string version();
    static std::string buildType();
    static bool isDebug();
    static bool mobile();
    static bool desktop();
    static bool isIOS();
    static bool isAndroid();
    static std::string OS();
    static std::string appName();
    static bool shouldEmulateServer();
    // The build's own local server answers in place of the game server: the
    // `server` element says local="true", or it names no host.
    static bool isLocalServer();
    static std::string serverHost();
    static bool isForOK();
    static bool isForVK();
    static bool isForMM();
    static bool isForFS();
    static bool isForFB();
    static bool isStandalone();
    // The social-network code when it is one of the six, else none.
    static std::optional<std::string> socialNet();
    static std::string privateKey();
    static std::string groupUrl();
    // The `path` of every child of `resources`, in document order; built on
    // the first call and kept.
    static const std::vector<std::string>& resources();
    static std::string baseUrlHost();
    static std::string baseUrl();
    // The bug reporter's and the upload's addresses, under the rule the game
    // server's client keeps: https, or plain http only where the server
    // element says allow_http="true". An address that breaks it is refused
    // with a warning and reads empty, so nothing is sent there.
    static std::string bugTrackerUrl();
    static std::string uploadUrl();
    static std::string zenDeskHelpUrl();
    static std::string zenDeskReportUrl();
    // The most bytes one HTTP answer may carry, from `<http max_body_mib="N"/>`
    // (N a whole number of MiB, 1 to 4096). Without it 0, the HTTP client's own
    // default; a value out of range or not a whole number is logged and gives 0.
    static uint64_t httpMaxBodyBytes();

protected:
    // The document's root element (null before `load` or after a failed one).
    static runtime::XmlElement CONFIG_XML();
    static std::string read(const char* element, const char* attribute);
};

}  // namespace game
