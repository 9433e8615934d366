/*
 * Parses small documents from memory and checks both ways out: a tree that can be walked without
 * null checks, and an error that carries source name, line and column.
 */
#include <gtest/gtest.h>

#include "runtime/Xml.h"

using namespace runtime;

TEST(Xml, ReadsFirstElementOfANameAndEmptyTextForWhatIsMissing) {
    XmlError error;
    auto doc = XmlDocument::parse(R"(<build type="Debug">
        <server host="a:1"/><server host="b:2"/>
        <resources><res path="x"/><!-- note --><res path="y"/>text</resources>
    </build>)",
                                  "config.xml", &error);
    ASSERT_FALSE(doc.empty());
    XmlElement root = doc.root();
    EXPECT_EQ(root.name(), "build");
    EXPECT_EQ(root.attribute("type"), "Debug");
    EXPECT_EQ(root.child("server").attribute("host"), "a:1");
    EXPECT_EQ(root.child("server").attribute("port"), "");
    // `attribute` gives the same empty text for a missing and for an empty attribute; only
    // `hasAttribute` tells them apart.
    EXPECT_FALSE(root.child("server").hasAttribute("port"));
    // A missing child is an empty element that can itself be asked for children, so a chain may
    // break at any step.
    EXPECT_EQ(root.child("missing").child("deeper").attribute("x"), "");
    EXPECT_FALSE(root.child("missing"));

    auto res = root.child("resources").children();
    ASSERT_EQ(res.size(), 2u);  // elements only: the comment and the text are no children
    EXPECT_EQ(res[1].attribute("path"), "y");
    EXPECT_EQ(root.child("resources").text(), "text");
    EXPECT_EQ(root.children("server").size(), 2u);
}

TEST(Xml, AnErrorNamesTheSourceAndThePosition) {
    struct Case {
        const char* text;
        int line, column;
    };
    // Positions count from 1. In the first case the second line has two spaces, `<b>` in columns 3
    // to 5 and `</` in 6 and 7, so the mismatched name stands at 8. In the last, the unquoted
    // value is the sixth character.
    for (const Case& c : {Case{"<a>\n  <b></a>", 2, 8}, Case{"", 1, 1}, Case{"<a x=1/>", 1, 6}}) {
        XmlError error;
        auto doc = XmlDocument::parse(c.text, "build.xml", &error);
        EXPECT_TRUE(doc.empty()) << c.text;
        EXPECT_FALSE(doc.root()) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
        EXPECT_EQ(error.message().rfind("build.xml:" + std::to_string(c.line) + ":", 0), 0u) << error.message();
    }
}
