#pragma once

#include <string>
#include <string_view>

namespace file_internal {

// Splits "dir/name" into "dir/" and "name"; a name without "/" has an empty directory part.
void SplitPath(std::string_view path, std::string& directory, std::string& name);
// The directory to open for a directory part: "." when it is empty.
std::string DirectoryToOpen(const std::string& directory);
bool IsDirectory(const std::string& path);

}  // namespace file_internal
