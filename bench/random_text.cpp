/*
 * Derives words, titles, sentences and names from one 64-bit state. Every draw goes through Next,
 * which advances that state, so the text depends on the seed and on the order and number of calls
 * made before. Adding or reordering a draw, or editing a word list, changes the text that follows
 * for the same seed.
 */
#include "bench/random_text.h"

#include <array>
#include <iterator>

namespace bench {

namespace {

// "island" is listed twice and so comes up twice as often as a word listed once.
constexpr std::array Words = {
    "night",     "river",    "shadow",  "empire", "garden", "storm",   "letter", "silver",  "winter",  "harbor",
    "promise",   "stranger", "last",    "golden", "broken", "secret",  "summer", "distant", "falling", "city",
    "journey",   "mirror",   "island",  "forest", "ghost",  "fire",    "queen",  "machine", "ocean",   "station",
    "return",    "street",   "heart",   "dream",  "silent", "window",  "north",  "hunter",  "dance",   "border",
    "the",       "of",       "and",     "in",     "a",      "to",      "with",   "from",    "under",   "beyond",
    "family",    "war",      "love",    "escape", "money",  "truth",   "island", "valley",  "crown",   "engine",
    "detective", "village",  "captain", "memory", "signal", "orchard", "desert", "paper",   "glass",   "thunder",
};

constexpr std::array FirstNames = {
    "Anna",  "Boris", "Clara",  "Daniel",  "Elena", "Felix", "Greta",   "Hugo",   "Irene",  "Jonas",
    "Karin", "Louis", "Marta",  "Nikolai", "Olga",  "Pavel", "Quentin", "Rosa",   "Stefan", "Tereza",
    "Ugo",   "Vera",  "Walter", "Xenia",   "Yves",  "Zofia", "Amadou",  "Bianca", "Chen",   "Dagny",
};

constexpr std::array LastNames = {
    "Albrecht", "Bergstrom", "Castellano", "Dvorak",    "Eriksen",  "Fontaine", "Gallagher", "Horvath",
    "Ishikawa", "Jablonski", "Kowalczyk",  "Lindqvist", "Moreau",   "Nakamura", "Oyelaran",  "Petrov",
    "Quiroga",  "Rasmussen", "Szabo",      "Tanaka",    "Urquhart", "Valdez",   "Wojcik",    "Yilmaz",
};

// Changes ASCII letters only, independent of the locale.
std::string Capitalised(std::string word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

}  // namespace

std::uint64_t TRandomText::Next() {
  // splitmix64: tiny, fast and fully specified.
  std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
  // The products wrap modulo 2^64, as unsigned arithmetic guarantees.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Between(4, 18) has a span of 15, so the remainder 0 to 14 gives 4 to 18. `low` must not exceed
// `high`: with `high` one below `low` the span is 0 and the remainder divides by zero.
int TRandomText::Between(int low, int high) {
  const auto span = static_cast<std::uint64_t>(high - low) + 1;
  return low + static_cast<int>(Next() % span);
}

// `count` must be at least 1, since 0 would ask Between for an empty range.
const char* TRandomText::Pick(const char* const* items, int count) { return items[Between(0, count - 1)]; }

std::string TRandomText::Word() { return Pick(Words.data(), static_cast<int>(Words.size())); }

// Gives one word even when `words` is 0 or less.
std::string TRandomText::Sentence(int words) {
  std::string text = Capitalised(Word());
  for (int i = 1; i < words; ++i) {
    text += ' ';
    text += Word();
  }
  text += '.';
  return text;
}

// Whole sentences are added, so the text usually runs past `length`; a length of 0 or less gives
// an empty text and draws nothing.
std::string TRandomText::Paragraphs(int length) {
  std::string text;
  while (static_cast<int>(text.size()) < length) {
    // About 15 in 100 gaps between sentences become a blank line, with CRLF line ends.
    if (!text.empty()) text += Chance(15) ? "\r\n\r\n" : " ";
    text += Sentence(Between(4, 18));
  }
  return text;
}

// One to five capitalised words, without a full stop.
std::string TRandomText::Title() {
  std::string title = Capitalised(Word());
  const int more = Between(0, 4);
  for (int i = 0; i < more; ++i) {
    title += ' ';
    title += Capitalised(Word());
  }
  return title;
}

std::string TRandomText::PersonName() {
  // The two picks stay in separate statements because the operands of a single + may be evaluated
  // in either order, which would let compilers disagree on the name.
  std::string name = Pick(FirstNames.data(), static_cast<int>(FirstNames.size()));
  name += ' ';
  name += Pick(LastNames.data(), static_cast<int>(LastNames.size()));
  return name;
}

// Names are drawn independently, so one may repeat; a count of 0 gives an empty string.
std::string TRandomText::People(int count) {
  std::string people;
  for (int i = 0; i < count; ++i) {
    if (i > 0) people += ", ";
    people += PersonName();
  }
  return people;
}

}  // namespace bench
