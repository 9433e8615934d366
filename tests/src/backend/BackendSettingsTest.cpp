/*
 * Loads small build configurations one after another and checks the keys, timeouts and HTTP switch
 * that BackendSettings derives from each. The configuration is shared by the process:
 * CommonConfig::load() puts a row in place, fromBuildConfiguration() reads it, and the test ends
 * by loading an empty one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "backend/connection/BackendSettings.h"
#include "core/configuration/CommonConfig.h"
#include "platform/runtime/TempFolder.h"

using namespace game;

TEST(BackendSettings, KeysAndLimitsComeFromTheBuildConfigurationOrTheFileItNames) {
    TempFolder tmp;
    const auto keys = tmp.path() / "keys.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the settings read it.
    std::ofstream(keys) << R"({"cipher_password": "fedcba9876543210", "signing_key": "file-sign-key"})";
    const auto broken = tmp.path() / "broken.json";
    // Valid JSON with a number where a string is expected; the row that names this file gets no
    // keys.
    std::ofstream(broken) << R"({"cipher_password": 16})";
    struct Row {
        std::string server;  // attributes of the server element
        std::string password, signingKey;
        int64_t connect, total;
        bool plain, hasKeys;
    };
    // Unusable limits fall back to the defaults of 5000 and 30000: "-4" and "fast" count as not
    // given. The password "short" is still copied into the settings, but hasKeys() then answers
    // false, while the 16-character ones are accepted.
    const std::vector<Row> rows = {
        {R"(host="https://h")", "", "", 5000, 30000, false, false},
        {R"(cipher_password="0123456789abcdef" signing_key="test-sign-key" timeout_ms="2500" connect_timeout_ms="700")",
         "0123456789abcdef", "test-sign-key", 700, 2500, false, true},
        {R"(keys_file=")" + keys.string() + R"(" allow_http="true")", "fedcba9876543210", "file-sign-key", 5000, 30000,
         true, true},
        {R"(keys_file=")" + broken.string() + R"(")", "", "", 5000, 30000, false, false},
        {R"(keys_file="/no/such/file" timeout_ms="-4" connect_timeout_ms="fast")", "", "", 5000, 30000, false, false},
        {R"(cipher_password="short" signing_key="test-sign-key")", "short", "test-sign-key", 5000, 30000, false, false},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(CommonConfig::load("<build><server " + row.server + "/></build>"));
        const BackendSettings s = BackendSettings::fromBuildConfiguration();
        EXPECT_EQ(s.cipherPassword, row.password) << row.server;
        EXPECT_EQ(s.signingKey, row.signingKey) << row.server;
        EXPECT_EQ(s.connectTimeoutMs, row.connect) << row.server;
        EXPECT_EQ(s.timeoutMs, row.total) << row.server;
        EXPECT_EQ(s.allowPlainHttp, row.plain) << row.server;
        EXPECT_EQ(s.hasKeys(), row.hasKeys) << row.server;
    }
    CommonConfig::load("<build/>");
}
