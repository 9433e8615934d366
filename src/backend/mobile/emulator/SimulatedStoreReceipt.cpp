#include "backend/mobile/emulator/SimulatedStoreReceipt.h"

#include "runtime/Crypto.h"

namespace game {

namespace {
constexpr const char* PREFIX = "velkaro-simulated-store";
constexpr std::size_t MAX_TEXT = 512;

std::string seal(const std::string& productId, const std::string& orderId) {
    return runtime::md5Hex(std::string(PREFIX) + "|" + productId + "|" + orderId);
}
}  // namespace

std::string SimulatedStoreReceipt::text() const {
    return std::string(PREFIX) + ":" + productId + ":" + orderId + ":" + seal(productId, orderId);
}

SimulatedStoreReceipt SimulatedStoreReceipt::issue(const std::string& productId) {
    return {productId, runtime::hexEncode(runtime::secureRandomBytes(8))};
}

std::optional<SimulatedStoreReceipt> SimulatedStoreReceipt::read(const std::string& text) {
    if (text.size() > MAX_TEXT) return std::nullopt;
    const std::string prefix = std::string(PREFIX) + ":";
    if (text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = text.substr(prefix.size());
    const auto lastColon = rest.rfind(':');
    if (lastColon == std::string::npos) return std::nullopt;
    const auto orderColon = rest.rfind(':', lastColon == 0 ? 0 : lastColon - 1);
    if (orderColon == std::string::npos || orderColon == 0) return std::nullopt;
    SimulatedStoreReceipt receipt{rest.substr(0, orderColon), rest.substr(orderColon + 1, lastColon - orderColon - 1)};
    if (receipt.orderId.empty() || rest.substr(lastColon + 1) != seal(receipt.productId, receipt.orderId))
        return std::nullopt;
    return receipt;
}

}  // namespace game
