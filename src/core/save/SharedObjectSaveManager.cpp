#include "core/save/SharedObjectSaveManager.h"

namespace game {

SharedObjectSaveManager::SharedObjectSaveManager() : store_(runtime::SharedObject::getLocal(STORE_NAME)) {}

SharedObjectSaveManager::SharedObjectSaveManager(const std::filesystem::path& file)
    : store_(runtime::SharedObject::open(file)) {}

bool SharedObjectSaveManager::isPropertyExists(const std::string& key) const { return store_->has(key); }

std::optional<runtime::Json> SharedObjectSaveManager::read(const std::string& key) const { return store_->get(key); }

void SharedObjectSaveManager::write(const std::string& key, runtime::Json value) { store_->set(key, std::move(value)); }

}  // namespace game
