// vrb-import --json and --quiet: what standard output carries for scripts.
// The JSON lines are read back by Python's own parser, so that what is
// checked is what a script receives, not what this program meant to write.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mixed_catalog.h"
#include "stream_process.h"
#include "support/child_process.h"
#include "support/every_event_catalog.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::RunWithStreams;
using support::TErrorStream;
using support::TTempFolder;

// Each case runs the importer as a child in a temporary folder of its own and compares exit status
// and output with text built here. JSON output first goes through a file to a Python child, which
// checks each line and prints it again, so the tests pin values and the order of lines, but of the
// members' order only that "event" leads. The quiet and the failure test compare the raw streams
// instead, since nothing may be on standard output there.
const std::string Program = VRB_IMPORT_PATH;

// Each line parsed strictly (UTF-8, one JSON object that leads with
// "event") and written again with its members sorted, so that a test can
// compare whole lines.
constexpr const char* ParseLines = R"(
import json, sys
data = open(sys.argv[1], 'rb').read()
if data and not data.endswith(b'\n'):
    sys.exit('the last line has no line feed')
for line in data.split(b'\n')[:-1]:
    event = json.loads(line.decode('utf-8'))
    if not isinstance(event, dict) or next(iter(event), None) != 'event':
        sys.exit('not an event: %r' % line)
    sys.stdout.buffer.write(json.dumps(event, sort_keys=True, ensure_ascii=False).encode('utf-8') + b'\n')
)";

// A line that Python refuses fails the test without ending it: its complaint is shown, and the
// lines printed before it are still returned for the caller's comparison. Empty output gives an
// empty list.
std::vector<std::string> ParsedByPython(const TTempFolder& folder, const std::string& out) {
  folder.Write("out.jsonl", std::vector<std::uint8_t>(out.begin(), out.end()));
  const auto parsed = support::RunProgram(PYTHON3_PATH, {"-c", ParseLines, folder / "out.jsonl"}, folder.Path());
  EXPECT_EQ(0, parsed.ExitCode) << parsed.Err;
  std::vector<std::string> lines;
  // Text after the last line feed would be dropped, but the script ends each line with one. For
  // "a\nb\n", start goes 0, 2, 4, and the search from 4 finds nothing.
  for (std::size_t start = 0, end; (end = parsed.Out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(parsed.Out.substr(start, end - start));
  }
  return lines;
}

std::string Hexadecimal(const std::string& bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    // Without the cast, a signed char holding 0xE9 would be -23 and index before the table; with
    // it the byte gives "e9".
    hex += Digits[static_cast<unsigned char>(c) >> 4];
    hex += Digits[static_cast<unsigned char>(c) & 0xF];
  }
  return hex;
}

