#include "window/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "conversion/catalog_options.h"
#include "conversion/conversion_run.h"
#include "conversion/default_code_page.h"
#include "conversion/replace_question.h"
#include "conversion/totals_text.h"
#include "runtime/filenames.h"
#include "window/application_identity.h"
#include "window/browse_file.h"
#include "window/desktop_notification.h"
#include "window/dropped_catalog.h"
#include "window/folder_glyph.h"
#include "window/form_scale.h"
#include "window/handler_boundary.h"
#include "window/log_file.h"
#include "window/message_boxes.h"
#include "window/options_dialog.h"
#include "window/replace_question_box.h"
#include "window/run_log_lines.h"
#include "window/target_suggestion.h"
#include "window/window_language.h"
#include "window/window_placement.h"
#include "window/wrapped_label.h"

namespace window {

namespace {

constexpr const char* CatalogFilter = QT_TRANSLATE_NOOP("window", "Reelbook catalogs (*.vrb)");
constexpr const char* AllFilesFilter = QT_TRANSLATE_NOOP("window", "All files (*)");
constexpr const char* CatalogSuffix = "vrb";
constexpr const char* TextFilter = QT_TRANSLATE_NOOP("window", "Text files (*.txt)");
constexpr const char* TextSuffix = "txt";
constexpr const char* SaveLogCaption = QT_TRANSLATE_NOOP("window", "Save log…");
const QKeySequence SaveLogKey(Qt::CTRL | Qt::Key_S);
constexpr const char* CheckFinishedText = QT_TRANSLATE_NOOP("window", "Check finished");
constexpr const char* LogName = QT_TRANSLATE_NOOP("window", "Log");
constexpr const char* SourceButtonHint = QT_TRANSLATE_NOOP("window", "Choose the source catalog (Alt+Down)");
constexpr const char* TargetButtonHint = QT_TRANSLATE_NOOP("window", "Choose the target file (Alt+Down)");
// The browse buttons' width at the design font.
constexpr int FolderButtonWidth = 18;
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

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), ProcessFormats(rt::FormatSettings()) {
  setupUi(this);
  // Alt and the underlined letter of a field's caption reach the field;
  // before the captions are fitted, which measure them without the '&'.
  lblSource->setBuddy(edtSource->InnerEdit());
  lblTarget->setBuddy(edtTarget->InnerEdit());
  setWindowTitle(Tr(ApplicationTitle));
  setWindowIcon(ApplicationIcon());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  FitToFont();
  const QByteArray geometry = Settings.WindowGeometry();
  if (geometry.isEmpty() || !restoreGeometry(geometry)) {
    move(DesignPosition);
    PlaceOnScreenWhenShown = true;
  }

  // The glyph and its button grow with the font, as the text beside them does.
  const int textHeight = fontMetrics().height();
  const QPixmap glyph = FolderGlyph(textHeight);
  for (zel::TZelButtonEdit* field : {edtSource, edtTarget}) {
    field->SetTabStop(true);
    field->SetButtonGlyph(glyph);
    // As at the design font: a pixel wider than the glyph, at the least.
    field->InnerButton()->setFixedWidth(
        std::max({FolderButtonWidth, ScaledLength(FolderButtonWidth, textHeight), glyph.width() + 1}));
    // Drops go to the window, which knows a catalog from other text.
    field->InnerEdit()->setAcceptDrops(false);
  }
  edtSource->SetButtonHint(Tr(SourceButtonHint));
  edtSource->InnerButton()->setAccessibleName(Tr(SourceButtonHint));
  edtTarget->SetButtonHint(Tr(TargetButtonHint));
  edtTarget->InnerButton()->setAccessibleName(Tr(TargetButtonHint));
  edtSource->InnerEdit()->setAccessibleName(lblSource->text().remove('&'));
  edtTarget->InnerEdit()->setAccessibleName(lblTarget->text().remove('&'));
  connect(edtSource->InnerEdit(), &QLineEdit::returnPressed, this, [this] {
    SuggestTargetForTypedSource();
    if (btnTarget->isEnabled()) btnTarget->click();
  });
  connect(edtTarget->InnerEdit(), &QLineEdit::returnPressed, this, [this] {
    if (btnTarget->isEnabled()) btnTarget->click();
  });
  edtSource->InnerEdit()->installEventFilter(this);
  edtLog->setReadOnly(true);
  edtLog->setAccessibleName(Tr(LogName));
  edtLog->setAcceptDrops(false);
  edtLog->viewport()->setAcceptDrops(false);
  edtLog->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edtLog, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
    std::unique_ptr<QMenu> menu(edtLog->createStandardContextMenu(position));
    menu->addSeparator();
    QAction* save = menu->addAction(Tr(SaveLogCaption), this, &TMainForm::SaveLog);
    save->setShortcut(SaveLogKey);
    save->setEnabled(!edtLog->document()->isEmpty());
    menu->exec(edtLog->viewport()->mapToGlobal(position));
  });
  setAcceptDrops(true);

  OpenDialog1.Kind = TFileDialogSettings::TKind::Open;
  OpenDialog1.Filters = QStringList{Tr(CatalogFilter), Tr(AllFilesFilter)};
  SaveDialog1.Kind = TFileDialogSettings::TKind::Save;
  SaveDialog1.Filters = QStringList{Tr(CatalogFilter)};
  SaveDialog1.DefaultSuffix = CatalogSuffix;
  LogDialog.Kind = TFileDialogSettings::TKind::Save;
  LogDialog.Filters = QStringList{Tr(TextFilter), Tr(AllFilesFilter)};
  LogDialog.DefaultSuffix = TextSuffix;
  ExecuteDialog = [this](const TFileDialogSettings& settings) { return ExecuteFileDialog(settings, this); };

  edtSource->OnButtonClick = [this](QObject* sender) { edtSourceButtonClick(sender); };
  edtTarget->OnButtonClick = [this](QObject* sender) { edtTargetButtonClick(sender); };
  connect(btnTarget, &QPushButton::clicked, this, &TMainForm::btnTargetClick);
  connect(btnCheck, &QPushButton::clicked, this, &TMainForm::btnCheckClick);
  connect(btnOptions, &QPushButton::clicked, this, &TMainForm::btnOptionsClick);
  Notify = SendDesktopNotification;
  ExecuteOptions = [this](conversion::TCatalogOptions& options) {
    const std::string environment = conversion::EnvironmentLocaleName();
    TOptionsDialog dialog(options, QString::fromStdString(conversion::DefaultCodePageOf(environment)),
                          QString::fromStdString(environment), InstalledLocales(), this);
    if (dialog.exec() != QDialog::Accepted) return false;
    options = dialog.Options();
    return true;
  };
  for (QPushButton* button : {btnTarget, btnCheck, btnOptions}) button->installEventFilter(this);

  // Between the run's thread and the window only queued signals pass.
  connect(&Run, &TConversionThread::ReportsReady, this, &TMainForm::ShowReports, Qt::QueuedConnection);
  connect(&Run, &TConversionThread::Ended, this, &TMainForm::RunFinished, Qt::QueuedConnection);

  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
    if (Running()) Run.RequestStop();
  });
  // Spelled out: the platform's standard keys may be none.
  for (const QKeySequence& quit : {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)})
    connect(new QShortcut(quit, this), &QShortcut::activated, this, &QWidget::close);
  connect(new QShortcut(SaveLogKey, this), &QShortcut::activated, this, &TMainForm::SaveLog);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtSource->InnerEdit()) {
    if (event->type() == QEvent::FocusOut) SuggestTargetForTypedSource();
    return QWidget::eventFilter(watched, event);
  }
  // The second click of a double click on Start would be taken by Stop,
  // which stands in Start's place as soon as the first click started the run.
  if (watched == btnTarget && Running() && event->type() == QEvent::MouseButtonDblClick) return true;
  // Enter presses the focused button, as Space does.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      if (button->isEnabled()) button->click();
      return true;
    }
  }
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
  Anchors.Anchor(*btnCheck, TFormAnchors::RightOnly);
  Anchors.Anchor(*btnOptions, TFormAnchors::RightOnly);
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

