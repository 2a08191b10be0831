/*
 * Plays the user at a modal print preview. Opening one blocks the caller, so the capture has to
 * exist beforehand; its timer then fires inside the dialog's own event loop, prints to the PDF and
 * closes it. Each capture serves one preview, after which command line tools read the file.
 */
#include "printcapture.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace shopdesk::test {
namespace {

// Blocks for up to a minute. A tool that is not installed gives an empty string, just like one
// that prints nothing.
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

PreviewCapture::PreviewCapture(const QString &pdfPath, const QString &shotName) : path_(pdfPath), shot_(shotName)
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
}

PreviewCapture::~PreviewCapture() { timer_.stop(); }

void PreviewCapture::poll()
{
    auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
    // Null while no modal window is up or another kind is; the timer then keeps trying.
    if (!preview)
        return;
    // Stopped first, since a tick during printing would enter here again.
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
    // Closes even if nothing was printed, so the caller is not left waiting.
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
    // "Pages:  2" followed by further lines gives 2; empty output gives 0.
    return info.section(QStringLiteral("Pages:"), 1).trimmed().section(u'\n', 0, 0).toInt();
}

} // namespace shopdesk::test
