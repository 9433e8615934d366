#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/Bitmap.h"
#include "runtime/Crypto.h"

namespace game {

class ResourceInfo;

// What a decoder made of a file's bytes: an image, or another object (kind
// names it) that has no byte form of its own. A PNG file is kept as its file
// (`png`, its header checked, `width` x `height` pixels) and decoded where it
// is first drawn; other images are decoded pixels (`bitmap`).
struct DecodedContent {
    std::shared_ptr<display::Bitmap> bitmap;
    std::shared_ptr<const runtime::Bytes> png;
    int width = 0;
    int height = 0;
    std::any object;
    std::string kind;
};

// The content of a loaded file, or of a loaded resource of several files.
// Copies share what they hold: emptying the bytes of one empties them for all.
class ResourceContent {
public:
    enum class Kind { None, Bytes, Text, Decoded, Record };

    ResourceContent() = default;
    static ResourceContent ofBytes(runtime::Bytes bytes) {
        return ResourceContent(Kind::Bytes, std::make_shared<runtime::Bytes>(std::move(bytes)));
    }
    static ResourceContent ofBytes(std::shared_ptr<runtime::Bytes> bytes) {
        return ResourceContent(Kind::Bytes, std::move(bytes));
    }
    static ResourceContent ofText(std::string text) {
        ResourceContent c;
        c.kind_ = Kind::Text;
        c.text_ = std::make_shared<std::string>(std::move(text));
        return c;
    }
    static ResourceContent ofDecoded(DecodedContent decoded) {
        ResourceContent c;
        c.kind_ = Kind::Decoded;
        c.decoded_ = std::make_shared<DecodedContent>(std::move(decoded));
        return c;
    }
    static ResourceContent ofRecord(std::shared_ptr<ResourceInfo> record) {
        ResourceContent c;
        c.kind_ = Kind::Record;
        c.record_ = std::move(record);
        return c;
    }

    // The file on this machine the content was read from; empty for content
    // from elsewhere (a transfer, a decoder).
    const std::string& origin() const { return origin_; }
    ResourceContent& setOrigin(std::string path) {
        origin_ = std::move(path);
        return *this;
    }

    Kind kind() const { return kind_; }
    bool empty() const { return kind_ == Kind::None; }
    const std::shared_ptr<runtime::Bytes>& bytes() const { return bytes_; }
    const std::shared_ptr<std::string>& text() const { return text_; }
    const std::shared_ptr<DecodedContent>& decoded() const { return decoded_; }
    const std::shared_ptr<ResourceInfo>& record() const { return record_; }

    // The kind's name for log lines.
    const char* kindName() const {
        switch (kind_) {
            case Kind::Bytes: return "Bytes";
            case Kind::Text: return "String";
            case Kind::Decoded: return "Decoded";
            case Kind::Record: return "Record";
            default: return "None";
        }
    }

private:
    ResourceContent(Kind kind, std::shared_ptr<runtime::Bytes> bytes) : kind_(kind), bytes_(std::move(bytes)) {}

    Kind kind_ = Kind::None;
    std::shared_ptr<runtime::Bytes> bytes_;
    std::shared_ptr<std::string> text_;
    std::shared_ptr<DecodedContent> decoded_;
    std::shared_ptr<ResourceInfo> record_;
    std::string origin_;
};

}  // namespace game
