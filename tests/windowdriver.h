#pragma once
// Driving windows as a clerk does, by the controls' object names.
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace shopdesk::test {

inline void click(QWidget *w, const QString &name) { child<QPushButton>(w, name)->click(); }
inline void trigger(QWidget *page, const QString &caption)
{
    child<QAction>(page, QStringLiteral("动作_") + caption)->trigger();
}

// Picks the entry with that text as a clerk does (the combo's activated
// signal follows); false when the combo lacks it.
inline bool choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}
inline bool choose(QWidget *w, const QString &name, const QString &text)
{
    return choose(child<QComboBox>(w, name), text);
}

} // namespace shopdesk::test
