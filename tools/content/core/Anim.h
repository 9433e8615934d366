#pragma once

#include "core/Atlas.h"
#include "core/Png.h"

#include <nlohmann/json.hpp>

#include <array>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace content {

// A 2D affine matrix [a, b, c, d, tx, ty]: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Matrix at(double x, double y) { return Matrix{1, 0, 0, 1, x, y}; }
    static Matrix scaled(double sx, double sy, double x = 0, double y = 0) { return Matrix{sx, 0, 0, sy, x, y}; }
    // Turned by `radians` about the origin, then scaled, then moved to (x, y).
    static Matrix rotated(double radians, double x = 0, double y = 0, double scale = 1);
    // This matrix applied after `inner` (inner first).
    Matrix after(const Matrix& inner) const;
};

// One object's drawing state in a frame.
struct Place {
    Place(int instance, Matrix matrix = {}, double alpha = 1, int mask = 0)
        : instance(instance), matrix(matrix), alpha(alpha), mask(mask) {}
    int instance;
    Matrix matrix;
    double alpha;
    int mask;  // instance id of the mask object, 0 for none
};

struct TextFieldSpec {
    double width = 200;
    double height = 40;
    std::string text;
    std::string font = "Corvella_Bold";
    double size = 32;
    uint32_t color = 0xFFFFFF;
    std::string align = "center";
    bool bold = true;
    bool multiline = false;
};

// A timeline of an animation archive: its objects, their names and the frames.
class AnimTimeline {
public:
    AnimTimeline(int id, std::string linkage, int frameCount);

    int id() const { return id_; }
    int frameCount() const { return frameCount_; }

    // Objects; each answers its instance id. An empty name leaves the part unnamed.
    int texture(const std::string& region, const std::string& name = "", bool mask = false);
    int clip(const AnimTimeline& nested, const std::string& name = "");
    int text(const std::string& name, const TextFieldSpec& spec);

    // The full drawing state of a frame (bottom first); frames not set repeat the one before.
    void frame(int number, std::vector<Place> places);
    void action(int frame, int type, std::vector<std::string> params = {});
    void stopAt(int frame) { action(frame, 0); }
    void sequence(const std::string& id, int start, int end);
    void bounds(double x, double y, double width, double height);

    nlohmann::ordered_json toJson() const;

private:
    int id_;
    std::string linkage_;
    int frameCount_;
    nlohmann::ordered_json objects_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json names_ = nlohmann::ordered_json::object();
    std::map<int, std::vector<Place>> frames_;
    std::map<int, std::vector<nlohmann::ordered_json>> actions_;
    nlohmann::ordered_json sequences_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json textFields_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json bounds_;
    int nextInstance_ = 1;
};

// An animation archive in the player's format: one JSON description named after
// the asset, with the atlas it draws from embedded, written as a fixed-time zip.
class AnimArchive {
public:
    explicit AnimArchive(std::string assetId, double fps = 30, double width = 870, double height = 670);

    // Timelines keep their address for the archive's life.
    AnimTimeline& timeline(const std::string& linkage, int frameCount);
    void useAtlas(const AtlasFiles& atlas);
    // A further atlas, `<name>.png` and `<name>.xml` in the archive. The player
    // decodes each atlas image when a region of it is first drawn, so art that
    // a screen's first frames do not show can wait in one of its own.
    void addAtlas(const AtlasFiles& atlas, std::string name);
    // Draws `region` stretched in nine pieces: the corners outside the grid
    // (in the region's pixels) keep their size whatever the picture's scale.
    void stretchable(const std::string& region, int x, int y, int width, int height);

    const std::string& assetId() const { return assetId_; }
    std::string description() const;
    Bytes build() const;

private:
    std::string assetId_;
    double fps_, width_, height_;
    std::deque<AnimTimeline> timelines_;
    const AtlasFiles* atlas_ = nullptr;
    std::vector<std::pair<std::string, const AtlasFiles*>> moreAtlases_;
    std::map<std::string, std::array<int, 4>> grids_;
};

}  // namespace content
