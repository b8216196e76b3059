// The main window: three numeric fields with spinners, the wall colour swatch
// and the create button. It holds the settings of a run in its controls and
// turns a press of the button into one creation run of the core.
#pragma once

#include <QWidget>

#include "tcolordialog.h"

class QLabel;
class TButton;
class TLabeledEdit;
class TPanel;
class TUpDown;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    TButton* Button1;
    TLabeledEdit* LabeledEdit1;
    TLabeledEdit* LabeledEdit2;
    TUpDown* UpDown1;
    TUpDown* UpDown2;
    TLabeledEdit* LabeledEdit3;
    TUpDown* UpDown3;
    QLabel* Label1;
    TColorDialog ColorDialog1;
    TPanel* Panel1;

    void Button1Click(QObject* Sender);
    void LabeledEdit1Exit(QObject* Sender);
    void LabeledEdit2Exit(QObject* Sender);
    void LabeledEdit3Exit(QObject* Sender);
    void Panel1Click(QObject* Sender);
};
