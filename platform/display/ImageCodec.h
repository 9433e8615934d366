#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/Bitmap.h"

namespace display {

// Images from files and answers: PNG, JPEG (photos from social networks) and
// GIF (its first frame), told apart by their first bytes, not by a file name.
class ImageCodec {
public:
    enum class Format { Unknown, Png, Jpeg, Gif };
    static Format sniff(const uint8_t* data, std::size_t size);
    // RGBA pixels, alpha not premultiplied; false with a message naming `name`.
    static bool decode(const uint8_t* data, std::size_t size, const std::string& name, Bitmap& out, std::string& error);
};

}  // namespace display
