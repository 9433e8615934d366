#pragma once

#include "common/resources/IRMLoader.h"

namespace game {

// Decodes PNG images into bitmaps and vector movies (".swf") into symbol
// libraries (a vector::MovieLibrary as the decoded object). GIF images have no
// decoder in this build: such a file fails, as does one that does not decode,
// so a resource never counts as loaded with content it cannot use.
class ResourceDecoder : public IContentDecoder {
public:
    // .png, .gif, .jpg and .jpeg (any case): files decoded into pixels.
    static bool isImagePath(const std::string& path);
    void decode(const std::string& path, const std::shared_ptr<runtime::Bytes>& bytes, Decoded decoded,
                Failed failed) override;
};

}  // namespace game
