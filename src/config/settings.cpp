#include "config/settings.h"

#include "common/gbk.h"
#include "common/regularfile.h"
#include "config/defaultsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <vector>

namespace shopdesk {

namespace {

// The old program read every value into a 10,240-byte buffer, so one byte
// went to the terminating NUL.
constexpr qsizetype kMaxValueBytes = 10239;

// One line of the file as raw bytes: [begin, contentEnd) is the text,
// [contentEnd, end) its line break ("\r\n", "\n" or nothing at the end).
struct Line {
    qsizetype begin;
    qsizetype contentEnd;
    qsizetype end;
};

std::vector<Line> splitLines(const QByteArray &data)
{
    // Splitting the bytes on LF is safe: no GBK/GB18030 trail byte is below 0x30.
    std::vector<Line> lines;
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype lf = data.indexOf('\n', pos);
        qsizetype end = lf < 0 ? data.size() : lf + 1;
        qsizetype contentEnd = lf < 0 ? data.size() : lf;
        if (contentEnd > pos && data.at(contentEnd - 1) == '\r')
            --contentEnd;
        lines.push_back({pos, contentEnd, end});
        pos = end;
    }
    return lines;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

QString trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

// Windows folds only ASCII letters here; Chinese names must match exactly.
bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

// What one line means to the private-profile reader.
struct ParsedLine {
    enum Kind { Blank, Section, Entry } kind = Blank;
    QString name;  // section or key name
    QString value; // entry value, trimmed
};

ParsedLine parseLine(const QByteArray &data, const Line &line)
{
    const QString text = trimmed(fromGbk(data.mid(line.begin, line.contentEnd - line.begin)));
    ParsedLine parsed;
    if (text.isEmpty())
        return parsed;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.lastIndexOf(u']');
        if (close > 0) {
            parsed.kind = ParsedLine::Section;
            parsed.name = text.mid(1, close - 1);
            return parsed;
        }
    }
    // A line without '=' is still a key (with no value), as on Windows.
    parsed.kind = ParsedLine::Entry;
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) {
        parsed.name = text;
    } else {
        parsed.name = trimmed(QStringView(text).left(eq));
        parsed.value = trimmed(QStringView(text).mid(eq + 1));
    }
    return parsed;
}

// Where a section and one of its keys sit in the file. Only the first
// section of that name counts, and within it the first key of that name.
struct Location {
    std::optional<size_t> section;   // index of the header line
    size_t lastNonBlank = 0;         // last non-blank line of the section
    std::optional<size_t> key;       // index of the key's line
    QString value;
};

Location locate(const QByteArray &data, const std::vector<Line> &lines, const QString &section,
                const QString &key)
{
    Location loc;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine p = parseLine(data, lines[i]);
        if (p.kind == ParsedLine::Section) {
            if (loc.section)
                break;
            if (sameName(p.name, section)) {
                loc.section = i;
                loc.lastNonBlank = i;
            }
            continue;
        }
        if (!loc.section || p.kind == ParsedLine::Blank)
            continue;
        loc.lastNonBlank = i;
        if (!loc.key && sameName(p.name, key)) {
            loc.key = i;
            loc.value = p.value;
        }
    }
    return loc;
}

// Length of the longest prefix of GB18030 bytes that fits in max bytes
// without cutting a character in two.
qsizetype gbkPrefixLength(const QByteArray &bytes, qsizetype max)
{
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes.at(pos));
        qsizetype len = 1;
        if (lead >= 0x81 && lead <= 0xFE && pos + 1 < bytes.size()) {
            const auto second = static_cast<unsigned char>(bytes.at(pos + 1));
            len = (second >= 0x30 && second <= 0x39) ? 4 : 2;
        }
        if (pos + len > max)
            break;
        pos += len;
    }
    return qMin(pos, bytes.size());
}

bool containsLineBreak(const QString &s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

} // namespace

Settings::Settings(const QString &runDirectory)
    : runDir_(runDirectory)
{
}

