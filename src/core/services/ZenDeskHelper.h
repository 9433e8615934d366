#pragma once

#include <optional>
#include <string>

namespace game {

// The help desk's help and report page addresses: the configured template with
// the help desk's language for {0}, then a query naming the application, its
// version, the social network, the operating system and, once known, the
// payment type and the social id. Every query value is percent-encoded, so a
// value can never add parameters of its own.
class ZenDeskHelper {
public:
    static void setPaymentType(const std::string& value);
    static void setSocialId(const std::string& value);
    static std::string generateHelpUrl();
    static std::string generateReportUrl();

    // Forgets the payment type and social id (a new run, tests).
    static void reset();

private:
    static std::string generate(const std::string& urlTemplate);
};

}  // namespace game
