/*
 * Binds the engine's texts, asks which language they use, then installs one translator for the
 * window's texts and one for Qt's own.
 */
#include "window/window_language.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "runtime/translation.h"

namespace window {

namespace {

// Each file is optional: when one cannot be loaded its translator is deleted at once, and the
// other is still tried.
void Install(QCoreApplication& application, const QString& name, const QString& folder) {
  auto* translator = new QTranslator(&application);
  if (translator->load(name, folder)) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace

void LoadTranslations(QCoreApplication& application) {
  rt::BindTranslations();
  const QString language = QString::fromStdString(rt::TranslationLanguage());
  if (language.isEmpty()) return;
  Install(application, "import_images_" + language,
          QString::fromStdString(rt::TranslationFolder("translations", "import_images/translations")));
  Install(application, "qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace window
