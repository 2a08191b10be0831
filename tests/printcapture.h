#pragma once
// Printing through the program's own path in a test: the next print preview
// that opens prints, with its own printer, to a PDF file and closes; the
// file's text is then read back with pdftotext. With SHOPDESK_SCREENSHOTS set
// the first page is also kept there as a picture, to be looked at.
#include <QList>
#include <QRectF>
#include <QString>
#include <QTimer>

namespace shopdesk::test {

// A word of a printed PDF, as pdftotext -bbox finds it: its text and its box
// on its page, in points. The box is as high as the word's type is large.
struct PrintedWord {
    int page = 0; // from 1
    QString text;
    QRectF box;
};

// The words that are pieces of the text (the caption before the text, when
// a word starts with it, dropped), in reading order: page, line, left to
// right. Pieces of a text wrapped in its cell follow one another, whatever
// stands beside them.
QList<PrintedWord> piecesOf(const QList<PrintedWord> &words, const QString &text, const QString &caption = {});
// The pieces' texts one after another.
QString joinedText(const QList<PrintedWord> &pieces);
// Whether a line of the PDF's text in its layout holds the whole of it.
bool onOneLine(const QString &layoutText, const QString &whole);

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
    // Every word of the PDF; empty without pdftotext.
    QList<PrintedWord> words() const;

private:
    void poll();

    QString path_;
    QString shot_;
    QTimer timer_;
    bool printed_ = false;
};

} // namespace shopdesk::test
