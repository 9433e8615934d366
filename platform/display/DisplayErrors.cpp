/*
 * Sends error messages to one shared handler; setting an empty one brings stderr back.
 */
#include "display/DisplayErrors.h"

#include <cstdio>

namespace display {

namespace {
// Created on first use, so static initialisers may report too.
ErrorHandler& handler() {
    static ErrorHandler h;
    return h;
}
}  // namespace

void setErrorHandler(ErrorHandler h) { handler() = std::move(h); }

void reportError(const std::string& message) {
    if (handler())
        handler()(message);
    else
        std::fprintf(stderr, "display: %s\n", message.c_str());
}

}  // namespace display