void TMainForm::SuggestTargetForTypedSource() {
  if (edtSource->Text().isEmpty() || !edtTarget->Text().isEmpty() || !edtTarget->Enabled()) return;
  TargetName.Show(*edtTarget, SuggestedTarget(SourceName.NameIn(*edtSource)));
  edtTarget->InnerEdit()->selectAll();
}

void TMainForm::btnTargetClick() {
  if (Running()) {
    Run.RequestStop();
    return;
  }
  StartRun(TRunRequest::TKind::Convert);
}

void TMainForm::btnCheckClick() {
  if (!Running()) StartRun(TRunRequest::TKind::Check);
}

void TMainForm::StartRun(TRunRequest::TKind kind) {
  RunHandler(this, [this, kind] {
    TRunRequest request;
    request.Kind = kind;
    request.Source = SourceName.NameIn(*edtSource);
    if (kind == TRunRequest::TKind::Convert) {
      request.Target = TargetName.NameIn(*edtTarget);
      // What stands against the target is settled before anything is loaded:
      // a target that cannot be written, then the question before one is replaced.
      conversion::CheckConversionTarget(request.Source, request.Target);
      const conversion::TReplaceCheck replacing =
          conversion::QuestionBeforeReplacing(request.Source, request.Target, ConfirmedTarget);
      ConfirmedTarget.clear();
      if (!ConfirmReplacing(this, replacing.Question, replacing.Target)) return;
    }
    const conversion::TCatalogOptions given = OptionsFor(request.Source);
    // A folder that is gone or an unknown code page is refused as vrb-import refuses it.
    const std::optional<rt::TFormatSettings> formats = conversion::FormatSettingsOf(given);
    request.Options = conversion::ConversionOptionsOf(given, conversion::EnvironmentLocaleName());
    // The file replaced stays as TARGET~, an older one of that name going.
    request.Options.Backup = {rt::TBackupKind::Simple, "~"};
    // Kept for the catalog once a run has used them.
    if (PendingOptions) {
      Settings.SetCatalogOptions(rt::ResolvedFileName(request.Source), *PendingOptions);
      PendingOptions.reset();
    }
    // Read by the run's thread, which starts after this.
    rt::UseFormatSettings(formats.value_or(ProcessFormats));
    BeginRun(std::move(request), QString::fromStdString(conversion::CatalogOptionsLine(given)));
  });
}

