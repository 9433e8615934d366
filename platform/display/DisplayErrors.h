#pragma once

#include <functional>
#include <string>

namespace display {

// Where the display list reports input it could not use (a picture that does not
// decode, an atlas or font description that does not parse). The default handler
// writes to stderr; an application routes the messages into its own log.
using ErrorHandler = std::function<void(const std::string& message)>;
void setErrorHandler(ErrorHandler handler);
void reportError(const std::string& message);

}  // namespace display
