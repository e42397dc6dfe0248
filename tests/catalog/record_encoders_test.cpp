// The movie records the tests and scripts lay out by hand, each against the
// table of the record's items: every item of the version, in the table's
// order, from values given by name, so that an encoder with an item out of
// place, missing or extra differs.

#include "catalog/record_items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog_layout.h"
#include "support/movie_bytes.h"

namespace {

using testbytes::TBytes;

// The values of one record with no order of their own: LaidOut takes the order from the table
// alone, so a mistake in an encoder's order can't be repeated here.
struct TNamedValues {
  std::map<std::string, std::int32_t> Numbers;  // every number and flag, by item name
  std::map<std::string, std::string> Texts;     // the texts that are not empty
  // Kept apart from PictureBytes because the record stores it as a number of its own; LaidOut
  // writes both as given and does not derive one from the other.
  std::int32_t PictureSize = 0;
  std::vector<std::uint8_t> PictureBytes;
  std::vector<std::string> CustomValues;
};

// Walks the table once and appends each item that the version has, looking its value up by the
// item's name. The result is the expected side of every comparison below.
TBytes LaidOut(const TNamedValues& v, int version) {
  TBytes b;
  for (const cat::TRecordItem& item : cat::RecordItems) {
    if (!cat::InRecord(item, version)) continue;
    const std::string name(item.Name);
    switch (item.Type) {
      // A number or flag missing from the map makes at() throw, so a zero has to be listed too, as
      // {"Date", 0} is.
      case cat::TItemType::Integer: b.Int32(v.Numbers.at(name)); break;
      case cat::TItemType::Flag: b.Byte(static_cast<std::uint8_t>(v.Numbers.at(name))); break;
      // A text that isn't named is still written, as an empty one, so the items after it keep
      // their places.
      case cat::TItemType::Text: b.Str(v.Texts.count(name) != 0 ? v.Texts.at(name) : ""); break;
      case cat::TItemType::Picture: b.Int32(v.PictureSize).Raw(v.PictureBytes); break;
      case cat::TItemType::CustomValues:
        // The values follow one another with no count before them.
        for (const std::string& value : v.CustomValues) b.Str(value);
        break;
      case cat::TItemType::None: break;
    }
  }
  return b;
}

// The outer braces fill TNamedValues by position (numbers, texts, picture size, picture bytes,
// custom values), while the order inside the two maps is free. The keys must match the table's
// names exactly: a misspelt number throws in LaidOut, a misspelt text is laid out as empty.
TNamedValues Named(const testbytes::TRecordValues& r) {
  return {{{"Number", r.Number},
           {"Date", r.Date},
           {"Rating", r.Rating},
           {"Year", r.Year},
           {"Length", r.Length},
           {"VideoBitrate", r.VideoBitrate},
           {"AudioBitrate", r.AudioBitrate},
           {"Disks", r.Disks},
           {"ColorTag", r.ColorTag},
           {"Checked", r.Checked}},
          {{"MediaLabel", r.MediaLabel},
           {"MediaType", r.MediaType},
           {"Source", r.Source},
           {"Borrower", r.Borrower},
           {"OriginalTitle", r.OriginalTitle},
           {"TranslatedTitle", r.TranslatedTitle},
           {"Director", r.Director},
           {"Producer", r.Producer},
           {"Country", r.Country},
           {"Category", r.Category},
           {"Actors", r.Actors},
           {"URL", r.URL},
           {"Description", r.Description},
           {"Comments", r.Comments},
           {"VideoFormat", r.VideoFormat},
           {"AudioFormat", r.AudioFormat},
           {"Resolution", r.Resolution},
           {"Framerate", r.Framerate},
           {"Languages", r.Languages},
           {"Subtitles", r.Subtitles},
           {"Size", r.Size},
           {"Picture", r.Picture}},
          r.PictureSize,
          r.PictureBytes,
          r.CustomValues};
}

constexpr int Versions[] = {31, 33, 35, 40, 41};

TEST(RecordEncoders, TheCatalogLayoutOfEveryVersion) {
  testbytes::TRecordValues values = testbytes::SampleValues();
  // Two different values, so that swapping or dropping one changes the bytes.
  values.CustomValues = {"first", "second"};
  for (const int version : Versions) {
    SCOPED_TRACE(version);
    EXPECT_EQ(testbytes::Record(values, version).Data, LaidOut(Named(values), version).Data);
  }
}

TEST(RecordEncoders, TheConversionTestsMovieRecord) {
  const support::TMovieFixture movie{7, "Label", "Title", "cover.jpg", {1, 2, 3}, {"value"}};
  // Only the number, label, title, picture and custom value come from the fixture. The rest is
  // what MovieRecord41 must fill in by itself: -1 or 0 as listed, and empty for each text not
  // named.
  TNamedValues expected{{{"Number", 7},
                         {"Date", 0},
                         {"Rating", -1},
                         {"Year", -1},
                         {"Length", -1},
                         {"VideoBitrate", -1},
                         {"AudioBitrate", -1},
                         {"Disks", -1},
                         {"ColorTag", 0},
                         {"Checked", 0}},
                        {{"MediaLabel", "Label"}, {"OriginalTitle", "Title"}, {"Picture", "cover.jpg"}},
                        3,
                        {1, 2, 3},
                        {"value"}};
  EXPECT_EQ(support::MovieRecord41(movie).Data, LaidOut(expected, 41).Data);
}

// What `call`, a call of a function of the script, returns, as bytes.
std::vector<std::uint8_t> ScriptBytes(const std::string& script, const std::string& call) {
  // The script is loaded by its path because a file name with hyphens can't be named in an import
  // statement. The bytes go through sys.stdout.buffer, which applies no text encoding to them.
  const std::string program =
      "import importlib.util, sys\n"
      "spec = importlib.util.spec_from_file_location('encoder', '" SCRIPTS_PATH "/" +
      script + "')\nencoder = importlib.util.module_from_spec(spec)\n" +
      "spec.loader.exec_module(encoder)\nsys.stdout.buffer.write(encoder." + call + ")\n";
  // The quoted END_OF_PROGRAM keeps the shell from expanding anything in the program, so quotes
  // and backslashes in `call` reach Python unchanged. -B keeps Python from writing bytecode files
  // for the loaded script.
  const std::string command = PYTHON3_PATH " -B - <<'END_OF_PROGRAM'\n" + program + "END_OF_PROGRAM\n";
  // pclose runs on every return and waits for the child; unique_ptr skips it when popen gave null,
  // and the result is then empty.
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::uint8_t> bytes;
  if (!pipe) return bytes;
  // `c` is an int so that the byte 0xFF (255) stays distinct from EOF, which is negative.
  for (int c; (c = std::fgetc(pipe.get())) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
  return bytes;
}

TEST(RecordEncoders, TheFuzzCorpusScriptOfEveryVersion) {
  // movie() names each text after its item: "Borrower 7"...
  TNamedValues expected{{{"Number", 7},
                         {"Date", 36007},
                         {"Rating", 75},
                         {"Year", 1997},
                         {"Length", 107},
                         {"VideoBitrate", 4000},
                         {"AudioBitrate", 192},
                         {"Disks", 1},
                         {"ColorTag", 3},
                         {"Checked", 1}},
                        {{"MediaLabel", "DVD-07"}, {"MediaType", "DVD"}, {"Source", "Shop"}, {"Picture", "p.jpg"}},
                        2,
                        {0xAB, 0xCD},
                        {"one", "two"}};
  // Fills in the texts not listed above, such as "Director 7"; the listed ones keep their values.
  for (const cat::TRecordItem& item : cat::RecordItems) {
    if (item.Type == cat::TItemType::Text && expected.Texts.count(std::string(item.Name)) == 0)
      expected.Texts[std::string(item.Name)] = std::string(item.Name) + " 7";
  }
  // One set of values serves all versions, since LaidOut leaves out what a version lacks: the
  // colour tag is in 41 but not in 40.
  for (const int version : Versions) {
    SCOPED_TRACE(version);
    // The doubled backslashes leave \xab\xcd for Python to read as two bytes, matching the picture
    // size of 2.
    const std::string call = "movie(" + std::to_string(version) +
                             ", 7, picture=\"p.jpg\", stored=b\"\\xab\\xcd\", values=(\"one\", \"two\"))";
    EXPECT_EQ(ScriptBytes("make-fuzz-corpus.py", call), LaidOut(expected, version).Data);
  }
}

TEST(RecordEncoders, TheExampleScript) {
  // Texts not named here, such as the borrower, must come out of the script empty.
  const TNamedValues expected{{{"Number", 2},
                               {"Date", 45002},
                               {"Rating", 72},
                               {"Year", 2004},
                               {"Length", 97},
                               {"VideoBitrate", -1},
                               {"AudioBitrate", -1},
                               {"Disks", 1},
                               {"ColorTag", 2},
                               {"Checked", 1}},
                              {{"MediaLabel", "DVD-02"},
                               {"MediaType", "DVD"},
                               {"Source", "Shop"},
                               {"OriginalTitle", "Harbour"},
                               {"Director", "A. Director"},
                               {"Category", "Drama"},
                               {"Comments", "Sample movie"},
                               {"Languages", "English"},
                               {"Picture", "h.png"}},
                              1,
                              {0x05},
                              {"Studio"}};
  EXPECT_EQ(
      ScriptBytes("make-example.py", "movie(2, \"DVD-02\", \"Harbour\", 2004, \"h.png\", \"Studio\", b\"\\x05\")"),
      LaidOut(expected, 41).Data);
}

}  // namespace
