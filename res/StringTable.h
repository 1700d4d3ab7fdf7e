// The string table.
#pragma once

namespace res {

// The string with this number, nullptr when there is none.
const char* FindString(int id);

}  // namespace res
