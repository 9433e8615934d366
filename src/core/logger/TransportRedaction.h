#pragma once

#include <string>

#include "runtime/Json.h"

namespace game {

// What transport records must never keep: session keys, receipts, e-mail
// addresses, passwords, tokens and other credentials. Values under such keys
// (in data, forms, query strings and JSON text) become "<hidden>", and any
// e-mail address becomes "<e-mail>".
class TransportRedaction {
public:
    static constexpr const char* HIDDEN = "<hidden>";
    static constexpr const char* EMAIL = "<e-mail>";

    static bool isSecretKey(const std::string& key);
    static std::string redactText(const std::string& text);
    static runtime::Json redactData(const runtime::Json& data);
};

}  // namespace game