// What a run of support::TEveryEventCatalog reports, members sorted;
// `check` for a check's totals.
std::vector<std::string> Expected(const TTempFolder& folder, const support::TEveryEventCatalog& catalog, bool check) {
  // File names are appended straight to this, so it must end in a slash. It enters the JSON
  // unescaped, so the path must hold no quotation mark or backslash.
  const std::string in = folder / "";
  // Spacing follows Python's json.dumps. A name that was not UTF-8 in the catalog has its raw
  // bytes beside it in hexadecimal: 436166e9 is "Café" in Latin-1. A span's last byte is
  // inclusive: with CompleteEnd 100 and Size 160 it runs from 100 to 159.
  return {
      "{\"byte\": " + std::to_string(catalog.CompleteEnd) +
          ", \"event\": \"damaged_catalog\", \"movies_read\": 2, \"size\": " + std::to_string(catalog.Size) +
          ", \"source\": \"" + in + "Caf\u00E9.vrb\", \"source_bytes\": \"" + Hexadecimal(catalog.Source) +
          "\", \"spans\": [{\"first\": " + std::to_string(catalog.CompleteEnd) +
          ", \"last\": " + std::to_string(catalog.Size - 1) + ", \"movies_recovered\": 0}]}",
      "{\"event\": \"picture_found\", \"file\": \"" + in +
          "films/am\u00E9lie.jpg\", \"number\": 1, \"picture\": \"C:\\\\Films\\\\AM\u00C9LIE.JPG\", "
          "\"picture_bytes\": \"" +
          Hexadecimal(catalog.FoundPicture) + "\", \"rules\": [\"mapping\", \"code page\", \"case\"]}",
      "{\"event\": \"picture_failed\", \"label\": \"Caf\u00E9\", \"label_bytes\": \"436166e9\", "
      "\"link_kept\": false, \"message\": \"Cannot open file \\\"" +
          in +
          "gone\u00E9.jpg\\\". No such file or directory\", \"number\": 2, "
          "\"picture\": \"gone\u00E9.jpg\", \"picture_bytes\": \"676f6e65e92e6a7067\", \"title\": \"two\\nlines\"}",
      "{\"count\": 1, \"event\": \"values_emptied\", \"field\": \"Bought\", \"first_number\": 1, "
      "\"first_value\": \"24.12.2020\", \"type\": \"date\"}",
      "{\"count\": 0, \"default_value\": \"1,5\", \"event\": \"values_emptied\", \"field\": \"Pr\u00E9is\", "
      "\"field_bytes\": \"5072e96973\", \"type\": \"real\"}",
      std::string("{\"already_stored\": 0, \"check\": ") + (check ? "true" : "false") +
          ", \"damaged\": true, \"event\": \"totals\", \"failed\": 1, \"found_by_name_rules\": 1, "
          "\"linked_pictures\": 2, \"movies\": 2, \"stored\": 1, \"values_emptied\": 2}",
  };
}

