/*
 * Runs the HTTP client against real TLS servers on the loopback address, using a key and
 * certificate generated for each test. The servers listen on threads of their own, while the
 * client advances only when the test's thread calls waitAndPoll, so each test polls until its
 * callbacks have stored an answer. The servers must be running before the first request. They are
 * stopped and joined before the checks, because their handlers set flags that the checks read.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <httplib.h>

#include <optional>
#include <thread>

#include "platform/runtime/TempFolder.h"
#include "runtime/Http.h"

using namespace runtime;

namespace {
// A self-signed certificate for 127.0.0.1, written as PEM files.
void writeSelfSigned(const std::string& certFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // The validity starts an hour in the past, so the certificate is already valid when the
    // handshake follows at once.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, so the certificate can act as its own authority, as
    // the redirect test needs. The name is copied here, so the entry above has to be in place
    // first.
    X509_set_issuer_name(cert, name);
    // The signature covers the fields set above; changing one after this line would make it
    // invalid.
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certFile.c_str(), "wb");
    PEM_write_X509(c, cert);
    std::fclose(c);
    FILE* k = std::fopen(keyFile.c_str(), "wb");
    // No cipher and no passphrase: the key is written unencrypted, so the server can load it
    // without asking.
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
}
}  // namespace

TEST(Https, APeerWhoseCertificateIsNotTrustedIsRefused) {
    TempFolder tmp;
    const std::string cert = (tmp.path() / "cert.pem").string(), key = (tmp.path() / "key.pem").string();
    writeSelfSigned(cert, key);
    httplib::SSLServer server(cert.c_str(), key.c_str());
    // Checked before the thread exists: a failed assertion returns from the test, and destroying a
    // joinable std::thread would end the process.
    ASSERT_TRUE(server.is_valid());
    bool served = false;
    server.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        served = true;
        res.set_content("secret", "text/plain");
    });
    // Binding comes before the thread starts, so the port is known for the URL below.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    HttpClient client;
    std::optional<HttpResponse> answer;
    client.get("https://127.0.0.1:" + std::to_string(port) + "/", [&](const HttpResponse& r) { answer = r; });
    // The limit on rounds turns an answer that never comes into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 2000 && !answer; ++i) client.waitAndPoll(50);
    server.stop();
    thread.join();

    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok());
    // A refused connection would also give an answer that is not ok; the word in the error ties
    // the failure to the certificate.
    EXPECT_NE(answer->error.find("certificate"), std::string::npos) << answer->error;
    EXPECT_TRUE(answer->body.empty());
    EXPECT_FALSE(served);
}

// A request made over TLS is never carried on in plain text: a redirect
// from https to http fails, one to https is followed.
TEST(Https, ARedirectFromTlsNeverLeadsToPlainText) {
    TempFolder tmp;
    const std::string cert = (tmp.path() / "cert.pem").string(), key = (tmp.path() / "key.pem").string();
    writeSelfSigned(cert, key);
    httplib::Server plain;
    bool plainServed = false;
    plain.Get("/", [&](const httplib::Request&, httplib::Response& res) {
        plainServed = true;
        res.set_content("in the clear", "text/plain");
    });
    const int plainPort = plain.bind_to_any_port("127.0.0.1");
    std::thread plainThread([&] { plain.listen_after_bind(); });
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    const int port = server.bind_to_any_port("127.0.0.1");
    const std::string secure = "https://127.0.0.1:" + std::to_string(port);
    server.Get("/down", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://127.0.0.1:" + std::to_string(plainPort) + "/");
    });
    server.Get("/across", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(secure + "/end"); });
    server.Get("/end", [&](const httplib::Request&, httplib::Response& res) { res.set_content("kept secret", "text/plain"); });
    // One request a connection, so stopping the server waits for no idle one.
    server.set_keep_alive_max_count(1);
    plain.set_keep_alive_max_count(1);
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running() || !plain.is_running()) std::this_thread::yield();

    HttpClient client;
    std::optional<HttpResponse> down, across;
    // The server's own certificate is given as the authority, so the handshake can succeed and the
    // outcome depends on the redirect alone.
    auto trusting = [&](const std::string& url) {
        HttpRequest request;
        request.url = url;
        request.caFile = cert;
        return request;
    };
    client.send(trusting(secure + "/down"), [&](const HttpResponse& r) { down = r; });
    client.send(trusting(secure + "/across"), [&](const HttpResponse& r) { across = r; });
    // Both requests are under way together, so the loop goes on until both callbacks have run.
    for (int i = 0; i < 2000 && !(down && across); ++i) client.waitAndPoll(50);
    server.stop();
    plain.stop();
    thread.join();
    plainThread.join();

    ASSERT_TRUE(down && across);
    EXPECT_FALSE(down->ok());
    // The failed answer alone would not show that nothing was sent in plain text; the untouched
    // handler does.
    EXPECT_FALSE(plainServed);
    EXPECT_TRUE(across->ok()) << across->error;
    EXPECT_EQ(across->text(), "kept secret");
}
