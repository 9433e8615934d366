// The game run headless, as a player starts it, over installs damaged one way
// each: every failure is named on stderr and the run says it failed; none
// ends silently on a black or frozen screen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "anim/ZipReader.h"
#include "anim/ZipWriter.h"
#include "platform/runtime/TempFolder.h"
#include "runtime/ProfileLock.h"

namespace fs = std::filesystem;

namespace {
const fs::path BIN = fs::read_symlink("/proc/self/exe").parent_path();

struct GameRun {
    int status = -1;
    std::string output;
};

// The program over the install in `install`, its profile under `home`, on the
// scripted run's frame clock: `frames` frames, or with `untilReload` until the
// reload dialog shows (at most that many frames). A file's retries a second
// apart then take the same number of frames however fast the machine is.
// With `scripted` false the run is a plain headless one of `frames` frames.
GameRun runGame(const fs::path& install, const fs::path& home, int frames = 300, bool untilReload = false,
                bool scripted = true) {
    std::ofstream(home / "wait.script") << (untilReload ? "wait-name ReloadDialog " : "wait ") << frames << "\n";
    const std::string command = "cd " + home.string() + " && VELKARO_INSTALL_DIR=" + install.string() +
                                " XDG_DATA_HOME=" + (home / "data").string() + " XDG_CACHE_HOME=" +
                                (home / "cache").string() + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                VELKARO_PROGRAM + " --headless " +
                                (scripted ? std::string("--script wait.script") : "--frames " + std::to_string(frames)) +
                                " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The packed file whose name starts with `prefix` and ends with `suffix`.
fs::path packed(const fs::path& content, const std::string& prefix, const std::string& suffix) {
    for (const auto& e : fs::directory_iterator(content / "packed")) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return e.path();
    }
    ADD_FAILURE() << "no packed file " << prefix;
    return content / "packed" / prefix;
}

void cut(const fs::path& file, std::uintmax_t keep) { fs::resize_file(file, keep); }
}  // namespace

// How a damaged install's run ends.
enum class Ends {
    Failing,          // with a status other than 0 (a dialog, or no start at all)
    AsDamagedInstall  // at once, with the damaged-install message and status 3
};

struct Damage {
    const char* what;
    std::function<void(const fs::path& content)> damage;
    const char* named;  // on stderr
    Ends ends;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class DamagedInstall : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedInstall, TheDamageIsNamedOnStderr) {
    const Damage& row = GetParam();
    TempFolder tmp;
    fs::create_directories(tmp.path() / "install");
    fs::copy(BIN / "content", tmp.path() / "install" / "content", fs::copy_options::recursive);
    row.damage(tmp.path() / "install" / "content");
    if (row.ends == Ends::AsDamagedInstall) {
        // A file of the install that is not there is final at once: no retry
        // waits for it, and the run ends while the loading runs, before its
        // ten seconds of frames are through.
        const GameRun run = runGame(tmp.path() / "install", tmp.path(), 600);
        EXPECT_EQ(run.status, 3) << row.what << ":\n" << run.output;
        EXPECT_NE(run.output.find("the game's install is damaged and it cannot start"), std::string::npos)
            << row.what << ":\n" << run.output;
        EXPECT_EQ(run.output.find("script done"), std::string::npos) << row.what << ":\n" << run.output;
        EXPECT_NE(run.output.find(row.named), std::string::npos) << row.what << ":\n" << run.output;
        return;
    }
    const GameRun run = runGame(tmp.path() / "install", tmp.path(), 30000, true);
    EXPECT_NE(run.status, 0) << row.what << ":\n" << run.output;
    EXPECT_NE(run.output.find(row.named), std::string::npos) << row.what << ":\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Installs, DamagedInstall,
    ::testing::Values(
        Damage{"no packed folder", [](const fs::path& c) { fs::remove_all(c / "packed"); }, "packed",
               Ends::AsDamagedInstall},
        Damage{"a build configuration that does not parse",
               [](const fs::path& c) { std::ofstream(c / "config" / "build.xml") << "<config"; }, "build.xml",
               Ends::Failing},
        Damage{"no build configuration", [](const fs::path& c) { fs::remove(c / "config" / "build.xml"); },
               "build.xml", Ends::Failing},
        Damage{"the card archive cut", [](const fs::path& c) { cut(packed(c, "cards_", ".zip"), 1000); }, "cards_",
               Ends::Failing},
        Damage{"a cut atlas image", [](const fs::path& c) { cut(packed(c, "compass_png_", ".png"), 200); },
               "compass_png_", Ends::Failing},
        Damage{"no card archive", [](const fs::path& c) { fs::remove(packed(c, "cards_", ".zip")); }, "cards_",
               Ends::AsDamagedInstall},
        Damage{"the card archive replaced by a folder",
               [](const fs::path& c) {
                   const fs::path archive = packed(c, "cards_", ".zip");
                   fs::remove(archive);
                   fs::create_directory(archive);
               },
               "cards_", Ends::AsDamagedInstall},
        Damage{"no sounds",
               [](const fs::path& c) {
                   for (const auto& e : fs::directory_iterator(c / "packed"))
                       if (e.path().extension() == ".ogg") fs::remove(e.path());
               },
               "_mp3_", Ends::AsDamagedInstall}),
    [](const ::testing::TestParamInfo<Damage>& info) { return "Case" + std::to_string(info.index); });

