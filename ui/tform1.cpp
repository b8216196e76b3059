/*
 * Builds the main window in Qt and turns its controls into one maze run. The constructor puts the
 * controls at fixed places, ties each field to a spinner and connects the handlers. The settings
 * live in the spinners and the panel, with no separate copy in the form. Leaving a field rewrites
 * its text from its spinner, a click on the panel sends its colour through ColorDialog1 and back,
 * and Button1Click gathers the values for maze::CreateMazes.
 */
#include "tform1.h"

#include <string>
#include <utility>

#include <QLabel>

#include "maze/platform.h"
#include "maze/run.h"
#include "messagebox.h"
#include "outersize.h"
#include "tapplication.h"
#include "tbutton.h"
#include "tlabelededit.h"
#include "tpanel.h"
#include "tupdown.h"
#include "windowrules.h"

namespace {

void SetUpField(TLabeledEdit* edit, const QRect& geometry, const QString& label, int maxLength) {
    edit->EditLabel()->setText(label);
    // Labels keep the size their text has in the designed font, so they line
    // up with Label1 at the designed places whichever font stands in.
    edit->EditLabel()->resize(42, 13);
    // The label has its text and size before the field is placed, because the field positions the
    // label from that size and only when the field itself moves or is resized.
    edit->setGeometry(geometry);
    // 0 means that no limit is set here, as for LabeledEdit3; passing it on to setMaxLength would
    // leave a field that accepts no text.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    // Only direct keyboard input reaches the field: no input method.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// The range goes in before the position, and the field is bound last, when the spinner already has
// its starting value.
void SetUpSpinner(TUpDown* upDown, TLabeledEdit* associate, int min, int max, int position) {
    upDown->SetMin(min);
    upDown->SetMax(max);
    upDown->SetPosition(position);
    upDown->SetWrap(true);
    upDown->SetAssociate(associate);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      Button1(new TButton(this)),
      LabeledEdit1(new TLabeledEdit(this)),
      LabeledEdit2(new TLabeledEdit(this)),
      UpDown1(new TUpDown(this)),
      UpDown2(new TUpDown(this)),
      LabeledEdit3(new TLabeledEdit(this)),
      UpDown3(new TUpDown(this)),
      Label1(new QLabel(this)),
      Panel1(new TPanel(this)) {
    setObjectName(QStringLiteral("Form1"));
    const std::pair<QWidget*, const char*> names[] = {
        {Button1, "Button1"}, {LabeledEdit1, "LabeledEdit1"}, {LabeledEdit2, "LabeledEdit2"},
        {UpDown1, "UpDown1"}, {UpDown2, "UpDown2"},           {LabeledEdit3, "LabeledEdit3"},
        {UpDown3, "UpDown3"}, {Label1, "Label1"},             {Panel1, "Panel1"}};
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Form1"));
    move(Left, Top);
    new OuterSizeLock(this, QSize(OuterWidth, OuterHeight));

    QFont font;
    // The designed font where it is installed, else the Japanese gothic of
    // the same metrics.
    font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")});
    // In pixels, not points, like the fixed rectangles the texts have to fit.
    font.setPixelSize(13);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    QPalette face = palette();
    // The window background takes the button colour, which setAutoFillBackground then paints
    // behind the controls.
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    Label1->setGeometry(27, 116, 42, 13);
    Label1->setText(QStringLiteral("壁の色"));

    Button1->setGeometry(24, 152, 107, 25);
    Button1->setText(QStringLiteral("迷路作成"));

    SetUpField(LabeledEdit1, QRect(72, 16, 41, 21), QStringLiteral("迷路幅"), 4);
    SetUpField(LabeledEdit2, QRect(72, 48, 41, 21), QStringLiteral("迷路高"), 4);
    SetUpField(LabeledEdit3, QRect(72, 80, 41, 21), QStringLiteral("作成数"), 0);
    // With nothing changed, a press of the button asks for one maze of width 10 and height 10 in
    // colour 0.
    SetUpSpinner(UpDown1, LabeledEdit1, 10, 100, 10);
    SetUpSpinner(UpDown2, LabeledEdit2, 10, 100, 10);
    SetUpSpinner(UpDown3, LabeledEdit3, 1, 50, 1);

    Panel1->setGeometry(72, 112, 57, 25);
    Panel1->SetColor(0);

    // Each call puts its second widget after its first, so the calls must stay in this chained
    // order.
    setTabOrder(Button1, LabeledEdit1);
    setTabOrder(LabeledEdit1, LabeledEdit2);
    setTabOrder(LabeledEdit2, LabeledEdit3);
    // The first tab stop takes the focus when the window is first activated.
    Button1->setFocus();

    ConnectHandler(Button1, &TButton::clicked, this, &TForm1::Button1Click);
    ConnectHandler(LabeledEdit1, &TLabeledEdit::Exit, this, &TForm1::LabeledEdit1Exit);
    ConnectHandler(LabeledEdit2, &TLabeledEdit::Exit, this, &TForm1::LabeledEdit2Exit);
    ConnectHandler(LabeledEdit3, &TLabeledEdit::Exit, this, &TForm1::LabeledEdit3Exit);
    ConnectHandler(Panel1, &TPanel::Click, this, &TForm1::Panel1Click);
}

// Time and folder are read once, before the run, so a single moment and folder are handed over for
// however many mazes are asked for.
void TForm1::Button1Click(QObject* /*Sender*/) {
    const maze::Moment moment = maze::CurrentLocalMoment();
    const std::string folder = maze::FolderOf(maze::ExecutablePath());
    const int count = UpDown3->Position();
    const int width = UpDown1->Position();
    const int height = UpDown2->Position();
    maze::RunEnvironment environment;
    environment.showMessage = [](const std::string& text) { ShowMessage(QString::fromStdString(text)); };
    // The screen is looked up when the run calls this, not when the button is pressed. The lambda
    // holds this, so it must not be kept beyond the form's life.
    environment.referenceDevice = [this] { return ReadScreenDevice(screen()); };
    maze::CreateMazes(width, height, count, Panel1->Color(), folder, moment, environment);
}

// Whatever the field shows on leaving, it ends up with the spinner's position, the value
// Button1Click reads. The cast needs Sender to be a TLabeledEdit, so connect this only to such a
// field.
void TForm1::LabeledEdit1Exit(QObject* Sender) {
    static_cast<TLabeledEdit*>(Sender)->setText(QString::number(UpDown1->Position()));
}

void TForm1::LabeledEdit2Exit(QObject* Sender) {
    static_cast<TLabeledEdit*>(Sender)->setText(QString::number(UpDown2->Position()));
}

void TForm1::LabeledEdit3Exit(QObject* Sender) {
    static_cast<TLabeledEdit*>(Sender)->setText(QString::number(UpDown3->Position()));
}

// The panel is the one holder of the wall colour: the dialog is loaded from it each time, and a
// cancelled dialog leaves it as it was.
void TForm1::Panel1Click(QObject* /*Sender*/) {
    ColorDialog1.SetColor(Panel1->Color());
    if (ColorDialog1.Execute(this)) Panel1->SetColor(ColorDialog1.Color());
}
