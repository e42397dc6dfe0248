/*
 * Looks up texts through gettext in one domain, fills their patterns with arguments, and finds and
 * binds the folder of catalogs. BindTranslations ties these together: it binds the folder first,
 * then asks the bound catalog for its language and exports that as LANGUAGE. The lookups return
 * gettext's own pointers or the caller's, so nothing here is to be freed.
 */
#include "runtime/translation.h"

#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace rt {

namespace {

std::string RunningProgramFolder() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/'));
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

const char* Translated(const char* text) { return dgettext(TextDomain, text); }

const char* TranslatedPlural(const char* singular, const char* plural, std::int64_t count) {
  // gettext's rules take an unsigned long; a negative count is not a count.
  return dngettext(TextDomain, singular, plural, count < 0 ? 0UL : static_cast<unsigned long>(count));
}

const char* TranslatedInContext(const char* context, const char* text) {
  // gettext's own convention: the context and the text, joined by EOT.
  const std::string key = std::string(context) + '\004' + text;
  const char* translation = dgettext(TextDomain, key.c_str());
  // gettext returns the very pointer it was given when it finds nothing, so comparing addresses
  // tells a miss, and the joined key never reaches the user.
  return translation == key.c_str() ? text : translation;
}

std::string FormatText(const char* pattern, std::initializer_list<std::string> arguments) {
  std::string text;
  std::size_t next = 0;
  const auto argument = [&](std::size_t index) {
    // A mark without an argument adds nothing.
    if (index < arguments.size()) text += arguments.begin()[index];
  };
  for (const char* p = pattern; *p != '\0'; ++p) {
    const bool mark = *p == '%';
    if (mark && p[1] == '%') {
      text += '%';
      ++p;
    } else if (mark && p[1] == 's') {
      argument(next++);
      ++p;
    } else if (mark && p[1] >= '1' && p[1] <= '9' && p[2] == '$' && p[3] == 's') {
      // Numbered marks leave `next` alone: "%2$s %s" with {"a", "b"} gives "b a". Only one digit
      // is read, so N goes up to 9.
      argument(static_cast<std::size_t>(p[1] - '1'));
      p += 3;
    } else {
      text += *p;  // a lone '%' stays as it is
    }
  }
  return text;
}

std::string TranslationFolder(const std::string& besideProgram, const std::string& installed) {
  const std::string programFolder = RunningProgramFolder();
  std::string beside = programFolder + "/" + besideProgram;
  if (IsFolder(beside)) return beside;
  // For /usr/bin this cuts "/bin" and gives /usr/share/ plus `installed`.
  return programFolder.substr(0, programFolder.rfind('/')) + "/share/" + installed;
}

void BindTranslations() {
  bindtextdomain(TextDomain, TranslationFolder("locale", "locale").c_str());
  bind_textdomain_codeset(TextDomain, "UTF-8");
  const std::string language = TranslationLanguage();
  if (!language.empty()) setenv("LANGUAGE", language.c_str(), 1);
}

std::string TranslationLanguage() {
  // The empty msgid gives the catalog's header, and nothing without one.
  const std::string header = dgettext(TextDomain, "");
  constexpr std::string_view Field = "Language: ";
  const std::size_t start = header.find(Field);
  if (start == std::string::npos) return "";
  const std::size_t begin = start + Field.size();
  // If no newline follows, the count is huge and substr stops at the header's end.
  return header.substr(begin, header.find('\n', begin) - begin);
}

}  // namespace rt
