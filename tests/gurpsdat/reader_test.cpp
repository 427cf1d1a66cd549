// The reader: header, physical and logical lines, normalisation, sections, categories,
// definitions, messages and the number conversions.

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "gurpsdat/fields.h"
#include "gurpsdat/gurpsdat.h"
#include "support.h"
#include "symtable/report.h"

using namespace gurpsdat;

namespace {

// Second row of the refusal. It quotes the header that is required, not the line that was found,
// so it is the same for each refused file.
constexpr char headerRow2[] = "Its first line was not \"GURPS data file (this MUST be the first line!)\"";

// The header is compared to the character: one trailing blank or a change of case refuses the
// file. A CR before the LF belongs to the line end and does not count.
TEST_F(DataFileTest, HeaderMustMatchExactly) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"exact", std::string(dataHeader) + "type bonus\nB\n", true},
      {"carriage return", "GURPS data file (this MUST be the first line!)\r\ntype bonus\nB\n", true},
      {"trailing blank", "GURPS data file (this MUST be the first line!) \ntype bonus\n", false},
      {"capitals", "GURPS DATA FILE (this MUST be the first line!)\ntype bonus\n", false},
      {"empty file", "", false},
      {"header later", "\nGURPS data file (this MUST be the first line!)\ntype bonus\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two of the cases define B; with the symbol table kept, the second would add an override
    // warning to the expected rows.
    InitSymbolTable();
    UseMemoryConsole(60);
    EXPECT_EQ(ReadBytes(c.bytes, "hdr.dat"), c.valid);
    if (c.valid) {
      EXPECT_EQ(Lines(), std::vector<std::string>{"Untitled data file"});
    } else {
      EXPECT_EQ(Lines(), (std::vector<std::string>{
                             "ERROR: File \"hdr.dat\" is not a GURPS data file.", headerRow2}));
    }
  }
}

// Compares the start of the message, which goes on to name further places.
TEST_F(DataFileTest, MissingFileFails) {
  EXPECT_FALSE(ReadDataFile("nowhere.dat"));
  EXPECT_EQ(Lines().at(0).rfind("The file \"nowhere.dat\" is not in this directory, its parent", 0), 0u);
}

// A file that never reaches a type line fails, but without an error message. A title is still
// shown, so the return value is the sign of failure and not the screen.
TEST_F(DataFileTest, FileWithoutTypeLineFailsSilently) {
  EXPECT_FALSE(ReadFixture("comments_only.dat"));
  EXPECT_TRUE(Lines().empty());
  UseMemoryConsole(60);
  EXPECT_FALSE(Read(""));
  // Continuations with nothing to join, the last one ending the file, must neither hang the reader
  // nor make an item.
  EXPECT_FALSE(Read("\\\n\\\n\\\n\\"));
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(Read("title Only a title\n"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Only a title"});
}

// Blanks and tabs next to a comma, semicolon or bar vanish; elsewhere a run shrinks to one blank,
// even at the end of the line. Leading blanks are dropped, but a leading tab leaves one blank: in
// "  \t lead" the two blanks go, the tab becomes a blank and the blank after it merges into that.
// The slash, hyphen and @ are not separators.
TEST_F(DataFileTest, NormalisesBlanksAroundSeparators) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"a ,  b", "a,b"},
      {"   lead", "lead"},
      {"\tlead", " lead"},
      {"  \t lead", " lead"},
      {"a    b", "a b"},
      {"a\t\tb", "a b"},
      {"trail   ", "trail "},
      {"a ;\t| b", "a;|b"},
      {"x;  10/10 ;2", "x;10/10;2"},
      {"keep/slash - and @", "keep/slash - and @"},
      {"", ""},
      {"Skill 12 ;  M/H , DX-5 ,| Skill 3@12", "Skill 12;M/H,DX-5,|Skill 3@12"},
      {"1234567 ;12345678  ;x", "1234567;12345678;x"},
      {"words of a longer line   ", "words of a longer line "},
      {"        eight leading", "eight leading"},
  };
  for (const Case& c : cases) {
    char out[lineCapacity];
    const std::string_view input = c.input;
    // The returned length bounds the view, so the buffer needs no terminator. The view's
    // characters are read after the call has filled them.
    EXPECT_EQ(std::string_view(out, NormaliseLine(input, out)), c.expected) << "input '" << c.input << "'";
  }
}

