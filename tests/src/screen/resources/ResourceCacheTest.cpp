/*
 * Checks how downloaded resources are kept as files: which names are accepted, what bytes are
 * written, and when a file counts as cached. A cache built with a serializer can write, and it
 * checks a file against the MD5 digest in its name; one built without is a read-only view of a
 * packed folder. The root folder is settled on first use, so the tests set it before anything
 * else. The storage helpers below the cache, which turn addresses into names and save bytes, are
 * tested directly as well.
 */
#include "screen/resources/ResourceCache.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Crypto.h"
#include "screen/resources/StorageUtil.h"
#include "src/screen/resources/TempDir.h"

namespace game {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Gathers what the two callbacks of one store call reported.
struct StoreResult {
    std::vector<std::string> complete;
    std::vector<LoadingError> errors;
};

// The callbacks refer to the local r, so this helper relies on the cache reporting before store
// returns.
StoreResult store(ResourceCache& cache, const std::string& name, const ResourceContent& content) {
    StoreResult r;
    cache.store(
        name, content, [&](const std::string& n) { r.complete.push_back(n); },
        [&](const std::string&, const LoadingError& e) { r.errors.push_back(e); });
    return r;
}

TEST(ResourceCache, StoresEachKindAsItsBytesAndReplacesAnEarlierFile) {
    TempDir dir;
    ResourceCache cache(std::make_shared<ResourceSerializer>());
    cache.setDefaultRootDirectory(dir.path());
    // The name carries the digest of the second content, because isCached compares the bytes with
    // it. The first content is stored under the same name to be replaced, and its store still
    // reports completion.
    const std::string name = "cards_" + runtime::md5Hex(std::string("second")) + ".xml";

    EXPECT_FALSE(cache.isCached(name));
    EXPECT_EQ(store(cache, name, ResourceContent::ofBytes(runtime::toBytes("first"))).complete,
              std::vector<std::string>{name});
    store(cache, name, ResourceContent::ofBytes(runtime::toBytes("second")));
    EXPECT_TRUE(cache.isCached(name));
    EXPECT_EQ(readFile(dir.path() / name), "second");

    store(cache, "text.json", ResourceContent::ofText("\xC3\xA9x"));  // one accented letter, one plain
    // The accented letter takes two bytes in UTF-8 and the plain one takes one, so 3 also shows
    // that no byte-order mark or terminator was added.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "text.json"), 3u);

    // Only the final names remain: no temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{name, "text.json"}));
}

TEST(ResourceCache, DecodedImageIsWrittenAsPng) {
    TempDir dir;
    ResourceCache cache(std::make_shared<ResourceSerializer>());
    cache.setDefaultRootDirectory(dir.path());
    DecodedContent image;
    image.bitmap = std::make_shared<display::Bitmap>(3, 2, 0xff336699);
    // The extension does not choose the format: a decoded image is written as PNG even under a
    // .gif name.
    store(cache, "photo.gif", ResourceContent::ofDecoded(image));
    display::Bitmap back;
    std::string error;
    const std::string bytes = readFile(dir.path() / "photo.gif");
    ASSERT_TRUE(display::PngCodec::decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "photo.gif",
                                          back, error))
        << error;
    EXPECT_EQ(back.width, 3);
    // The last pixel of a 3 x 2 picture, which a cut or shifted copy would get wrong.
    EXPECT_EQ(back.getPixel(2, 1), 0xff336699u);
}

TEST(ResourceCache, ContentWithoutByteFormFailsAndLeavesNoFile) {
    TempDir dir;
    ResourceCache cache(std::make_shared<ResourceSerializer>());
    cache.setDefaultRootDirectory(dir.path());
    // It has a kind but no bitmap, so there is nothing to encode. The refusal arrives through the
    // error callback, not as an exception.
    DecodedContent movie;
    movie.kind = "vector movie";
    StoreResult r = store(cache, "movie.swf", ResourceContent::ofDecoded(movie));
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].message, "Can't save such format of a file");
    EXPECT_FALSE(cache.isCached("movie.swf"));
}

