// The story: the dialogs document's faults (each named by island, level and
// message), the default text keys and sides, the ordinals past level 18 and
// the island 1 ending at level 18, the shipped document with its texts in
// both languages; a conversation played through its dialog by taps on the
// bubble (one message a tap, none during an animation, the map's queue going
// on before the dialog fades), and the dialog drawn in English and Russian.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "DialogFixtures.h"
#include "RenderFixture.h"
#include "dialogs/narrative/NarrativeDialog.h"
#include "dialogs/narrative/NarrativeDialogController.h"
#include "dialogs/narrative/NarrativeManager.h"
#include "runtime/Files.h"
#include "runtime/Json.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Builds the manager from the document alone and hands back the message of whatever it throws. An
// empty string means the document was accepted, so a test that wants a refusal must compare
// against a non-empty text.
std::string errorOf(const std::string& document) {
    try {
        NarrativeManager manager(document, nullptr);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Looks a conversation up by its ordinal, (island - 1) * 18 + level: island 8, level 6 gives 7 *
// 18 + 6 = 132. Null comes back both for an ordinal without an entry and for an entry that holds a
// comic. The pointer leads into the manager's own map, so it must not outlive the manager.
const NarrativeManager::Conversation* conversationAt(const NarrativeManager& m, uint32_t island, uint32_t level) {
    const auto it = m.entries().find((island - 1) * 18 + level);
    return it == m.entries().end() ? nullptr : std::get_if<NarrativeManager::Conversation>(&it->second);
}

// Reads the real document from the source tree. A file that can't be read becomes an empty string,
// so a failed read has to be told apart by the caller.
std::string shipped() {
    auto bytes = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content" / "story" / "dialogs.json");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

TEST(NarrativeDocument, AMalformedDocumentNamesTheIslandTheLevelAndTheMessage) {
    // Island and level are echoed as the document spells them, even when the level is no number
    // ("x"), while messages are counted from zero: "message-1" is the second one. The offending
    // JSON is quoted in compact form, and the comparison is exact, so a change of spacing or
    // wording in the errors shows up here.
    const struct {
        const char* document;
        const char* error;
    } rows[] = {
        {R"({"islands": {"2": {"5": {"talk": []}}}})", R"(invalid narrative data 2, 5: {"talk":[]})"},
        {R"({"islands": {"3": {"4": {"chat": [{"char": "girl_happy"}, null]}}}})",
         "invalid narrative data 3, 4 message-1 = null"},
        {R"({"islands": {"7": {"2": {"chat": [{"char": "uncle_angry"}]}}}})",
         "invalid narrative character name 7, 2 message-0 char = uncle_angry"},
        {R"({"islands": {"7": {"x": {"chat": []}}}})", R"(invalid narrative data 7, x: {"chat":[]})"},
        {R"({"chapters": {}})", R"(invalid narrative data: no "islands" object)"},
    };
    for (const auto& row : rows) EXPECT_EQ(errorOf(row.document), row.error) << row.document;
    // Too many messages in one conversation is a broken document too.
    runtime::Json chat = runtime::Json::array();
    // The conversation is one repeated, otherwise valid message, so its length of 51 is the sole
    // reason to refuse it.
    for (int i = 0; i < 51; ++i) chat.push_back({{"char", "girl_happy"}});
    EXPECT_NE(errorOf(runtime::Json{{"islands", {{"1", {{"3", {{"chat", chat}}}}}}}}.dump()), "");
    // The name is checked by the message's own constructor, so a message made without a document
    // can't carry an unknown character either.
    EXPECT_THROW(NarrativeMessage("uncle_angry", "k", true), std::invalid_argument);
}

TEST(NarrativeDocument, MessagesTakeTheirDefaultKeysAndSidesAndOrdinalsRunPastLevelEighteen) {
    // Each entry picks one case: a lone message, a conversation of three with mixed sides and an
    // own key, a chat on level 1-18, and a level number above 18 with an empty text.
    NarrativeManager manager(R"({"islands": {
        "8": {"1": {"chat": [{"char": "grandpa_neutral", "from": "right"}]},
              "6": {"chat": [{"char": "girl_worried", "from": "left"}, {"char": "grandpa_happy", "from": "Right"},
                             {"char": "girl_happy", "text": "my_own_key"}]}},
        "1": {"18": {"chat": [{"char": "girl_happy"}]}},
        "13": {"21": {"chat": [{"char": "girl_purposeful", "text": ""}]}}}})",
                             nullptr);
    const auto* one = conversationAt(manager, 8, 1);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    // Suffixes appear from two messages up and count from 1, unlike the error texts, which count
    // messages from 0.
    EXPECT_EQ((*one)[0].text(), "story_dialogs_8_1") << "one message: no suffix";
    EXPECT_FALSE((*one)[0].left());
    const auto* three = conversationAt(manager, 8, 6);
    ASSERT_TRUE(three);
    ASSERT_EQ(three->size(), 3u);
    EXPECT_EQ((*three)[0].text(), "story_dialogs_8_6_1");
    EXPECT_EQ((*three)[1].text(), "story_dialogs_8_6_2");
    EXPECT_EQ((*three)[2].text(), "my_own_key");
    EXPECT_TRUE((*three)[0].left()) << "\"left\"";
    // The side is matched by exact spelling: "right" moves a speaker to the right, and any other
    // value tried here, or none, leaves him on the left.
    EXPECT_TRUE((*three)[1].left()) << "\"Right\" is not \"right\"";
    EXPECT_TRUE((*three)[2].left()) << "no side";
    // A pose is not simply the character's name: grandpa_happy is drawn with grandpa_happy2, while
    // girl_worried keeps its own name.
    EXPECT_EQ((*three)[1].pose(), "grandpa_happy2");
    EXPECT_EQ((*three)[0].pose(), "girl_worried");
    // Island 13, level 21 lands on island 14, level 3, with its key as written.
    const auto* late = conversationAt(manager, 14, 3);
    // Both spellings meet in one ordinal: 12 * 18 + 21 = 237 and 13 * 18 + 3 = 237. A document
    // that filled both places would have two entries competing for the same slot.
    ASSERT_TRUE(late);
    // The document gives this message an empty text, which counts as no text and falls back to the
    // default key. The key is built from the numbers as written, not from the ordinal.
    EXPECT_EQ((*late)[0].text(), "story_dialogs_13_21");
    // Level 1-18 is the island 1 ending comic, whatever the document says.
    const auto& ending = manager.entries().at(18);
    // The document above puts a chat on island 1, level 18, which is ordinal 0 * 18 + 18 = 18, and
    // the comic still takes the place.
    ASSERT_TRUE(std::holds_alternative<NarrativeManager::Comics>(ending));
    EXPECT_EQ(std::get<NarrativeManager::Comics>(ending).resource, "island_1_ending");
    EXPECT_EQ(NarrativeManager::resources(), std::vector<std::string>{"island_1_ending"});
}

