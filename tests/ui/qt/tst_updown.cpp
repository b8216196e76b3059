// The spinner bound to a field: stepping with its buttons and the arrow keys,
// wrapping, auto-repeat, and the reading rule that never touches the text.
#include <QLineEdit>

#include "tupdown.h"
#include "uitest.h"

// Runs the spinner against a real line edit in a live window. Qt Test calls init before and
// cleanup after every test function and data row, so each starts with a new, wrapping spinner tied
// to a new field. A test sets range and position, acts through clicks, keys, typed text or direct
// calls, then compares the spinner's position with the field's text. Both are checked because they
// may differ on purpose: invalid text stays in the field while the position keeps its last valid
// value.
class TestUpDown : public QObject {
    Q_OBJECT

    QWidget* window_ = nullptr;
    QLineEdit* field_ = nullptr;
    TUpDown* upDown_ = nullptr;

    // The limits go in before the position, because SetPosition keeps its value within the range:
    // 100 set under an old maximum of 50 would end up as 50.
    void Configure(int min, int max, int position) {
        upDown_->SetMin(min);
        upDown_->SetMax(max);
        upDown_->SetPosition(position);
    }
    // Taken from the current size, 4 pixels in from the top here and from the bottom in
    // DownButton: a 16 x 21 spinner gives (8, 4) and (8, 17).
    QPoint UpButton() const { return QPoint(upDown_->width() / 2, 4); }
    QPoint DownButton() const { return QPoint(upDown_->width() / 2, upDown_->height() - 4); }

private slots:
    void init() {
        window_ = new QWidget;
        window_->resize(200, 100);
        field_ = new QLineEdit(window_);
        field_->setGeometry(72, 16, 41, 21);
        upDown_ = new TUpDown(window_);
        upDown_->SetWrap(true);
        upDown_->SetAssociate(field_);
        window_->show();
        window_->activateWindow();
        // Qt gives the keyboard focus only to a widget in the active window, so setFocus and the
        // later focusWidget check depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(window_));
        field_->setFocus();
    }
    // The field and the spinner are children of the window and go with it; the three pointers
    // dangle until the next init.
    void cleanup() { delete window_; }

    void standsAgainstTheField() {
        // Left edge is the field's 72 + 41 = 113; top and height are the field's own.
        QCOMPARE(upDown_->geometry(), QRect(113, 16, 16, 21));
        field_->setGeometry(10, 40, 60, 25);
        // The field moved after it was associated, so this passes only if the spinner follows: 10
        // + 60 = 70, with the new height of 25.
        QCOMPARE(upDown_->geometry(), QRect(70, 40, 16, 25));
        QCOMPARE(upDown_->focusPolicy(), Qt::NoFocus);
    }

    void positionWrittenIntoField() {
        Configure(10, 100, 10);
        QCOMPARE(field_->text(), QStringLiteral("10"));
        upDown_->SetPosition(57);
        QCOMPARE(field_->text(), QStringLiteral("57"));
        upDown_->SetPosition(1000);  // kept within the range
        QCOMPARE(field_->text(), QStringLiteral("100"));
    }

