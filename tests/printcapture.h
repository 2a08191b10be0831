#pragma once
// Printing through the program's own path in a test: the next print preview
// that opens prints, with its own printer, to a PDF file and closes; the
// file's text is then read back with pdftotext. With SHOPDESK_SCREENSHOTS set
// the first page is also kept there as a picture, to be looked at.
#include <QString>
#include <QTimer>

namespace shopdesk::test {

class PreviewCapture {
public:
    // pdfPath: where the preview prints to; shotName: the picture's name.
    PreviewCapture(const QString &pdfPath, const QString &shotName);
    ~PreviewCapture();

    // A preview opened and printed.
    bool printed() const { return printed_; }
    // The PDF's text in its layout; empty without pdftotext.
    QString text() const;
    int pages() const;

private:
    void poll();

    QString path_;
    QString shot_;
    QTimer timer_;
    bool printed_ = false;
};

} // namespace shopdesk::test
