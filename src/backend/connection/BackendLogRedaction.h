#pragma once

#include "runtime/Json.h"

namespace game {

// The form of a payload that log records show: the values of `receipt`,
// `email`, `session_key` and of any key whose name holds "password" or
// "token" (in any case) are replaced by "<redacted>", at every depth.
runtime::Json redactForLog(const runtime::Json& data);

}  // namespace game
