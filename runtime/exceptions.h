#pragma once
// Failures of the run-time layer. Every user-visible text lives here once,
// next to the exception type that carries it; callers compare whole messages.

#include <stdexcept>
#include <string>

#include "runtime/translation.h"

namespace rt {

// Base of every failure the catalog model and the tool raise: a message text.
class Exception : public std::exception {
public:
  explicit Exception(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

class EStreamError : public Exception {
  using Exception::Exception;
};
class EReadError : public EStreamError {
public:
  EReadError();

protected:
  explicit EReadError(std::string message) : EStreamError(std::move(message)) {}
};
// A read the system refused (EIO and the like): a fault of the device or of
// the kind of file, not of the bytes. Carries the system's text.
class ESystemReadError : public EReadError {
public:
  explicit ESystemReadError(int errorNumber);
  int ErrorNumber;
};
class EWriteError : public EStreamError {
public:
  EWriteError();

protected:
  explicit EWriteError(std::string message) : EStreamError(std::move(message)) {}
};
// A write, sync or close the system refused (a full disk, a quota, EIO):
// carries the system's text.
class ESystemWriteError : public EWriteError {
public:
  explicit ESystemWriteError(int errorNumber);
};

// "%s was written, but the system could not confirm that it is on disk: %s":
// the target already holds the new file, so nothing was kept as it was.
class EUnconfirmedWrite : public EStreamError {
public:
  EUnconfirmedWrite(const std::string& absolutePath, const std::string& systemText);
};

// "Cannot open file \"%s\". %s": absolute path, cleaned system error text.
// Both parts are kept too, so that a caller can show a path that holds
// bytes of another encoding without touching the system's text.
class EFOpenError : public EStreamError {
public:
  // `errorNumber`: the errno behind `systemText`, 0 for a text of our own.
  EFOpenError(const std::string& absolutePath, const std::string& systemText, int errorNumber = 0);
  static std::string Text(const std::string& absolutePath, const std::string& systemText);
  std::string Path;
  std::string SystemText;
  int ErrorNumber;
};

// "Cannot create file \"%s\". %s"
class EFCreateError : public EStreamError {
public:
  EFCreateError(const std::string& absolutePath, const std::string& systemText);
};

// "Cannot resolve \"%s\": %s": a relative name while the current folder,
// which it is relative to, cannot be told.
class ECurrentFolderError : public Exception {
public:
  ECurrentFolderError(const std::string& relativeName, const std::string& reason);
};

// "List index out of bounds (%d)"
class EListError : public Exception {
public:
  explicit EListError(long long index);
};

// "Invalid pointer operation"
class EInvalidPointer : public Exception {
public:
  EInvalidPointer();
};

inline constexpr const char* StreamReadErrorText = N_("Stream read error");
inline constexpr const char* StreamWriteErrorText = N_("Stream write error");
inline constexpr const char* InvalidPointerText = N_("Invalid pointer operation");
// What a failure says when memory ran out (std::bad_alloc carries no text of ours).
inline constexpr const char* OutOfMemoryText = N_("Out of memory");
// Why a relative name cannot be resolved once the current folder is gone.
inline constexpr const char* CurrentFolderRemovedText = N_("The current folder has been removed");
// The system text of EFOpenError for a FIFO, device or socket where a
// regular file is required.
inline constexpr const char* NotRegularFileText = N_("Not a regular file");
// Why a save gave up at the last moment: the file at the target's name is
// no longer the one whose owner and permissions the new file was given.
inline constexpr const char* TargetReplacedMeanwhileText = N_("It was replaced by another file during the save");

// The system's description of errno value `errorNumber` (strerror), with
// trailing blanks, line breaks and full stops removed. In the language of
// our texts: English (the C locale's) while they are untranslated, so that
// no line mixes two languages.
std::string SystemErrorText(int errorNumber);

}  // namespace rt
