// Reading regular files line by line, the XML text form and the replacing writer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "temp_tree.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Binary mode and stream iterators keep every byte, including line ends and blanks.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The loop ends at the null result, which stands for the end of the file. An empty line is a value
// of its own and does not stop it.
std::vector<std::string> AllLines(const std::string& bytes, std::size_t capacity) {
  std::FILE* file = FileWith(bytes);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = ReadTextLine(file, capacity)) lines.push_back(*line);
  std::fclose(file);
  return lines;
}

// A line end belongs to the line before it, even when that line just fills the capacity:
// "abc\r\nd" with 3 gives "abc" and "d", with no empty line between. In "a\r\r\nb\n\rc" the first
// CR ends "a", CR LF is an empty line, LF ends "b" and the next CR is another empty line.
TEST(ReadTextLine, TakesEveryLineEndAndCutsLongLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t capacity;
    std::vector<std::string> lines;
  } cases[] = {
      {"LF", "a\nb\n", 10, {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", 10, {"a", "b"}},
      {"lone CR", "a\rb\r", 10, {"a", "b"}},
      {"mixed, empty lines kept", "a\r\r\nb\n\rc", 10, {"a", "", "b", "", "c"}},
      {"no final line end", "a\nb", 10, {"a", "b"}},
      {"nothing", "", 10, {}},
      {"exactly the capacity keeps its CR", "abc\rd\n", 3, {"abc", "d"}},
      {"exactly the capacity keeps its CR LF", "abc\r\nd\n", 3, {"abc", "d"}},
      {"longer goes on as the next line", "abcde\r\n", 3, {"abc", "de"}},
  };
  for (const Case& test : cases) EXPECT_EQ(AllLines(test.bytes, test.capacity), test.lines) << test.what;
}

// The prefix read also consumes the rest of its line, so after "abc" the file stands at "xy",
// which SkipLine passes over. At the end of the file the result is an empty string, the same as
// for an empty line.
TEST(ReadLinePrefix, KeepsTheStartAndSkipsTheRestOfTheLine) {
  std::FILE* file = FileWith("abcdef\rxy\r\nlast");
  EXPECT_EQ(ReadLinePrefix(file, 3), "abc");
  SkipLine(file);
  EXPECT_EQ(ReadLinePrefix(file, 10), "last");
  EXPECT_EQ(ReadLinePrefix(file, 10), "");
  std::fclose(file);
}

TEST(OpenRegularFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
  TempTree tree;
  TempTree::Write(tree.Current() / "plain.txt", "text\n");
  // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so a
  // plain open would hang the test.
  ASSERT_EQ(mkfifo((tree.Current() / "pipe.SAV").c_str(), 0644), 0);
  // The link leads to a device whose data has no end, so the check must look at the target and not
  // at the link.
  fs::create_symlink("/dev/zero", tree.Current() / "zero.GRI");
  fs::create_directory(tree.Current() / "folder");
  struct Case {
    const char* name;
    const char* reason;  // empty when the file opens
  } cases[] = {{"plain.txt", ""},
               {"pipe.SAV", "not a regular file"},
               {"zero.GRI", "not a regular file"},
               {"folder", "not a regular file"},
               {"missing", "No such file or directory"}};
  for (const Case& test : cases) {
    std::string reason;
    std::FILE* file = OpenRegularFile(test.name, reason);
    EXPECT_EQ(file != nullptr, std::string(test.reason).empty()) << test.name;
    if (file != nullptr) {
      EXPECT_EQ(ReadTextLine(file, 80), "text");
      std::fclose(file);
    } else {
      // The reason is compared only after a refusal. For a missing file it is the system's own
      // error text.
      EXPECT_EQ(reason, test.reason) << test.name;
    }
  }
}

// A file that exists but cannot be read does not end the search. It is reported on the screen, and
// the file of that name in the next place is opened instead.
TEST(OpenRegularFile, ASupportFileThatIsAFifoIsReportedAndPassedOver) {
  TempTree tree;
  StartScreen();
  ASSERT_EQ(mkfifo((tree.Current() / "QUORVINE.GRI").c_str(), 0644), 0);
  TempTree::Write(tree.Program() / "QUORVINE.GRI", "from the program directory\n");
  std::FILE* file = OpenSupportFile("QUORVINE.GRI");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadTextLine(file, 80), "from the program directory");
  std::fclose(file);
  EXPECT_EQ(Row(0), "The file \"QUORVINE.GRI\" cannot be read: not a regular file");
}

