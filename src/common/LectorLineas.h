#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace norvane {

// Text of a Windows-1252 byte string (the encoding of RIPS files), and back;
// a character Windows-1252 lacks is written as "?".
QString DesdeWindows1252(QByteArrayView bytes);
QByteArray AWindows1252(QStringView texto);

// Reads a RIPS text file line by line without holding it whole: a leading
// byte-order mark is skipped; each line is decoded as UTF-8 when it is valid
// UTF-8, else as Windows-1252; CR LF,
// LF or CR end a line; a Ctrl-Z at the very end of the file is not text;
// control characters other than tab are dropped from the lines.
class LectorLineas
{
public:
    // False when the file cannot be opened; error() says why.
    bool abrir(const QString &ruta);

    // The next line, without its end; false at the end of the file or on a
    // read error (error() is then not empty).
    bool siguiente(QString &linea);

    // Number (1-based) of the last line read.
    qint64 numeroLinea() const { return m_numero; }
    const QString &error() const { return m_error; }

private:
    void llenar();
    QString decodificar(QByteArrayView bytes) const;

    QFile m_archivo;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_fin = false;
    qint64 m_numero = 0;
    QString m_error;
};

} // namespace norvane