TEST_F(DataFileTest, ContinuationsCommentsAndCarriageReturns) {
  EXPECT_TRUE(ReadFixture("continuation.dat"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"Continued lines"});
  Symbol* acrobatics = Find("Acrobatics", SymbolKind::skill);
  ASSERT_NE(acrobatics, nullptr);
  // Difficulties are stored as numbers; the letters in the data stand beside the check.
  EXPECT_EQ(acrobatics->difficulty, 6);  // M/A
  // Only the first pair is joined; the second backslash stays in the text.
  EXPECT_NE(Find("FirstSecond\\", SymbolKind::bonus), nullptr);
  EXPECT_NE(Find("Third", SymbolKind::bonus), nullptr);
  // A continued last line without a line end stands alone.
  EXPECT_NE(Find("Last", SymbolKind::bonus), nullptr);
  EXPECT_EQ(Names(KindList(SymbolKind::bonus)),
            (std::vector<std::string>{"FirstSecond\\", "Last", "Third"}));
}

// The first two strings are exactly 1000 characters long (6 + 994 and 5 + 995), so the single
// physical line splits into pieces starting with Alpha, Beta and Delta. The third string is also
// 1000 long but has its line end right behind it, once CR LF and once a lone CR, and the text
// after that must begin a line of its own.
TEST_F(DataFileTest, LongLinesAreReadInPiecesOfAThousand) {
  const std::string first = "Alpha;" + std::string(994, 'x');
  const std::string second = "Beta;" + std::string(995, 'y');
  const std::string exact = "Gamma;" + std::string(994, 'z');
  EXPECT_TRUE(Read("type bonus\n" + first + second + "Delta\n" + exact + "\r\nEpsilon\n" +
                   exact + "\rZeta"));
  // The list is in name order and not in file order: Epsilon is read after the first Gamma but
  // comes before it. Gamma is defined twice and listed once.
  EXPECT_EQ(Names(KindList(SymbolKind::bonus)),
            (std::vector<std::string>{"Alpha", "Beta", "Delta", "Epsilon", "Gamma", "Zeta"}));
}

// A file several times the size of the read buffer: no line is lost, split or joined where
// the buffer is refilled, whatever the line end.
TEST_F(DataFileTest, LinesAcrossRefillsStayWhole) {
  std::string body = "type bonus\n";
  const char* ends[] = {"\r\n", "\r", "\n"};
  constexpr int count = 60000;
  // The trailing blanks repeat every 7 lines and the line ends every 3, so all 21 pairs occur and
  // the line ends keep shifting against the buffer.
  for (int i = 0; i < count; ++i)
    body += "Bonus " + std::to_string(i) + std::string(i % 7, ' ') + ends[i % 3];
  EXPECT_TRUE(Read(body));
  std::size_t listed = 0;
  // All names differ, so a lost or joined line makes the count too small and a split one adds a
  // name.
  for (SymbolListNode* node = KindList(SymbolKind::bonus); node != nullptr; node = node->next)
    ++listed;
  EXPECT_EQ(listed, std::size_t{count});
  // 59997 is 7 times 8571, so this line has no blanks behind the number. Normalising keeps one
  // trailing blank, which would otherwise be part of the name to look for.
  EXPECT_NE(Find("Bonus 59997", SymbolKind::bonus), nullptr);  // no trailing blanks
}

// Bytes of many shapes at once: blanks and tabs, comments, continuations, over-long and
// exactly full lines, runs of empty lines and every line end, several read buffers long.
std::string MixedLines(int count) {
  const char* ends[] = {"\n", "\r\n", "\r"};
  std::string bytes = dataHeader;
  // The fixed start value gives the same bytes on each run, so a failure can be repeated.
  uint32_t state = 12345;
  // Unsigned arithmetic wraps without harm. The low bits of such a generator repeat after few
  // steps, so the lowest eight are shifted out before the remainders are taken.
  const auto next = [&] { return (state = state * 1103515245u + 12345u) >> 8; };
  for (int i = 0; i < count; ++i) {
    const char* end = ends[next() % 3];
    // Six of the nine values pick a special shape; 6, 7 and 8 fall to the default, which makes
    // about a third of the choices plain items.
    switch (next() % 9) {
      case 0: bytes += "* comment " + std::to_string(i); break;
      // A continuation whose next physical line is a comment: the comment is skipped and the text
      // joins with the line after it.
      case 1: bytes += std::string(next() % 990, 'c') + " ;\\" + end + "* between\r\n  joined ,  x"; break;
      // 1000 to 2199 characters, which is one to three pieces of a thousand.
      case 2: bytes += std::string(1000 + next() % 1200, 'L'); break;
      // A full piece with its line end right behind it, the edge where an extra line could appear.
      case 3: bytes += std::string(1000, 'F'); break;
      case 4: bytes += std::string(next() % 2 == 0 ? 2100 : 3, '\n'); break;
      case 5: bytes += "\ttab ,\t; x\t\t|y"; break;
      default: bytes += "Item " + std::to_string(i) + std::string(next() % 5, ' ') + "; 1 ,  2 |  3 ";
    }
    bytes += end;
  }
  return bytes;
}

