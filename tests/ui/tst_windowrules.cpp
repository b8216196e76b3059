// The window's rules that need no widgets: the title, the error box's text,
// the spinners' reading of typed text and the screen as reference device.
#include <climits>

#include <QGuiApplication>
#include <QScreen>

#include "uitest.h"
#include "windowrules.h"

// Puts the window rules through Qt Test tables: each _data function fills rows, and the function
// of the same name runs once per row and fetches its columns. Texts for the title and error rules
// travel as UTF-8 std::string and are turned back for the comparison, while typed numbers and
// sizes go in as Qt types. Only the last test reads the real screen, so its expected values are
// computed on the spot. This declaration lets an optional int be stored in a QVariant, which a
// table column needs, and must stand before its first use.
Q_DECLARE_METATYPE(std::optional<int>)

class TestWindowRules : public QObject {
    Q_OBJECT

private slots:
    void deriveTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper-case name") << "/opt/tools/SAMPLE.EXE" << "Sample";
        QTest::newRow("cut at the first dot") << "/opt/Tool.Main.exe" << "Tool";
        // The first character is kept, not raised to upper case.
        QTest::newRow("first character kept as it is") << "/usr/bin/mazemaker" << "mazemaker";
        // Only the first character escapes lowering, so the second M of "MazeMaker" becomes small;
        // the dot in "v1.2" lies before the last separator.
        QTest::newRow("dot in a folder does not count") << "/srv/v1.2/MazeMaker" << "Mazemaker";
        QTest::newRow("no separator") << "TOOL.bin" << "Tool";
        QTest::newRow("name starting with a dot") << "/home/u/.hidden" << "";
        QTest::newRow("multi-byte first character") << "/x/ÉCOLE.bin" << "École";
        QTest::newRow("multi-byte characters lowered") << "/x/MÄRCHEN" << "Märchen";
        QTest::newRow("Japanese name") << "/x/迷路MAKER.exe" << "迷路maker";
        // This letter is a surrogate pair in the QString and four bytes in UTF-8; it must pass as
        // one character, with only the "BC" after it lowered.
        QTest::newRow("first character outside the BMP") << "/x/𝐀BC" << "𝐀bc";
        QTest::newRow("empty path") << "" << "";
    }
    void deriveTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(QString::fromStdString(DeriveTitle(path.toStdString())), title);
    }

    void formatErrorText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file not created") << "ファイル /x/20240203160506_01.wmf を作成できません"
                                          << "ファイル /x/20240203160506_01.wmf を作成できません.";
        QTest::newRow("write error") << "ストリームへの書き込みエラー" << "ストリームへの書き込みエラー.";
        QTest::newRow("ends with a dot") << "Stopped." << "Stopped.";
        QTest::newRow("ends with a letter") << "Stopped" << "Stopped.";
        // This row and the next stand on both sides of the limit: '/' is one above '.' in byte
        // value, '-' one below.
        QTest::newRow("ends with a slash, just after the dot") << "a/" << "a/.";
        QTest::newRow("ends with a hyphen, just before the dot") << "a-" << "a-";
        QTest::newRow("ends with an exclamation mark") << "Done!" << "Done!";
        QTest::newRow("ends with a space") << "a " << "a ";
        // The last UTF-8 byte of "。" is 0x82, above the dot's 0x2E, so a dot is added after a full
        // stop.
        QTest::newRow("ends with an ideographic full stop") << "作成しました。" << "作成しました。.";
        QTest::newRow("empty") << "" << "";
    }
    void formatErrorText() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(FormatErrorText(text.toStdString())), shown);
    }

    void parseWholeDecimal_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("value");
        QTest::newRow("plain") << "10" << std::optional<int>(10);
        QTest::newRow("zero") << "0" << std::optional<int>(0);
        QTest::newRow("leading zeros") << "0050" << std::optional<int>(50);
        // Digits beyond the range of int give INT_MAX, not an empty result: the text is still a
        // whole number, only too large.
        QTest::newRow("too large for int") << "123456789012345678901234567890" << std::optional<int>(INT_MAX);
        // An empty optional means "no number" and is distinct from the 0 of the second row.
        QTest::newRow("empty") << "" << std::optional<int>();
        QTest::newRow("sign") << "+5" << std::optional<int>();
        QTest::newRow("minus") << "-5" << std::optional<int>();
        QTest::newRow("leading blank") << " 5" << std::optional<int>();
        QTest::newRow("trailing blank") << "5 " << std::optional<int>();
        QTest::newRow("grouping") << "1,000" << std::optional<int>();
        QTest::newRow("letters") << "1e2" << std::optional<int>();
        // Unicode counts these as decimal digits, so a check by QChar::isDigit would accept them;
        // the rule takes ASCII only.
        QTest::newRow("full-width digits") << "１０" << std::optional<int>();
    }
    void parseWholeDecimal() {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, value);
        QCOMPARE(ParseWholeDecimal(text), value);
    }

    void makeReferenceDevice_data() {
        QTest::addColumn<QSizeF>("mm");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QList<int>>("device");
        QTest::newRow("as reported") << QSizeF(344, 194) << QSize(1920, 1080) << QList<int>{344, 194, 1920, 1080};
        // Rounded to the nearest whole millimetre: 293.5 becomes 294 and 164.4 becomes 164.
        QTest::newRow("millimetres rounded") << QSizeF(293.5, 164.4) << QSize(1366, 768)
                                             << QList<int>{294, 164, 1366, 768};
        QTest::newRow("no physical size") << QSizeF(0, 0) << QSize(1920, 1080) << QList<int>{508, 381, 1920, 1440};
        // One missing side discards the pixel count too, and all four defaults are used together.
        QTest::newRow("one side unknown") << QSizeF(300, 0) << QSize(1920, 1080) << QList<int>{508, 381, 1920, 1440};
        // 0.4 mm is above zero but rounds to 0, so the check for a usable size has to work on the
        // rounded value.
        QTest::newRow("rounds to nothing") << QSizeF(0.4, 200) << QSize(1920, 1080)
                                           << QList<int>{508, 381, 1920, 1440};
        // A default QSize is -1 x -1, so this row covers negative pixels, not zero.
        QTest::newRow("no pixels") << QSizeF(344, 194) << QSize() << QList<int>{508, 381, 1920, 1440};
    }
    void makeReferenceDevice() {
        QFETCH(QSizeF, mm);
        QFETCH(QSize, pixels);
        QFETCH(QList<int>, device);
        const maze::ReferenceDevice made = MakeReferenceDevice(mm, pixels);
        QCOMPARE((QList<int>{made.horzSizeMm, made.vertSizeMm, made.horzRes, made.vertRes}), device);
    }

    void readScreenDevice() {
        // Without a screen the result is the default device, the same four figures as for an
        // unknown size.
        const maze::ReferenceDevice none = ReadScreenDevice(nullptr);
        QCOMPARE((QList<int>{none.horzSizeMm, none.vertSizeMm, none.horzRes, none.vertRes}),
                 (QList<int>{508, 381, 1920, 1440}));
        // Needs the application object, which the test main creates before any test runs.
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const maze::ReferenceDevice read = ReadScreenDevice(screen);
        // QScreen::size is in device-independent pixels, so the ratio brings it back to real ones:
        // 1280 x 720 at 1.5 is 1920 x 1080. Multiplying as QSizeF delays rounding until the end.
        const maze::ReferenceDevice expected = MakeReferenceDevice(
            screen->physicalSize(), (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize());
        // Holds on a screen that reports no physical size too, since both sides then fall back to
        // the defaults.
        QCOMPARE((QList<int>{read.horzSizeMm, read.vertSizeMm, read.horzRes, read.vertRes}),
                 (QList<int>{expected.horzSizeMm, expected.vertSizeMm, expected.horzRes, expected.vertRes}));
    }
};

MAZE_UI_TEST_MAIN(TestWindowRules)
#include "tst_windowrules.moc"
