#pragma once
// Printing a till receipt through Qt: a custom page of the roll's width and
// the receipt's length, preview first, then the printer (CUPS) or a PDF.
#include "common/tillreceipt.h"

class QPrinter;
class QWidget;

namespace shopdesk {

// Paints the laid-out receipt across the printer's page.
void printTillReceipt(QPrinter &printer, QTextDocument &document);
void previewTillReceipt(const TillReceipt &receipt, int paperWidthMm, QWidget *parent);

} // namespace shopdesk
