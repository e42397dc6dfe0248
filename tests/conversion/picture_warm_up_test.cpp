// The threads that look a catalog's pictures up ahead of the run: what the
// run finds beside them, whatever the paths lead to, is what it finds alone,
// and they end with the warm-up.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/movie_list.h"
#include "conversion/conversion_options.h"
#include "conversion/picture_resolution.h"
#include "conversion/picture_warm_up.h"
#include "conversion/source_folders.h"
#include "support/movie_bytes.h"
#include "support/named_threads.h"
#include "support/temp_folder.h"

namespace {

// Compares the two results row by row, in list order. The size check comes first because the loop
// indexes both by the same i; when it fails, ASSERT_EQ leaves only this helper and the calling
// test goes on.
void ExpectSameFound(const conversion::TResolvedPictures& alone, const conversion::TResolvedPictures& beside) {
  ASSERT_EQ(alone.size(), beside.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(alone[i].Found.Path);
    EXPECT_EQ(alone[i].Movie, beside[i].Movie);
    EXPECT_EQ(alone[i].Found.Path, beside[i].Found.Path);
    EXPECT_EQ(alone[i].Found.FoundBy.Any(), beside[i].Found.FoundBy.Any());
    EXPECT_EQ(alone[i].Found.FoundBy.Case, beside[i].Found.FoundBy.Case);
    EXPECT_EQ(alone[i].Found.Failure, beside[i].Found.Failure);
  }
}

// Resolves one catalog twice, first with no warm-up object in existence and then while one is
// alive, and takes the first result as the reference for the second.
TEST(PictureWarmUp, TheRunFindsWhatItFindsAloneAndTheThreadsEndWithTheWarmUp) {
  support::TTempFolder folder;
  std::vector<support::TMovieFixture> movies;
  const int count = 4 * static_cast<int>(conversion::TPictureWarmUp::FewestPictures);
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    std::string picture;
    // The remainder mixes the five kinds evenly through the list: movie index 6 gives case 1, so
    // pics/other6.jpg is on disk while the catalog says PICS\Other6.JPG.
    switch (i % 5) {
      case 0:  // as written
        folder.Write("pics/exact" + number + ".jpg", {1, 2, 3});
        picture = "pics\\exact" + number + ".jpg";
        break;
      case 1:  // in other case on disk
        folder.Write("pics/other" + number + ".jpg", {4});
        picture = "PICS\\Other" + number + ".JPG";
        break;
      case 2: picture = "pics\\missing" + number + ".jpg"; break;
      case 3: picture = "pics/fifo"; break;
      default: picture = "pics/loop"; break;
    }
    movies.push_back({i + 1, "L", "T" + number, picture, {}});
  }
  // mkfifo creates no parent folder, so this has to follow the loop, whose writes put files under
  // pics.
  ASSERT_EQ(0, mkfifo((folder / "pics/fifo").c_str(), 0600));
  // A relative link target is resolved from the link's own folder, so pics/loop leads to itself
  // and can never be followed to a file.
  std::filesystem::create_symlink("loop", folder / "pics/loop");
  folder.Write("source.vrb", support::Catalog41(movies));
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->LoadFromFile(folder / "source.vrb");
  const conversion::TSourceFolders folders = conversion::SourceFoldersOf(folder / "source.vrb");
  const conversion::TConversionOptions options;

  const conversion::TResolvedPictures alone = conversion::ResolvePictures(*list, folders, options);
  conversion::TResolvedPictures beside;
  {
    // The inner block ends the warm-up's lifetime before the threads are counted, while the list
    // and folders it was given still exist.
    const conversion::TPictureWarmUp warmUp(*list, 0, folders.Given, options.CodePage);
    beside = conversion::ResolvePictures(*list, folders, options);
  }
  EXPECT_EQ(0, support::ThreadsNamedOnceGone(conversion::TPictureWarmUp::ThreadName));
  // Equality alone would also hold if both runs failed alike, hence the checks on known rows
  // below.
  ExpectSameFound(alone, beside);
  // The first rows are found as written and by case, as they claim.
  ASSERT_EQ(static_cast<std::size_t>(count), alone.size());
  EXPECT_TRUE(alone[0].Found.Failure.empty());
  EXPECT_TRUE(alone[1].Found.FoundBy.Case);
}

}  // namespace
