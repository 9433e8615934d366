/*
 * Checks how products get their prices: parse() takes the server's list and asks the store about
 * its codes, and getProducts() answers with prices, old prices, discounts and bonuses worked out
 * from the reply. The fake store does not reply by itself but leaves its reply in pending, so a
 * test decides when it arrives. The last test also switches the common configuration between
 * networks to see the prices change their money.
 */
#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "core/configuration/CommonConfig.h"
#include "core/localization/Localization.h"
#include "model/Product.h"
#include "src/backend/emulator/EmulatorFixture.h"

using namespace game;
using runtime::Json;

class EmulatorProducts : public EmulatorFixture {
protected:
    // A store that answers every code it knows, and counts the questions.
    void withStore(Json details) {
        // The reply is kept with its own copies of details and callback, because it runs after
        // this call is over. Null details make the store answer null, which stands for a store
        // that cannot tell. A new question replaces the pending reply.
        env.loadProductDetails = [this, details](const std::vector<std::string>& codes, std::function<void(const Json&)> cb) {
            ++storeAsked;
            askedCodes = codes;
            pending = [details, cb] { cb(details.is_null() ? Json() : Json{{"details", details}}); };
        };
        // The environment has to be complete before make() builds the data that uses it.
        make();
    }
    Json products(Json ids) {
        Json got = "<no answer>";
        data->products().getProducts(ids, [&](const Json& list) { got = list; });
        return got;
    }
    int storeAsked = 0;
    std::vector<std::string> askedCodes;
    std::function<void()> pending;
};

TEST_F(EmulatorProducts, ProductsAreCompletedFromTheStoreAndOldPricesWorkedOut) {
    withStore({{"c1", {{"value", 9.99}, {"price_currency_code", "EUR"}, {"title", "Small"}}},
               {"c2", {{"value", 4.99}, {"price_currency_code", "EUR"}}},
               {"c3", {{"value", 4.99}, {"price_currency_code", "EUR"}}},
               {"c4", {{"value", 4.99}, {"price_currency_code", "EUR"}}},
               {"c5", {{"value", 2.0}, {"price_currency_code", "EUR"}}},
               {"c6", {{"value", 0}, {"price_currency_code", "EUR"}}}});
    data->products().parse({{"old", {{"code", "c1"}, {"count", 1000}}},
                            {"cheaper", {{"code", "c2"}, {"old_id", "old"}, {"pack", {{"coins", 1000}}}}},
                            {"halved", {{"code", "c3"}, {"discount_percent", 50}, {"pack", {{"coins", 1}}}}},
                            {"same", {{"code", "c4"}, {"count", 1200}}},
                            {"more", {{"code", "c4"}, {"old_id", "same_base"}, {"count", 1}}},
                            {"free_old", {{"code", "c6"}, {"count", 0}}},
                            {"from_free", {{"code", "c5"}, {"old_id", "free_old"}, {"count", 10}}},
                            {"all_off", {{"code", "c5"}, {"discount_percent", 100}, {"count", 10}}}});
    // Eight products share six codes, since c4 and c5 are each used twice.
    EXPECT_EQ(askedCodes.size(), 6u) << "each store code once";
    EXPECT_EQ(storeAsked, 1) << "the store is asked as soon as the list arrives, once per code list";
    // A bare count is turned into a pack of coins while parsing, so later steps find the amount in
    // one place.
    EXPECT_EQ(data->products().products()["old"]["pack"]["coins"], 1000);
    EXPECT_FALSE(data->products().products()["old"].contains("count"));

    Json got = products({"cheaper", "halved", "nothing", "from_free", "all_off", "old"});
    EXPECT_EQ(got, "<no answer>") << "answers wait for the store";
    pending();
    got = products({"cheaper", "halved", "nothing", "from_free", "all_off", "old"});
    ASSERT_TRUE(got.is_array());
    // Six ids were asked for. Without "nothing" the later ones move up, so index 2 is from_free, 3
    // is all_off and 4 is old.
    ASSERT_EQ(got.size(), 5u) << "an unknown id is left out";
    EXPECT_EQ(got[0]["old_price"]["value"], 9.99);
    // The discount follows from the two prices: (9.99 - 4.99) / 9.99 is about 50.05 percent.
    EXPECT_NEAR(got[0]["discount_percent"].get<double>(), 50.05, 0.01);
    // Here the old price follows from the discount: 4.99 / (1 - 0.5) is 9.98. With 100 percent the
    // divisor would be 0, so all_off gets no old price.
    EXPECT_EQ(got[1]["old_price"]["value"], 9.98);
    EXPECT_FALSE(got[2].contains("discount_percent")) << "an old price of 0 divides nothing";
    EXPECT_FALSE(got[3].contains("old_price")) << "a discount of 100 percent divides nothing";
    EXPECT_EQ(got[4]["name"], "Small");
    EXPECT_EQ(storeAsked, 1) << "details are taken once per product list";
}

