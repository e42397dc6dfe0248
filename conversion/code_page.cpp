#include "conversion/code_page.h"

#include <iconv.h>
#include <sys/mman.h>

#include <cerrno>
#include <new>

#include "conversion/utf8_text.h"

namespace conversion {

namespace {

iconv_t AsIconv(void* handle) { return static_cast<iconv_t>(handle); }

// iconv_open's documented failure value.
const iconv_t NoHandle = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

// More than the C library maps to load any converter module.
constexpr std::size_t ConverterLoadingRoom = std::size_t{4} << 20;

// Whether iconv_open's failure was for want of memory: it says so itself,
// or (a converter module it could not map) it says "not supported" while
// not even room for a module is left.
bool FailedForWantOfMemory(int errorNumber) {
  if (errorNumber == ENOMEM) return true;
  if (errorNumber != EINVAL) return false;
  void* room = mmap(nullptr, ConverterLoadingRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (room == MAP_FAILED) return true;
  munmap(room, ConverterLoadingRoom);
  return false;
}

iconv_t OpenOrFailForMemory(const std::string& to, const std::string& from) {
  const iconv_t handle = iconv_open(to.c_str(), from.c_str());
  if (handle == NoHandle && FailedForWantOfMemory(errno)) throw std::bad_alloc();
  return handle;
}

void* OpenConversion(const std::string& to, const std::string& from) {
  const iconv_t handle = OpenOrFailForMemory(to, from);
  if (handle != NoHandle) return handle;
  // Tell which side is unknown: the other one is tried against UTF-8.
  const iconv_t probe = OpenOrFailForMemory("UTF-8", from);
  if (probe == NoHandle) throw EUnknownCodePage(from);
  iconv_close(probe);
  throw EUnknownCodePage(to);
}

// How many bytes of `text` one unconvertible character takes: a whole UTF-8
// sequence when the source is UTF-8 and the sequence is well formed (the
// character exists but the target lacks it), one byte otherwise.
std::size_t SkippedLength(std::string_view text, bool fromUtf8) {
  if (!fromUtf8) return 1;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

bool IsUtf8Name(const std::string& name) {
  std::string upper;
  for (const char c : name) {
    if (c != '-' && c != '_') upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return upper == "UTF8";
}

// Appends what iconv still holds: a closing shift sequence, or the letter
// that the CP1255 and CP1258 converters keep back until they know no
// combining mark follows. Leaves the handle in its initial state.
bool Flush(void* handle, std::string& result) {
  char buffer[64];
  while (true) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(AsIconv(handle), nullptr, nullptr, &out, &outLeft);
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    if (done != static_cast<std::size_t>(-1)) return true;
    if (errno != E2BIG) return false;
  }
}

// Runs the conversion over `text`; on a sequence it cannot convert, either
// gives up (replacement == nullptr) or appends the replacement and skips it.
std::optional<std::string> Run(void* handle, std::string_view text, const std::string_view* replacement,
                               bool fromUtf8) {
  iconv(AsIconv(handle), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  std::string result;
  char buffer[1024];
  char* in = const_cast<char*>(text.data());  // iconv's interface is not const-correct
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(AsIconv(handle), &in, &inLeft, &out, &outLeft);
    const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    if (error == 0 || error == E2BIG) continue;
    if (replacement == nullptr) return std::nullopt;
    // What was held back comes before the sequence that failed.
    if (!Flush(handle, result)) return result.append(*replacement);
    result.append(*replacement);
    if (error != EILSEQ && error != EINVAL) {
      // No other failure is documented for a valid handle; whatever is left counts as one unconvertible piece.
      return result;
    }
    const std::size_t skipped = SkippedLength(std::string_view(in, inLeft), fromUtf8);
    in += skipped;
    inLeft -= skipped;
  }
  if (!Flush(handle, result)) {
    if (replacement == nullptr) return std::nullopt;
    result.append(*replacement);
  }
  return result;
}

}  // namespace

EUnknownCodePage::EUnknownCodePage(const std::string& name)
    : Exception("Unknown code page \"" + name + "\" (iconv --list names the known ones)") {}

TCharsetConversion::TCharsetConversion(const std::string& to, const std::string& from)
    : ToName(to), FromName(from), Handle(OpenConversion(to, from)) {}

TCharsetConversion::~TCharsetConversion() { iconv_close(AsIconv(Handle)); }

TCharsetConversion::TCharsetConversion(const TCharsetConversion& other)
    : ToName(other.ToName), FromName(other.FromName), Handle(OpenConversion(other.ToName, other.FromName)) {}

TCharsetConversion& TCharsetConversion::operator=(const TCharsetConversion& other) {
  if (this == &other) return *this;
  void* handle = OpenConversion(other.ToName, other.FromName);
  iconv_close(AsIconv(Handle));
  Handle = handle;
  ToName = other.ToName;
  FromName = other.FromName;
  return *this;
}

std::optional<std::string> TCharsetConversion::Convert(std::string_view text) const {
  return Run(Handle, text, nullptr, IsUtf8Name(FromName));
}

std::string TCharsetConversion::ConvertReplacing(std::string_view text, std::string_view replacement) const {
  return *Run(Handle, text, &replacement, IsUtf8Name(FromName));
}

TCodePage::TCodePage(const std::string& name) : Decoder("UTF-8", name) {
  const auto isOneCharacter = [](const std::optional<std::string>& text) {
    return text && !text->empty() && Utf8CharacterAt(*text, 0).Length == text->size();
  };
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    const char lead = static_cast<char>(byte);
    if (Decoder.Convert(std::string(1, lead))) continue;  // a character of its own, not a lead byte
    // A trail byte from each range the double-byte code pages use.
    for (const char trail : {'\x40', '\x5C', '\x61', '\xA1'}) {
      if (!isOneCharacter(Decoder.Convert(std::string{lead, trail}))) continue;
      LeadBytes.set(byte);
      if (trail == '\\') BackslashTrails = true;
    }
  }
}

std::string TCodePage::SlashSeparated(std::string_view path) const {
  std::string result(path);
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (BackslashTrails && LeadBytes.test(static_cast<unsigned char>(result[i]))) {
      ++i;  // the trail byte, whatever it is
    } else if (result[i] == '\\') {
      result[i] = '/';
    }
  }
  return result;
}

}  // namespace conversion
