// The element tree of an iXML text as spans of that text, so that edits can be made in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Recorders write a few KiB of iXML; a larger chunk is carried as it stands, never read whole.
inline constexpr uint32_t kMaxIxmlBytes = 1u << 20;

// One element: where its tags and content lie in the text, and its child elements in order.
// Comments, processing instructions, CDATA and text stay in the text, outside the tree.
struct IxmlElement {
    std::string name;
    std::size_t start = 0;  // the '<' of the start tag
    std::size_t contentStart = 0;  // right after the start tag
    std::size_t contentEnd = 0;  // the '<' of the end tag (contentStart for an empty-element tag)
    std::size_t end = 0;  // right after the end tag
    std::vector<IxmlElement> children;

    // The first child of this name; nullptr when there is none.
    const IxmlElement* Child(std::string_view childName) const;
};

// Parses an iXML text into root: an optional byte order mark, prolog, comments and white space,
// one element, then white space, comments or the NUL and space padding that recorders leave
// after it. false when the text is not that, when a tag is left open or closed by another name.
bool ParseIxml(std::string_view text, IxmlElement* root);

// The element's own text: its character data without comments and child elements, entity and
// character references decoded, CDATA as it stands, white space at both ends removed.
std::string IxmlValue(std::string_view text, const IxmlElement& element);

// The value of the child of this name; "" when there is none.
std::string IxmlChildValue(std::string_view text, const IxmlElement& parent, std::string_view childName);

// The value as a whole number of at most nine digits; -1 when it is anything else.
int IxmlNumber(std::string_view text, const IxmlElement* element);

// The start of the run of spaces, tabs and line ends that ends at position: the indentation
// (with its line end) in front of the element or tag there.
std::size_t WhitespaceBefore(std::string_view text, std::size_t position);

// element (its text) to add in front of the first child of parent, on a line of its own and
// indented like that child when the children stand on lines of their own.
std::string ElementAtIndent(std::string_view text, const IxmlElement& parent, const std::string& element);
