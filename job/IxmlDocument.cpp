// A small reader of the element structure of iXML texts: spans only, nothing re-serialised.
#include "job/IxmlDocument.h"

#include <cstdint>

namespace {

// Recorders write flat documents a few levels deep; a deeper one is refused, not followed.
constexpr int kMaxDepth = 32;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Names are cut at their delimiters, not checked against XML's name rules: every other byte
// passes, including those of UTF-8 letters.
bool IsNameChar(char c)
{
    return !IsSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\'' && c != '\0';
}

// position must not lie past the end of text, where substr throws; at the end itself the rest is
// empty and matches no prefix but an empty one.
bool StartsWith(std::string_view text, std::size_t position, std::string_view prefix)
{
    return text.substr(position, prefix.size()) == prefix;
}

// Recursive descent over one text, with a single position handed by pointer from method to method.
// On success a method leaves it behind what it took; a false from any of them ends the whole
// parse, so the tree is complete only after true.
class CIxmlParser {
public:
    explicit CIxmlParser(std::string_view text) : m_text(text) {}

    bool ParseDocument(IxmlElement* root)
    {
        std::size_t position = StartsWith(m_text, 0, "\xEF\xBB\xBF") ? 3 : 0;
        if (!SkipMisc(&position) || position >= m_text.size() || m_text[position] != '<') {
            return false;
        }
        if (!ParseElement(&position, root, 0) || !SkipMisc(&position)) {
            return false;
        }
        // SkipMisc stops at the first NUL, so the padding is checked here, where NULs and white
        // space may alternate; anything else after a NUL, even a comment, fails the document.
        for (; position < m_text.size(); ++position) {
            if (m_text[position] != '\0' && !IsSpace(m_text[position])) {
                return false;
            }
        }
        return true;
    }

private:
    // Moves past what ends with terminator; false when the text ends first.
    bool SkipPast(std::size_t* position, std::string_view terminator) const
    {
        const std::size_t found = m_text.find(terminator, *position);
        if (found == std::string_view::npos) {
            return false;
        }
        *position = found + terminator.size();
        return true;
    }

    // White space, comments, processing instructions and a declaration without internal subset.
    bool SkipMisc(std::size_t* position) const
    {
        while (*position < m_text.size()) {
            if (IsSpace(m_text[*position])) {
                ++*position;
            } else if (StartsWith(m_text, *position, "<!--")) {
                *position += 4;
                if (!SkipPast(position, "-->")) return false;
            } else if (StartsWith(m_text, *position, "<?")) {
                if (!SkipPast(position, "?>")) return false;
            } else if (StartsWith(m_text, *position, "<!") && !StartsWith(m_text, *position, "<![CDATA[")) {
                // A '[' ahead of the first '>' means an internal subset, whose own declarations
                // can hold further '>' characters, so the end cannot be found this way and the
                // text is refused.
                const std::size_t close = m_text.find('>', *position);
                if (close == std::string_view::npos ||
                    m_text.substr(*position, close - *position).find('[') != std::string_view::npos) {
                    return false;
                }
                *position = close + 1;
            } else {
                break;
            }
        }
        return true;
    }

    // The tag name at position; moves past it.
    std::string ReadName(std::size_t* position) const
    {
        const std::size_t start = *position;
        while (*position < m_text.size() && IsNameChar(m_text[*position])) {
            ++*position;
        }
        return std::string(m_text.substr(start, *position - start));
    }

    // Past the attributes to the '>' of a start tag; selfClosed when it is "/>".
    bool SkipAttributes(std::size_t* position, bool* selfClosed) const
    {
        while (*position < m_text.size()) {
            const char c = m_text[*position];
            // A quoted value is stepped over whole, so a '>' or '/' inside it neither ends the tag
            // nor makes it an empty one.
            if (c == '"' || c == '\'') {
                const std::size_t close = m_text.find(c, *position + 1);
                if (close == std::string_view::npos) return false;
                *position = close + 1;
            } else if (c == '<') {
                return false;
            } else if (c == '>') {
                *selfClosed = *position > 0 && m_text[*position - 1] == '/';
                ++*position;
                return true;
            } else {
                ++*position;
            }
        }
        return false;
    }

