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

// Why the file at `ruta` cannot be read, in Spanish (the library's own
// texts are English); `abierto`: it opened and a read failed.
QString causaLectura(const QString &ruta, bool abierto);

// The refusal of a line longer than LectorLineas::kLargoMaximo.
extern const QString kMsgLineaDemasiadoLarga; // "Línea de más de 10000 caracteres: ningún registro RIPS es tan largo"

// Reads a RIPS text file line by line without holding it whole: a leading
// byte-order mark is skipped; each line is decoded as UTF-8 when it is valid
// UTF-8, else as Windows-1252; CR LF,
// LF or CR end a line; a Ctrl-Z at the very end of the file is not text;
// control characters other than tab are dropped from the lines. A line
// longer than kLargoMaximo bytes is given cut to them (cortada()), the rest
// skipped without being held.
class LectorLineas
{
public:
    // Far above the longest RIPS record (a few hundred characters): a longer
    // line is a damaged or foreign file, never a record.
    static constexpr qsizetype kLargoMaximo = 10000;

    // False when the file cannot be opened; error() says why, in Spanish.
    bool abrir(const QString &ruta);

    // The next line, without its end; false at the end of the file or on a
    // read error (error() is then not empty).
    bool siguiente(QString &linea);
    // The line last given was longer than kLargoMaximo and holds only its
    // beginning.
    bool cortada() const { return m_cortada; }

    // Number (1-based) of the last line read.
    qint64 numeroLinea() const { return m_numero; }
    const QString &error() const { return m_error; }

private:
    void llenar();
    void fallar();
    QString decodificar(QByteArrayView bytes);
    // Skips the rest of a line too long to hold, up to and past its end.
    void saltarLinea();

    QFile m_archivo;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_fin = false;
    qint64 m_numero = 0;
    QString m_error;
    bool m_cortada = false;
};

} // namespace norvane
