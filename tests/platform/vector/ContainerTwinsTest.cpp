// The GPU tree's containers and the classic vector tree's answer the same
// calls the same way, so code moving between the trees keeps its meaning.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "vector/Sprite.h"

namespace {
// Builds the same parent in either tree, with children named a, b and c in that order.
template <typename Sprite>
std::shared_ptr<Sprite> abc() {
    auto parent = std::make_shared<Sprite>();
    for (const char* name : {"a", "b", "c"}) {
        auto child = std::make_shared<Sprite>();
        child->setName(name);
        parent->addChild(child);
    }
    return parent;
}

// Joins the names from index 0 up, so an order compares as one string such as bca.
template <typename Sprite>
std::string order(const Sprite& parent) {
    std::string names;
    for (int i = 0; i < parent.numChildren(); ++i) names += parent.getChildAt(i)->name();
    return names;
}

// Asks from -4 to 3, one step past either end of three children, and turns the exception into text
// so that the answers compare as plain lists.
template <typename Sprite>
std::vector<std::string> getChildAtAnswers() {
    auto parent = abc<Sprite>();
    std::vector<std::string> out;
    for (int i = -4; i <= 3; ++i) {
        try {
            out.push_back(parent->getChildAt(i)->name());
        } catch (const std::out_of_range&) {
            out.push_back("out of range");
        }
    }
    return out;
}

// The moves share one parent, so each starts from the order the last one left: the first turns abc
// into bca. Unlike getChildAt(), setChildIndex() refuses -1 instead of counting from the end.
template <typename Sprite>
std::vector<std::string> setChildIndexAnswers() {
    auto parent = abc<Sprite>();
    auto stranger = std::make_shared<Sprite>();
    const std::vector<std::pair<std::string, int>> moves = {{"a", 2}, {"a", 2}, {"b", 0}, {"c", -1}, {"c", 3}, {"", 0}};
    std::vector<std::string> out;
    for (const auto& [name, index] : moves) {
        // The empty name picks a sprite outside the parent; its index 0 is a valid place, so the
        // refusal is down to the child. The raw pointer stays good because the parent holds its
        // children.
        const auto* child = name.empty() ? stranger.get() : parent->getChildByName(name).get();
        try {
            parent->setChildIndex(child, index);
            out.push_back(order(*parent));
        } catch (const std::out_of_range&) {
            out.push_back("out of range");
        } catch (const std::invalid_argument&) {
            out.push_back("not a child");
        }
    }
    return out;
}
}  // namespace

TEST(ContainerTwins, GetChildAtCountsNegativeIndicesFromTheEndInBothTrees) {
    const std::vector<std::string> expected = {"out of range", "a", "b", "c", "a", "b", "c", "out of range"};
    EXPECT_EQ(getChildAtAnswers<display::Sprite>(), expected);
    EXPECT_EQ(getChildAtAnswers<vector::Sprite>(), expected);
}

TEST(ContainerTwins, SetChildIndexMovesAndRefusesAlikeInBothTrees) {
    const std::vector<std::string> expected = {"bca", "bca", "bca", "out of range", "out of range", "not a child"};
    EXPECT_EQ(setChildIndexAnswers<display::Sprite>(), expected);
    EXPECT_EQ(setChildIndexAnswers<vector::Sprite>(), expected);
}
