// The vrb-import program itself, run as a child process.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "cli/command_line.h"
#include "project_version.h"
#include "runtime/filenames.h"
#include "support/child_process.h"
#include "support/movie_bytes.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace {

using support::RunProgram;
using support::TOutput;
using support::TTempFolder;

const std::string Program = VRB_IMPORT_PATH;

TEST(VrbImport, ConvertsAndReportsEachFailedPictureOnStandardOutput) {
  TTempFolder folder;
  // Three bytes do for a picture here, though no real PNG is that short.
  folder.Write("covers/a.png", {1, 2, 3});
  folder.Write("source.vrb",
               support::Catalog41({{1, "L1", "Found", "covers/a.png", {}}, {2, "L2", "Lost", "covers/b.png", {}}}));

  // Started in /, so the picture is found only if its relative name is taken from the catalog's
  // folder.
  const auto result = RunProgram(Program, {folder / "source.vrb", folder / "target.vrb"}, "/");

  // ASSERT, since the status and output of a run that timed out would say nothing about the
  // program.
  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(4, result.ExitCode);  // a picture failed
  // / binds tighter than +, and the neighbouring literals join first, so folder / takes all the
  // rest of the text: the path followed directly by the reason and the last line.
  EXPECT_EQ("Movie num=2, label=\"L2\", title=\"Lost\", picture=\"covers/b.png\" : Cannot open file \"" +
                folder /
                    "covers/b.png\". No such file or directory\n"
                    "Conversion finished successfully\n",
            result.Out);
  EXPECT_EQ("", result.Err);
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "target.vrb");
  ASSERT_EQ(2, target->Count());
  // Once stored, a picture leaves its extension here in place of the linked path covers/a.png.
  EXPECT_EQ(".png", target->Items(0)->Picture());
}

// Unlike the window, the shell's current folder is the base of both names.
TEST(VrbImport, ResolvesBothNamesAgainstTheCurrentFolder) {
  TTempFolder folder;
  // The cover lies beside the catalog and not in the current folder, so status 0 also shows that
  // picture names still start from the catalog's folder.
  folder.Write("catalogs/cover.jpg", {7});
  folder.Write("catalogs/source.vrb", support::Catalog41({{1, "", "", "cover.jpg", {}}}));

  const auto result = RunProgram(Program, {"catalogs/source.vrb", "target.vrb"}, folder.Path());

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(0, result.ExitCode);
  EXPECT_EQ("Conversion finished successfully\n", result.Out);
  EXPECT_TRUE(support::FileExists(folder / "target.vrb"));
  EXPECT_FALSE(support::FileExists(folder / "catalogs/target.vrb"));
}

TEST(VrbImport, FileThatIsNoCatalogFailsWithExitOne) {
  TTempFolder folder;
  folder.Write("x.vrb", testbytes::Bytes("no catalog here"));

  const auto result = RunProgram(Program, {"x.vrb", "target.vrb"}, folder.Path());

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(1, result.ExitCode);
  EXPECT_EQ("", result.Out);
  // The name was given as x.vrb, but the message shows the full path.
  EXPECT_EQ("vrb-import: Unable to load file \"" + folder / "x.vrb\": Cannot identify file type from header.\n",
            result.Err);
  EXPECT_FALSE(support::FileExists(folder / "target.vrb"));
}

TEST(VrbImport, SaveFailureKeepsTheExistingTarget) {
  TTempFolder folder;
  // With no movies there is no picture to fail, so status and message come from the save alone.
  folder.Write("source.vrb", support::Catalog41({}));

  const auto result = RunProgram(Program, {"source.vrb", "missing/target.vrb"}, folder.Path());

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(1, result.ExitCode);
  EXPECT_EQ("", result.Out);
  EXPECT_EQ("vrb-import: Cannot create file \"" + folder / "missing/target.vrb\". No such file or directory.\n",
            result.Err);
}

