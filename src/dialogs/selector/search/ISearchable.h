#pragma once

#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// What a search field filters: the whole set of records, the field of a
// record compared with the search text, and where the matching records go.
class ISearchable {
public:
    virtual ~ISearchable() = default;
    virtual const std::vector<runtime::Json>& searchableItems() const = 0;
    virtual std::string SEARCH_KEY() const = 0;
    virtual void commitSearch(std::vector<runtime::Json> records) = 0;
};

}  // namespace game
