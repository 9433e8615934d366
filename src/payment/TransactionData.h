#pragma once

#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// One store transaction in the form the game server checks: the store
// product id and the receipt as Base64 text. An Android receipt is an object
// whose `signedData` text is parsed as JSON in its place before the whole
// object is written out; any other receipt is taken as its text.
class TransactionData {
public:
    static constexpr std::size_t MAX_TRANSACTION_BYTES = 64 * 1024;

    // From the store's transaction, JSON text or an object; none when it is
    // neither, too long, or has no `productId` text.
    static std::optional<TransactionData> from(const runtime::Json& transaction);
    static std::optional<TransactionData> fromText(const std::string& text);

    const std::string& code() const { return code_; }
    const std::string& receipt() const { return receipt_; }
    const runtime::Json& transaction() const { return transaction_; }
    // {code, receipt}: the payment data the payment flow passes on.
    runtime::Json toPaymentData() const { return {{"code", code_}, {"receipt", receipt_}}; }

private:
    runtime::Json transaction_;
    std::string code_;
    std::string receipt_;
};

}  // namespace game
