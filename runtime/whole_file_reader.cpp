#include <unistd.h>

#include "runtime/exceptions.h"
#include "runtime/file_handles.h"
#include "runtime/streams.h"

namespace rt {

TWholeFileReader::TWholeFileReader(const std::string& fileName) {
  const TOpenedFile file = OpenForReading(fileName, true);
  Fd = file.Handle;
  FileSize = file.Size;
}

TWholeFileReader::~TWholeFileReader() { close(Fd); }

void TWholeFileReader::ReadAll(void* buffer, std::size_t count) {
  if (ReadAt(Fd, buffer, count, 0) != count) throw EReadError();
}

}  // namespace rt
