/*
 * Builds the main window from the constants in form:: and turns its controls into a run's
 * settings. The constructor creates the controls, lays them out, ties each numeric field to a
 * spinner and connects the handlers last. From then on the spinners' positions and the panel's
 * colour are what a run reads, while a field's text is rewritten from its spinner when the field
 * is left. The button passes callbacks that read this state to RunFromForm, and the panel's click
 * changes the colour through the dialog.
 */
#include "tform1.h"

#include <string>
#include <utility>

#include <QLabel>

#include "formlayout.h"
#include "focusshown.h"
#include "formrun.h"
#include "messagebox.h"
#include "outersize.h"
#include "qtrules.h"
#include "tapplication.h"
#include "tbutton.h"
#include "tlabelededit.h"
#include "tpanel.h"
#include "tupdown.h"

namespace {

QRect ToQRect(const form::Rect& r) { return {r.left, r.top, r.width, r.height}; }

void SetUpField(TLabeledEdit* edit, const form::SpinField& layout) {
    edit->EditLabel()->setText(QString::fromUtf8(layout.label));
    edit->EditLabel()->resize(form::LabelWidth, form::LabelHeight);
    edit->setGeometry(ToQRect(layout.field));
    // A maxLength of 0 leaves the field's own limit in place.
    if (layout.maxLength > 0) edit->setMaxLength(layout.maxLength);
    // Only direct keyboard input reaches the field: no input method.
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
}

// Sets the limits before the position, so that the layout's position is never set against other
// limits, and attaches the field once the spinner's values are in place.
void SetUpSpinner(TUpDown* upDown, TLabeledEdit* associate, const form::SpinField& layout) {
    upDown->SetMin(layout.range.min);
    upDown->SetMax(layout.range.max);
    upDown->SetPosition(layout.position);
    upDown->SetWrap(layout.range.wrap);
    upDown->SetAssociate(associate);
}

}  // namespace

// Every control is created with this window as its parent, which deletes it, so the plain pointers
// need no clean-up here.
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
    setWindowTitle(QString::fromUtf8(form::Caption));
    move(form::Left, form::Top);
    // The lock becomes the window's child, so its pointer need not be kept.
    new OuterSizeLock(this, QSize(form::OuterWidth, form::OuterHeight));

    QFont font;
    // The designed font where it is installed, else the Japanese gothic of
    // the same metrics.
    font.setFamilies({QString::fromUtf8(form::FontFace), QStringLiteral("IPAGothic")});
    // FontHeight must be negative, since setPixelSize takes only sizes above 0: -12 would give 12
    // pixels.
    font.setPixelSize(-form::FontHeight);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    // The window's background takes the button colour, and the whole client area is filled with
    // it.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    Label1->setGeometry(ToQRect(form::Label1));
    Label1->setText(QString::fromUtf8(form::Label1Text));

    Button1->setGeometry(ToQRect(form::Button1));
    Button1->setText(QString::fromUtf8(form::Button1Text));

    // Field and spinner of a pair are set up from the same layout entry: 1 is the width, 2 the
    // height and 3 the count.
    SetUpField(LabeledEdit1, form::Width);
    SetUpField(LabeledEdit2, form::Height);
    SetUpField(LabeledEdit3, form::Count);
    SetUpSpinner(UpDown1, LabeledEdit1, form::Width);
    SetUpSpinner(UpDown2, LabeledEdit2, form::Height);
    SetUpSpinner(UpDown3, LabeledEdit3, form::Count);

    Panel1->setGeometry(ToQRect(form::Panel1));
    Panel1->SetColor(form::Panel1Color);

    // Each call puts its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(Button1, LabeledEdit1);
    setTabOrder(LabeledEdit1, LabeledEdit2);
    setTabOrder(LabeledEdit2, LabeledEdit3);
    // The first tab stop takes the focus when the window is first activated.
    Button1->setFocus();
    // The button shows the focus from the start, not only after the first Tab.
    new KeyboardFocusShown(this);

    // Connected only now, so that no signal sent during the set-up above reaches a handler.
    ConnectHandler(Button1, &TButton::clicked, this, &TForm1::Button1Click);
    ConnectHandler(LabeledEdit1, &TLabeledEdit::Exit, this, &TForm1::LabeledEdit1Exit);
    ConnectHandler(LabeledEdit2, &TLabeledEdit::Exit, this, &TForm1::LabeledEdit2Exit);
    ConnectHandler(LabeledEdit3, &TLabeledEdit::Exit, this, &TForm1::LabeledEdit3Exit);
    ConnectHandler(Panel1, &TPanel::Click, this, &TForm1::Panel1Click);
}

// The run gets functions rather than values: the screen is looked up when the reference device is
// asked for, and the settings are read when RunFromForm calls for them.
void TForm1::Button1Click(QObject* /*Sender*/) {
    maze::RunEnvironment environment;
    environment.finished = [](const maze::RunReport&) { ShowMessage(QString::fromUtf8(CompletionText)); };
    environment.referenceDevice = [this] { return ReadScreenDevice(screen()); };
    RunFromForm(
        [this] {
            FormSettings settings;
            // The numbers come from the spinners; the fields' text is not read here.
            settings.count = UpDown3->Position();
            settings.width = UpDown1->Position();
            settings.height = UpDown2->Position();
            settings.wallColour = Panel1->Color();
            return settings;
        },
        environment);
}

// The unchecked cast holds because ConnectHandler passes the connected object itself, a
// TLabeledEdit. Whatever text was left, even none, gives way to the spinner's position.
void TForm1::LabeledEdit1Exit(QObject* Sender) {
    static_cast<TLabeledEdit*>(Sender)->setText(QString::number(UpDown1->Position()));
}

void TForm1::LabeledEdit2Exit(QObject* Sender) {
    static_cast<TLabeledEdit*>(Sender)->setText(QString::number(UpDown2->Position()));
}

void TForm1::LabeledEdit3Exit(QObject* Sender) {
    static_cast<TLabeledEdit*>(Sender)->setText(QString::number(UpDown3->Position()));
}

void TForm1::Panel1Click(QObject* /*Sender*/) {
    // The panel holds the current colour, so the dialog is preset from it each time; after a
    // cancel the panel is left untouched.
    ColorDialog1.SetColor(Panel1->Color());
    if (ColorDialog1.Execute(this)) Panel1->SetColor(ColorDialog1.Color());
}
