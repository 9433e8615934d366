#include "payment/TransactionData.h"

#include "runtime/Crypto.h"

namespace game {

std::optional<TransactionData> TransactionData::fromText(const std::string& text) {
    if (text.size() > MAX_TRANSACTION_BYTES) return std::nullopt;
    const auto parsed = runtime::parseJson(text);
    if (!parsed) return std::nullopt;
    return from(*parsed);
}

std::optional<TransactionData> TransactionData::from(const runtime::Json& transaction) {
    if (transaction.is_string()) return fromText(transaction.get<std::string>());
    if (!transaction.is_object()) return std::nullopt;
    const auto productId = transaction.find("productId");
    if (productId == transaction.end() || !productId->is_string()) return std::nullopt;
    TransactionData t;
    t.transaction_ = transaction;
    t.code_ = productId->get<std::string>();
    runtime::Json receipt = transaction.contains("receipt") ? transaction["receipt"] : runtime::Json();
    if (receipt.is_object()) {
        if (receipt.contains("signedData") && receipt["signedData"].is_string()) {
            const auto& signedText = receipt["signedData"].get_ref<const std::string&>();
            if (signedText.size() <= MAX_TRANSACTION_BYTES)
                if (auto signedData = runtime::parseJson(signedText)) receipt["signedData"] = std::move(*signedData);
        }
        t.receipt_ = runtime::base64Encode(receipt.dump());
    } else if (receipt.is_string()) {
        t.receipt_ = runtime::base64Encode(receipt.get<std::string>());
    }
    return t;
}

}  // namespace game