conversion::TCatalogOptions TMainForm::OptionsFor(const std::string& source) const {
  if (PendingOptions) return *PendingOptions;
  return Settings.CatalogOptions(rt::ResolvedFileName(source));
}

void TMainForm::SetGivenOptions(const conversion::TCatalogOptions& options) { PendingOptions = options; }

void TMainForm::btnOptionsClick() {
  RunHandler(this, [this] {
    const std::string source = SourceName.NameIn(*edtSource);
    conversion::TCatalogOptions options =
        source.empty() ? PendingOptions.value_or(conversion::TCatalogOptions{}) : OptionsFor(source);
    if (!ExecuteOptions(options)) return;
    if (source.empty()) {
      PendingOptions = options;
      return;
    }
    Settings.SetCatalogOptions(rt::ResolvedFileName(source), options);
    PendingOptions.reset();
  });
}

void TMainForm::BeginRun(TRunRequest request, const QString& optionsLine) {
  RunKind = request.Kind;
  RunClock.start();
  FocusBeforeRun = QApplication::focusWidget();
  // A run's totals stand until the next run starts; a run that fails has none.
  lblTotals->hide();
  Busy.emplace(*btnTarget);
  Progress.emplace(*pgbPictures);
  RunningState.emplace(*btnTarget, *edtSource, *edtTarget, *btnCheck, *btnOptions);
  edtLog->appendPlainText(
      RunStartLine(request.Kind, QDateTime::currentDateTime(), QFile::decodeName(request.Source.c_str())));
  if (!optionsLine.isEmpty()) edtLog->appendPlainText(optionsLine);
  Run.Start(std::move(request), RunWork);
}

