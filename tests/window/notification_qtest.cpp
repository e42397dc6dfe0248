// The desktop note at the end of a long run while the window is not in
// front: sent to the freedesktop notification service, here a fake one on
// a session bus of the test's own; not sent for a window in front or a
// short run; nothing goes wrong where no service is.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "support/movie_bytes.h"
#include "support/temp_folder.h"
#include "window/desktop_notification.h"
#include "window/first_start.h"
#include "window/form_run.h"
#include "window/main_form.h"
#include "window/modal_box.h"

// Takes the calls a notification server would.
class TFakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
  QStringList Received;  // "application|icon|summary|body|timeout"

public slots:
  uint Notify(const QString& application, uint, const QString& icon, const QString& summary, const QString& body,
              const QStringList&, const QVariantMap&, int timeout) {
    Received << QStringList{application, icon, summary, body, QString::number(timeout)}.join('|');
    return uint(Received.size());
  }
};

class TNotificationTest : public QObject {
  Q_OBJECT

  QProcess Bus;
  TFakeNotifications Fake;

  // Converts a one-movie catalog with `form` and waits for the end.
  void Convert(window::TMainForm& form, support::TTempFolder& folder) {
    support::TMovieFixture movie;
    movie.Number = 1;
    movie.Picture = "gone.jpg";
    folder.Write("source.vrb", support::Catalog41({movie}));
    form.edtSource->SetText(QString::fromStdString(folder / "source.vrb"));
    form.edtTarget->SetText(QString::fromStdString(folder / "target.vrb"));
    support::TModalBoxCloser closer([](QMessageBox&) {});
    QVERIFY(support::ClickAndWait(form, form.btnTarget));
  }

private slots:
  void initTestCase() {
    support::StartAsOnFirstRun();
    Bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!Bus.waitForStarted(5000)) QSKIP("dbus-daemon cannot be started (package dbus-daemon)");
    QVERIFY(Bus.waitForReadyRead(5000));
    const QString address = QString::fromLocal8Bit(Bus.readLine()).trimmed();
    // Before the program's first use of the session bus, which reads it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
    QDBusConnection server = QDBusConnection::connectToBus(address, "fake-notifications");
    QVERIFY(server.isConnected());
    QVERIFY(server.registerObject(window::NotificationPath, &Fake, QDBusConnection::ExportAllSlots));
  }
  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus("fake-notifications");
    Bus.terminate();
    Bus.waitForFinished(5000);
  }

  void Notifies_data() {
    QTest::addColumn<bool>("service");  // the server is on the bus
    QTest::addColumn<bool>("inFront");
    QTest::addColumn<qint64>("afterMs");
    QTest::addColumn<bool>("sent");
    QTest::newRow("long run, window behind") << true << false << qint64(0) << true;
    QTest::newRow("long run, window in front") << true << true << qint64(0) << false;
    QTest::newRow("short run, window behind") << true << false << qint64(60000) << false;
    QTest::newRow("no server") << false << false << qint64(0) << false;
  }
  void Notifies() {
    QFETCH(bool, service);
    QFETCH(bool, inFront);
    QFETCH(qint64, afterMs);
    QFETCH(bool, sent);
    QDBusConnection server("fake-notifications");
    if (service)
      QVERIFY(server.registerService(window::NotificationService));
    else
      server.unregisterService(window::NotificationService);
    Fake.Received.clear();

    support::TTempFolder folder;
    window::TMainForm form;
    form.NotifyAfterMs = afterMs;
    form.show();
    QWidget other;
    if (!inFront) {
      other.show();
      other.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&other));
    } else {
      QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    Convert(form, folder);
    // The call goes out without waiting; the server takes it on this thread.
    const QString expected =
        "import_images|import_images|Conversion finished successfully|0 pictures stored, 1 failed|-1";
    if (sent) {
      QTRY_COMPARE(Fake.Received, QStringList{expected});
    } else {
      QTest::qWait(200);
      QVERIFY(Fake.Received.isEmpty());
    }
  }
};

QTEST_MAIN(TNotificationTest)
#include "notification_qtest.moc"
