/*
 * Pairs a name's bytes with the text shown for them, so that NameIn can tell an untouched field
 * from an edited one by comparing texts.
 */
#include "window/field_file_name.h"

#include <QFile>

#include "controls/ZelButtonEdit.h"

namespace window {

void TFieldFileName::Show(zel::TZelButtonEdit& field, const std::string& name) {
  Bytes = name;
  Shown = QFile::decodeName(QByteArray::fromStdString(name));
  field.SetText(Shown);
}

std::string TFieldFileName::NameIn(const zel::TZelButtonEdit& field) const {
  const QString text = field.Text();
  if (!Shown.isEmpty() && text == Shown) return Bytes;
  return QFile::encodeName(text).toStdString();
}

}  // namespace window
