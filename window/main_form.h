#pragma once
// The program's one window: source and target fields, Start and the log.
// It only wires its controls to the functions that do the work.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "conversion/catalog_options.h"
#include "runtime/locale_settings.h"
#include "ui_main_form.h"
#include "window/busy_guard.h"
#include "window/conversion_thread.h"
#include "window/field_file_name.h"
#include "window/file_dialog.h"
#include "window/form_anchors.h"
#include "window/form_settings.h"
#include "window/progress_display.h"
#include "window/running_controls.h"

namespace window {

class TMainForm : public QWidget, public Ui::TMainForm {
  Q_OBJECT

public:
  // At the design font; another font scales them (window/form_scale.h).
  static constexpr QSize DesignClientSize{345, 296};
  // 300 x 196 outside, less the 8 x 29 of frame and title bar at the design size.
  static constexpr QSize MinimumClientSize{292, 167};
  static constexpr QPoint DesignPosition{471, 334};

  explicit TMainForm(QWidget* parent = nullptr);

  TFileDialogSettings OpenDialog1;
  TFileDialogSettings SaveDialog1;
  // Where the log is saved (a text file).
  TFileDialogSettings LogDialog;
  // Shows OpenDialog1, SaveDialog1 or LogDialog; replaceable so the
  // handlers can run without a modal dialog.
  TExecuteDialog ExecuteDialog;
  // Shows the options of a catalog for the user to change; true when they
  // were confirmed. Replaceable so that a test needs no modal dialog.
  std::function<bool(conversion::TCatalogOptions& options)> ExecuteOptions;
  // Tells the desktop that a run ended (window/desktop_notification.h),
  // when it took longer than NotifyAfterMs and the window is not active;
  // replaceable so that a test can see what is sent.
  std::function<void(const QString& summary, const QString& body)> Notify;
  qint64 NotifyAfterMs = 10000;
  // What a run does on its thread; replaceable so that a test can hold a
  // run at a picture of its choice.
  TRunWork RunWork = PerformRun;

  void edtSourceButtonClick(QObject* sender);
  void edtTargetButtonClick(QObject* sender);
  // Start; during a run the same button is Stop. The button is btnTarget
  // although it starts the run, not chooses the target: the controls keep
  // the names the form has always had.
  void btnTargetClick();
  // What a conversion would report, in the log, with nothing written.
  void btnCheckClick();
  // The options of the source in the field, kept for it once confirmed.
  void btnOptionsClick();
  // Options given on the command line: they hold for the next run, and are
  // then kept for its source.
  void SetGivenOptions(const conversion::TCatalogOptions& options);
  // Asks for a file and writes the log's text to it, as UTF-8.
  void SaveLog();
  // A run is under way, on a thread of its own; the window meanwhile takes
  // only Stop (the button, Escape) and a close. It lasts until the window
  // has taken the run's end, which comes a moment after its thread stops.
  bool Running() const { return Run.Running() || RunningState.has_value(); }

  // A source chosen by the user (dialog, drop, command line), as the
  // system's bytes. An empty target is then suggested beside it, selected,
  // with the focus, so that typing replaces it.
  void ChooseSource(const std::string& path);

  // A signal that ends a program came (a logout, kill, Ctrl+C in the
  // terminal that started it): a run stops as Stop stops it, and the window
  // then closes without asking, with any box or dialog it has open.
  void EndBySignal();

  // A run's totals, beside Start, until the next run starts.
  void ShowTotals(const std::string& totals);

signals:
  // A run has ended and its box, if any, is closed.
  void RunEnded();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // Scales the design to the window's font and lets every caption fit.
  void FitToFont();
  // Lets the totals shown fit the label's place at its current width.
  void FitTotals();
  // The field a drop at `position` (in the window) fills.
  zel::TZelButtonEdit& DropField(QPoint position) const;
  // A typed source gets the target suggested beside it when the target is empty.
  void SuggestTargetForTypedSource();

  // Start and Check: refusals first, then the run on its thread.
  void StartRun(TRunRequest::TKind kind);
  // The options that hold for `source`: pending ones, else those kept for it.
  conversion::TCatalogOptions OptionsFor(const std::string& source) const;
  // `optionsLine`: the options the run uses beyond the defaults, or empty.
  void BeginRun(TRunRequest request, const QString& optionsLine);
  void ShowReports();
  void RunFinished();

  TFormAnchors Anchors{DesignClientSize};
  TFormSettings Settings;
  TConversionThread Run;
  // Options not yet kept for any catalog: given on the command line, or
  // chosen while the source field was empty.
  std::optional<conversion::TCatalogOptions> PendingOptions;
  // The process's own conventions for dates and numbers, for the runs whose
  // catalog names no locale.
  rt::TFormatSettings ProcessFormats;
  TRunRequest::TKind RunKind = TRunRequest::TKind::Convert;
  // The window's state while a run is under way.
  std::optional<TBusyGuard> Busy;
  std::optional<TProgressDisplay> Progress;
  std::optional<TRunningControls> RunningState;
  QPointer<QWidget> FocusBeforeRun;  // disabling Start moved it on
  QElapsedTimer RunClock;
  bool Asking = false;          // the question of a close is open
  bool EndWhileAsking = false;  // the run ended meanwhile
  bool CloseWanted = false;
  // The target the save dialog confirmed replacing, until the next Start.
  std::string ConfirmedTarget;
  QString TotalsText;                   // whole, however much the label shows
  bool PlaceOnScreenWhenShown = false;  // no place kept from an earlier run
  TFieldFileName SourceName;
  TFieldFileName TargetName;
};

}  // namespace window
