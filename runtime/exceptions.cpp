/*
 * Builds the messages of the stream, file, list and pointer exceptions, and turns system error
 * numbers into text. Fixed wording passes through Translated before FormatText fills in the paths,
 * reasons or index. The read and write errors that carry an error number get their whole message
 * from SystemErrorText.
 */
#include "runtime/exceptions.h"

#include <locale.h>

#include <cstring>

namespace rt {

EReadError::EReadError() : EStreamError(Translated(StreamReadErrorText)) {}
ESystemReadError::ESystemReadError(int errorNumber)
    : EReadError(SystemErrorText(errorNumber)), ErrorNumber(errorNumber) {}
EWriteError::EWriteError() : EStreamError(Translated(StreamWriteErrorText)) {}
ESystemWriteError::ESystemWriteError(int errorNumber) : EWriteError(SystemErrorText(errorNumber)) {}

EUnconfirmedWrite::EUnconfirmedWrite(const std::string& absolutePath, const std::string& systemText)
    : EStreamError(FormatText(Translated("%s was written, but the system could not confirm that it is on disk: %s"),
                              {absolutePath, systemText})) {}

// The path, system text and number are also kept apart from the message, so a handler need not
// parse them out.
EFOpenError::EFOpenError(const std::string& absolutePath, const std::string& systemText, int errorNumber)
    : EStreamError(Text(absolutePath, systemText)),
      Path(absolutePath),
      SystemText(systemText),
      ErrorNumber(errorNumber) {}

std::string EFOpenError::Text(const std::string& absolutePath, const std::string& systemText) {
  return FormatText(Translated("Cannot open file \"%s\". %s"), {absolutePath, systemText});
}

EFCreateError::EFCreateError(const std::string& absolutePath, const std::string& systemText)
    : EStreamError(FormatText(Translated("Cannot create file \"%s\". %s"), {absolutePath, systemText})) {}

ECurrentFolderError::ECurrentFolderError(const std::string& relativeName, const std::string& reason)
    : Exception(FormatText(Translated("Cannot resolve \"%s\": %s"), {relativeName, reason})) {}

EListError::EListError(long long index)
    : Exception(FormatText(Translated("List index out of bounds (%s)"), {std::to_string(index)})) {}

EInvalidPointer::EInvalidPointer() : Exception(Translated(InvalidPointerText)) {}

namespace {

// strerror_r comes in two flavours (GNU returns the text, POSIX fills the
// buffer and returns a status); overloads take whichever the C library has.
[[maybe_unused]] const char* ErrorTextOf(const char* gnuResult, const char*) { return gnuResult; }
// The buffer counts only when the status is 0; a failed call yields a fixed text instead.
[[maybe_unused]] const char* ErrorTextOf(int posixResult, const char* buffer) {
  return posixResult == 0 ? buffer : Translated("Unknown error");
}

// Lets a system text be set into a longer message without a stray line end or full stop.
bool IsTrailingNoise(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '.'; }

}  // namespace

std::string SystemErrorText(int errorNumber) {
  // Made once, on the first call, and kept for the life of the process; a null result sends every
  // call to strerror_r.
  static const locale_t english = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  char buffer[256] = {};
  // With no translation language the "C" locale gives the text, whatever locale the process has
  // set; otherwise strerror_r follows the current locale. The string copies the result, so it does
  // not depend on the local buffer.
  std::string text = TranslationLanguage().empty() && english != static_cast<locale_t>(nullptr)
                         ? strerror_l(errorNumber, english)
                         : ErrorTextOf(strerror_r(errorNumber, buffer, sizeof buffer), buffer);
  while (!text.empty() && IsTrailingNoise(text.back())) text.pop_back();
  return text;
}

}  // namespace rt
