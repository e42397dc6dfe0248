// The message a failure carries, for each kind of thing that can be thrown.

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "conversion/failure_text.h"
#include "runtime/exceptions.h"

namespace {

using namespace std::string_literals;

// Runs tables of cases against the texts a user sees when a conversion fails. The helper below
// calls a function and asks for the failure's text inside the catch block, because only there is
// the thrown exception the current one. If the function returns normally, the fixed text it gives
// back matches no expected row, so the case fails. The second test passes messages straight to the
// function that finishes them for an error box.
std::string TextOf(const std::function<void()>& fail) {
  try {
    fail();
  } catch (...) {
    return conversion::CurrentFailureText();
  }
  return "nothing thrown";
}

TEST(CurrentFailureText, EachKindOfFailure) {
  struct TCase {
    const char* Name;
    std::function<void()> Fail;
    // A std::string keeps its length, so the row with a zero byte is compared past that byte.
    std::string Text;
  };
  const TCase cases[] = {
      {"rt::Exception", [] { throw rt::Exception("Dialog failed"); }, "Dialog failed"},
      // what() would end at the zero byte.
      {"rt::Exception with a zero byte", [] { throw rt::Exception("Cannot open \"a\0b\""s); }, "Cannot open \"a\0b\""s},
      {"derived rt::Exception", [] { throw rt::EReadError(); }, "Stream read error"},
      {"std::bad_alloc", [] { throw std::bad_alloc(); }, "Out of memory"},
      {"std::bad_array_new_length", [] { throw std::bad_array_new_length(); }, "Out of memory"},
      {"std::exception", [] { throw std::length_error("vector::_M_default_append"); }, "vector::_M_default_append"},
      {"an int", [] { throw 42; }, "Unknown failure"},
      {"a string", [] { throw "text"s; }, "Unknown failure"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Text, TextOf(c.Fail));
  }
}

TEST(ErrorBoxText, AddsAFullStopAfterCharactersSortingAfterIt) {
  struct TCase {
    const char* Message;
    const char* Text;
  };
  // The last character is compared with the full stop, 0x2E: a space (0x20), a quote (0x22) and a
  // hyphen (0x2D) sort before it and add nothing, while a slash (0x2F) and a digit 9 (0x39) add
  // one. 0xE9 must count as 233; as a signed char it would be -23 and sort before.
  const TCase cases[] = {
      {"", ""},
      {"Stream read error", "Stream read error."},
      {"Ends in a stop.", "Ends in a stop."},
      {"Ends in a hyphen-", "Ends in a hyphen-"},
      {"Ends in a space ", "Ends in a space "},
      {"Ends in a slash/", "Ends in a slash/."},
      {"Ends in a digit 9", "Ends in a digit 9."},
      {"Ends in a quote\"", "Ends in a quote\""},
      {"Ends in a high byte \xE9", "Ends in a high byte \xE9."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    EXPECT_EQ(c.Text, conversion::ErrorBoxText(c.Message));
  }
}

}  // namespace