TEST(NarrativeDocument, TheShippedConversationsHaveTheirTextsInBothLanguages) {
    const std::string document = shipped();
    // Stops here when the file is missing, so that the failure doesn't turn up as a parse error
    // inside the manager.
    ASSERT_FALSE(document.empty());
    NarrativeManager manager(document, nullptr);
    auto table = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content" / "strings" / "strings.json");
    ASSERT_TRUE(table);
    const runtime::Json strings = runtime::Json::parse(std::string(table->begin(), table->end()))["loc"];
    int conversations = 0, twoMessages = 0;
    std::set<uint32_t> rightIslands;
    for (const auto& [ordinal, entry] : manager.entries()) {
        const auto* chat = std::get_if<NarrativeManager::Conversation>(&entry);
        // Comics share the map with the conversations and have no message texts, so they are
        // passed over and not counted.
        if (!chat) continue;
        ++conversations;
        twoMessages += chat->size() == 2;
        for (const NarrativeMessage& m : *chat) {
            // This has to end the test on failure, because the lines below index the constant
            // table with the same key.
            ASSERT_TRUE(strings.contains(m.text())) << m.text();
            EXPECT_FALSE(strings[m.text()].value("en", "").empty()) << m.text();
            EXPECT_FALSE(strings[m.text()].value("ru", "").empty()) << m.text();
            // The island is read back from the key: "story_dialogs_8_6_1" loses its prefix and
            // stoi stops at the underscore, giving 8. This relies on every right-hand message of
            // the shipped document using a default key; an own key would make substr or stoi
            // throw, or yield a wrong island.
            if (!m.left()) rightIslands.insert(std::stoi(m.text().substr(std::string("story_dialogs_").size())));
        }
    }
    // These totals are tied to the shipped document, so adding or removing a conversation means
    // changing them too.
    EXPECT_EQ(conversations, 53);
    EXPECT_EQ(twoMessages, 6);
    EXPECT_EQ(rightIslands, std::set<uint32_t>{8}) << "speakers stand on the right on island 8 only";
    // The loop above reaches just the keys that messages carry. These are asked for by name, so
    // renaming one fails here even when the document is renamed along with it.
    for (const char* key : {"story_dialogs_continue_btn", "story_dialogs_2_5", "story_dialogs_6_12_1", "story_dialogs_6_12_2"})
        EXPECT_TRUE(strings.contains(key)) << key;
}

