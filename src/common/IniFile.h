#pragma once

#include <QString>
#include <QStringList>

namespace norvane {

// A Windows-style profile file: [sections], key=value lines, section and key
// names matched without regard to letter case. Reads and writes keep the
// behaviour of the platform's profile-string calls (values trimmed, one
// surrounding pair of quotes dropped, a bounded read buffer), because the
// settings rules are defined in terms of those calls.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // The value of section/key, or defaultValue when the file, the section or
    // the key is missing, or the file is a database's and so never read
    // (RechazoDeConfiguracion). At most bufferSize - 1 characters arrive.
    QString readString(const QString &section, const QString &key, const QString &defaultValue,
                       int bufferSize = 80) const;

    // Replaces the key's line in its section, appending the key (and the
    // section) when missing; creates the file when it does not exist. The
    // file is kept readable by its owner only: it may hold a database
    // password. Returns false when the file cannot be written (error()
    // says why: a file of a database is never written).
    bool writeString(const QString &section, const QString &key, const QString &value);
    const QString &error() const { return m_error; }

private:
    QStringList readLines() const;

    QString m_path;
    QString m_error;
};

} // namespace norvane
