/*
 * Turns loaded bytes into usable content, choosing by the ending of the path: ".swf" goes to the
 * movie parser, image endings go to the image codec, and the rest fails. The outcome is reported
 * before decode returns, through either the decoded or the failed callback, and an empty callback
 * is skipped.
 */
#include "common/resources/ResourceDecoder.h"

#include <cctype>
#include <cstring>

#include "display/Bitmap.h"
#include "display/ImageCodec.h"
#include "vector/MovieLibrary.h"

namespace game {

bool ResourceDecoder::isImagePath(const std::string& path) {
    std::string lower = path;
    // std::tolower is undefined for negative values, which a plain char above 0x7f can have, hence
    // the cast.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* ext : {".png", ".gif", ".jpg", ".jpeg"}) {
        const size_t n = std::strlen(ext);
        if (lower.size() >= n && lower.compare(lower.size() - n, n, ext) == 0) return true;
    }
    return false;
}

void ResourceDecoder::decode(const std::string& path, const std::shared_ptr<runtime::Bytes>& bytes, Decoded decoded,
                             Failed failed) {
    // The length is tested first, since size() - 4 would wrap round on a shorter path.
    auto endsWith = [&](const char* ext) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ext) == 0; };
    if (endsWith(".swf") && bytes) {
        std::shared_ptr<vector::MovieLibrary> library = vector::MovieLibrary::parse(runtime::toString(*bytes), path);
        if (!library || !library->valid()) {
            // Without a library there is no error text to ask for, so a general message is used.
            if (failed) failed(LoadingError{library ? library->error() : "Can't read the vector movie " + path, 0});
            return;
        }
        DecodedContent content;
        content.object = library;
        content.kind = "vector movie";
        if (decoded) decoded(ResourceContent::ofDecoded(std::move(content)));
        return;
    }
    // Null bytes end here for every path, ".swf" included.
    if (!isImagePath(path) || !bytes) {
        if (failed) failed(LoadingError{"No decoder for " + path, 0});
        return;
    }
    auto bitmap = std::make_shared<display::Bitmap>();
    std::string error;
    if (!display::ImageCodec::decode(bytes->data(), bytes->size(), path, *bitmap, error)) {
        if (failed) failed(LoadingError{error, 0});
        return;
    }
    DecodedContent content;
    content.bitmap = std::move(bitmap);
    // Named after what the bytes are: a photo saved as .png is still a JPEG.
    switch (display::ImageCodec::sniff(bytes->data(), bytes->size())) {
        case display::ImageCodec::Format::Jpeg: content.kind = "JPEG"; break;
        case display::ImageCodec::Format::Gif: content.kind = "GIF"; break;
        // The image has already been decoded at this point, so any format other than the two above
        // is simply labelled PNG.
        default: content.kind = "PNG"; break;
    }
    if (decoded) decoded(ResourceContent::ofDecoded(std::move(content)));
}

}  // namespace game