namespace {

class NarrativeDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override {
        dialogtest::DialogTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this line the
        // archive would be decoded for a test that is already skipped.
        if (IsSkipped()) return;
        ASSERT_EQ(dialogtest::decodeArchive("story_dialog_"), "");
    }
    // Null means either that no dialog is open or that the current one is of another kind.
    std::shared_ptr<NarrativeDialog> shownDialog() { return std::dynamic_pointer_cast<NarrativeDialog>(lm.currentDialog()); }
};

}  // namespace

TEST_F(NarrativeDialogTest, AConversationMovesOnOneMessageATapAndTheQueueGoesOnBeforeTheDialogFades) {
    NarrativeManager manager(shipped(), &lm);
    int continued = 0;
    bool dialogOpenAtContinuation = false;
    manager.onLevelPassed(LevelId(8, 6), [&] {
        ++continued;
        // Notes the state at the very moment the callback runs; looking after the call would be
        // too late to tell whether the queue went on before the dialog left.
        dialogOpenAtContinuation = lm.currentDialog() != nullptr;
    });
    auto dialog = shownDialog();
    ASSERT_TRUE(dialog) << "the dialog opens at once over the map";
    EXPECT_EQ(dialog->name(), "NarrativeDialog");
    EXPECT_EQ(dialog->layout(), NarrativeDialog::LAYOUT_LEFT);
    EXPECT_EQ(dialog->messageView()->text(), loc("story_dialogs_8_6_1"));
    EXPECT_EQ(dialog->characterView()->person(), "girl_worried");
    // A second conversation while this one runs changes nothing.
    int other = 0;
    // The second request is dropped, not queued: its callback is still uncalled at the end, when
    // the first conversation is long over.
    manager.onLevelPassed(LevelId(1, 2), [&] { ++other; });
    EXPECT_EQ(shownDialog(), dialog);

    // This one base is tapped through the whole conversation, so changing the message must keep
    // the bubble's object and replace just its text.
    display::DisplayObject* base = dialog->messageView()->target()->getChildByName("base").get();
    tap(base);  // the bubble is still coming in
    advance(0.05);
    EXPECT_EQ(dialog->messageView()->text(), loc("story_dialogs_8_6_1")) << "a tap during the animation does nothing";
    advance(1);
    // Once the bubble has arrived a tap counts again. Without this wait the next tap would be
    // swallowed like the one above.
    ASSERT_TRUE(dialog->messageView()->allowContinue());
    tap(base);
    // The second tap falls into the change of message started by the first. Were it counted, the
    // conversation of two messages would end here and the second text would never be seen.
    tap(base);
    advance(1);
    EXPECT_EQ(dialog->messageView()->text(), loc("story_dialogs_8_6_2")) << "one tap, one message";
    EXPECT_EQ(dialog->layout(), NarrativeDialog::LAYOUT_RIGHT) << "the grandfather speaks from the right";
    EXPECT_EQ(dialog->characterView()->person(), "grandpa_thoughtful");
    EXPECT_EQ(continued, 0);
    tap(base);
    // Half a second is enough for the callback to have run; the dialog itself gets another second
    // to disappear.
    advance(0.5);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(dialogOpenAtContinuation) << "the queue goes on before the dialog fades out";
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    EXPECT_EQ(other, 0);
    // A back key after the end must not run the callback a second time.
    pressBack();
    EXPECT_EQ(continued, 1);

    // Without conversations, or at a level without a story, the queue goes on at once.
    manager.dialogsEnabled = false;
    manager.onLevelPassed(LevelId(1, 2), [&] { ++continued; });
    manager.onLevelPassed(LevelId(1, 3), [&] { ++continued; });
    // The count goes from 1 to 3 with no time passing, so the callback runs inside onLevelPassed
    // itself.
    EXPECT_EQ(continued, 3);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

TEST_F(NarrativeDialogTest, TheBackKeyAndTheShadeDoNotEndAConversation) {
    NarrativeManager manager(shipped(), &lm);
    int continued = 0;
    manager.onLevelPassed(LevelId(1, 2), [&] { ++continued; });
    advance(1);
    auto dialog = shownDialog();
    ASSERT_TRUE(dialog);
    pressBack();
    // The corner lies far from the bubble, so this tap lands on the shade.
    tapAt(5, 5);
    advance(1);
    EXPECT_EQ(shownDialog(), dialog);
    EXPECT_EQ(continued, 0);
    // The conversation at 1-2 has a single message, so one tap on the bubble is also the end of
    // it.
    tap(dialog->messageView()->target()->getChildByName("base").get());
    advance(1.5);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

namespace {

class NarrativeRenderTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        rendertest::RenderFixture::SetUp();
        ASSERT_EQ(dialogtest::decodeArchive("story_dialog_"), "");
        showBackdrop();
    }
};

}  // namespace