TEST(ResourceCache, ReadOnlyCacheThrowsOnStoreAndAnswersURLsOfMissingFiles) {
    TempDir dir;
    writeFile(dir.path() / "packed.png", "x");
    // Without a serializer the cache is read-only.
    ResourceCache packed;
    packed.setDefaultRootDirectory(dir.path());
    EXPECT_TRUE(packed.isCached("packed.png"));
    // The address is built from the root and the name alone; the file need not exist.
    EXPECT_EQ(packed.getFileURL("missing.png"), "file://" + (dir.path() / "missing.png").string());
    // Storing into a read-only cache is a caller's mistake, so it throws instead of using the
    // error callback.
    EXPECT_THROW(store(packed, "a.png", ResourceContent::ofText("a")), std::logic_error);
}

// A packed folder answers from one listing: its files, and nothing for a
// folder, a name that leaves it, or a file of the folder beside it.
TEST(ResourceCache, ReadOnlyCacheKnowsExactlyThePackedFiles) {
    TempDir dir;
    writeFile(dir.path() / "packed" / "logo.png", "x");
    writeFile(dir.path() / "packed" / "sub" / "inner.png", "x");
    writeFile(dir.path() / "outside.png", "x");
    ResourceCache packed;
    packed.setDefaultRootDirectory(dir.path() / "packed");
    // The file in sub is not found by its bare name, since the listing does not descend into
    // folders. logo.png is asked for again at the end to show that the refused names did not
    // disturb the listing.
    const std::vector<std::pair<std::string, bool>> cases{
        {"logo.png", true},  {"sub", false},   {"inner.png", false}, {"outside.png", false},
        {"../outside.png", false}, {"missing.png", false}, {"", false}, {"logo.png", true}};
    for (const auto& [name, cached] : cases) EXPECT_EQ(packed.isCached(name), cached) << name;
}

TEST(ResourceCache, DefaultRootSetAfterFirstUseIsIgnored) {
    TempDir first, second;
    ResourceCache cache(std::make_shared<ResourceSerializer>());
    cache.setDefaultRootDirectory(first.path());
    // Asking for the root counts as its first use and fixes it, so the second folder set below has
    // no effect.
    EXPECT_EQ(cache.getRootDirectory(), first.path());
    cache.setDefaultRootDirectory(second.path());
    store(cache, "a.txt", ResourceContent::ofText("a"));
    EXPECT_TRUE(std::filesystem::exists(first.path() / "a.txt"));
    EXPECT_FALSE(std::filesystem::exists(second.path() / "a.txt"));
}

TEST(ResourceCache, RootDefaultsToThePlatformCacheFolder) {
    TempDir dir;
    // Points the platform's cache folder at the temporary one, so the test does not touch the
    // user's real cache.
    testing::ScopedCacheHome home(dir.path());
    ResourceCache cache(std::make_shared<ResourceSerializer>());
    // The proposed root does not exist, so the cache falls back to its own folder under the
    // platform's and creates it.
    cache.setDefaultRootDirectory(dir.path() / "not-a-folder");
    EXPECT_EQ(cache.getRootDirectory(), dir.path() / "velkaro");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "velkaro"));
}

TEST(StorageUtil, FileNamesFromAddressesStayInsideTheFolder) {
    struct Case {
        const char* url;
        std::optional<std::string> name;
    };
    // The query and fragment are cut off first, then the part after the last slash is taken.
    // Backslashes, colons and control characters are refused too, since some systems read them as
    // path syntax.
    const Case cases[] = {
        {"http://cdn/res/main_layer_0123456789abcdef0123456789abcdef.png",
         "main_layer_0123456789abcdef0123456789abcdef.png"},
        {"http://cdn/a.png?v=2#top", "a.png"},
        {"http://cdn/res/", std::nullopt},
        {"http://cdn/res/..", std::nullopt},
        {"http://cdn/res/.", std::nullopt},
        {"http://cdn/res/..\\..\\evil.png", std::nullopt},
        {"http://cdn/res/c:evil.png", std::nullopt},
        {"http://cdn/res/a\tb.png", std::nullopt},
        {"http://cdn/res/a%2F..png", "a%2F..png"},  // not decoded: stays one plain name
    };
    for (const Case& c : cases) EXPECT_EQ(StorageUtil::fileNameOfURL(c.url), c.name) << c.url;
    // The length is passed explicitly because the zero byte would otherwise end the string after
    // "a", which is a plain name.
    EXPECT_FALSE(StorageUtil::isPlainFileName(std::string("a\0b", 3)));
}

