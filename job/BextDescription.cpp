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

// The value of the first line that valueOf takes (lines end in CR LF, LF or CR; the text ends at
// its first NUL); "" when none does.
template <typename ValueOf>
std::string FirstValue(std::string_view description, ValueOf valueOf)
{
    description = description.substr(0, description.find('\0'));
    std::size_t start = 0;
    while (start < description.size()) {
        std::size_t end = description.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = description.size();
        }
        std::string value;
        if (valueOf(description.substr(start, end - start), &value)) {
            return value;
        }
        start = end + 1;
    }
    return "";
}

}  // namespace

std::string BextDescriptionField(std::string_view description, std::string_view name)
{
    return FirstValue(description,
                      [name](std::string_view line, std::string* value) { return FieldOfLine(line, name, value); });
}

std::string BextDescriptionValue(std::string_view description, std::string_view key)
{
    return FirstValue(description, [key](std::string_view line, std::string* value) {
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=') {
            return false;
        }
        *value = std::string(line.substr(key.size() + 1));
        return true;
    });
}
