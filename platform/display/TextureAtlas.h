#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Texture.h"

namespace display {

// Named regions of one texture, read from an atlas description:
//
//   <TextureAtlas imagePath="cards.png">
//     <SubTexture name="ace" x="0" y="0" width="64" height="90"
//                 frameX="-2" frameY="-1" frameWidth="68" frameHeight="92" rotated="false"/>
//   </TextureAtlas>
//
// x, y, width, height: the region as stored in the image (points of the texture).
// frameX/frameY/frameWidth/frameHeight: the trim frame (frameX/Y ≤ 0: where the
// stored region sits inside the untrimmed picture). rotated="true": the picture is
// stored turned 90° clockwise. A description that does not parse leaves the atlas
// empty, with `error()` naming the file and the position.
class TextureAtlas {
public:
    TextureAtlas(std::shared_ptr<Texture> texture, const std::string& xml, const std::string& fileName = "atlas");
    explicit TextureAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}
    virtual ~TextureAtlas() = default;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& imagePath() const { return imagePath_; }
    const std::string& error() const { return error_; }
    bool valid() const { return error_.empty(); }

    // The region as a texture, or null.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    // The regions whose names start with `prefix`, sorted by name.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getNames(const std::string& prefix = {}) const;
    std::optional<Rectangle> getRegion(const std::string& name) const;
    std::optional<Rectangle> getFrame(const std::string& name) const;
    bool getRotation(const std::string& name) const;

    virtual void addRegion(const std::string& name, const Rectangle& region,
                           std::optional<Rectangle> frame = std::nullopt, bool rotated = false);
    void removeRegion(const std::string& name);
    // Frees the texture.
    virtual void dispose();

protected:
    // Reads a description, calling addRegion for each region; false (error set) when it does not parse.
    bool parse(const std::string& xml, const std::string& fileName);

private:
    struct Entry {
        Rectangle region;
        std::optional<Rectangle> frame;
        bool rotated = false;
        std::shared_ptr<Texture> texture;
    };
    std::shared_ptr<Texture> texture_;
    std::map<std::string, Entry> regions_;
    std::string imagePath_;
    std::string error_;
};

// Line and column (from 1) of a byte offset in `text`, as "line L, column C".
std::string describeTextPosition(const std::string& text, std::ptrdiff_t offset);

}  // namespace display
