#include "conversion/catalog_options.h"

#include "conversion/default_code_page.h"
#include "conversion/option_folder.h"
#include "runtime/translation.h"

namespace conversion {

TConversionOptions ConversionOptionsOf(const TCatalogOptions& given, const std::string& environmentLocale) {
  const std::string language = !given.Locale.empty() ? given.Locale : environmentLocale;
  TConversionOptions options;
  options.CodePage = TCodePage(!given.CodePage.empty() ? given.CodePage : DefaultCodePageOf(language));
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
  if (options.Locale.empty()) return std::nullopt;
  return rt::FormatSettingsOfLocale(options.Locale);
}

std::string CatalogOptionsLine(const TCatalogOptions& options) {
  std::string parts;
  const auto add = [&parts](const char* pattern, const std::string& value) {
    if (!parts.empty()) parts += rt::TranslatedInContext("between options", "; ");
    parts += rt::FormatText(pattern, {value});
  };
  if (!options.SearchFolders.empty()) {
    std::string folders;
    for (const std::string& folder : options.SearchFolders) {
      if (!folders.empty()) folders += rt::TranslatedInContext("between folders", ", ");
      folders += "\"" + folder + "\"";
    }
    add(rt::Translated("search %s"), folders);
  }
  for (const TPictureMapping& mapping : options.Mappings) add(rt::Translated("map %s"), mapping.Text);
  if (!options.CodePage.empty()) add(rt::Translated("code page %s"), options.CodePage);
  if (!options.Locale.empty()) add(rt::Translated("locale %s"), options.Locale);
  return parts.empty() ? "" : rt::FormatText(rt::Translated("Options: %s"), {parts});
}

}  // namespace conversion
