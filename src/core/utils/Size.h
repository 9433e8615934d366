/*
 * Holds a width and a height and changes them in place. The scaling and adding operations all go
 * through `setTo`, which replaces both sides together. No range is enforced, so negative and
 * non-finite sides are kept as given.
 */
#pragma once

#include <string>

namespace game {

// A mutable width and height. The changing operations return the size itself, so calls chain.
class Size {
public:
    // Explicit, so a plain number never turns into a size unnoticed; Size(5) is 5 x 0, not a
    // square.
    explicit Size(double width = 0, double height = 0) : width_(width), height_(height) {}

    double width() const noexcept { return width_; }
    double height() const noexcept { return height_; }
    void setWidth(double width) noexcept { width_ = width; }
    void setHeight(double height) noexcept { height_ = height; }

    Size& setTo(double width, double height) noexcept {
        width_ = width;
        height_ = height;
        return *this;
    }
    // Order matters in a chain: 10 x 20 with scale(2).add(1) gives 21 x 41, with add(1).scale(2)
    // 22 x 42.
    Size& scale(double factor) noexcept { return setTo(width_ * factor, height_ * factor); }
    Size& scaleX(double factor) noexcept { return setTo(width_ * factor, height_); }
    Size& scaleY(double factor) noexcept { return setTo(width_, height_ * factor); }
    Size& add(double value) noexcept { return setTo(width_ + value, height_ + value); }
    Size& addX(double value) noexcept { return setTo(width_ + value, height_); }
    Size& addY(double value) noexcept { return setTo(width_, height_ + value); }

    // Compares exactly, without tolerance; a size with a not-a-number side is unequal even to
    // itself.
    bool operator==(const Size&) const = default;

    // "Size 870 x 670".
    std::string toString() const;

private:
    double width_;
    double height_;
};

}  // namespace game
