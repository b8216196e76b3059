// Shared pieces of the window's tests: the test main that runs every test
// under the application object with a private home folder, a watcher that
// deals with modal boxes while the code under test waits in them, and
// the few facts of a written maze file that the tests check.
#pragma once

#include <cstddef>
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
#include "wmf_reader.h"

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

// The picture size in units and the pen colour of a maze file, read by the
// shared metafile reader; nothing when the file breaks the format or draws
// with no pen.
struct MazeFileFacts {
    int width = 0;
    int height = 0;
    std::uint32_t penColour = 0;
    friend bool operator==(const MazeFileFacts&, const MazeFileFacts&) = default;
};

inline std::optional<MazeFileFacts> ReadMazeFileFacts(const QByteArray& bytes) {
    try {
        const test::WmfFile file = test::ReadWmf(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
        if (!file.playback.windowExtSet) return std::nullopt;
        for (const test::Record& record : file.records) {
            // META_CREATEPENINDIRECT: style, width x, width y, colour low, colour high
            if (record.function != test::fn::CreatePenIndirect || record.params.size() < 5) continue;
            return MazeFileFacts{file.playback.windowExt.x, file.playback.windowExt.y,
                                 record.params[3] | std::uint32_t{record.params[4]} << 16};
        }
    } catch (const test::WmfFormatError&) {
    }
    return std::nullopt;
}
