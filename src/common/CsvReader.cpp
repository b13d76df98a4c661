/*
 * Splits a stream of comma-separated text into records, one per call of next(), walking each line
 * character by character. A quoted field still open at the end of a line pulls in the next one
 * through readPhysicalLine, so a record may span several lines. The device is borrowed and must
 * outlive the reader. After next() returns false, hasError() tells a malformed record from the end
 * of the data.
 */
#include "common/CsvReader.h"

namespace norvane {

CsvReader::CsvReader(QIODevice *device) : m_device(device) {}

bool CsvReader::readPhysicalLine(QString &out)
{
    if (m_device->atEnd())
        return false;
    QByteArray bytes = m_device->readLine();
    // Both line-end characters go, so a CRLF inside a quoted field reaches the caller as a single
    // "\n".
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    if (m_line == 0 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    ++m_line;
    out = QString::fromUtf8(bytes);
    return true;
}

bool CsvReader::next(QStringList &fields)
{
    fields.clear();
    QString line;
    if (!readPhysicalLine(line))
        return false;
    // Kept apart from m_line, which moves on while a quoted field spans lines; errors thus point
    // to the record's first line.
    m_recordLine = m_line;

    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    qsizetype i = 0;
    for (;;) {
        if (i >= line.size()) {
            if (quoted) {
                QString more;
                if (!readPhysicalLine(more)) {
                    m_error = QStringLiteral("comillas sin cerrar");
                    return false;
                }
                field += u'\n';
                line = more;
                i = 0;
                continue;
            }
            // The last field has no comma after it and is added here; "a," gives "a" and an empty
            // field, and a blank line gives one empty field.
            fields << field;
            return true;
        }
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    field += u'"';
                    i += 2;
                    continue;
                }
                quoted = false;
                ++i;
                continue;
            }
            field += c;
            ++i;
            continue;
        }
        if (c == u',') {
            fields << field;
            field.clear();
            wasQuoted = false;
            ++i;
            continue;
        }
        if (c == u'"') {
            // A quote may only open a field: a"b is refused. wasQuoted also catches a second
            // opening after an empty quoted field, when field is still empty.
            if (!field.isEmpty() || wasQuoted) {
                m_error = QStringLiteral("comilla inesperada en la columna %1").arg(fields.size() + 1);
                return false;
            }
            quoted = true;
            wasQuoted = true;
            ++i;
            continue;
        }
        if (wasQuoted) {
            m_error = QStringLiteral("texto después de las comillas en la columna %1").arg(fields.size() + 1);
            return false;
        }
        field += c;
        ++i;
    }
}

} // namespace norvane
