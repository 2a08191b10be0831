#pragma once
// A form described once, as data: each field's caption, control name, kind,
// place in the grid, length limit and the text member of the row it shows.
// One table per form builds the controls, fills them from a row and reads
// them back into one, so the three cannot disagree.
#include <QList>
#include <QString>

class QGridLayout;
class QWidget;

namespace shopdesk {

enum class FieldKind {
    Line,          // QLineEdit
    ReadOnlyLine,  // QLineEdit that looks read-only (numbers the program issues)
    Combo,         // QComboBox of fixed entries; a stored value no longer listed stays as stored
    EditableCombo, // QComboBox that also takes typed text
    Text,          // QPlainTextEdit of a few lines; Tab leaves it
};

// One field: `caption` labels it in the grid (see addFormRow), at row `row`
// of column pair `pair`, spanning `span` grid columns.
struct FieldSpec {
    QString caption;
    QString objectName;
    FieldKind kind = FieldKind::Line;
    int row = 0;
    int pair = 0;
    int span = 1;
    int maxLength = 0; // 0: no limit of the form's own
    // A combo's stand-in for view mode: a read-only line box of that name in
    // the combo's cell, hidden until the form enters view mode.
    QString viewBoxName = {};
    // The caption titles a group box round the control, which then takes the
    // label's column too, instead of labelling it at its left.
    bool framed = false;
};

// The control of a field, added with its label to the grid.
QWidget *addFormField(QGridLayout *grid, const FieldSpec &spec, QWidget *parent);
// The field's view box (viewBoxName), added to the grid; null when it has none.
QWidget *addViewBox(QGridLayout *grid, const FieldSpec &spec, QWidget *parent);
// View mode for one field: its view box shows in place of the control, or
// the control, a box, takes no typing.
void showFieldForViewing(QWidget *field, QWidget *viewBox);
// A field's text as a row holds it, and back: a line box shows a long text
// from its beginning; a combo shows a stored value (showStoredValue).
void setFieldText(QWidget *field, const QString &text);
QString fieldText(const QWidget *field);

// A form over the text members of a row type.
template <typename Row> class FormFields {
public:
    struct Field {
        FieldSpec spec;
        QString Row::*member = nullptr;
    };

    explicit FormFields(QList<Field> fields) : fields_(std::move(fields)) {}

    // Makes every field's control in the grid (in table order, which is
    // the order Tab takes; a view box follows its combo).
    void build(QGridLayout *grid, QWidget *parent)
    {
        widgets_.clear();
        viewBoxes_.clear();
        for (const Field &f : fields_) {
            widgets_.append(addFormField(grid, f.spec, parent));
            viewBoxes_.append(addViewBox(grid, f.spec, parent));
        }
    }
    // In view mode a field with a view box shows the row's text there.
    void fill(const Row &row) const
    {
        for (int i = 0; i < widgets_.size(); ++i) {
            QWidget *shown = widgets_[i];
            if (viewing_ && viewBoxes_[i])
                shown = viewBoxes_[i];
            setFieldText(shown, row.*(fields_[i].member));
        }
    }
    // The row's members from the controls; its other members stay.
    void read(Row &row) const
    {
        for (int i = 0; i < widgets_.size(); ++i)
            row.*(fields_[i].member) = fieldText(widgets_[i]);
    }
    // The control of the field that shows that member (built first).
    template <typename W = QWidget> W *control(QString Row::*member) const
    {
        for (int i = 0; i < fields_.size(); ++i) {
            if (fields_[i].member == member)
                return static_cast<W *>(widgets_.value(i));
        }
        return nullptr;
    }
    const QList<Field> &fields() const { return fields_; }
    // The fields' controls, in table order (built first).
    const QList<QWidget *> &controls() const { return widgets_; }

    // For a window that only shows a row: view boxes stand in for their
    // combos, the boxes take no typing.
    void enterViewMode()
    {
        viewing_ = true;
        for (int i = 0; i < widgets_.size(); ++i)
            showFieldForViewing(widgets_[i], viewBoxes_[i]);
    }

private:
    QList<Field> fields_;
    QList<QWidget *> widgets_;
    QList<QWidget *> viewBoxes_; // null for a field without one
    bool viewing_ = false;
};

} // namespace shopdesk
