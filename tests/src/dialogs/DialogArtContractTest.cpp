// A dialog whose art lacks a part it needs says which part and which art file,
// through the art's contract, instead of showing with the part silently left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "DialogFixtures.h"
#include "anim/ZipWriter.h"
#include "dialogs/free_pack/PickAPrizeDialog.h"
#include "dialogs/inbox/InboxDialog.h"
#include "dialogs/market/MarketDialog.h"
#include "dialogs/no_turns/NoTurnsDialog.h"
#include "dialogs/sale/SaleDialogs.h"
#include "dialogs/settings/SettingsDialog.h"
#include "dialogs/start_level/StartLevelDialog.h"
#include "runtime/ZipArchive.h"
#include "screen/display/ArtContract.h"

namespace {

using namespace dialogtest;

// The generated archive `prefix` with every `from` in its animation file
// spelt `to` (of the same length, so the file still reads): a renamed part.
runtime::Bytes damaged(const std::string& prefix, const std::string& from, const std::string& to) {
    EXPECT_EQ(from.size(), to.size());
    const fs::path path = generated(prefix, ".zip");
    auto bytes = runtime::Files::readFile(path);
    if (!bytes) {
        ADD_FAILURE() << "no generated archive " << prefix;
        return {};
    }
    runtime::ZipArchive archive(*bytes);
    anim::ZipWriter writer;
    int renamed = 0;
    for (std::size_t i = 0; i < archive.entries().size(); ++i) {
        const auto& entry = archive.entries()[i];
        if (entry.folder) continue;
        runtime::Bytes content = archive.read(i, 64u << 20);
        if (entry.name.size() > 5 && entry.name.compare(entry.name.size() - 5, 5, ".anim") == 0)
            for (auto at = std::search(content.begin(), content.end(), from.begin(), from.end()); at != content.end();
                 at = std::search(at + 1, content.end(), from.begin(), from.end())) {
                std::copy(to.begin(), to.end(), at);
                ++renamed;
            }
        writer.add(entry.name, std::move(content));
    }
    EXPECT_GT(renamed, 0) << "the art of " << prefix << " has no " << from;
    auto out = writer.finish();
    return runtime::Bytes(out.begin(), out.end());
}

std::string decodeBytes(runtime::Bytes bytes, const std::string& name) {
    std::string error;
    bool ok = false;
    GafDecoder::decodeZip(
        std::make_shared<runtime::Bytes>(std::move(bytes)), [&] { ok = true; },
        [&](const std::string& m) { error = m; }, false, &GafStorage::instance(), name);
    return ok ? std::string() : (error.empty() ? "not decoded" : error);
}

class DialogArtContract : public DialogTest {
protected:
    void TearDown() override {
        // The damaged clips go: the generated art is registered again for the other tests.
        for (const std::string& prefix : restore) EXPECT_EQ(decodeArchive(prefix), "") << prefix;
        ArtContract::reset();
    }
    std::vector<std::string> restore;
};

TEST_F(DialogArtContract, ADialogMissingAPartItNeedsNamesThePartAndTheArtFile) {
    struct Case {
        const char* dialog;
        const char* archive;   // the generated archive's prefix
        std::string from, to;  // the part's name, and the name the damaged file gives it
        std::string part;      // the part the dialog looks for
        std::string file;      // the art file's name in the report
        std::function<std::shared_ptr<StarlingDialog>()> make;
    };
    const Case cases[] = {
        {"the non-paying sale", "sale_dialogs_", "buy_btn", "buX_btn", "anim.buy_btn", "sale_dialogs",
         [] { return std::make_shared<NonPayingSaleDialog>([] {}); }},
        {"the shop", "market_dialogs_", "slot_3", "slot_X", "slot_3", "market_dialogs",
         [] { return std::make_shared<MarketDialog>([](const std::string&) {}); }},
        {"the inbox", "inbox_", "container", "containeX", "container", "inbox",
         [] { return std::make_shared<InboxDialog>(nullptr, nullptr, nullptr); }},
        {"the level's start", "dialog_views_", "btn_play", "btn_plaX", "btn_play", "dialog_views",
         [] { return std::make_shared<StartLevelDialog>(nullptr, nullptr, nullptr, nullptr); }},
        {"no more moves", "dialog_views_", "confirm_btn", "confirm_bXn", "confirm_btn", "dialog_views",
         [] { return std::make_shared<NoTurnsDialog>(nullptr, nullptr); }},
        {"the settings", "system_dialogs_", "music_checkbox", "music_checkboX", "music_checkbox",
         "system_dialogs", [] { return std::make_shared<SettingsDialog>(); }},
        {"the free pack", "dialog_kit_", "watch_again", "watch_agaiX", "watch_again", "dialog_kit",
         [] { return std::make_shared<PickAPrizeDialog>(nullptr, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        restore.push_back(c.archive);
        ASSERT_EQ(decodeBytes(damaged(c.archive, c.from, c.to), generated(c.archive, ".zip").filename().string()), "");
        ArtContract::reset();
        auto dialog = c.make();
        ASSERT_NE(dialog, nullptr);
        const auto& told = ArtContract::told();
        const std::string quoted = "\"" + c.part + "\"";
        const bool named = std::any_of(told.begin(), told.end(), [&](const std::string& fault) {
            return fault.find(quoted) != std::string::npos && fault.find("art file " + c.file) != std::string::npos;
        });
        EXPECT_TRUE(named) << "no fault names " << quoted << " in " << c.file << "; told: "
                           << (told.empty() ? std::string("nothing") : told.front());
        dialog->destroy();
        // The same dialog on the generated art needs nothing more.
        ASSERT_EQ(decodeArchive(c.archive), "");
        ArtContract::reset();
        auto whole = c.make();
        EXPECT_EQ(ArtContract::faults(), 0) << ArtContract::told().front();
        whole->destroy();
    }
}

}  // namespace
