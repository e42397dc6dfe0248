// Batches of records looked at on a thread of their own: each batch is
// answered in the order given, its first record with a control byte in a
// text found, whether the thread or the caller looked; the thread exists
// only for batches given to it, and not after the looking ends.

#include "catalog/plausible_texts_ahead.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/catalog_bytes.h"
#include "support/named_threads.h"

namespace {

// A 4.1 record: nine numbers, the Checked byte, 22 texts, no picture.
std::vector<std::uint8_t> Record(const std::string& title) {
  testbytes::TBytes b;
  for (int i = 0; i < 9; ++i) b.Int32(1);
  b.Byte(0);
  for (int i = 0; i < 22; ++i) b.Str(i == 4 ? title : "text");
  b.Int32(0);
  return b.Data;
}

struct TBatchCase {
  std::size_t Records;
  std::size_t ControlAt;  // Records: none
  bool Aside;
};

TEST(PlausibleTextsAhead, AnswersEachBatchInOrder) {
  const std::vector<std::uint8_t> plain = Record("A title"), control = Record("A\x01title");
  const TBatchCase cases[] = {{300, 300, true}, {300, 5, true}, {1, 0, true}, {300, 299, true},
                              {200, 200, true}, {7, 2, false},  {3, 3, false}};
  ASSERT_EQ(0, support::ThreadsNamedOnceGone(cat::TPlausibleTextsAhead::ThreadName));
  {
    cat::TPlausibleTextsAhead ahead(41);
    // The first batches given before any is answered, as a load gives them.
    for (std::size_t given = 0, answered = 0; answered < std::size(cases);) {
      if (given < std::size(cases) && given < answered + 3) {
        const TBatchCase& c = cases[given++];
        cat::TPlausibleTextsAhead::TRecords records;
        for (std::size_t i = 0; i < c.Records; ++i) records.emplace_back(i == c.ControlAt ? control : plain);
        ahead.Start(std::move(records), c.Aside);
        EXPECT_EQ(1, support::ThreadsNamed(cat::TPlausibleTextsAhead::ThreadName));
        continue;
      }
      SCOPED_TRACE("batch " + std::to_string(answered));
      EXPECT_EQ(cases[answered].ControlAt, ahead.FirstImplausible());
      ++answered;
    }
  }
  EXPECT_EQ(0, support::ThreadsNamedOnceGone(cat::TPlausibleTextsAhead::ThreadName));
}

TEST(PlausibleTextsAhead, StartsNoThreadForBatchesTheCallerLooksAt) {
  const std::vector<std::uint8_t> control = Record("\x1f");
  cat::TPlausibleTextsAhead ahead(41);
  ahead.Start({control, control}, false);
  EXPECT_EQ(0, support::ThreadsNamed(cat::TPlausibleTextsAhead::ThreadName));
  EXPECT_EQ(0U, ahead.FirstImplausible());
}

}  // namespace
