// Finds key=value lines in a bext description.
#include "job/BextDescription.h"

std::string BextDescriptionValue(std::string_view description, std::string_view key)
{
    description = description.substr(0, description.find('\0'));
    std::size_t start = 0;
    while (start < description.size()) {
        std::size_t end = description.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = description.size();
        }
        const std::string_view line = description.substr(start, end - start);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
            return std::string(line.substr(key.size() + 1));
        }
        start = end + 1;
    }
    return "";
}
