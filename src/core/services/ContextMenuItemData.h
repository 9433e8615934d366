#pragma once

#include <memory>
#include <string>

namespace game {

// One entry of the right-click menu of web builds: a caption shown disabled.
class ContextMenuItemData {
public:
    explicit ContextMenuItemData(std::string text, bool isSeparatorBefore = false)
        : text(std::move(text)), isSeparatorBefore(isSeparatorBefore) {}
    virtual ~ContextMenuItemData() = default;
    // What choosing the entry does; plain entries do nothing and show disabled.
    virtual bool hasAction() const { return false; }
    virtual void select() const {}

    std::string text;
    bool isSeparatorBefore;
};

// An entry that opens an address in a new page window.
class ContextMenuURLItemData : public ContextMenuItemData {
public:
    ContextMenuURLItemData(std::string text, bool isSeparatorBefore, std::string url)
        : ContextMenuItemData(std::move(text), isSeparatorBefore), url(std::move(url)) {}
    bool hasAction() const override { return true; }
    void select() const override;

    std::string url;
};

}  // namespace game
