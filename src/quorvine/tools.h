#pragma once

// The command-line tools for data-file authors and scripts: they run without the full-screen
// interface and write every message to standard output or standard error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The full-screen program (none), an answer without game data, or a tool that reads the genre.
enum class ToolCommand { none, help, version, badUsage, check, sheet };

// What the command line asks for; `none` is the full-screen program ([genre [character]]).
struct ToolRequest {
  ToolCommand command = ToolCommand::none;
  std::string genre;
  std::string characterName;
  bool forWeb = false;
};

// The option for screens without colours; main takes it out before the others are read.
inline constexpr std::string_view monoOption = "--mono";

// Reads the program arguments (after the program name).
ToolRequest ParseToolRequest(const std::vector<std::string>& arguments);
// Answers the requests that need no game data (help, version, bad usage) and gives their exit
// status; for the others starts the console that writes to a stream and gives none.
std::optional<int> StartTool(const ToolRequest& request);
// Runs --check or --sheet once the modules are set up; the exit status.
int RunTool(const ToolRequest& request);
