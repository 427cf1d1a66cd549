// Every option the program accepts is documented where users look for it.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "quorvine/tools.h"

namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(QUORVINE_SOURCE_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string HelpText() {
  testing::internal::CaptureStdout();
  ToolRequest help;
  help.command = ToolCommand::help;
  StartTool(help);
  return testing::internal::GetCapturedStdout();
}

// The option as a word of its own: "-o" is not found in "--output" or "-oops".
bool Names(const std::string& text, std::string_view option) {
  const std::regex word("(^|[^-A-Za-z0-9])" + std::string(option) + "($|[^-A-Za-z0-9])");
  return std::regex_search(text, word);
}

TEST(OptionsTest, EveryOptionIsInTheHelpTheManualPageAndTheCompletion) {
  std::string manual = SourceFile("doc/quorvine.1");
  // The manual page writes "\-" for a minus sign.
  for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.erase(at, 1);
  const struct {
    std::string_view where;
    std::string text;
  } documents[] = {
      {"--help", HelpText()},
      {"doc/quorvine.1", manual},
      {"doc/quorvine.bash", SourceFile("doc/quorvine.bash")},
  };
  ASSERT_FALSE(AcceptedOptions().empty());
  for (const auto& document : documents) {
    ASSERT_FALSE(document.text.empty()) << document.where;
    for (std::string_view option : AcceptedOptions())
      EXPECT_TRUE(Names(document.text, option)) << option << " is missing from " << document.where;
  }
}

// The README's tool examples run in a fresh clone: through scripts/quorvine, which runs in
// characters/, so without a file pattern that the shell would expand elsewhere. (The git
// setups name the installed quorvine; their lines do not start with it.)
TEST(OptionsTest, TheReadmesToolExamplesRunInAClone) {
  std::istringstream readme(SourceFile("README.md"));
  bool inExample = false;
  int examples = 0;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("```")) {
      inExample = !inExample;
      continue;
    }
    if (!inExample) continue;
    const std::string command = line.starts_with("$ ") ? line.substr(2) : line;
    if (!command.starts_with("quorvine ") && !command.starts_with("scripts/quorvine ")) continue;
    ++examples;
    EXPECT_TRUE(command.starts_with("scripts/quorvine ")) << line;
    EXPECT_EQ(command.substr(0, command.find('#')).find('*'), std::string::npos) << line;
  }
  EXPECT_FALSE(inExample);
  EXPECT_GE(examples, 10);
}

// The form a usage message shows for a tool is the one --help shows.
TEST(OptionsTest, UsageMessagesShowTheFormsOfTheHelp) {
  std::string help;
  for (char c : HelpText())
    if (!std::isspace(static_cast<unsigned char>(c)) || (!help.empty() && help.back() != ' '))
      help += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
  int tools = 0;
  for (std::string_view option : AcceptedOptions()) {
    const ToolRequest request = ParseToolRequest({std::string(option)});
    if (!request.problem.starts_with("usage: ")) continue;
    ++tools;
    const std::string form = request.problem.substr(std::string_view("usage: ").size());
    EXPECT_NE(help.find(form), std::string::npos) << form << " is not in --help";
  }
  EXPECT_GE(tools, 4);
}

}  // namespace
