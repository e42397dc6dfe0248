#pragma once
// The program's message boxes, all modal.

#include <string>

#include "conversion/conversion_run.h"

class QWidget;

namespace window {

// Added to the totals when pictures failed.
inline constexpr const char* FailuresListedText = "; the log lists them";

// The finished box's second line: "2 pictures stored, 1 failed; the log lists them",
// and when a file was replaced, BackupKeptText of its backup.
std::string FinishedTotalsText(const conversion::TConversionTotals& totals);

// "\nThe replaced file was kept as \"%s\"."
std::string BackupKeptText(const std::string& backup);

// "Conversion finished successfully" with the run's totals below, caption
// "Information", one OK button that Enter and Escape both close; centred on
// the parent's screen. The warning icon when the run lost anything (a
// picture, values, the movies after damage in the source), else the
// information icon.
void ShowFinishedBox(QWidget* parent, const conversion::TConversionTotals& totals);

// A failure's message, titled with the program's title.
void ShowErrorBox(QWidget* parent, const std::string& message);

// Asked when the window is closed during a run; true to stop the run.
// No, the default, and Escape keep it going.
bool AskStopRun(QWidget* parent);

}  // namespace window
