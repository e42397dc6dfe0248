// The look at a record's standard texts in its bytes: a control byte other
// than tab, CR and LF anywhere in any of them is found, wherever it falls
// among the sixteen-byte steps, and no byte outside them counts: not the
// lengths, the numbers, the picture or the custom values.

#include "catalog/plausible_texts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/catalog_bytes.h"

namespace {

struct TLaidOutRecord {
  std::vector<std::uint8_t> Bytes;
  std::vector<std::size_t> TextBytes;  // offsets of every byte of every text
  std::size_t TextsEnd = 0;
};

// Texts of lengths whose bytes look like control bytes (1, 9, 10, 13, 31),
// the empty one (four zero bytes), lengths around the sixteen-byte steps,
// and a long one.
std::vector<std::string> Texts(int version, std::size_t longText) {
  std::vector<std::string> texts = {"a",
                                    std::string(9, 'b'),
                                    std::string(10, 'c'),
                                    "",
                                    std::string(13, 'd'),
                                    std::string(31, 'e'),
                                    "tab\there, CR LF\r\nthere",
                                    std::string(15, 'f'),
                                    std::string(16, 'g'),
                                    std::string(17, 'h'),
                                    std::string(longText, 'i'),
                                    "",
                                    std::string(32, 'j'),
                                    std::string(33, 'k'),
                                    "\xe9\xfc\x7f\xff",
                                    "l",
                                    "",
                                    std::string(2, 'm'),
                                    std::string(47, 'n'),
                                    std::string(3, 'o'),
                                    std::string(64, 'p'),
                                    ".jpg"};
  // Before 3.3 a record has no media type and source.
  if (version < 33) texts.erase(texts.begin() + 1, texts.begin() + 3);
  return texts;
}

TLaidOutRecord LayOut(int version, std::size_t longText = 4100) {
  TLaidOutRecord r;
  testbytes::TBytes b;
  const int numbers = version >= 41 ? 9 : 8;  // the colour tag from 4.1
  for (int i = 0; i < numbers; ++i) b.Int32(i == 0 ? 7 : 0);
  b.Byte(0);  // Checked
  for (const std::string& text : Texts(version, longText)) {
    b.Int32(static_cast<std::int32_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) r.TextBytes.push_back(b.Size() + i);
    b.Raw(text);
  }
  r.TextsEnd = b.Size();
  // Picture bytes and a custom value, which may hold any bytes.
  b.Int32(3).Byte(0).Byte(1).Byte(2);
  if (version >= 40) b.Str(std::string("\x01\x00", 2));
  r.Bytes = b.Data;
  return r;
}

bool Control(std::uint8_t c) { return c < 0x20 && c != '\t' && c != '\r' && c != '\n'; }

const int Versions[] = {31, 33, 35, 40, 41};

TEST(PlausibleTexts, FindsAControlByteAtEveryPlaceOfEveryText) {
  const std::uint8_t values[] = {0x00, 0x01, 0x08, 0x09, 0x0A, 0x0B, 0x0D, 0x1F, 0x20, 0x7F, 0x80, 0xFF};
  for (const int version : Versions) {
    SCOPED_TRACE("version " + std::to_string(version));
    TLaidOutRecord r = LayOut(version);
    ASSERT_TRUE(cat::PlausibleTexts(r.Bytes, version));
    for (const std::size_t at : r.TextBytes) {
      const std::uint8_t kept = r.Bytes[at];
      for (const std::uint8_t value : values) {
        r.Bytes[at] = value;
        ASSERT_EQ(!Control(value), cat::PlausibleTexts(r.Bytes, version)) << "byte " << int{value} << " at " << at;
      }
      r.Bytes[at] = kept;
    }
  }
}

TEST(PlausibleTexts, ManyControlBytesInOneLaneAreCountedAll) {
  // 256 control bytes sixteen apart, from 4096 bytes into the texts on:
  // a count that wrapped at 256 would miss them all.
  TLaidOutRecord r = LayOut(41, 9000);
  const std::size_t texts = r.TextBytes[0] - 4;
  for (std::size_t i = 0; i < 256; ++i) {
    const std::size_t at = texts + 4096 + 16 * i;
    ASSERT_TRUE(std::binary_search(r.TextBytes.begin(), r.TextBytes.end(), at));
    r.Bytes[at] = 0x01;
  }
  EXPECT_FALSE(cat::PlausibleTexts(r.Bytes, 41));
}

TEST(PlausibleTexts, ANegativeLengthIsAnEmptyText) {
  for (const int version : Versions) {
    SCOPED_TRACE("version " + std::to_string(version));
    TLaidOutRecord r = LayOut(version);
    // The label "a" becomes the length -256, bytes 00 FF FF FF: an empty
    // text, and the next text's length right after it.
    const auto label = static_cast<std::ptrdiff_t>(r.TextBytes[0] - 4);
    r.Bytes.erase(r.Bytes.begin() + label, r.Bytes.begin() + label + 5);
    const std::uint8_t minus256[] = {0x00, 0xFF, 0xFF, 0xFF};
    r.Bytes.insert(r.Bytes.begin() + label, std::begin(minus256), std::end(minus256));
    EXPECT_TRUE(cat::PlausibleTexts(r.Bytes, version));
    // The texts after it still count: the "g" of ".jpg", a byte earlier now.
    r.Bytes[r.TextsEnd - 2] = 0x01;
    EXPECT_FALSE(cat::PlausibleTexts(r.Bytes, version));
  }
}

TEST(PlausibleTexts, ARecordCutShortOfItsTextsHasNoneThatPass) {
  for (const int version : Versions) {
    SCOPED_TRACE("version " + std::to_string(version));
    const TLaidOutRecord r = LayOut(version);
    for (std::size_t size = 0; size < r.TextsEnd; ++size) {
      ASSERT_FALSE(cat::PlausibleTexts({r.Bytes.data(), size}, version)) << "cut at " << size;
    }
    EXPECT_TRUE(cat::PlausibleTexts({r.Bytes.data(), r.TextsEnd}, version));
  }
}

}  // namespace
