// A separate process for the catalog tests that watch a whole process:
//   catalog_child load FILE
//     loads FILE and prints "loaded N" (N movies) or the failure's message;
//     its parent measures the peak memory of the load alone.
//   catalog_child save TARGET MOVIES PICTURE_BYTES
//     saves a catalog of MOVIES movies, each with a stored picture of
//     PICTURE_BYTES bytes, over TARGET; its parent kills it midway.
//   catalog_child starved load FILE | starved save TARGET MOVIES PICTURE_BYTES
//     the same, but every allocation of StarvedLimit bytes or more fails
//     with std::bad_alloc, as when memory runs out.
//   catalog_child limited MIB load FILE
//     the load with the address space limited (RLIMIT_AS) to what the
//     process maps before it plus MIB mebibytes: the system runs out.
// Exit code 0 when the operation succeeded, 1 when it failed, 2 for wrong
// arguments.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <span>
#include <string>

#include "catalog/movie_list.h"
#include "runtime/exceptions.h"
#include "support/allocation_hook.h"

namespace {
constexpr std::size_t StarvedLimit = 64 * 1024;
bool Starved = false;
}  // namespace

// Every allocation of this program goes through here, so that "starved"
// can refuse the large ones.
void* HookedAllocate(std::size_t size) {
  if (Starved && size >= StarvedLimit) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

namespace {

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int Load(const std::string& fileName) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  try {
    list->LoadFromFile(fileName);
  } catch (const rt::Exception& e) {
    Print(e.Message);
    return 1;
  }
  Print("loaded " + std::to_string(list->Count()));
  return 0;
}

// The process's mapped size (VmSize) in bytes; 0 when unknown.
long long MappedBytes() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    long long kib = 0;
    if (word == "VmSize:" && status >> kib) return kib * 1024;
  }
  return 0;
}

bool LimitAddressSpace(long long extraMiB) {
  const long long mapped = MappedBytes();
  if (mapped == 0) return false;
  const rlimit limit{static_cast<rlim_t>(mapped + extraMiB * 1024 * 1024),
                     static_cast<rlim_t>(mapped + extraMiB * 1024 * 1024)};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

int Save(const std::string& target, int movies, int pictureBytes) {
  const cat::TRef<cat::TMovieList> list(cat::TMovieList::Create());
  list->Properties.CatalogInfo1 = "large catalog";
  for (int i = 0; i < movies; ++i) {
    cat::TMovie& movie = *list->Add();
    movie.SetNumber(i + 1);
    movie.SetOriginalTitle("Movie " + std::to_string(i + 1));
    movie.SetPicture(".jpg");
    const std::span<std::uint8_t> data = movie.PictureData.emplace(static_cast<std::size_t>(pictureBytes));
    for (std::size_t b = 0; b < data.size(); ++b)
      data[b] = static_cast<std::uint8_t>(b * 31 + static_cast<std::size_t>(i));
  }
  try {
    list->SaveToFile(target, 41);
  } catch (const rt::Exception& e) {
    Print(e.Message);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "starved") {
    Starved = true;
    --argc;
    ++argv;
  }
  if (argc > 2 && std::string(argv[1]) == "limited") {
    if (!LimitAddressSpace(std::atoll(argv[2]))) return 2;
    argc -= 2;
    argv += 2;
  }
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "load" && argc == 3) return Load(argv[2]);
  if (command == "save" && argc == 5) return Save(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  std::fputs("usage: catalog_child [starved | limited MIB] load FILE | [starved] save TARGET MOVIES PICTURE_BYTES\n",
             stderr);
  return 2;
}
