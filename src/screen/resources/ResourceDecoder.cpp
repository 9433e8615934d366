#include "screen/resources/ResourceDecoder.h"

#include <cctype>
#include <cstring>

#include "display/Bitmap.h"
#include "display/ImageCodec.h"
#include "vector/MovieLibrary.h"

namespace game {

bool ResourceDecoder::isImagePath(const std::string& path) {
    std::string lower = path;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* ext : {".png", ".gif", ".jpg", ".jpeg"}) {
        const size_t n = std::strlen(ext);
        if (lower.size() >= n && lower.compare(lower.size() - n, n, ext) == 0) return true;
    }
    return false;
}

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
    if (!isImagePath(path) || !bytes) {
        if (failed) failed(LoadingError{"No decoder for " + path, 0});
        return;
    }
    // The decoding touches only the bytes and its own bitmap, so it may run on a worker.
    auto decodeImage = [bytes, path]() -> std::function<void(Decoded, Failed)> {
        std::string error;
        // A PNG file stays a file: its texture decodes it at its first draw, a
        // band at a time, so no whole picture is held beside the texture (nor
        // for a texture not drawn yet). It is decoded through here too, a band
        // at a time and each band dropped, so that a damaged file still fails
        // its resource at load.
        if (display::ImageCodec::sniff(bytes->data(), bytes->size()) == display::ImageCodec::Format::Png) {
            int width = 0, height = 0;
            constexpr int kCheckRows = 64;
            if (!display::PngCodec::readSize(bytes->data(), bytes->size(), path, width, height, error) ||
                !display::PngCodec::decodeInBands(bytes->data(), bytes->size(), path, kCheckRows,
                                                  [](int, int, uint8_t*) {}, error))
                return [error](Decoded, Failed failed) {
                    if (failed) failed(LoadingError{error, 0});
                };
            return [bytes, width, height](Decoded decoded, Failed) {
                DecodedContent content;
                content.png = bytes;
                content.width = width;
                content.height = height;
                content.kind = "PNG";
                if (decoded) decoded(ResourceContent::ofDecoded(std::move(content)));
            };
        }
        auto bitmap = std::make_shared<display::Bitmap>();
        if (!display::ImageCodec::decode(bytes->data(), bytes->size(), path, *bitmap, error))
            return [error](Decoded, Failed failed) {
                if (failed) failed(LoadingError{error, 0});
            };
        // Named after what the bytes are: a photo saved as .png is still a JPEG.
        const char* kind = "JPEG";
        if (display::ImageCodec::sniff(bytes->data(), bytes->size()) == display::ImageCodec::Format::Gif) kind = "GIF";
        return [bitmap, kind](Decoded decoded, Failed) {
            DecodedContent content;
            content.bitmap = bitmap;
            content.kind = kind;
            if (decoded) decoded(ResourceContent::ofDecoded(std::move(content)));
        };
    };
    if (!workers_) {
        decodeImage()(std::move(decoded), std::move(failed));
        return;
    }
    workers_->submit([decodeImage, decoded = std::move(decoded), failed = std::move(failed)]() mutable {
        auto answer = decodeImage();
        return runtime::WorkerPool::Continuation(
            [answer = std::move(answer), decoded = std::move(decoded), failed = std::move(failed)] {
                answer(decoded, failed);
            });
    });
}

}  // namespace game
