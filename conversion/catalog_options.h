#pragma once
// What the user tells about a catalog from Windows, as given: on the
// command line of either program or in the window's options, and the
// conversion options made from it.

#include <optional>
#include <string>
#include <vector>

#include "conversion/conversion_options.h"
#include "conversion/picture_mapping.h"
#include "runtime/locale_settings.h"

namespace conversion {

struct TCatalogOptions {
  std::string CodePage;                    // empty: the default of the locale's language
  std::vector<TPictureMapping> Mappings;   // in the order given, folders as typed
  std::vector<std::string> SearchFolders;  // in the order given, as typed
  std::string Locale;                      // empty: the process's own conventions

  bool Any() const { return !CodePage.empty() || !Mappings.empty() || !SearchFolders.empty() || !Locale.empty(); }
};

// Ready for a run: the code page named, or the Windows code page of the
// language of Locale, else of `environmentLocale`; folders made absolute
// against the current folder. Fails with EUnknownCodePage, with
// rt::ELocaleNotInstalled, and with OptionFolderText (naming "--map" or
// "--search") for a folder that is not there.
TConversionOptions ConversionOptionsOf(const TCatalogOptions& options, const std::string& environmentLocale);

// The conventions of the catalog's dates and numbers: those of Locale, or
// nothing when it is empty. Fails with rt::ELocaleNotInstalled.
std::optional<rt::TFormatSettings> FormatSettingsOf(const TCatalogOptions& options);

// What a run uses beyond the defaults, for its log:
// "Options: search \"/a\", \"/b\"; map C:\\Films=/films; code page CP1250; locale de_DE.UTF-8",
// only the parts given; empty when none is.
std::string CatalogOptionsLine(const TCatalogOptions& options);

}  // namespace conversion
