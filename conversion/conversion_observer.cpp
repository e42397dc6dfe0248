/*
 * Builds the events that report what happened during a conversion. Texts from the catalog and file
 * names are carried twice, as readable text and as the original bytes, while numbers and flags are
 * passed on unchanged. The braced initialisers are positional, so their order must follow the
 * members of each event type.
 */
#include "conversion/conversion_observer.h"

#include "catalog/movie.h"
#include "conversion/shown_text.h"

namespace conversion {

// In CP1252 the byte E4 is shown as "ä". Undefined bytes are shown as U+FFFD, which cannot be
// turned back, so the bytes are kept beside it.
TReportedText ReportedCatalogText(const std::string& bytes, const TCodePage& codePage) {
  return {codePage.Shown(bytes), bytes};
}

TReportedText ReportedFileName(const std::string& path, const TCodePage& codePage) {
  return {ShownFileText(path, codePage), path};
}

TCatalogDamagedEvent CatalogDamagedEvent(const std::string& source, const cat::TLoadOutcome& outcome,
                                         const TCodePage& codePage) {
  return {ReportedFileName(source, codePage), outcome};
}

// The message is passed on as it is, without decoding through the code page.
TPictureFailedEvent PictureFailedEvent(const cat::TMovie& movie, const std::string& picture, const std::string& message,
                                       bool keepsLink, const TCodePage& codePage) {
  return {movie.Number(),
          ReportedCatalogText(movie.MediaLabel(), codePage),
          ReportedCatalogText(movie.OriginalTitle(), codePage),
          ReportedCatalogText(picture, codePage),
          message,
          keepsLink};
}

// The picture is the catalog's own text, the path a file name, hence the two different helpers.
TPictureFoundEvent PictureFoundEvent(const cat::TMovie& movie, const std::string& picture, const std::string& path,
                                     const TNameRules& rules, const TCodePage& codePage) {
  return {movie.Number(), ReportedCatalogText(picture, codePage), ReportedFileName(path, codePage), rules};
}

TValuesEmptiedEvent ValuesEmptiedEvent(const cat::TEmptiedValues& emptied, const TCodePage& codePage) {
  return {ReportedCatalogText(emptied.FieldTag, codePage),
          emptied.Type,
          emptied.Count,
          emptied.FirstMovieNumber,
          ReportedCatalogText(emptied.FirstValue, codePage),
          emptied.DefaultEmptied,
          ReportedCatalogText(emptied.DefaultValue, codePage)};
}

}  // namespace conversion
