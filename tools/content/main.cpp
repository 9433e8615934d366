// velkaro-content: draws the game's art, fonts and sounds into the packed content.
//
//   velkaro-content OUT_DIR [--levels LEVELS_DIR] [--comics COMICS_DIR] [--scenery TABLE] [--preview PREVIEW_DIR]
//
// OUT_DIR receives the resource files (named with their content hash), the files
// packed with the program under boot/, the level files under levels/ and the
// resource list resources.xml. The same sources always give the same bytes.
#include "art/Art.h"
#include "art/Cards.h"
#include "core/Output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Level files are packed under levels/ (for example levels/encrypted/1/1.1.json)
// as the same JSON without the authored layout's spaces and line breaks, which
// are two fifths of their bytes; a file that does not parse stops the build.
void copyLevels(content::Output& out, const fs::path& from) {
    // Without the option the path is empty, and nothing is packed; a path that is no folder is
    // passed over the same way, without an error.
    if (from.empty() || !fs::is_directory(from)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(from))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // The directory iterator gives its entries in no fixed order. Sorting adds the files in the
    // same order on each run, and when several files are broken it is the same one that gets
    // reported.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The last argument turns the parser's exceptions off: bad input, an empty file included,
        // comes back as a discarded value, so that the error thrown below can name the file.
        const nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
        if (level.is_discarded()) throw std::runtime_error("the level file " + file.string() + " is not JSON");
        // dump() without an indent writes everything on one line. The object type keeps its keys
        // sorted, so the packed keys stand in alphabetical order and not in the authored one.
        const std::string compact = level.dump();
        // The path below the given folder is kept, with forward slashes on every platform, so
        // files of the same name in different subfolders stay apart.
        out.addFixed("levels/" + fs::relative(file, from).generic_string(), content::Bytes(compact.begin(), compact.end()));
    }
}

// The comics documents are packed as they are authored, under comics/.
void copyComics(content::Output& out, const fs::path& from) {
    if (from.empty() || !fs::is_directory(from)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        // The bytes are not parsed here, unlike the level files, so a malformed document does not
        // stop the build at this point.
        content::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The bare file name is enough to tell the documents apart, since the listing above does
        // not go into subfolders.
        out.addFixed("comics/" + file.filename().generic_string(), bytes);
    }
}

// Draws the cards afresh and bypasses the packed output: rows 0 to 3 hold the composed faces, one
// suit to a row, and the remaining pictures follow from row 4.
void writePreview(const fs::path& dir) {
    using namespace content;
    namespace cards = art::cards;
    fs::create_directories(dir);
    // A cell is a card with the glow's margin on both sides, so neighbouring glows do not run into
    // each other.
    const int gap = 8, cellW = cards::kWidth + 2 * cards::kGlowPad, cellH = cards::kHeight + 2 * cards::kGlowPad;
    std::vector<art::cards::Picture> others;
    for (const auto& picture : cards::drawAll())
        if (picture.first.rfind("card_value", 0) != 0 && picture.first.rfind("card_suit", 0) != 0 &&
            picture.first.rfind("card_pip", 0) != 0 && picture.first.rfind("card_ace", 0) != 0)
            others.push_back(picture);
    const int columns = 13;
    // Division rounded up: 13 pictures give 25 / 13 = 1 row, 14 give 26 / 13 = 2, and none gives
    // 12 / 13 = 0.
    const int otherRows = static_cast<int>((others.size() + columns - 1) / columns);
    // One gap more than there are columns and rows leaves the same margin at the right and bottom
    // edges as at the left and top.
    Canvas sheet(columns * (cellW + gap) + gap, (4 + otherRows) * (cellH + gap) + gap);
    // The background has to be painted before the first card, because it covers the whole sheet.
    cairo_set_source_rgb(sheet.cr(), 0.10, 0.36, 0.22);
    cairo_paint(sheet.cr());
    // Centres a picture in its cell, so pictures smaller than a full cell still line up with the
    // others.
    auto place = [&](const Canvas& picture, int column, int row) {
        sheet.paint(picture, gap + column * (cellW + gap) + (cellW - picture.width()) / 2,
                    gap + row * (cellH + gap) + (cellH - picture.height()) / 2);
    };
    // Suits count from 0 but values from 1, hence the column value - 1.
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) place(*cards::composeFace(suit, value), value - 1, suit);
    // Fills row by row: picture 14 lands in column 14 % 13 = 1 of row 4 + 14 / 13 = 5.
    for (std::size_t i = 0; i < others.size(); ++i)
        place(*others[i].second, static_cast<int>(i % columns), 4 + static_cast<int>(i / columns));
    Bytes png = encodePng(sheet);
    std::ofstream((dir / "cards.png").string(), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

// Bytes as MiB with one decimal.
std::string mib(std::uintmax_t bytes) {
    char text[32];
    // 1572864 bytes give "1.5", while a kind of only 10000 bytes shows as "0.0". Even the largest
    // 64-bit count has 14 digits before the point, well within the buffer.
    std::snprintf(text, sizeof text, "%.1f", double(bytes) / (1024.0 * 1024.0));
    return text;
}

// What the install's content weighs, by kind of file (its extension), largest
// first: where a size goal is missed, this says which kind to look at.
void printSizeByKind(const fs::path& folder) {
    // For each extension, the summed bytes and the number of files.
    std::map<std::string, std::pair<std::uintmax_t, int>> kinds;
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        // substr(1) drops the dot. The empty extension is handled first, because substr(1) throws
        // on an empty string.
        const std::string ext = entry.path().extension().empty() ? "(none)" : entry.path().extension().string().substr(1);
        // The first file of a kind creates its entry with both figures at zero.
        auto& kind = kinds[ext];
        kind.first += entry.file_size();
        ++kind.second;
        total += entry.file_size();
    }
    // A map stays ordered by its keys, so the entries are copied to a vector to be ordered by
    // size.
    std::vector<std::pair<std::string, std::pair<std::uintmax_t, int>>> sorted(kinds.begin(), kinds.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    std::string line = "velkaro-content: content size " + mib(total) + " MiB:";
    for (const auto& [ext, kind] : sorted)
        line += " " + ext + " " + mib(kind.first) + " (" + std::to_string(kind.second) + ")";
    std::printf("%s\n", line.c_str());
}

}  // namespace

