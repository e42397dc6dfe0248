// The placeholders of translated texts: in turn, by position (a translation
// may reorder them), literal percent signs, and arguments that hold zero
// bytes or placeholders of their own.

#include <gtest/gtest.h>

#include "runtime/translation.h"

namespace {

TEST(FormatText, ReplacesEachPlaceholder) {
  const struct {
    const char* Name;
    const char* Pattern;
    std::initializer_list<std::string> Arguments;
    std::string Expected;
  } cases[] = {
      {"in turn", "Cannot open file \"%s\". %s", {"/a", "gone"}, "Cannot open file \"/a\". gone"},
      {"by position, reordered", "%2$s: %1$s", {"first", "second"}, "second: first"},
      {"by position, repeated", "%1$s and %1$s", {"x"}, "x and x"},
      {"percent sign", "100%% of %s", {"pictures"}, "100% of pictures"},
      {"argument holding a placeholder", "[%s] %s", {"%s", "b"}, "[%s] b"},
      {"argument holding a zero byte", "<%s>", {std::string("a\0b", 3)}, std::string("<a\0b>", 5)},
      {"missing argument", "%s and %s", {"one"}, "one and "},
      {"no placeholder", "Stream read error", {}, "Stream read error"},
      {"other directive kept", "%d %", {"x"}, "%d %"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(row.Expected, rt::FormatText(row.Pattern, row.Arguments));
  }
}

}  // namespace