TEST_F(EmulatorProducts, TheSamePriceGivesABonusOverTheOldPackAndAFailedStoreStillAnswers) {
    withStore(nullptr);
    data->products().parse({{"base", {{"code", "a"}, {"count", 1000}}}, {"bigger", {{"code", "b"}, {"count", 1200}, {"old_id", "base"}}}});
    Json got = "<no answer>";
    data->products().getProducts({"bigger"}, [&](const Json& l) { got = l; });
    // Runs the store's null reply. The waiting question is answered all the same, with an empty
    // object for the price.
    pending();
    ASSERT_TRUE(got.is_array()) << "a store that cannot tell answers products without prices";
    EXPECT_EQ(got[0]["price"], Json::object());

    // Builds the data anew with a store that knows both codes, so the list has to be parsed again.
    withStore({{"a", {{"value", 1.0}}}, {"b", {{"value", 1.0}}}});
    data->products().parse({{"base", {{"code", "a"}, {"count", 1000}}}, {"bigger", {{"code", "b"}, {"count", 1200}, {"old_id", "base"}}}});
    pending();
    got = products({"bigger"});
    EXPECT_EQ(got[0]["old_count"], 1000);
    // At equal prices the gain is counted in coins: (1200 - 1000) / 1000 is 20 percent.
    EXPECT_NEAR(got[0]["bonus_percent"].get<double>(), 20.0, 1e-9);
    EXPECT_EQ(products(Json::array()), Json::array());
}

// Inside a network's page the shop's prices are in that network's money: VK's
// votes (the product takes the word for them), Odnoklassniki's OK; elsewhere
// the store's own. Old prices follow in the same money.
TEST_F(EmulatorProducts, InsideANetworksPageThePricesAreInItsMoney) {
    struct Row {
        const char* network;
        double small, bigger;
        // Null where the record is to carry no currency of its own.
        Json currency;
    };
    const std::vector<Row> rows = {
        {"vk", 4, 20, nullptr},
        {"ok", 30, 150, "\xD0\x9E\xD0\x9A"},
        {"standalone", 1, 5, "USD"},
    };
    for (const Row& row : rows) {
        // The network is set before the products are parsed and priced, so each row starts from
        // its own configuration.
        ASSERT_TRUE(CommonConfig::load(std::string("<build><social_net type=\"") + row.network + "\"/></build>"));
        withStore({{"a", {{"value", 1.0}, {"price_currency_code", "USD"}}},
                   {"b", {{"value", 5.0}, {"price_currency_code", "USD"}}}});
        data->products().parse({{"small", {{"code", "a"}, {"count", 1000}}},
                                {"bigger", {{"code", "b"}, {"count", 5100}, {"discount_percent", 50}}}});
        pending();
        const Json got = products({"small", "bigger"});
        ASSERT_TRUE(got.is_array()) << row.network;
        ASSERT_EQ(got.size(), 2u) << row.network;
        EXPECT_EQ(got[0]["price"]["value"], row.small) << row.network;
        EXPECT_EQ(got[1]["price"]["value"], row.bigger) << row.network;
        // The discount of 50 percent doubles the converted price, so on VK 20 gives 40; the old
        // price is not left in the store's dollars.
        EXPECT_EQ(got[1]["old_price"]["value"], row.bigger * 2) << row.network;
        for (const Json& product : got) {
            EXPECT_EQ(product.contains("currency"), !row.currency.is_null()) << row.network;
            EXPECT_EQ(product["price"].contains("currency"), !row.currency.is_null()) << row.network;
            // Only "bigger" has a discount to work an old price out of, so "small" passes without
            // one.
            if (product.contains("old_price")) {
                EXPECT_EQ(product["old_price"].contains("currency"), !row.currency.is_null()) << row.network;
            }
            if (!row.currency.is_null()) {
                EXPECT_EQ(product["price"]["currency"], row.currency) << row.network;
            }
        }
        // What the shop shows: on VK the vote's word, agreeing with the amount.
        std::string error;
        const auto shown = Product::fromRecord(got[0], error);
        ASSERT_TRUE(shown) << error;
        // The word depends on the number: 4 is what "small" costs on VK, so the form for 4 is
        // expected.
        const std::string word = row.currency.is_null() ? locNum(4, Product::VK_VOTE_NUM) : row.currency.get<std::string>();
        EXPECT_EQ(shown->price().currency(), word) << row.network;
    }
    // The configuration is shared beyond this test, so the packed one is put back for whatever
    // runs next.
    ASSERT_TRUE(CommonConfig::loadPacked());
}
