#pragma once
// A movie's text in eight bytes, compared and converted as std::string is.
// It points at a catalog item as the file holds it (a 32-bit length, then
// the bytes), kept by the movie's list for as long as the movie lives, or
// owns a copy on the heap (a text set by a caller, or read without a list).

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace cat {

class TFieldText {
public:
  TFieldText() noexcept = default;
  TFieldText(std::string_view text);
  TFieldText(const std::string& text) : TFieldText(std::string_view(text)) {}
  TFieldText(const char* text) : TFieldText(std::string_view(text)) {}
  TFieldText(const TFieldText& other) : TFieldText(other.View()) {}
  TFieldText(TFieldText&& other) noexcept : Bits(std::exchange(other.Bits, 0)) {}
  // Assigned only as a variable or member: a text handed out by value
  // cannot be changed in place.
  TFieldText& operator=(const TFieldText& other) & { return *this = TFieldText(other); }
  TFieldText& operator=(TFieldText&& other) & noexcept {
    std::swap(Bits, other.Bits);
    return *this;
  }
  TFieldText& operator=(std::string_view text) & { return *this = TFieldText(text); }
  TFieldText& operator=(const std::string& text) & { return *this = TFieldText(text); }
  TFieldText& operator=(const char* text) & { return *this = TFieldText(text); }
  ~TFieldText() {
    if (Owned()) Free();
  }

  // A view of the item at `item`, whose length is positive; its bytes must
  // outlive the text, and copies of the text own their bytes.
  static TFieldText ViewOfItem(const std::uint8_t* item) { return Borrowed(reinterpret_cast<std::uintptr_t>(item)); }

  // The same text as a view where this one is a view, whose bytes outlive
  // it; else a copy of its own.
  TFieldText ViewOrCopy() const { return Owned() ? TFieldText(*this) : Borrowed(Bits); }

  // Whether the text is the view of the item at `item`.
  bool Views(const std::uint8_t* item) const { return Bits == reinterpret_cast<std::uintptr_t>(item); }

  std::string_view View() const;
  operator std::string_view() const { return View(); }
  operator std::string() const { return std::string(View()); }
  std::string str() const { return std::string(View()); }
  const char* data() const { return View().data(); }
  std::size_t size() const { return View().size(); }
  bool empty() const { return Bits == 0; }
  void clear() & { *this = TFieldText(); }
  std::size_t find(std::string_view part, std::size_t from = 0) const { return View().find(part, from); }
  std::size_t rfind(std::string_view part, std::size_t from = std::string_view::npos) const {
    return View().rfind(part, from);
  }

  friend bool operator==(const TFieldText& a, const TFieldText& b) { return a.View() == b.View(); }
  friend bool operator==(const TFieldText& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const TFieldText& a, const std::string& b) { return a.View() == b; }
  friend bool operator==(const TFieldText& a, const char* b) { return a.View() == b; }
  friend std::string operator+(const std::string& a, const TFieldText& b) { return a + std::string(b.View()); }
  friend std::string operator+(const TFieldText& a, const std::string& b) { return std::string(a.View()) + b; }
  friend std::string operator+(const char* a, const TFieldText& b) { return a + std::string(b.View()); }
  friend std::string operator+(const TFieldText& a, const char* b) { return std::string(a.View()) + b; }
  friend std::ostream& operator<<(std::ostream& out, const TFieldText& text);

private:
  // Owned copies are marked in the top bit, above every address a process
  // is given, so that neither a view nor its destruction reads the bytes.
  static constexpr std::uintptr_t OwnedBit = std::uintptr_t{1} << 63;
  static_assert(sizeof(std::uintptr_t) == 8, "the owned mark needs 64-bit addresses");

  bool Owned() const { return (Bits & OwnedBit) != 0; }
  static TFieldText Borrowed(std::uintptr_t bits) {
    TFieldText text;
    text.Bits = bits;
    return text;
  }
  void Free() noexcept;

  // Null for the empty text; else the item's address, or the owned block's
  // (its size in 8 bytes, then the text) with OwnedBit.
  std::uintptr_t Bits = 0;
};

}  // namespace cat
