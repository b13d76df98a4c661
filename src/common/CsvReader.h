#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace norvane {

// Streaming reader of RFC-4180 comma-separated text in UTF-8 (the seed code
// tables). Quoted fields may hold commas, doubled quotes and line breaks.
class CsvReader
{
public:
    explicit CsvReader(QIODevice *device);

    // Reads the next record into fields; false at the end of the data or on
    // a malformed record (then error() says why and line() where).
    bool next(QStringList &fields);

    bool hasError() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // Line number (1-based) where the last record read started.
    int line() const { return m_recordLine; }

private:
    bool readPhysicalLine(QString &out);

    QIODevice *m_device;
    QString m_error;
    int m_line = 0;
    int m_recordLine = 0;
};

} // namespace norvane
