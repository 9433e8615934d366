#include "common/resources/ResourceDecoder.h"

#include "display/Bitmap.h"

namespace game {

void ResourceDecoder::decode(const std::string& path, const std::shared_ptr<runtime::Bytes>& bytes, Decoded decoded,
                             Failed failed) {
    const bool png = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    if (!png || !bytes) {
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