QString Settings::filePath() const
{
    return QDir(runDir_).filePath(QStringLiteral("version.ini"));
}

bool Settings::fileExists() const
{
    return isRegularFile(filePath());
}

namespace {

// How many of the program's own section headers the text holds.
int knownSections(const QString &text)
{
    int found = 0;
    for (const DefaultSection &section : defaultSections(QString()))
        found += text.contains(u'[' + section.name + u']') ? 1 : 0;
    return found;
}

// The file's bytes in GBK. The shop may edit the file with any editor, and
// most save UTF-8: a file with the UTF-8 byte order mark, or valid as UTF-8
// and not as GBK, is taken as UTF-8 (and goes back in GBK with the next
// write). Chinese in UTF-8 often pairs up into valid GBK as well; such a file
// is read the way that finds more of our section names, GBK on a tie.
QByteArray inGbk(const QByteArray &bytes)
{
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return bytes; // the same in both
    QStringDecoder utf8(QStringDecoder::Utf8); // skips a byte order mark
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return bytes;
    if (bytes.startsWith("\xEF\xBB\xBF") || !isValidGbk(bytes) || knownSections(text) > knownSections(fromGbk(bytes)))
        return toGbk(text);
    return bytes;
}

// Opening a FIFO would wait for a writer forever, and a device is no
// configuration: only a regular file is read.
bool readFile(const QString &path, QByteArray *data)
{
    QFile file;
    if (!openRegularFile(file, path))
        return false;
    *data = inGbk(file.readAll());
    return file.error() == QFileDevice::NoError;
}

} // namespace

QString Settings::read(const QString &section, const QString &key) const
{
    QByteArray data;
    if (!readFile(filePath(), &data))
        return {};
    const auto lines = splitLines(data);
    const Location loc = locate(data, lines, trimmed(section), trimmed(key));
    if (!loc.key)
        return {};
    const QByteArray bytes = toGbk(loc.value);
    if (bytes.size() <= kMaxValueBytes)
        return loc.value;
    return fromGbk(bytes.left(gbkPrefixLength(bytes, kMaxValueBytes)));
}

namespace {

// Replaces the whole file or leaves it as it was: a crash mid-write must
// never leave the shop with half a configuration.
bool saveFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile renames over the old file, which would succeed even on a
    // read-only file; the old program could not write there, so neither may we.
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    QSaveFile out(path);
    // The file holds the server's password: for this account only, whatever
    // rights an older file had.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // commit() would rename the temporary file over the old one even after
    // its buffered write failed (a full disk leaves an empty file), so the
    // bytes must be on disk before it is called.
    if (out.write(bytes) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError) {
        out.cancelWriting(); // the temporary file goes with the object
        return false;
    }
    return out.commit();
}

QByteArray entryLine(const QString &key, const QString &value)
{
    return toGbk(key + u'=' + value) + "\r\n";
}

} // namespace

namespace {

bool acceptable(const QString &sec, const QString &k, const QString &value)
{
    // Anything that would split the line or change how it parses back is refused.
    return !(sec.isEmpty() || k.isEmpty() || k.contains(u'=') || k.startsWith(u'[') || sec.contains(u']')
             || containsLineBreak(sec) || containsLineBreak(k) || containsLineBreak(value));
}

// The file's bytes with one key set: created with its section when missing,
// otherwise only the key's own line is rewritten.
QByteArray withEntry(const QByteArray &data, const QString &sec, const QString &k, const QString &value)
{
    const auto lines = splitLines(data);
    const Location loc = locate(data, lines, sec, k);

    if (!loc.section) {
        QByteArray out = data;
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += "\r\n";
        if (!out.isEmpty() && parseLine(data, lines.back()).kind != ParsedLine::Blank)
            out += "\r\n";
        out += toGbk(u'[' + sec + u']') + "\r\n" + entryLine(k, value);
        return out;
    }

    if (!loc.key) {
        const Line &after = lines[loc.lastNonBlank];
        QByteArray insert = entryLine(k, value);
        if (after.contentEnd == after.end) // last line of the file had no line break
            insert.prepend("\r\n");
        QByteArray out = data;
        out.insert(after.end, insert);
        return out;
    }

    // Keep the file's spelling of the key and the line's own line break.
    const Line &line = lines[*loc.key];
    const QString existingKey = parseLine(data, line).name;
    QByteArray out = data.left(line.begin);
    out += toGbk(existingKey + u'=' + value);
    out += data.mid(line.contentEnd);
    return out;
}

} // namespace

