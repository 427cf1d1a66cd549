#pragma once

// The command-line tools for players, scripts and data-file authors: they run without the
// full-screen interface, are quiet on success, write their messages to standard error and
// exit 0 on success, 1 when a check or comparison found something, 2 on a usage or file error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The full-screen program (none), an answer without game data, or a tool that reads the genre.
enum class ToolCommand { none, help, version, badUsage, check, sheet, diff, explain, json,
                         roster };

enum class SheetFormat { print, web, text };

// What the command line asks for; `none` is the full-screen program ([genre [character]]).
struct ToolRequest {
  ToolCommand command = ToolCommand::none;
  std::string genre;
  // Characters (save files or templates), or the name --explain looks for.
  std::vector<std::string> names;
  SheetFormat format = SheetFormat::print;
  // -o: a file name, or "-" for standard output.
  std::optional<std::string> output;
  std::optional<float> budget;
  std::optional<float> disadvantageLimit;
  std::optional<int> quirkLimit;
  // What is wrong with a bad command line.
  std::string problem;
};

// The option for screens without colours; main takes it out before the others are read.
inline constexpr std::string_view monoOption = "--mono";

// Every option the command line accepts: the tools, their options, --help, --version, --mono.
std::vector<std::string_view> AcceptedOptions();

// Reads the program arguments (after the program name).
ToolRequest ParseToolRequest(const std::vector<std::string>& arguments);
// Answers the requests that need no game data (help, version, bad usage) and gives their exit
// status; for the others starts the console that writes to a stream and gives none.
std::optional<int> StartTool(const ToolRequest& request);
// Runs a tool once the modules are set up; the exit status.
int RunTool(const ToolRequest& request);
