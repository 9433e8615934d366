// A pop without its push is the caller's fault: debug builds stop at it,
// release builds report it and draw on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/Painter.h"
#include "display/RecordingBackend.h"
#include "runtime/Diagnostics.h"

using namespace display;

namespace {
// Pairs one unbalanced call with the text expected after the "broken invariant: " prefix.
struct Row {
    const char* message;
    std::function<void(Painter&)> pop;
};

const std::vector<Row>& rows() {
    // Built once, on the first call; its order is also the order in which the release branch
    // expects the reports.
    static const std::vector<Row> all = {
        {"popState without its pushState", [](Painter& p) { p.popState(); }},
        {"popClipRect without its pushClipRect", [](Painter& p) { p.popClipRect(); }},
        {"popMask without its pushMask", [](Painter& p) { p.popMask([] {}); }},
    };
    return all;
}

// Uses a Painter of its own, so an unmatched pop in one row cannot upset the state the next row
// starts from.
void popInAFrame(const Row& row) {
    Painter painter(std::make_shared<RecordingBackend>());
    painter.beginFrame(64, 64, Rectangle(0, 0, 64, 64), 64, 64, 0xFF000000);
    row.pop(painter);
    painter.endFrame();
}
}  // namespace

TEST(PainterInvariants, APopWithoutItsPushIsABrokenInvariant) {
#ifndef NDEBUG
    // The threadsafe style runs the test binary anew for the child process. The pop dies in that
    // child, so this process lives on to try the next row, and the message is matched as a regular
    // expression against the child's stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Row& row : rows()) EXPECT_DEATH(popInAFrame(row), std::string("broken invariant: ") + row.message);
#else
    std::vector<std::string> reported;
    runtime::setDiagnosticSink([&](runtime::DiagnosticLevel, const std::string&, const std::string& text) {
        reported.push_back(text);
    });
    for (const Row& row : rows()) popInAFrame(row);
    // The sink refers to the local vector, so it is removed before the size check below can leave
    // the test early.
    runtime::setDiagnosticSink({});
    ASSERT_EQ(reported.size(), rows().size());
    for (size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(reported[i], std::string("broken invariant: ") + rows()[i].message);
#endif
}

TEST(PainterInvariants, BalancedPushesAndPopsReportNothing) {
    std::vector<std::string> reported;
    runtime::setDiagnosticSink([&](runtime::DiagnosticLevel, const std::string&, const std::string& text) {
        reported.push_back(text);
    });
    Painter painter(std::make_shared<RecordingBackend>());
    painter.beginFrame(64, 64, Rectangle(0, 0, 64, 64), 64, 64, 0xFF000000);
    painter.pushState(Matrix(), 0.5f);
    painter.pushClipRect(Rectangle(0, 0, 10, 10));
    painter.pushMask([] {});
    // The pops run in the reverse order of the pushes: mask, clip, state.
    painter.popMask([] {});
    painter.popClipRect();
    painter.popState();
    painter.endFrame();
    runtime::setDiagnosticSink({});
    EXPECT_TRUE(reported.empty());
}
