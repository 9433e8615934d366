#include "backend/mobile/emulator/handlers/EmulatorHandlerTable.h"
#include "src/backend/emulator/EmulatorFixture.h"

using namespace game;
using runtime::Json;

class EmulatorProducts : public EmulatorFixture {
protected:
    // A store that answers every code it knows, and counts the questions.
    void withStore(Json details) {
        env.loadProductDetails = [this, details](const std::vector<std::string>& codes, std::function<void(const Json&)> cb) {
            ++storeAsked;
            askedCodes = codes;
            pending = [details, cb] { cb(details.is_null() ? Json() : Json{{"details", details}}); };
        };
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
    EXPECT_EQ(askedCodes.size(), 6u) << "each store code once";
    EXPECT_EQ(storeAsked, 1) << "the store is asked as soon as the list arrives, once per code list";
    EXPECT_EQ(data->products().products()["old"]["pack"]["coins"], 1000);
    EXPECT_FALSE(data->products().products()["old"].contains("count"));

    Json got = products({"cheaper", "halved", "nothing", "from_free", "all_off", "old"});
    EXPECT_EQ(got, "<no answer>") << "answers wait for the store";
    pending();
    got = products({"cheaper", "halved", "nothing", "from_free", "all_off", "old"});
    ASSERT_TRUE(got.is_array());
    ASSERT_EQ(got.size(), 5u) << "an unknown id is left out";
    EXPECT_EQ(got[0]["old_price"]["value"], 9.99);
    EXPECT_NEAR(got[0]["discount_percent"].get<double>(), 50.05, 0.01);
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
    pending();
    ASSERT_TRUE(got.is_array()) << "a store that cannot tell answers products without prices";
    EXPECT_EQ(got[0]["price"], Json::object());

    withStore({{"a", {{"value", 1.0}}}, {"b", {{"value", 1.0}}}});
    data->products().parse({{"base", {{"code", "a"}, {"count", 1000}}}, {"bigger", {{"code", "b"}, {"count", 1200}, {"old_id", "base"}}}});
    pending();
    got = products({"bigger"});
    EXPECT_EQ(got[0]["old_count"], 1000);
    EXPECT_NEAR(got[0]["bonus_percent"].get<double>(), 20.0, 1e-9);
    EXPECT_EQ(products(Json::array()), Json::array());
}
