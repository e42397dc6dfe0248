// Custom values that do not survive the locale are never lost without a
// word: one line per field after the picture lines, and the totals count
// them. The test process runs in the C locale ('.', month/day/year).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/load_outcome.h"
#include "catalog/movie_list.h"
#include "conversion/conversion_run.h"
#include "conversion/emptied_values_text.h"
#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::TTempFolder;

TEST(EmptiedValuesLine, SaysWhatWasLostAndWhere) {
  const conversion::TCodePage western("CP1252");
  // A lost default counts as one more value: Rank has 2 values and its default, which makes 3, and
  // the default alone makes 1. The number in the line leaves the default out, is grouped as in
  // 1,234, and decides between "value was" and "values were".
  const struct {
    const char* Name;
    cat::TEmptiedValues Emptied;  // FieldTag, Type, Count, FirstMovieNumber, FirstValue, DefaultEmptied, DefaultValue
    std::string Line;
    int Counted;
  } cases[] = {
      {"one date",
       {"Bought", cat::ftDate, 1, 1, "24.12.2020", false, ""},
       "Custom field \"Bought\" (date): 1 value could not be read in this locale and was emptied "
       "(first in movie num=1: \"24.12.2020\")",
       1},
      {"many reals",
       {"Price", cat::ftReal, 1234, -7, "12,5", false, ""},
       "Custom field \"Price\" (real): 1,234 values could not be read in this locale and were emptied "
       "(first in movie num=-7: \"12,5\")",
       1234},
      {"values and the default",
       {"Rank", cat::ftInteger, 2, 3, "1,5", true, "2,5"},
       "Custom field \"Rank\" (integer): 2 values could not be read in this locale and were emptied "
       "(first in movie num=3: \"1,5\"); so was its default value \"2,5\"",
       3},
      {"the default alone",
       {"Bought", cat::ftDate, 0, 0, "", true, "01.01.2000"},
       "Custom field \"Bought\" (date): its default value \"01.01.2000\" could not be read in this locale and was "
       "emptied",
       1},
      {"catalog texts decoded",
       {"Gekauft am \xC4", cat::ftDate, 1, 2, "24.12.\xE9", false, ""},
       "Custom field \"Gekauft am \u00C4\" (date): 1 value could not be read in this locale and was emptied "
       "(first in movie num=2: \"24.12.\u00E9\")",
       1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Line, conversion::EmptiedValuesLine(row.Emptied, western));
    EXPECT_EQ(row.Counted, conversion::EmptiedValuesCount(row.Emptied));
  }
}

TEST(EmptiedValuesReport, FollowsThePictureLinesOfARunAndOfACheck) {
  TTempFolder folder;
  const std::vector<support::TFieldFixture> fields = {
      {"Bought", "ftDate", ""}, {"Note", "ftString", ""}, {"Price", "ftReal", "0,5"}};
  // The last list of each movie holds its values in the order of the fields. As month/day/year,
  // 24.12.2020 and 1.2.2003 cannot be read but 12/24/2020 can; 12,5 fails for its comma, and the
  // empty price of movie 3 is no loss.
  folder.Write("source.vrb", support::Catalog41({{1, "L", "German", "gone.jpg", {}, {"24.12.2020", "x", "12,5"}},
                                                 {2, "L", "Read", "", {}, {"12/24/2020", "y", "12.5"}},
                                                 {3, "L", "German too", "", {}, {"1.2.2003", "z", ""}}},
                                                fields));
  // The field lines follow the picture line in the order of the definitions. Note has none, since
  // a string needs no reading in a locale.
  const std::vector<std::string> expected = {
      "Movie num=1, label=\"L\", title=\"German\", picture=\"gone.jpg\" : Cannot open file \"" + folder / "gone.jpg" +
          "\". No such file or directory",
      "Custom field \"Bought\" (date): 2 values could not be read in this locale and were emptied "
      "(first in movie num=1: \"24.12.2020\")",
      "Custom field \"Price\" (real): 1 value could not be read in this locale and was emptied "
      "(first in movie num=1: \"12,5\"); so was its default value \"0,5\"",
  };

  std::vector<std::string> run;
  const conversion::TConversionTotals totals = conversion::RunConversion(
      folder / "source.vrb", folder / "target.vrb", {[&](const std::string& line) { run.push_back(line); }, {}});
  EXPECT_EQ(expected, run);
  // Two dates, one price and the default of Price make 4.
  EXPECT_EQ(4, totals.EmptiedValues);
  std::vector<std::string> check;
  // A check writes no target but has to report the same losses, line for line, so that it
  // foretells what a run would empty.
  EXPECT_EQ(4, conversion::CheckConversion(folder / "source.vrb",
                                           {[&](const std::string& line) { check.push_back(line); }, {}})
                   .EmptiedValues);
  EXPECT_EQ(expected, check);

  // What was read is kept; only the lost values are gone.
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  // The file is read back to see what was saved, not what the run had in memory.
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(3, target->Count());
  EXPECT_EQ("", target->Items(0)->CustomFields.GetValue("Bought"));
  EXPECT_EQ("x", target->Items(0)->CustomFields.GetValue("Note"));
  EXPECT_EQ("12/24/2020", target->Items(1)->CustomFields.GetValue("Bought"));
  // A real that could be read is written again with three decimals, so 12.5 comes back as 12.500.
  EXPECT_EQ("12.500", target->Items(1)->CustomFields.GetValue("Price"));
  // The lost values and the lost default were saved as empty, so loading the target in the same
  // locale finds nothing more to empty.
  EXPECT_TRUE(target->EmptiedValues.empty());
}

}  // namespace
