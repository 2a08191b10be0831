/*
 * Previews a till receipt on a page cut to its own size and paints it there. The document is laid
 * out once; the page size is set from it before the dialog opens, and the dialog then calls back
 * into printTillReceipt whenever it needs the pages painted, for the screen or the printer.
 */
#include "common/ui/receiptprint.h"

#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextDocument>

namespace shopdesk {

namespace {
void setReceiptPage(QPrinter &printer, const QTextDocument &document, int paperWidthMm)
{
    // ExactMatch keeps Qt from swapping the roll's size for a similar standard one.
    const QPageSize size(tillReceiptPaperMm(document, paperWidthMm), QPageSize::Millimeter, QStringLiteral("小票"),
                         QPageSize::ExactMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
}
} // namespace

void printTillReceipt(QPrinter &printer, QTextDocument &document)
{
    QPainter p(&printer);
    if (!p.isActive())
        return;
    // The document is laid out in points across the paper's width.
    const qreal scale = printer.pageLayout().paintRectPixels(printer.resolution()).width() / document.pageSize().width();
    // One factor for both directions keeps the letters' proportions: 1600 pixels across for a 160
    // point document scales by 10.
    p.scale(scale, scale);
    document.drawContents(&p);
}

void previewTillReceipt(const TillReceipt &receipt, int paperWidthMm, QWidget *parent)
{
    const std::unique_ptr<QTextDocument> document = tillReceiptDocument(receipt, paperWidthMm);
    QPrinter printer(QPrinter::HighResolution);
    setReceiptPage(printer, *document, paperWidthMm);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("小票预览"));
    if (auto *view = preview.findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    // Capturing document by reference holds because exec() blocks and the document, declared
    // first, outlives the dialog.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&document](QPrinter *target) {
        printTillReceipt(*target, *document);
    });
    preview.exec();
}

} // namespace shopdesk