    void step_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("to");
        // Both input ways share the same six rows; the prefix keeps the row names distinct.
        for (const QString how : {"mouse", "key"}) {
            const QByteArray h = how.toLatin1();
            QTest::newRow(h + ": up from max wraps to min") << how << 10 << 100 << 100 << 1 << 10;
            QTest::newRow(h + ": down from min wraps to max") << how << 10 << 100 << 10 << -1 << 100;
            QTest::newRow(h + ": count up from 50 wraps to 1") << how << 1 << 50 << 50 << 1 << 1;
            QTest::newRow(h + ": count down from 1 wraps to 50") << how << 1 << 50 << 1 << -1 << 50;
            QTest::newRow(h + ": up inside the range") << how << 10 << 100 << 57 << 1 << 58;
            QTest::newRow(h + ": down inside the range") << how << 10 << 100 << 57 << -1 << 56;
        }
    }
    void step() {
        QFETCH(QString, how);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, from);
        QFETCH(int, direction);
        QFETCH(int, to);
        Configure(min, max, from);
        // Keys go to the field, since the spinner takes no focus; these rows thus also check that
        // the field's arrow keys reach the spinner.
        if (how == QLatin1String("mouse"))
            QTest::mouseClick(upDown_, Qt::LeftButton, {}, direction > 0 ? UpButton() : DownButton());
        else
            QTest::keyClick(field_, direction > 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(upDown_->Position(), to);
        QCOMPARE(field_->text(), QString::number(to));
        // A click includes the release, which must already have ended the repeat.
        QVERIFY(!upDown_->IsRepeating());
    }

    void withoutWrapStopsAtTheEnds() {
        upDown_->SetWrap(false);
        Configure(1, 50, 50);
        upDown_->Step(1);
        QCOMPARE(upDown_->Position(), 50);
        upDown_->SetPosition(1);
        upDown_->Step(-1);
        QCOMPARE(upDown_->Position(), 1);
    }

    void readTakesValidTextWithoutRewriting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("valid") << "57" << 57;
        QTest::newRow("leading zeros, valid") << "0057" << 57;
        QTest::newRow("lowest") << "10" << 10;
        QTest::newRow("highest") << "100" << 100;
        // 42 is the position set beforehand, so a row expecting 42 says that its text was refused.
        QTest::newRow("below the range") << "9" << 42;
        QTest::newRow("above the range") << "101" << 42;
        QTest::newRow("empty") << "" << 42;
        QTest::newRow("not a number") << "abc" << 42;
        QTest::newRow("huge") << "99999999999999999999" << 42;
    }
    void readTakesValidTextWithoutRewriting() {
        QFETCH(QString, text);
        QFETCH(int, position);
        Configure(10, 100, 42);
        field_->setText(text);
        QCOMPARE(upDown_->Position(), position);
        // "0057" must stay as typed although the position is 57; a read that wrote back "57" would
        // fail here.
        QCOMPARE(field_->text(), text);
        // What was taken over stays: a later invalid text falls back to it.
        field_->setText(QStringLiteral("x"));
        QCOMPARE(upDown_->Position(), position);
    }

    void stepStartsFromTypedText() {
        Configure(10, 100, 10);
        field_->setText(QStringLiteral("57"));
        // The step counts from the typed 57, not from the 10 set before it; otherwise the field
        // would show 11.
        QTest::keyClick(field_, Qt::Key_Up);
        QCOMPARE(field_->text(), QStringLiteral("58"));
        field_->setText(QStringLiteral("junk"));
        // "junk" gives no number, so the step starts from 58, left by the step before, and ends at
        // 57.
        QTest::keyClick(field_, Qt::Key_Down);
        QCOMPARE(field_->text(), QStringLiteral("57"));
    }

    void heldButtonRepeatsSingleSteps() {
        Configure(10, 100, 20);
        QTest::mousePress(upDown_, Qt::LeftButton, {}, UpButton());
        // The press itself steps once, before any repeat delay.
        QCOMPARE(upDown_->Position(), 21);
        QVERIFY(upDown_->IsRepeating());
        // Reaching 24 from 21 takes at least three repeats. The macro runs the event loop, so the
        // timer can fire, and goes on as soon as the condition holds.
        QTRY_VERIFY_WITH_TIMEOUT(upDown_->Position() >= 24, 5000);
        QTest::mouseRelease(upDown_, Qt::LeftButton, {}, UpButton());
        QVERIFY(!upDown_->IsRepeating());
        const int released = upDown_->Position();
        // Long enough for a timer that outlived the release to show itself as a changed position.
        QTest::qWait(3 * TUpDown::RepeatIntervalMs);
        QCOMPARE(upDown_->Position(), released);
        // Every position on the way was shown: single steps, no jumps.
        QCOMPARE(field_->text(), QString::number(released));
    }

    void heldButtonRepeatsOnlyWhilePointedAt() {
        Configure(10, 100, 20);
        QTest::mousePress(upDown_, Qt::LeftButton, {}, DownButton());
        QCOMPARE(upDown_->Position(), 19);
        // 30 pixels beyond the right edge while the button is still down.
        QTest::mouseMove(upDown_, QPoint(upDown_->width() + 30, 4));
        // Covers the first delay and three more intervals, so a repeat that ignored the pointer
        // would have moved the position below 19.
        QTest::qWait(TUpDown::RepeatDelayMs + 3 * TUpDown::RepeatIntervalMs);
        QCOMPARE(upDown_->Position(), 19);
        QTest::mouseRelease(upDown_, Qt::LeftButton, {}, DownButton());
    }

    void clickLeavesTheFocusInTheField() {
        QTest::mouseClick(upDown_, Qt::LeftButton, {}, UpButton());
        QCOMPARE(QApplication::focusWidget(), field_);
    }
};

MAZE_UI_TEST_MAIN(TestUpDown)
#include "tst_updown.moc"
