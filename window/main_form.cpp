#include "window/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QScopeGuard>
#include <algorithm>
#include <optional>

#include "conversion/conversion_run.h"
#include "conversion/default_code_page.h"
#include "conversion/replace_question.h"
#include "conversion/totals_text.h"
#include "window/application_identity.h"
#include "window/browse_file.h"
#include "window/busy_guard.h"
#include "window/dropped_catalog.h"
#include "window/event_pump.h"
#include "window/folder_glyph.h"
#include "window/form_scale.h"
#include "window/handler_boundary.h"
#include "window/message_boxes.h"
#include "window/progress_display.h"
#include "window/replace_question_box.h"
#include "window/running_controls.h"
#include "window/target_suggestion.h"
#include "window/window_placement.h"
#include "window/wrapped_label.h"

namespace window {

namespace {

constexpr const char* CatalogFilter = "Reelbook catalogs (*.vrb)";
constexpr const char* AllFilesFilter = "All files (*)";
constexpr const char* CatalogSuffix = "vrb";
// The design's margin between a control and the window's edge.
constexpr int DesignMargin = 8;

// The stored sizes fit the design font; a larger desktop font must not cut
// a caption off, so a label grows to its text (never shrinks).
void FitToCaption(QLabel& label) {
  if (label.wordWrap())
    label.resize(label.width(), std::max(label.height(), label.heightForWidth(label.width())));
  else
    label.resize(label.size().expandedTo(label.sizeHint()));
}

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), EventPumpIntervalMs(TProgressDisplay::RepaintIntervalMs) {
  setupUi(this);
  setWindowTitle(ApplicationTitle);
  setWindowIcon(ApplicationIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  FitToFont();
  const QByteArray geometry = Settings.WindowGeometry();
  if (geometry.isEmpty() || !restoreGeometry(geometry)) {
    move(DesignPosition);
    PlaceOnScreenWhenShown = true;
  }

  const QPixmap glyph = FolderGlyph();
  for (zel::TZelButtonEdit* field : {edtSource, edtTarget}) {
    field->SetTabStop(true);
    field->SetButtonGlyph(glyph);
    // Drops go to the window, which knows a catalog from other text.
    field->InnerEdit()->setAcceptDrops(false);
    connect(field->InnerEdit(), &QLineEdit::returnPressed, this, [this] {
      if (btnTarget->isEnabled()) btnTarget->click();
    });
  }
  edtLog->setAcceptDrops(false);
  edtLog->viewport()->setAcceptDrops(false);
  setAcceptDrops(true);

  OpenDialog1.Kind = TFileDialogSettings::TKind::Open;
  OpenDialog1.Filters = QStringList{CatalogFilter, AllFilesFilter};
  SaveDialog1.Kind = TFileDialogSettings::TKind::Save;
  SaveDialog1.Filters = QStringList{CatalogFilter};
  SaveDialog1.DefaultSuffix = CatalogSuffix;
  ExecuteDialog = [this](const TFileDialogSettings& settings) { return ExecuteFileDialog(settings, this); };

  edtSource->OnButtonClick = [this](QObject* sender) { edtSourceButtonClick(sender); };
  edtTarget->OnButtonClick = [this](QObject* sender) { edtTargetButtonClick(sender); };
  connect(btnTarget, &QPushButton::clicked, this, &TMainForm::btnTargetClick);
  btnTarget->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The second click of a double click on Start would be taken by Stop,
  // which stands in Start's place as soon as the first click started the run.
  if (watched == btnTarget && RunUnderWay && event->type() == QEvent::MouseButtonDblClick) return true;
  return QWidget::eventFilter(watched, event);
}

void TMainForm::FitToFont() {
  // A style sheet's font reaches the controls only when they are polished.
  ensurePolished();
  const int textHeight = fontMetrics().height();
  ScaleChildren(*this, textHeight);
  resize(ScaledSize(DesignClientSize, textHeight));
  for (QLabel* label : {lblSource, lblTarget, lblInfo}) FitToCaption(*label);

  // A caption that does not stretch with the window must still fit at its narrowest.
  QSize minimum = ScaledSize(MinimumClientSize, textHeight);
  for (const QLabel* label : {lblSource, lblTarget})
    minimum.setWidth(std::max(minimum.width(), label->geometry().right() + 1 + ScaledLength(DesignMargin, textHeight)));
  setMinimumSize(minimum);

  Anchors = TFormAnchors(size());
  Anchors.Anchor(*lblInfo, TFormAnchors::Right);
  Anchors.Anchor(*edtSource, TFormAnchors::Right);
  Anchors.Anchor(*edtTarget, TFormAnchors::Right);
  Anchors.Anchor(*edtLog, TFormAnchors::Right | TFormAnchors::Bottom);
  Anchors.Anchor(*pgbPictures, TFormAnchors::Right);
  Anchors.Anchor(*lblTotals, TFormAnchors::Right);
}

void TMainForm::ChooseSource(const std::string& path) {
  SourceName.Show(*edtSource, path);
  if (!edtTarget->Text().isEmpty()) return;
  TargetName.Show(*edtTarget, SuggestedTarget(path));
  edtTarget->InnerEdit()->setFocus(Qt::OtherFocusReason);
  edtTarget->InnerEdit()->selectAll();
}

void TMainForm::edtSourceButtonClick(QObject*) {
  RunHandler(this, [this] {
    if (const auto chosen = BrowseFile(edtSource->Text(), OpenDialog1, Settings.OpenFolder(), ExecuteDialog)) {
      Settings.SetOpenFolder(FolderOf(*chosen));
      ChooseSource(QFile::encodeName(*chosen).toStdString());
    }
  });
}

void TMainForm::edtTargetButtonClick(QObject*) {
  RunHandler(this, [this] {
    if (const auto chosen = BrowseFile(edtTarget->Text(), SaveDialog1, Settings.SaveFolder(), ExecuteDialog)) {
      Settings.SetSaveFolder(FolderOf(*chosen));
      edtTarget->SetText(*chosen);
      // The dialog has asked about replacing it already.
      ConfirmedTarget = QFile::encodeName(*chosen).toStdString();
    }
  });
}

void TMainForm::btnTargetClick() {
  if (RunUnderWay) {
    StopWanted = true;
    return;
  }
  // Disabling Start moves the focus on, into the log; it comes back after the run.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  // A run's totals stand until the next run starts; a run that fails has none.
  lblTotals->hide();
  std::optional<conversion::TConversionTotals> totals;
  StopWanted = false;
  RunHandler(this, [this, &totals] {
    const std::string source = SourceName.NameIn(*edtSource);
    const std::string target = TargetName.NameIn(*edtTarget);
    const conversion::TReplaceCheck replacing = conversion::QuestionBeforeReplacing(source, target, ConfirmedTarget);
    ConfirmedTarget.clear();
    if (!ConfirmReplacing(this, replacing.Question, replacing.Target)) return;
    TBusyGuard busy(*btnTarget);
    TProgressDisplay progress(*pgbPictures);
    {
      TEventPump pump(EventPumpIntervalMs);
      RunUnderWay = true;
      TRunningControls running(*btnTarget, *edtSource, *edtTarget, *edtLog);
      const auto done = qScopeGuard([this] { RunUnderWay = false; });
      conversion::TConversionEvents events;
      // The run's lines are UTF-8, catalog texts decoded from the code page of the locale's language.
      events.Log = [this](const std::string& line) { edtLog->appendPlainText(QString::fromUtf8(line)); };
      events.Progress = [&progress](int done, int total) { progress.Step(done, total); };
      events.StopRequested = [this, &pump] {
        pump.Pump();
        return StopWanted;
      };
      try {
        conversion::TConversionOptions options;
        options.CodePage = conversion::TCodePage(conversion::DefaultCodePageOf(conversion::EnvironmentLocaleName()));
        // The file replaced stays as TARGET~, an older one of that name going.
        options.Backup = {rt::TBackupKind::Simple, "~"};
        totals = conversion::RunConversion(source, target, events, options);
      } catch (const conversion::EConversionStopped& stopped) {
        // What the user asked for: a line in the log, no box.
        edtLog->appendPlainText(QString::fromUtf8(stopped.Message));
        return;
      }
    }
    ShowFinishedBox(this, *totals);
  });
  // In the place of the progress bar, which is gone by now.
  if (totals) ShowTotals(conversion::RunTotalsText(*totals));
  if (CloseWanted) {
    close();
    return;
  }
  if (focused && focused->isEnabled()) focused->setFocus(Qt::OtherFocusReason);
}

void TMainForm::EndBySignal() {
  CloseWanted = true;
  if (RunUnderWay) {
    StopWanted = true;
    // Only the question of a close can be open during a run; once it is
    // gone the run goes on to the stop, and the window closes after it.
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
    return;
  }
  QApplication::closeAllWindows();
}

void TMainForm::ShowTotals(const std::string& totals) {
  TotalsText = QString::fromStdString(totals);
  // From the design's height again, which an earlier, longer text may have grown.
  Anchors.Apply(size());
  FitTotals();
}

void TMainForm::FitTotals() {
  // The totals carry more than the design's place beside Start holds: they
  // wrap within it and the gap below, down to the log.
  ShowWrapped(*lblTotals, TotalsText, edtLog->geometry().top() - lblTotals->geometry().top());
}

void TMainForm::showEvent(QShowEvent* event) {
  // The frame's size is known once the window exists: the design position
  // holds where the screen holds the window there (a small screen, a large
  // font or scale factor may not).
  if (PlaceOnScreenWhenShown && screen()) {
    PlaceOnScreenWhenShown = false;
    move(PositionWithin(pos(), frameGeometry().size(), screen()->availableGeometry()));
  }
  QWidget::showEvent(event);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Anchors.Apply(event->size());
  if (!lblTotals->isHidden()) FitTotals();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (RunUnderWay) {
    // The run is still on the stack below; the window closes once it has stopped.
    event->ignore();
    if (!CloseWanted && AskStopRun(this)) CloseWanted = StopWanted = true;
    return;
  }
  Settings.SetWindowGeometry(saveGeometry());
  QWidget::closeEvent(event);
}

zel::TZelButtonEdit& TMainForm::DropField(QPoint position) const {
  return edtTarget->geometry().contains(position) ? *edtTarget : *edtSource;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!RunUnderWay && event->mimeData() && DroppedCatalog(*event->mimeData())) event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
  if (!RunUnderWay && event->mimeData() && DroppedCatalog(*event->mimeData())) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  if (RunUnderWay) return;
  const std::optional<std::string> path = event->mimeData() ? DroppedCatalog(*event->mimeData()) : std::nullopt;
  if (!path) return;
  event->acceptProposedAction();
  if (&DropField(event->position().toPoint()) == edtSource)
    ChooseSource(*path);
  else
    TargetName.Show(*edtTarget, *path);
}

}  // namespace window