// What a killed save leaves is removed by the next save to the same target;
// the user's own files of a like name (a dated copy, a note) are not.
TEST(VrbImport, ASaveRemovesWhatAKilledSaveLeftAndNothingElse) {
  TTempFolder folder;
  const std::vector<std::uint8_t> catalog = support::Catalog41({{1, "", "Kept", "", {}}});
  folder.Write("source.vrb", catalog);
  folder.Write("target.vrb", catalog);
  // Each name ends in eight characters, so neither that length nor the leading dot tells a
  // leftover from a user's file; the being-saved part does. The first row takes 100 bytes of the
  // catalog, which must be at least that long.
  const struct {
    const char* Name;
    std::vector<std::uint8_t> Content;
    mode_t Mode;
    bool Removed;
  } cases[] = {
      {".target.vrb.being-saved.Ab3dE6gH", {catalog.begin(), catalog.begin() + 100}, 0600, true},
      {".target.vrb.being-saved.00000000", {}, 0600, true},
      {".target.vrb.20241224", catalog, 0444, false},
      // A copy made under umask 077 has every other mark of a temporary.
      {".target.vrb.20241225", catalog, 0600, false},
      {".target.vrb.Original", testbytes::Bytes("precious"), 0644, false},
      {".target.vrb.Notes000", testbytes::Bytes("precious"), 0600, false},
  };
  for (const auto& c : cases) {
    folder.Write(c.Name, c.Content);
    // The mode comes after the content because a file of mode 0444 could not ordinarily be
    // written, and chmod, unlike creation, ignores the umask.
    ASSERT_EQ(0, chmod((folder / c.Name).c_str(), c.Mode));
  }

  const auto result = RunProgram(Program, {"source.vrb", "target.vrb"}, folder.Path());

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(0, result.ExitCode) << result.Err;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // ASSERT, because the content is read next and needs the file to be there.
    ASSERT_EQ(!c.Removed, support::FileExists(folder / c.Name));
    if (!c.Removed) {
      EXPECT_EQ(c.Content, support::ReadFile(folder / c.Name));
    }
  }
}

// Usage errors are one line and a pointer to --help, each with its status.
TEST(VrbImport, OptionsAndWrongArguments) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Out, Err;
  };
  // Built from the constants in the headers: this test checks which text comes out where, and the
  // next one spells out the wording of the version.
  const std::string usage = cli::UsageText, version = std::string(cli::VersionLineText) + conversion::LicenceText;
  const std::string tryHelp = "Try 'vrb-import --help' for more information.\n";
  // The rows with an unknown option or letter also give two file names, so that the count of names
  // is not what is refused. --vers is accepted as the unambiguous start of a long option.
  const TCase cases[] = {
      {"help", {"--help"}, 0, usage, ""},
      {"short help", {"-h"}, 0, usage, ""},
      {"version", {"--version"}, 0, version, ""},
      {"short version", {"-V"}, 0, version, ""},
      {"version abbreviated", {"--vers"}, 0, version, ""},
      {"no names", {}, 2, "", "vrb-import: Expected a source and a target file, got 0 names\n" + tryHelp},
      {"unknown option", {"--fast", "a", "b"}, 2, "", "vrb-import: unrecognized option '--fast'\n" + tryHelp},
      {"unknown letter", {"-x", "a", "b"}, 2, "", "vrb-import: invalid option -- 'x'\n" + tryHelp},
      {"value for a plain option",
       {"--version=2"},
       2,
       "",
       "vrb-import: option '--version' doesn't allow an argument\n" + tryHelp},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto result = RunProgram(Program, c.Arguments, "/");
    ASSERT_FALSE(result.TimedOut);
    EXPECT_EQ(c.ExitCode, result.ExitCode);
    EXPECT_EQ(c.Out, result.Out);
    EXPECT_EQ(c.Err, result.Err);
  }
}

// What --version says beyond the version, as GNU programs say it.
TEST(VrbImport, VersionNamesTheCopyrightAndTheLicence) {
  const auto result = RunProgram(Program, {"--version"}, "/");

  ASSERT_FALSE(result.TimedOut);
  // IMAGES_IMPORT_VERSION must stay a string literal, as the compiler joins it to its neighbours.
  EXPECT_EQ("vrb-import " IMAGES_IMPORT_VERSION
            "\n"
            "Copyright (C) 2026 The Images import developers.\n"
            "License MIT: <https://opensource.org/licenses/MIT>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n",
            result.Out);
}

