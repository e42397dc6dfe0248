#pragma once
// The engine's and the command line's texts in the user's language, by GNU
// gettext (the C library's libintl). A text is marked where it is defined:
// N_("...") on a constant, Translated("...") or TranslatedPlural(...) in the
// factory that builds the message; the build extracts every marked text.
// Without a translation for the user's language, each text is its English
// msgid, byte for byte.

#include <cstdint>
#include <initializer_list>
#include <string>

// Marks a constant for extraction; it is translated where it is used.
#define N_(text) text
// The same for a text meant in `context`, for TranslatedInContext.
#define NC_(context, text) text

namespace rt {

// The gettext domain of the engine's and vrb-import's texts.
inline constexpr const char* TextDomain = "images-import";

// `text` in the user's language, or `text` itself.
const char* Translated(const char* text);
// `singular` or `plural`, as the language's rule picks for `count`.
const char* TranslatedPlural(const char* singular, const char* plural, std::int64_t count);
// `text` as meant in `context` (a word such as "case", a lone ","), so that
// a short text can be translated differently where it means another thing.
const char* TranslatedInContext(const char* context, const char* text);

// `pattern` with its "%s" (in turn) and "%N$s" (the Nth) replaced by the
// arguments, and "%%" by "%". The arguments may hold zero bytes.
std::string FormatText(const char* pattern, std::initializer_list<std::string> arguments);

// A folder of translations: `besideProgram` beside the running program when
// it is there (a build tree), else `installed` under the share folder of
// the prefix the program is installed in (bin/../share/`installed`).
std::string TranslationFolder(const std::string& besideProgram, const std::string& installed);

// Makes the texts found, in TranslationFolder("locale", "locale"). They
// come as UTF-8, whatever the locale's codeset. When they are translated,
// LANGUAGE is set to their language, so that the C library's messages
// (strerror) take the same one rather than the first of LANGUAGE that the
// C library has (LANGUAGE=ja:fr: ours French, the system's Japanese). Call
// it at start, after setlocale() and before any thread exists.
void BindTranslations();

// The language our texts are in ("de", "fr"), as gettext chose it from
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG; "" when they are English.
std::string TranslationLanguage();

}  // namespace rt