// Goes to stdout with exit code 0 when help is asked for, and to stderr with exit code 2 when the
// command line is wrong.
const char* const kUsage =
    "usage: velkaro-content OUT_DIR [--levels LEVELS_DIR] [--scenery TABLE] [--preview PREVIEW_DIR]\n"
    "  Draws the game's art, bitmap fonts, particles and sounds and writes them into OUT_DIR,\n"
    "  each named <name>_<md5>.<ext>, with the resource list OUT_DIR/resources.xml and the\n"
    "  files packed with the program under OUT_DIR/boot/. Files of earlier runs that are no\n"
    "  longer made are removed; unchanged ones are kept.\n"
    "  --levels LEVELS_DIR  copies the level files found there to OUT_DIR/levels/\n"
    "  --comics COMICS_DIR  copies the comics documents found there to OUT_DIR/comics/\n"
    "  --scenery TABLE  draws one scenery resource for every descriptor of that scenery table\n"
    "  --preview PREVIEW_DIR  also writes a sheet of every card to PREVIEW_DIR/cards.png\n";

// Options may stand before or after OUT_DIR, and a repeated option keeps its last value. Exit code
// 1 is left for failures while the content is made.
int main(int argc, char** argv) {
    fs::path outDir, levels, preview, scenery, comics;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--comics") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "velkaro-content: --comics needs a folder\n%s", kUsage);
                return 2;
            }
            // The value is taken whatever it looks like, even with a leading dash, and the extra
            // increment keeps the loop from reading it again as OUT_DIR.
            comics = argv[++i];
        } else if (arg == "--levels" || arg == "--preview" || arg == "--scenery") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "velkaro-content: %s needs a %s\n%s", arg.c_str(), arg == "--scenery" ? "file" : "folder", kUsage);
                return 2;
            }
            (arg == "--levels" ? levels : arg == "--preview" ? preview : scenery) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "velkaro-content: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        } else if (outDir.empty()) {
            outDir = arg;
        } else {
            std::fprintf(stderr, "velkaro-content: one OUT_DIR only, got a second: %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // Also reached when OUT_DIR was given as an empty argument.
    if (outDir.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        // The makers and copies below all add to this one object, so an exception in any of them
        // skips finish() and ends the run with exit code 1.
        content::Output out(outDir);
        content::art::makeFonts(out);
        content::art::makeCards(out);
        content::art::makeButtons(out);
        content::art::makeDialogs(out);
        content::art::makeDialogKit(out);
        content::art::makeDialogViews(out);
        content::art::makeSystemDialogs(out);
        content::art::makeHelpDialog(out);
        content::art::makeExpertLevels(out);
        content::art::makeLoading(out);
        content::art::makeSounds(out);
        content::art::makeParticles(out);
        content::art::makeFieldEffects(out);
        content::art::makeGameHud(out);
        content::art::makeCommonHUD(out);
        if (!scenery.empty()) content::art::makeScenery(out, scenery);
        content::art::makeOverlay(out);
        content::art::makeMap(out);
        content::art::makeMarket(out);
        content::art::makeSales(out);
        content::art::makeTotemGame(out);
        content::art::makeTotemScenery(out);
        content::art::makeViralDialogs(out);
        content::art::makeStoryDialog(out);
        content::art::makeInbox(out);
        content::art::makeSelectors(out);
        content::art::makeStandalonePhotos(out);
        content::art::makeComics(out);
        copyLevels(out, levels);
        copyComics(out, comics);
        // Has to stay behind the last maker and copy, so that what they add is there when the
        // output is finished.
        out.finish();
        std::printf("velkaro-content: packed content written to %s (list: resources.xml)\n", outDir.string().c_str());
        // Measures the folder as it stands on disk, so it runs after finish().
        printSizeByKind(outDir);
        // Written after the sizes are printed, so a sheet newly placed inside OUT_DIR is not
        // counted in them.
        if (!preview.empty()) {
            writePreview(preview);
            std::printf("velkaro-content: card sheet written to %s\n", (preview / "cards.png").string().c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkaro-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
