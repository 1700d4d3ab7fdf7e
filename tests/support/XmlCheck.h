// A small XML well-formedness check for the texts we generate: prolog, names, attributes, nesting.
#pragma once

#include <string>

namespace testsupport {

// true when text is one well-formed XML document: an optional declaration <?xml version="..."
// [encoding="..."] [standalone="..."] ?>, one root element, tags balanced, attribute values
// quoted, names and entity references valid, comments and processing instructions closed,
// nothing but white space around the root. Otherwise false with *error telling where.
bool IsWellFormedXml(const std::string& text, std::string* error);

}  // namespace testsupport
