// The main window as a user meets it: layout, focus, the fields and their
// spinners, the swatch with the colour chooser, and runs from the button.
#include <QColorDialog>
#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QWindow>

#include "maze/drawing.h"
#include "maze/grid.h"
#include "maze/platform.h"
#include "maze/run.h"
#include "tbutton.h"
#include "tform1.h"
#include "tlabelededit.h"
#include "tpanel.h"
#include "tupdown.h"
#include "uitest.h"

namespace {

// Both ends are anchored and the name needs exactly fourteen digits, an underscore and at least
// two more digits, so other files beside the executable do not match. That matters because
// RemoveStampedEntries deletes whatever matches.
const QRegularExpression StampedName(QStringLiteral("^[0-9]{14}_[0-9]{2,}\\.wmf$"));

// The names of the files (or folders) in a folder that look like a run's output.
QStringList StampedEntries(const QString& folder) {
    // Folders are listed as well as files because unwritableOutputShowsErrorBox puts folders at
    // the names of output files. The sort by name puts _01 before _02 and an earlier stamp before
    // a later one, and tests that compare whole lists rely on that order.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)
        .filter(StampedName);
}

// The folder must end with a separator, since the entry's name is appended to it directly.
void RemoveStampedEntries(const QString& folder) {
    for (const QString& name : StampedEntries(folder)) {
        const QString path = folder + name;
        // QFile::remove does not delete a directory, so an entry it fails on is tried as a folder.
        // rmdir takes away just an empty one, which is what the blocking folders are.
        if (!QFile::remove(path)) QDir(folder).rmdir(name);
    }
}

// Turns a Qt time into the stamp text by way of maze::FormatTimeStamp, so that a test can work out
// file names for seconds other than the present one.
QString StampOf(const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    return QString::fromStdString(
        maze::FormatTimeStamp({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}));
}

QString Stamp(const maze::Moment& moment) {
    return QString::fromStdString(maze::FormatTimeStamp(moment));
}

// What a file of a maze of rows x columns with this wall colour shows: the
// window's extent in picture units, 15 a cell, and the pen's colour.
MazeFileFacts ExpectedFacts(int rows, int columns, std::uint32_t colour) {
    // The width comes from the columns and the height from the rows. 12 rows of 23 columns at 15
    // units a cell give a width of 345 and a height of 180.
    return {columns * maze::CellSize, rows * maze::CellSize, colour};
}

}  // namespace

// Qt Test calls init before and cleanup after each test function and each of its data rows, so
// every case has a new window, an empty current directory and no stamped output left from the case
// before. A slot ending in _data fills the table that the slot of the same name reads with QFETCH.
class TestForm1 : public QObject {
    Q_OBJECT

    TForm1* form_ = nullptr;
    // Created in init and deleted in cleanup. It is the current directory while a test runs, and
    // cleanup checks that it is still empty, which shows that runs do not write there.
    QTemporaryDir* currentDir_ = nullptr;
    QString previousDir_;
    // Runs write beside the executable: this test's own folder.
    const QString exeFolder_ = QString::fromStdString(maze::FolderOf(maze::ExecutablePath()));

    TLabeledEdit* Field(int i) const {
        // Fields and spinners are numbered from 1 as in the data tables: width, height, count. A
        // number other than 1 or 2 gives the third.
        return i == 1 ? form_->LabeledEdit1 : i == 2 ? form_->LabeledEdit2 : form_->LabeledEdit3;
    }
    TUpDown* Spinner(int i) const { return i == 1 ? form_->UpDown1 : i == 2 ? form_->UpDown2 : form_->UpDown3; }

    // The three field labels are reached through their fields under names made up for the layout
    // table. Other names are looked up as object names, and an unknown one gives a null pointer,
    // which layout checks before using it.
    QWidget* Control(const QString& name) const {
        if (name == QLatin1String("EditLabel1")) return form_->LabeledEdit1->EditLabel();
        if (name == QLatin1String("EditLabel2")) return form_->LabeledEdit2->EditLabel();
        if (name == QLatin1String("EditLabel3")) return form_->LabeledEdit3->EditLabel();
        return form_->findChild<QWidget*>(name);
    }