// Lines read ahead on a thread come out exactly as the calling thread reads them: raw,
// normalised and numbered alike, whatever the file's shape.
TEST_F(DataFileTest, LinesReadAheadAreTheLinesReadInPlace) {
  // dataHeader ends with a line feed; the case without a line end cuts that character off.
  const std::string header = dataHeader;
  const std::string continued = "A;\\\r\n* skipped\n  B  ";
  const struct Case {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"not a data file", "GURPS data\ntype bonus\nA\n"},
      {"header without a line end", header.substr(0, header.size() - 1)},
      {"header only", header},
      {"LF", header + "type bonus\nA\n\nB\n"},
      {"CR LF", header + "type bonus\r\nA\r\n\r\nB\r\n"},
      {"lone CR", header + "type bonus\rA\r\rB\r"},
      {"no line end at the end", header + "type bonus\nA\nB"},
      {"continuation over a comment", header + continued + "\nC\n"},
      {"continuation at the end", header + "A\\"},
      {"continuation before the end", header + "A \\\n"},
      {"comments only", header + "* one\r\n*\r* three"},
      {"long lines", header + std::string(2500, 'x') + "\n" + std::string(1000, 'y') + "\r\n" +
                         std::string(1000, 'z') + "\r" + std::string(999, 'w') + "\\\n" +
                         std::string(1000, 'v') + "\n"},
      {"blanks and tabs", header + "  a  ,  b ;\tc\t|  d  \n\t\t\n   \n"},
      {"a tab for a blank", header + "a\tb\n"},
      {"mixed, many buffers long", MixedLines(6000)},
  };
  // Both reads take the same file from disk, the first on the calling thread and the second with a
  // thread reading ahead. The next round overwrites it.
  for (const Case& c : cases) {
    std::FILE* file = std::fopen("lines.dat", "wb");
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
    std::fclose(file);
    const std::vector<DataLine> inPlace = ReadDataLines("lines.dat", false);
    const std::vector<DataLine> ahead = ReadDataLines("lines.dat", true);
    // Stops the test on unequal sizes, since the loop uses one index for both vectors.
    ASSERT_EQ(ahead.size(), inPlace.size()) << c.label;
    for (std::size_t i = 0; i < ahead.size(); ++i)
      ASSERT_EQ(ahead[i], inPlace[i]) << c.label << ", line " << i << " of " << inPlace[i].lineNumber;
  }
  // A file that cannot be opened gives no lines, also when reading ahead is asked for.
  EXPECT_TRUE(ReadDataLines("missing.dat", true).empty());
  UseMemoryConsole(60);

  // The reference itself, on one file.
  std::FILE* file = std::fopen("lines.dat", "wb");
  const std::string bytes = header + continued + "\r\n\tC ,  D\n";
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  EXPECT_EQ(ReadDataLines("lines.dat", true),
            (std::vector<DataLine>{{"A;  B  ", "A;B ", 2}, {"\tC ,  D", " C,D", 5}}));
}

// A file given up early stops its reading ahead: the read ends at once, with its messages.
TEST_F(DataFileTest, ReadingStopsAtAnEarlyError) {
  // The capital in "type Bonus" ends the reading at the third of these lines, with 200000 still to
  // come for the thread reading ahead.
  std::string body = "type bonus\nKept\ntype Bonus\n";
  for (int i = 0; i < 200000; ++i) body += "Lost " + std::to_string(i) + "\n";
  for (int round = 0; round < 3; ++round) {
    // The three rounds define the same names, so storage, symbols and character start anew;
    // otherwise "Kept" would add an override warning from the second round on.
    InitQStorage();
    InitSymbolTable();
    InitCharacterModule();
    UseMemoryConsole(60);
    EXPECT_FALSE(Read(body));
    EXPECT_EQ(Lines(), Rows({{"Untitled data file"}, Error("Couldn't determine next type", "type Bonus")}));
    // The first line after the error may have been read ahead, but it must not have been defined.
    EXPECT_EQ(Find("Lost 0", SymbolKind::bonus), nullptr);
  }
}

// The signals each thread of the process blocks, but the main thread, as /proc shows them.
std::vector<unsigned long long> OtherThreadsBlockedSignals() {
  std::vector<unsigned long long> masks;
  // Linux names each entry in the task directory by thread id, and the main thread's id equals the
  // process id.
  const std::string mainTask = std::to_string(getpid());
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == mainTask) continue;
    std::FILE* status = std::fopen((task.path() / "status").c_str(), "r");
    if (status == nullptr) continue;  // ended meanwhile
    char line[256];
    // Stays 0, meaning no signal blocked, if the line is not found, so the caller's check fails
    // instead of passing unnoticed.
    unsigned long long blocked = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
      if (std::sscanf(line, "SigBlk: %llx", &blocked) == 1) break;
    std::fclose(status);
    masks.push_back(blocked);
  }
  return masks;
}