    // Reads one element from the '<' at position to behind its end tag, recursing for children.
    // For <A>hi</A> at offset 0 the spans come out as start 0, contentStart 3, contentEnd 5 and
    // end 9.
    bool ParseElement(std::size_t* position, IxmlElement* element, int depth)
    {
        // The root is depth 0, so 33 nested levels pass; the limit bounds the recursion, and with
        // it the stack.
        if (depth > kMaxDepth) {
            return false;
        }
        element->start = *position;
        ++*position;
        element->name = ReadName(position);
        bool selfClosed = false;
        if (element->name.empty() || !SkipAttributes(position, &selfClosed)) {
            return false;
        }
        element->contentStart = *position;
        // For <A/> at offset 0, contentStart, contentEnd and end are all 4. contentStart equal to
        // end marks this form, as <A></A> has its end tag in between (3 and 7); code that replaces
        // content relies on the difference.
        if (selfClosed) {
            element->contentEnd = *position;
            element->end = *position;
            return true;
        }
        while (true) {
            const std::size_t tag = m_text.find('<', *position);
            if (tag == std::string_view::npos) {
                return false;
            }
            *position = tag;
            if (StartsWith(m_text, tag, "<!--")) {
                *position += 4;
                if (!SkipPast(position, "-->")) return false;
            } else if (StartsWith(m_text, tag, "<![CDATA[")) {
                if (!SkipPast(position, "]]>")) return false;
            } else if (StartsWith(m_text, tag, "<?")) {
                if (!SkipPast(position, "?>")) return false;
            } else if (StartsWith(m_text, tag, "</")) {
                element->contentEnd = tag;
                *position += 2;
                // Names must match exactly, case included, so crossed tags such as <A><B></A> fail
                // at the inner element.
                if (ReadName(position) != element->name) {
                    return false;
                }
                while (*position < m_text.size() && IsSpace(m_text[*position])) {
                    ++*position;
                }
                if (*position >= m_text.size() || m_text[*position] != '>') {
                    return false;
                }
                element->end = ++*position;
                return true;
            } else {
                IxmlElement child;
                if (!ParseElement(position, &child, depth + 1)) {
                    return false;
                }
                // Children are added in text order, which IxmlValue needs to step over them with
                // one running index.
                element->children.push_back(std::move(child));
            }
        }
    }

    std::string_view m_text;
};

void AppendUtf8(std::string* out, uint32_t code)
{
    // The first byte carries the length mark and the top bits, each later byte six more: 0xE9
    // becomes C3 A9. DecodeReference passes nothing above 0x10FFFF, so four bytes are enough.
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the reference whose '&' is at text[0]; returns the bytes it takes, 0 when it is none
// (the '&' then stands for itself, as lenient readers take it).
std::size_t DecodeReference(std::string_view text, std::string* out)
{
    const std::size_t semicolon = text.find(';');
    // Without leading zeros the longest references, &#1114111; and &#x10FFFF;, have their
    // semicolon at index 9. The limit also leaves at most eight decimal or seven hexadecimal
    // digits, so the sum below cannot overflow 32 bits.
    if (semicolon == std::string_view::npos || semicolon > 10) {
        return 0;
    }
    const std::string_view name = text.substr(1, semicolon - 1);
    static constexpr struct {
        std::string_view name;
        char value;
    } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& named : kNamed) {
        if (name == named.name) {
            *out += named.value;
            return semicolon + 1;
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return 0;
    }
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    for (const char c : digits) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return 0;
        }
        code = code * (hex ? 16 : 10) + digit;
    }
    // Refuses &#x; with no digits, NUL, and numbers past the last Unicode code point.
    if (digits.empty() || code == 0 || code > 0x10FFFF) {
        return 0;
    }
    AppendUtf8(out, code);
    return semicolon + 1;
}

}  // namespace