bool Settings::write(const QString &section, const QString &key, const QString &value) const
{
    return write(section, {{key, value}});
}

bool Settings::write(const QString &section, const QList<QPair<QString, QString>> &keyValues) const
{
    const QString sec = trimmed(section);
    for (const auto &kv : keyValues) {
        if (!acceptable(sec, trimmed(kv.first), kv.second))
            return false;
    }
    const SettingsLock lock(*this);
    if (!lock.held())
        return false;
    const QString path = filePath();
    QByteArray data;
    if (QFileInfo::exists(path) && !readFile(path, &data))
        return false;
    for (const auto &kv : keyValues)
        data = withEntry(data, sec, trimmed(kv.first), kv.second);
    return saveFile(path, data);
}

bool Settings::writeDefaultFile() const
{
    const SettingsLock lock(*this);
    return lock.held() && saveFile(filePath(), defaultFileBytes(runDir_));
}

namespace {

// Locks this thread holds, by lock file, so that nested locks do not wait on themselves.
thread_local QHash<QString, int> heldLocks;
// Whether this thread's last wait for the lock ran out.
thread_local bool lockWaitRanOut = false;

// As long as SQLite waits for a busy database.
constexpr int kLockWaitMs = 10000;
// The lock is held only around one read and write of the file, so one older
// than this was left behind (an empty file after a crash or a full disk).
constexpr int kStaleLockMs = 5000;

} // namespace

QString Settings::writeFailureText()
{
    if (lockWaitRanOut)
        return QStringLiteral("配置文件 version.ini 正被本机另一个程序使用，请稍后再试！");
    return QStringLiteral("配置文件 version.ini 写入失败（磁盘已满或文件只读），本次操作未完成！");
}

SettingsLock::SettingsLock(const Settings &settings)
    : path_(settings.filePath() + QStringLiteral(".lock"))
{
    // QLockFile reads a lock file it finds: a FIFO there would never answer.
    if (!notRegularFileReason(path_).isEmpty()) {
        lockWaitRanOut = false;
        return;
    }
    int &depth = heldLocks[path_];
    if (depth == 0) {
        file_ = std::make_unique<QLockFile>(path_);
        // A dead holder is recognised by its process id at once; a file
        // naming no process (left empty) by its age.
        file_->setStaleLockTime(kStaleLockMs);
        lockWaitRanOut = false;
        if (!file_->tryLock(kLockWaitMs)) {
            lockWaitRanOut = file_->error() == QLockFile::LockFailedError;
            heldLocks.remove(path_);
            return;
        }
    }
    ++depth;
    held_ = true;
}

SettingsLock::~SettingsLock()
{
    if (!held_)
        return;
    auto it = heldLocks.find(path_);
    if (it != heldLocks.end() && --it.value() == 0)
        heldLocks.erase(it);
    if (file_)
        file_->unlock();
}

QByteArray Settings::defaultFileBytes(const QString &runDirectory)
{
    QString text = QStringLiteral("//配置文件请勿乱改，否则数据错乱\r\n\r\n");
    bool first = true;
    for (const DefaultSection &section : defaultSections(runDirectory)) {
        if (!first && !section.followsDirectly)
            text += QStringLiteral("\r\n");
        first = false;
        text += u'[' + section.name + QStringLiteral("]\r\n");
        for (const DefaultEntry &entry : section.entries)
            text += entry.key + u'=' + entry.value + QStringLiteral("\r\n");
    }
    return toGbk(text);
}

} // namespace shopdesk
