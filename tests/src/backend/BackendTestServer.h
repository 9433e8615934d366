/*
 * Runs a local HTTPS server for backend tests, with certificates made on the spot, and keeps a
 * record of what clients sent. TestCertificates writes its PEM files on first use, and
 * BackendTestServer loads one of the two certificate pairs from them. A POST is recorded and then
 * answered by the script set for its path, or by a default ciphered answer. Handlers run on the
 * server's threads while the test calls script(), requests() and release(), so the scripts, the
 * records and the release flag are shared under one mutex.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/crypto/BackendDataCryptographer.h"
#include "runtime/Crypto.h"

// The tests' own keys; the game's come from its settings.
inline const std::string TEST_CIPHER_PASSWORD = "0123456789abcdef";
inline const std::string TEST_SIGNING_KEY = "test-sign-key";

// A throw-away certificate authority and a certificate it signed for
// 127.0.0.1, written as PEM files once per test process.
class TestCertificates {
public:
    // A local static is initialised once even when several threads arrive together, so the files
    // are complete before anyone sees their paths.
    static const TestCertificates& get() {
        static const TestCertificates made;
        return made;
    }
    // caFile is what a client has to trust to accept certFile. The self-signed pair is not covered
    // by it.
    std::string caFile, certFile, keyFile, selfSignedCertFile, selfSignedKeyFile;

private:
    TestCertificates() {
        // The process id in the name keeps test processes that run side by side from overwriting
        // each other's files.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("velkaro-backend-certs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        caFile = (folder / "ca.pem").string();
        certFile = (folder / "server.pem").string();
        keyFile = (folder / "server.key").string();
        selfSignedCertFile = (folder / "self.pem").string();
        selfSignedKeyFile = (folder / "self.key").string();

        EVP_PKEY* caKey = EVP_EC_gen("P-256");
        // With no issuer and its own key as signer, the authority signs itself.
        X509* ca = makeCert(caKey, caKey, nullptr, "velkaro test CA", true);
        writeCert(ca, caFile);
        EVP_PKEY* serverKey = EVP_EC_gen("P-256");
        X509* server = makeCert(serverKey, caKey, ca, "127.0.0.1", false);
        writeCert(server, certFile);
        writeKey(serverKey, keyFile);
        EVP_PKEY* selfKey = EVP_EC_gen("P-256");
        // Same name and address as the server's certificate, so the missing authority is the
        // difference a client can object to.
        X509* self = makeCert(selfKey, selfKey, nullptr, "127.0.0.1", false);
        writeCert(self, selfSignedCertFile);
        writeKey(selfKey, selfSignedKeyFile);
        // From here on the files are what counts; the OpenSSL objects are no longer needed.
        for (X509* c : {ca, server, self}) X509_free(c);
        for (EVP_PKEY* k : {caKey, serverKey, selfKey}) EVP_PKEY_free(k);
    }
    static void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert, ext, -1);
        // X509_add_ext stores a copy, so the extension made here must still be freed.
        X509_EXTENSION_free(ext);
    }
    // Builds and signs a certificate valid for a day. `key` is the key being certified and
    // `signer` the issuer's private key; they are the same for a self-signed one. The caller owns
    // the result and frees it.
    static X509* makeCert(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* cn, bool isCA) {
        static long serial = 1;
        X509* cert = X509_new();
        // The field counts from zero, so 2 means X.509 version 3, the version that allows
        // extensions.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
        // Starting an hour in the past keeps the certificate valid from the first moment, even if
        // clocks differ slightly.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
        X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
        if (isCA) {
            addExtension(cert, issuer, NID_basic_constraints, "critical,CA:TRUE");
            addExtension(cert, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
        } else {
            // Clients match an IP host against this entry, so the common name alone would not be
            // enough for 127.0.0.1.
            addExtension(cert, issuer, NID_subject_alt_name, "IP:127.0.0.1");
        }
        // Signing comes last because the signature covers the fields and extensions set above.
        X509_sign(cert, signer, EVP_sha256());
        return cert;
    }
    static void writeCert(X509* cert, const std::string& file) {
        FILE* f = std::fopen(file.c_str(), "wb");
        PEM_write_X509(f, cert);
        std::fclose(f);
    }
    static void writeKey(EVP_PKEY* key, const std::string& file) {
        FILE* f = std::fopen(file.c_str(), "wb");
        // No cipher and no passphrase: the key is written unencrypted, so the server can load it
        // without asking.
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }
};

// A local game server over HTTPS on 127.0.0.1, run on its own thread for one
// test. Every request is recorded with what it carried: its path, its
// `request` field, whether the signature matches and the deciphered envelope.
// Each path answers as scripted: a ciphered JSON answer (by default
// {"data": {"path": <path>}}), garbage, an HTTP status (with a ciphered answer or not), a closed connection,
// or no answer until `release()`.
class BackendTestServer {
public:
    struct Request {
        std::string path;
        std::string request;
        bool signatureOk = false;
        std::optional<runtime::Json> envelope;
    };
    enum class Mode { Answer, Garbage, Status, Close, Hang };
    struct Script {
        Mode mode = Mode::Answer;
        runtime::Json answer;  // for Answer (null gives the default answer); for Status, a ciphered body
        int status = 500;      // for Status
        int times = -1;        // how many requests it serves before the default (-1: all)
    };

    // `selfSigned`: a certificate no authority signed.
    explicit BackendTestServer(bool selfSigned = false)
        : server_(selfSigned ? TestCertificates::get().selfSignedCertFile.c_str() : TestCertificates::get().certFile.c_str(),
                  selfSigned ? TestCertificates::get().selfSignedKeyFile.c_str() : TestCertificates::get().keyFile.c_str()) {
        // Two segments of lower-case letters and underscores, such as /auth/login. Other paths do
        // not reach serve() and leave no record.
        server_.Post(R"(/([a-z_]+)/([a-z_]+))", [this](const httplib::Request& req, httplib::Response& res) {
            serve(req, res);
        });
        // The system picks a free port, so servers of different tests do not collide; host()
        // reports it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~BackendTestServer() {
        // Hanging handlers must be let go first. Otherwise stopping and joining could wait out
        // their full 20 seconds.
        release();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    bool valid() { return server_.is_valid(); }

    std::string host() const { return "https://127.0.0.1:" + std::to_string(port_); }
    // Replaces an earlier script for the path, including what was left of its `times`.
    void script(const std::string& path, Script s) {
        std::lock_guard<std::mutex> lock(mutex_);
        scripts_[path] = std::move(s);
    }
    // Returns a copy, because a server thread may add to the list while the test reads.
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    // Lets every hanging request go (they then answer 503).
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stays set, so a Hang request that arrives later answers 503 at once.
        released_ = true;
        wake_.notify_all();
    }

private:
    void serve(const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.matches[1].str() + "/" + req.matches[2].str();
        Request seen;
        seen.path = path;
        seen.request = req.has_param("request") ? req.get_param_value("request") : std::string();
        // A request is a 32-character signature followed by the ciphered text; anything shorter is
        // recorded without an envelope.
        if (seen.request.size() > 32) {
            const std::string text = seen.request.substr(32);
            // The signature is the MD5 of the text's length in decimal followed by the signing
            // key. For a text of 64 characters the hashed string is "64test-sign-key".
            seen.signatureOk = seen.request.substr(0, 32) == runtime::md5Hex(std::to_string(text.size()) + TEST_SIGNING_KEY);
            // Text that cannot be deciphered leaves the envelope empty, and the request is still
            // recorded for the test to inspect.
            try {
                seen.envelope = cipher_.decrypt(text);
            } catch (const std::exception&) {
            }
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // Recorded before any answer is made, so a client that has its answer will find the
        // request in requests().
        requests_.push_back(seen);
        Script s;
        if (auto it = scripts_.find(path); it != scripts_.end()) {
            // A copy, because the entry may be erased on the next line. With times = 2 the first
            // request leaves 1, the second reaches 0 and removes the script, and the third gets
            // the default answer. A value of -1 is never counted down.
            s = it->second;
            if (it->second.times > 0 && --it->second.times == 0) scripts_.erase(it);
        }
        switch (s.mode) {
            case Mode::Answer: {
                const runtime::Json answer = s.answer.is_null() ? runtime::Json{{"data", {{"path", path}}}} : s.answer;
                // encrypt() puts the signature in front, as in a request; answers travel without
                // it, so the first 32 characters are cut off.
                res.set_content(cipher_.encrypt(answer).substr(32), "text/plain");
                return;
            }
            case Mode::Garbage:
                res.set_content("<html>not a ciphered answer</html>", "text/html");
                return;
            case Mode::Status:
                res.status = s.status;
                if (s.answer.is_null())
                    res.set_content("error", "text/plain");
                else
                    res.set_content(cipher_.encrypt(s.answer).substr(32), "text/plain");
                return;
            case Mode::Close:
                // Promises 1000 bytes and then delivers none: the client gets headers and a body
                // that breaks off.
                res.set_content_provider(1000, "text/plain",
                                         [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                return;
            case Mode::Hang:
                // Waiting gives up the mutex, so other requests are served meanwhile and release()
                // can get in. The predicate covers a release that came before the wait, and the
                // time limit ends the wait if none comes.
                wake_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
                res.status = 503;
                return;
        }
    }

    httplib::SSLServer server_;
    game::BackendDataCryptographer cipher_{TEST_CIPHER_PASSWORD, TEST_SIGNING_KEY};
    int port_ = 0;
    std::thread thread_;
    // Guards released_, scripts_ and requests_. It is mutable because requests() is const and
    // still has to lock.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    std::map<std::string, Script> scripts_;
    std::vector<Request> requests_;
};
