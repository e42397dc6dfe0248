#pragma once
// What the window keeps from one run of the program to the next: the
// folders its dialogs were last used in, and its own size and position.
// The field texts are not kept; they start empty.

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace window {

class TFormSettings {
public:
  TFormSettings();

  QString OpenFolder() const;
  void SetOpenFolder(const QString& folder);
  QString SaveFolder() const;
  void SetSaveFolder(const QString& folder);
  // As QWidget::saveGeometry gives it; empty when none was kept.
  QByteArray WindowGeometry() const;
  void SetWindowGeometry(const QByteArray& geometry);

private:
  QSettings Settings;
};

}  // namespace window
