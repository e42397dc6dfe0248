#include "catalog/picture_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "catalog/movie_list.h"
#include "catalog_layout.h"
#include "support/picture_bytes.h"
#include "support/temp_folder.h"

namespace {

using cat::TPictureData;
using support::PictureBytes;

// Absent, present and empty, and present with bytes are three pictures:
// each equals only itself, and copies keep which one they are.
TEST(PictureData, AbsentEmptyAndStoredAreApart) {
  const TPictureData absent;
  const TPictureData empty(std::vector<std::uint8_t>{});
  const TPictureData stored(std::vector<std::uint8_t>{1, 2, 3});
  EXPECT_FALSE(absent.has_value());
  EXPECT_FALSE(absent);
  EXPECT_EQ(0U, absent.size());
  EXPECT_TRUE(empty.has_value());
  EXPECT_EQ(0U, empty.size());
  EXPECT_EQ(3U, stored.size());
  const TPictureData* all[] = {&absent, &empty, &stored};
  for (std::size_t a = 0; a < 3; ++a) {
    for (std::size_t b = 0; b < 3; ++b) EXPECT_EQ(a == b, *all[a] == *all[b]) << a << " against " << b;
    const TPictureData copy(*all[a]);
    EXPECT_TRUE(copy == *all[a]) << a;
    EXPECT_EQ(all[a]->has_value(), copy.has_value()) << a;
  }
  TPictureData reset(stored);
  reset.reset();
  EXPECT_FALSE(reset.has_value());
  TPictureData filled;
  const std::span<std::uint8_t> bytes = filled.emplace(4);
  bytes[3] = 9;
  EXPECT_EQ(std::vector<std::uint8_t>({0, 0, 0, 9}), PictureBytes(filled));
}

// A view reads its item where it lies, at any offset; a copy owns its bytes
// and keeps them when the item's bytes change.
TEST(PictureData, AViewReadsItsItemAndACopyOwnsItsBytes) {
  for (std::size_t offset = 0; offset < 8; ++offset) {
    SCOPED_TRACE("item at offset " + std::to_string(offset));
    std::vector<std::uint8_t> file(offset, 0xEE);
    const std::vector<std::uint8_t> item = {5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0xEE};
    file.insert(file.end(), item.begin(), item.end());
    const TPictureData view = TPictureData::ViewOfItem(file.data() + offset);
    EXPECT_TRUE(view.Views(file.data() + offset));
    EXPECT_EQ(file.data() + offset + 4, view.data());
    EXPECT_EQ(std::vector<std::uint8_t>({'a', 'b', 'c', 'd', 'e'}), PictureBytes(view));
    TPictureData copy;
    copy = view;
    EXPECT_FALSE(copy.Views(file.data() + offset));
    file[offset + 4] = 'z';
    EXPECT_EQ(std::vector<std::uint8_t>({'a', 'b', 'c', 'd', 'e'}), PictureBytes(copy));
  }
}

// A catalog whose movies store pictures of odd sizes, so that their items
// lie at every alignment.
std::vector<std::uint8_t> CatalogOfStoredPictures(int movies) {
  testbytes::TBytes b = testbytes::Header(41);
  b.Append(testbytes::DefinitionsBlock(41));
  for (int i = 0; i < movies; ++i) {
    testbytes::TRecordValues v = testbytes::MovieValues(i);
    v.PictureBytes.assign(static_cast<std::size_t>(97 + i * 13), static_cast<std::uint8_t>(i + 1));
    v.PictureSize = static_cast<std::int32_t>(v.PictureBytes.size());
    b.Append(testbytes::Record(v, 41));
  }
  return b.Data;
}

// Where `bytes`, after their 32-bit size, lie in `file`.
std::size_t ItemBytesOffset(const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> item(4);
  for (std::size_t i = 0; i < 4; ++i) item[i] = static_cast<std::uint8_t>(bytes.size() >> (8 * i));
  item.insert(item.end(), bytes.begin(), bytes.end());
  return static_cast<std::size_t>(std::search(file.begin(), file.end(), item.begin(), item.end()) - file.begin()) + 4;
}

// A loaded catalog's stored pictures are views of the file's bytes, lying
// in memory as far apart as in the file; one set again to the same bytes
// is a copy, and the save gives the file back byte for byte either way.
TEST(PictureData, StoredPicturesOfALoadAreViewsOfTheFile) {
  constexpr int Movies = 9;
  const std::vector<std::uint8_t> file = CatalogOfStoredPictures(Movies);
  support::TTempFolder folder;
  support::WriteFile(folder / "source.vrb", std::string(file.begin(), file.end()));
  for (const bool setAgain : {false, true}) {
    SCOPED_TRACE(setAgain ? "a picture set again" : "as loaded");
    const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
    list->LoadFromFile(folder / "source.vrb");
    ASSERT_EQ(Movies, list->Count());
    const TPictureData& first = list->Items(0)->PictureData;
    const std::size_t firstOffset = ItemBytesOffset(file, PictureBytes(first));
    for (int i = 0; i < Movies; ++i) {
      const TPictureData& picture = list->Items(i)->PictureData;
      ASSERT_EQ(static_cast<std::size_t>(97 + i * 13), picture.size()) << "movie " << i;
      EXPECT_EQ(ItemBytesOffset(file, PictureBytes(picture)) - firstOffset,
                static_cast<std::size_t>(picture.data() - first.data()))
          << "movie " << i;
    }
    if (setAgain) list->Items(4)->PictureData = PictureBytes(list->Items(4)->PictureData);
    list->SaveToFile(folder / "target.vrb", 41);
    EXPECT_EQ(file, support::ReadFile(folder / "target.vrb"));
  }
}

}  // namespace
