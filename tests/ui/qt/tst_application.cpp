// The application object: title, icon, the two message boxes and the error
// box for exceptions that escape event code.
#include <set>
#include <stdexcept>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "mainicon.h"
#include "maze/errors.h"
#include "maze/platform.h"
#include "messagebox.h"
#include "uitest.h"
#include "qtrules.h"
#include "windowrules.h"

namespace {

// Throws from its event handler, as a handler of ours might.
class Thrower : public QObject {
public:
    // The event type picks the failure. QEvent::User throws a std::runtime_error; the next number
    // throws a plain int, which no handler for std::exception can catch. Other types go on to
    // QObject, so ordinary events still work.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("event failed");
        if (e->type() == QEvent::Type(QEvent::User + 1)) throw 42;
        return QObject::event(e);
    }
};

// A receiver whose handler throws, connected as the window connects its own.
class Receiver : public QObject {
    Q_OBJECT

signals:
    // Carries no argument, so the sender that Handler receives has to be supplied by the
    // connection, not by the emission.
    void Fire();

public:
    // Stores the sender before throwing; after the throw the stored pointer is the only trace that
    // the handler was entered and with what.
    void Handler(QObject* Sender) {
        sender_ = Sender;
        throw maze::EFCreateError("/nowhere/20240203160506_01.wmf");
    }
    QObject* sender_ = nullptr;
};

}  // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data exists. Message boxes are modal and hold up the call that opens them, so a ModalWatcher
// has to be alive before that call; the test reads what it saw afterwards.
class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutable() {
        QCOMPARE(qApp->applicationName(), QStringLiteral("tst_application"));
        // The cast is unchecked: it relies on the test's main having created a TApplication, not a
        // bare QApplication.
        QCOMPARE(static_cast<TApplication*>(qApp)->Title(),
                 QString::fromStdString(ApplicationTitle()));
    }

    void readScreenDevice() {
        const maze::ReferenceDevice none = ReadScreenDevice(nullptr);
        // With no screen the fallback is 96 pixels per inch both ways: 508 mm is 20 inches for
        // 1920 pixels, 381 mm is 15 inches for 1440.
        QCOMPARE((QList<int>{none.horzSizeMm, none.vertSizeMm, none.horzRes, none.vertRes}),
                 (QList<int>{508, 381, 1920, 1440}));
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const maze::ReferenceDevice read = ReadScreenDevice(screen);
        // QScreen::size() is in device-independent pixels. At a ratio of 1.5, 1280 x 720 becomes
        // 1920 x 1080; QSizeF keeps fractions until the final rounding.
        const QSize pixels = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
        const maze::ReferenceDevice expected = MakeReferenceDevice(
            qRound(screen->physicalSize().width()), qRound(screen->physicalSize().height()), pixels.width(),
            pixels.height());
        QCOMPARE((QList<int>{read.horzSizeMm, read.vertSizeMm, read.horzRes, read.vertRes}),
                 (QList<int>{expected.horzSizeMm, expected.vertSizeMm, expected.horzRes, expected.vertRes}));
    }

    void iconImages_data() {
        QTest::addColumn<int>("side");
        QTest::newRow("32 x 32") << 32;
        QTest::newRow("16 x 16") << 16;
    }
    void iconImages() {
        QFETCH(int, side);
        const QIcon icon = LoadMainIcon();
        // Checked before drawing, because QIcon would scale the larger image down and hide that
        // the 16 x 16 one is absent.
        QVERIFY(icon.availableSizes().contains(QSize(side, side)));
        QCOMPARE(qApp->windowIcon().availableSizes(), icon.availableSizes());
        const QImage image = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(side, side));
        // Alpha is part of a QRgb, so a transparent pixel counts as one of the 16 colours too.
        std::set<QRgb> colours;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() <= 16, "more than 16 colours");
        // A plain window: transparent corners, a dark title bar, a light client area.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(side - 1, side - 1)), 0);
        // Samples the middle column at a quarter and at three quarters of the height: (16, 8) and
        // (16, 24) for side 32.
        const QColor title = image.pixelColor(side / 2, side / 4);
        const QColor client = image.pixelColor(side / 2, side * 3 / 4);
        QCOMPARE(title.alpha(), 255);
        QVERIFY(title.lightness() < 100);
        QVERIFY(client.lightness() > 200);
    }

    void boxes_data() {
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("closeKey");
        QTest::newRow("message, Enter") << false << int(Qt::Key_Return);
        QTest::newRow("message, Esc") << false << int(Qt::Key_Escape);
        QTest::newRow("error, Enter") << true << int(Qt::Key_Return);
        QTest::newRow("error, Esc") << true << int(Qt::Key_Escape);
    }
    void boxes() {
        QFETCH(bool, error);
        QFETCH(int, closeKey);
        ModalWatcher watcher(PressKey(Qt::Key(closeKey)));
        if (error)
            ShowErrorBox(QStringLiteral("失敗"));
        else
            ShowMessage(QStringLiteral("作成しました。"));
        QCOMPARE(watcher.stuck, 0);
        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& box = watcher.seen.front();
        QCOMPARE(box.title, qApp->applicationName());
        QCOMPARE(box.text, error ? QStringLiteral("失敗") : QStringLiteral("作成しました。"));
        QCOMPARE(box.icon, error ? QMessageBox::Critical : QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // The distance adds both axes, so it leaves room for one pixel of integer rounding in each
        // direction.
        QVERIFY2((box.frame.center() - screenCentre).manhattanLength() <= 2, "box not centred on the screen");
    }

    void exceptionFromEventShown_data() {
        QTest::addColumn<int>("eventType");
        QTest::addColumn<QString>("text");
        // The box closes the exception's text with a full stop: "event failed" is shown as "event
        // failed."
        QTest::newRow("standard exception") << int(QEvent::User) << "event failed.";
        QTest::newRow("anything else") << int(QEvent::User + 1) << "Unknown error.";
    }
    void exceptionFromEventShown() {
        QFETCH(int, eventType);
        QFETCH(QString, text);
        Thrower thrower;
        ModalWatcher watcher(PressKey(Qt::Key_Return));
        QEvent event(static_cast<QEvent::Type>(eventType));
        // The event counts as not handled when its handler throws, and the exception does not
        // reach this caller.
        QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.front().text, text);
        QCOMPARE(watcher.seen.front().icon, QMessageBox::Critical);
        QCOMPARE(watcher.seen.front().title, qApp->applicationName());
    }

    void exceptionFromHandlerStopsAtConnection() {
        Receiver receiver;
        // The same object is sender and receiver here.
        ConnectHandler(&receiver, &Receiver::Fire, &receiver, &Receiver::Handler);
        ModalWatcher watcher(PressKey(Qt::Key_Return));
        // The emission returns normally: the error ends in the box.
        emit receiver.Fire();
        QCOMPARE(receiver.sender_, &receiver);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.front().text,
                 QStringLiteral("ファイル /nowhere/20240203160506_01.wmf を作成できません."));
        QCOMPARE(watcher.seen.front().icon, QMessageBox::Critical);
    }
};

// The moc output is included after this because a Q_OBJECT class is defined in a source file, not
// in a header.
MAZE_UI_TEST_MAIN(TestApplication)
#include "tst_application.moc"
