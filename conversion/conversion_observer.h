#pragma once
// What a run reports, as data rather than as log lines, for a program that
// hands it on to another program (vrb-import --json). Each event comes at
// the moment its log line would, on the run's thread, and only what the
// line is made of is in it: nothing is parsed back out of a text.

#include <cstdint>
#include <string>

#include "catalog/field_types.h"
#include "catalog/load_outcome.h"
#include "conversion/code_page.h"
#include "conversion/picture_lookup.h"

namespace cat {
class TMovie;
}

namespace conversion {

// A name or text of the catalog or of the file system: as the log shows it
// (UTF-8), and the bytes that were shown so.
struct TReportedText {
  std::string Text;
  std::string Bytes;
};

// A catalog text, decoded from its code page.
TReportedText ReportedCatalogText(const std::string& bytes, const TCodePage& codePage);
// A path: each part UTF-8 when it is, decoded from the code page otherwise
// (see ShownFileText).
TReportedText ReportedFileName(const std::string& path, const TCodePage& codePage);

// The source's movie records ended before the file did.
struct TCatalogDamagedEvent {
  TReportedText Source;  // absolute
  cat::TLoadOutcome Outcome;
};

// A linked picture that could not be stored.
struct TPictureFailedEvent {
  std::int32_t Number = 0;
  TReportedText MediaLabel;
  TReportedText OriginalTitle;
  TReportedText Picture;   // the name the catalog held
  std::string Message;     // why, as the log line ends
  bool KeepsLink = false;  // the movie keeps its link (the disk or the rights failed), or has no picture
};

// A linked picture that a name rule found, in a conversion as in a check.
struct TPictureFoundEvent {
  std::int32_t Number = 0;
  TReportedText Picture;  // the name the catalog holds
  TReportedText File;     // the file found, absolute
  TNameRules FoundBy;
};

// A custom field whose values the load emptied (see cat::TEmptiedValues).
struct TValuesEmptiedEvent {
  TReportedText FieldTag;
  cat::FieldType Type = cat::ftString;
  int Count = 0;                      // movie values
  std::int32_t FirstMovieNumber = 0;  // when Count > 0
  TReportedText FirstValue;           // when Count > 0
  bool DefaultEmptied = false;
  TReportedText DefaultValue;  // when DefaultEmptied
};

// The events as the run makes them, beside their log lines.
TCatalogDamagedEvent CatalogDamagedEvent(const std::string& source, const cat::TLoadOutcome& outcome,
                                         const TCodePage& codePage);
TPictureFailedEvent PictureFailedEvent(const cat::TMovie& movie, const std::string& picture, const std::string& message,
                                       bool keepsLink, const TCodePage& codePage);
TPictureFoundEvent PictureFoundEvent(const cat::TMovie& movie, const std::string& picture, const std::string& path,
                                     const TNameRules& rules, const TCodePage& codePage);
TValuesEmptiedEvent ValuesEmptiedEvent(const cat::TEmptiedValues& emptied, const TCodePage& codePage);

class TConversionObserver {
public:
  virtual ~TConversionObserver() = default;
  virtual void CatalogDamaged(const TCatalogDamagedEvent& event) = 0;
  virtual void PictureFailed(const TPictureFailedEvent& event) = 0;
  virtual void PictureFound(const TPictureFoundEvent& event) = 0;
  virtual void ValuesEmptied(const TValuesEmptiedEvent& event) = 0;
};

}  // namespace conversion
