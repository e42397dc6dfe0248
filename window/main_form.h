#pragma once
// The program's one window: source and target fields, Start and the log.
// It only wires its controls to the functions that do the work.

#include <QWidget>

#include "window/field_file_name.h"
#include "window/file_dialog.h"
#include "window/form_anchors.h"
#include "window/form_settings.h"
#include "ui_main_form.h"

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
  // Shows OpenDialog1 or SaveDialog1; replaceable so the browse handlers
  // can run without a modal dialog.
  TExecuteDialog ExecuteDialog;
  // How often a run hands events over to the window (window/event_pump.h);
  // replaceable so that a test can stop a run at a picture of its choice.
  qint64 EventPumpIntervalMs;

  void edtSourceButtonClick(QObject* sender);
  void edtTargetButtonClick(QObject* sender);
  // Start; during a run the same button is Stop. The button is btnTarget
  // although it starts the run, not chooses the target: the controls keep
  // the names the form has always had.
  void btnTargetClick();
  // A run is under way; the window meanwhile takes only Stop and a close.
  bool Running() const { return RunUnderWay; }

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

  TFormAnchors Anchors{DesignClientSize};
  TFormSettings Settings;
  bool RunUnderWay = false;
  bool StopWanted = false;
  bool CloseWanted = false;
  // The target the save dialog confirmed replacing, until the next Start.
  std::string ConfirmedTarget;
  QString TotalsText;  // whole, however much the label shows
  bool PlaceOnScreenWhenShown = false;  // no place kept from an earlier run
  TFieldFileName SourceName;
  TFieldFileName TargetName;
};

}  // namespace window
