// How one linked picture ends after a run: its Picture text, its stored
// bytes and its log line, for every kind of name and file a catalog links.

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "conversion/conversion_run.h"
#include "support/movie_bytes.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::TTempFolder;

// Converts a catalog of one movie for each case and checks what became of its picture. A case puts
// one file, or none, into a fresh folder, writes the source catalog beside it, runs the
// conversion, then loads the target catalog and compares the movie, the totals and the log lines
// with the row. The file has to be in place before the run, since the conversion opens it then.
enum class TFileKind { None, Bytes, Empty, Folder, Fifo, Sparse2GiB };

struct TPictureCase {
  const char* Name;
  std::string Picture;   // as the catalog holds it; "%F" stands for the catalog's folder
  // Empty for kind None, where nothing is made and the name goes unused.
  std::string FileName;  // what is put there, relative to the catalog's folder
  TFileKind Kind;
  std::string StoredPicture;  // Picture after the run
  bool Stored;                // bytes stored
  std::string Message;        // the log line's message; "%F" as above; empty: no line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; failures then show the case's name.
void PrintTo(const TPictureCase& c, std::ostream* out) { *out << c.Name; }

// Has a zero byte and bytes above 0x7F, so a copy that ends at a zero or changes high bytes fails
// the comparison.
const std::vector<std::uint8_t> CoverBytes = {0xFF, 0xD8, 0x00, 0x01, 0x7F, 0x80, 0xFF, 0xD9};

// Each search starts again at the beginning of the text, so the folder must not contain the marker
// itself or the loop would not end. The marker is followed directly by a name, so callers pass the
// folder with its closing slash.
std::string WithFolder(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find("%F")) != std::string::npos;) text.replace(at, 2, folder);
  return text;
}

// A failed ASSERT leaves only this function, which must return void for it; the test body still
// goes on, already marked as failed.
void MakeFile(const TTempFolder& folder, const std::string& name, TFileKind kind) {
  switch (kind) {
    case TFileKind::None: break;
    case TFileKind::Bytes: folder.Write(name, CoverBytes); break;
    case TFileKind::Empty: folder.Write(name, {}); break;
    case TFileKind::Folder: ASSERT_EQ(0, mkdir((folder / name).c_str(), 0700)); break;
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test.
    case TFileKind::Fifo: ASSERT_EQ(0, mkfifo((folder / name).c_str(), 0600)); break;
    case TFileKind::Sparse2GiB:
      folder.Write(name, {});
      // 2^31 is 2147483648, one more than a signed 32-bit size can hold. The shift needs the
      // 64-bit type, and truncate extends the file without writing its data.
      ASSERT_EQ(0, truncate((folder / name).c_str(), std::int64_t{1} << 31));
      break;
  }
}

class PictureConversion : public testing::TestWithParam<TPictureCase> {};

TEST_P(PictureConversion, EndsAsExpected) {
  const TPictureCase& c = GetParam();
  TTempFolder folder;
  MakeFile(folder, c.FileName, c.Kind);
  const std::string picture = WithFolder(c.Picture, folder / "");
  folder.Write("source.vrb", support::Catalog41({{-7, "DVD 7", "The Film", picture, {}}}));

  std::vector<std::string> lines;
  const conversion::TConversionTotals totals = conversion::RunConversion(
      folder / "source.vrb", folder / "target.vrb", {[&](const std::string& line) { lines.push_back(line); }, {}});

  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(1, target->Count());
  const cat::TMovie& movie = *target->Items(0);
  // A stored picture leaves only its extension here, a lost one leaves nothing.
  EXPECT_EQ(c.StoredPicture, movie.Picture());
  // The picture counts as linked whether it is stored or lost.
  EXPECT_EQ(1, totals.LinkedPictures);
  if (c.Stored) {
    ASSERT_TRUE(movie.PictureData.has_value());
    EXPECT_EQ(CoverBytes, support::PictureBytes(movie.PictureData));
    EXPECT_EQ(1, totals.Stored);
    EXPECT_TRUE(lines.empty());
  } else {
    EXPECT_FALSE(movie.PictureData.has_value());
    EXPECT_EQ(1, totals.Failed);
    // The line quotes the name as the catalog holds it, while the message has the resolved path:
    // covers\gone.jpg in the first, covers/gone.jpg under the folder in the second.
    const std::vector<std::string> expected = {"Movie num=-7, label=\"DVD 7\", title=\"The Film\", picture=\"" +
                                               picture + "\" : " + WithFolder(c.Message, folder / "")};
    EXPECT_EQ(expected, lines);
  }
}

// The extension starts at the last dot of the file name alone: "cover." keeps ".", and
// "img.d/cover" keeps nothing. Case names become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureConversion,
    testing::Values(
        TPictureCase{"BareNameNextToCatalog", "cover.jpg", "cover.jpg", TFileKind::Bytes, ".jpg", true, ""},
        TPictureCase{"AbsolutePath", "%Fcovers/cover.png", "covers/cover.png", TFileKind::Bytes, ".png", true, ""},
        TPictureCase{"NoDot", "cover", "cover", TFileKind::Bytes, "", true, ""},
        TPictureCase{"EndsInDot", "cover.", "cover.", TFileKind::Bytes, ".", true, ""},
        TPictureCase{"DotOnlyInFolder", "img.d/cover", "img.d/cover", TFileKind::Bytes, "", true, ""},
        TPictureCase{"SubFolder", "img/cover.jpg", "img/cover.jpg", TFileKind::Bytes, ".jpg", true, ""},
        TPictureCase{"WindowsSeparators", "covers\\film.jpeg", "covers/film.jpeg", TFileKind::Bytes, ".jpeg", true, ""},
        TPictureCase{"Missing", "missing.jpg", "", TFileKind::None, "", false,
                     "Cannot open file \"%Fmissing.jpg\". No such file or directory"},
        TPictureCase{"MissingNamedByResolvedPath", "covers/../missing.png", "", TFileKind::None, "", false,
                     "Cannot open file \"%Fmissing.png\". No such file or directory"},
        TPictureCase{"MissingWindowsPath", "covers\\gone.jpg", "", TFileKind::None, "", false,
                     "Cannot open file \"%Fcovers/gone.jpg\". No such file or directory"},
        TPictureCase{"EmptyFile", "empty.jpg", "empty.jpg", TFileKind::Empty, "", false, "Picture file is empty"},
        TPictureCase{"TwoGiB", "huge.jpg", "huge.jpg", TFileKind::Sparse2GiB, "", false, "Picture file is too large"},
        TPictureCase{"Folder", "covers", "covers", TFileKind::Folder, "", false,
                     "Cannot open file \"%Fcovers\". Is a directory"},
        TPictureCase{"Fifo", "pipe.jpg", "pipe.jpg", TFileKind::Fifo, "", false,
                     "Cannot open file \"%Fpipe.jpg\". Not a regular file"},
        TPictureCase{"Device", "/dev/zero", "", TFileKind::None, "", false,
                     "Cannot open file \"/dev/zero\". Not a regular file"}),
    [](const testing::TestParamInfo<TPictureCase>& info) { return std::string(info.param.Name); });

}  // namespace
