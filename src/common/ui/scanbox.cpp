#include "common/ui/scanbox.h"

#include "common/ui/elidedlabel.h"
#include "common/ui/formkit.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace shopdesk {

ScanBox::ScanBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("扫码"));
    edit_ = named<QLineEdit>(QStringLiteral("编辑框_扫码"), this);
    edit_->setPlaceholderText(QStringLiteral("扫描条码后回车"));
    edit_->setMaxLength(255);
    // One line, kept while empty: a refusal (a long code read wrong) never
    // widens or heightens the window; the whole text is in its tooltip.
    note_ = new ElidedLabel(QString(), this);
    note_->setObjectName(QStringLiteral("标签_扫码结果"));
    QPalette pal = note_->palette();
    pal.setColor(QPalette::WindowText, QColor(0xd0, 0x00, 0x00));
    note_->setPalette(pal);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("扫码"), this), 0, 0);
    layout->addWidget(edit_, 0, 1);
    layout->addWidget(note_, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    // The box is emptied and the code handed on within the Enter's key
    // press: a scanner's next characters wait in the event queue meanwhile,
    // so no scan is lost, merged into the next or read twice.
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        const QString typed = edit_->text();
        edit_->clear();
        // The focus stays for the next scan unless the window moves it on.
        if (!typed.trimmed().isEmpty())
            emit scanned(typed);
    });
}

void ScanBox::keyPressEvent(QKeyEvent *event)
{
    // The box passes the scanner's Enter on; taken here, it never reaches
    // the window's default button (库存进货's 入库 would book the goods
    // shown before the scan).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScanBox::refuse(const QString &text)
{
    note_->setText(text);
    QApplication::beep();
}

void ScanBox::accepted() { note_->clear(); }

void ScanBox::takeFocus() { edit_->setFocus(); }

} // namespace shopdesk
