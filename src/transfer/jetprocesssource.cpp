/*
 * Presents an Access data file as a TableSource while child processes do the actual reading.
 * open() runs one child to collect the table list and the columns; tables() and columns() answer
 * from what it stored, and readRows() starts another child for a single table. Reader owns the
 * child, cuts its output into frames and turns silence, a crash or an early end into a reason. The
 * other calls need a successful open() first; a failing call leaves its message in m_error.
 */
#include "transfer/jetprocesssource.h"

#include "transfer/jetstream.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace shopdesk {

namespace {

const QString damaged = u"文件已损坏，无法导入"_s;

// One run of the reading process, frame by frame.
class Reader {
public:
    Reader(const QString &program, const JetReaderLimits &limits, const QStringList &arguments)
        : m_limits(limits)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setStandardInputFile(QProcess::nullDevice());
        // libmdb writes a line per unreadable row of a damaged file, often
        // thousands; the reason shown comes from how the process ended.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // Computed before the fork and captured by value, which leaves the child nothing to do but
        // the two setrlimit() calls. The limits stay in force across exec.
        const rlim_t memory = rlim_t(limits.memoryBytes);
        const rlim_t cpu = rlim_t(limits.cpuSeconds);
        // Runs in the new process before it starts the program: only calls
        // that are safe after fork.
        m_process.setChildProcessModifier([memory, cpu] {
            const rlimit as{memory, memory};
            setrlimit(RLIMIT_AS, &as);
            // SIGXCPU at the soft limit, SIGKILL a second later.
            const rlimit cpuLimit{cpu, cpu + 1};
            setrlimit(RLIMIT_CPU, &cpuLimit);
        });
        m_process.start(QIODevice::ReadOnly);
    }

    ~Reader() { stop(); }

    // The next frame; false with *why when the process ended, failed or
    // sent what is no frame.
    bool next(jetstream::Frame *frame, QString *why)
    {
        for (;;) {
            QString problem;
            const int got = jetstream::takeFrame(&m_buffer, frame, &problem);
            if (got > 0) {
                // The header is consumed here, so callers never see it; decoding has already
                // checked its magic and version.
                if (m_first && frame->kind != jetstream::Kind::Header)
                    return fail(u"读取程序的数据没有开头"_s, why);
                if (m_first) {
                    m_first = false;
                    continue;
                }
                return true;
            }
            if (got < 0)
                return fail(problem, why);
            // A child that has exited may have left output unread. It is drained and cut into
            // frames first, and only when nothing more comes does the end of the process count as
            // a failure.
            if (m_process.state() == QProcess::NotRunning) {
                const QByteArray rest = m_process.readAllStandardOutput();
                if (rest.isEmpty())
                    return fail(endText(), why);
                m_buffer += rest;
                continue;
            }
            // waitForReadyRead() also returns false when the process ends, hence the second look
            // at state and pending bytes. The limit applies to each wait, not to the whole read:
            // at 60000 ms, a child that sends something every 50 seconds is not stopped by it.
            if (!m_process.waitForReadyRead(m_limits.silenceMs)) {
                if (m_process.state() != QProcess::NotRunning && m_process.bytesAvailable() == 0) {
                    stop();
                    return fail(u"读取程序 %1 秒没有响应，已停止"_s.arg(m_limits.silenceMs / 1000.0), why);
                }
            }
            m_buffer += m_process.readAllStandardOutput();
        }
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }

private:
    QProcess m_process;
    JetReaderLimits m_limits;
    QByteArray m_buffer;
    bool m_first = true;

    // Reached only when the process is gone and the buffer holds no whole frame. The order
    // matters: a process that did not start has no exit status to read, bytes still in m_buffer
    // are a frame cut in two, and m_first means not even the header came. The last case is a stop
    // between frames, before any End.
    QString endText() const
    {
        if (m_process.error() == QProcess::FailedToStart)
            return u"无法启动读取程序 %1"_s.arg(QDir::toNativeSeparators(m_process.program()));
        if (m_process.exitStatus() == QProcess::CrashExit) {
            // The signal is not told apart by QProcess: a crash, the memory
            // or time limit, or someone ending the process.
            return u"读取程序异常终止（崩溃，或超出内存、时间限制）"_s;
        }
        if (!m_buffer.isEmpty())
            return u"读取程序的数据在中途断开（退出码 %1）"_s.arg(m_process.exitCode());
        if (m_first)
            return u"读取程序没有送出数据就结束了（退出码 %1）"_s.arg(m_process.exitCode());
        return u"读取程序提前结束（退出码 %1）"_s.arg(m_process.exitCode());
    }