// The thread reading ahead never takes a signal meant for the main thread. The masks are
// looked at well into the file, once the thread has run (a thread still starting blocks all).
TEST_F(DataFileTest, ReadingAheadBlocksTheProgramsSignals) {
  // Takes its sample from inside the read, through the callback for definitions, since the thread
  // reading ahead belongs to the read in progress.
  struct MidFile : ReaderTrace {
    MidFile() { SetReaderTrace(this); }
    ~MidFile() override { SetReaderTrace(nullptr); }
    void Defined(const Symbol*) override {
      // The 60000th of 100000 definitions: far enough in for the thread to have started, with many
      // lines still to be handled.
      if (++definitions == 60000) masks = OtherThreadsBlockedSignals();
    }
    void Overridden(const Symbol*) override {}
    void FirstUsed(const Symbol*) override {}
    int definitions = 0;
    std::vector<unsigned long long> masks;
  } trace;
  std::string body = "type bonus\n";
  for (int i = 0; i < 100000; ++i) body += "Bonus " + std::to_string(i) + "\n";
  EXPECT_TRUE(Read(body));
  // With no masks the loop below would check nothing and pass.
  ASSERT_FALSE(trace.masks.empty());
  // Signal n is bit n - 1 of the mask, so SIGINT, number 2, is tested in bit 1.
  for (unsigned long long blocked : trace.masks)
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGWINCH, SIGCONT, SIGUSR1})
      EXPECT_TRUE(blocked >> (signal - 1) & 1) << "signal " << signal;
}

using DataFileDeathTest = DataFileTest;

// A fatal stop in the middle of a large file exits at once, with the thread reading ahead
// stopped on the way out.
TEST_F(DataFileDeathTest, FatalStopWhileReadingAheadExits) {
  std::string body = "type bonus\n";
  for (int i = 0; i < 200000; ++i) body += "Bonus " + std::to_string(i) + "\n";
  // The probe is set inside the child process, so the pretended shortage of memory does not reach
  // later tests. The empty pattern matches any output; what counts is exit code 1, which a child
  // killed by a signal would not give.
  EXPECT_EXIT(
      {
        SetFreeParagraphsProbe([]() -> int64_t { return 1; });
        Read(body);
      },
      ::testing::ExitedWithCode(1), "");
}

// LF, CR LF and a lone CR each end a line, in any mixture; line numbers count line ends.
TEST_F(DataFileTest, EveryLineEndEndsALine) {
  struct Case {
    const char* label;
    std::vector<const char*> ends;  // taken in turn after each line
  };
  const Case cases[] = {
      {"LF", {"\n"}},
      {"CR LF", {"\r\n"}},
      {"lone CR", {"\r"}},
      {"mixed", {"\r", "\n", "\r\n"}},
  };
  const std::vector<std::string> lines = {"GURPS data file (this MUST be the first line!)",
                                          "type bonus", "A", "B", "A", "* comment", "C\\", "D",
                                          "", "E"};
  for (const Case& c : cases) {
    // Each round defines the same names, so leftovers would turn the first A into an override.
    InitQStorage();
    InitSymbolTable();
    InitCharacterModule();
    std::string bytes;
    // In the mixed case the empty line comes after an LF and ends with CR LF. Had it followed a
    // lone CR and ended with an LF, the two would read as one CR LF and the line would vanish.
    for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + c.ends[i % c.ends.size()];
    std::vector<std::string> messages;
    UseStreamConsole([&](std::string_view line) {
      // Runs while the message is being printed, so the line number is that of the reader at that
      // moment.
      messages.push_back(std::to_string(CurrentLineNumber()) + ": " + std::string(line));
    });
    EXPECT_TRUE(ReadBytes(bytes)) << c.label;
    EXPECT_EQ(Names(KindList(SymbolKind::bonus)), (std::vector<std::string>{"A", "B", "CD", "E"}))
        << c.label;
    EXPECT_EQ(messages, (std::vector<std::string>{"2: Untitled data file",
                                                  "5: WARNING--\"A\" is being overridden"}))
        << c.label;
  }
}

