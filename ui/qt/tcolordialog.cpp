#include "tcolordialog.h"

#include <QColorDialog>

#include "tpanel.h"

namespace {

// The toolkit keeps one process-wide set of custom colours, which its dialog
// edits live; these move ours in and out of it.
void LoadCustomColors(const ColorChoice::CustomColorSlots& colors) {
    for (int i = 0; i < TColorDialog::CustomColorCount; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgba(colors[static_cast<std::size_t>(i)]));
}

ColorChoice::CustomColorSlots SaveCustomColors() {
    ColorChoice::CustomColorSlots colors{};
    for (int i = 0; i < TColorDialog::CustomColorCount; ++i)
        colors[static_cast<std::size_t>(i)] = QColorDialog::customColor(i).rgba();
    return colors;
}

}  // namespace

bool TColorDialog::Execute(QWidget* parent) {
    LoadCustomColors(choice_.CustomColors());
    QColorDialog dialog(ToQColor(choice_.Color()), parent);
    // The toolkit's own dialog everywhere, so that custom colours behave the
    // same whatever desktop the process runs on.
    dialog.setOptions(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed)
        choice_.Confirm(FromQColor(dialog.selectedColor()), SaveCustomColors());
    else
        LoadCustomColors(choice_.CustomColors());
    return confirmed;
}
