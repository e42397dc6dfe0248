// Writes a 4.1 catalog of COUNT movies that all link one missing picture:
// a run long enough to be stopped by hand in the end-to-end window test.
// Given PICTUREs, the movies link them in turn instead.
// Usage: large_catalog PATH COUNT [PICTURE]...

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/movie_bytes.h"

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: large_catalog PATH COUNT [PICTURE]...\n");
    return 2;
  }
  const long count = std::strtol(argv[2], nullptr, 10);
  std::ofstream out(argv[1], std::ios::binary);
  const auto write = [&out](const testbytes::TBytes& bytes) {
    out.write(reinterpret_cast<const char*>(bytes.Data.data()), static_cast<std::streamsize>(bytes.Data.size()));
  };
  write(support::CatalogStart41());
  support::TMovieFixture movie;
  const int pictures = argc - 3;
  movie.Picture = "missing.jpg";
  for (long i = 1; i <= count; ++i) {
    movie.Number = static_cast<std::int32_t>(i);
    if (pictures > 0) movie.Picture = argv[3 + (i - 1) % pictures];
    write(support::MovieRecord41(movie));
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "large_catalog: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
