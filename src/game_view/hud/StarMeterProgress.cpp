/*
 * Turns a score into the bar's offset through a piecewise map built from the star points, and
 * keeps those points to tell which stars are filled. Until init succeeds, offset gives 0 and
 * filled an empty list.
 */
#include "game_view/hud/StarMeterProgress.h"

#include "core/logger/Log.h"

namespace game {

void StarMeterProgress::init(const std::vector<uint32_t>& starPoints, double windowWidth,
                             const std::vector<StarExtent>& stars) {
    // Cleared before the check, so a refused init leaves no earlier level's map behind.
    progress_.reset();
    points_.clear();
    if (starPoints.empty() || starPoints.size() != stars.size()) {
        Log::w("StarMeterProgress", "star points and stars do not match; the bar stays still");
        return;
    }
    PartialFunc map(starPoints.back(), windowWidth);
    for (std::size_t i = 0; i < starPoints.size(); ++i) map.addBreak(starPoints[i], stars[i].centre, stars[i].width / 4);
    points_ = starPoints;
    progress_ = std::move(map);
}

double StarMeterProgress::offset(uint32_t score) const { return progress_ ? progress_->getY(score) : 0; }

std::vector<bool> StarMeterProgress::filled(uint32_t score) const {
    std::vector<bool> out;
    for (uint32_t p : points_) out.push_back(p <= score);
    return out;
}

std::string StarMeterProgress::scoreText(uint32_t score) {
    std::string digits = std::to_string(score);
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // For 1234567, n is 7 and blanks go in before indexes 1 and 4: "1 234 567".
        if (i > 0 && (n - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

}  // namespace game
