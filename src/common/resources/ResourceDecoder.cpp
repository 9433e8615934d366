#include "common/resources/ResourceDecoder.h"

#include "display/Bitmap.h"
#include "vector/MovieLibrary.h"

namespace game {

void ResourceDecoder::decode(const std::string& path, const std::shared_ptr<runtime::Bytes>& bytes, Decoded decoded,
                             Failed failed) {
    auto endsWith = [&](const char* ext) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ext) == 0; };
    if (endsWith(".swf") && bytes) {
        std::shared_ptr<vector::MovieLibrary> library = vector::MovieLibrary::parse(runtime::toString(*bytes), path);
        if (!library || !library->valid()) {
            if (failed) failed(LoadingError{library ? library->error() : "Can't read the vector movie " + path, 0});
            return;
        }
        DecodedContent content;
        content.object = library;
        content.kind = "vector movie";
        if (decoded) decoded(ResourceContent::ofDecoded(std::move(content)));
        return;
    }
    if (!endsWith(".png") || !bytes) {
        if (failed) failed(LoadingError{"No decoder for " + path, 0});
        return;
    }
    auto bitmap = std::make_shared<display::Bitmap>();
    std::string error;
    if (!display::PngCodec::decode(bytes->data(), bytes->size(), path, *bitmap, error)) {
        if (failed) failed(LoadingError{error, 0});
        return;
    }
    DecodedContent content;
    content.bitmap = std::move(bitmap);
    content.kind = "PNG";
    if (decoded) decoded(ResourceContent::ofDecoded(std::move(content)));
}

}  // namespace game
