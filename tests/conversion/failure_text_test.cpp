// The message a failure carries, for each kind of thing that can be thrown.

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "runtime/exceptions.h"
#include "conversion/failure_text.h"

namespace {

using namespace std::string_literals;

std::string TextOf(const std::function<void()>& fail) {
  try {
    fail();
  } catch (...) {
    return tool::CurrentFailureText();
  }
  return "nothing thrown";
}

TEST(CurrentFailureText, EachKindOfFailure) {
  struct TCase {
    const char* Name;
    std::function<void()> Fail;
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

}  // namespace
