#include "social/web/FsSignedUpload.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "runtime/Crypto.h"
#include "social/web/PageProxy.h"

namespace game {

namespace {

std::vector<std::pair<std::string, std::string>> sorted(const std::map<std::string, std::string>& params) {
    std::vector<std::pair<std::string, std::string>> list(params.begin(), params.end());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
    });
    return list;
}

}  // namespace

std::map<std::string, std::string> FsSignedUpload::parameters(const Query& q) {
    return {{"appId", q.appId},
            {"method", METHOD},
            {"timestamp", std::to_string(q.timestampMs)},
            {"rand", std::to_string(q.rand)},
            {"format", "1"},
            {"albumid", q.albumId},
            {"filename", "photo.jpg"},
            {"upload", "Submit Query"}};
}

std::string FsSignedUpload::signature(const std::string& userId, const Query& query, const std::string& key) {
    std::string text = userId;
    for (const auto& [name, value] : sorted(parameters(query))) text += name + "=" + value;
    return runtime::md5Hex(text + key);
}

std::string FsSignedUpload::address(const std::string& endpoint, const std::string& userId, const Query& query,
                                    const std::string& key) {
    std::string out = endpoint + PATH + "?sig=" + signature(userId, query, key);
    for (const auto& [name, value] : sorted(parameters(query))) out += "&" + name + "=" + PageProxy::percentEncode(value);
    return out;
}

}  // namespace game
