// velkaro-content: draws the game's art, fonts and sounds into the packed content.
//
//   velkaro-content OUT_DIR [--levels LEVELS_DIR] [--preview PREVIEW_DIR]
//
// OUT_DIR receives the resource files (named with their content hash), the files
// packed with the program under boot/, the level files under levels/ and the
// resource list resources.xml. The same sources always give the same bytes.
#include "art/Art.h"
#include "art/Cards.h"
#include "core/Output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Level files are packed as they are authored, under levels/ (for example
// levels/encrypted/1/1.1.json).
void copyLevels(content::Output& out, const fs::path& from) {
    if (from.empty() || !fs::is_directory(from)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(from))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        content::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out.addFixed("levels/" + fs::relative(file, from).generic_string(), bytes);
    }
}

void writePreview(const fs::path& dir) {
    using namespace content;
    namespace cards = art::cards;
    fs::create_directories(dir);
    const int gap = 8, cellW = cards::kWidth + 2 * cards::kGlowPad, cellH = cards::kHeight + 2 * cards::kGlowPad;
    std::vector<art::cards::Picture> others;
    for (const auto& picture : cards::drawAll())
        if (picture.first.rfind("card_value", 0) != 0 && picture.first.rfind("card_suit", 0) != 0 &&
            picture.first.rfind("card_pip", 0) != 0 && picture.first.rfind("card_ace", 0) != 0)
            others.push_back(picture);
    const int columns = 13;
    const int otherRows = static_cast<int>((others.size() + columns - 1) / columns);
    Canvas sheet(columns * (cellW + gap) + gap, (4 + otherRows) * (cellH + gap) + gap);
    cairo_set_source_rgb(sheet.cr(), 0.10, 0.36, 0.22);
    cairo_paint(sheet.cr());
    auto place = [&](const Canvas& picture, int column, int row) {
        sheet.paint(picture, gap + column * (cellW + gap) + (cellW - picture.width()) / 2,
                    gap + row * (cellH + gap) + (cellH - picture.height()) / 2);
    };
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) place(*cards::composeFace(suit, value), value - 1, suit);
    for (std::size_t i = 0; i < others.size(); ++i)
        place(*others[i].second, static_cast<int>(i % columns), 4 + static_cast<int>(i / columns));
    Bytes png = encodePng(sheet);
    std::ofstream((dir / "cards.png").string(), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: velkaro-content OUT_DIR [--levels LEVELS_DIR] [--preview PREVIEW_DIR]\n");
        return 2;
    }
    fs::path outDir = argv[1];
    fs::path levels, preview;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--levels") == 0) levels = argv[i + 1];
        else if (std::strcmp(argv[i], "--preview") == 0) preview = argv[i + 1];
        else {
            std::fprintf(stderr, "velkaro-content: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    try {
        content::Output out(outDir);
        content::art::makeFonts(out);
        content::art::makeCards(out);
        content::art::makeButtons(out);
        content::art::makeDialogs(out);
        content::art::makeDialogKit(out);
        content::art::makeDialogViews(out);
        content::art::makeLoading(out);
        content::art::makeSounds(out);
        content::art::makeParticles(out);
        copyLevels(out, levels);
        out.finish();
        if (!preview.empty()) writePreview(preview);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velkaro-content: %s\n", e.what());
        return 1;
    }
    return 0;
}
