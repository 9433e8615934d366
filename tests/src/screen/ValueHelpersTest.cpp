/*
 * Pins the exact results of small value helpers: time strings, day phases, text and number
 * formatting, names, colours, sizes, JSON and class names. Many tests are tables of input and
 * expected output run through one loop, so a new case is a new row. The last test works on a live
 * text field whose position and format carry over from step to step, so the order of its lines
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/time/DayTime.h"
#include "core/time/TimeUtils.h"
#include "core/utils/ClassName.h"
#include "core/utils/Color.h"
#include "core/utils/MathUtils.h"
#include "core/utils/ObjectUtils.h"
#include "core/utils/Size.h"
#include "screen/utils/TextFieldUtils.h"
#include "core/utils/VStringUtils.h"
#include "vector/TextField.h"

using namespace game;

namespace valuetest {
// The virtual destructor makes the type polymorphic. Without it, typeid through a Card reference
// would give Card instead of BombCard, and the class name checks would fail.
struct Card {
    virtual ~Card() = default;
};
struct BombCard : Card {};
struct Level {
    uint32_t number;
    uint32_t level() const { return number; }
};
}  // namespace valuetest

TEST(TimeUtilsTest, ShortStrings) {
    // Hours appear from 3600 seconds on and do not wrap at a day: 90000 is 25 hours, and 360000
    // needs three digits. 3725 is 3600 + 2 * 60 + 5, so 01:02:05.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "00:00"},         {59, "00:59"},         {307, "05:07"},         {3600, "01:00:00"},
        {3725, "01:02:05"},   {86399, "23:59:59"},   {90000, "25:00:00"},    {360000, "100:00:00"},
    };
    for (const auto& [seconds, expected] : cases) EXPECT_EQ(TimeUtils::getShortStringFromSeconds(seconds), expected);
    // With no hours given, 100 minutes stay minutes and are not carried over into 1:40.
    EXPECT_EQ(TimeUtils::getShortString(0, 100, 5), "100:05");
}

TEST(DayTimeTest, ByLevelNumber) {
    // Many rows sit on both sides of a change: 3 is day and 4 sunset, 6 sunset and 7 night, 8
    // night and 9 day, 17 night and 18 day.
    const std::pair<uint32_t, const char*> cases[] = {{1, "day"},    {3, "day"},     {4, "sunset"}, {6, "sunset"},
                                                     {7, "night"},  {8, "night"},   {9, "day"},    {12, "day"},
                                                     {13, "sunset"}, {17, "night"}, {18, "day"},   {21, "day"}};
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(DayTime::getTimeByLevelId(valuetest::Level{level}), expected) << level;
}

TEST(VStringUtilsTest, PlaceholdersAreFilledEveryTimeAndValuesAreNotReadAgain) {
    // In the third row the value put in for {0} is itself "{1}" and must stay as text, so filling
    // has to be one pass over the original. In the fourth, {2} has no value and is left as
    // written.
    const struct {
        const char* text;
        std::vector<std::string> values;
        const char* expected;
    } cases[] = {
        {"{0} of {1}", {"3", "12"}, "3 of 12"},
        {"{0}, {0}!", {"hey"}, "hey, hey!"},
        {"{0} {1}", {"{1}", "x"}, "{1} x"},
        {"{0} {2}", {"a"}, "a {2}"},
        {"none", {"a"}, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(VStringUtils::fillPlaceholders(c.text, c.values), c.expected) << c.text;
}

TEST(VStringUtilsTest, DelimitersAndCapitals) {
    // The minus sign is not counted as a digit, so -100 gets no delimiter. The smallest int32_t
    // has no positive counterpart in 32 bits, so it shows that the sign is handled without
    // overflow.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},         {999, "999"},          {1000, "1 000"},
        {-100, "-100"},   {-1000, "-1 000"},     {2147483647, "2 147 483 647"},
        {std::numeric_limits<int32_t>::min(), "-2 147 483 648"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(VStringUtils::intToStringWithDelimiters(value), expected);
    EXPECT_EQ(VStringUtils::intToStringWithDelimiters(1234567, ","), "1,234,567");
    EXPECT_EQ(VStringUtils::capitalizeFirstLetter(""), "");
    EXPECT_EQ(VStringUtils::capitalizeFirstLetter("day"), "Day");
    // UTF-8 written as bytes: the first letter takes two bytes, and its capital differs in the
    // second, B4 becoming 94. Changing single bytes as ASCII would leave it as it was.
    EXPECT_EQ(VStringUtils::capitalizeFirstLetter("\xD0\xB4\xD0\xB5\xD0\xBD\xD1\x8C"), "\xD0\x94\xD0\xB5\xD0\xBD\xD1\x8C");
    EXPECT_EQ(VStringUtils::capitalizeFirstLetter("1st"), "1st");
}

TEST(TextFieldUtilsTest, Names) {
    // Spaces around a name are dropped, but a name of nothing but spaces comes back unchanged
    // rather than empty.
    const std::pair<const char*, const char*> firstNames[] = {{"Ann Lee", "Ann"}, {"  Bob  ", "Bob"}, {"", ""},
                                                              {"   ", "   "}};
    for (const auto& [name, expected] : firstNames) EXPECT_EQ(TextFieldUtils::getFirstName(name), expected);
    // The second word shrinks to its initial and a dot, and a third word is dropped. A second word
    // that is one letter already gets no dot. In the last row the initial is a two-byte letter, so
    // cutting after one byte would break the text.
    const std::pair<const char*, const char*> cropped[] = {
        {"Ab Cd Ef", "Ab C."}, {"Ab C", "Ab C"}, {"Single", "Single"}, {"", ""}, {"  Ab   Cd  ", "Ab C."},
        {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F."},
    };
    for (const auto& [name, expected] : cropped) EXPECT_EQ(TextFieldUtils::cropLastName(name), expected);
    EXPECT_EQ(TextFieldUtils::cropLastName("Ann", "Lee"), "Ann L.");
}

TEST(TextFieldUtilsTest, EmbeddedSymbols) {
    EXPECT_TRUE(TextFieldUtils::hasOnlyEmbeddedSymbols("Ann-Marie O'Neil #1 (x) @home \xE2\x84\x96 5"));
    // These letters include both cases of the Cyrillic yo, which Unicode places outside the main
    // run of the alphabet, so a single range check would miss them.
    EXPECT_TRUE(TextFieldUtils::hasOnlyEmbeddedSymbols("\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA \xD1\x91"));
    // Each text holds a character outside the set: an accented Latin letter, a line break, a tab,
    // a Greek letter, a Chinese character and an emoji.
    const char* fallbacks[] = {"Ren\xC3\xA9", "line\nbreak", "tab\t", "\xCE\xB1", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"};
    for (const char* text : fallbacks) EXPECT_FALSE(TextFieldUtils::hasOnlyEmbeddedSymbols(text)) << text;
}

TEST(MathUtilsTest, EqualityAndPowersOfTwo) {
    // The default tolerance ends between 0.000009 and 0.00001. The optional third argument
    // replaces it: a gap of 0.5 is within 1.
    EXPECT_FALSE(areNumbersEqual(1, 1.00001));
    EXPECT_TRUE(areNumbersEqual(1, 1.000009));
    EXPECT_TRUE(areNumbersEqual(1, 1.5, 1));
    // Fractions round up, so 3.5 gives 4, but an excess as small as 0.0000000005 is ignored. Zero
    // and negative values give 1. The last value is 2^32 + 1, whose answer 2^33 needs 64 bits.
    const std::pair<double, uint64_t> cases[] = {{3, 4},           {3.5, 4},           {4, 4},
                                                 {0, 1},           {-7, 1},            {4.0000000005, 4},
                                                 {1025, 2048},     {4294967297.0, 8589934592ull}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(nextPowerOfTwo(value), expected) << value;
}

TEST(ValueTypesTest, SizeColorObjectsAndClassNames) {
    Size size(870, 670);
    EXPECT_EQ(size.toString(), "Size 870 x 670");
    EXPECT_EQ(size.scale(2).addX(0.5).toString(), "Size 1740.5 x 1340");

    EXPECT_EQ(Color::SILVER, 0xC0C0C0u);
    EXPECT_EQ(Color::LIME, 0x00FF00u);
    EXPECT_EQ(Color::getAlpha(0x80FF2010), 0x80u);
    EXPECT_EQ(Color::getGreen(0x80FF2010), 0x20u);
    EXPECT_EQ(Color::rgb(1, 2, 3), 0x010203u);
    EXPECT_EQ(Color::rgb(0, 256, 0), 0x010000u);  // no clipping: spills over
    EXPECT_EQ(Color::argb(0xFF, 0, 0, 0xFF), 0xFF0000FFu);

    const runtime::Json a{{"x", 1}, {"y", {{"deep", true}}}};
    EXPECT_EQ(ObjectUtils::copy(a), a);
    EXPECT_TRUE(ObjectUtils::copy(nullptr).is_null());
    EXPECT_TRUE(ObjectUtils::compare(a, runtime::Json{{"y", {{"deep", true}}}, {"x", 1}}));
    EXPECT_FALSE(ObjectUtils::compare(runtime::Json(1), runtime::Json("1")));
    // The earliest object that has a key wins: x stays 1 and only z comes from the third. The null
    // entry is skipped.
    EXPECT_EQ(ObjectUtils::merge({runtime::Json{{"x", 1}}, nullptr, runtime::Json{{"x", 2}, {"z", 3}}}),
              (runtime::Json{{"x", 1}, {"z", 3}}));

    valuetest::BombCard bomb;
    const valuetest::Card& card = bomb;
    EXPECT_EQ(getQualifiedClassName(card), "valuetest::BombCard");
    EXPECT_EQ(getShortClassName(card), "BombCard");
    EXPECT_EQ(getObjectClass(card), std::type_index(typeid(valuetest::BombCard)));
}

TEST(TextFieldUtilsTest, AlignmentAndFontFallback) {
    vector::TextField field;
    field.setText("one line");
    field.setHeight(100);
    field.setY(10);
    // The alignment checks below mean something only if the text leaves free height, hence the
    // assertion first.
    const float room = field.height() - field.textHeight();
    ASSERT_GT(room, 0);
    TextFieldUtils::verticalAlignCenter(field);
    EXPECT_FLOAT_EQ(field.y(), 10 + std::round(room / 2));
    TextFieldUtils::verticalAlignCenter(field);  // relative: moves again
    EXPECT_FLOAT_EQ(field.y(), 10 + 2 * std::round(room / 2));
    // Alignment adds to the present y, so the position is set back before the bottom case.
    field.setY(0);
    TextFieldUtils::verticalAlignBottom(field);
    EXPECT_FLOAT_EQ(field.y(), std::round(room));

    vector::TextField tall;
    tall.setText("a\nb\nc\nd");
    tall.setMultiline(true);
    tall.setHeight(5);
    tall.setY(3);
    TextFieldUtils::verticalAlignBottom(tall);  // the text does not fit: left alone
    EXPECT_FLOAT_EQ(tall.y(), 3);

    vector::TextFormat format;
    format.size = 20;
    field.setTextFormat(format);
    field.setEmbedFonts(true);
    field.setText("Plain name");
    TextFieldUtils::setFontIfNotEmbedSymbols(field);
    EXPECT_TRUE(field.embedFonts());
    // One symbol outside the embedded set turns embedding off and switches the format to bold
    // Arial, while the size of 20 is kept.
    field.setText("Ren\xC3\xA9");
    TextFieldUtils::setFontIfNotEmbedSymbols(field);
    EXPECT_FALSE(field.embedFonts());
    EXPECT_EQ(field.getTextFormat().font, "Arial");
    EXPECT_TRUE(field.getTextFormat().bold);
    EXPECT_FLOAT_EQ(field.getTextFormat().size, 20);
}
