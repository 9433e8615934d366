#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/curves/PartialFunc.h"

namespace game {

// The star meter's bar as a function of the score: the bar runs evenly
// between the stars and jumps over the middle quarter of each star, so that
// it reaches a star exactly when the score reaches that star's point. Every
// score at or above the last point fills the whole window.
class StarMeterProgress {
public:
    // A star's horizontal extent in the bar's parent space.
    struct StarExtent {
        double centre = 0;
        double width = 0;
    };

    // `starPoints` ascending, one extent per point; a mismatch or no points
    // leaves the map absent.
    void init(const std::vector<uint32_t>& starPoints, double windowWidth, const std::vector<StarExtent>& stars);
    bool ready() const { return progress_.has_value(); }
    // The bar's offset from the window's x; 0 before init.
    double offset(uint32_t score) const;
    // Which stars show filled at this score (checkpoint at most the score).
    std::vector<bool> filled(uint32_t score) const;
    const std::vector<uint32_t>& checkPoints() const { return points_; }

    // The score as the meter writes it: groups of three digits split by a blank.
    static std::string scoreText(uint32_t score);

private:
    std::vector<uint32_t> points_;
    std::optional<PartialFunc> progress_;
};

}  // namespace game
