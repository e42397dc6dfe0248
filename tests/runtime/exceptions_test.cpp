/*
 * Throws the runtime's exception types and checks the text each carries, their places in the
 * hierarchy and the system's wording for error numbers. A message row pairs a callable with the
 * expected text; calling it throws, and one handler for the common base compares what arrives.
 */
#include "runtime/exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

namespace {

struct TMessageCase {
  const char* Name;
  // Throwing inside a callable lets one table hold different exception types, each thrown with its
  // own type.
  std::function<void()> Raise;
  std::string Expected;
};

// Every failure is caught through the common base, as the catalog's
// wrapping code and the window's handler do.
TEST(ExceptionsTest, MessagesAreTheSystemTexts) {
  const TMessageCase cases[] = {
      {"read", [] { throw rt::EReadError(); }, "Stream read error"},
      {"refused read", [] { throw rt::ESystemReadError(EIO); }, "Input/output error"},
      {"write", [] { throw rt::EWriteError(); }, "Stream write error"},
      {"open", [] { throw rt::EFOpenError("/data/a b.jpg", "No such file or directory"); },
       "Cannot open file \"/data/a b.jpg\". No such file or directory"},
      {"create", [] { throw rt::EFCreateError("/data/out.vrb", "Permission denied"); },
       "Cannot create file \"/data/out.vrb\". Permission denied"},
      {"list index", [] { throw rt::EListError(3); }, "List index out of bounds (3)"},
      {"negative list index", [] { throw rt::EListError(-1); }, "List index out of bounds (-1)"},
      {"invalid pointer", [] { throw rt::EInvalidPointer(); }, "Invalid pointer operation"},
  };
  for (const TMessageCase& row : cases) {
    SCOPED_TRACE(row.Name);
    try {
      row.Raise();
      ADD_FAILURE() << "nothing raised";
    } catch (const rt::Exception& failure) {
      EXPECT_EQ(failure.Message, row.Expected);
      EXPECT_STREQ(failure.what(), row.Expected.c_str());
    }
  }
}

TEST(ExceptionsTest, StreamFailuresShareTheStreamBase) {
  // EXPECT_THROW also accepts a derived type. Together these lines put ESystemReadError under
  // EReadError and that under EStreamError, so a handler for short reads also receives refused
  // ones.
  EXPECT_THROW(throw rt::EReadError(), rt::EStreamError);
  EXPECT_THROW(throw rt::ESystemReadError(EIO), rt::EReadError);
  EXPECT_THROW(throw rt::EWriteError(), rt::EStreamError);
  EXPECT_THROW(throw rt::EFOpenError("/x", "y"), rt::EStreamError);
  EXPECT_THROW(throw rt::EFCreateError("/x", "y"), rt::EStreamError);
}

TEST(ExceptionsTest, SystemErrorTextIsTheBareDescription) {
  EXPECT_EQ(rt::SystemErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(rt::SystemErrorText(EACCES), "Permission denied");
  EXPECT_EQ(rt::SystemErrorText(EISDIR), "Is a directory");
  EXPECT_EQ(rt::SystemErrorText(ENOSPC), "No space left on device");
  // A number without a text of its own still gives a message, which carries the number.
  EXPECT_EQ(rt::SystemErrorText(99999), "Unknown error 99999");
}

}  // namespace
