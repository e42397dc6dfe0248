#include "conversion/program_arguments.h"

#include <getopt.h>

#include <iterator>
#include <optional>
#include <utility>

#include "runtime/translation.h"

namespace conversion {

namespace {

// Values of the long options without a short form, above every character.
enum TLongOnly : int {
  OptionCheck = 256,
  OptionCodePage,
  OptionMap,
  OptionSearch,
  OptionLocale,
  OptionBackup,
  OptionJson,
  OptionNoRecover,
};

// Every short option has a long form, so an option's value names it. The
// leading '-' hands over each name in its place (as 1), so that options may
// stand after names whatever POSIXLY_CORRECT says; the ':' after it tells a
// missing argument (':') from an unknown option ('?').
constexpr const char* ShortOptions = "-:hVbS:q";
constexpr const char* WindowShortOptions = "-:hV";
// getopt_long's messages are off; the name is only the array's first word.
constexpr const char* ProgramWord = "program";
constexpr int NameInPlace = 1;
const option LongOptions[] = {
    {"backup", optional_argument, nullptr, OptionBackup},
    {"check", no_argument, nullptr, OptionCheck},
    {"codepage", required_argument, nullptr, OptionCodePage},
    {"help", no_argument, nullptr, 'h'},
    {"json", no_argument, nullptr, OptionJson},
    {"locale", required_argument, nullptr, OptionLocale},
    {"map", required_argument, nullptr, OptionMap},
    {"no-recover", no_argument, nullptr, OptionNoRecover},
    {"quiet", no_argument, nullptr, 'q'},
    {"search", required_argument, nullptr, OptionSearch},
    {"suffix", required_argument, nullptr, 'S'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// import_images takes every option but --check, which the window has a
// button for, the backup ones (its Start asks and keeps TARGET~),
// --no-recover (the window always reads on past damage), and --json and
// --quiet, which are about standard output.
bool IsWindowOption(const option& o) {
  return o.val != OptionCheck && o.val != OptionBackup && o.val != 'S' && o.val != OptionNoRecover &&
         o.val != OptionJson && o.val != 'q';
}
const std::vector<option> WindowLongOptions = [] {
  std::vector<option> options;
  for (const option* o = LongOptions;; ++o) {
    if (o->name == nullptr || IsWindowOption(*o)) options.push_back(*o);
    if (o->name == nullptr) return options;
  }
}();

std::string LongOptionNamed(int value, const option* table = LongOptions) {
  for (const option* o = table; o->name; ++o) {
    if (o->val == value) return std::string("--") + o->name;
  }
  return "";
}

// getopt_long does not tell an unknown long option from an ambiguous
// abbreviation once its own messages are off; the names it would list are
// those that begin with the text before any '='.
std::vector<std::string> LongOptionsBeginningWith(const std::string& argument, const option* table) {
  const std::string prefix = argument.substr(2, argument.find('=') - 2);
  std::vector<std::string> names;
  for (const option* o = table; o->name; ++o) {
    if (std::string(o->name).starts_with(prefix)) names.push_back(std::string("--") + o->name);
  }
  return names;
}

// The C library's own diagnostics, word for word in English, but in the
// language of our texts and returned rather than printed; called when
// getopt_long has returned '?'. Its optopt is 0 for an unknown or
// ambiguous long option (then the word at fault is the one just passed),
// the value of an option given an argument it does not take, or an
// unknown letter.
std::string OptionError(const char* passedWord, const option* table) {
  if (optopt == 0) {
    const std::string word = passedWord;
    const std::vector<std::string> candidates = LongOptionsBeginningWith(word, table);
    if (candidates.size() < 2) return rt::FormatText(rt::Translated("unrecognized option '%s'"), {word});
    std::string names;
    for (const std::string& name : candidates) names += " '" + name + "'";
    return rt::FormatText(rt::Translated("option '%s' is ambiguous; possibilities:%s"), {word, names});
  }
  const std::string known = LongOptionNamed(optopt, table);
  if (!known.empty()) return rt::FormatText(rt::Translated("option '%s' doesn't allow an argument"), {known});
  return rt::FormatText(rt::Translated("invalid option -- '%s'"), {std::string(1, static_cast<char>(optopt))});
}

TCommandLine Wrong(std::string error) {
  TCommandLine result;
  result.Error = std::move(error);
  return result;
}

// A value that names nothing cannot be meant.
std::optional<std::string> EmptyValueError(int option, const char* value) {
  if (*value != '\0') return std::nullopt;
  return rt::FormatText(rt::Translated("option '%s' needs a value that is not empty"), {LongOptionNamed(option)});
}

std::string Counted(std::size_t number) {
  return rt::FormatText(rt::TranslatedPlural("%s name", "%s names", static_cast<std::int64_t>(number)),
                        {std::to_string(number)});
}

TCommandLine::TReportForm ReportFormOf(bool json, bool quiet) {
  if (json) return TCommandLine::TReportForm::Json;
  return quiet ? TCommandLine::TReportForm::Quiet : TCommandLine::TReportForm::Text;
}

}  // namespace

std::string MappingErrorText(const std::string& value) {
  return rt::FormatText(rt::Translated("option '--map' expects PREFIX=FOLDER, with PREFIX a drive (C:\\...), a share "
                                       "(\\\\server\\share...) or a rooted folder (\\...), not \"%s\""),
                        {value});
}

namespace {

// The options of `arguments`, and in `fileNames` the names among and after
// them; a result of TAction::Convert means that only the names are left to check.
TCommandLine ParseOptions(const std::vector<std::string>& arguments, const char* shortOptions, const option* table,
                          std::vector<std::string>& fileNames) {
  // getopt_long permutes the array it is given: it gets copies.
  std::vector<std::string> words = {ProgramWord};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  // 0 rather than 1 restarts the library's scan from scratch.
  optind = 0;
  opterr = 0;
  bool check = false;
  bool json = false, quiet = false;
  TCommandLine windows;
  for (;;) {
    const int option = getopt_long(argc, argv.data(), shortOptions, table, nullptr);
    if (option == -1) break;
    if (option == OptionCodePage || option == OptionLocale || option == OptionSearch || option == OptionMap) {
      if (const auto error = EmptyValueError(option, optarg)) return Wrong(*error);
    }
    switch (option) {
      case NameInPlace: fileNames.emplace_back(optarg); break;
      case OptionCheck: check = true; break;
      case OptionNoRecover: windows.NoRecover = true; break;
      case 'b': windows.Backup = true; break;
      case OptionBackup:
        windows.Backup = true;
        if (optarg != nullptr) windows.BackupControl = optarg;
        break;
      case 'S':
        // As in cp, a suffix asks for backups.
        windows.Backup = true;
        windows.Suffix = optarg;
        break;
      case OptionCodePage: windows.CodePage = optarg; break;
      case OptionLocale: windows.Locale = optarg; break;
      case OptionJson: json = true; break;
      case 'q': quiet = true; break;
      case OptionSearch: windows.SearchFolders.emplace_back(optarg); break;
      case OptionMap: {
        const std::optional<TPictureMapping> mapping = ParsePictureMapping(optarg);
        if (!mapping) return Wrong(MappingErrorText(optarg));
        windows.Mappings.push_back(*mapping);
        break;
      }
      case ':':
        return Wrong(rt::FormatText(rt::Translated("option '%s' requires an argument"), {LongOptionNamed(optopt)}));
      case 'h': return {TCommandLine::TAction::Help, "", "", ""};
      case 'V': return {TCommandLine::TAction::Version, "", "", ""};
      default: return Wrong(OptionError(argv[optind - 1], table));
    }
  }
  // What follows "--".
  fileNames.insert(fileNames.end(), argv.begin() + optind, std::prev(argv.end()));
  if (json && quiet) return Wrong(rt::Translated(JsonAndQuietText));
  windows.Report = ReportFormOf(json, quiet);
  windows.Action = check ? TCommandLine::TAction::Check : TCommandLine::TAction::Convert;
  return windows;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> fileNames;
  TCommandLine windows = ParseOptions(arguments, ShortOptions, LongOptions, fileNames);
  if (windows.Action != TCommandLine::TAction::Convert && windows.Action != TCommandLine::TAction::Check)
    return windows;
  if (windows.Action == TCommandLine::TAction::Check) {
    if (fileNames.size() != 1) {
      return Wrong(
          rt::FormatText(rt::Translated("Expected one source file to check, got %s"), {Counted(fileNames.size())}));
    }
    windows.Source = fileNames[0];
    return windows;
  }
  if (fileNames.size() != 2) {
    return Wrong(
        rt::FormatText(rt::Translated("Expected a source and a target file, got %s"), {Counted(fileNames.size())}));
  }
  windows.Action = TCommandLine::TAction::Convert;
  windows.Source = fileNames[0];
  windows.Target = fileNames[1];
  return windows;
}

TCommandLine ParseWindowCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> fileNames;
  TCommandLine windows = ParseOptions(arguments, WindowShortOptions, WindowLongOptions.data(), fileNames);
  if (windows.Action != TCommandLine::TAction::Convert) return windows;
  if (fileNames.size() > 1) {
    return Wrong(
        rt::FormatText(rt::Translated("Expected at most one source file, got %s"), {Counted(fileNames.size())}));
  }
  if (!fileNames.empty()) windows.Source = fileNames[0];
  return windows;
}

TCatalogOptions CatalogOptionsOf(const TCommandLine& commandLine) {
  return {commandLine.CodePage, commandLine.Mappings, commandLine.SearchFolders, commandLine.Locale};
}

}  // namespace conversion
