/*
 * Builds a modal form from a preset font choice and reads its widgets back into a new choice on
 * request. The widgets hold the state until then, except the colour, which is kept in a field
 * because the button only displays it. Sizes are converted between quarter points outside and
 * whole points in the spin box.
 */
#include "genprint/ui/sheetfontdialog.h"


#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shopdesk {

SheetFontDialog::SheetFontDialog(const FontChoice &preset, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"字体窗口"_s);
    setWindowTitle(u"字体"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    name_ = new QFontComboBox(this);
    name_->setObjectName(u"组合框_字体"_s);
    name_->setEditable(true);
    // On an editable box this sets the text itself, so a font name that is not installed is still
    // shown and comes back from choice().
    name_->setCurrentText(preset.name);
    form->addRow(u"字体："_s, name_);
    size_ = new QSpinBox(this);
    size_->setObjectName(u"编辑框_字号"_s);
    size_->setRange(1, SheetLimits::maxFontSize / 4);
    // Whole points only: 42 quarter points show as 10, and a preset below 4 shows as 1.
    size_->setValue(std::max(1, preset.size / 4));
    form->addRow(u"大小："_s, size_);
    layout->addLayout(form);
    auto *styles = new QHBoxLayout;
    // Creates a check box, stores it in the member passed by reference and adds it to the styles
    // row.
    const auto box = [&](QCheckBox *&out, const QString &caption, bool on) {
        out = new QCheckBox(caption, this);
        out->setObjectName(u"复选框_"_s + caption);
        out->setChecked(on);
        styles->addWidget(out);
    };
    box(bold_, u"粗体"_s, preset.bold);
    box(italic_, u"斜体"_s, preset.italic);
    box(underline_, u"下划线"_s, preset.underline);
    box(strikeOut_, u"删除线"_s, preset.strikeOut);
    layout->addLayout(styles);
    colourButton_ = new QPushButton(u"颜色…"_s, this);
    colourButton_->setObjectName(u"按钮_颜色"_s);
    // Keeps Enter for the OK button instead of opening the colour dialog.
    colourButton_->setAutoDefault(false);
    // Must follow the creation of the button, which setColour() restyles. A preset without a valid
    // colour starts as black.
    setColour(preset.colour.isValid() ? preset.colour : QColor(Qt::black));
    connect(colourButton_, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(colour_, this, u"颜色"_s, QColorDialog::DontUseNativeDialog);
        // A cancelled colour dialog returns an invalid colour, and the current one then stays.
        if (c.isValid())
            setColour(c);
    });
    layout->addWidget(colourButton_, 0, Qt::AlignLeft);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void SheetFontDialog::setColour(const QColor &colour)
{
    colour_ = colour;
    colourButton_->setStyleSheet(u"QPushButton { color: %1; }"_s.arg(colour.name()));
}

FontChoice SheetFontDialog::choice() const
{
    FontChoice c;
    c.name = name_->currentText().trimmed();
    c.size = size_->value() * 4; // the grid's unit is a quarter point
    c.bold = bold_->isChecked();
    c.italic = italic_->isChecked();
    c.underline = underline_->isChecked();
    c.strikeOut = strikeOut_->isChecked();
    c.colour = colour_;
    return c;
}

} // namespace shopdesk