// Bytes above 0x7F follow the screen's character set, not Latin-1: 0x82 is é and 0xE9 is a capital
// theta. Control bytes, which XML 1.0 mostly forbids, become the pictures the screen shows for
// them, and a zero byte becomes a blank. The explicit length in that row is needed because the
// string would otherwise end at the zero.
TEST(XmlText, EscapesMarkupAndWritesTheScreenCharactersAsUtf8) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"Tom & \"Jerry\" <cat>'s", "Tom &amp; &quot;Jerry&quot; &lt;cat&gt;'s"},
      {"Jos\x82", "Jos\u00e9"},
      {"\x01\x1b\x7f", "\u263a\u2190\u2302"},
      {std::string("a\0b", 3), "a b"},
      {"\xe9t\xe9 <\xff>", "\u0398t\u0398 &lt;\u00a0&gt;"},
  };
  for (const Case& test : cases) EXPECT_EQ(XmlText(test.text), test.expected) << test.text;
}

class FileReplacementTest : public ::testing::Test {
 protected:
  // The tree is built before each test body and makes its own directory current, so plain names
  // such as "Bob.SAV" passed to ReplaceFile land there.
  TempTree tree;
  fs::path Here(const std::string& name) const { return tree.Current() / name; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(tree.Current()))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to be compared with a
    // written list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A process id that is not running: a child that has ended and been reaped.
  static pid_t EndedProcess() {
    const pid_t child = fork();
    // _exit leaves the child at once, without running the exit handlers it inherited from the test
    // program.
    if (child == 0) _exit(0);
    // Until it is reaped, an ended child still holds its process id and would look as if it were
    // running.
    waitpid(child, nullptr, 0);
    return child;
  }
};

TEST_F(FileReplacementTest, ReplacesKeepingTheModeAndLeavesNoTemporary) {
  TempTree::Write(Here("Bob.SAV"), "old");
  // This mode must survive the replacement, although the new bytes come in through another file
  // that is created on the way.
  fs::permissions(Here("Bob.SAV"), fs::perms(0640));
  std::string reason;
  EXPECT_TRUE(ReplaceFile("Bob.SAV", "new", reason)) << reason;
  EXPECT_EQ(Contents(Here("Bob.SAV")), "new");
  EXPECT_EQ(fs::status(Here("Bob.SAV")).permissions(), fs::perms(0640));
  EXPECT_EQ(Files(), std::vector<std::string>{"Bob.SAV"});
}

TEST_F(FileReplacementTest, NothingChangesBeforeTheCommitAndAnUncommittedTemporaryGoes) {
  TempTree::Write(Here("Bob.SAV"), "old");
  {
    FileReplacement replacement("Bob.SAV");
    ASSERT_TRUE(replacement.Write("new"));
    EXPECT_EQ(Contents(Here("Bob.SAV")), "old");
    // The two files are the untouched original and the temporary beside it. The end of this block
    // destroys the replacement without a commit, which must leave just the original.
    EXPECT_EQ(Files().size(), 2u);
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"Bob.SAV"});
}

