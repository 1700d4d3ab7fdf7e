// The iXML element locator: what it takes as a document, what it refuses, and element values.
#include "job/IxmlDocument.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::PrintTo;

// One text and whether ParseIxml must accept it. The text is a std::string because the NUL padding
// case holds zero bytes, at which a C string would end. The name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct DocumentCase {
    const char* name;
    std::string text;
    bool parses;
};

// depth elements, each inside the one before.
std::string Nested(int depth)
{
    std::string text;
    for (int k = 0; k < depth; ++k) text += "<E>";
    for (int k = 0; k < depth; ++k) text += "</E>";
    return text;
}

class IxmlDocuments : public testing::TestWithParam<DocumentCase> {};

TEST_P(IxmlDocuments, ParseOrAreRefused)
{
    // Only the verdict is checked here; the tests further down look at the tree that is built.
    IxmlElement root;
    EXPECT_EQ(ParseIxml(GetParam().text, &root), GetParam().parses);
}

// The accepted cases include markup characters where they are plain text: '>' and '<' inside
// quoted attributes, and an end tag inside CDATA. The two nesting cases place the depth limit
// between 20 and 40 without fixing its exact value.
INSTANTIATE_TEST_SUITE_P(
    Texts, IxmlDocuments,
    testing::Values(
        DocumentCase{"Plain", "<BWFXML><SCENE>1</SCENE></BWFXML>", true},
        DocumentCase{"PrologBomAndComments",
                     "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a -->\n<!DOCTYPE BWFXML>\n<BWFXML/>", true},
        // Recorders pad the chunk with spaces or NUL bytes after the document.
        DocumentCase{"SpacePadding", "<BWFXML></BWFXML>" + std::string(300, ' '), true},
        DocumentCase{"NulPadding", "<BWFXML></BWFXML>\r\n" + std::string(7, '\0'), true},
        DocumentCase{"CdataAndAttributes", "<BWFXML a='>' b=\"<\"><NOTE><![CDATA[</NOTE>]]></NOTE><X/></BWFXML>", true},
        DocumentCase{"EndTagWithSpace", "<BWFXML><A>1</A ></BWFXML >", true}, DocumentCase{"Empty", "", false},
        DocumentCase{"OnlyProlog", "<?xml version=\"1.0\"?>", false},
        DocumentCase{"ClosedByAnotherName", "<BWFXML><A>1</B></BWFXML>", false},
        DocumentCase{"LeftOpen", "<BWFXML><A>1</A>", false}, DocumentCase{"TwoRoots", "<A></A><B></B>", false},
        DocumentCase{"TextAfterRoot", "<A></A>x", false}, DocumentCase{"CommentLeftOpen", "<A><!-- x </A>", false},
        DocumentCase{"QuoteLeftOpen", "<A b=\"1></A>", false}, DocumentCase{"TooDeep", Nested(40), false},
        DocumentCase{"DeepEnough", Nested(20), true}),
    [](const testing::TestParamInfo<DocumentCase>& test) { return std::string(test.param.name); });

TEST(IxmlDocument, ValuesDecodeReferencesAndSkipCommentsAndChildren)
{
    const std::string text =
        "<BWFXML>\n<NAME> LAV &amp; &#x42;oom&#33; <!-- no --> </NAME><NOTE><![CDATA[a<b]]> &x; <I>in</I>c</NOTE>"
        "<TRACK_COUNT> 12 </TRACK_COUNT><BAD>1a</BAD></BWFXML>";
    IxmlElement root;
    ASSERT_TRUE(ParseIxml(text, &root));
    EXPECT_EQ(root.name, "BWFXML");
    ASSERT_EQ(root.children.size(), 4u);
    // &#x42; is hexadecimal 66, the letter B, and &#33; is '!'. The comment vanishes and the outer
    // spaces are trimmed.
    EXPECT_EQ(IxmlChildValue(text, root, "NAME"), "LAV & Boom!");
    EXPECT_EQ(IxmlChildValue(text, root, "NOTE"), "a<b &x; c");
    EXPECT_EQ(IxmlNumber(text, root.Child("TRACK_COUNT")), 12);
    // Text that is no number and a missing element both give -1, so a caller cannot tell them
    // apart by the result.
    EXPECT_EQ(IxmlNumber(text, root.Child("BAD")), -1);
    EXPECT_EQ(IxmlNumber(text, root.Child("MISSING")), -1);
    EXPECT_EQ(IxmlChildValue(text, root, "MISSING"), "");
}

// Spans are half-open offsets into the parsed text, so they hold only while that text is
// unchanged. Here A starts at 6, its content is 15 to 16, and it ends at 20.
TEST(IxmlDocument, SpansPointAtTheTagsInTheText)
{
    const std::string text = "<R>\r\n\t<A x=\"1\">v</A>\r\n\t<B/>\r\n</R>";
    IxmlElement root;
    ASSERT_TRUE(ParseIxml(text, &root));
    const IxmlElement& a = root.children.at(0);
    EXPECT_EQ(text.substr(a.start, a.end - a.start), "<A x=\"1\">v</A>");
    EXPECT_EQ(text.substr(a.contentStart, a.contentEnd - a.contentStart), "v");
    const IxmlElement& b = root.children.at(1);
    EXPECT_EQ(text.substr(b.start, b.end - b.start), "<B/>");
    // An element closed in its own tag has an empty content span.
    EXPECT_EQ(b.contentStart, b.contentEnd);
    // B starts at 23 and the whitespace before it at 20, right after A's end tag, so a cut from
    // there takes the line break and indent along.
    EXPECT_EQ(text.substr(WhitespaceBefore(text, b.start), b.start - WhitespaceBefore(text, b.start)), "\r\n\t");
}

}  // namespace
