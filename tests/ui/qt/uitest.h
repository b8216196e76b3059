// Shared pieces of the window's tests: the test main that runs every test
// under the application object with a private home folder, a watcher that
// deals with modal boxes while the code under test waits in them, and a
// reader for the few facts of a written maze file that the tests check.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tapplication.h"

// A home and configuration folder of the test's own, set before the
// application object exists, so that whatever the toolkit would read or
// write there can be seen and nothing reaches the real home. It holds the
// toolkit's settings file with custom colours that another program left,
// which the application must neither load nor change.
class TestHome {
public:
    static constexpr QRgb LeftCustomColour = 0xFF123456u;

    TestHome() {
        QDir(dir_.path()).mkpath(QStringLiteral("config"));
        qputenv("HOME", dir_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", ConfigPath().toLocal8Bit());
        QFile left(LeftSettingsFile());
        if (left.open(QIODevice::WriteOnly))
            left.write("[Qt]\ncustomColors\\0=" + QByteArray::number(LeftCustomColour) + "\n");
        instance_ = this;
    }
    QString Path() const { return dir_.path(); }
    QString ConfigPath() const { return dir_.path() + QStringLiteral("/config"); }
    QString LeftSettingsFile() const { return ConfigPath() + QStringLiteral("/QtProject.conf"); }
    static TestHome& Instance() { return *instance_; }

private:
    QTemporaryDir dir_;
    static inline TestHome* instance_ = nullptr;
};

#define MAZE_UI_TEST_MAIN(TestObject)                         \
    int main(int argc, char** argv) {                         \
        TestHome home;                                        \
        TApplication application(argc, argv);                 \
        TestObject test;                                      \
        QTEST_SET_MAIN_SOURCE_PATH                            \
        return QTest::qExec(&test, argc, argv);               \
    }

// What a modal box showed when it opened.
struct SeenBox {
    QString className;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QRect frame;
};

// Polls for a newly opened modal widget, notes what it shows and hands it to
// the handler, which closes it. A modal widget still open 5 s after it was
// handed over is closed by force and counted as stuck, so a test that fails
// to close a box fails instead of hanging.
class ModalWatcher : public QObject {
public:
    using Handler = std::function<void(QWidget*)>;

    explicit ModalWatcher(Handler handler) : handler_(std::move(handler)) {
        connect(&timer_, &QTimer::timeout, this, &ModalWatcher::Poll);
        timer_.start(10);
    }

    QList<SeenBox> seen;
    int stuck = 0;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (modal == current_) {
            if (since_.elapsed() > 5000) {
                ++stuck;
                modal->close();
            }
            return;
        }
        current_ = modal;
        since_.start();
        SeenBox box;
        box.className = QString::fromLatin1(modal->metaObject()->className());
        box.title = modal->windowTitle();
        box.frame = modal->frameGeometry();
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            box.text = message->text();
            box.icon = message->icon();
            for (QAbstractButton* button : message->buttons()) box.buttons << message->standardButton(button);
        }
        seen << box;
        handler_(modal);
    }

    Handler handler_;
    QTimer timer_;
    QPointer<QWidget> current_;
    QElapsedTimer since_;
};

// Presses a key in the modal widget.
inline ModalWatcher::Handler PressKey(Qt::Key key) {
    return [key](QWidget* modal) { QTest::keyClick(modal, key); };
}

// The picture size in units and the pen colour of a maze file, read by
// walking its records; nothing when the file is not laid out as expected.
struct MazeFileFacts {
    int width = 0;
    int height = 0;
    std::uint32_t penColour = 0;
    friend bool operator==(const MazeFileFacts&, const MazeFileFacts&) = default;
};

inline std::optional<MazeFileFacts> ReadMazeFileFacts(const QByteArray& bytes) {
    const auto u16 = [&](qsizetype at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const qsizetype placeable = 22;
    const qsizetype header = 18;
    if (bytes.size() < placeable + header || u16(0) != 0xCDD7 || u16(2) != 0x9AC6) return std::nullopt;
    MazeFileFacts facts;
    bool sawExtent = false;
    bool sawPen = false;
    for (qsizetype at = placeable + header; at + 6 <= bytes.size();) {
        const qsizetype words = static_cast<qsizetype>(u16(at) | u16(at + 2) << 16);
        const unsigned function = u16(at + 4);
        if (words < 3 || at + 2 * words > bytes.size()) return std::nullopt;
        if (function == 0x020C) {  // META_SETWINDOWEXT: height, width
            facts.height = static_cast<int>(u16(at + 6));
            facts.width = static_cast<int>(u16(at + 8));
            sawExtent = true;
        } else if (function == 0x02FA) {  // META_CREATEPENINDIRECT: style, width x, y, colour
            facts.penColour = u16(at + 12) | u16(at + 14) << 16;
            sawPen = true;
        } else if (function == 0) {
            break;
        }
        at += 2 * words;
    }
    if (!sawExtent || !sawPen) return std::nullopt;
    return facts;
}
