/*
 * Offers every node of a content to every container and leaves it to each container to pass over
 * nodes of the other tree. The list is read once per call, so all containers work from the same
 * one.
 */
#include "screen/layers/DisplayManagerLayer.h"

#include <stdexcept>

namespace game {

DisplayManagerLayer::DisplayManagerLayer(std::vector<std::shared_ptr<IDisplayContainer>> containers)
    : containers_(std::move(containers)) {
    for (const auto& c : containers_)
        if (!c) throw std::invalid_argument("One of displayContainers is not implement IDisplayContaienr");
}

void DisplayManagerLayer::add(IDisplayContent& content, bool toBottom) {
    const std::vector<DisplayNode> list = content.contentList();
    // With `toBottom` each node goes in lowest in turn, so a list A, B ends with B beneath A.
    for (const auto& container : containers_)
        for (const DisplayNode& object : list) container->addContent(object, toBottom);
}

void DisplayManagerLayer::remove(IDisplayContent& content) {
    const std::vector<DisplayNode> list = content.contentList();
    for (const auto& container : containers_)
        for (const DisplayNode& object : list) container->removeContent(object);
}

void DisplayManagerLayer::moveToTop(IDisplayContent& content) {
    const std::vector<DisplayNode> list = content.contentList();
    // Raised in list order, so the last object ends topmost.
    for (const auto& container : containers_)
        for (const DisplayNode& object : list) container->moveContentToTop(object);
}

}  // namespace game
