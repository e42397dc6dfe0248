#pragma once
// A conversion or a check on a thread of its own, so that the window keeps
// taking input while pictures load. Log lines, progress and the end reach
// the window as queued signals. Lines and progress are collected as they
// come and the window takes all of them at once: however many pictures
// fail, at most one report waits in the window's queue, so that the run
// never waits for the window. Stop sets the one flag that the run asks
// between pictures.

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "conversion/conversion_run.h"

class QThread;

namespace window {

struct TRunRequest {
  enum class TKind { Convert, Check };
  TKind Kind = TKind::Convert;
  std::string Source;
  std::string Target;  // unused by a check
  conversion::TConversionOptions Options;
};

// How a run ended: with totals, stopped, or failed.
struct TRunOutcome {
  std::optional<conversion::TConversionTotals> Totals;
  std::string Stopped;  // the stop's message, when Stop ended the run
  std::string Failure;  // the message of what ended it otherwise
};

// What the run's thread does: conversion::RunConversion or conversion::CheckConversion.
using TRunWork = std::function<conversion::TConversionTotals(const TRunRequest& request,
                                                             const conversion::TConversionEvents& events)>;
conversion::TConversionTotals PerformRun(const TRunRequest& request, const conversion::TConversionEvents& events);

// What the run reported since the window last asked.
struct TRunReports {
  QStringList Lines;
  std::optional<std::pair<int, int>> Progress;  // the latest step: done, total
};

class TConversionThread : public QObject {
  Q_OBJECT

public:
  explicit TConversionThread(QObject* parent = nullptr);
  // A run still under way is stopped and waited for.
  ~TConversionThread() override;

  // Starts `request` with `work` unless a run is under way.
  void Start(TRunRequest request, TRunWork work = PerformRun);
  // The run stops at its next safe point, its target left as it was.
  void RequestStop();
  bool Running() const { return Thread != nullptr; }
  // Everything reported since the last call, and ReportsReady may come again.
  TRunReports TakeReports();
  // Set when Ended has come.
  const TRunOutcome& Outcome() const { return Result; }

signals:
  // There are reports to take; not sent again until they are taken.
  void ReportsReady();
  // After the last ReportsReady; the thread is gone by now.
  void Ended();

private:
  void Work(const TRunRequest& request, const TRunWork& work);
  void Report(const std::function<void(TRunReports&)>& add);

  std::unique_ptr<QThread> Thread;
  std::atomic<bool> StopWanted{false};
  std::mutex ReportsMutex;
  TRunReports Reports;       // guarded by ReportsMutex
  bool ReportsSent = false;  // guarded by ReportsMutex
  TRunOutcome Result;
};

}  // namespace window
