/*
 * Compares the text that JSONToString builds from JSON values with exact expected strings, over
 * combinations of its two flags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/utils/JSONToString.h"

using game::JSONToString;
using runtime::Json;

TEST(JSONToStringTest, Forms) {
    const Json object{{"b", Json::array({1, "x"})}, {"a", true}};
    struct Case {
        Json value;
        bool quoted, pretty;
        const char* expected;
    };
    // The first flag puts quotes around keys and escapes special characters; without it strings
    // keep their outer quotes but their content goes out as it is. The second flag breaks the line
    // after each comma and indents by depth, so items of the outer object get no tab and those of
    // the inner array one. Large and small numbers switch to exponents: 1e20 is written out and
    // 1e21 is not. Infinity and NaN become null.
    const Case cases[] = {
        {object, false, false, "{a: true,b: [1,\"x\"]}"},
        {object, true, false, "{\"a\": true,\"b\": [1,\"x\"]}"},
        {object, true, true, "{\"a\": true,\n\"b\": [1,\n\t\"x\"]}"},
        {Json::object(), false, false, "{}"},
        {Json::array(), false, false, "[]"},
        {Json::array({nullptr}), false, false, "[null]"},
        {nullptr, false, false, "null"},
        {Json("say \"hi\"\\"), false, false, "\"say \"hi\"\\\""},
        {Json("say \"hi\"\n"), true, false, "\"say \\\"hi\\\"\\n\""},
        {Json{{"k\"", 1}}, true, false, "{\"k\\\"\": 1}"},
        {Json{{"a b", 1}, {"a", 2}}, false, false, "{a b: 1,a: 2}"},  // whole items sort: ' ' < ':'
        {Json(false), false, false, "false"},
        {Json(100), false, false, "100"},
        {Json(-5), false, false, "-5"},
        {Json(100.0), false, false, "100"},
        {Json(0.5), false, false, "0.5"},
        {Json(1.25), false, false, "1.25"},
        {Json(0.1), false, false, "0.1"},
        {Json(1e21), false, false, "1e+21"},
        {Json(1e20), false, false, "100000000000000000000"},
        {Json(1.5e-7), false, false, "1.5e-7"},
        {Json(0.000001), false, false, "0.000001"},
        {Json(-2.5), false, false, "-2.5"},
        {Json(std::numeric_limits<double>::infinity()), false, false, "null"},
        {Json(std::nan("")), true, false, "null"},
        {Json::binary({1, 2}), false, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(JSONToString::convert(c.value, c.quoted, c.pretty), c.expected) << c.expected;
}
