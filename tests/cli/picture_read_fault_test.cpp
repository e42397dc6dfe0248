// A picture that opens but cannot be read to its end, because the disk
// fails part-way or the file turns out shorter than its size said: its
// movie loses the picture with the read failure's line, whatever of its
// bytes had already reached the target goes again, and the file written is
// byte for byte the catalog with that movie unpictured. The fault comes
// from the system's side, through a library preloaded into vrb-import.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/conversion_run.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "runtime/exceptions.h"
#include "runtime/streams.h"
#include "support/child_process.h"

namespace {

using support::TMovieFixture;
using support::TTempFolder;

TEST(PictureReadFault, TheMovieLosesItsPictureAndTheTargetHoldsNoneOfItsBytes) {
  constexpr std::size_t Buffer = rt::TFileStream::BufferSize;
  struct TCase {
    const char* Name;
    std::size_t Size;
    std::size_t FaultAt;
    const char* Kind;  // "eio": the disk fails; "eof": the file ends there
    const char* Message;
  };
  const TCase cases[] = {
      {"FailsAtItsFirstByte", 100 * 1024, 0, "eio", "Input/output error"},
      {"FailsAfterTheTargetGotSomeOfIt", 3 * Buffer, 2 * Buffer + 100, "eio", "Input/output error"},
      {"EndsOneByteShort", 3 * Buffer + 1, 3 * Buffer, "eof", rt::StreamReadErrorText},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    const std::vector<std::uint8_t> before = testbytes::VariedBytes(70 * 1024, 1);
    const std::vector<std::uint8_t> after = testbytes::VariedBytes(Buffer + 5, 3);
    folder.Write("before.jpg", before);
    folder.Write("faulty.png", testbytes::VariedBytes(c.Size, 2));
    folder.Write("after.gif", after);
    folder.Write("source.vrb", support::Catalog41({{1, "A", "Before", "before.jpg", {}},
                                                     {2, "B", "Faulty", "faulty.png", {}},
                                                     {3, "C", "After", "after.gif", {}}}));

    const support::TProcessResult result = support::RunProgram(
        "/usr/bin/env",
        {"LD_PRELOAD=" READ_FAULT_SHIM_PATH, "ASAN_OPTIONS=verify_asan_link_order=0",
         "READ_FAULT_FILE=" + folder / "faulty.png", "READ_FAULT_OFFSET=" + std::to_string(c.FaultAt),
         std::string("READ_FAULT_KIND=") + c.Kind, VRB_IMPORT_PATH, "source.vrb", "target.vrb"},
        folder.Path(), std::chrono::seconds(60));

    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(0, result.ExitCode);
    EXPECT_EQ("Movie num=2, label=\"B\", title=\"Faulty\", picture=\"faulty.png\" : " + std::string(c.Message) +
                  "\n" + conversion::ConversionFinishedText + "\n",
              result.Out);
    EXPECT_EQ("", result.Err);
    const std::vector<std::uint8_t> expected = support::Catalog41(
        {{1, "A", "Before", ".jpg", before}, {2, "B", "Faulty", "", {}}, {3, "C", "After", ".gif", after}});
    EXPECT_TRUE(expected == support::ReadFile(folder / "target.vrb")) << "the target differs";
  }
}

}  // namespace
