#include "runtime/HostingPage.h"

namespace runtime {
namespace {
HostingPage*& installed() {
    static HostingPage* page = nullptr;
    return page;
}
}  // namespace

HostingPage& HostingPage::instance() {
    static NoHostingPage none;
    return installed() ? *installed() : none;
}

void HostingPage::setInstance(HostingPage* page) { installed() = page; }

}  // namespace runtime
