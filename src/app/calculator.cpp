/*
 * Finds an installed desktop calculator by trying known program names in order and starts it as a
 * process of its own.
 */
#include "app/calculator.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace shopdesk {

QString findCalculator()
{
    static const QStringList candidates{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                        QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                        QStringLiteral("xcalc")};
    // The order is the preference: with kcalc and xcalc both installed, kcalc is started.
    for (const QString &name : candidates) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool startCalculator()
{
    const QString program = findCalculator();
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

} // namespace shopdesk
