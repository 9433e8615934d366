/*
 * Checks the integer wrapper CryptInt, the static Random helpers and shuffleList against exact
 * values, ranges and observed frequencies. The fixture installs its own seeded source in Random
 * before a test body runs and takes it out afterwards, so a run repeats the same draws. Random's
 * source is shared static state: a test that swaps it changes what every later draw in that test
 * returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/utils/CryptInt.h"
#include "core/utils/Random.h"
#include "core/utils/shuffleList.h"

using namespace game;

namespace {

// Installs a seeded source for the test's lifetime.
class SeededTest : public ::testing::Test {
protected:
    runtime::SeededRandom source{42};
    // Random is given the address of a fixture member, so TearDown has to clear it before the
    // fixture is destroyed.
    void SetUp() override { Random::setSource(&source); }
    void TearDown() override { Random::setSource(nullptr); }
};

using CryptIntTest = SeededTest;
using RandomTest = SeededTest;

}  // namespace

TEST_F(CryptIntTest, ArithmeticConvertsAndWraps) {
    CryptInt n(5);
    struct Step {
        std::function<void(CryptInt&)> op;
        int32_t expected;
    };
    // The steps share one CryptInt, so each expected value builds on the one before and the order
    // matters. From 7, sub(10) gives -3, and div(2) gives -1 because -1.5 is cut towards zero.
    // Doubling 2000000000 gives 4000000000, which wraps by 4294967296 to -294967296. Infinity, NaN
    // and division by zero end as 0.
    const std::vector<Step> steps = {
        {[](CryptInt& c) { c.add(0.5); }, 5},  {[](CryptInt& c) { c.add(2.9); }, 7},
        {[](CryptInt& c) { c.sub(10); }, -3},  {[](CryptInt& c) { c.div(2); }, -1},
        {[](CryptInt& c) { c.div(0); }, 0},    {[](CryptInt& c) { c.dec(); }, -1},
        {[](CryptInt& c) { c.inc(); }, 0},     {[](CryptInt& c) { c.setValue(2000000000); }, 2000000000},
        {[](CryptInt& c) { c.mul(2); }, -294967296},
        {[](CryptInt& c) { c.setValue(std::numeric_limits<double>::infinity()); }, 0},
        {[](CryptInt& c) { c.setValue(std::nan("")); }, 0},
        {[](CryptInt& c) { c.setValue(-4294967297.7); }, -1},
        {[](CryptInt& c) { c.setValue(2147483647); c.inc(); }, std::numeric_limits<int32_t>::min()},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].op(n);
        EXPECT_EQ(n.value(), steps[i].expected) << "step " << i;
    }
    EXPECT_EQ(CryptInt(4294967295u).value(), -1);
}

TEST_F(CryptIntTest, EqualityByValue) {
    CryptInt three(3);
    EXPECT_TRUE(three.isEqualTo(CryptInt(3)));
    EXPECT_FALSE(three.isEqualTo(CryptInt(4)));
    EXPECT_TRUE(three.isEqualTo(3.0));
    // The argument is not cut to an integer first, otherwise 3.5 would equal 3.
    EXPECT_FALSE(three.isEqualTo(3.5));
}

TEST_F(RandomTest, BoundsAndDefaults) {
    std::set<uint32_t> zeroBound;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Random::nextInt(), 0u);
        zeroBound.insert(Random::nextInt(0));
        EXPECT_LT(Random::nextInt(7), 7u);
        const double d = Random::nextDouble(3);
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 3);
        EXPECT_LT(Random::nextDouble(0), 1);
    }
    // A bound of 0 is a special case that yields both 0 and 1, while the default call above gives
    // only 0.
    EXPECT_EQ(zeroBound, (std::set<uint32_t>{0, 1}));
    EXPECT_FALSE(Random::getRandomElement(std::vector<int>{}).has_value());
}

TEST_F(RandomTest, RandomElementsAreDistinctAndNeverLoop) {
    const std::vector<int> three{1, 2, 3};
    // Asking for as many elements as the list holds returns them in their original order.
    EXPECT_EQ(Random::getRandomElements(three, 3), three);
    EXPECT_TRUE(Random::getRandomElements(std::vector<int>{}, 2).empty());
    for (int i = 0; i < 50; ++i) {
        auto two = Random::getRandomElements(three, 2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
    }
    // Fewer distinct values than asked: every distinct value once.
    auto few = Random::getRandomElements(std::vector<int>{7, 7, 7, 8, 8}, 4);
    std::sort(few.begin(), few.end());
    EXPECT_EQ(few, (std::vector<int>{7, 8}));
}

TEST_F(RandomTest, WeightedPickFollowsWeights) {
    struct Item {
        std::string name;
        double weight;
    };
    std::vector<Item> items{{"zero", 0}, {"one", 1}, {"three", 3}};
    std::map<std::string, int> picks;
    for (int i = 0; i < 4000; ++i) picks[Random::measuredRandom(items, [](const Item& it) { return it.weight; })->name]++;
    EXPECT_EQ(picks.count("zero"), 0u);
    // The weights add up to 4, so "three" is due 3/4 of the picks. The tolerance of 0.03 allows
    // 120 picks either way out of 4000.
    EXPECT_NEAR(picks["three"] / 4000.0, 0.75, 0.03);

    auto removed = Random::measuredRandom(items, [](const Item& it) { return it.weight; }, true);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(items.size(), 2u);
    // With a total weight of 0 nothing can be picked, so the result is empty.
    std::vector<Item> weightless{{"a", 0}};
    EXPECT_FALSE(Random::measuredRandom(weightless, [](const Item& it) { return it.weight; }).has_value());
}

TEST_F(RandomTest, ShuffleIsAPermutationAndFollowsTheSeed) {
    std::vector<int> list(20);
    for (int i = 0; i < 20; ++i) list[i] = i;
    auto shuffled = list;
    shuffleList(shuffled);
    // Twenty elements make an unchanged order practically impossible, and the fixed seed keeps the
    // outcome the same on each run.
    EXPECT_NE(shuffled, list);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), list.begin()));

    // The same seed deals the same order.
    runtime::SeededRandom one(7), two(7);
    auto first = list, second = list;
    Random::setSource(&one);
    shuffleList(first);
    Random::setSource(&two);
    shuffleList(second);
    EXPECT_EQ(first, second);
}
