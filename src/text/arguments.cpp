// Messages with arguments.

#include "text/text.h"

namespace {

constexpr std::size_t argumentTextCapacity = 200;

}  // namespace

std::string WithArguments(std::string_view text, std::string_view first, std::string_view second) {
  std::string result(text.substr(0, argumentTextCapacity));
  auto replace = [&](std::string_view marker, std::string_view argument) {
    // Just the leftmost occurrence is replaced; a repeated marker stays as written.
    size_t at = result.find(marker);
    if (at == std::string::npos) return;
    result.replace(at, marker.size(), argument);
    // Cutting after each replacement means a long first argument can push "%2" beyond 200 bytes,
    // and the second is then dropped.
    if (result.size() > argumentTextCapacity) result.resize(argumentTextCapacity);
  };
  replace("%1", first);
  replace("%2", second);
  return result;
}
