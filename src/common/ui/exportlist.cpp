#include "common/ui/exportlist.h"

#include "common/gbk.h"
#include "common/messages.h"
#include "common/wholelist.h"
#include "common/ui/exportprogresswindow.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace shopdesk {
namespace {

const QString errorTitle = QStringLiteral("错误...");

bool isBreak(QChar c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028'
           || c == u'\u2029';
}

// A tab or line break inside a cell would start a new cell or a new line of
// the file, so each becomes one blank (CR LF being one break).
QString cellText(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), isBreak))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i]))
            out += text[i];
        else if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n'))
            out += u' ';
    }
    return out;
}

QString headerLine(const QAbstractItemModel &model)
{
    QString line;
    for (int c = 0; c < model.columnCount(); ++c)
        line += cellText(model.headerData(c, Qt::Horizontal).toString()) + QLatin1Char('\t');
    return line + QStringLiteral("\r\n");
}

QString rowLine(const QAbstractItemModel &model, int row)
{
    QString line;
    for (int c = 0; c < model.columnCount(); ++c)
        line += cellText(model.index(row, c).data().toString()) + QLatin1Char('\t');
    return line + QStringLiteral("\r\n");
}

} // namespace

int exportPercent(qsizetype row, qsizetype rows)
{
    return int(std::floor(100.0 / double(rows) * double(row)));
}

bool exportListToText(const QAbstractItemModel &model, const QString &path, bool showProgress, QWidget *parent)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Messages::show(QStringLiteral("不能打开 ") + path + QStringLiteral("\r\n可能此文件已被其它程序打开..."),
                       errorTitle, MsgIcon::Critical, parent);
        return false;
    }

    // The window deletes itself when closed, so it is only watched, not owned.
    QPointer<ExportProgressWindow> progress;
    if (showProgress) {
        progress = new ExportProgressWindow(parent);
        progress->show();
    }
    const auto fail = [&] {
        if (progress)
            progress->close();
        Messages::show(QStringLiteral("不能将数据写入  ") + path, errorTitle, MsgIcon::Critical, parent);
        return false;
    };

    const auto writeLine = [&file](const QString &line) {
        const QByteArray bytes = toStrictGbk(line);
        return file.write(bytes) == bytes.size();
    };

    readWholeList(model);
    // A list whose read failed is not the table: never export it as such.
    if (model.property("readFailed").toBool() || !writeLine(headerLine(model)))
        return fail();
    const int rows = model.rowCount();
    for (int r = 0; r < rows; ++r) {
        // Repainting per row would dominate a long export; only a new percent is shown.
        if (progress) {
            const int percent = exportPercent(r, rows);
            if (percent != progress->percent()) {
                progress->setPercent(percent);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        if (!writeLine(rowLine(model, r)))
            return fail();
    }
    // QFile buffers, so a full disk may only show up here.
    if (!file.flush())
        return fail();
    file.close();

    if (progress)
        progress->setPercent(100);
    return true;
}

} // namespace shopdesk
