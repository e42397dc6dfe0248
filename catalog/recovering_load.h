#pragma once
// A load that reads on past damage. Where LoadFromFile's movie records stop
// being readable, it looks for the next offset that provably starts a
// record, reads on from there, and does so as often as the file needs;
// LoadOutcome lists every span of bytes it could not read.
//
// Up to the first damage it reads as LoadFromFile reads: it keeps every
// movie LoadFromFile reads before its damage, with the same values, and
// its first span starts where LoadFromFile's damage does. The one
// exception is a record that starts in a run of 512 or more zero bytes
// outside the stored pictures of it and of the record before it: damage,
// never movies, though LoadFromFile reads a lost block as blank ones. The
// record before such a run is kept as read, even when its last bytes are
// zeros of the run, and zeros inside a record's text are that text's.
//
// An offset provably starts a record when the record read there and the one
// after it (or it alone, when it ends exactly at the end of the file) read
// strictly: no integer below -1, no negative length, no text with a control
// byte other than tab, CR and LF, numbers in the ranges movies use (a
// rating of -1 to 100 tenths, a year up to 9999...), not blank, no such
// zero run; of such offsets within 16 bytes of each other the last wins
// (the end of a record reads as a record a field earlier). The first movie
// after a span is kept only when its number lies between those of the
// movies around it; of the movies before the first span, only those that
// read as movies do (numbers in range, no control byte) count. Between
// records that read strictly, a few in a row that read only plainly (a
// control byte in a text, one number out of range, a blank movie) are
// movies too, but not those with two zero bytes in a row in a text.
//
// After a span, there is no reading of LoadFromFile's to keep, and a
// record found there may be one that damage cut short and that read on
// into the bytes after the cut: the movie read last before a later damage
// is kept only when the bytes after it start like the next record (numbers
// read strictly, in range, a higher number) or a zero run begins there;
// otherwise it is part of the span.
//
// An intact file loads exactly as LoadFromFile loads it: it is read whole
// into the list's store as LoadFromFile reads it, the movies' texts are
// views of those bytes, and records are looked at byte by byte only from
// shortly before each damage until they read as they should again.

#include <string>

#include "catalog/movie_list.h"
#include "runtime/streams.h"

namespace cat {

// Failures as LoadFromFile's: "Unable to load file \"%s\": " + inner. A
// FIFO or device, which cannot be read twice, loads as LoadFromFile loads it.
void LoadRecoveringFromFile(TMovieList& list, const std::string& fileName);
// The same on a stream, unwrapped.
void LoadRecoveringFromStream(TMovieList& list, rt::TStream& stream);

}  // namespace cat
