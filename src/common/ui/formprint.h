#pragma once
// Rendering a PrintedForm (common/printedform.h) on a printer: the paper,
// margins, copies and page mark of its page setup, the grid scaled to the
// printable width when it is wider, rows carried to a new page when the
// page is full. Shown through QPrintPreviewDialog, from which the user
// prints to any installed printer or to a PDF file.
#include "common/printedform.h"

class QPrinter;
class QWidget;

namespace shopdesk {

// Paper (portrait), margins and copies of the setup on the printer. Margins
// are kept within what the printer allows.
void applyPageSetup(QPrinter &printer, const FormPageSetup &page);

// Paints the form on an already set-up printer; false when painting cannot start.
bool printForm(QPrinter *printer, const PrintedForm &form);

// Writes the form to a PDF file with its page setup; false on failure.
bool printFormToPdf(const PrintedForm &form, const QString &filePath);

// Opens the print preview of the form; returns when it is closed.
void previewForm(const PrintedForm &form, QWidget *parent);

} // namespace shopdesk
