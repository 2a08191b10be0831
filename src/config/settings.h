#pragma once
// version.ini in the run directory: every setting, the document-number
// counters and the print layout. No cached copy: each read goes to the file
// and each write goes back at once, as the Windows private-profile functions
// did. The file is GBK with CR LF line ends.
#include <QByteArray>
#include <QString>

namespace shopdesk {

class Settings {
public:
    explicit Settings(const QString &runDirectory);

    QString runDirectory() const { return runDir_; }
    QString filePath() const; // runDirectory + "/version.ini"
    bool fileExists() const;

    // Value text (at most 10,239 bytes of GBK), or "" when the file, section
    // or key is missing. Section and key match without regard to case.
    QString read(const QString &section, const QString &key) const;
    // Creates the file, the section or the key when missing, otherwise
    // replaces the value in place keeping every other line. False on failure.
    bool write(const QString &section, const QString &key, const QString &value) const;

    // Writes the built-in default file byte for byte.
    bool writeDefaultFile() const;
    // The built-in default file for a given run directory (GBK, CR LF).
    static QByteArray defaultFileBytes(const QString &runDirectory);

private:
    QString runDir_;
};

} // namespace shopdesk
