#include "runtime/exceptions.h"

#include <cstring>

namespace rt {

EReadError::EReadError() : EStreamError(StreamReadErrorText) {}
ESystemReadError::ESystemReadError(int errorNumber)
    : EReadError(SystemErrorText(errorNumber)), ErrorNumber(errorNumber) {}
EWriteError::EWriteError() : EStreamError(StreamWriteErrorText) {}
ESystemWriteError::ESystemWriteError(int errorNumber) : EWriteError(SystemErrorText(errorNumber)) {}

EUnconfirmedWrite::EUnconfirmedWrite(const std::string& absolutePath, const std::string& systemText)
    : EStreamError(absolutePath + " was written, but the system could not confirm that it is on disk: " + systemText) {}

EFOpenError::EFOpenError(const std::string& absolutePath, const std::string& systemText, int errorNumber)
    : EStreamError(Text(absolutePath, systemText)), Path(absolutePath), SystemText(systemText),
      ErrorNumber(errorNumber) {}

std::string EFOpenError::Text(const std::string& absolutePath, const std::string& systemText) {
  return "Cannot open file \"" + absolutePath + "\". " + systemText;
}

EFCreateError::EFCreateError(const std::string& absolutePath, const std::string& systemText)
    : EStreamError("Cannot create file \"" + absolutePath + "\". " + systemText) {}

ECurrentFolderError::ECurrentFolderError(const std::string& relativeName, const std::string& reason)
    : Exception("Cannot resolve \"" + relativeName + "\": " + reason) {}

EListError::EListError(long long index)
    : Exception("List index out of bounds (" + std::to_string(index) + ")") {}

EInvalidPointer::EInvalidPointer() : Exception(InvalidPointerText) {}

namespace {

// strerror_r comes in two flavours (GNU returns the text, POSIX fills the
// buffer and returns a status); overloads take whichever the C library has.
[[maybe_unused]] const char* ErrorTextOf(const char* gnuResult, const char*) { return gnuResult; }
[[maybe_unused]] const char* ErrorTextOf(int posixResult, const char* buffer) {
  return posixResult == 0 ? buffer : "Unknown error";
}

bool IsTrailingNoise(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '.'; }

}  // namespace

std::string SystemErrorText(int errorNumber) {
  char buffer[256] = {};
  std::string text = ErrorTextOf(strerror_r(errorNumber, buffer, sizeof buffer), buffer);
  while (!text.empty() && IsTrailingNoise(text.back())) text.pop_back();
  return text;
}

}  // namespace rt
