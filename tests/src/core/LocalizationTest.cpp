/*
 * Checks the localization chain: LocProvider reads the table, Localization holds the current
 * provider, locale and listeners as static state, and LocalizationService picks the start locale
 * and saves a switch. Most tests build a small table in memory and reset the static state
 * afterwards. Missing texts are expected to give an empty string and a log entry instead of an
 * error, so several tests read the newest log line right after the call. The last test reads the
 * strings that ship with the game.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/localization/Localization.h"
#include "core/localization/LocalizationService.h"
#include "core/logger/Logger.h"
#include "core/notifications/NotificationCenter.h"
#include "runtime/Files.h"

using namespace game;
using runtime::Json;

namespace {
std::string lastLog() { return Logger::instance().lastLogs(1).at(0); }

// The entries are uneven on purpose: "xx" is no known code, "only_en" lacks Russian, and "forms"
// is a list in English but a single text in Russian. The coin entries end in the suffixes 1, 2 and
// 5 that the plural rule produces.
const char* TABLE = R"({"loc": {
    "lang": {"en": "en", "ru": "ru", "xx": "xx"},
    "zendesk": {"en": "en-us", "ru": "ru"},
    "hello": {"en": "hello", "ru": "привет"},
    "only_en": {"en": "english"},
    "forms": {"en": ["zero", "one"], "ru": "одна"},
    "coin_num_1": {"en": "coin", "ru": "монета"},
    "coin_num_2": {"en": "coins", "ru": "монеты"},
    "coin_num_5": {"en": "coins!", "ru": "монет"}
}})";

struct MemorySave : ISaveManager {
    // The map is shared so that it survives the save object, which the service owns. A test keeps
    // a second reference to inspect it, or hands it to the next save to imitate a restart.
    std::shared_ptr<std::map<std::string, Json>> data = std::make_shared<std::map<std::string, Json>>();
    bool isPropertyExists(const std::string& k) const override { return data->count(k) != 0; }
    std::optional<Json> read(const std::string& k) const override {
        auto it = data->find(k);
        return it == data->end() ? std::nullopt : std::optional<Json>(it->second);
    }
    void write(const std::string& k, Json v) override { (*data)[k] = std::move(v); }
};

struct Counter : ILocalizedComponent {
    int updates = 0;
    void localizationUpdate() override { ++updates; }
};

class LocalizationTest : public ::testing::Test {
protected:
    std::shared_ptr<LocProvider> table = std::make_shared<LocProvider>(TABLE, "table.json");
    // The locale, the provider and the listeners are static and would otherwise carry over into
    // the next test.
    void TearDown() override { Localization::reset(); }
};
}  // namespace

TEST(VLocale, CodesNormaliseAndOnlySynonymsCarryARegion) {
    struct Case {
        const char* text;
        const VLocale* locale;
    };
    // Case and the choice of - or _ do not matter to fromString, and an unknown code gives a null
    // pointer. A region is accepted only where it is a listed synonym, so es-mx and es-es resolve
    // but es-ar and en-us do not.
    for (const Case& c : {Case{"ru", &VLocale::RU}, Case{"EN", &VLocale::EN}, Case{"ES_MX", &VLocale::ES_MX},
                          Case{"es-mx", &VLocale::ES_MX}, Case{"es-es", &VLocale::ES}, Case{"es_ES", &VLocale::ES},
                          Case{"es-ar", nullptr}, Case{"en-us", nullptr}, Case{"pt", &VLocale::PT},
                          Case{"zh-CN", nullptr}, Case{"", nullptr}})
        EXPECT_EQ(VLocale::fromString(c.text), c.locale) << c.text;
    EXPECT_TRUE(VLocale::isLocaleSupported("es-mx"));
    // Unlike fromString, this check does not normalise the code first.
    EXPECT_FALSE(VLocale::isLocaleSupported("ES"));
    EXPECT_EQ(VLocale::RU.toString(), "ru");
}

TEST(Localization, PluralFormsForSimpleAndComplexLocales) {
    struct Case {
        double num;
        const char* en;
        const char* ru;
    };
    // English uses suffix 1 for 1 and -1 and suffix 2 for the rest. Russian looks at the last
    // digits: 21 ends in 1 and gives 1, 22 gives 2, but 11 to 14 give 5. The last two digits
    // decide that exception, so 111 gives 5 while 101 gives 1. The sign is ignored, and the
    // fraction 1.5 takes 2 in both.
    for (const Case& c : {Case{1, "1", "1"}, Case{-1, "1", "1"}, Case{0, "2", "5"}, Case{-2, "2", "2"},
                          Case{2, "2", "2"}, Case{4, "2", "2"}, Case{5, "2", "5"}, Case{10, "2", "5"},
                          Case{11, "2", "5"}, Case{12, "2", "5"}, Case{14, "2", "5"}, Case{20, "2", "5"},
                          Case{21, "2", "1"}, Case{22, "2", "2"}, Case{101, "2", "1"}, Case{104, "2", "2"},
                          Case{111, "2", "5"}, Case{114, "2", "5"}, Case{1001, "2", "1"}, Case{1.5, "2", "2"}}) {
        EXPECT_STREQ(Localization::pluralSuffix(c.num, VLocale::EN), c.en) << c.num;
        EXPECT_STREQ(Localization::pluralSuffix(c.num, VLocale::RU), c.ru) << c.num;
    }
}

TEST_F(LocalizationTest, LookupsInTheCurrentLocale) {
    Localization::init(table, VLocale::RU);
    EXPECT_EQ(table->supportedCodes(), (std::vector<std::string>{"en", "ru"}));  // "xx" is no known locale
    EXPECT_EQ(loc("hello"), "привет");
    EXPECT_EQ(loc("hello", true), "Привет");
    // The number only selects the id: 21 gives the suffix 1 and so the text of coin_num_1.
    EXPECT_EQ(locNum(21, "coin_num_"), "монета");
    EXPECT_EQ(locNum(12, "coin_num_", true), "Монет");
    // There is no fallback to the English text; the result is empty and the gap is logged.
    EXPECT_EQ(loc("only_en"), "");
    EXPECT_NE(lastLog().find("No localization text for id: only_en, locale: ru"), std::string::npos) << lastLog();
    EXPECT_EQ(Localization::getTextForm("forms", 7), "одна");  // a text whatever the form

    Localization::setLocale(VLocale::EN);
    // English never asks for the suffix 5, so the differing text "coins!" must not appear here.
    EXPECT_EQ(locNum(0, "coin_num_"), "coins");
    EXPECT_EQ(Localization::getTextForm("forms", 0), "zero");
    EXPECT_EQ(Localization::getTextForm("forms", 9), "one");  // past the end: the last form
    EXPECT_EQ(Localization::getTextForm("nothing", 3), "");
    EXPECT_NE(lastLog().find("No localization text for id: nothing, form: 3"), std::string::npos) << lastLog();
}

TEST_F(LocalizationTest, ListenersHearEverySetLocaleAndAnUnsupportedOneChangesNothing) {
    Localization::init(table, VLocale::EN);
    Counter a, b;
    Localization::addListener(&a);
    // A listener added twice is held once: it gets one update below, and one removal is enough.
    Localization::addListener(&a);
    Localization::addListener(&b);
    Localization::setLocale(VLocale::EN);  // the same locale again still notifies
    EXPECT_EQ(a.updates, 1);
    Localization::removeListener(&a);
    try {
        // VLocale::DE is a known locale, but the table has no such language, so the switch fails
        // and no listener is told.
        Localization::setLocale(VLocale::DE);
        FAIL() << "no error";
    } catch (const LocaleNotSupportedError& e) {
        EXPECT_EQ(e.errorID(), 1413);
        EXPECT_STREQ(e.what(), "VLocale is not supported - de");
    }
    Localization::setLocale(VLocale::RU);
    EXPECT_EQ(&Localization::locale(), &VLocale::RU);
    EXPECT_EQ(a.updates, 1);
    // One update came from the repeated English and one from Russian; the failed switch added
    // none.
    EXPECT_EQ(b.updates, 2);
    // The listener is a local object registered by address, so it must be removed before it goes
    // out of scope.
    Localization::removeListener(&b);
}

TEST_F(LocalizationTest, TheStartLocaleFallsBackWithoutFailing) {
    struct Case {
        const char* saved;  // null: nothing saved
        const char* system;
        const VLocale* expected;
    };
    // The saved language comes first, then the system's, then English, and each counts only if the
    // table supports it. With "de" saved and "ru" from the system, German is missing from the
    // table and Russian is taken. Unknown codes such as "garbage" or "zz" are passed over in the
    // same way.
    for (const Case& c : {Case{nullptr, "ru", &VLocale::RU}, Case{nullptr, "de", &VLocale::EN},
                          Case{nullptr, "zz", &VLocale::EN}, Case{nullptr, "en-gb", &VLocale::EN},
                          Case{"ru", "en", &VLocale::RU}, Case{"de", "ru", &VLocale::RU},
                          Case{"garbage", "en", &VLocale::EN}, Case{nullptr, "pt", &VLocale::EN}}) {
        // The copy gives the call a string to point to; a null pointer, not an empty text, says
        // that nothing was saved.
        const std::string saved = c.saved ? c.saved : "";
        EXPECT_EQ(&LocalizationService::chooseStartLocale(*table, c.saved ? &saved : nullptr, c.system), c.expected)
            << (c.saved ? c.saved : "-") << " / " << c.system;
    }
    // Portuguese becomes Spanish where the table has it.
    LocProvider spanish(R"({"loc": {"lang": {"es": "es"}}})", "es.json");
    EXPECT_EQ(&LocalizationService::chooseStartLocale(spanish, nullptr, "pt"), &VLocale::ES);
    // No English either: the table's first locale.
    EXPECT_EQ(&LocalizationService::chooseStartLocale(spanish, nullptr, "ru"), &VLocale::ES);
}

TEST_F(LocalizationTest, TheServiceRemembersTheSwitchedLanguage) {
    auto save = std::make_unique<MemorySave>();
    // Taken before the save moves into the service, as the test cannot reach it afterwards.
    auto data = save->data;
    {
        LocalizationService service(table, std::move(save), "en");
        EXPECT_EQ(&Localization::locale(), &VLocale::EN);
        // The service is not called directly; it must have subscribed to this notification when it
        // was created.
        NotificationCenter::post(CommonHUDNotifications::LANGUAGE_SWITCH, &VLocale::RU);
        EXPECT_EQ(&Localization::locale(), &VLocale::RU);
        EXPECT_EQ(data->at(LocalizationService::CURRENT_LANGUAGE), "ru");
        EXPECT_THROW(service.switchLanguage(VLocale::DE), LocaleNotSupportedError);
        // The failed switch must not reach the save, or the next start would read a language the
        // table cannot serve.
        EXPECT_EQ(data->at(LocalizationService::CURRENT_LANGUAGE), "ru");
    }
    auto again = std::make_unique<MemorySave>();
    again->data = data;
    // The system language is English, so Russian can only come from the saved value.
    LocalizationService restarted(table, std::move(again), "en");
    EXPECT_EQ(&Localization::locale(), &VLocale::RU);
}

// The table is read straight from the parser's events: it holds what the
// document holds, a key written twice keeps its last value, and whatever is
// not a text (a number, an object, a list item that is no text) reads as none.
TEST(LocProvider, ReadsTheTextsTheDocumentHolds) {
    // Only "loc" directly under the root counts, so those inside "x" and "after" must add nothing.
    // The second "twice" replaces the first, and within it the second "en" wins, which gives
    // "last". The later plain text for "gone" takes away the entry read before it.
    const LocProvider table(R"({"x": {"loc": 1}, "loc": {
        "lang": {"ru": "ru", "en": "en", "zz": "zz"},
        "twice": {"en": "first"}, "twice": {"en": "second", "en": "last"},
        "gone": {"en": "kept?"}, "gone": "no entry",
        "plain": "no entry", "odd": {"en": 5, "ru": {"en": "inner"}},
        "forms": {"en": ["a", 3, ["b"], {"c": "d"}, "e"], "ru": []}},
        "after": [1, {"loc": {"twice": {"en": "not this"}}}]})",
                            "table.json");
    // The codes come back as en, ru although the table names ru first, and the unknown "zz" is
    // left out.
    EXPECT_EQ(table.supportedCodes(), (std::vector<std::string>{"en", "ru"}));
    EXPECT_EQ(table.getText("twice", false, VLocale::EN), "last");
    EXPECT_EQ(table.getText("twice", true, VLocale::EN), "Last");
    for (const char* id : {"gone", "plain", "odd", "missing"}) {
        EXPECT_EQ(table.getText(id, false, VLocale::EN), "") << id;
        EXPECT_EQ(table.getTextForm(id, 0, VLocale::EN), "") << id;
    }
    EXPECT_EQ(table.getText("odd", false, VLocale::RU), "");
    EXPECT_EQ(table.getText("forms", false, VLocale::EN), "") << "a list is no single text";
    // List items that are no text read as empty but keep their place, so "e" stays at index 4. Any
    // index past the end, such as 9, takes the last item.
    const std::vector<std::pair<unsigned, std::string>> forms{{0, "a"}, {1, ""}, {2, ""}, {3, ""}, {4, "e"}, {9, "e"}};
    for (const auto& [form, text] : forms) EXPECT_EQ(table.getTextForm("forms", form, VLocale::EN), text) << form;
    EXPECT_EQ(table.getTextForm("forms", 0, VLocale::RU), "") << "an empty list holds no form";
    EXPECT_EQ(table.getTextForm("twice", 3, VLocale::EN), "last") << "a text whatever the form";

    const LocProvider noLoc(R"({"x": {"loc": {"a": {"en": "b"}}}, "loc": [1]})", "table.json");
    // Here "loc" is an array, which counts as missing, and the message carries the table's name
    // and position.
    EXPECT_NE(lastLog().find("table.json:1:1: no \"loc\" object at the root"), std::string::npos) << lastLog();
    EXPECT_TRUE(noLoc.supportedCodes().empty());
    EXPECT_EQ(noLoc.getText("a", false, VLocale::EN), "");
}

TEST_F(LocalizationTest, ABrokenTableIsReportedAndStartUpStillSucceeds) {
    const std::pair<std::string, std::string> tables[] = {
        {"{\"loc\": {\n  \"a\": {\"en\": \"x\",}\n}}", "strings.json:2:"},
        {"{\"loc\": {\"a\": {\"en\": \"x\"}},\n \"x\": 1e999}", "strings.json:2:"},
        {"{\"loc\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "nesting deeper"},
    };
    for (const auto& [text, says] : tables) {
        auto broken = std::make_shared<LocProvider>(text, "strings.json");
        // The log is read before the service is created, since that may add entries of its own.
        EXPECT_NE(lastLog().find(says), std::string::npos) << lastLog();
        LocalizationService service(broken, std::make_unique<MemorySave>(), "ru");
        EXPECT_EQ(&Localization::locale(), &VLocale::EN);
        // In the second table the entry "a" is complete before the error, yet it is not served: a
        // broken table counts as empty as a whole. That also explains the English locale although
        // the system asks for Russian.
        EXPECT_EQ(loc("a"), "");
    }
}

namespace {
struct Node : IClassicDisplayNode {
    Kind k;
    std::string name;
    std::vector<Node*> kids;
    bool clip = false;
    // The text starts as "unset" so that a field set to an empty text can be told from one never
    // touched.
    std::string text = "unset", frame;
    Node(Kind k, std::string name, std::vector<Node*> kids = {}) : k(k), name(std::move(name)), kids(std::move(kids)) {}
    Kind kind() const override { return k; }
    std::string instanceName() const override { return name; }
    std::vector<IClassicDisplayNode*> children() override { return {kids.begin(), kids.end()}; }
    // The same nodes serve as children and as button states; the kind of the node decides which
    // list the walk uses.
    std::vector<IClassicDisplayNode*> buttonStates() override { return {kids.begin(), kids.end()}; }
    bool isTimelineClip() const override { return clip; }
    void gotoAndStop(const std::string& label) override { frame = label; }
    void setText(const std::string& t) override { text = t; }
};
}  // namespace

TEST_F(LocalizationTest, TranslateResourcesFillsNamedFieldsAndClips) {
    Localization::init(table, VLocale::RU);
    Node up(Node::Kind::TextField, "tf__hello"), over(Node::Kind::TextField, "tf__only_en");
    // The null among the states stands for a state without content and must be skipped.
    Node button(Node::Kind::SimpleButton, "btn", {&up, nullptr, &over});
    // The second node has a name with a text id but is no text field, so its name alone must not
    // get it translated.
    Node plain(Node::Kind::TextField, "caption"), other(Node::Kind::Other, "tf__hello");
    Node flag(Node::Kind::Container, "mc__flag"), box(Node::Kind::Container, "mc__box");
    flag.clip = true;
    Node root(Node::Kind::Container, "root", {&button, &plain, &other, &flag, &box});
    Localization::translateResources(&root);
    // A null root is accepted and does nothing.
    Localization::translateResources(nullptr);
    EXPECT_EQ(up.text, "привет");
    EXPECT_EQ(over.text, "");  // no Russian text: empty, with the warning
    EXPECT_EQ(plain.text, "unset");
    EXPECT_EQ(other.text, "unset");
    // A timeline clip is not given a text but moved to the frame labelled with the locale code.
    EXPECT_EQ(flag.frame, "ru");
    EXPECT_EQ(box.frame, "");  // not a timeline clip
}

TEST(TextIds, TheIdBetweenMarkers) {
    EXPECT_EQ(Localization::textIdOfName("tf__game_more_cards_free_desc"), "game_more_cards_free_desc");
    // The id starts after the first tf__ and ends at the next one, or at the end of the name, so a
    // trailing number can keep names distinct. A name without the marker gives an empty id.
    EXPECT_EQ(Localization::textIdOfName("label_tf__titletf__2"), "title");
    EXPECT_EQ(Localization::textIdOfName("plain"), "");
}

TEST(Capitalize, FirstLetterOnly) {
    // The first letter may take more than one byte in UTF-8, as é and ё do, so raising only the
    // first byte would not work. A digit or an empty text stays as it is.
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"a", "A"}, {"éa", "Éa"}, {"ёлка", "Ёлка"}, {"şeker", "Şeker"}, {"1abc", "1abc"}, {"Ok", "Ok"}})
        EXPECT_EQ(BaseLocProvider::capitalizeFirstLetter(in), out) << in;
}

TEST(PackedStrings, EveryEntryHasEnglishAndRussian) {
    const auto bytes = runtime::Files::readFile(std::string(VELKARO_SOURCE_DIR) + "/" + LocProvider::PACKED_PATH);
    // Everything below reads the content, so the test stops here if the file cannot be read.
    ASSERT_TRUE(bytes);
    const Json table = Json::parse(runtime::toString(*bytes));
    for (const auto& [id, entry] : table["loc"].items()) {
        // Checked for each entry because a missing language would show an empty text in the game.
        EXPECT_TRUE(entry.contains("en") && entry.contains("ru")) << id;
    }
    // These ids must be present by name; the loop above would not notice an entry that is gone
    // altogether.
    for (const char* id : {"lang", "zendesk", "connection_aborted_title", "connection_aborted_desc",
                           "connection_aborted_btn_label", "error_title", "connection_error_desc",
                           "loading_error_desc", "level_request_error"})
        EXPECT_TRUE(table["loc"].contains(id)) << id;
    LocProvider packed;  // as the game reads it, from the install folder
    // The comparison is exact, so adding a known language to the table means updating it here.
    EXPECT_EQ(packed.supportedCodes(), (std::vector<std::string>{"en", "ru"}));
    EXPECT_EQ(packed.getText("zendesk", false, VLocale::RU), "ru");
}
