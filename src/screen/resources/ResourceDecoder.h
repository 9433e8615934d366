#pragma once

#include "screen/resources/IRMLoader.h"
#include "runtime/WorkerPool.h"

namespace game {

// Decodes PNG images into bitmaps and vector movies (".swf") into symbol
// libraries (a vector::MovieLibrary as the decoded object). GIF images have no
// decoder in this build: such a file fails, as does one that does not decode,
// so a resource never counts as loaded with content it cannot use.
//
// Given a worker pool, images decode on its workers, several at once, and their
// answers come back on the main thread from the pool's delivery; without one
// they decode at once, inside `decode`.
class ResourceDecoder : public IContentDecoder {
public:
    explicit ResourceDecoder(runtime::WorkerPool* workers = nullptr) : workers_(workers) {}
    // .png, .gif, .jpg and .jpeg (any case): files decoded into pixels.
    static bool isImagePath(const std::string& path);
    void decode(const std::string& path, const std::shared_ptr<runtime::Bytes>& bytes, Decoded decoded,
                Failed failed) override;

private:
    runtime::WorkerPool* workers_;
};

}  // namespace game
