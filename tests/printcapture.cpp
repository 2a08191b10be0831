/*
 * Catches a print preview while it is open, prints it to a PDF and reads that file back with
 * command line tools. A timer looks for the preview from inside the dialog's own event loop,
 * because the code that opened it is blocked until it closes. After that, text(), pages() and
 * words() each run a tool on the file anew, so they make sense once printed() is true. The free
 * functions then work on the words and the layout text, without touching the file.
 */
#include "printcapture.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace shopdesk::test {
namespace {

// Returns the tool's standard output. A tool that is not installed gives an empty string, which
// the caller cannot tell from a run that printed nothing.
QString runTool(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QList<PrintedWord> piecesOf(const QList<PrintedWord> &words, const QString &text, const QString &caption)
{
    QList<PrintedWord> pieces;
    // A copy, because the caption is cut from the word's text while its box stays as found.
    for (PrintedWord w : words) {
        if (!caption.isEmpty() && w.text.startsWith(caption))
            w.text.remove(0, caption.size());
        if (w.text.size() >= 2 && text.contains(w.text))
            pieces.append(w);
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const PrintedWord &a, const PrintedWord &b) {
        if (a.page != b.page)
            return a.page < b.page;
        if (qAbs(a.box.top() - b.box.top()) > 1)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    return pieces;
}

QString joinedText(const QList<PrintedWord> &pieces)
{
    QString text;
    for (const PrintedWord &w : pieces)
        text += w.text;
    return text;
}

bool onOneLine(const QString &layoutText, const QString &whole)
{
    const QStringList lines = layoutText.split(u'\n');
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.contains(whole); });
}

// Has to be created before the preview opens, since the call that opens it does not return while
// the dialog is up.
PreviewCapture::PreviewCapture(const QString &pdfPath, const QString &shotName) : path_(pdfPath), shot_(shotName)
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
}

PreviewCapture::~PreviewCapture() { timer_.stop(); }

void PreviewCapture::poll()
{
    // Another modal dialog, or none, makes the cast null; the timer keeps running and the next
    // tick looks again.
    auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
    if (!preview)
        return;
    // Stopped before printing, so that events handled meanwhile cannot enter this function a
    // second time. One object therefore captures one preview.
    timer_.stop();
    QPrinter *printer = preview->printer();
    // As choosing "print to file" in the print dialog: the page stays as set.
    const QPageLayout layout = printer->pageLayout();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageLayout(layout);
    printer->setOutputFileName(path_);
    // What the preview's print button does once the printer is chosen.
    if (auto *view = preview->findChild<QPrintPreviewWidget *>()) {
        view->print();
        printed_ = true;
    }
    // Closes the dialog even when no preview widget was found, since the test would otherwise hang
    // in it. printed_ then stays false.
    preview->accept();
    const QString shots = qEnvironmentVariable("SHOPDESK_SCREENSHOTS");
    if (printed_ && !shots.isEmpty())
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), QStringLiteral("-singlefile"), path_,
                                             shots + u'/' + shot_});
}

QString PreviewCapture::text() const
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path_, QStringLiteral("-")});
}

int PreviewCapture::pages() const
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path_});
    // Takes what follows "Pages:" up to the end of that line: "Pages:   2" followed by further
    // lines gives 2. Without pdfinfo the text is empty and the result is 0.
    return info.section(QStringLiteral("Pages:"), 1).trimmed().section(u'\n', 0, 0).toInt();
}

QList<PrintedWord> PreviewCapture::words() const
{
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path_, QStringLiteral("-")});
    // One pattern finds both page starts and words, in the order of the file, so the page counter
    // always belongs to the word just matched. The coordinate groups stay empty for a page start.
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    QList<PrintedWord> words;
    int page = 0;
    for (const QRegularExpressionMatch &m : tag.globalMatch(html)) {
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // &amp; is replaced last. Done first, it would turn the printed text "&lt;", written as
        // "&amp;lt;", into "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({page, text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

} // namespace shopdesk::test