// Looks at direct children only. The pointer goes into the children vector, so it is good only
// while that vector is neither changed nor destroyed.
const IxmlElement* IxmlElement::Child(std::string_view childName) const
{
    for (const IxmlElement& child : children) {
        if (child.name == childName) {
            return &child;
        }
    }
    return nullptr;
}

// root is emptied first, so nothing of an earlier parse survives; after false it may hold part of
// a tree.
bool ParseIxml(std::string_view text, IxmlElement* root)
{
    *root = IxmlElement();
    CIxmlParser parser(text);
    return parser.ParseDocument(root);
}

// text must be the one the element was parsed from, since the spans are offsets into it.
std::string IxmlValue(std::string_view text, const IxmlElement& element)
{
    std::string value;
    std::size_t position = element.contentStart;
    std::size_t nextChild = 0;
    while (position < element.contentEnd) {
        if (nextChild < element.children.size() && position == element.children[nextChild].start) {
            position = element.children[nextChild++].end;
        } else if (StartsWith(text, position, "<!--")) {
            const std::size_t close = text.find("-->", position + 4);
            position = close == std::string_view::npos ? element.contentEnd : close + 3;
        } else if (StartsWith(text, position, "<![CDATA[")) {
            const std::size_t close = text.find("]]>", position);
            const std::size_t stop = close == std::string_view::npos ? element.contentEnd : close;
            // The 9 is the length of <![CDATA[. Nothing up to the end mark is decoded: &amp; in
            // there stays five characters.
            value += text.substr(position + 9, stop - (position + 9));
            position = stop + 3;
        } else if (StartsWith(text, position, "<?")) {
            const std::size_t close = text.find("?>", position);
            position = close == std::string_view::npos ? element.contentEnd : close + 2;
        } else if (text[position] == '&') {
            // Cut at contentEnd, so that a lone '&' cannot pair with a semicolon beyond the
            // element.
            const std::size_t used = DecodeReference(text.substr(position, element.contentEnd - position), &value);
            if (used == 0) {
                value += '&';
                ++position;
            } else {
                position += used;
            }
        } else {
            value += text[position++];
        }
    }
    // Trimming comes after decoding, so white space from references or CDATA at either end goes
    // too.
    const std::size_t first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return "";
    }
    const std::size_t last = value.find_last_not_of(" \t\r\n");
    return value.substr(first, last - first + 1);
}

std::string IxmlChildValue(std::string_view text, const IxmlElement& parent, std::string_view childName)
{
    const IxmlElement* child = parent.Child(childName);
    return child != nullptr ? IxmlValue(text, *child) : "";
}

int IxmlNumber(std::string_view text, const IxmlElement* element)
{
    if (element == nullptr) {
        return -1;
    }
    const std::string value = IxmlValue(text, *element);
    // Nine digits reach 999999999, which fits an int of 32 bits, so stoi cannot throw. Signs count
    // as non-digits; leading zeros pass, so 007 gives 7.
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoi(value);
}

std::size_t WhitespaceBefore(std::string_view text, std::size_t position)
{
    while (position > 0 && IsSpace(text[position - 1])) {
        --position;
    }
    return position;
}

std::string ElementAtIndent(std::string_view text, const IxmlElement& parent, const std::string& element)
{
    // Where children stand on their own lines, the copied run is a line end and its tabs or
    // spaces. Inserted at contentStart, the new element brings that run along, and the old one
    // still stands before the first child. Without children, the white space before the end tag is
    // taken.
    const std::size_t firstChild = parent.children.empty() ? parent.contentEnd : parent.children.front().start;
    const std::size_t indent = WhitespaceBefore(text, firstChild);
    const std::size_t from = indent < parent.contentStart ? parent.contentStart : indent;
    return std::string(text.substr(from, firstChild - from)) + element;
}
