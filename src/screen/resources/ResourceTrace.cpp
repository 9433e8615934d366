/*
 * Passes each trace line to a single process-wide sink if one is set, otherwise to the open
 * console, so setting an empty sink restores the console route.
 */
#include "screen/resources/ResourceTrace.h"

#include "console/Console.h"

namespace game {
namespace {
ResourceTrace::Sink& sink() {
    static ResourceTrace::Sink s;
    return s;
}
}  // namespace

void ResourceTrace::setSink(Sink s) { sink() = std::move(s); }

void ResourceTrace::line(const std::string& channel, const std::string& text) {
    if (sink()) {
        sink()(channel, text);
    } else if (console::Console* open = console::Console::instance()) {
        open->debug(channel, text);
    }
}

}  // namespace game
