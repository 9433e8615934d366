/*
 * Wraps pugixml behind handles whose header names no pugixml type. `XmlDocument::parse` builds the
 * tree and shares its ownership as an untyped pointer; `root` hands out the first element, and
 * each element found from there carries the same ownership along. That keeps the raw node pointers
 * valid after the `XmlDocument` itself is gone.
 */
#include "runtime/Xml.h"

#include <pugixml.hpp>

namespace runtime {
namespace {
// Turns the stored pointer back into a pugixml handle; the const is cast away only because the
// handle's constructor takes a mutable pointer.
pugi::xml_node nodeOf(const void* p) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(p)));
}
}  // namespace

std::string XmlError::message() const {
    return source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + description;
}

std::string XmlElement::name() const { return node_ ? nodeOf(node_).name() : ""; }

std::string XmlElement::attribute(std::string_view name) const {
    if (!node_) return {};
    // pugixml wants a terminated string, which a `string_view` does not promise, hence the copy. A
    // missing attribute reads as empty, so `hasAttribute` is what tells it from an empty one.
    return nodeOf(node_).attribute(std::string(name).c_str()).value();
}

bool XmlElement::hasAttribute(std::string_view name) const {
    return node_ && nodeOf(node_).attribute(std::string(name).c_str());
}

XmlElement XmlElement::child(std::string_view name) const {
    if (!node_) return {};
    pugi::xml_node c = nodeOf(node_).child(std::string(name).c_str());
    return c ? XmlElement(doc_, c.internal_object()) : XmlElement();
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_element) out.push_back(XmlElement(doc_, c.internal_object()));
    return out;
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    const std::string key(name);  // the iteration reads it until its end
    for (pugi::xml_node c : nodeOf(node_).children(key.c_str()))
        out.push_back(XmlElement(doc_, c.internal_object()));
    return out;
}

std::string XmlElement::text() const {
    std::string out;
    if (!node_) return out;
    // Direct children only: `<a>x<b>y</b>z</a>` gives "xz".
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

XmlDocument XmlDocument::parse(std::string_view text, std::string_view source, XmlError* error) {
    auto doc = std::make_shared<pugi::xml_document>();
    // `load_buffer` parses its own copy, so `text` may go away afterwards.
    const pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size());
    XmlDocument out;
    if (result && doc->document_element()) {
        // Stored only when there is a root, so a non-empty document has one. The shared pointer
        // still destroys the tree as an `xml_document` despite its void type.
        out.doc_ = std::move(doc);
        return out;
    }
    if (error) {
        error->source = std::string(source);
        error->description = result ? "no root element" : result.description();
        const std::size_t offset = result ? text.size() : static_cast<std::size_t>(result.offset);
        error->offset = offset;
        error->line = 1;
        error->column = 1;
        for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++error->line;
                error->column = 1;
            } else {
                ++error->column;
            }
        }
    }
    return out;
}

XmlElement XmlDocument::root() const {
    if (!doc_) return {};
    auto doc = std::static_pointer_cast<const pugi::xml_document>(doc_);
    return XmlElement(doc_, doc->document_element().internal_object());
}

}  // namespace runtime
