#include "conversion/system_text.h"

#include <langinfo.h>

#include <optional>

#include "conversion/code_page.h"

namespace conversion {

namespace {

struct TLocaleDecoder {
  std::string Codeset;
  std::optional<TCharsetConversion> ToUtf8;  // none for UTF-8, or a set iconv does not know
};

std::optional<TCharsetConversion> DecoderOf(const std::string& codeset) {
  if (codeset == "UTF-8") return std::nullopt;
  try {
    return TCharsetConversion("UTF-8", codeset);
  } catch (const EUnknownCodePage&) {
    return std::nullopt;
  }
}

}  // namespace

std::string SystemTextInUtf8(const std::string& text) {
  // One handle per thread and locale: a run may report thousands of missing
  // pictures, and iconv keeps its state in the handle.
  thread_local std::optional<TLocaleDecoder> decoder;
  const std::string codeset = nl_langinfo(CODESET);
  if (!decoder || decoder->Codeset != codeset) decoder = TLocaleDecoder{codeset, DecoderOf(codeset)};
  return decoder->ToUtf8 ? decoder->ToUtf8->ConvertReplacing(text, ReplacementCharacter) : text;
}

}  // namespace conversion
