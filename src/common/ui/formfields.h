#pragma once
// A form described once, as data: each field's caption, control name, kind,
// place in the grid, length limit and the text member of the row it shows.
// One table per form builds the controls, fills them from a row and reads
// them back into one, so the three cannot disagree.
#include "common/ui/formkit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>

class QGridLayout;
class QLabel;
class QWidget;

namespace shopdesk {

enum class FieldKind {
    Line,          // QLineEdit
    ReadOnlyLine,  // QLineEdit that looks read-only (numbers the program issues)
    Combo,         // QComboBox of fixed entries; a stored value no longer listed stays as stored
    EditableCombo, // QComboBox that also takes typed text
    Text,          // QPlainTextEdit of a few lines; Tab leaves it, Enter breaks the line
    Date,          // QDateEdit with a calendar, showing today; the row holds its DateText
};

// One field: `caption` labels it in the grid (see addFormRow), at row `row`
// of column pair `pair`, spanning `span` grid columns.
struct FieldDef {
    QString caption;
    QString objectName;
    FieldKind kind = FieldKind::Line;
    int row = 0;
    int pair = 0;
    int span = 1;
    int maxLength = 0; // 0: no limit of the form's own
    // Every member from here on has a default (even a QString), so that a
    // table in braces names them only where a field needs them.
    QString dateFormat = {}; // Date: how the box shows the day; "yyyy-MM-dd" when empty
    // A read-only box of this name in the same cell, hidden: a form that only
    // shows a row (showForViewing) shows the row's text there instead.
    QString viewBoxName = {};
    bool viewOnly = false; // hidden with its label until showForViewing
    // The caption titles a group box round the control, which then takes the
    // label's column too, instead of labelling it at its left.
    bool framed = false;
    // The form refuses to save while the field is empty; its caption says so
    // (markRequired).
    bool required = false;
};

// The widgets one field is made of.
struct FieldControls {
    QWidget *control = nullptr;
    QLabel *label = nullptr; // none for a framed field
    QWidget *viewBox = nullptr; // a read-only QLineEdit, when the field has one
};

// The control of a field, added with its label (and its view box) to the grid.
FieldControls addFieldControls(QGridLayout *grid, const FieldDef &def, QWidget *parent);
// A field's text as a row holds it, and back: a line box shows a long text
// from its beginning; a combo shows a stored value (showStoredValue); a date
// box shows a DateText it can read and keeps its day otherwise.
void setFieldText(QWidget *field, const QString &text);
QString fieldText(const QWidget *field);
// The field as a form that only shows a row has it: its view box instead of
// its control, a box that takes no typing (and looks it), any other control
// disabled; a view-only field appears.
void showFieldForViewing(const FieldDef &def, const FieldControls &field);

// A red "*" before the label's caption: the box must be filled.
void markRequired(QLabel *label);
// The form's own refusal, then the fields it misses, all at once:
// "<message>\r\n请填写：座机、性别"; the message alone when none is named.
QString missingFieldsText(const QString &message, const QStringList &captions);

// A form over the text members of a row type.
template <typename Row> class FormFields {
public:
    struct Field {
        FieldDef def;
        // Null for a field the window fills and reads itself (a row member
        // that is no text, or a text shown in other words).
        QString Row::*member = nullptr;
    };

    explicit FormFields(QList<Field> fields) : fields_(std::move(fields)) {}

    // Makes every field's control in the grid, in table order; Tab and
    // Enter go by the grid's rows once the window has built all of it
    // (followGridOrder).
    void build(QGridLayout *grid, QWidget *parent)
    {
        controls_.clear();
        for (const Field &f : fields_)
            controls_.append(addFieldControls(grid, f.def, parent));
    }
    void fill(const Row &row) const
    {
        for (int i = 0; i < controls_.size(); ++i) {
            if (!fields_[i].member)
                continue;
            const QString &text = row.*(fields_[i].member);
            setFieldText(controls_[i].control, text);
            if (controls_[i].viewBox)
                setFieldText(controls_[i].viewBox, text);
        }
    }
    // The row's members from the controls (from the view boxes once the form
    // only shows a row); its other members stay.
    void read(Row &row) const
    {
        for (int i = 0; i < controls_.size(); ++i) {
            if (!fields_[i].member)
                continue;
            const QWidget *shown = viewing_ && controls_[i].viewBox ? controls_[i].viewBox : controls_[i].control;
            row.*(fields_[i].member) = fieldText(shown);
        }
    }
    // The required fields left empty, in the order the clerk reads the grid
    // (row by row, left to right): their bare captions and the first one's
    // control, for missingFieldsText and the cursor.
    struct Missing {
        QStringList captions;
        QWidget *first = nullptr;
    };
    Missing missingRequired() const
    {
        QList<int> empty;
        for (int i = 0; i < controls_.size(); ++i) {
            if (fields_[i].def.required && fieldText(controls_[i].control).isEmpty())
                empty.append(i);
        }
        std::stable_sort(empty.begin(), empty.end(), [this](int a, int b) {
            const FieldDef &x = fields_[a].def;
            const FieldDef &y = fields_[b].def;
            return std::pair(x.row, x.pair) < std::pair(y.row, y.pair);
        });
        Missing missing;
        for (int i : empty)
            missing.captions.append(bareCaption(fields_[i].def.caption));
        if (!empty.isEmpty())
            missing.first = controls_[empty.first()].control;
        return missing;
    }
    // The form only shows a row from now on (see showFieldForViewing).
    void showForViewing()
    {
        viewing_ = true;
        for (int i = 0; i < controls_.size(); ++i)
            showFieldForViewing(fields_[i].def, controls_[i]);
    }
    // The control of the field that shows that member (built first).
    template <typename W = QWidget> W *control(QString Row::*member) const
    {
        return static_cast<W *>(controlsOf(member).control);
    }
    QLabel *label(QString Row::*member) const { return controlsOf(member).label; }
    const QList<Field> &fields() const { return fields_; }

private:
    FieldControls controlsOf(QString Row::*member) const
    {
        for (int i = 0; i < fields_.size(); ++i) {
            if (member && fields_[i].member == member)
                return controls_.value(i);
        }
        return {};
    }

    QList<Field> fields_;
    QList<FieldControls> controls_;
    bool viewing_ = false;
};

} // namespace shopdesk