void TMainForm::ShowReports() {
  const TRunReports reports = Run.TakeReports();
  // One paragraph per line, in one go: a line at a time costs the window a layout each.
  if (!reports.Lines.isEmpty()) edtLog->appendPlainText(reports.Lines.join('\n'));
  if (reports.Progress && Progress) Progress->Step(reports.Progress->first, reports.Progress->second);
}

void TMainForm::RunFinished() {
  // The question of a close decides first; the end is taken once it is answered.
  if (Asking) {
    EndWhileAsking = true;
    return;
  }
  ShowReports();
  const TRunOutcome outcome = Run.Outcome();
  // Before any box: one that opens makes the window active again.
  if (RunClock.elapsed() > NotifyAfterMs && !isActiveWindow()) {
    if (!outcome.Stopped.empty())
      Notify(Tr(ApplicationTitle), QString::fromUtf8(outcome.Stopped));
    else if (!outcome.Failure.empty())
      Notify(Tr(ApplicationTitle), QString::fromLocal8Bit(conversion::ErrorBoxText(outcome.Failure)));
    else if (outcome.Totals)
      Notify(RunKind == TRunRequest::TKind::Check ? Tr(CheckFinishedText)
                                                  : QString(rt::Translated(conversion::ConversionFinishedText)),
             QString::fromStdString(conversion::RunTotalsText(*outcome.Totals)));
  }
  RunningState.reset();
  if (!outcome.Stopped.empty()) {
    // What the user asked for: a line in the log, no box.
    edtLog->appendPlainText(QString::fromUtf8(outcome.Stopped));
  } else if (outcome.Totals && RunKind == TRunRequest::TKind::Check) {
    edtLog->appendPlainText(QString::fromStdString(conversion::CheckTotalsText(*outcome.Totals)));
  } else if (outcome.Totals) {
    ShowFinishedBox(this, *outcome.Totals);
  }
  Busy.reset();
  Progress.reset();
  if (!outcome.Failure.empty()) ShowErrorBox(this, outcome.Failure);
  // In the place of the progress bar, which is gone by now.
  if (outcome.Totals) ShowTotals(conversion::RunTotalsText(*outcome.Totals));
  emit RunEnded();
  if (CloseWanted) {
    close();
    return;
  }
  if (FocusBeforeRun && FocusBeforeRun->isEnabled()) FocusBeforeRun->setFocus(Qt::OtherFocusReason);
}

void TMainForm::SaveLog() {
  RunHandler(this, [this] {
    const std::optional<QString> chosen = ExecuteDialog(LogDialog);
    if (!chosen) return;
    LogDialog.InitialDir = FolderOf(*chosen);
    SaveLogText(*chosen, edtLog->toPlainText());
  });
}

void TMainForm::EndBySignal() {
  CloseWanted = true;
  if (Running()) {
    Run.RequestStop();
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
  if (Running() || Asking) {
    // The window closes once the run has stopped.
    event->ignore();
    if (CloseWanted || Asking) return;
    Asking = true;
    const bool stop = AskStopRun(this);
    Asking = false;
    if (stop || CloseWanted) {
      CloseWanted = true;
      Run.RequestStop();
    }
    if (std::exchange(EndWhileAsking, false)) RunFinished();
    return;
  }
  Settings.SetWindowGeometry(saveGeometry());
  QWidget::closeEvent(event);
}

zel::TZelButtonEdit& TMainForm::DropField(QPoint position) const {
  return edtTarget->geometry().contains(position) ? *edtTarget : *edtSource;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!Running() && event->mimeData() && DroppedCatalog(*event->mimeData())) event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
  if (!Running() && event->mimeData() && DroppedCatalog(*event->mimeData())) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  if (Running()) return;
  const std::optional<std::string> path = event->mimeData() ? DroppedCatalog(*event->mimeData()) : std::nullopt;
  if (!path) return;
  event->acceptProposedAction();
  if (&DropField(event->position().toPoint()) == edtSource)
    ChooseSource(*path);
  else
    TargetName.Show(*edtTarget, *path);
}

}  // namespace window