// An exit that skips the destructor (a fatal stop, a signal ending the program) still takes
// the temporary with it; a committed file stays.
TEST_F(FileReplacementTest, AnExitOnTheWayRemovesTheTemporary) {
  // The exit has to happen in a child, since it would end the test program itself. The parent
  // inspects the directory after the wait.
  const pid_t child = fork();
  if (child == 0) {
    std::string reason;
    // Status 2 marks a failed preparation, so that it cannot be mistaken for the expected exit
    // with 1.
    if (!ReplaceFile("Ann.SAV", "done", reason)) _exit(2);
    // The object is allocated and not deleted, so its destructor cannot do the cleaning up.
    auto* pending = new FileReplacement("Bob.SAV");
    if (!pending->Write("new")) _exit(2);
    // std::exit runs the registered exit handlers, unlike _exit, but does not destroy objects on
    // the heap or the stack. The parent's tree therefore survives the child.
    std::exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(Files(), std::vector<std::string>{"Ann.SAV"});
}

// A link stays a link and its target gets the bytes, the temporary made beside the target.
TEST_F(FileReplacementTest, WritesThroughSymbolicLinksToTheirTarget) {
  fs::create_directory(Here("real"));
  TempTree::Write(Here("real/Bob.SAV"), "old");
  fs::permissions(Here("real/Bob.SAV"), fs::perms(0600));
  fs::create_symlink("real/Bob.SAV", Here("Bob.SAV"));                 // relative
  fs::create_symlink("Bob.SAV", Here("Chain.SAV"));                     // to a link
  // The target does not exist yet. Writing through the link must create it there, not replace the
  // link by a file.
  fs::create_symlink(Here("real/New.SVX"), Here("New.SVX"));            // absolute, dangling
  fs::create_symlink("Bob.SAV", Here("real/Inner.SAV"));                // relative to its own place
  // This link names itself, so following it has no end and must fail with ELOOP.
  fs::create_symlink("Loop.SAV", Here("Loop.SAV"));
  // Three of the rows end in the same target. Each writes different bytes, so a row cannot pass on
  // what an earlier one wrote.
  struct Case {
    const char* written;
    const char* target;
    const char* bytes;
  } cases[] = {{"Bob.SAV", "real/Bob.SAV", "one"},
               {"Chain.SAV", "real/Bob.SAV", "two"},
               {"New.SVX", "real/New.SVX", "three"},
               {"real/Inner.SAV", "real/Bob.SAV", "four"}};
  for (const Case& test : cases) {
    std::string reason;
    EXPECT_TRUE(ReplaceFile(test.written, test.bytes, reason)) << test.written << ": " << reason;
    // Renaming a new file onto the link's own name would turn the link into a regular file.
    EXPECT_TRUE(fs::is_symlink(Here(test.written))) << test.written;
    EXPECT_EQ(Contents(Here(test.target)), test.bytes) << test.written;
  }
  EXPECT_EQ(fs::status(Here("real/Bob.SAV")).permissions(), fs::perms(0600));
  std::string reason;
  EXPECT_FALSE(ReplaceFile("Loop.SAV", "x", reason));
  EXPECT_EQ(reason, std::strerror(ELOOP));
  // Neither this directory nor the one of the targets may keep a temporary, so both are listed.
  EXPECT_EQ(Files(), (std::vector<std::string>{"Bob.SAV", "Chain.SAV", "Loop.SAV", "New.SVX",
                                               "real"}));
  std::vector<std::string> inReal;
  for (const auto& entry : fs::directory_iterator(Here("real")))
    inReal.push_back(entry.path().filename().string());
  std::sort(inReal.begin(), inReal.end());
  EXPECT_EQ(inReal, (std::vector<std::string>{"Bob.SAV", "Inner.SAV", "New.SVX"}));
}

// Renaming over a file needs write permission for the directory only, so a read-only file would be
// replaced without complaint if its mode were not checked beforehand. The same holds for a pipe.
TEST_F(FileReplacementTest, RefusesAReadOnlyFileOrOneThatIsNotRegular) {
  TempTree::Write(Here("Bob.SAV"), "old");
  fs::permissions(Here("Bob.SAV"), fs::perms(0444));
  ASSERT_EQ(mkfifo(Here("Pipe.SAV").c_str(), 0644), 0);
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {{"Bob.SAV", "read-only"}, {"Pipe.SAV", "not a regular file"}};
  for (const Case& test : cases) {
    std::string reason;
    EXPECT_FALSE(ReplaceFile(test.name, "new", reason)) << test.name;
    EXPECT_EQ(reason, test.reason) << test.name;
  }
  EXPECT_EQ(Contents(Here("Bob.SAV")), "old");
  EXPECT_EQ(Files(), (std::vector<std::string>{"Bob.SAV", "Pipe.SAV"}));
}

// A temporary is named after its file, the id of the process that made it and a random part:
// "Bob.SAV.~<id>~a1B2c3". It is stale when that process has ended or is the present one.
TEST_F(FileReplacementTest, RemovesOnlyItsOwnStaleTemporariesOfTheFile) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string own = std::to_string(getpid());
  // The parent process is sure to be running while the test does, so its temporary may still be in
  // use and must stay.
  const std::string running = std::to_string(getppid());
  for (const std::string& name : std::vector<std::string>{"Bob.SAV.~" + ended + "~a1B2c3", "Bob.SAV.~" + own + "~zzzzzz",
        "Bob.SAV.~" + running + "~keep01", "Bob.SAV.backup", "Bob.SAV.~x~123456",
        "Ann.SAV.~" + ended + "~a1B2c3"})
    TempTree::Write(Here(name), "left");
  // The two are those with the ended and the own id. The one of the running parent, the backup,
  // the name with "x" for an id and the file of Ann.SAV do not count.
  EXPECT_EQ(StaleTemporaries("Bob.SAV").size(), 2u);
  std::string reason;
  ASSERT_TRUE(ReplaceFile("Bob.SAV", "new", reason));
  // The list is in byte order: "backup" comes before "~", and a digit after the tilde before "x".
  EXPECT_EQ(Files(), (std::vector<std::string>{"Ann.SAV.~" + ended + "~a1B2c3", "Bob.SAV",
                                               "Bob.SAV.backup", "Bob.SAV.~" + running + "~keep01",
                                               "Bob.SAV.~x~123456"}));
}

}  // namespace
