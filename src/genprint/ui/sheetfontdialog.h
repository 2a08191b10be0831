#pragma once
// "字体": font name, size in points, bold, italic, underline, strike-out and
// colour of the selection, in one dialog.
#include "genprint/sheetedit.h"

#include <QDialog>

class QCheckBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;

namespace shopdesk {

class SheetFontDialog : public QDialog {
    Q_OBJECT
public:
    // The size of the choice is in quarter points, as the table holds it.
    SheetFontDialog(const FontChoice &preset, QWidget *parent = nullptr);
    FontChoice choice() const;
    void setColour(const QColor &colour);

private:
    QFontComboBox *name_ = nullptr;
    QSpinBox *size_ = nullptr;
    QCheckBox *bold_ = nullptr;
    QCheckBox *italic_ = nullptr;
    QCheckBox *underline_ = nullptr;
    QCheckBox *strikeOut_ = nullptr;
    QPushButton *colourButton_ = nullptr;
    QColor colour_;
};

} // namespace shopdesk
