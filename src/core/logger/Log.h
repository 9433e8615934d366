#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/logger/Logger.h"
#include "core/utils/ClassName.h"

namespace game {

// The logging facade every part of the game writes through.
class Log {
    template <typename T>
    struct IsSharedPtr : std::false_type {};
    template <typename T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

public:
    // An error record (level ERROR).
    static void e(const std::exception& error) { Logger::instance().logError(error); }
    static void e(const std::string& name, const std::string& message) { Logger::instance().logError(name, message); }

    // A warning about an unexpected state, titled "in <source>": the source's text,
    // or the qualified class name of a source object, or nothing without a source.
    static void w(const char* source, const std::string& text) { warn(source ? source : "", text); }
    static void w(const std::string& source, const std::string& text) { warn(source, text); }
    static void w(std::string_view source, const std::string& text) { warn(std::string(source), text); }
    static void w(std::nullptr_t, const std::string& text) { warn({}, text); }
    template <typename T, typename = std::enable_if_t<!std::is_convertible_v<const T&, std::string_view> &&
                                                      !std::is_pointer_v<T> && !IsSharedPtr<T>::value>>
    static void w(const T& source, const std::string& text) {
        warn(getQualifiedClassName(source), text);
    }
    template <typename T>
    static void w(const T* source, const std::string& text) {
        warn(source ? getQualifiedClassName(*source) : std::string(), text);
    }
    template <typename T>
    static void w(const std::shared_ptr<T>& source, const std::string& text) {
        w(source.get(), text);
    }

    // Start-up and loading steps.
    static void app(const std::string& title, std::optional<std::string> text = std::nullopt) {
        Logger::instance().log(LogLevel::APP, title, std::move(text));
    }
    // Server requests and answers.
    static void transport(const std::string& title, std::optional<std::string> text = std::nullopt,
                          std::optional<runtime::Json> data = std::nullopt) {
        Logger::instance().log(LogLevel::TRANSPORT, title, std::move(text), std::move(data));
    }
    // Layers and dialogs shown and hidden. With an object the text is its qualified
    // class name; with a text, that text. The object itself is not kept.
    static void layerManager(const std::string& title) { Logger::instance().log(LogLevel::LAYER_MANAGER, title, ""); }
    static void layerManager(const std::string& title, const std::string& text) {
        Logger::instance().log(LogLevel::LAYER_MANAGER, title, text);
    }
    static void layerManager(const std::string& title, const char* text) { layerManager(title, std::string(text)); }
    template <typename T, typename = std::enable_if_t<!std::is_convertible_v<const T&, std::string_view> &&
                                                      !std::is_pointer_v<T>>>
    static void layerManager(const std::string& title, const T& object) {
        Logger::instance().log(LogLevel::LAYER_MANAGER, title, getQualifiedClassName(object));
    }
    static void transaction() { Logger::instance().log(LogLevel::TRANSACTION, "1"); }
    static void game() { Logger::instance().log(LogLevel::GAME, "1"); }
    // A single fact.
    static void i(const std::string& text) { Logger::instance().log(LogLevel::INFO, "INFO", text); }

    static void consoleOutput(std::shared_ptr<IConsoleLogOutput> output) {
        Logger::instance().setConsoleOutput(std::move(output));
    }

private:
    static void warn(const std::string& source, const std::string& text) {
        Logger::instance().log(LogLevel::WARNING, "in " + source, text);
    }
};

}  // namespace game