// "L;mmmmmmmmmm," has 13 characters and 493 times "x," has 986, together 999. The y is the
// thousandth character, and ",Cut" falls away. The continuation alone has 991 characters, so it is
// not split into pieces itself.
TEST_F(DataFileTest, ContinuationIsCutToOneThousandCharacters) {
  std::string continuation;
  for (int i = 0; i < 493; ++i) continuation += "x,";
  EXPECT_TRUE(Read("type list\nL;mmmmmmmmmm,\\\n" + continuation + "y,Cut\n"));
  // The 493 mentions of x make one member.
  EXPECT_EQ(Names(Find("L", SymbolKind::list)->members),
            (std::vector<std::string>{"mmmmmmmmmm", "x", "y"}));
  // The name was cut off before the fields were read, so it has not even left a placeholder.
  EXPECT_EQ(Find("Cut", SymbolKind::unknown), nullptr);
}

// Before the first type line, other text is skipped without a message. The title is shown with its
// runs of blanks reduced.
TEST_F(DataFileTest, TitleAndUntitledLines) {
  EXPECT_TRUE(Read("title  My   Data\nignored preamble\ntype bonus\nB\ntitle not a title\n"));
  EXPECT_EQ(Lines(), std::vector<std::string>{"My Data"});
  // After the first type line, a "title" line is an item.
  EXPECT_NE(Find("title not a title", SymbolKind::bonus), nullptr);
}

// The kind must match exactly: the blank kept at the end of "type advantage " is enough to refuse
// it, and so is a capital. Reading stops there, so a correct type line further down is not
// reached, but earlier definitions stay.
TEST_F(DataFileTest, UnknownTypeStopsTheFile) {
  EXPECT_FALSE(Read("type advantage \nA;1/0\n"));
  EXPECT_EQ(Lines(), Rows({{"Untitled data file"},
                           Error("Couldn't determine next type", "type advantage ")}));
  UseMemoryConsole(60);
  EXPECT_FALSE(Read("type bonus\nKept\ntype Bonus\ntype bonus\nLost\n"));
  EXPECT_EQ(Lines(), Rows({{"Untitled data file"}, Error("Couldn't determine next type", "type Bonus")}));
  EXPECT_NE(Find("Kept", SymbolKind::bonus), nullptr);
  EXPECT_EQ(Find("Lost", SymbolKind::bonus), nullptr);
}

// These three kinds are accepted after "type", yet the lines below them define nothing and raise
// no error.
TEST_F(DataFileTest, AcceptedKindsWithoutItemLines) {
  EXPECT_TRUE(Read("type attribute\nXX\ntype category\nYY\ntype unknown\nZZ\n"));
  EXPECT_EQ(Find("XX", SymbolKind::unknown), nullptr);
  EXPECT_EQ(Find("YY", SymbolKind::unknown), nullptr);
  EXPECT_EQ(Find("ZZ", SymbolKind::unknown), nullptr);
}

TEST_F(DataFileTest, OverrideWarnings) {
  EXPECT_TRUE(ReadFixture("overrides.dat"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Untitled data file",
                         "WARNING--\"Luck\" is being overridden",
                         "WARNING--\"Luck\" was previously defined in a different category",
                         "WARNING--\"Toughness\" is being overridden",
                     }));
  Symbol* mental = Find("Mental", SymbolKind::category);
  Symbol* physical = Find("Physical", SymbolKind::category);
  Symbol* luck = Find("Luck", SymbolKind::advantage);
  ASSERT_NE(luck, nullptr);
  // The later definition wins as a whole: cost, increments and category are those of the second
  // Luck line.
  EXPECT_EQ(luck->initialCost, 10);
  EXPECT_EQ(luck->maxIncrements, 3);
  EXPECT_EQ(luck->category, mental);
  // The earlier reference sees the redefinition.
  EXPECT_EQ(Find("Charmed", SymbolKind::advantage)->gives->target, luck);
  // Toughness: redefined in Physical, and a second symbol in Mental.
  EXPECT_EQ(Names(physical->members), std::vector<std::string>{"Toughness"});
  // The same name in two categories means two symbols: the one in Physical was redefined to cost
  // 5, and the one in Mental costs 7.
  EXPECT_EQ(physical->members->symbol->initialCost, 5);
  EXPECT_EQ(Names(mental->members), (std::vector<std::string>{"Luck", "Toughness"}));
  EXPECT_EQ(mental->members->next->symbol->initialCost, 7);
  EXPECT_EQ(Names(KindList(SymbolKind::advantage)),
            (std::vector<std::string>{"Charmed", "Luck", "Toughness"}));
}

