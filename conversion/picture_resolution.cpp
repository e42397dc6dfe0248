/*
 * Finds the file of each linked picture in two passes. The first looks them up in list order and
 * groups those found by a tail under the file they led to; the second turns a group into failures
 * if its paths differ. Neither pass stops at a failure: it stays in the picture's entry, to be
 * read through PictureOf.
 */
#include "conversion/picture_resolution.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "catalog/movie.h"
#include "catalog/movie_list.h"
#include "conversion/case_folding.h"
#include "conversion/picture_warm_up.h"
#include "conversion/windows_path.h"
#include "runtime/filenames.h"
#include "runtime/translation.h"

namespace conversion {

namespace {

// Two spellings of one Windows path give the same key: case, '\' or '/',
// and "." and ".." names as Windows reads them. Only drive, share and
// rooted paths are found by their tails.
std::string WindowsPathKey(const std::string& picture, const TCodePage& codePage) {
  const std::optional<std::string> decoded = codePage.ToUtf8(picture);
  // Text that can't be decoded still gets a key, made from its original bytes.
  const std::string separated = decoded ? rt::ToNativeSeparators(*decoded) : codePage.SlashSeparated(picture);
  const std::optional<TWindowsPath> path = ParseWindowsPath(separated);
  if (!path) return CaseKey(JoinedNames(WithoutDotNames(SplitNames(separated))));
  std::vector<std::string> names = path->Prefix;
  names.insert(names.end(), path->Names.begin(), path->Names.end());
  return CaseKey(JoinedNames(names));
}

}  // namespace

bool IsLinked(const cat::TMovie& movie) { return !movie.PictureData && !movie.Picture().empty(); }

std::string SharedTailText(const std::string& path) {
  return rt::FormatText(
      rt::Translated("Several pictures with different paths end in the file \"%s\"; it is stored for none of them"),
      {path});
}

const TResolvedPicture& PictureOf(const TResolvedPictures& pictures, std::size_t movie) {
  // The binary search relies on entries rising by movie index, as ResolvePictures appends them.
  // The result isn't checked, so a movie without an entry must not be asked for.
  const auto entry =
      std::lower_bound(pictures.begin(), pictures.end(), movie,
                       [](const TMoviePicture& picture, std::size_t index) { return picture.Movie < index; });
  return entry->Found;
}

TResolvedPictures ResolvePictures(const cat::TMovieList& list, const TSourceFolders& folders,
                                  const TConversionOptions& options) {
  TPictureLookup lookup(folders, options);
  // Its destructor joins the threads on return, so none reads `list` afterwards.
  std::optional<TPictureWarmUp> warmUp;
  const auto start = std::chrono::steady_clock::now();
  TResolvedPictures resolved;
  // For each file found by a tail: the entries, and the different paths that led there.
  std::map<std::string, std::pair<std::vector<std::size_t>, std::set<std::string>>> byTail;
  const auto movies = static_cast<std::size_t>(list.Count());
  for (std::size_t i = 0; i < movies; ++i) {
    const cat::TMovie& movie = *list.Items(static_cast<int>(i));
    if (!IsLinked(movie)) continue;
    // True at the 256th linked picture, with 255 entries stored, so the time is judged once; a run
    // that was fast until then gets no warm-up.
    if (resolved.size() + 1 == TPictureWarmUp::FewestPictures &&
        std::chrono::steady_clock::now() - start >= TPictureWarmUp::ColdLookups) {
      warmUp.emplace(list, static_cast<int>(i + 1), folders.Given, options.CodePage);
    }
    // The next emplace_back may move the entries, so the groups keep indices rather than this
    // reference.
    const TResolvedPicture& found = resolved.emplace_back(TMoviePicture{i, lookup.Find(movie.Picture())}).Found;
    if (found.Failure.empty() && found.FoundBy.Tail) {
      auto& shared = byTail[found.Path];
      shared.first.push_back(resolved.size() - 1);
      shared.second.insert(WindowsPathKey(movie.Picture(), options.CodePage));
    }
  }
  for (const auto& [path, shared] : byTail) {
    // "C:\a\x.jpg" and "c:/A/x.jpg" share one key, so both keep the file; add "D:\b\x.jpg" leading
    // to it and all three fail.
    if (shared.second.size() < 2) continue;
    for (const std::size_t entry : shared.first) resolved[entry].Found.Failure = SharedTailText(path);
  }
  return resolved;
}

}  // namespace conversion
