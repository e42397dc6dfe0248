// A disk that fails part-way or memory that runs out while a catalog is
// read is no damage of the file: the load fails and names the system's
// error, instead of quietly keeping the movies read before it. Both are
// made real in a child process: reads of the file fail with EIO from a
// chosen offset (a preloaded shim), or its address space is limited.

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog_layout.h"
#include "child_program.h"
#include "runtime/file_stream.h"
#include "runtime/sliced_read.h"
#include "support/temp_folder.h"

namespace {

std::string AsText(const testbytes::TBytes& bytes) { return {bytes.Data.begin(), bytes.Data.end()}; }

std::string Wrapped(const std::string& path, const std::string& inner) {
  return "Unable to load file \"" + path + "\": " + inner;
}

TEST(ReadFailure, ADiskErrorAnywhereFailsTheLoadWithTheSystemsText) {
  // Several times the stream's read buffer, so that records fail in a later
  // read; over 2 MiB, read in more than one large piece, failing well
  // after the first; and 9 MiB, read in several slices side by side.
  constexpr long long MiB = 1 << 20;
  const long long perMovie =
      static_cast<long long>(testbytes::Catalog(41, 2).Size() - testbytes::Catalog(41, 1).Size());
  for (const int movies : {4000, static_cast<int>(5 * MiB / 2 / perMovie), static_cast<int>(9 * MiB / perMovie)}) {
    SCOPED_TRACE(std::to_string(movies) + " movies");
    support::TTempFolder folder;
    const std::string path = folder / "catalog.vrb";
    const testbytes::TBytes catalog = testbytes::Catalog(41, movies);
    support::WriteFile(path, AsText(catalog));
    const auto size = static_cast<long long>(catalog.Size());
    const auto headerEnd = static_cast<long long>(testbytes::Header(41).Size());
    const std::string ioError = Wrapped(path, "Input/output error");

    struct TCase {
      const char* Name;
      long long FaultOffset;
      std::string Expected;
      const char* Kind = "eio";
    };
    std::vector<TCase> cases = {
        {"in the signature", 10, ioError},
        {"in the header strings", headerEnd - 3, ioError},
        {"in the definitions", headerEnd + 20, ioError},
        {"in the records, past the first read", size * 3 / 4, ioError},
        {"in the last byte", size - 1, ioError},
        // The shim in place but the disk sound: the whole catalog.
        {"past the end", size, "loaded " + std::to_string(movies)},
    };
    if (size > 2 * MiB) cases.push_back({"at 1.5 MiB", 3 * MiB / 2, ioError});
    if (size > 8 * MiB) {
      // The records are read into page-aligned memory from the header's
      // end: what the stream's buffer holds of them first, then the rest
      // in slices.
      constexpr auto buffered = static_cast<long long>(rt::TFileStream::BufferSize);
      const std::vector<rt::TSlice> slices =
          rt::PlanSlices(static_cast<std::uintptr_t>(buffered - headerEnd), static_cast<std::size_t>(size - buffered),
                         static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
      ASSERT_GE(slices.size(), 4U);
      const long long thirdSlice = buffered + static_cast<long long>(slices[2].Start);
      cases.push_back({"in a middle slice", thirdSlice + 1000, ioError});
      cases.push_back({"at the start of a middle slice", thirdSlice, ioError});
      cases.push_back({"in the last byte of a middle slice", thirdSlice - 1, ioError});
      // The file found cut there loads as a file cut there does.
      const std::string cut = folder / "cut.vrb";
      support::WriteFile(cut, AsText(catalog).substr(0, static_cast<std::size_t>(thirdSlice + 1000)));
      const std::string cutLoaded = cattest::RunChild({"load", cut}, folder / "out").Out;
      EXPECT_EQ(0U, cutLoaded.rfind("loaded ", 0)) << cutLoaded;
      cases.push_back({"ending in a middle slice", thirdSlice + 1000, cutLoaded, "eof"});
    }
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Name);
      const cattest::TChildResult result = cattest::RunChild(
          {"load", path}, folder / "out",
          {"LD_PRELOAD=" READ_FAULT_SHIM_PATH, "READ_FAULT_FILE=" + path,
           "READ_FAULT_OFFSET=" + std::to_string(c.FaultOffset), std::string("READ_FAULT_KIND=") + c.Kind,
           // The shim comes before the sanitizers' runtime in the sanitizer build.
           "ASAN_OPTIONS=verify_asan_link_order=0"});
      EXPECT_TRUE(result.Exited);
      EXPECT_EQ(c.Expected, result.Out);
    }
  }
}

TEST(ReadFailure, RunningOutOfAddressSpaceWhileRecordsAreReadFailsTheLoad) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#else
  support::TTempFolder folder;
  const std::string path = folder / "catalog.vrb";
  // 20 movies with a stored picture of 4 MiB each: the limit below runs out
  // in the middle of them.
  constexpr int Movies = 20;
  testbytes::TBytes catalog = testbytes::Header(41);
  catalog.Append(testbytes::DefinitionsBlock(41));
  for (int i = 0; i < Movies; ++i) {
    testbytes::TRecordValues v = testbytes::MovieValues(i);
    v.PictureBytes.assign(4 << 20, static_cast<std::uint8_t>(i));
    v.PictureSize = static_cast<std::int32_t>(v.PictureBytes.size());
    catalog.Append(testbytes::Record(v, 41));
  }
  support::WriteFile(path, AsText(catalog));

  struct TCase {
    const char* Name;
    const char* ExtraMiB;
    std::string Expected;
  };
  const TCase cases[] = {
      {"short of memory", "40", Wrapped(path, "Out of memory")},
      {"with room", "400", "loaded " + std::to_string(Movies)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cattest::TChildResult result = cattest::RunChild({"limited", c.ExtraMiB, "load", path}, folder / "out");
    EXPECT_TRUE(result.Exited);
    EXPECT_EQ(c.Expected, result.Out);
  }
#endif
}

}  // namespace
