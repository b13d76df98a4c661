/*
 * Looks up and replaces single keys in a profile file, keeping its other lines and comments.
 * Nothing is cached: each readString reads the file again, so a value just written is seen by the
 * next read. writeString loads all lines, changes or adds one, and writes the whole file out
 * again. Both first ask RechazoDeConfiguracion whether the path may be touched; only writeString
 * sets the text behind error().
 */
#include "common/IniFile.h"

#include "common/ArchivoSalida.h"
#include "common/ArchivosBaseSqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QStringDecoder>

namespace norvane {

namespace {

bool isSectionLine(const QString &trimmed, QString *name)
{
    if (trimmed.size() < 2 || !trimmed.startsWith(u'[') || !trimmed.contains(u']'))
        return false;
    // The name ends at the first "]" and what follows is ignored: "[ Main ] x" gives "Main".
    if (name)
        *name = trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
    return true;
}

bool keyOf(const QString &line, QString *key, QString *value)
{
    // Splits at the first "=", so a value may hold more of them: "PasswordBD=a=b" gives "a=b".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value)
        *value = line.mid(eq + 1);
    return true;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QStringList IniFile::readLines() const
{
    // Nothing is read from a file of a database (RechazoDeConfiguracion).
    if (!RechazoDeConfiguracion(m_path).isEmpty())
        return {};
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // Files written by us are UTF-8; an old file from a Windows office may be
    // in the ANSI code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // CRLF pairs must go first; replacing lone "\r" before them would turn each pair into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue,
                            int bufferSize) const
{
    const QStringList lines = readLines();
    bool inSection = false;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        QString name;
        if (isSectionLine(trimmed, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || trimmed.startsWith(u';'))
            continue;
        QString k, v;
        if (!keyOf(line, &k, &v) || k.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        v = v.trimmed();
        // The size test keeps a lone quote character from being taken as a pair. Blanks inside the
        // quotes survive, since trimming comes first.
        if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
            v = v.mid(1, v.size() - 2);
        // The first matching key wins, and an empty value is returned as empty, not as the
        // default.
        return v.left(qMax(0, bufferSize - 1));
    }
    return defaultValue.left(qMax(0, bufferSize - 1));
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Asked before the file is read too: a file of a database is not
    // opened outside the engine.
    m_error = RechazoDeConfiguracion(m_path);
    if (!m_error.isEmpty())
        return false;
    QStringList lines = exists() ? readLines() : QStringList{};
    // The final line break leaves an empty last element after the split; without this, blank lines
    // would pile up before a newly added section.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();

    const QString entry = key + u'=' + value;
    qsizetype sectionStart = -1;
    // The section runs to the next header, or to the end of the file when none follows.
    qsizetype sectionEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (!isSectionLine(lines[i].trimmed(), &name))
            continue;
        if (sectionStart >= 0) {
            sectionEnd = i;
            break;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            sectionStart = i;
    }

    bool replaced = false;
    if (sectionStart < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << (u'[' + section + u']') << entry;
        replaced = true;
    } else {
        for (qsizetype i = sectionStart + 1; i < sectionEnd; ++i) {
            QString k;
            if (!lines[i].trimmed().startsWith(u';') && keyOf(lines[i], &k, nullptr)
                && k.compare(key, Qt::CaseInsensitive) == 0) {
                lines[i] = entry;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            qsizetype at = sectionEnd;
            // Steps back over the blank lines that close the section, but never above its header.
            // With "[ODBC]", "DBName=x", a blank and "[Main]", at goes from 3 to 2 and the blank
            // still precedes "[Main]".
            while (at > sectionStart + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, entry);
        }
    }

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    ArchivoSalida out(m_path);
    if (!out.open(QIODevice::WriteOnly)) {
        m_error = out.errorString();
        return false;
    }
    // The whole file goes out as UTF-8 with CRLF, so an old Latin-1 file is converted by its first
    // write.
    out.write((lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8());
    if (!out.commit()) {
        m_error = out.errorString();
        return false;
    }
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace norvane
