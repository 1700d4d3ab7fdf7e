// Finds key=value lines in a bext description.
#include "job/BextDescription.h"

namespace {

// The value of the line when its key is name, bare or behind one lower-case letter.
bool FieldOfLine(std::string_view line, std::string_view name, std::string* value)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    std::string_view key = line.substr(0, equals);
    if (key.size() == name.size() + 1 && key[0] >= 'a' && key[0] <= 'z') {
        key.remove_prefix(1);
    }
    if (key != name) {
        return false;
    }
    *value = std::string(line.substr(equals + 1));
    return true;
}

}  // namespace

std::string BextDescriptionField(std::string_view description, std::string_view name)
{
    description = description.substr(0, description.find('\0'));
    std::size_t start = 0;
    while (start < description.size()) {
        std::size_t end = description.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = description.size();
        }
        std::string value;
        if (FieldOfLine(description.substr(start, end - start), name, &value)) {
            return value;
        }
        start = end + 1;
    }
    return "";
}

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
