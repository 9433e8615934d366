// The photo upload's form body, byte for byte, its request, and the signed
// upload address of the network that signs its uploads.
#include <gtest/gtest.h>

#include "social/web/FsSignedUpload.h"
#include "social/web/PhotoUploader.h"

using namespace game;

namespace {

TEST(PhotoUpload, TheBodyIsTheFormFieldsAndTheFileUnderTheRunsBoundary) {
    const std::string b = PhotoUploaderCore::getBoundary();
    // A run has one boundary of 32 letters from a to y, and a second call returns the same one.
    // The body and the Content-Type header are built by separate calls, so they agree just because
    // the value stays fixed.
    ASSERT_EQ(b.size(), 32u);
    for (char c : b) EXPECT_TRUE(c >= 'a' && c <= 'y') << c;
    EXPECT_EQ(PhotoUploaderCore::getBoundary(), b);

    // The photo holds a zero byte and a CR LF pair, so a body built through C strings or with
    // line-end handling would differ from the expected one.
    const runtime::Bytes photo{0xff, 0xd8, 0x00, 0x0d, 0x0a};
    const runtime::Bytes body = PhotoUploaderCore::getPostData("фото.jpg", photo, {}, "file1");
    std::string expected = "--" + b + "\r\nContent-Disposition: form-data; name=\"Filename\"\r\n\r\n"
                           "\xd1\x84\xd0\xbe\xd1\x82\xd0\xbe.jpg\r\n"
                           "--" + b + "\r\nContent-Disposition: form-data; name=\"file1\"; filename=\""
                           "\xd1\x84\xd0\xbe\xd1\x82\xd0\xbe.jpg\"\r\n"
                           "Content-Type: application/octet-stream\r\n\r\n";
    // The explicit length 5 keeps the zero byte; without it the string would end after the first
    // two bytes.
    expected += std::string("\xff\xd8\x00\x0d\x0a", 5);
    expected += "\r\n\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"upload\"\r\n\r\nSubmit Query\r\n--" + b + "--";
    EXPECT_EQ(runtime::toString(body), expected);

    // An empty picture keeps the file part's headers, then the two line breaks.
    const std::string empty = runtime::toString(PhotoUploaderCore::getPostData("p.jpg", {}));
    EXPECT_NE(empty.find("name=\"Filedata\"; filename=\"p.jpg\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n\r\n--"),
              std::string::npos);

    const runtime::HttpRequest request = PhotoUploader::request("https://upload.example/u", body);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.contentType, "multipart/form-data; boundary=" + b);
    EXPECT_EQ(request.body, body);
}

TEST(PhotoUpload, OnlyAnHttpsAddressIsUploadedToOrTakenAsAnAnswer) {
    for (const char* good : {"https://upload.example/u", "HTTPS://cdn.example/p.jpg?x=1"})
        EXPECT_TRUE(isHttpsAddress(good)) << good;
    for (const char* bad : {"http://upload.example/u", "https://", "https:///path", "javascript:alert(1)",
                            "https://a b", "ftp://x", "", "//cdn.example/p.jpg"})
        EXPECT_FALSE(isHttpsAddress(bad)) << bad;

    int errors = 0, answers = 0;
    PhotoUploader uploader({1, 2, 3});
    uploader.successCallback([&](const std::string&) { ++answers; });
    uploader.errorCallback([&] { ++errors; });
    // The refusal comes through the error callback before upload returns, so the counters can be
    // read at once and the uploader is already idle.
    uploader.upload("http://upload.example/u");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(uploader.running());
}

}  // namespace

namespace {

TEST(PhotoUpload, TheSignedUploadAddressMatchesAKnownSignature) {
    // The fields show up in the address as appId=77, albumid=5, timestamp=1700000000000 and
    // rand=123, in that order of declaration.
    const FsSignedUpload::Query query{"77", "5", 1'700'000'000'000, 123};
    // MD5 of "42", the sorted pairs and the key, worked out apart from this code.
    EXPECT_EQ(FsSignedUpload::signature("42", query, "secret"), "5cd36544db913bb41049b5da9b7afd65");
    // The "42" goes into the signature but is not among the address's parameters. The pairs stand
    // in sorted order after sig, and the space in "Submit Query" is written as %20.
    EXPECT_EQ(FsSignedUpload::address("https://api.test.example", "42", query, "secret"),
              "https://api.test.example/apifs.php/?sig=5cd36544db913bb41049b5da9b7afd65&albumid=5&appId=77"
              "&filename=photo.jpg&format=1&method=UsephotoExternal.upload&rand=123&timestamp=1700000000000"
              "&upload=Submit%20Query");
    // Another key is another signature.
    EXPECT_NE(FsSignedUpload::signature("42", query, "other"), FsSignedUpload::signature("42", query, "secret"));
}

}  // namespace
