/*
 * Parses a store product's JSON record into a `Product` and writes it out again. `fromRecord` runs
 * a chain of `Reader` calls that ends at the first member that fails, with the reason in `error`,
 * and a half-filled product is not returned. Absent and null members keep the defaults of the
 * class. `toObject` writes a missing old price, old count or percentage as null, which reads back
 * as missing.
 */
#include "model/Product.h"

#include <cmath>

#include "core/configuration/CommonConfig.h"
#include "core/localization/Localization.h"
#include "model/market/Currency.h"

namespace game {

namespace {

constexpr const char* DEFAULT_CURRENCY = Product::DEFAULT_CURRENCY;

// Whole numbers, halves upward: 33.5 gives 34, -0.5 gives 0.
double roundHalfUp(double value) { return std::isnan(value) ? value : std::floor(value + 0.5); }

// The currency of a price record that names none: the build's social
// network's money. On VK builds that is the word for votes agreeing with the
// amount ("1 vote", "5 votes"), in the current language; elsewhere the
// network's currency code, dollars on these builds.
std::string currencyOfUnnamed(double amount) {
    // The page's network, when there is one, wins over the one in the configuration.
    const std::string& page = market::Currency::pageNetwork();
    const std::string network = !page.empty() ? page : CommonConfig::socialNet().value_or("");
    if (network == CommonConfig::VK) return locNum(amount, Product::VK_VOTE_NUM);
    return market::Currency::parse(std::string(DEFAULT_CURRENCY));
}

// Each reader leaves the target unchanged for an absent or null member and
// answers false, with the error set, for a member of the wrong kind.
struct Reader {
    // Both are references to the caller's objects, so a reader must not outlive them.
    const runtime::Json& record;
    std::string& error;

    const runtime::Json* find(const char* key) const {
        auto it = record.find(key);
        return it == record.end() || it->is_null() ? nullptr : &*it;
    }
    // Answers false in every case, so that a reader can set the error and leave in one statement.
    bool fail(const std::string& what) {
        error = what;
        return false;
    }
    bool text(const char* key, std::string& out) {
        const runtime::Json* v = find(key);
        if (!v) return true;
        // An integer is accepted as its decimal text, so an id of 42 becomes "42", while 4.2 ends
        // in the error below.
        if (v->is_number_integer()) {
            out = v->dump();
            return true;
        }
        if (!v->is_string()) return fail(std::string("product member ") + key + " is not a text");
        // The limit counts bytes, so text outside ASCII reaches it with fewer characters.
        if (v->get_ref<const std::string&>().size() > Product::MAX_TEXT_LENGTH)
            return fail(std::string("product member ") + key + " is too long");
        out = v->get<std::string>();
        return true;
    }
    // Both ends of the range are allowed, and `out` is written only on success. NaN needs the
    // `isfinite` test, since its comparisons with `low` and `high` are both false.
    static bool number(const runtime::Json& v, double low, double high, double& out) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < low || d > high) return false;
        out = d;
        return true;
    }
    bool real(const char* key, double low, double high, double& out) {
        const runtime::Json* v = find(key);
        if (!v) return true;
        if (!number(*v, low, high, out)) return fail(std::string("product member ") + key + " is not a number in range");
        return true;
    }
    // Takes the object as a parameter because the pack's counts lie one level below the record. A
    // missing pack arrives as null JSON and passes, leaving the count as it was.
    bool count(const runtime::Json& object, const char* key, uint32_t& out) {
        if (!object.is_object()) return true;
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        double d = 0;
        if (!number(*it, 0, 4294967295.0, d)) return fail(std::string("product member ") + key + " is not a count");
        // The range check keeps this conversion defined. A fraction is dropped: 2.9 counts as 2.
        out = uint32_t(d);
        return true;
    }
    bool flag(const char* key, bool& out) {
        const runtime::Json* v = find(key);
        if (!v) return true;
        if (v->is_boolean())
            out = v->get<bool>();
        else if (v->is_number())
            out = v->get<double>() != 0;
        else
            return fail(std::string("product member ") + key + " is not a flag");
        return true;
    }
    // A price object {value, currency, price_locale}, or a bare amount in `currency`.
    bool price(const char* key, std::optional<ProductPrice>& out) {
        const runtime::Json* v = find(key);
        if (!v) return true;
        double amount = 0;
        std::string currency;
        std::optional<std::string> locale;
        bool hasCurrency = false;
        const auto what = [key] { return std::string("product member ") + key; };
        if (v->is_number()) {
            if (!number(*v, 0, 1e12, amount)) return fail(what() + " is not an amount in range");
            // A bare amount finds its currency beside it in the record, so `price` and `old_price`
            // share one when both are plain numbers.
            hasCurrency = find("currency") != nullptr;
            if (!text("currency", currency)) return false;
        } else if (v->is_object()) {
            // The inner reader looks up members in the price object but shares `error`, so its
            // messages reach the caller of the outer one.
            Reader inner{*v, error};
            // A price object without `value` is accepted and keeps the amount 0.
            if (const runtime::Json* value = inner.find("value"); value && !number(*value, 0, 1e12, amount))
                return fail(what() + ".value is not an amount in range");
            hasCurrency = inner.find("currency") != nullptr;
            if (!inner.text("currency", currency)) return false;
            if (inner.find("price_locale")) {
                std::string text;
                if (!inner.text("price_locale", text)) return false;
                locale = std::move(text);
            }
        } else {
            return fail(what() + " is not a price");
        }
        // Comes after the amount is read, because the word for votes depends on it.
        out = ProductPrice(amount, hasCurrency ? market::Currency::parse(currency) : currencyOfUnnamed(amount),
                           std::move(locale));
        return true;
    }
};

}  // namespace