TEST(JsonOutput, EveryEventKindParsesWithItsNamesInUtf8AndTheirBytes) {
  const struct {
    const char* Name;
    bool Check;
    TErrorStream ErrorStream;
    // The same failed picture and damaged source end a conversion with 4 and a check with 3.
    int ExitCode;
  } cases[] = {
      {"conversion", false, TErrorStream::Pipe, 4},
      {"check", true, TErrorStream::Pipe, 3},
      // Progress stays on the terminal; standard output is all JSON.
      {"conversion beside a terminal", false, TErrorStream::Terminal, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    const support::TEveryEventCatalog catalog(folder);
    // The mapping leads the Windows path C:\Films to a folder of the test, which the "mapping"
    // rule in the picture_found line depends on.
    std::vector<std::string> arguments = {"--json", "--map=C:\\Films=" + catalog.MappedFolder, catalog.Source};
    if (c.Check) {
      // A check is given no target, only the source.
      arguments.insert(arguments.begin(), "--check");
    } else {
      arguments.push_back(folder / "target.vrb");
    }
    // Inserted last, so it comes first: --locale, then --check if there is one, then --json.
    arguments.insert(arguments.begin(), "--locale=C.UTF-8");

    const auto result = RunWithStreams(Program, arguments, folder.Path(), c.ErrorStream);

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(c.ExitCode, result.ExitCode) << result.Err;
    // On a terminal this stream carries progress, so its text is compared only for a pipe.
    if (c.ErrorStream == TErrorStream::Pipe) {
      EXPECT_EQ("", result.Err);
    }
    const std::vector<std::string> expected = Expected(folder, catalog, c.Check);
    EXPECT_EQ(expected, ParsedByPython(folder, result.Out)) << result.Out;
    // Status 4 still leaves a target written, while a check must not create one.
    EXPECT_EQ(!c.Check, support::FileExists(folder / "target.vrb"));
  }
}

// A picture the disk fails keeps its link, and its line says so.
TEST(JsonOutput, APictureTheDiskFailsKeepsItsLink) {
  TTempFolder folder;
  folder.Write("faulty.png", testbytes::VariedBytes(100 * 1024, 2));
  folder.Write("films.vrb", support::Catalog41({{1, "A", "Faulty", "faulty.png", {}}}));

  // env sets the variables for the child alone. The preloaded library makes reads of faulty.png
  // fail from offset 0, and the ASAN option stops AddressSanitizer from refusing to start because
  // another library was loaded before it.
  const support::TProcessResult result = support::RunProgram(
      "/usr/bin/env",
      {"LD_PRELOAD=" READ_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0",
       "READ_FAULT_FILE=" + folder / "faulty.png", "READ_FAULT_OFFSET=0", Program, "--json", "films.vrb", "out.vrb"},
      folder.Path());

  EXPECT_EQ(4, result.ExitCode) << result.Err;
  const std::vector<std::string> lines = ParsedByPython(folder, result.Out);
  // Fatal, because lines[0] is read below; the second line is not compared.
  ASSERT_EQ(2u, lines.size()) << result.Out;
  // The names are plain ASCII, so there are no label_bytes or picture_bytes members.
  EXPECT_EQ(
      "{\"event\": \"picture_failed\", \"label\": \"A\", \"link_kept\": true, \"message\": \"Input/output error; "
      "the link is kept\", \"number\": 1, \"picture\": \"faulty.png\", \"title\": \"Faulty\"}",
      lines[0]);
}

// A run that fails still tells on standard error, in text; standard output
// has no line that is not JSON.
TEST(JsonOutput, AFailureIsAnErrorLineAndNoJson) {
  TTempFolder folder;
  const auto result =
      RunWithStreams(Program, {"--json", "missing.vrb", "target.vrb"}, folder.Path(), TErrorStream::Pipe);

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(1, result.ExitCode);
  EXPECT_EQ("", result.Out);
  // The argument was relative, but the message names the file by its full path, in both the outer
  // error and its cause.
  EXPECT_EQ("vrb-import: Unable to load file \"" + folder / "missing.vrb" + "\": Cannot open file \"" +
                folder / "missing.vrb" + "\". No such file or directory.\n",
            result.Err);
}

// --quiet: nothing on standard output, nor progress or totals on a terminal;
// errors on standard error as ever, and the exit status tells the rest.
TEST(QuietOutput, NothingButErrors) {
  const struct {
    const char* Name;
    std::vector<std::string> Arguments;
    int ExitCode;
    bool Error;
  } cases[] = {
      {"conversion with failed pictures", {"-q", "source.vrb", "target.vrb"}, 4, false},
      {"check with failed pictures", {"--check", "--quiet", "source.vrb"}, 3, false},
      {"source that cannot be loaded", {"--quiet", "missing.vrb", "target.vrb"}, 1, true},
  };
  // The terminal round matters for progress, which is not shown on a pipe anyway.
  for (const TErrorStream errorStream : {TErrorStream::Pipe, TErrorStream::Terminal}) {
    SCOPED_TRACE(errorStream == TErrorStream::Pipe ? "standard error on a pipe" : "standard error on a terminal");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Name);
      TTempFolder folder;
      const support::TMixedCatalog catalog = support::WriteMixedCatalog(folder);
      // Without a failed picture, statuses 4 and 3 would not be due, and silence would prove
      // nothing.
      ASSERT_FALSE(catalog.Failed.empty());

      const auto result = RunWithStreams(Program, c.Arguments, folder.Path(), errorStream);

      ASSERT_FALSE(result.TimedOut);
      EXPECT_EQ(c.ExitCode, result.ExitCode);
      EXPECT_EQ("", result.Out);
      const std::string error = "vrb-import: Unable to load file \"" + folder / "missing.vrb" +
                                "\": Cannot open file \"" + folder / "missing.vrb" + "\". No such file or directory.\n";
      // Failed pictures leave this stream empty too; only a source that cannot be loaded writes to
      // it.
      EXPECT_EQ(c.Error ? error : "", result.Err);
    }
  }
}

}  // namespace
