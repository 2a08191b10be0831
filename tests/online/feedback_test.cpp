#include "standins.h"
#include "testregistry.h"
#include "testsupport.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "config/settings.h"
#include "online/feedbackmail.h"
#include "online/onlinesettings.h"
#include "online/ui/feedbackwindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Chinese text, a line break, both kinds of quotes and the SQL wildcards must all arrive
// unchanged, apart from the form of the line break.
const QString typedMessage = u"库存页面希望能按拼音搜索。\n第二行：引号' \" 和 % _ 通配符"_s;

// The body exactly as the vendor's mailbox expects it.
QString expectedBody()
{
    // Mail lines end in CR LF, so the single \n typed in the window is expected as \r\n. The
    // comparison is exact, down to the version line, which has no colon after its label.
    return u"库存页面希望能按拼音搜索。\r\n第二行：引号' \" 和 % _ 通配符"
           u"\r\n系统名称：澄枫电脑科技\r\n公司名称：电子电器商行\r\n反馈账户：小王"
           u"\r\n系统版本澄枫电子电器管理系统V17.0\r\n联系电话：0571-888\r\n联系QQ：10001"_s;
}

// The order of the members matters: settings takes its path from dir, so dir must be built before
// it and outlive it.
struct Fixture {
    test::TempRunDir dir;
    Settings settings{dir.path()};
    MessageRecorder rec;
    test::SmtpStandIn sink;

    bool start(bool withAccount = true)
    {
        // The default file comes first because the mail settings are then written into it. The
        // sink has to be listening before its URL is asked for.
        if (!settings.writeDefaultFile() || !sink.listen())
            return false;
        return configure(sink.url(), withAccount);
    }
    bool configure(const QString &url, bool withAccount)
    {
        return settings.write(OnlineKeys::section,
                              {{OnlineKeys::mailServer, url},
                               {OnlineKeys::mailUser, withAccount ? u"feedback@shop.test"_s : QString()},
                               {OnlineKeys::mailPassword, withAccount ? u"s3cret-pass"_s : QString()},
                               {OnlineKeys::mailSender, u"feedback@shop.test"_s},
                               {OnlineKeys::mailRecipient, u"vendor@shop.test"_s}});
    }
};

void fillIn(FeedbackWindow &w, const QString &message = typedMessage)
{
    child<QPlainTextEdit>(&w, u"编辑框1"_s)->setPlainText(message);
    child<QLineEdit>(&w, u"编辑框_联系电话"_s)->setText(u"0571-888"_s);
    child<QLineEdit>(&w, u"编辑框_联系qq"_s)->setText(u"10001"_s);
}

// Clicks submit and waits for the send to end; the result of it.
MailResult submitAndWait(FeedbackWindow &w)
{
    // The spy is connected before the click, so even a send that ends at once is caught.
    QSignalSpy done(&w, &FeedbackWindow::sendFinished);
    child<QPushButton>(&w, u"按钮_提交反馈留言"_s)->click();
    // A refused message starts no send and so gives no signal; waiting would not end. The value
    // returned here just means that nothing was sent.
    if (!w.sending())
        return MailResult::ConnectFailed;
    // The send needs the event loop to make progress, so events are handled in short turns of up
    // to 20 ms until the signal arrives.
    while (done.isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done.first().first().value<MailResult>();
}
} // namespace

class FeedbackTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithInstallationDetails()
    {
        Fixture f;
        QVERIFY(f.start());
        FeedbackWindow w(f.settings, u"小王"_s, u"澄枫电子电器管理系统V17.0"_s);
        QCOMPARE(w.windowTitle(), u"反馈留言"_s);
        // The first two values come from the default settings file, the other two from the
        // constructor's arguments.
        const QList<QPair<QString, QString>> shown{{u"编辑框_系统名称"_s, u"澄枫电脑科技"_s},
                                                   {u"编辑框_公司名称"_s, u"电子电器商行"_s},
                                                   {u"编辑框_反馈账户"_s, u"小王"_s},
                                                   {u"编辑框_系统版本"_s, u"澄枫电子电器管理系统V17.0"_s}};
        for (const auto &[name, text] : shown) {
            auto *box = child<QLineEdit>(&w, name);
            QCOMPARE(box->text(), text);
            // These details describe the installation and are sent along, so the user can read but
            // not edit them.
            QVERIFY(box->isReadOnly());
        }
        QCOMPARE(child<QPlainTextEdit>(&w, u"编辑框1"_s)->toPlainText(), QString());
        QCOMPARE(child<QLineEdit>(&w, u"编辑框_联系电话"_s)->text(), QString());
        QCOMPARE(child<QLineEdit>(&w, u"编辑框_联系qq"_s)->text(), QString());
        fillIn(w);
        test::saveShot(&w, u"feedback"_s);
    }

    void sinkReceivesSubjectAndBody_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::newRow("with login") << true;
        QTest::newRow("without login") << false;
    }

    void sinkReceivesSubjectAndBody()
    {
        QFETCH(bool, withAccount);
        Fixture f;
        QVERIFY(f.start(withAccount));
        FeedbackWindow w(f.settings, u"小王"_s, u"澄枫电子电器管理系统V17.0"_s);
        w.show();
        fillIn(w);
        // Compared as int so that a failure prints both numbers.
        QCOMPARE(int(submitAndWait(w)), int(MailResult::Sent));

        QCOMPARE(f.sink.mails.size(), 1);
        const test::ReceivedMail &mail = f.sink.mails.first();
        QCOMPARE(mail.from, QByteArray("<feedback@shop.test>"));
        QCOMPARE(mail.recipients, QList<QByteArray>{"<vendor@shop.test>"});
        // Without an account the server must see no login at all, not one with an empty name.
        QCOMPARE(mail.user, withAccount ? QByteArray("feedback@shop.test") : QByteArray());
        QCOMPARE(mail.password, withAccount ? QByteArray("s3cret-pass") : QByteArray());
        QCOMPARE(test::decodedSubject(mail.data), u"电子电器管理系统【反馈留言】"_s);
        QCOMPARE(test::decodedBody(mail.data), expectedBody());
        QCOMPARE(test::headerOf(mail.data, "Content-Type"), QByteArray("text/plain; charset=UTF-8"));
        QCOMPARE(test::headerOf(mail.data, "MIME-Version"), QByteArray("1.0"));
        QCOMPARE(test::headerOf(mail.data, "To"), QByteArray("<vendor@shop.test>"));

        SHOPDESK_VERIFY_MESSAGE(f.rec, u"感谢您的反馈与留言，我们会更加的完善本系统！"_s, u"OK"_s, MsgIcon::Information);
        // After a success the dialog is accepted and closes itself.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
    }

    void failureKeepsWindowAndMessage_data()
    {
        QTest::addColumn<bool>("sinkStopped");
        QTest::addColumn<QString>("message");
        QTest::newRow("sink stopped") << true << u"留言服务器连接失败！"_s;
        QTest::newRow("mail refused") << false << FeedbackWindow::sendFailedText();
    }

    void failureKeepsWindowAndMessage()
    {
        QFETCH(bool, sinkStopped);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.start());
        // Two ways to fail: no server is listening, or one answers but refuses the mail. The
        // window has a different message for each.
        if (sinkStopped)
            f.sink.stop();
        else
            f.sink.refuseData = true;
        FeedbackWindow w(f.settings, u"小王"_s, u"V17"_s);
        w.show();
        fillIn(w);
        QVERIFY(submitAndWait(w) != MailResult::Sent);
        SHOPDESK_VERIFY_MESSAGE(f.rec, message, u"NO"_s, MsgIcon::Warning);
        QCOMPARE(f.rec.entries.size(), 1);
        QVERIFY(w.isVisible());
        // Rejected is also a dialog's starting result, so this shows that the failure did not
        // accept it.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(child<QPlainTextEdit>(&w, u"编辑框1"_s)->toPlainText(), typedMessage);
        QCOMPARE(child<QLineEdit>(&w, u"编辑框_联系电话"_s)->text(), u"0571-888"_s);
        QVERIFY(child<QPushButton>(&w, u"按钮_提交反馈留言"_s)->isEnabled());
        QVERIFY(f.sink.mails.isEmpty());

        // Once the server answers again the same text goes out.
        if (sinkStopped)
            QVERIFY(f.sink.listen());
        // The settings are not written again, so the second try arrives only if the sink listens
        // at its earlier address. Clearing the flag changes nothing in the case where it was not
        // set.
        f.sink.refuseData = false;
        QCOMPARE(int(submitAndWait(w)), int(MailResult::Sent));
        // Exactly one mail: the failed try left none behind and was not sent later in addition.
        QCOMPARE(f.sink.mails.size(), 1);
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        // An empty server column makes the test clear the configured address. "sink" is only a
        // mark that the fixture's own address stays; it is not used as one.
        QTest::newRow("not configured") << QString() << FeedbackWindow::notConfiguredText() << typedMessage;
        // Blanks and line breaks alone count as an empty message.
        QTest::newRow("empty message") << u"sink"_s << u"留言内容不能为空！"_s << u"  \n "_s;
        QTest::newRow("control character") << u"sink"_s << u"留言和联系方式中不能有控制字符！"_s
                                           << (u"坏"_s + QChar(7) + u"字"_s);
        // Twice the limit of 5000 characters.
        QTest::newRow("too long") << u"sink"_s << u"留言内容不能超过5000个字！"_s << QString(10000, u'长');
    }

    void refusedBeforeSending()
    {
        QFETCH(QString, server);
        QFETCH(QString, message);
        QFETCH(QString, text);
        Fixture f;
        QVERIFY(f.start());
        if (server.isEmpty())
            QVERIFY(f.configure(QString(), true));
        FeedbackWindow w(f.settings, u"小王"_s, u"V17"_s);
        // The notice about the missing server shows only when no address is set. The window is not
        // on screen here, hence isVisibleTo.
        QCOMPARE(child<QWidget>(&w, u"标签_未设置"_s)->isVisibleTo(&w), server.isEmpty());
        fillIn(w, text);
        child<QPushButton>(&w, u"按钮_提交反馈留言"_s)->click();
        // The checks run during the click, so there is nothing to wait for.
        QVERIFY(!w.sending());
        SHOPDESK_VERIFY_MESSAGE(f.rec, message, u"NO"_s, MsgIcon::Warning);
        // A refusal leaves the text as typed, blanks and control characters included, so the user
        // can correct it.
        QCOMPARE(child<QPlainTextEdit>(&w, u"编辑框1"_s)->toPlainText(), text);
        QVERIFY(f.sink.mails.isEmpty());
    }

    void headerValuesCannotAddHeaders()
    {
        // The sender holds a line break followed by what would be a header of its own. No server
        // is contacted, as feedbackMail only builds the bytes.
        MailServer server{u"smtp://127.0.0.1:1"_s, {}, {}, u"a@b.test\r\nBcc: x@y.test"_s, u"v@b.test"_s};
        const QByteArray mail = feedbackMail(server, Feedback{u"hi"_s, {}, {}, {}, {}, {}, {}}, QDateTime::currentDateTime());
        QVERIFY(!mail.contains("\r\nBcc:"));
        // The line break is dropped and the rest stays as plain text inside the From value, so the
        // mail gains no extra header line.
        QCOMPARE(test::headerOf(mail, "From"), QByteArray("<a@b.testBcc: x@y.test>"));
    }
};

SHOPDESK_TEST(FeedbackTest)
#include "feedback_test.moc"
