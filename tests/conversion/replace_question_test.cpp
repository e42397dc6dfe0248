// Which question Start asks before a run, on real files: none for a target
// that is not there or that the save dialog confirmed, the in-place one for
// the source itself however named, the replace one otherwise.

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "conversion/replace_question.h"
#include "support/temp_folder.h"

namespace {

using conversion::TReplaceQuestion;

TEST(ReplaceQuestion, AskedForAFileThatExistsUnlessTheDialogConfirmedIt) {
  support::TTempFolder folder;
  support::WriteFile(folder / "films.vrb", "catalog");
  support::WriteFile(folder / "notes.vrb", "notes");
  ASSERT_EQ(0, link((folder / "films.vrb").c_str(), (folder / "hard.vrb").c_str()));
  ASSERT_EQ(0, symlink("films.vrb", (folder / "soft.vrb").c_str()));
  struct TCase {
    const char* Name;
    std::string Target;
    std::string Confirmed;
    TReplaceQuestion Question;
    std::string Resolved;
  };
  const TCase cases[] = {
      {"a new file", "new.vrb", "", TReplaceQuestion::None, folder / "new.vrb"},
      {"another file", folder / "notes.vrb", "", TReplaceQuestion::Replace, folder / "notes.vrb"},
      {"another file, relative to the source", "notes.vrb", "", TReplaceQuestion::Replace, folder / "notes.vrb"},
      {"confirmed in the dialog", folder / "notes.vrb", folder / "notes.vrb", TReplaceQuestion::None,
       folder / "notes.vrb"},
      {"another file confirmed", folder / "notes.vrb", folder / "new.vrb", TReplaceQuestion::Replace,
       folder / "notes.vrb"},
      {"the source", folder / "films.vrb", "", TReplaceQuestion::InPlace, folder / "films.vrb"},
      {"the source by a hard link", folder / "hard.vrb", "", TReplaceQuestion::InPlace, folder / "hard.vrb"},
      {"the source by a symbolic link", "soft.vrb", "", TReplaceQuestion::InPlace, folder / "soft.vrb"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const conversion::TReplaceCheck check =
        conversion::QuestionBeforeReplacing(folder / "films.vrb", c.Target, c.Confirmed);
    EXPECT_EQ(static_cast<int>(c.Question), static_cast<int>(check.Question));
    EXPECT_EQ(c.Resolved, check.Target);
  }
}

}  // namespace
