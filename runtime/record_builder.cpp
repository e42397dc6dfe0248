#include "runtime/record_builder.h"

#include <limits>

#include "runtime/exceptions.h"

namespace rt {

void TRecordBuilder::PutString(std::string_view value) {
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) throw EWriteError();
  PutInt32(static_cast<std::int32_t>(value.size()));
  Bytes.insert(Bytes.end(), value.begin(), value.end());
}

void TRecordBuilder::WriteTo(TStream& stream) {
  // Afresh also when the write fails, so that nothing is written twice.
  struct TAfresh {
    std::vector<std::uint8_t>& Bytes;
    ~TAfresh() { Bytes.clear(); }
  } afresh{Bytes};
  stream.Write(Bytes.data(), Bytes.size());
}

}  // namespace rt
