#pragma once
// Helpers of the test executables that drive windows.
#include <QString>
#include <QTest>
#include <QWidget>

namespace shopdesk::test {

// With SHOPDESK_SCREENSHOTS naming a folder, the widget as shown is saved
// there as name.png, to be looked at by a person.
inline void saveShot(QWidget *widget, const QString &name)
{
    if (!qEnvironmentVariableIsSet("SHOPDESK_SCREENSHOTS"))
        return;
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    widget->grab().save(qEnvironmentVariable("SHOPDESK_SCREENSHOTS") + u'/' + name + QStringLiteral(".png"));
}

} // namespace shopdesk::test
