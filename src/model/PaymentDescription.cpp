/*
 * Turns a purchase attempt into a JSON record and back. Reading insists only on a product that
 * `Product::fromRecord` accepts; the other members fall back to an empty text, zero or no level
 * when they are absent or of the wrong kind.
 */
#include "model/PaymentDescription.h"

#include <cmath>

namespace game {

namespace {
std::string textOf(const runtime::Json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
int32_t timeOf(const runtime::Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    // The range is checked on the double, because converting one that does not fit `int32_t` is
    // undefined. A fraction is cut toward zero: 12.9 gives 12.
    return std::isfinite(v) && v >= double(INT32_MIN) && v <= double(INT32_MAX) ? int32_t(v) : 0;
}
}  // namespace

runtime::Json PaymentDescription::toObject() const {
    runtime::Json o{{"product", product ? product->toObject() : runtime::Json()},
                    {"layer", layer},
                    {"dialog", dialog},
                    {"startTime", startTime},
                    {"decisionMadeTime", decisionMadeTime},
                    {"fromPlace", fromPlace}};
    if (levelId) {
        o["level"] = levelId->level();
        o["island"] = levelId->island();
    }
    return o;
}

std::optional<PaymentDescription> PaymentDescription::fromObject(const runtime::Json& record) {
    if (!record.is_object() || !record.contains("product")) return std::nullopt;
    std::string error;
    auto product = Product::fromRecord(record["product"], error);
    if (!product) return std::nullopt;
    PaymentDescription d;
    d.product = std::make_shared<const Product>(std::move(*product));
    d.layer = textOf(record, "layer");
    d.dialog = textOf(record, "dialog");
    d.startTime = timeOf(record, "startTime");
    d.decisionMadeTime = timeOf(record, "decisionMadeTime");
    d.fromPlace = textOf(record, "fromPlace");
    const auto level = record.find("level");
    const auto island = record.find("island");
    // Both numbers must be there as unsigned integers, so a level without its island, a -1 or a
    // 3.0 leaves `levelId` unset.
    if (level != record.end() && level->is_number_unsigned() && island != record.end() && island->is_number_unsigned())
        d.levelId = LevelId(island->get<uint32_t>(), level->get<uint32_t>());
    return d;
}

}  // namespace game
