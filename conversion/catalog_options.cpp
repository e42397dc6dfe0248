/*
 * Turns catalog options, kept as the user typed them, into what a run works with: a code page,
 * checked folders, format settings and a line for the log.
 */
#include "conversion/catalog_options.h"

#include "conversion/default_code_page.h"
#include "conversion/option_folder.h"

namespace conversion {

TConversionOptions ConversionOptionsOf(const TCatalogOptions& given, const std::string& environmentLocale) {
  // The environment's locale only helps to choose a code page, and an explicitly given code page
  // overrides both locales.
  const std::string language = !given.Locale.empty() ? given.Locale : environmentLocale;
  TConversionOptions options;
  options.CodePage = TCodePage(!given.CodePage.empty() ? given.CodePage : DefaultCodePageOf(language));
  // Each mapping is a copy, so resolving its target leaves the caller's options as typed.
  for (TPictureMapping mapping : given.Mappings) {
    mapping.Target = ExistingOptionFolder(mapping.Target, "--map");
    options.Mappings.push_back(std::move(mapping));
  }
  for (const std::string& folder : given.SearchFolders) {
    options.SearchFolders.push_back(ExistingOptionFolder(folder, "--search"));
  }
  return options;
}

std::optional<rt::TFormatSettings> FormatSettingsOf(const TCatalogOptions& options) {
  // Unlike the code page, the formats do not fall back to the environment's locale.
  if (options.Locale.empty()) return std::nullopt;
  return rt::FormatSettingsOfLocale(options.Locale);
}

std::string CatalogOptionsLine(const TCatalogOptions& options) {
  std::string parts;
  // The separator goes before every part but the first: "code page CP1250" and "locale
  // de_DE.UTF-8" become "code page CP1250; locale de_DE.UTF-8".
  const auto add = [&parts](const std::string& part) { parts += (parts.empty() ? "" : "; ") + part; };
  if (!options.SearchFolders.empty()) {
    std::string folders;
    for (const std::string& folder : options.SearchFolders)
      folders += (folders.empty() ? "\"" : ", \"") + folder + "\"";
    add("search " + folders);
  }
  for (const TPictureMapping& mapping : options.Mappings) add("map " + mapping.Text);
  if (!options.CodePage.empty()) add("code page " + options.CodePage);
  if (!options.Locale.empty()) add("locale " + options.Locale);
  return parts.empty() ? "" : "Options: " + parts;
}

}  // namespace conversion