TEST(StorageUtil, SaveRefusesNamesOutsideTheFolder) {
    TempDir dir;
    std::vector<std::string> errors;
    // A successful save of any of these fails the test at once, and the count of 4 below shows
    // that each one reported an error.
    for (const char* bad : {"../escape.png", "", "..", "sub/x.png"})
        StorageUtil::saveFile(dir.path() / "inner", bad, runtime::toBytes("x"), [] { FAIL(); },
                              [&](const LoadingError& e) { errors.push_back(e.message); });
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.png"));
}

TEST(StorageUtil, TemporaryNamesAreDistinctAndNeverAResourceName) {
    const std::string a = StorageUtil::temporaryName("x_0123456789abcdef0123456789abcdef.png");
    const std::string b = StorageUtil::temporaryName("x_0123456789abcdef0123456789abcdef.png");
    // Two writes of the same resource must not share one temporary file.
    EXPECT_NE(a, b);
    // "<stem>tmp<N>" could be the name of a listed resource; a name that is
    // not a plain file name can never be.
    for (const std::string& name : {a, StorageUtil::temporaryName("plain"), StorageUtil::temporaryName("xtmp1")}) {
        EXPECT_FALSE(StorageUtil::isPlainFileName(name)) << name;
        EXPECT_EQ(StorageUtil::fileNameOfURL("http://cdn/" + name), std::nullopt) << name;
    }
}

TEST(ResourceCache, AFileWhoseBytesDoNotMatchItsNameIsDropped) {
    TempDir dir;
    const std::string content = "atlas bytes";
    const std::string name = "main_" + runtime::md5Hex(content) + ".png";
    const std::string upper = "main_" + runtime::md5Hex(content) + ".xml";
    {
        // This scope ends the cache before the loop overwrites its file.
        ResourceCache cache(std::make_shared<ResourceSerializer>());
        cache.setDefaultRootDirectory(dir.path());
        store(cache, name, ResourceContent::ofBytes(runtime::toBytes(content)));
        EXPECT_TRUE(cache.isCached(name));
    }
    // "atlas bytez" has the same length as the real content, so comparing sizes would not catch
    // it. The GIF is kept although its bytes do not match, because decoded images are stored as
    // PNG and the digest in the name cannot describe them.
    struct Row {
        const char* what;
        std::string file, bytes;
        bool kept;
    } rows[] = {
        {"whole", name, content, true},
        {"cut short", name, content.substr(0, 5), false},
        {"other bytes", name, "atlas bytez", false},
        {"empty", name, "", false},
        {"a name without a digest", "plain.png", "anything", true},
        {"a GIF, kept decoded", "anim_" + runtime::md5Hex(content) + ".gif", "PNG bytes", true},
    };
    for (const Row& row : rows) {
        writeFile(dir.path() / row.file, row.bytes);
        // A new cache for each row, so the answer comes from the file just written and not from an
        // earlier lookup.
        ResourceCache cache(std::make_shared<ResourceSerializer>());
        cache.setDefaultRootDirectory(dir.path());
        EXPECT_EQ(cache.isCached(row.file), row.kept) << row.what;
        // Must follow isCached, since it is that call which removes a file that does not match.
        EXPECT_EQ(std::filesystem::exists(dir.path() / row.file), row.kept) << row.what;
    }
    // A packed folder (no serializer) is read as it is.
    writeFile(dir.path() / upper, "not the content");
    ResourceCache packed;
    packed.setDefaultRootDirectory(dir.path());
    EXPECT_TRUE(packed.isCached(upper));
    // A digest is 32 hex digits after an underscore. Capitals are accepted and answered in lower
    // case; without the underscore, as in the next line, the name has no digest.
    EXPECT_EQ(StorageUtil::digestOfName("x_" + std::string(32, 'A') + ".png"), std::string(32, 'a'));
    EXPECT_EQ(StorageUtil::digestOfName("x" + std::string(32, 'a') + ".png"), std::nullopt);
}

}  // namespace
}  // namespace game