    // Enters the field with the mouse, replaces its text by typing, and stays.
    static void TypeInto(QLineEdit* field, const QString& text) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        // Selecting all and then erasing leaves the field empty even when the text to type is
        // empty, as the "emptied" rows need. The focus stays in the field, so whatever happens on
        // leaving it waits for the caller's next Tab or click.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // The key goes to whichever widget has the focus, so some widget must have it: the window has
    // to be active at this point.
    static void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

    // The headless platform does not hand the activation back to the window
    // when a modal box closes, as a window manager does; this does it.
    void Reactivate() {
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }

    QStringList OutputFiles() const { return StampedEntries(exeFolder_); }

    // A file that cannot be opened gives an empty optional. It compares unequal to the expected
    // facts, so the caller's QCOMPARE fails without a check of its own.
    std::optional<MazeFileFacts> FactsOf(const QString& name) const {
        QFile file(exeFolder_ + name);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return ReadMazeFileFacts(file.readAll());
    }

private slots:
    void init() {
        // Output left over from a test process that ended early would otherwise be counted by
        // OutputFiles.
        RemoveStampedEntries(exeFolder_);
        // Every run starts from another current directory than the executable's.
        currentDir_ = new QTemporaryDir;
        // The path has to be read before the change of directory, because cleanup goes back to it.
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(currentDir_->path()));
        form_ = new TForm1;
        form_->show();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }
    void cleanup() {
        delete form_;
        form_ = nullptr;
        QVERIFY(QDir(currentDir_->path()).isEmpty());
        // The process leaves the temporary folder before the folder is deleted, since deleting a
        // process's current directory can fail on some platforms and would leave it without a
        // valid one on others.
        QDir::setCurrent(previousDir_);
        delete currentDir_;
        RemoveStampedEntries(exeFolder_);
    }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1" << QRect(27, 116, 42, 13) << "壁の色";
        QTest::newRow("Button1") << "Button1" << QRect(24, 152, 107, 25) << "迷路作成";
        QTest::newRow("LabeledEdit1") << "LabeledEdit1" << QRect(72, 16, 41, 21) << "10";
        // The rows fit together. A spinner starts where its field ends (72 + 41 = 113) and has the
        // field's height. A field's label ends 3 pixels before the field (27 + 42 + 3 = 72) and is
        // centred on its height (16 + (21 - 13) / 2 = 20).
        QTest::newRow("LabeledEdit2") << "LabeledEdit2" << QRect(72, 48, 41, 21) << "10";
        QTest::newRow("UpDown1") << "UpDown1" << QRect(113, 16, 16, 21) << "";
        QTest::newRow("UpDown2") << "UpDown2" << QRect(113, 48, 16, 21) << "";
        QTest::newRow("LabeledEdit3") << "LabeledEdit3" << QRect(72, 80, 41, 21) << "1";
        QTest::newRow("UpDown3") << "UpDown3" << QRect(113, 80, 16, 21) << "";
        QTest::newRow("Panel1") << "Panel1" << QRect(72, 112, 57, 25) << "";
        QTest::newRow("label of LabeledEdit1") << "EditLabel1" << QRect(27, 20, 42, 13) << "迷路幅";
        QTest::newRow("label of LabeledEdit2") << "EditLabel2" << QRect(27, 52, 42, 13) << "迷路高";
        QTest::newRow("label of LabeledEdit3") << "EditLabel3" << QRect(27, 84, 42, 13) << "作成数";
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QWidget* control = Control(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        QVERIFY(control->isVisible());
        // Stays empty for a control that is no label, button or line edit, which matches the empty
        // text in the rows of the spinners and the panel.
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
        if (auto* button = qobject_cast<QPushButton*>(control)) shown = button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(control)) shown = edit->text();
        QCOMPARE(shown, text);
        // The window's font reaches every control, and it has the Japanese glyphs.
        QCOMPARE(control->font(), form_->font());
        const QFontMetrics metrics(control->font());
        for (const QChar c : text) QVERIFY2(metrics.inFont(c), qPrintable(QStringLiteral("no glyph for ") + c));
    }

    void labelFollowsField() {
        form_->LabeledEdit2->setGeometry(80, 60, 41, 25);
        // The label keeps its size and its gap of 3: x = 80 - 3 - 42 = 35, and y = 60 + (25 - 13)
        // / 2 = 66. The spinner moves to 80 + 41 = 121 and takes the new height of 25.
        QCOMPARE(form_->LabeledEdit2->EditLabel()->geometry(), QRect(35, 66, 42, 13));
        QCOMPARE(form_->UpDown2->geometry(), QRect(121, 60, 16, 25));
    }

    void window() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form_->frameGeometry(), QRect(192, 107, 160, 220));
        const QFontInfo font(form_->font());
        // Which of the three families is found depends on the fonts installed, so each of them is
        // accepted.
        QVERIFY2(QStringList({"ＭＳ ゴシック", "MS Gothic", "IPAGothic"}).contains(font.family()),
                 qPrintable(font.family()));
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
        QVERIFY(form_->autoFillBackground());
        QCOMPARE(form_->palette().color(QPalette::Window), form_->palette().color(QPalette::Button));
        const Qt::WindowFlags flags = form_->windowFlags();
        QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
        // QIcon has no equality operator, so the sizes the two icons offer are compared instead.
        QCOMPARE(form_->windowIcon().availableSizes(), qApp->windowIcon().availableSizes());
    }

    // The frame can be resized and maximised, as the window manager reads
    // it: the smallest and largest sizes differ (a window manager offers
    // neither action for a window of one size), and the largest is the
    // designed size, so maximising cannot grow the window.
    void frameIsResizable() {
        // A widget has a window handle only once its native window exists, which the show() in
        // init brings about.
        const QWindow* handle = form_->windowHandle();
        QVERIFY(handle);
        QVERIFY(handle->minimumSize() != handle->maximumSize());
        QCOMPARE(handle->maximumSize(), form_->size());
        QCOMPARE(form_->frameGeometry().size(), QSize(160, 220));
    }

    // Every change of size ends at the outer size of 160 x 220, whether the
    // program or the window system (as a window manager does when the frame
    // is dragged) asks for it.
    void outerSizeStaysFixed_data() {
        QTest::addColumn<bool>("fromSystem");
        QTest::addColumn<QSize>("requested");
        // "wider, lower" asks for a change in opposite directions, so that width and height are
        // each seen to be held when one is too large and the other too small. With the two sources
        // the three sizes make six rows.
        const std::pair<const char*, QSize> sizes[] = {
            {"larger", {400, 300}}, {"smaller", {60, 40}}, {"wider, lower", {400, 40}}};
        for (const auto& [name, size] : sizes) {
            QTest::addRow("%s, from the program", name) << false << size;
            QTest::addRow("%s, from the window system", name) << true << size;
        }
    }
    void outerSizeStaysFixed() {
        QFETCH(bool, fromSystem);
        QFETCH(QSize, requested);
        // Resizing the QWindow goes round QWidget::resize and reaches the widget as an event from
        // the platform, so the two branches test different paths to the same fixed size.
        if (fromSystem)
            form_->windowHandle()->resize(requested);
        else
            form_->resize(requested);
        // The window system's answer comes as an event: the window and the
        // widget agree once it has been handled.
        QTRY_COMPARE(form_->windowHandle()->size(), form_->size());
        QCOMPARE(form_->frameGeometry().size(), QSize(160, 220));
    }

    void maximisingKeepsOuterSize() {
        form_->showMaximized();
        // The change of state may arrive with a later event, so the check is repeated while events
        // are handled, here and after showNormal.
        QTRY_VERIFY(form_->isMaximized());
        QCOMPARE(form_->frameGeometry().size(), QSize(160, 220));
        form_->showNormal();
        QTRY_VERIFY(!form_->isMaximized());
        QCOMPARE(form_->frameGeometry(), QRect(192, 107, 160, 220));
    }

    void initialSettings() {
        const int lows[] = {10, 10, 1};
        const int highs[] = {100, 100, 50};
        // 32767 is QLineEdit's own default, so the count field has no limit of its own, while
        // width and height take four characters.
        const int maxLengths[] = {4, 4, 32767};
        for (int i = 1; i <= 3; ++i) {
            const auto at = static_cast<std::size_t>(i - 1);
            QCOMPARE(Spinner(i)->Associate(), Field(i));
            QCOMPARE(Spinner(i)->Min(), lows[at]);
            QCOMPARE(Spinner(i)->Max(), highs[at]);
            // Each position starts at the lower end of its range, which is why one step down in
            // arrowKeysInFields wraps at once.
            QCOMPARE(Spinner(i)->Position(), lows[at]);
            QVERIFY(Spinner(i)->Wrap());
            QCOMPARE(Field(i)->maxLength(), maxLengths[at]);
            QVERIFY2(!Field(i)->testAttribute(Qt::WA_InputMethodEnabled), "input method not off");
            QCOMPARE(Spinner(i)->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(form_->Panel1->Color(), 0u);
        QCOMPARE(form_->Panel1->focusPolicy(), Qt::NoFocus);
        QVERIFY(!form_->Button1->isDefault());
        QVERIFY(!form_->Button1->autoDefault());
    }

    void focusOnButtonAtStart() { QCOMPARE(QApplication::focusWidget(), form_->Button1); }

    // The focus shows on the create button from the start, drawn as when
    // the keyboard has moved it there, not only after the first Tab.
    void focusShownOnButtonAtStart() {
        QStyleOptionButton option;
        // initFrom fills the state flags from the widget and its window, as a style would receive
        // them when painting. The second flag tells the style that the focus was last moved by
        // keyboard.
        option.initFrom(form_->Button1);
        QVERIFY(option.state.testFlag(QStyle::State_HasFocus));
        QVERIFY2(option.state.testFlag(QStyle::State_KeyboardFocusChange), "the style would draw no focus");
        const QImage atStart = form_->Button1->grab().toImage();
        // Once round the tab cycle, back on the button: the keyboard focus's look.
        for (int i = 0; i < 4; ++i) Tab();
        // Four presses are one full round: three fields and then the button. If the number of tab
        // stops changes, the loop above has to change with it.
        QCOMPARE(QApplication::focusWidget(), form_->Button1);
        QCOMPARE(form_->Button1->grab().toImage(), atStart);
        // Without the focus the button looks otherwise, so the comparison above
        // saw the focus frame.
        Tab();
        QVERIFY(form_->Button1->grab().toImage() != atStart);
    }

    void tabCycle_data() {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Tab") << false;
        QTest::newRow("Shift+Tab") << true;
    }
    void tabCycle() {
        QFETCH(bool, backwards);
        // The list starts with the widget after the button, because the button has the focus at
        // the start, and ends with the button, so that the cycle is seen to close.
        QList<QWidget*> order{form_->LabeledEdit1, form_->LabeledEdit2, form_->LabeledEdit3, form_->Button1};
        if (backwards) order = {form_->LabeledEdit3, form_->LabeledEdit2, form_->LabeledEdit1, form_->Button1};
        for (QWidget* expected : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
            // Entered with the keyboard: the whole text is selected.
            if (auto* field = qobject_cast<QLineEdit*>(expected)) QCOMPARE(field->selectedText(), field->text());
        }
    }

    void mouseEntryDoesNotSelect() {
        QTest::mouseClick(form_->LabeledEdit2, Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(QApplication::focusWidget(), form_->LabeledEdit2);
        QVERIFY(!form_->LabeledEdit2->hasSelectedText());
    }

    void leavingFieldRewritesIt_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // An empty "before" skips the first entry, so the last valid value is the one the window
        // starts with: 10 for width and height, 1 for the count. That is why 5 turns into 10 here
        // and "+5" turns into 1 in the count field.
        QTest::newRow("width 5 below the range") << 1 << "" << "5" << "10";
        QTest::newRow("width 100 kept") << 1 << "" << "100" << "100";
        QTest::newRow("width 101 gives the last valid") << 1 << "57" << "101" << "57";
        QTest::newRow("width 0100 rewritten plain") << 1 << "" << "0100" << "100";
        QTest::newRow("width not a number") << 1 << "33" << "1e2" << "33";
        QTest::newRow("height 9 gives the last valid") << 2 << "42" << "9" << "42";
        QTest::newRow("height emptied") << 2 << "42" << "" << "42";
        QTest::newRow("count emptied") << 3 << "7" << "" << "7";
        QTest::newRow("count 0") << 3 << "7" << "0" << "7";
        QTest::newRow("count 51") << 3 << "7" << "51" << "7";
        QTest::newRow("count 50 kept") << 3 << "7" << "50" << "50";
        QTest::newRow("count with a sign") << 3 << "" << "+5" << "1";
        QTest::newRow("count long, leading zeros") << 3 << "" << "0000000012" << "12";
        QTest::newRow("count letters") << 3 << "4" << "abc" << "4";
    }
    void leavingFieldRewritesIt() {
        QFETCH(int, field);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        if (!before.isEmpty()) {
            // Entering this value and leaving the field makes it the last valid one. In the row
            // 57, 101, 57 the field accepts 57, then finds 101 above the limit of 100 and goes
            // back to 57.
            TypeInto(Field(field), before);
            Tab();
            QCOMPARE(Field(field)->text(), before);
        }
        TypeInto(Field(field), typed);
        // The text must stand as typed until the focus leaves, so an invalid entry is not
        // corrected while it is being typed.
        QCOMPARE(Field(field)->text(), typed);
        Tab();
        QCOMPARE(Field(field)->text(), shown);
        QCOMPARE(Spinner(field)->Position(), shown.toInt());
    }

    void fieldLength_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The limit counts characters of every kind, not digits: the height row types letters and
        // keeps four of them. The focus does not leave the field, so nothing is rewritten.
        QTest::newRow("width refuses a fifth character") << 1 << "12345" << "1234";
        QTest::newRow("height refuses a fifth character") << 2 << "abcde" << "abcd";
        QTest::newRow("count takes any length") << 3 << "1234567890123" << "1234567890123";
    }
    void fieldLength() {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TypeInto(Field(field), typed);
        QCOMPARE(Field(field)->text(), kept);
    }

    void arrowKeysInFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown");
        // The range is 10 to 100, so one step below 10 comes round to 100. The count wraps in the
        // same way from 1 to 50.
        QTest::newRow("width down from 10 wraps") << 1 << int(Qt::Key_Down) << "100";
        QTest::newRow("width up") << 1 << int(Qt::Key_Up) << "11";
        QTest::newRow("height down from 10 wraps") << 2 << int(Qt::Key_Down) << "100";
        QTest::newRow("count down from 1 wraps") << 3 << int(Qt::Key_Down) << "50";
        QTest::newRow("count up") << 3 << int(Qt::Key_Up) << "2";
    }
    void arrowKeysInFields() {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(QString, shown);
        QTest::mouseClick(Field(field), Qt::LeftButton);
        QTest::keyClick(Field(field), Qt::Key(key));
        QCOMPARE(Field(field)->text(), shown);
        QCOMPARE(QApplication::focusWidget(), Field(field));
    }

    void buttonKeysStartOneRun_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("closeKey");
        QTest::newRow("Space, box closed with Enter") << int(Qt::Key_Space) << 0 << int(Qt::Key_Return);
        QTest::newRow("Enter, box closed with Esc") << int(Qt::Key_Return) << 0 << int(Qt::Key_Escape);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(Qt::Key_Return);
    }
    void buttonKeysStartOneRun() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, closeKey);
        QCOMPARE(QApplication::focusWidget(), form_->Button1);
        // The watcher has to exist before the key is pressed: the box is modal and keyClick does
        // not return until it has been closed.
        ModalWatcher watcher(PressKey(Qt::Key(closeKey)));
        const QString first = Stamp(maze::CurrentLocalMoment());
        QTest::keyClick(form_->Button1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const QString last = Stamp(maze::CurrentLocalMoment());
        QCOMPARE(watcher.stuck, 0);
        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& box = watcher.seen.front();
        QCOMPARE(box.text, QStringLiteral("作成しました。"));
        QCOMPARE(box.title, qApp->applicationName());
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});

        // One maze of 10 x 10 with black walls, beside the executable.
        const QStringList files = OutputFiles();
        QCOMPARE(files.size(), 1);
        const QString stamp = files.front().left(14);
        // The stamps taken just before and after the press bracket the run, whichever second it
        // falls in. Comparing them as strings works because a stamp has a fixed width of digits
        // with the year first.
        QVERIFY2(stamp >= first && stamp <= last, qPrintable(files.front()));
        QCOMPARE(files.front(), stamp + QStringLiteral("_01.wmf"));
        QCOMPARE(FactsOf(files.front()), std::optional(ExpectedFacts(10, 10, 0)));
        // Asks for the window's own focus widget, not the application's, because on the headless
        // platform the window is not active again after the box closes.
        QCOMPARE(form_->focusWidget(), form_->Button1);
    }

    void enterInFieldStartsNothing_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::newRow("width, Enter") << 1 << int(Qt::Key_Return);
        QTest::newRow("height, keypad Enter") << 2 << int(Qt::Key_Enter);
        QTest::newRow("count, Enter") << 3 << int(Qt::Key_Return);
    }
    void enterInFieldStartsNothing() {
        QFETCH(int, field);
        QFETCH(int, key);
        // Nothing should open here. The watcher is present so that a box opened by mistake is
        // closed and counted, where it would otherwise block the test.
        ModalWatcher watcher(PressKey(Qt::Key_Return));
        QTest::mouseClick(Field(field), Qt::LeftButton);
        // A run would open its box before keyClick returns.
        QTest::keyClick(Field(field), Qt::Key(key));
        QCOMPARE(watcher.seen.size(), 0);
        QCOMPARE(OutputFiles(), QStringList());
        QCOMPARE(QApplication::focusWidget(), Field(field));
    }

    void runTakesTheWindowsSettings() {
        TypeInto(form_->LabeledEdit1, QStringLiteral("23"));
        TypeInto(form_->LabeledEdit2, QStringLiteral("12"));
        TypeInto(form_->LabeledEdit3, QStringLiteral("3"));
        {
            ModalWatcher chooser([](QWidget* modal) {
                auto* dialog = qobject_cast<QColorDialog*>(modal);
                dialog->setCurrentColor(QColor(0x11, 0x22, 0x33));
                dialog->accept();
            });
            QTest::mouseClick(form_->Panel1, Qt::LeftButton);
            QCOMPARE(chooser.seen.size(), 1);
        }
        Reactivate();
        // The stored colour has red in the lowest byte, so red 0x11, green 0x22 and blue 0x33 read
        // 0x00332211.
        QCOMPARE(form_->Panel1->Color(), 0x00332211u);
        // Invalid text in the width field: the click restores it first.
        TypeInto(form_->LabeledEdit1, QStringLiteral("7"));
        ModalWatcher watcher(PressKey(Qt::Key_Return));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(form_->LabeledEdit1->text(), QStringLiteral("23"));

        const QStringList files = OutputFiles();
        QCOMPARE(files.size(), 3);
        const QString stamp = files.front().left(14);
        // All files of one run share the stamp of the first, and the numbers count up from 01.
        QCOMPARE(files, QStringList({stamp + "_01.wmf", stamp + "_02.wmf", stamp + "_03.wmf"}));
        // 12 rows of 23 columns, not 23 rows of 12.
        const MazeFileFacts expected = ExpectedFacts(12, 23, 0x00332211u);
        // Guards the check itself: with equal sides, swapped rows and columns would go unnoticed.
        // Here they are 345 and 180.
        QVERIFY(expected.width > expected.height);
        for (const QString& file : files) QCOMPARE(FactsOf(file), std::optional(expected));
    }

    void unwritableOutputShowsErrorBox() {
        // A folder stands at the name of the run's first file, for every
        // second the press might fall in.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList blocked;
        // Two seconds back to ten seconds ahead makes 13 folders, created in the order of time.
        // That is also the order of their names, so the list can later be compared with
        // OutputFiles as it stands.
        for (int s = -2; s <= 10; ++s) {
            blocked << StampOf(now.addSecs(s)) + QStringLiteral("_01.wmf");
            QVERIFY(QDir(exeFolder_).mkdir(blocked.back()));
        }
        // With two mazes asked for, the unchanged folder listing below also shows that the run
        // stopped at the first failure and did not go on to _02.
        TypeInto(form_->LabeledEdit3, QStringLiteral("2"));
        Tab();
        SeenBox box;
        {
            ModalWatcher watcher(PressKey(Qt::Key_Return));
            QTest::mouseClick(form_->Button1, Qt::LeftButton);
            QCOMPARE(watcher.stuck, 0);
            QCOMPARE(watcher.seen.size(), 1);  // the error box, and no completion box
            // Copied out because the watcher ends with this block, while the box's text is still
            // needed below.
            box = watcher.seen.front();
        }
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, qApp->applicationName());
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QStringList texts;
        for (const QString& name : blocked)
            texts << QStringLiteral("ファイル ") + exeFolder_ + name + QStringLiteral(" を作成できません.");
        // The test cannot know which second the press fell in, so a message naming one of the
        // blocked files is enough.
        QVERIFY2(texts.contains(box.text), qPrintable(box.text));
        QCOMPARE(OutputFiles(), blocked);  // nothing but the folders

        // The window stays open and usable, its settings as they were.
        QVERIFY(form_->isVisible());
        QCOMPARE(form_->LabeledEdit3->text(), QStringLiteral("2"));
        // The folders must go before the second run, which could otherwise start within a blocked
        // second and fail as well.
        RemoveStampedEntries(exeFolder_);
        Reactivate();
        QCOMPARE(QApplication::focusWidget(), form_->Button1);
        ModalWatcher again(PressKey(Qt::Key_Return));
        QTest::keyClick(form_->Button1, Qt::Key_Space);
        QCOMPARE(again.seen.size(), 1);
        QCOMPARE(again.seen.front().text, QStringLiteral("作成しました。"));
        QCOMPARE(OutputFiles().size(), 2);
    }

    void swatchAndChooser_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QColor>("picked");
        QTest::addColumn<std::uint32_t>("colour");
        QTest::newRow("OK takes the picked colour") << true << QColor(0, 0x80, 0xFF) << std::uint32_t(0x00FF8000u);
        // An invalid QColor stands for picking nothing: the lambda then leaves the dialog at its
        // preselected colour and just accepts.
        QTest::newRow("OK without picking keeps black") << true << QColor() << std::uint32_t(0);
        QTest::newRow("Cancel keeps black") << false << QColor(0, 0x80, 0xFF) << std::uint32_t(0);
    }
    void swatchAndChooser() {
        QFETCH(bool, confirm);
        QFETCH(QColor, picked);
        QFETCH(std::uint32_t, colour);
        QColor preselected;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            preselected = dialog->currentColor();
            if (picked.isValid()) dialog->setCurrentColor(picked);
            if (confirm)
                dialog->accept();
            else
                dialog->reject();
        });
        QTest::mouseClick(form_->Panel1, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(preselected, QColor(Qt::black));
        QCOMPARE(form_->Panel1->Color(), colour);
        // The swatch shows it inside a raised one-pixel bevel.
        const QImage image = form_->Panel1->grab().toImage();
        const QPalette palette = form_->Panel1->palette();
        const QRgb light = palette.color(QPalette::Light).rgb();
        const QRgb dark = palette.color(QPalette::Dark).rgb();
        // If the two bevel colours were equal, the edge checks below could not tell a raised bevel
        // from a sunken one.
        QVERIFY(light != dark);
        // The panel is 57 x 25, so its pixels run from (0, 0) to (56, 24). The centre and the
        // inner corners (1, 1) and (55, 23) carry the colour, which limits the bevel to one pixel:
        // light at the left and top, dark at the right and bottom.
        QCOMPARE(image.pixel(28, 12), ToQColor(colour).rgb());
        QCOMPARE(image.pixel(1, 1), ToQColor(colour).rgb());
        QCOMPARE(image.pixel(55, 23), ToQColor(colour).rgb());
        QCOMPARE(image.pixel(0, 12), light);
        QCOMPARE(image.pixel(28, 0), light);
        QCOMPARE(image.pixel(56, 12), dark);
        QCOMPARE(image.pixel(28, 24), dark);
        QCOMPARE(form_->focusWidget(), form_->Button1);
    }

    void chooserOpensWithTheSwatchColour() {
        form_->Panel1->SetColor(0x00123456u);
        QColor preselected;
        ModalWatcher watcher([&](QWidget* modal) {
            preselected = qobject_cast<QColorDialog*>(modal)->currentColor();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(form_->Panel1, Qt::LeftButton);
        // Read from the lowest byte up, 0x00123456 is red 0x56, green 0x34 and blue 0x12. Three
        // different bytes would show up a swap of red and blue, which black could not.
        QCOMPARE(preselected, QColor(0x56, 0x34, 0x12));
        QCOMPARE(form_->Panel1->Color(), 0x00123456u);
    }
};

MAZE_UI_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
