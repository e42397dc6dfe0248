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

#include "catalog_layout.h"
#include "fuzz/recovery_check.h"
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
    EXPECT_EQ("", fuzzcheck::CheckRecovery(bytes.data(), bytes.size()));
    // Seeds named after their format version are valid catalogs.
    if (file.filename().string().front() == 'v') {
      EXPECT_TRUE(result.Loaded) << result.Failure;
    }
  }
}

TEST(CorpusReplay, EverySeedKeepsTheRoundTrip) { ReplayFolder(FUZZ_CORPUS_PATH, 10); }

TEST(CorpusReplay, EveryRegressionKeepsTheRoundTrip) { ReplayFolder(REGRESSIONS_PATH, 1); }

// A saver that drops a field in an older version still writes stable bytes;
// the check must see the field itself. Each row damages an honest reload
// the way such a saver would (or not at all).
TEST(CorpusReplay, TheCheckSeesEveryFieldAWrittenVersionCarries) {
  const cat::TRef<cat::TMovieList> first = fuzzcheck::LoadFromBytes(testbytes::Catalog(41, 2).Data);
  ASSERT_EQ(5, first->Items(0)->ColorTag());
  struct TCase {
    const char* Name;
    cat::CatalogVersion Version;
    void (*Damage)(cat::TMovieList&);
    std::string Expected;
  };
  const TCase cases[] = {
      {"4.1 as saved", 41, [](cat::TMovieList&) {}, ""},
      {"4.0 as saved", 40, [](cat::TMovieList&) {}, ""},
      {"3.5 as saved", 35, [](cat::TMovieList&) {}, ""},
      {"3.5 without Source", 35, [](cat::TMovieList& l) { l.Items(1)->SetSource({}); }, "movie 1 Source differs"},
      {"4.0 without a custom value", 40, [](cat::TMovieList& l) { l.Items(0)->CustomFields.RemoveValue("Alpha"); },
       "movie 0 number of custom values differs"},
      {"4.0 without a field name", 40,
       [](cat::TMovieList& l) { l.CustomFieldsProperties.Objects(0)->FieldName.clear(); },
       "definition 0 FieldName differs"},
      // What a version does not carry must come back as a load leaves it.
      {"4.0 with a colour tag", 40, [](cat::TMovieList& l) { l.Items(0)->SetColorTag(5); }, "movie 0 ColorTag differs"},
      {"4.0 with a 4.1 extra", 40, [](cat::TMovieList& l) { l.CustomFieldsProperties.Objects(0)->ExtraText1 = "x"; },
       "definition 0 ExtraText1 differs"},
      {"3.5 with definitions", 35, [](cat::TMovieList& l) { l.CustomFieldsProperties.AddField("Beta"); },
       "the number of definitions differs"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const cat::TRef<cat::TMovieList> reloaded = fuzzcheck::LoadFromBytes(fuzzcheck::SaveToBytes(*first, c.Version));
    c.Damage(*reloaded);
    EXPECT_EQ(c.Expected, fuzzcheck::CompareCatalogs(*first, *reloaded, c.Version));
  }
}

}  // namespace
