/*
 * Forwards log records to the debug console: the four overrides differ in severity alone and share
 * write, which does the lookup and the call.
 */
#include "core/logger/DebugConsoleLogOutput.h"

#include "console/Console.h"

namespace game {

namespace {
// The pointer is fetched and used within one call and never stored; without a console the record
// is simply dropped here.
void write(console::Severity severity, const std::string& line, const std::string& data) {
    if (console::Console* open = console::Console::instance())
        open->log(DebugConsoleLogOutput::CHANNEL, severity, line, data);
}
}  // namespace

void DebugConsoleLogOutput::logError(const std::string& line, const std::string& data) {
    write(console::Severity::Error, line, data);
}
void DebugConsoleLogOutput::logWarn(const std::string& line, const std::string& data) {
    write(console::Severity::Warning, line, data);
}
void DebugConsoleLogOutput::logDebug(const std::string& line, const std::string& data) {
    write(console::Severity::Debug, line, data);
}
void DebugConsoleLogOutput::logInfo(const std::string& line, const std::string& data) {
    write(console::Severity::Info, line, data);
}

}  // namespace game
