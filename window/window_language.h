#pragma once
// The window in the language of the engine's texts: gettext chooses it
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as for vrb-import), and the
// window's own texts and Qt's (the dialogs' and boxes' buttons) follow, so
// that no line mixes two languages.

#include <QCoreApplication>
#include <QString>

namespace window {

// The context of the window's texts outside the form.
inline constexpr const char* TextContext = "window";

// A text marked with QT_TRANSLATE_NOOP("window", ...), in the window's language.
inline QString Tr(const char* text) { return QCoreApplication::translate(TextContext, text); }

// Binds the engine's texts and installs the window's and Qt's translations
// for the language gettext chose; nothing for English. The translators
// belong to `application`. Call it once the application exists.
void LoadTranslations(QCoreApplication& application);

}  // namespace window
