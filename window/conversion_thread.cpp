/*
 * Start hands the request and the work to a new thread that runs Work, whose callbacks collect
 * into Reports under the mutex until TakeReports empties them. Result is written by that thread
 * without a lock, so it is to be read after Ended, which comes once the thread has been joined. A
 * non-null Thread is what counts as a run under way.
 */
#include "window/conversion_thread.h"

#include <QThread>

#include "conversion/failure_text.h"

namespace window {

conversion::TConversionTotals PerformRun(const TRunRequest& request, const conversion::TConversionEvents& events) {
  if (request.Kind == TRunRequest::TKind::Check)
    return conversion::CheckConversion(request.Source, events, request.Options);
  return conversion::RunConversion(request.Source, request.Target, events, request.Options);
}

TConversionThread::TConversionThread(QObject* parent) : QObject(parent) {}

TConversionThread::~TConversionThread() {
  // The thread uses this object's members, so it must have ended before they are destroyed.
  if (!Thread) return;
  RequestStop();
  Thread->wait();
}

void TConversionThread::Start(TRunRequest request, TRunWork work) {
  if (Thread) return;
  StopWanted = false;
  Result = {};
  Reports = {};
  ReportsSent = false;
  Thread.reset(QThread::create([this, request = std::move(request), work = std::move(work)] { Work(request, work); }));
  // Queued: the window hears of the end on its own thread, after every report.
  connect(
      Thread.get(), &QThread::finished, this,
      [this] {
        // The finished signal is emitted while the thread is still winding up, and a QThread may
        // be destroyed only once it has ended.
        Thread->wait();
        // Cleared before Ended, so that Running is false and Start is accepted again by then.
        Thread.reset();
        emit Ended();
      },
      Qt::QueuedConnection);
  Thread->start();
}

void TConversionThread::RequestStop() { StopWanted = true; }

TRunReports TConversionThread::TakeReports() {
  const std::lock_guard lock(ReportsMutex);
  ReportsSent = false;
  return std::exchange(Reports, {});
}

void TConversionThread::Report(const std::function<void(TRunReports&)>& add) {
  const std::lock_guard lock(ReportsMutex);
  add(Reports);
  // Only the first report after a take emits: three lines in a row send one signal, and the next
  // take returns all three.
  if (!std::exchange(ReportsSent, true)) emit ReportsReady();
}

void TConversionThread::Work(const TRunRequest& request, const TRunWork& work) {
  conversion::TConversionEvents events;
  events.Log = [this](const std::string& line) { Report([&](TRunReports& r) { r.Lines << QString::fromUtf8(line); }); };
  events.Progress = [this](int done, int total) { Report([&](TRunReports& r) { r.Progress = {done, total}; }); };
  events.StopRequested = [this] { return StopWanted.load(); };
  // No exception may leave the thread's function, so a stop and a failure each become a text in
  // Result.
  try {
    Result.Totals = work(request, events);
  } catch (const conversion::EConversionStopped& stopped) {
    Result.Stopped = stopped.Message;
  } catch (...) {
    Result.Failure = conversion::CurrentFailureText();
  }
}

}  // namespace window
