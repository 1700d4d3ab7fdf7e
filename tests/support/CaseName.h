// Test names for parameterised cases whose parameters carry no name of their own.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace testsupport {

// "Case<index>_<text>": the letters and digits of text as they stand, each run of other bytes
// as one '_', cut at about 60 characters. The index keeps apart two texts that read the same.
std::string CaseName(std::size_t index, std::string_view text);

// A case that carries its name is printed as that name where GoogleTest shows a parameter (the
// test list, a failure), instead of as the bytes of its struct. A test file takes it in with
// `using testsupport::PrintTo;` beside its case structs.
template <class Case>
requires requires(const Case& c, std::ostream& out)
{
    out << c.name;
}
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

}  // namespace testsupport
