#include "runtime/Json.h"

#include <exception>
#include <limits>
#include <new>
#include <vector>

namespace runtime {
namespace {

// Builds the document from the reader's events, as the library's own builder
// does, but refuses nesting beyond the bound and element counts larger than
// the input: the reader's recursion over arrays and maps stops at the bound
// (for CBOR every other kind of nesting is refused before, by
// refusedStructure), and nothing is reserved for a count the bytes could
// never fill.
class BoundedBuilder {
public:
    BoundedBuilder(Json& root, std::size_t inputSize, const JsonLimits& limits)
        : root_(root), inputSize_(inputSize), limits_(limits) {}

    const JsonError& error() const { return error_; }

    bool null() { return add(nullptr); }
    bool boolean(bool v) { return add(v); }
    bool number_integer(Json::number_integer_t v) { return add(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return add(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return add(v); }
    bool string(Json::string_t& v) { return add(std::move(v)); }
    bool binary(Json::binary_t& v) { return add(std::move(v)); }

    bool start_object(std::size_t count) { return open(Json::value_t::object, count, "object"); }
    bool key(Json::string_t& k) {
        member_ = &(*stack_.back())[k];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t count) { return open(Json::value_t::array, count, "array"); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        error_.message = e.what();
        error_.offset = position > 0 ? position - 1 : 0;
        return false;
    }

private:
    template <typename V>
    Json* place(V&& v) {
        if (stack_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.emplace_back(std::forward<V>(v));
            return &parent.back();
        }
        *member_ = Json(std::forward<V>(v));
        return member_;
    }
    template <typename V>
    bool add(V&& v) {
        place(std::forward<V>(v));
        return true;
    }
    bool open(Json::value_t kind, std::size_t count, const char* what) {
        if (stack_.size() >= limits_.maxDepth) {
            error_.message = "nesting deeper than " + std::to_string(limits_.maxDepth) + " levels";
            return false;
        }
        if (count != static_cast<std::size_t>(-1) && count > inputSize_) {
            error_.message = std::string(what) + " of " + std::to_string(count) + " elements in " + std::to_string(inputSize_) +
                     " bytes";
            return false;
        }
        stack_.push_back(place(kind));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::size_t inputSize_;
    const JsonLimits& limits_;
    std::vector<Json*> stack_;
    Json* member_ = nullptr;
    JsonError error_;
};

// The offset where a JSON text first nests deeper than `maxDepth`, found in
// one pass without building anything; npos when it never does.
std::size_t tooDeepAt(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

// One pass over the CBOR item structure, before the library reads it, that
// refuses two things the library's reader would not stop at:
// - nesting deeper than the bound, of any kind: arrays, maps, tags and
//   indefinite-length strings. The library reads an indefinite-length string
//   by recursing once per chunk that is itself indefinite, so a file of
//   50,000 bytes 0x7f would overflow the stack long before the builder's own
//   bound (which sees arrays and maps only) could stop it;
// - a count of an array or map that the reader would take for another: it
//   keeps counts in a size_t, so on a 32-bit machine 2^32 + 1 entries read as
//   1, and a count equal to the size type's largest value reads as "no count"
//   (an indefinite length). No input holds that many entries, so such a count
//   is refused here, the same on every machine.
// CBOR needs no recursion to be walked: every item is a head (type, argument)
// and, for byte and text strings, the bytes the argument counts. The pass keeps
// one entry per open container, and never more than the bound. Anything it
// cannot read further (a cut head, a reserved code, a misplaced break) is left
// to the reader, which stops at the same byte and says what is wrong.
std::optional<JsonError> refusedStructure(const std::uint8_t* data, std::size_t size, std::size_t maxDepth) {
    constexpr std::uint64_t LARGEST_COUNT = std::numeric_limits<std::size_t>::max() - 1;
    constexpr std::uint64_t INDEFINITE = std::numeric_limits<std::uint64_t>::max();
    // The items each open container still holds, or INDEFINITE up to its break.
    std::vector<std::uint64_t> open;
    // One more item is complete: the containers it fills up are too.
    const auto completeOne = [&open] {
        while (!open.empty() && open.back() != INDEFINITE) {
            if (--open.back() > 0) return;
            open.pop_back();
        }
    };
    std::size_t at = 0;
    while (at < size) {
        const std::size_t head = at;
        const unsigned major = data[at] >> 5, info = data[at] & 0x1f;
        ++at;
        std::uint64_t argument = info;
        if (info >= 24 && info <= 27) {
            const std::size_t width = std::size_t(1) << (info - 24);
            if (size - at < width) return std::nullopt;
            argument = 0;
            for (std::size_t i = 0; i < width; ++i) argument = argument << 8 | data[at + i];
            at += width;
        } else if (info >= 28 && info != 31) {
            return std::nullopt;
        }
        const auto nest = [&](std::uint64_t items) -> std::optional<JsonError> {
            if (open.size() >= maxDepth)
                return JsonError{"nesting deeper than " + std::to_string(maxDepth) + " levels", head};
            open.push_back(items);
            return std::nullopt;
        };
        if (info == 31) {
            if (major == 7) {  // the break that ends an indefinite-length item
                if (open.empty() || open.back() != INDEFINITE) return std::nullopt;
                open.pop_back();
                completeOne();
                continue;
            }
            if (major < 2 || major > 5) return std::nullopt;
            if (auto refused = nest(INDEFINITE)) return refused;
            continue;
        }
        if (major == 4 || major == 5) {
            if (argument > LARGEST_COUNT)
                return JsonError{std::string(major == 4 ? "array" : "object") + " of " + std::to_string(argument) +
                                     " elements in " + std::to_string(size) + " bytes",
                                 head};
            // A count the bytes cannot fill is refused by the builder as it opens.
            if (argument > size) return std::nullopt;
            if (argument == 0) {
                completeOne();
                continue;
            }
            if (auto refused = nest(major == 5 ? 2 * argument : argument)) return refused;
            continue;
        }
        if (major == 6) {  // a tag wraps the one item that follows
            if (auto refused = nest(1)) return refused;
            continue;
        }
        if (major == 2 || major == 3) {
            if (argument > size - at) return std::nullopt;
            at += static_cast<std::size_t>(argument);
        }
        completeOne();
    }
    return std::nullopt;
}

template <typename Run>
std::optional<Json> run(std::size_t size, JsonError* error, const JsonLimits& limits, Run&& parse) {
    Json root;
    BoundedBuilder builder(root, size, limits);
    JsonError failure;
    try {
        if (parse(builder)) return root;
        failure = builder.error();
        if (failure.message.empty()) failure.message = "not a document";
    } catch (const std::bad_alloc&) {
        failure.message = "document too large for memory";
    } catch (const std::exception& e) {
        // Whatever the library reports (sizes, numbers, encodings) is bad input.
        failure.message = e.what();
    }
    if (error) *error = failure;
    return std::nullopt;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text, JsonError* error, const JsonLimits& limits) {
    if (const std::size_t at = tooDeepAt(text, limits.maxDepth); at != std::string_view::npos) {
        if (error) *error = {"nesting deeper than " + std::to_string(limits.maxDepth) + " levels", at};
        return std::nullopt;
    }
    return run(text.size(), error, limits,
               [&](BoundedBuilder& b) { return Json::sax_parse(text.begin(), text.end(), &b); });
}

std::optional<Json> parseCbor(const std::uint8_t* data, std::size_t size, JsonError* error,
                              const JsonLimits& limits) {
    if (auto refused = refusedStructure(data, size, limits.maxDepth)) {
        if (error) *error = std::move(*refused);
        return std::nullopt;
    }
    return run(size, error, limits, [&](BoundedBuilder& b) {
        return Json::sax_parse(data, data + size, &b, nlohmann::detail::input_format_t::cbor, /*strict=*/true);
    });
}

}  // namespace runtime
