// Replays the fuzzer's committed seeds and every input that ever broke the
// loader through the fuzzer's own check, in the ordinary (and sanitizer)
// builds.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/round_trip_check.h"

namespace {

std::vector<std::filesystem::path> FilesIn(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

fuzzcheck::TBytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ReplayFolder(const std::string& folder, std::size_t atLeast) {
  const std::vector<std::filesystem::path> files = FilesIn(folder);
  ASSERT_GE(files.size(), atLeast) << folder;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const fuzzcheck::TBytes bytes = ReadBytes(file);
    const fuzzcheck::TRoundTrip result = fuzzcheck::CheckRoundTrip(bytes.data(), bytes.size());
    EXPECT_EQ("", result.Mismatch);
    // Seeds named after their format version are valid catalogs.
    if (file.filename().string().front() == 'v') {
      EXPECT_TRUE(result.Loaded) << result.Failure;
    }
  }
}

TEST(CorpusReplay, EverySeedKeepsTheRoundTrip) { ReplayFolder(FUZZ_CORPUS_PATH, 10); }

TEST(CorpusReplay, EveryRegressionKeepsTheRoundTrip) { ReplayFolder(REGRESSIONS_PATH, 1); }

}  // namespace
