#pragma once
// Deterministic pseudo-random catalog text: the same seed gives the same
// words on every machine and library, so every run measures the same bytes.

#include <cstdint>
#include <string>

namespace bench {

class TRandomText {
public:
  explicit TRandomText(std::uint64_t seed) : State(seed) {}

  std::uint64_t Next();
  // Uniform in [low, high].
  int Between(int low, int high);
  bool Chance(int percent) { return Between(1, 100) <= percent; }

  std::string Word();
  // `words` words, capitalised, ending with a full stop.
  std::string Sentence(int words);
  // Sentences until at least `length` bytes.
  std::string Paragraphs(int length);
  std::string Title();
  std::string PersonName();
  // `count` person names joined by ", ".
  std::string People(int count);
  // Picks one entry of a fixed list of `count` C strings.
  const char* Pick(const char* const* items, int count);

private:
  std::uint64_t State;
};

}  // namespace bench