TEST_F(NarrativeRenderTest, TheConversationIsDrawnWithItsSpeakerAndBubbleInBothLanguages) {
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        SCOPED_TRACE(locale->code());
        // The language is switched before the dialog is made, and loc() below reads from the same
        // setting, so the expected text follows the language of the pass.
        dialogtest::Content::instance().useLocale(*locale);
        NarrativeManager manager(shipped(), lm.get());
        // No continuation is given, so ending the conversation has to cope with an empty callback.
        manager.onLevelPassed(LevelId(1, 2), nullptr);
        settle();
        auto dialog = std::dynamic_pointer_cast<NarrativeDialog>(lm->currentDialog());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->messageView()->text(), loc("story_dialogs_1_2"));
        const display::Bitmap shot = shoot("narrative_dialog_" + locale->code());
        // The bubble: a light cream plate right of the middle; the speaker on the left.
        auto* base = dialog->messageView()->target()->getChildByName("base").get();
        // With nullptr the bounds come in the coordinates of the shot, so they serve directly as
        // pixel positions.
        const display::Rectangle bubble = base->getBounds(nullptr);
        int cream = 0, dark = 0;
        // Nine samples run from 10% to 90% of the bubble's width at 70% of its height. Five must
        // be cream, which leaves room for up to four to fall on lettering or an edge.
        for (int i = 1; i < 10; ++i) {
            const uint32_t p = shot.getPixel(int(bubble.x + bubble.width * i / 10), int(bubble.y + bubble.height * 0.7));
            cream += rendertest::lightness(p) > 600;
            dark += rendertest::lightness(p) < 250;
        }
        EXPECT_GE(cream, 5) << "the bubble is drawn";
        EXPECT_GE(dark + cream, 5);
        const display::Rectangle speaker = dialog->characterView()->target()->getBounds(nullptr);
        EXPECT_LT(speaker.x + speaker.width / 2, bubble.x) << "the speaker stands left of the bubble";
        // One pixel, at half the speaker's width and 35% down, stands for the face. A change of
        // pose or art that moves the face can therefore fail this check.
        const uint32_t face = shot.getPixel(int(speaker.x + speaker.width / 2), int(speaker.y + speaker.height * 0.35));
        EXPECT_GT(rendertest::red(face), rendertest::blue(face) + 40) << std::hex << face << ": a face, skin-coloured";
        // Ends the conversation from code so that the next language starts with no dialog open; a
        // conversation still running would make the manager's next one fail to show.
        dialog->complete();
        settle();
    }
}
