#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

struct EmulatorEnvironment;

// The store products of the login answer, completed with the app store's
// prices and texts, old prices, discounts and bonus percentages. In memory only.
class ServerEmulatorProductsData {
public:
    using ListCallback = std::function<void(const runtime::Json& products)>;
    using ProductCallback = std::function<void(const runtime::Json& product)>;

    explicit ServerEmulatorProductsData(const EmulatorEnvironment& environment) : environment_(environment) {}

    // Holds a new product list (an absent one keeps the held list) and asks the store for its codes' details.
    void parse(const runtime::Json& products);
    void getProducts(const runtime::Json& ids, ListCallback callback);
    void getProductByCode(const std::string& code, ProductCallback callback);
    void clear() {}

    const runtime::Json& products() const { return products_; }
    const std::vector<std::string>& codes() const { return codes_; }

    // Takes the store's details into the products, then maps old prices.
    void onProductsDataFetched(const runtime::Json& data);
    void mapOldPrices();

private:
    void fetch(std::function<void()> answer);
    void answerWaiting();

    const EmulatorEnvironment& environment_;
    runtime::Json products_ = runtime::Json::object();
    std::vector<std::string> codes_;
    std::vector<std::function<void()>> waiting_;
    bool fetched_ = false;
    bool asking_ = false;
    unsigned generation_ = 0;
};

}  // namespace game
