// The hostile pictures of the conversion's tests through vrb-import: each
// movie either gets its picture or loses it with one clear log line.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "support/child_process.h"
#include "support/hostile_pictures.h"
#include "support/temp_folder.h"

namespace {

using support::ExpectHostileConverted;
using support::PrepareHostileCatalog;
using support::THostileCatalog;
using support::TTempFolder;

TEST(HostilePicture, EachMovieConvertsOrLogsOneLineThroughTheProgram) {
  TTempFolder folder;
  const THostileCatalog p = PrepareHostileCatalog(folder);
  // A UTF-8 locale shows the decoded texts as they are.
  const support::TProcessResult result =
      support::RunProgram(VRB_IMPORT_PATH, {folder / "source.vrb", folder / "target.vrb"}, "/",
                          std::chrono::seconds(60), support::TOutput::File, {"LC_ALL=C.UTF-8"});
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(4, result.ExitCode);  // pictures failed
  std::string expected;
  for (std::string line : p.Lines) {
    // The program escapes control characters so that one movie stays one line.
    for (std::size_t at; (at = line.find('\0')) != std::string::npos;) line.replace(at, 1, "\\x00");
    expected += line + "\n";
  }
  EXPECT_EQ(expected + conversion::ConversionFinishedText + "\n", result.Out);
  EXPECT_EQ("", result.Err);
  ExpectHostileConverted(folder, p.Cases);
}

}  // namespace
