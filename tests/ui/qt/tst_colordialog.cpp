// The colour chooser: preselection, OK and Cancel, custom colours that live
// only as long as the process, and no settings file read or written.
#include <QColorDialog>
#include <QDirIterator>
#include <QPushButton>
#include <QSettings>

#include "tcolordialog.h"
#include "uitest.h"

namespace {

QList<QRgb> OfferedCustomColours() {
    QList<QRgb> colours;
    for (int i = 0; i < QColorDialog::customCount(); ++i) colours << QColorDialog::customColor(i).rgba();
    return colours;
}

// Adds a colour to the custom slots as a user does: picks it and presses the
// dialog's "Add to Custom Colors" button.
void AddCustomColour(QColorDialog* dialog, const QColor& colour) {
    dialog->setCurrentColor(colour);
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QColorDialog::tr("&Add to Custom Colors")) {
            button->click();
            return;
        }
    }
    QFAIL("no button that adds a custom colour");
}

// Every file below a folder with its contents.
QMap<QString, QByteArray> FilesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return files;
}

constexpr QRgb White = 0xFFFFFFFFu;
const QColor Red(200, 0, 0);
const QColor Green(0, 180, 0);

}  // namespace

class TestColorDialog : public QObject {
    Q_OBJECT

    QWidget* window_ = nullptr;
    QMap<QString, QByteArray> homeAtStart_;

private slots:
    void initTestCase() { homeAtStart_ = FilesBelow(TestHome::Instance().Path()); }
    void init() {
        window_ = new QWidget;
        window_->show();
        QVERIFY(QTest::qWaitForWindowActive(window_));
    }
    void cleanup() { delete window_; }

    // Runs first: what a fresh process offers.
    void startsWithUnsetSlotsAndBlack() {
        TColorDialog chooser;
        QCOMPARE(chooser.Color(), 0u);
        for (const QRgb slot : chooser.CustomColors()) QCOMPARE(slot, TColorDialog::Unset);
        QList<QRgb> offered;
        QColor preselected;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            QVERIFY(dialog);
            offered = OfferedCustomColours();
            preselected = dialog->currentColor();
            dialog->reject();
        });
        QVERIFY(!chooser.Execute(window_));
        QCOMPARE(watcher.seen.size(), 1);
        // The custom colours another program left in the toolkit's settings
        // file are not offered.
        QCOMPARE(offered, QList<QRgb>(16, White));
        QCOMPARE(preselected, QColor(Qt::black));
        // The dialog speaks Japanese like the window.
        QVERIFY(!watcher.seen.front().title.isEmpty());
        QVERIFY(watcher.seen.front().title != QLatin1String("Select Color"));
    }

    void okTakesColourAndCustomSlots() {
        TColorDialog chooser;
        chooser.SetColor(0x00332211u);
        QColor preselected;
        {
            ModalWatcher watcher([&](QWidget* modal) {
                auto* dialog = qobject_cast<QColorDialog*>(modal);
                preselected = dialog->currentColor();
                QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
                AddCustomColour(dialog, Red);
                dialog->setCurrentColor(QColor(1, 2, 3));
                dialog->accept();
            });
            QVERIFY(chooser.Execute(window_));
        }
        QCOMPARE(preselected, QColor(0x11, 0x22, 0x33));
        QCOMPARE(chooser.Color(), 0x00030201u);
        QCOMPARE(std::count(chooser.CustomColors().begin(), chooser.CustomColors().end(), Red.rgba()), 1);

        // Offered again at the next opening.
        QList<QRgb> offered;
        ModalWatcher again([&](QWidget* modal) {
            offered = OfferedCustomColours();
            qobject_cast<QDialog*>(modal)->reject();
        });
        QVERIFY(!chooser.Execute(window_));
        QVERIFY(offered.contains(Red.rgba()));
    }

    void okWithoutChoosingKeepsTheColour() {
        TColorDialog chooser;
        chooser.SetColor(0x00ABCDEFu);
        ModalWatcher watcher([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
        QVERIFY(chooser.Execute(window_));
        QCOMPARE(chooser.Color(), 0x00ABCDEFu);
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("closing the window") << "close";
    }
    void cancelChangesNothing() {
        QFETCH(QString, how);
        TColorDialog chooser;
        chooser.SetColor(0x00102030u);
        {
            ModalWatcher first([](QWidget* modal) {
                AddCustomColour(qobject_cast<QColorDialog*>(modal), Red);
                qobject_cast<QDialog*>(modal)->accept();
            });
            QVERIFY(chooser.Execute(window_));
        }
        const auto customBefore = chooser.CustomColors();
        const std::uint32_t colourBefore = chooser.Color();

        {
            ModalWatcher cancelled([&](QWidget* modal) {
                auto* dialog = qobject_cast<QColorDialog*>(modal);
                AddCustomColour(dialog, Green);
                dialog->setCurrentColor(Green);
                if (how == QLatin1String("cancel"))
                    dialog->reject();
                else if (how == QLatin1String("escape"))
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    dialog->close();
            });
            QVERIFY(!chooser.Execute(window_));
            QCOMPARE(cancelled.stuck, 0);
        }
        QCOMPARE(chooser.Color(), colourBefore);
        QVERIFY(chooser.CustomColors() == customBefore);
        // Nor does the toolkit offer the cancelled custom colour next time.
        QCOMPARE(OfferedCustomColours(), QList<QRgb>(customBefore.begin(), customBefore.end()));
        QList<QRgb> offered;
        ModalWatcher next([&](QWidget* modal) {
            offered = OfferedCustomColours();
            qobject_cast<QDialog*>(modal)->reject();
        });
        chooser.Execute(window_);
        QVERIFY(offered.contains(Red.rgba()));
        QVERIFY(!offered.contains(Green.rgba()));
    }

    // Runs last, after every dialog above has been destroyed (the toolkit
    // writes its custom colours when a dialog goes).
    void noSettingsFileWritten() {
        QCOMPARE(FilesBelow(TestHome::Instance().Path()), homeAtStart_);
        QCOMPARE(homeAtStart_.size(), 1);

        // The check can see a write: with a settings path that leads
        // somewhere, the same steps leave the toolkit's file there.
        QTemporaryDir control;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, control.path());
        {
            TColorDialog chooser;
            ModalWatcher watcher([](QWidget* modal) {
                AddCustomColour(qobject_cast<QColorDialog*>(modal), Green);
                qobject_cast<QDialog*>(modal)->accept();
            });
            QVERIFY(chooser.Execute(window_));
        }
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
        QVERIFY(FilesBelow(control.path()).value(control.path() + QStringLiteral("/QtProject.conf"))
                    .contains("customColors"));
    }
};

MAZE_UI_TEST_MAIN(TestColorDialog)
#include "tst_colordialog.moc"
