#include "runtime/HostingPage.h"

namespace runtime {
namespace {
HostingPage*& installed() {
    static HostingPage* page = nullptr;
    return page;
}
}  // namespace

HostingPage& HostingPage::instance() { return installed() ? *installed() : platformPage(); }

#ifndef __EMSCRIPTEN__
// The desktop has no page (the browser build's is in HostingPageWeb.cpp).
HostingPage& HostingPage::platformPage() {
    static NoHostingPage none;
    return none;
}
#endif

void HostingPage::setInstance(HostingPage* page) { installed() = page; }

}  // namespace runtime
