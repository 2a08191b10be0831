#pragma once
// version.ini in the run directory: every setting, the document-number
// counters and the print layout. No cached copy: each read goes to the file
// and each write goes back at once, as the Windows private-profile functions
// did. The file is GBK with CR LF line ends (one an editor saved as UTF-8 is
// read as such and written back in GBK), readable by its owner only.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QLockFile;

namespace shopdesk {

class Settings {
public:
    explicit Settings(const QString &runDirectory);

    QString runDirectory() const { return runDir_; }
    QString filePath() const; // runDirectory + "/version.ini"
    // True for a regular file only: a FIFO or a device is never opened.
    bool fileExists() const;

    // Value text (at most 10,239 bytes of GBK), or "" when the file, section
    // or key is missing. Section and key match without regard to case.
    QString read(const QString &section, const QString &key) const;
    // Creates the file, the section or the key when missing, otherwise
    // replaces the value in place keeping every other line. False on failure
    // (the file then stays byte for byte as it was).
    bool write(const QString &section, const QString &key, const QString &value) const;
    // Several keys of one section in one replacement of the file: all or none.
    bool write(const QString &section, const QList<QPair<QString, QString>> &keyValues) const;

    // Writes the built-in default file byte for byte.
    bool writeDefaultFile() const;
    // The built-in default file for a given run directory (GBK, CR LF).
    static QByteArray defaultFileBytes(const QString &runDirectory);

    // What a window says when the file could not be written: another
    // instance holding the lock too long, or a disk that refused the write.
    // About this thread's last write.
    static QString writeFailureText();

private:
    QString runDir_;
};

// Holds "version.ini.lock" beside the file, so that no other instance on the
// same run directory reads or replaces the file in between. Every write takes
// it; hold one yourself around a read followed by a write (document numbers).
// Nested locks of one thread on the same file are allowed.
class SettingsLock {
public:
    explicit SettingsLock(const Settings &settings);
    ~SettingsLock();
    SettingsLock(const SettingsLock &) = delete;
    SettingsLock &operator=(const SettingsLock &) = delete;
    bool held() const { return held_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> file_;
    bool held_ = false;
};

} // namespace shopdesk