    static bool fail(const QString &reason, QString *why)
    {
        *why = reason;
        return false;
    }
};

QString damagedText(const QString &reason) { return u"%1（%2）。"_s.arg(damaged, reason); }

} // namespace

JetProcessSource::JetProcessSource(const QString &program, const JetReaderLimits &limits)
    : m_program(program.isEmpty() ? defaultProgram() : program), m_limits(limits)
{
}

QString JetProcessSource::defaultProgram()
{
    return QCoreApplication::applicationDirPath() + u"/shopdesk"_s;
}

bool JetProcessSource::open(const QString &file)
{
    // The old file's state goes first and m_open is set last, so a failed open() leaves no tables
    // to look up. Columns gathered before the failure stay out of reach, since columns() searches
    // m_tables.
    m_open = false;
    m_file = file;
    m_tables.clear();
    m_columns.clear();
    Reader reader(m_program, m_limits, {u"--read-jet"_s, file});
    jetstream::Frame frame;
    QString why;
    if (!reader.next(&frame, &why)) {
        m_error = damagedText(why);
        return false;
    }
    if (frame.kind == jetstream::Kind::Error) {
        m_error = frame.text;
        return false;
    }
    if (frame.kind != jetstream::Kind::Tables) {
        m_error = damagedText(u"读取程序的数据次序有误"_s);
        return false;
    }
    const QStringList tables = frame.names;
    for (;;) {
        if (!reader.next(&frame, &why)) {
            m_error = damagedText(why);
            return false;
        }
        if (frame.kind == jetstream::Kind::End)
            break;
        if (frame.kind == jetstream::Kind::Error) {
            m_error = frame.text;
            return false;
        }
        if (frame.kind != jetstream::Kind::Columns || !tables.contains(frame.text)) {
            m_error = damagedText(u"读取程序的数据次序有误"_s);
            return false;
        }
        m_columns.insert(frame.text, frame.names);
    }
    // Each key is a listed table and a repeated one counts once, so equal sizes mean that no table
    // lacks its columns: 12 tables with columns for 11 are refused.
    if (m_columns.size() != tables.size()) {
        m_error = damagedText(u"表的列不全"_s);
        return false;
    }
    m_tables = tables;
    m_open = true;
    return true;
}

bool JetProcessSource::tables(QStringList *names)
{
    if (!m_open) {
        m_error = u"没有打开 Access 数据文件。"_s;
        return false;
    }
    *names = m_tables;
    return true;
}

bool JetProcessSource::columns(const QString &table, QStringList *names)
{
    for (const QString &name : std::as_const(m_tables)) {
        // Case is ignored in the search, but the hash is keyed by the file's spelling, so the
        // lookup uses name and not table.
        if (name.compare(table, Qt::CaseInsensitive) == 0) {
            *names = m_columns.value(name);
            return true;
        }
    }
    m_error = m_open ? u"Access 文件中没有表 %1。"_s.arg(table) : u"没有打开 Access 数据文件。"_s;
    return false;
}

// Rows reach the callback as they arrive, before their count is confirmed. A false return can
// therefore follow rows already handed over, and the caller must not take them for a complete
// table.
bool JetProcessSource::readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row)
{
    QStringList names;
    if (!columns(table, &names))
        return false;
    Reader reader(m_program, m_limits, {u"--read-jet"_s, m_file, u"--read-jet-table"_s, table});
    quint32 count = 0;
    for (;;) {
        jetstream::Frame frame;
        QString why;
        if (!reader.next(&frame, &why)) {
            m_error = damagedText(u"表 %1：%2"_s.arg(table, why));
            return false;
        }
        switch (frame.kind) {
        case jetstream::Kind::Row:
            if (frame.row.size() != names.size()) {
                m_error = damagedText(u"表 %1 第 %2 行的列数不符"_s.arg(table).arg(count + 1));
                return false;
            }
            ++count;
            if (!row(frame.row)) {
                m_error = u"已停止读取表 %1。"_s.arg(table);
                return false;
            }
            break;
        case jetstream::Kind::End:
            // Catches lost rows: 500 sent and 499 received is an error, not a shorter table.
            if (frame.count != count) {
                m_error = damagedText(u"表 %1 收到 %2 行，读取程序报 %3 行"_s.arg(table).arg(count).arg(frame.count));
                return false;
            }
            return true;
        case jetstream::Kind::Error: m_error = frame.text; return false;
        default: m_error = damagedText(u"读取程序的数据次序有误"_s); return false;
        }
    }
}

QString JetProcessSource::errorText() const
{
    return m_error;
}

} // namespace shopdesk
