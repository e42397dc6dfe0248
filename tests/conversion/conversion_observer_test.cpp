// The run's events as data: each comes right after its log line, with the
// texts the line shows and the bytes they were made from; a conversion also
// tells of the pictures a name rule found, which only a check logs. The
// test process runs in the C locale.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/load_outcome.h"
#include "conversion/conversion_run.h"
#include "support/every_event_catalog.h"
#include "support/temp_folder.h"

namespace {

using support::TTempFolder;

// Log lines and events in the one order they came in.
class TRecorder : public conversion::TConversionObserver {
public:
  void CatalogDamaged(const conversion::TCatalogDamagedEvent& event) override {
    // The decoded text comes first and the raw bytes second, so an event carrying one form in both
    // places would not match.
    std::string said =
        "damaged " + event.Source.Text + " " + event.Source.Bytes + " at " + std::to_string(event.Outcome.CompleteEnd);
    // First and Last are both inclusive: the span expected below runs to the end of the file and
    // so ends at Size - 1.
    for (const cat::TDamagedSpan& span : event.Outcome.DamagedSpans) {
      said += " span " + std::to_string(span.First) + "-" + std::to_string(span.Last);
    }
    Said.push_back(said);
  }
  void PictureFailed(const conversion::TPictureFailedEvent& event) override {
    Said.push_back("failed " + std::to_string(event.Number) + " " + event.MediaLabel.Text + "|" +
                   event.MediaLabel.Bytes + " " + event.OriginalTitle.Text + " " + event.Picture.Text + "|" +
                   event.Picture.Bytes + " : " + event.Message);
  }
  void PictureFound(const conversion::TPictureFoundEvent& event) override {
    Said.push_back("found " + std::to_string(event.Number) + " " + event.Picture.Text + "|" + event.Picture.Bytes +
                   " as " + event.File.Text + " by " + conversion::NameRulesText(event.FoundBy));
  }
  void ValuesEmptied(const conversion::TValuesEmptiedEvent& event) override {
    // FirstValue counts only when Count is above zero and DefaultValue only when DefaultEmptied is
    // set, so a field that lost just its default reads "0 default 1,5" with no "first" part.
    Said.push_back("emptied " + event.FieldTag.Text + "|" + event.FieldTag.Bytes + " " + std::to_string(event.Count) +
                   (event.Count > 0 ? " first " + event.FirstValue.Text : "") +
                   (event.DefaultEmptied ? " default " + event.DefaultValue.Text : ""));
  }

  // The events point back here through the captured this and through Observer, so the recorder has
  // to outlive the run and must not be moved meanwhile.
  conversion::TConversionEvents Events() {
    conversion::TConversionEvents events{[this](const std::string& line) { Said.push_back("line " + line); }, {}};
    events.Observer = this;
    return events;
  }

  // Lines and events share one vector so that comparing it checks how they interleave, not only
  // what they contain.
  std::vector<std::string> Said;
};

TEST(ConversionObserver, EachEventFollowsItsLineWithTextsAndBytes) {
  TTempFolder folder;
  const support::TEveryEventCatalog catalog(folder);
  conversion::TConversionOptions options;
  options.Mappings.push_back(*conversion::ParsePictureMapping("C:\\Films=" + catalog.MappedFolder));

  // This is the name as the lines show it, in UTF-8. The run is started with catalog.Source
  // instead, whose bytes the damaged event has to repeat.
  const std::string source = folder / "Caf\u00E9.vrb";
  const std::string missing = folder / "gone\u00E9.jpg";
  const std::string damagedLine = "line Catalog \"" + source + "\" is damaged at byte " +
                                  std::to_string(catalog.CompleteEnd) + " of " + std::to_string(catalog.Size) +
                                  "; movies read before it: 2";
  // The torn record is read past, to the end of the file.
  const std::string spanLine = "line Catalog \"" + source + "\": bytes " + std::to_string(catalog.CompleteEnd) +
                               " to " + std::to_string(catalog.Size - 1) +
                               " could not be read; movies recovered after them: 0";
  const std::string damaged = "damaged " + source + " " + catalog.Source + " at " +
                              std::to_string(catalog.CompleteEnd) + " span " + std::to_string(catalog.CompleteEnd) +
                              "-" + std::to_string(catalog.Size - 1);
  // The picture appears as the catalog has it, in capitals and under C:\Films, while the file
  // found is lower-case in another folder; hence all three rules are named.
  const std::string found = "found 1 C:\\Films\\AM\u00C9LIE.JPG|" + std::string(catalog.FoundPicture) + " as " +
                            folder / "films/am\u00E9lie.jpg" + " by mapping, code page, case";
  const std::string foundLine =
      "line Movie num=1: found \"" + folder / "films/am\u00E9lie.jpg" + "\" (mapping, code page, case)";
  const std::string reason = "Cannot open file \"" + missing + "\". No such file or directory";
  const std::string failedLine =
      "line Movie num=2, label=\"Caf\u00E9\", title=\"two\nlines\", picture=\"gone\u00E9.jpg\" : " + reason;
  // A \x escape takes in every hex digit after it, so \xE9 needs a character such as the space or
  // the dot here to end it.
  const std::string failed = "failed 2 Caf\u00E9|Caf\xE9 two\nlines gone\u00E9.jpg|gone\xE9.jpg : " + reason;
  // Each line stands directly before its event. The second field lost no movie value, so its count
  // is 0 and only the default is named.
  const std::vector<std::string> emptied = {
      "line Custom field \"Bought\" (date): 1 value could not be read in this locale and was emptied "
      "(first in movie num=1: \"24.12.2020\")",
      "emptied Bought|Bought 1 first 24.12.2020",
      "line Custom field \"Pr\u00E9is\" (real): its default value \"1,5\" could not be read in this locale and was "
      "emptied",
      "emptied Pr\u00E9is|Pr\xE9is 0 default 1,5",
  };

  TRecorder check;
  conversion::CheckConversion(catalog.Source, check.Events(), options);
  // The damage is one event after both of its lines: the span has a line of its own but no event
  // of its own.
  std::vector<std::string> expected = {damagedLine, spanLine, damaged, foundLine, found, failedLine, failed};
  expected.insert(expected.end(), emptied.begin(), emptied.end());
  EXPECT_EQ(expected, check.Said);

  TRecorder run;
  conversion::RunConversion(catalog.Source, folder / "target.vrb", run.Events(), options);
  // The same list without foundLine: a run raises the found event but logs no line for it.
  expected = {damagedLine, spanLine, damaged, found, failedLine, failed};
  expected.insert(expected.end(), emptied.begin(), emptied.end());
  EXPECT_EQ(expected, run.Said);
}

}  // namespace
