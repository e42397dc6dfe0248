#pragma once
// A CP1252 catalog from Windows, under a file name that is no UTF-8, whose
// run meets every kind of event a run reports: its last record is torn,
// one picture is found only by the name rules (with the mapping
// C:\Films=FOLDER/films), one fails, and in the C locale's conventions one
// field loses a value and another its default.

#include <cstddef>
#include <string>
#include <vector>

#include "support/movie_bytes.h"
#include "support/temp_folder.h"

namespace support {

struct TEveryEventCatalog {
  // Writes Caf\xE9.vrb and films/am\u00E9lie.jpg into `folder`.
  explicit TEveryEventCatalog(const TTempFolder& folder) {
    folder.Write("films/am\u00E9lie.jpg", {1, 2, 3});
    const std::vector<TFieldFixture> fields = {{"Bought", "ftDate", ""}, {"Pr\xE9is", "ftReal", "1,5"}};
    testbytes::TBytes bytes = CatalogStart41(fields);
    bytes.Append(MovieRecord41({1, "L1", "Am\xE9lie", FoundPicture, {}, {"24.12.2020", ""}}));
    bytes.Append(MovieRecord41({2, "Caf\xE9", "two\nlines", FailedPicture, {}, {"", ""}}));
    CompleteEnd = bytes.Size();
    testbytes::TBytes torn = MovieRecord41({3, "", "", "", {}, {"", ""}});
    torn.Data.resize(torn.Data.size() - 3);
    bytes.Append(torn);
    Size = bytes.Size();
    Source = folder / "Caf\xE9.vrb";
    MappedFolder = folder / "films";
    folder.Write("Caf\xE9.vrb", bytes.Data);
  }

  static constexpr const char* FoundPicture = "C:\\Films\\AM\xC9LIE.JPG";  // movie 1
  static constexpr const char* FailedPicture = "gone\xE9.jpg";             // movie 2
  std::string Source;                                                      // absolute
  std::string MappedFolder;                                                // where C:\Films lies now
  std::size_t CompleteEnd = 0;
  std::size_t Size = 0;
};

}  // namespace support