// What the reader says is data: each diagnostic with its severity, exact text, file and line.
TEST_F(DataFileTest, MessagesAreDiagnosticsWithTheirFileAndLine) {
  struct Expected {
    Severity severity;
    std::string text;
    std::string file;
    uint32_t line;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Expected> reported;
  };
  const std::string header = dataHeader;
  const Case cases[] = {
      {"unknown type", header + "title Mine\ntype advantage \n",
       {{Severity::progress, "Mine", "", 0},
        {Severity::error, "ERROR--Couldn't determine next type\n in line, \"type advantage \"",
         "test.dat", 3}}},
      {"override", header + "type advantage\nLuck;15/0\nLuck;10/0\n",
       {{Severity::progress, "Untitled data file", "", 0},
        {Severity::warning, "WARNING--\"Luck\" is being overridden", "test.dat", 4}}},
      {"no data file",  "GURPS data\n",
       {{Severity::error,
         "ERROR: File \"test.dat\" is not a GURPS data file.\n"
         "Its first line was not \"GURPS data file (this MUST be the first line!)\"",
         "test.dat", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProgramState();
    RecordingSink recorded;
    // Declared after the recorder and so destroyed before it; the sink must not outlive the object
    // it points to.
    ScopedDiagnosticSink sink(&recorded);
    ReadBytes(c.bytes);
    // Stops here on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(recorded.reported.size(), c.reported.size());
    for (std::size_t i = 0; i < c.reported.size(); ++i) {
      const Diagnostic& got = recorded.reported[i];
      EXPECT_EQ(got.severity, c.reported[i].severity) << i;
      EXPECT_EQ(got.text, c.reported[i].text) << i;
      EXPECT_EQ(got.file, c.reported[i].file) << i;
      EXPECT_EQ(got.line, c.reported[i].line) << i;
    }
    // Nothing reached the screen.
    EXPECT_TRUE(Lines().empty());
  }
}

// Records what the reader tells a trace, each with the line it came at.
class RecordingTrace : public ReaderTrace {
 public:
  RecordingTrace() { SetReaderTrace(this); }
  // Withdraws the trace so that a later read does not call an object that is gone.
  ~RecordingTrace() override { SetReaderTrace(nullptr); }
  void Defined(const Symbol* symbol) override { Note("defined", symbol); }
  void Overridden(const Symbol* earlier) override { Note("overrides", earlier); }
  void FirstUsed(const Symbol* symbol) override { Note("first used", symbol); }
  std::vector<std::string> events;

 private:
  // The number is taken inside the callback, while the reader is still on the line that caused the
  // event.
  void Note(const char* what, const Symbol* symbol) {
    events.push_back(std::to_string(CurrentLineNumber()) + " " + what + " " + symbol->name);
  }
};

TEST_F(DataFileTest, TraceSeesDefinitionsOverridesAndFirstUses) {
  RecordingTrace trace;
  EXPECT_TRUE(ReadFixture("overrides.dat"));
  EXPECT_EQ(trace.events, (std::vector<std::string>{
                              "3 defined Luck",
                              "4 defined Charmed",
                              "5 defined Mental",
                              "6 overrides Luck",
                              "6 defined Luck",
                              "7 defined Physical",
                              "8 defined Toughness",
                              "9 overrides Toughness",
                              "9 defined Toughness",
                              "11 defined Toughness",
                          }));
}

// The newest definition is B's, but A's own blocks the new one in A: the line is dropped and
// B's item stays a placeholder, which the undefined-symbol report lists as the conflict.
TEST_F(DataFileTest, BlockedRedefinitionLeavesAPlaceholderForTheReport) {
  struct Case {
    const char* kind;
    SymbolKind itemKind;
    const char* first;
    const char* second;
    const char* third;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"advantage", SymbolKind::advantage, "Toughness;1/1", "Toughness;2/2", "Toughness;3/3",
       {"WARNING--\"Toughness\" is being overridden",
        "WARNING--\"Toughness\" was previously defined in a different category"}},
      {"skill", SymbolKind::skill, "Toughness;P/E", "Toughness;P/A", "Toughness;P/H",
       {"WARNING--\"Toughness\" is defined in several categories (you want to fix this)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Both cases use the names Toughness, A and B, so the table must be empty before the second
    // one.
    InitSymbolTable();
    UseMemoryConsole(60);
    EXPECT_TRUE(Read(std::string("type ") + c.kind + "\ncategory A\n" + c.first +
                     "\ncategory B\n" + c.second + "\ncategory A\n" + c.third + "\n"));
    std::vector<std::string> expected = {"Untitled data file"};
    expected.insert(expected.end(), c.warnings.begin(), c.warnings.end());
    EXPECT_EQ(Lines(), expected);
    // The category is part of the lookup because A and B each hold a Toughness.
    Symbol* inA = Lookup("Toughness", c.itemKind, Find("A", SymbolKind::category));
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(inA->category, Find("A", SymbolKind::category));
    Symbol* inB = Lookup("Toughness", c.itemKind, Find("B", SymbolKind::category));
    ASSERT_NE(inB, nullptr);
    // Still found when asked for by item kind, although its own kind is unknown: the lookup
    // accepts a placeholder.
    EXPECT_EQ(inB->kind, SymbolKind::unknown);

    UseMemoryConsole(60);
    // Queued before the call, for the report to read.
    PushKeys("x");
    ReportUndefinedSymbols();
    EXPECT_THAT(Lines(), ::testing::Contains("unknown, category=B: Toughness"));
  }
}

// One message per fault and line, however often the line repeats it; a long line is quoted
// cut, with "..." marking the cut.
TEST_F(DataFileTest, CommasInANameAreReportedOnceALine) {
  // The first line has two commas and gets one message. The 999 commas are quoted as the first 200
  // and "...".
  EXPECT_FALSE(Read("type bonus\nBig,Bad, Wolf\nLone,Wolf\n" + std::string(999, ',') + "\n"));
  EXPECT_EQ(Lines(), Rows({{"Untitled data file"},
                           Error("Names should not contain a comma", "Big,Bad, Wolf"),
                           Error("Names should not contain a comma", "Lone,Wolf"),
                           Error("Names should not contain a comma", std::string(200, ',') + "...")}));
  // The error does not stop the definition. The name is stored normalised, without the blank that
  // the message still quotes.
  EXPECT_NE(Find("Big,Bad,Wolf", SymbolKind::bonus), nullptr);
}

// The kind that names the category first keeps it: Common is listed under advantages and not under
// skills, yet the skill Stealth is still its member.
TEST_F(DataFileTest, CategoryOfTwoKindsIsOneSymbol) {
  EXPECT_TRUE(ReadFixture("shared_category.dat"));
  Symbol* common = Find("Common", SymbolKind::category);
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(common->itemKind, SymbolKind::advantage);
  EXPECT_EQ(Names(CategoryList(SymbolKind::advantage)),
            (std::vector<std::string>{"Common", "User Entered Advantages"}));
  EXPECT_EQ(Names(CategoryList(SymbolKind::skill)), std::vector<std::string>{"User Entered Skills"});
  EXPECT_EQ(Names(common->members), (std::vector<std::string>{"Alertness", "Stealth"}));
  EXPECT_EQ(Find("Stealth", SymbolKind::skill)->category, common);
}

// Even a type line that repeats the current kind ends the category, so Outside belongs to none.
TEST_F(DataFileTest, TypeLineClearsTheCategory) {
  EXPECT_TRUE(Read("type bonus\ncategory Group\nInside\ntype bonus\nOutside\n"));
  EXPECT_NE(Find("Inside", SymbolKind::bonus)->category, nullptr);
  EXPECT_EQ(Find("Outside", SymbolKind::bonus)->category, nullptr);
}

// The list names Fire before anything defines it. The category line turns that same symbol into a
// category instead of making a second one, so the list's member pointer stays valid.
TEST_F(DataFileTest, CategoryNamedByAPlaceholderBecomesTheCategory) {
  EXPECT_TRUE(Read("type list\nSchools;Fire\ntype spell\ncategory Fire\nFireball;M/H\n"));
  Symbol* fire = Find("Fire", SymbolKind::category);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->kind, SymbolKind::category);
  EXPECT_EQ(fire->itemKind, SymbolKind::spell);
  EXPECT_EQ(Find("Schools", SymbolKind::list)->members->symbol, fire);
  EXPECT_EQ(Names(fire->members), std::vector<std::string>{"Fireball"});
  EXPECT_EQ(Names(CategoryList(SymbolKind::spell)), std::vector<std::string>{"Fire"});
}

// S passes 'Q/Z' into the message. T has an empty difficulty field, and there the mark itself
// stays in the text.
TEST_F(DataFileTest, MessageArgumentReplacesTheFirstMark) {
  EXPECT_FALSE(Read("type skill\nS;Q/Z\nT;\n"));
  EXPECT_EQ(Lines(),
            Rows({{"Untitled data file"},
                  Error("A difficulty must be P/E, P/A, P/H, etc., and was 'Q/Z'", "S;Q/Z"),
                  Error("A difficulty must be P/E, P/A, P/H, etc., and was '%1'", "T;")}));
}

// A faulty cost makes the read return false, but the item is defined and the following lines are
// still read. The failure belongs to one file and does not carry over to the next.
TEST_F(DataFileTest, ErrorsLetReadingGoOn) {
  EXPECT_FALSE(Read("type advantage\nBad;x\nGood;5/0\n"));
  EXPECT_NE(Find("Bad", SymbolKind::advantage), nullptr);
  EXPECT_NE(Find("Good", SymbolKind::advantage), nullptr);
  // The next file starts without the error.
  UseMemoryConsole(60);
  EXPECT_TRUE(Read("type advantage\nBetter;5/0\n"));
}

// A value outside the type gives no result instead of wrapping: 32768 fails as an integer and
// passes as a long. A plus sign and outer blanks are accepted, but the whole text must be a
// number, so "1x" and "1.5" fail.
TEST(NumberConversion, IntegerAndLongRanges) {
  struct Case {
    const char* text;
    std::optional<int16_t> integer;
    std::optional<int32_t> longValue;
  } cases[] = {
      {"32767", 32767, 32767},
      {"-32768", -32768, -32768},
      {"32768", std::nullopt, 32768},
      {"-32769", std::nullopt, -32769},
      {"+5", 5, 5},
      {" 7 ", 7, 7},
      {"2147483647", std::nullopt, 2147483647},
      {"2147483648", std::nullopt, std::nullopt},
      {"-2147483648", std::nullopt, INT32_MIN},
      {"99999999999999999999", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"1x", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseInteger(c.text), c.integer) << c.text;
    EXPECT_EQ(ParseLong(c.text), c.longValue) << c.text;
  }
}

// 1e39 is beyond the largest float, about 3.4e38. The words inf and nan are refused as well, so a
// result is a finite number. The expected values are exact in binary, which allows comparing for
// equality.
TEST(NumberConversion, Reals) {
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"1.5", 1.5f}, {"-2", -2.0f}, {"+0.25", 0.25f}, {"1e3", 1000.0f}, {".5", 0.5f},
      {"1.", 1.0f},  {"1e39", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"x", std::nullopt}, {"", std::nullopt}, {"1e", std::nullopt}, {"1.5x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReal(c.text), c.value) << c.text;
}

// The first field has 17 characters; its last digit is cut off and 1 remains of 12. The cut
// affects the conversion alone: the text still moves on past the semicolon. In the second, the
// sign and 15 zeros fill the 16 characters.
TEST(NumberConversion, FieldsAreCutToSixteenCharacters) {
  std::string_view text = "00000000000000012;rest";
  EXPECT_EQ(ReadIntegerField(text, ';'), 1);
  EXPECT_EQ(text, "rest");
  std::string_view longText = "-000000000000000099";
  EXPECT_EQ(ReadLongField(longText, ';'), 0);
}

// The two differ when the separator is missing: FieldBefore returns nothing and leaves the text as
// it is, while NextField takes all that remains and empties it.
TEST(FieldPrimitives, NextFieldAndFieldBefore) {
  std::string_view text = "a;b";
  EXPECT_EQ(FieldBefore(text, ','), "");
  EXPECT_EQ(text, "a;b");
  EXPECT_EQ(FieldBefore(text, ';'), "a");
  EXPECT_EQ(NextField(text, ';'), "b");
  EXPECT_EQ(text, "");
  EXPECT_EQ(NextField(text, ';'), "");
}

// Views of every length and alignment into a buffer whose bytes outside the view are all
// separators: a search that reads past either end of its view finds one there.
TEST(FieldPrimitives, SeparatorSearchSeesOnlyItsViewAndFindsTheFirst) {
  // The views begin at 32 to 47 and end at 87 at the latest, so at least 32 semicolons stand
  // before and 41 behind each one.
  std::string buffer(128, ';');
  // Sixteen starts in a row cover each alignment within 16 bytes, wherever the buffer itself lies.
  for (std::size_t start = 0; start < 16; ++start) {
    for (std::size_t length = 0; length <= 40; ++length) {
      // No separator (-1), one at each position, and one at each position with another after it.
      for (int at = -1; at < static_cast<int>(length); ++at) {
        for (const bool second : {false, true}) {
          // Restores the separators around the view, since the round before may have written
          // letters there.
          std::fill(buffer.begin(), buffer.end(), ';');
          for (std::size_t i = 0; i < length; ++i) buffer[32 + start + i] = static_cast<char>('a' + i % 26);
          if (at >= 0) buffer[32 + start + at] = ';';
          // Puts a separator on the last position too. It is the only one when at is -1, and the
          // same one when at is already the last position.
          if (second && length > 0) buffer[32 + start + length - 1] = ';';
          const std::string_view view(buffer.data() + 32 + start, length);
          SCOPED_TRACE(testing::Message() << "start " << start << " length " << length << " at " << at);
          ASSERT_EQ(FindSeparator(view, ';'), view.find(';'));
          std::string_view rest = view;
          const std::string_view field = NextField(rest, ';');
          const std::size_t expected = view.find(';');
          ASSERT_EQ(field, view.substr(0, expected));
          // Without a separator the rest must be empty. The case is split because npos + 1 wraps
          // to 0, and substr(0) would give back the whole view.
          ASSERT_EQ(rest, expected == std::string_view::npos ? "" : view.substr(expected + 1));
        }
      }
    }
  }
}

}  // namespace