std::optional<Product> Product::fromRecord(const runtime::Json& record, std::string& error) {
    if (!record.is_object()) {
        error = "a product is not an object";
        return std::nullopt;
    }
    Product p;
    Reader r{record, error};
    std::optional<ProductPrice> price;
    const runtime::Json* pack = r.find("pack");
    if (pack && !pack->is_object()) {
        error = "product member pack is not an object";
        return std::nullopt;
    }
    // Null JSON for a record without a pack. It is a named object so that the conditional below
    // yields a reference and does not copy the pack.
    const runtime::Json noPack;
    const runtime::Json& packObject = pack ? *pack : noPack;
    // The order of this chain decides which fault is reported: with both `id` and `price` wrong,
    // `error` speaks of `id`.
    const bool ok = r.text("id", p.id_) && r.text("code", p.code_) && r.text("name", p.name_) &&
                    r.text("description", p.description_) && r.price("price", price) && r.price("old_price", p.oldPrice_) &&
                    r.count(record, "old_count", p.oldCount_) && r.real("discount_percent", -1e6, 1e6, p.discountPercent_) &&
                    r.real("bonus_percent", -1e6, 1e6, p.bonusPercent_) && r.real("percent", -1e6, 1e6, p.percent_) &&
                    r.flag("hit", p.hit_) && r.flag("profitable", p.profitable_) &&
                    r.count(packObject, "coins", p.pack_.coins) && r.count(packObject, "wild_cards", p.pack_.wildCards) &&
                    r.count(packObject, "infinite_hours", p.pack_.infiniteHours);
    if (!ok) return std::nullopt;
    // Tells a given 0 from an absent count, which `oldCount_` alone cannot; `toObject` writes the
    // first as 0 and the second as null.
    p.hasOldCount_ = r.find("old_count") != nullptr;
    // Absent percentages are still NaN here and pass through unchanged. `percent_` is not rounded
    // and keeps its fraction.
    p.discountPercent_ = roundHalfUp(p.discountPercent_);
    p.bonusPercent_ = roundHalfUp(p.bonusPercent_);
    if (price) p.price_ = std::move(*price);
    if (const runtime::Json* attributes = r.find("attributes")) p.attributes_ = *attributes;
    if (packObject.is_object() && packObject.contains("boosters")) {
        const runtime::Json& boosters = packObject["boosters"];
        // Only the outer kind is checked; the entries are stored as they came.
        if (!boosters.is_null() && !boosters.is_object() && !boosters.is_array()) {
            error = "product member pack.boosters is not a list";
            return std::nullopt;
        }
        p.pack_.boosters = boosters;
    }
    // A copy, so `record()` does not depend on the caller's JSON staying alive. It also keeps
    // members that are not read above.
    p.record_ = record;
    return p;
}

namespace {
runtime::Json priceRecord(const std::optional<ProductPrice>& price) {
    if (!price) return nullptr;
    return {{"value", price->amount()},
            {"currency", price->currency()},
            {"price_locale", price->locale() ? runtime::Json(*price->locale()) : runtime::Json()}};
}
// JSON has no NaN, so an absent percentage becomes null, which `Reader::real` takes as absent
// again.
runtime::Json numberOrNull(double value) { return std::isnan(value) ? runtime::Json() : runtime::Json(value); }
}  // namespace

// `price_` is not optional, so a product read without a price is still written with a price
// object, made from the default `ProductPrice`; only the old price can come out as null.
runtime::Json Product::toObject() const {
    runtime::Json boosters = pack_.boosters.is_null() ? runtime::Json::array() : pack_.boosters;
    return {{"code", code_},
            {"id", id_},
            {"name", name_},
            {"description", description_},
            {"attributes", attributes_},
            {"hit", hit_},
            {"profitable", profitable_},
            {"price", priceRecord(price_)},
            {"old_price", priceRecord(oldPrice_)},
            {"old_count", hasOldCount_ ? runtime::Json(oldCount_) : runtime::Json()},
            {"discount_percent", numberOrNull(discountPercent_)},
            {"bonus_percent", numberOrNull(bonusPercent_)},
            {"percent", numberOrNull(percent_)},
            {"pack",
             {{"coins", pack_.coins},
              {"wild_cards", pack_.wildCards},
              {"boosters", std::move(boosters)},
              {"infinite_hours", pack_.infiniteHours}}}};
}

}  // namespace game
