#pragma once

#include <memory>

namespace game {

// A token that lives exactly as long as the object holding it as a member.
// Registries keep a weak handle to it, so they can tell a live object from a
// released one without owning it and without trusting a stale address.
// Copying or moving an object gives the new object a token of its own.
class LifeToken {
public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    LifeToken& operator=(const LifeToken&) noexcept { return *this; }

    std::weak_ptr<const void> weak() const noexcept { return token_; }

private:
    std::shared_ptr<char> token_;
};

}  // namespace game
