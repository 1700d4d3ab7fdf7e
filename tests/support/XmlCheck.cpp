// The XML well-formedness check: one pass over the text with a stack of open element names.
#include "tests/support/XmlCheck.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace testsupport {

namespace {

// A byte with its high bit set counts as a name start, so letters written as several UTF-8 bytes
// pass without being decoded. The cast is needed because isalpha is undefined for negative char
// values.
bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':' || (c & 0x80) != 0;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// The four characters XML calls white space; isspace would also let vertical tab and form feed
// through.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class XmlReader {
public:
    explicit XmlReader(const std::string& text) : m_text(text) {}

    // Writes *error only on failure. The offset is where reading stopped, which can lie behind the
    // culprit: a mismatched closing tag is reported after its '>'.
    bool Check(std::string* error)
    {
        const bool ok = Document();
        if (!ok) {
            *error = m_error + " at offset " + std::to_string(m_at);
        }
        return ok;
    }

private:
    // Returns false so that callers can record the reason and leave in one statement; m_at stays
    // put for the offset in the message.
    bool Fail(const char* what)
    {
        m_error = what;
        return false;
    }
    bool AtEnd() const { return m_at >= m_text.size(); }
    // compare shortens the range at the end of the text, so a word cut off there is merely
    // unequal. It throws when m_at is beyond the length, so m_at may at most equal the length
    // here.
    bool LooksAt(const char* word) const { return m_text.compare(m_at, std::strlen(word), word) == 0; }
    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(m_text[m_at])) ++m_at;
    }

    // Fails without moving when no name starts here; otherwise stops at the first character that
    // can't belong to the name.
    bool Name(std::string* name)
    {
        if (AtEnd() || !IsNameStart(m_text[m_at])) return Fail("a name expected");
        const std::size_t start = m_at;
        while (!AtEnd() && IsNameChar(m_text[m_at])) ++m_at;
        *name = m_text.substr(start, m_at - start);
        return true;
    }

    // &name; or &#digits; or &#xhex;
    bool Reference()
    {
        ++m_at;
        const std::size_t end = m_text.find(';', m_at);
        // The second condition catches "&;", which has a semicolon but no name.
        if (end == std::string::npos || end == m_at) return Fail("an unterminated reference");
        const std::string body = m_text.substr(m_at, end - m_at);
        static const char* const kEntities[] = {"lt", "gt", "amp", "apos", "quot"};
        bool known = body[0] == '#' && body.size() > 1;
        for (const char* entity : kEntities) known = known || body == entity;
        if (!known) return Fail("an unknown entity");
        m_at = end + 1;
        return true;
    }

    // name="value" pairs up to the end of a tag; a declaration's pseudo-attributes too.
    bool Attributes(std::vector<std::string>* names)
    {
        for (;;) {
            const std::size_t before = m_at;
            SkipSpace();
            // The end of the tag is tested before the white space rule, so <a> and <a b="1"> need
            // no space before '>'.
            if (AtEnd() || m_text[m_at] == '>' || m_text[m_at] == '/' || m_text[m_at] == '?') return true;
            // Nothing was skipped although another attribute starts, as at c in <a b="1"c="2">.
            if (m_at == before) return Fail("white space expected before an attribute");
            std::string name;
            if (!Name(&name)) return false;
            for (const std::string& seen : *names) {
                if (seen == name) return Fail("an attribute given twice");
            }
            names->push_back(name);
            SkipSpace();
            if (AtEnd() || m_text[m_at] != '=') return Fail("'=' expected after an attribute name");
            ++m_at;
            SkipSpace();
            if (AtEnd() || (m_text[m_at] != '"' && m_text[m_at] != '\'')) return Fail("a quoted value expected");
            // Remembered because only the same kind of quote ends the value; the other kind may
            // stand inside it.
            const char quote = m_text[m_at++];
            while (!AtEnd() && m_text[m_at] != quote) {
                if (m_text[m_at] == '<') return Fail("'<' inside an attribute value");
                if (m_text[m_at] == '&' && !Reference()) return false;
                if (m_text[m_at] != '&') ++m_at;
            }
            if (AtEnd()) return Fail("an unterminated attribute value");
            ++m_at;
        }
    }

    // The caller has already matched "<?xml" and the character after it, so the five characters
    // can be skipped unchecked.
    bool Declaration()
    {
        m_at += 5;  // "<?xml"
        std::vector<std::string> names;
        if (!Attributes(&names)) return false;
        static const char* const kOrder[] = {"version", "encoding", "standalone"};
        // next only moves forward through kOrder, which enforces the order while allowing gaps.
        // With version and standalone it goes 0, then 2; an encoding after that runs it to 3 and
        // fails. Repeated names were already refused by Attributes.
        std::size_t next = 0;
        for (const std::string& name : names) {
            while (next < 3 && name != kOrder[next]) ++next;
            if (next == 3) return Fail("an unknown or misplaced declaration attribute");
        }
        if (names.empty() || names[0] != "version") return Fail("the declaration lacks its version");
        // Attributes also stops at '>' or '/', so the proper end has to be checked here.
        if (!LooksAt("?>")) return Fail("'?>' expected");
        m_at += 2;
        return true;
    }

    // Comments, processing instructions and white space between the parts of a document.
    bool Misc()
    {
        for (;;) {
            SkipSpace();
            if (LooksAt("<!--")) {
                // The search starts behind the four opening characters, so the dashes of "<!-->"
                // can't also serve as the comment's end.
                const std::size_t end = m_text.find("-->", m_at + 4);
                if (end == std::string::npos) return Fail("an unterminated comment");
                m_at = end + 3;
            } else if (LooksAt("<?")) {
                const std::size_t end = m_text.find("?>", m_at + 2);
                if (end == std::string::npos) return Fail("an unterminated processing instruction");
                m_at = end + 2;
            } else {
                return true;
            }
        }
    }

    bool Document()
    {
        // The character after "<?xml" decides: <?xml-stylesheet ...?> is no declaration and is
        // left to Misc as a processing instruction. The size test keeps m_text[5] inside the text.
        if (LooksAt("<?xml") && m_text.size() > 5 && (IsSpace(m_text[5]) || m_text[5] == '?') && !Declaration()) {
            return false;
        }
        if (!Misc()) return false;
        if (!LooksAt("<")) return Fail("the root element expected");
        // A <!DOCTYPE also gets here and fails with "a name expected", since '!' starts no name.
        if (!Element()) return false;
        if (!Misc()) return false;
        if (!AtEnd()) return Fail("content after the root element");
        return true;
    }

    // Reads with an explicit stack of names instead of recursion, so deep nesting costs no call
    // stack. It returns as soon as the stack is empty again and leaves the rest of the text to
    // Document.
    bool Element()
    {
        std::vector<std::string> open;
        // Names of the elements entered but not yet closed, innermost last. It is empty on the
        // first round, hence the do loop that tests it afterwards.
        do {
            if (LooksAt("</")) {
                m_at += 2;
                std::string name;
                if (!Name(&name)) return false;
                SkipSpace();
                if (AtEnd() || m_text[m_at] != '>') return Fail("'>' expected");
                ++m_at;
                if (open.empty() || open.back() != name) return Fail("a closing tag that does not match");
                open.pop_back();
            } else if (LooksAt("<!--") || LooksAt("<?")) {
                if (!Misc()) return false;
            } else if (LooksAt("<![CDATA[")) {
                const std::size_t end = m_text.find("]]>", m_at);
                if (end == std::string::npos) return Fail("an unterminated CDATA section");
                m_at = end + 3;
            } else if (LooksAt("<")) {
                ++m_at;
                std::string name;
                std::vector<std::string> attributes;
                if (!Name(&name) || !Attributes(&attributes)) return false;
                // An empty element is never pushed, so a root of <a/> ends the loop after one
                // round.
                if (LooksAt("/>")) {
                    m_at += 2;
                } else if (LooksAt(">")) {
                    ++m_at;
                    open.push_back(name);
                } else {
                    return Fail("'>' expected");
                }
            } else if (m_text[m_at] == '&') {
                if (!Reference()) return false;
            } else if (LooksAt("]]>")) {
                return Fail("']]>' in text");
            } else {
                ++m_at;
            }
        } while (!open.empty() && !AtEnd());
        return open.empty() ? true : Fail("an element left open");
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& m_text;
    std::size_t m_at = 0;
    std::string m_error;
};

}  // namespace

bool IsWellFormedXml(const std::string& text, std::string* error)
{
    return XmlReader(text).Check(error);
}

}  // namespace testsupport
