// Output trees: a recursive listing with every file's bytes.
#include "tests/faults/OutputTree.h"

#include <filesystem>

#include "tests/support/FileBytes.h"

namespace faulttest {

// Errors do not throw from the walk itself: a folder that cannot be opened gives an empty tree,
// and a failed step ends the listing with what was gathered so far.
OutputTree TreeOf(const std::string& folder)
{
    namespace fs = std::filesystem;
    OutputTree tree;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_directory()) {
            tree[name + "/"] = {};
        } else {
            tree[name] = testsupport::ReadFileBytes(it->path().string());
        }
    }
    return tree;
}

std::vector<std::string> NamesOf(const OutputTree& tree)
{
    std::vector<std::string> names;
    for (const auto& entry : tree) {
        names.push_back(entry.first);
    }
    return names;
}

OutputTree Without(const OutputTree& tree, const std::string& prefix)
{
    OutputTree rest;
    for (const auto& entry : tree) {
        // Plain text match, not by path part: "take" drops "take/take_1.wav" and "take.wav", while
        // "take/" keeps "take.wav". An empty prefix drops everything.
        if (entry.first.compare(0, prefix.size(), prefix) != 0) {
            rest.insert(entry);
        }
    }
    return rest;
}

}  // namespace faulttest
