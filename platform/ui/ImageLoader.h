#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "display/Mesh.h"
#include "ui/Control.h"

namespace ui {

// Textures by source, the least recently used dropped beyond the capacity.
// Shared by image loaders so a source shown again is not loaded again.
class TextureCache {
public:
    explicit TextureCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}
    std::shared_ptr<display::Texture> get(const std::string& key);
    void put(const std::string& key, std::shared_ptr<display::Texture> texture);
    bool has(const std::string& key) const { return index_.count(key) != 0; }
    std::size_t size() const { return index_.size(); }
    std::size_t capacity() const { return capacity_; }
    void clear();

private:
    using Entry = std::pair<std::string, std::shared_ptr<display::Texture>>;
    std::size_t capacity_;
    std::list<Entry> order_;  // most recent first
    std::map<std::string, std::list<Entry>::iterator> index_;
};

// Shows a texture given directly or loaded from a source (an address or a
// file), fitted into the control's size keeping its aspect and centred.
// Loading goes through `loader`, which the application sets (HTTP, files);
// "complete" follows a shown texture, "error" a failed load.
class ImageLoader : public Control {
public:
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ERROR = "error";
    using Done = std::function<void(std::shared_ptr<display::Texture>)>;
    static inline std::function<void(const std::string& source, Done done)> loader;

    ImageLoader();
    ~ImageLoader() override;

    void setSource(const std::string& source);
    const std::string& source() const { return source_; }
    void setTexture(std::shared_ptr<display::Texture> texture);
    display::Image* image() const { return image_.get(); }
    void setTextureCache(TextureCache* cache) { cache_ = cache; }
    bool maintainAspectRatio = true;
    bool isLoaded() const { return image_ != nullptr; }

protected:
    void draw() override;

private:
    std::string source_;
    TextureCache* cache_ = nullptr;
    std::shared_ptr<display::Image> image_;
    std::shared_ptr<bool> alive_;
};

}  // namespace ui
