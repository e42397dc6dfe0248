// The JSON lines themselves, for what no catalog run can easily produce:
// a message with bytes that are no UTF-8, and control characters, which
// must neither fail the run nor break the line.

#include "cli/json_report.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(JsonReport, AnyMessageStaysOneValidLine) {
  const struct {
    const char* Name;
    std::string Message;
    std::string Json;  // as the line holds it
  } cases[] = {
      {"stray Latin-1 byte",
       "Permission refus\xE9"
       "e",
       "Permission refus\xEF\xBF\xBD"
       "e"},
      {"cut UTF-8 sequence at the end", "caf\xC3", "caf\xEF\xBF\xBD"},
      {"line feed and carriage return", "a\nb\rc", "a\\nb\\rc"},
      {"other control characters", std::string("a\x01\x1b[2Jb\0c", 9), "a\\u0001\\u001b[2Jb\\u0000c"},
      {"quotation mark and backslash", "\"C:\\x\"", "\\\"C:\\\\x\\\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    conversion::TPictureFailedEvent event;
    event.Number = 7;
    event.Message = c.Message;
    EXPECT_EQ(
        "{\"event\":\"picture_failed\",\"number\":7,\"label\":\"\",\"title\":\"\",\"picture\":\"\",\"message\":\"" +
            c.Json + "\",\"link_kept\":false}",
        cli::JsonLine(event));
  }
}

}  // namespace