// Without its boot art the game has no screen to show: it says so at once,
// in words that need no art, and every kind of run ends with the status of a
// failed start (3), none with a black screen and 0.
TEST(Install, ADamagedBootArtEndsEveryRunAtOnceWithTheStatusOfAFailedStart) {
    const struct {
        const char* what;
        std::function<void(const fs::path& boot)> damage;
    } damages[] = {
        {"no boot art", [](const fs::path& boot) { fs::remove(boot / "LoadingLayer.zip"); }},
        {"the boot art cut", [](const fs::path& boot) { cut(boot / "LoadingLayer.zip", 300); }},
        {"the boot art not an archive", [](const fs::path& boot) { std::ofstream(boot / "LoadingLayer.zip") << "not a zip"; }},
        // An intact zip whose compiled description is cut.
        {"the boot art's description cut",
         [](const fs::path& boot) {
             std::ifstream in(boot / "LoadingLayer.zip", std::ios::binary);
             const anim::ZipReader archive(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
             anim::ZipWriter damaged;
             for (const std::string& name : archive.names()) {
                 std::vector<uint8_t> bytes = archive.read(name);
                 if (name.size() > 5 && name.compare(name.size() - 5, 5, ".anim") == 0) bytes.resize(bytes.size() / 2);
                 damaged.add(name, std::move(bytes));
             }
             const std::vector<uint8_t> out = damaged.finish();
             std::ofstream(boot / "LoadingLayer.zip", std::ios::binary)
                 .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
         }},
    };
    for (const auto& d : damages) {
        for (const bool scripted : {true, false}) {
            TempFolder tmp;
            fs::create_directories(tmp.path() / "install");
            fs::copy(BIN / "content", tmp.path() / "install" / "content", fs::copy_options::recursive);
            d.damage(tmp.path() / "install" / "content" / "packed" / "boot");
            const GameRun run = runGame(tmp.path() / "install", tmp.path(), 600, false, scripted);
            EXPECT_EQ(run.status, 3) << d.what << (scripted ? ", scripted" : ", frames") << ":\n" << run.output;
            EXPECT_NE(run.output.find("install is damaged"), std::string::npos) << d.what << ":\n" << run.output;
            EXPECT_NE(run.output.find("LoadingLayer.zip"), std::string::npos) << d.what << ":\n" << run.output;
            // Said before a frame is run.
            EXPECT_EQ(run.output.find("ran 600 frames"), std::string::npos) << d.what << ":\n" << run.output;
        }
    }
}

TEST(Install, AnIntactInstallStarts) {
    TempFolder tmp;
    const GameRun run = runGame(BIN, tmp.path());
    EXPECT_EQ(run.status, 0) << run.output;
}

// A save the store cannot read, through the game's own start: the start goes
// on with the defaults, the damaged file is kept aside whole and named, and
// the next start finds a store it reads.
TEST(Install, AnUnreadableSaveIsKeptAsideAndTheGameStartsWithDefaults) {
    const struct {
        const char* what;
        std::string bytes;
    } saves[] = {
        {"nested indefinite text strings", "VKSO1\n" + std::string(50000, '\x7f')},
        {"nested indefinite byte strings", "VKSO1\n" + std::string(50000, '\x5f')},
        {"nested indefinite strings as a key", "VKSO1\n\xa1" + std::string(50000, '\x7f')},
    };
    for (const auto& save : saves) {
        TempFolder tmp;
        const fs::path profile = tmp.path() / "data" / "velkaro";
        fs::create_directories(profile);
        std::ofstream(profile / "plk.sol", std::ios::binary) << save.bytes;
        const GameRun run = runGame(BIN, tmp.path(), 60);
        EXPECT_EQ(run.status, 0) << save.what << ":\n" << run.output;
        EXPECT_NE(run.output.find("plk.sol is damaged"), std::string::npos) << save.what << ":\n" << run.output;
        std::ifstream aside(profile / "plk.sol.corrupt", std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, save.bytes) << save.what;
        // The start wrote its defaults into a fresh store, which the next start reads.
        const GameRun again = runGame(BIN, tmp.path(), 5);
        EXPECT_EQ(again.status, 0) << save.what << ":\n" << again.output;
        EXPECT_EQ(again.output.find("damaged"), std::string::npos) << save.what << ":\n" << again.output;
        EXPECT_FALSE(fs::exists(profile / "plk.sol.corrupt.1")) << save.what;
    }
}

TEST(Install, ASecondGameOnOneProfileSaysSoAndQuits) {
    TempFolder tmp;
    auto lock = runtime::ProfileLock::acquire(tmp.path() / "data" / "velkaro");
    ASSERT_TRUE(lock);
    const GameRun run = runGame(BIN, tmp.path(), 5);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("another copy of the game is running"), std::string::npos) << run.output;
}
