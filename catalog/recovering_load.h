#pragma once
// A load that reads on past damage. Where LoadFromFile's movie records stop
// being readable, it looks for the next offset that provably starts a
// record, reads on from there, and does so as often as the file needs;
// LoadOutcome lists every span of bytes it could not read. A run of 512 or
// more zero bytes outside a stored picture is damage, never movies.
//
// An offset provably starts a record when the record read there and the one
// after it (or it alone, when it ends exactly at the end of the file) read
// strictly: no integer below -1, no negative length, no text with a control
// byte other than tab, CR and LF, numbers in the ranges movies use (a
// rating of -1 to 100 tenths, a year up to 9999...), no such zero run. The
// movie read last before damage is kept only when the bytes after it start
// like a record (their numbers read strictly and in range): otherwise the
// damage may have cut it short, and it is part of the span.
//
// An intact file loads exactly as LoadFromFile loads it, at the same cost:
// the file is read into memory only from shortly before the first damage.

#include <string>

#include "catalog/movie_list.h"
#include "runtime/streams.h"

namespace cat {

// Failures as LoadFromFile's: "Unable to load file \"%s\": " + inner.
void LoadRecoveringFromFile(TMovieList& list, const std::string& fileName);
// The same on a stream, unwrapped.
void LoadRecoveringFromStream(TMovieList& list, rt::TStream& stream);

}  // namespace cat