// Lines that cannot reach standard output (a reader that went away, a full
// disk) do not stop the conversion, but the status says they were lost.
TEST(VrbImport, LostStandardOutputFailsAfterTheWork) {
  struct TCase {
    const char* Name;
    TOutput Output;
    std::vector<std::string> Arguments;
    bool Converts;
  };
  // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default; status 1
  // and a finished target require that the program outlive it.
  const TCase cases[] = {
      {"conversion, reader gone", TOutput::ClosedPipe, {"source.vrb", "target.vrb"}, true},
      {"conversion, disk full", TOutput::FullDevice, {"source.vrb", "target.vrb"}, true},
      {"check, reader gone", TOutput::ClosedPipe, {"--check", "source.vrb"}, false},
      {"version, disk full", TOutput::FullDevice, {"--version"}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new folder for each case, so that a target left by one cannot pass for the next one's.
    TTempFolder folder;
    folder.Write("cover.png", {1, 2, 3});
    // Many log lines fail to reach the output before the one picture that is there.
    std::vector<support::TMovieFixture> movies;
    // Numbers 1 to 199, whose missing picture gives one log line each; movie 200 comes last, so
    // the work must go on past all the lost lines to store its cover.
    for (int number = 1; number < 200; ++number) movies.push_back({number, "", "Lost", "gone.png", {}});
    movies.push_back({200, "", "Found", "cover.png", {}});
    folder.Write("source.vrb", support::Catalog41(movies));

    const auto result = RunProgram(Program, c.Arguments, folder.Path(), std::chrono::seconds(30), c.Output);

    ASSERT_FALSE(result.TimedOut);
    // 1 and not 4 for the conversions, though 199 pictures fail: lost output outranks failed
    // pictures.
    EXPECT_EQ(1, result.ExitCode);
    EXPECT_EQ("vrb-import: cannot write to standard output\n", result.Err);
    EXPECT_EQ(c.Converts, support::FileExists(folder / "target.vrb"));
    // The EXPECT above does not stop the test, so a missing target has to be caught before it is
    // loaded.
    if (!c.Converts || !support::FileExists(folder / "target.vrb")) continue;
    const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
    target->LoadFromFile(folder / "target.vrb");
    ASSERT_EQ(200, target->Count());
    EXPECT_FALSE(target->Items(0)->PictureData.has_value());
    // Items counts from 0, so movie 200 is item 199.
    EXPECT_EQ(".png", target->Items(199)->Picture());
    ASSERT_TRUE(target->Items(199)->PictureData.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>({1, 2, 3}), support::PictureBytes(target->Items(199)->PictureData));
  }
}

// The sample in the repository converts as its description promises.
TEST(VrbImport, Sample) {
  TTempFolder folder;
  const std::string examples = EXAMPLES_PATH "/";

  const auto result = RunProgram(Program, {examples + "sample.vrb", folder / "sample-4.1.vrb"}, "/");

  ASSERT_FALSE(result.TimedOut);
  EXPECT_EQ(4, result.ExitCode);  // its missing picture
  // ExpandFileName gives the path as the program prints it, however EXAMPLES_PATH was written at
  // build time.
  EXPECT_EQ(
      "Movie num=3, label=\"DVD-03\", title=\"The Lost Reel\", picture=\"covers/lost-reel.jpg\" : "
      "Cannot open file \"" +
          rt::ExpandFileName(examples + "covers/lost-reel.jpg") +
          "\". No such file or directory\n"
          "Conversion finished successfully\n",
      result.Out);
  const cat::TRef<cat::TMovieList> target(cat::TMovieList::Create());
  target->LoadFromFile(folder / "sample-4.1.vrb");
  ASSERT_EQ(4, target->Count());
  for (int i = 0; i < target->Count(); ++i) {
    SCOPED_TRACE(target->Items(i)->OriginalTitle());
    // Item 2 is movie 3, the one with the missing picture; the other three must have theirs
    // stored.
    EXPECT_EQ(i != 2, target->Items(i)->PictureData.has_value());
  }
}

}  // namespace
