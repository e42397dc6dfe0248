/*
 * Builds the main window and connects its buttons: the two browse buttons fill the path fields
 * through file dialogs, and the start button converts the catalog those fields name. Each click
 * does its work inside RunHandler, which turns an exception into an error box. The conversion runs
 * within the click handler itself and reports through callbacks to the log and the progress bar.
 */
#include "tool/main_form.h"

#include <QFile>
#include <QResizeEvent>
#include <algorithm>
#include <optional>

#include "tool/application_identity.h"
#include "tool/browse_file.h"
#include "tool/busy_guard.h"
#include "conversion/conversion_run.h"
#include "tool/folder_glyph.h"
#include "tool/handler_boundary.h"
#include "tool/message_boxes.h"
#include "tool/progress_display.h"
#include "conversion/totals_text.h"

namespace tool {

namespace {

constexpr const char* CatalogFilter = "*.vrb";
constexpr const char* CatalogSuffix = "vrb";

// The stored sizes fit the design font; a larger desktop font must not cut
// a caption off, so a label grows to its text (never shrinks).
void FitToCaption(QLabel& label) {
  // A wrapped label keeps its width and grows downwards to the height its text needs there; a
  // label without wrapping may grow both ways.
  if (label.wordWrap())
    label.resize(label.width(), std::max(label.height(), label.heightForWidth(label.width())));
  else
    label.resize(label.size().expandedTo(label.sizeHint()));
}

// The conversion takes its paths as bytes, so the text is put into the encoding Qt uses for file
// names.
std::string FieldPath(const zel::TZelButtonEdit& field) { return QFile::encodeName(field.Text()).toStdString(); }

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  // Creates the child widgets, so it must come before the code that uses the labels, fields and
  // buttons.
  setupUi(this);
  setWindowTitle(ApplicationTitle);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  move(DesignPosition);
  setMinimumSize(MinimumClientSize);

  for (QLabel* label : {lblSource, lblTarget, lblInfo}) FitToCaption(*label);
  const QPixmap glyph = FolderGlyph();
  for (zel::TZelButtonEdit* field : {edtSource, edtTarget}) {
    field->SetTabStop(true);
    field->SetButtonGlyph(glyph);
  }

  OpenDialog1.Kind = TFileDialogSettings::TKind::Open;
  OpenDialog1.Filter = CatalogFilter;
  SaveDialog1.Kind = TFileDialogSettings::TKind::Save;
  SaveDialog1.Filter = CatalogFilter;
  SaveDialog1.DefaultSuffix = CatalogSuffix;
  // Both browse handlers open their dialogs through this one function, which makes this window the
  // parent.
  ExecuteDialog = [this](const TFileDialogSettings& settings) { return ExecuteFileDialog(settings, this); };

  Anchors.Anchor(*lblInfo, TFormAnchors::Right);
  Anchors.Anchor(*edtSource, TFormAnchors::Right);
  Anchors.Anchor(*edtTarget, TFormAnchors::Right);
  Anchors.Anchor(*edtLog, TFormAnchors::Right | TFormAnchors::Bottom);
  Anchors.Anchor(*pgbPictures, TFormAnchors::Right);
  Anchors.Anchor(*lblTotals, TFormAnchors::Right);

  edtSource->OnButtonClick = [this](QObject* sender) { edtSourceButtonClick(sender); };
  edtTarget->OnButtonClick = [this](QObject* sender) { edtTargetButtonClick(sender); };
  connect(btnTarget, &QPushButton::clicked, this, &TMainForm::btnTargetClick);
}

void TMainForm::edtSourceButtonClick(QObject*) {
  RunHandler(this, [this] {
    // A cancelled dialog gives no path, and the field keeps its text.
    if (const auto chosen = BrowseFile(edtSource->Text(), OpenDialog1, ExecuteDialog)) edtSource->SetText(*chosen);
  });
}

void TMainForm::edtTargetButtonClick(QObject*) {
  RunHandler(this, [this] {
    if (const auto chosen = BrowseFile(edtTarget->Text(), SaveDialog1, ExecuteDialog)) edtTarget->SetText(*chosen);
  });
}

void TMainForm::btnTargetClick() {
  // A run's totals stand until the next run starts; a run that fails has none.
  lblTotals->hide();
  // Declared outside the handler so that the totals outlive it; still empty afterwards if
  // RunConversion threw.
  std::optional<TConversionTotals> totals;
  RunHandler(this, [this, &totals] {
    // The guard and the progress display are destroyed when the handler is left, by an exception
    // too, and so before RunHandler shows its error box.
    TBusyGuard busy(*btnTarget);
    TProgressDisplay progress(*pgbPictures);
    TConversionEvents events;
    events.Log = [this](const std::string& line) { edtLog->appendPlainText(QString::fromLocal8Bit(line)); };
    // Captured by reference: progress is declared before events and therefore outlives this
    // callback.
    events.Progress = [&progress](int done, int total) { progress.Step(done, total); };
    totals = RunConversion(FieldPath(*edtSource), FieldPath(*edtTarget), events);
    ShowFinishedBox(this);
  });
  // In the place of the progress bar, which is gone by now.
  if (totals) {
    lblTotals->setText(QString::fromStdString(RunTotalsText(*totals)));
    lblTotals->show();
  }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The size comes from the event and goes to the anchors registered in the constructor.
  Anchors.Apply(event->size());
}

}  // namespace tool
