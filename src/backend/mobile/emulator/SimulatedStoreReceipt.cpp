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

void SimulatedStoreReceipt::recordSale(ISaveManager& save, const SimulatedStoreReceipt& receipt) {
    runtime::Json sales = save.read(SALES_KEY).value_or(runtime::Json::array());
    if (!sales.is_array()) sales = runtime::Json::array();
    sales.push_back({{"order", receipt.orderId}, {"product", receipt.productId}});
    while (sales.size() > MAX_SALES) sales.erase(sales.begin());
    save.write(SALES_KEY, std::move(sales));
}

bool SimulatedStoreReceipt::wasSold(const ISaveManager& save, const SimulatedStoreReceipt& receipt) {
    const auto sales = save.read(SALES_KEY);
    if (!sales || !sales->is_array()) return false;
    for (const auto& sale : *sales)
        if (sale.is_object() && sale.value("order", runtime::Json()) == runtime::Json(receipt.orderId) &&
            sale.value("product", runtime::Json()) == runtime::Json(receipt.productId))
            return true;
    return false;
}

}  // namespace game
