#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// Where and why a document did not parse.
struct XmlError {
    std::string source;  // the file or document name given to parse
    std::size_t offset = 0;
    int line = 0;  // from 1
    int column = 0;  // from 1
    std::string description;
    // "<source>:<line>:<column>: <description>"
    std::string message() const;
};

class XmlDocument;

// A read-only handle to one element of a parsed document; it keeps the
// document alive. A null handle (no such element) answers empty names, empty
// attributes, empty text and null children, so lookups can be chained.
class XmlElement {
public:
    XmlElement() = default;

    explicit operator bool() const noexcept { return node_ != nullptr; }
    std::string name() const;
    // The attribute's value; the empty text when the attribute is missing.
    std::string attribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const;
    // The first child element of that name.
    XmlElement child(std::string_view name) const;
    // Child elements in document order: all of them, or those of one name.
    std::vector<XmlElement> children() const;
    std::vector<XmlElement> children(std::string_view name) const;
    // The concatenated text of the element's own text children.
    std::string text() const;

private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<const void> doc, const void* node) : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<const void> doc_;
    const void* node_ = nullptr;
};

class XmlDocument {
public:
    // Parses `text`. On failure the document is empty (its root is null) and
    // `error`, when given, says where and why.
    static XmlDocument parse(std::string_view text, std::string_view source = "xml", XmlError* error = nullptr);

    bool empty() const noexcept { return !doc_; }
    // The document element.
    XmlElement root() const;

private:
    std::shared_ptr<const void> doc_;
};

}  // namespace runtime
