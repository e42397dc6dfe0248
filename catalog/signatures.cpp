#include "catalog/signatures.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/exceptions.h"

namespace cat {

namespace {

struct TSignature {
  CatalogVersion Version;
  std::string Text;
};

std::string MakeSignature(const char* tag, const char* release, const char* credit) {
  return std::string(" ") + tag + " Vornique Reelbook " + release + "   " + credit;
}

// In the order identification tries them.
const std::array<TSignature, 5>& Signatures() {
  static const std::array<TSignature, 5> signatures = {{
      {41, MakeSignature("VRB_4.1", "4.1.x", "Images import, catalog 4.x    ")},
      {40, MakeSignature("VRB_4.0", "4.0.x", "Images import, catalog 4.x    ")},
      {35, MakeSignature("VRB_3.5", "3.5.x", "Images import, catalog 3.5    ")},
      {33, MakeSignature("VRB_3.3", "3.3.x", "Images import, catalog 3.x    ")},
      {31, MakeSignature("VRB_3.1", "3.1.x", "Images import, catalog 3.x    ")},
  }};
  return signatures;
}

}  // namespace

CatalogVersion IdentifyVersion(rt::TStream& stream) {
  // One byte more than is read, so the text always ends at a zero byte.
  std::array<char, SignatureSize + 1> buffer{};
  stream.SetPosition(0);
  std::size_t filled = 0;
  while (filled < SignatureSize) {
    std::size_t got = 0;
    try {
      got = stream.Read(buffer.data() + filled, SignatureSize - filled);
    } catch (const rt::ESystemReadError&) {
      // A FIFO refuses positioned reads and a device may refuse any read:
      // neither holds a catalog. A regular file that cannot be read is a
      // failure of its own, not an unknown format.
      if (!stream.IsSpecialFile()) throw;
    }
    if (got == 0) break;
    filled += got;
  }
  const std::string text(buffer.data(), std::strlen(buffer.data()));
  for (const TSignature& signature : Signatures())
    if (text == signature.Text) return signature.Version;
  return 0;
}

CatalogVersion WrittenLayoutVersion(CatalogVersion version) {
  if (version > 40) return 41;
  if (version == 40) return 40;
  return 35;
}

const std::string& SignatureForWriting(CatalogVersion version) {
  const auto& signatures = Signatures();  // 4.1, 4.0, 3.5, ...
  const CatalogVersion written = WrittenLayoutVersion(version);
  return std::find_if(signatures.begin(), signatures.end(), [&](const TSignature& s) { return s.Version == written; })
      ->Text;
}

}  // namespace cat
