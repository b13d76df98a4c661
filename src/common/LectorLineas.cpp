#include "common/LectorLineas.h"

#include <QFileInfo>

namespace norvane {

const QString kMsgLineaDemasiadoLarga =
    QStringLiteral("Línea de más de %1 caracteres: ningún registro RIPS es tan largo").arg(LectorLineas::kLargoMaximo);

namespace {

// 0x80..0x9F of Windows-1252; the rest of the bytes are Latin-1. Unassigned
// bytes keep their C1 code.
const char16_t kAltos[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr qsizetype kBloque = 1 << 16;

} // namespace

QString DesdeWindows1252(QByteArrayView bytes)
{
    QString r(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(r.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? kAltos[b - 0x80] : char16_t(b);
    }
    return r;
}

QByteArray AWindows1252(QStringView texto)
{
    QByteArray r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = char(c);
        } else {
            for (int k = 0; k < 32; ++k) {
                if (kAltos[k] == c) {
                    b = char(0x80 + k);
                    break;
                }
            }
        }
        r[i] = b;
    }
    return r;
}

namespace {

// The length of the UTF-8 sequence at b[i] (2 to 4), 0 when it is not a
// valid one (overlong forms, surrogates and code points past U+10FFFF
// included), -1 when it runs past n.
int largoUtf8(const unsigned char *b, qsizetype i, qsizetype n)
{
    const unsigned char c = b[i];
    int largo = 0;
    unsigned char min = 0x80, max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        largo = 3;
        if (c == 0xE0)
            min = 0xA0;
        else if (c == 0xED)
            max = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        largo = 4;
        if (c == 0xF0)
            min = 0x90;
        else if (c == 0xF4)
            max = 0x8F;
    } else {
        return 0;
    }
    if (i + largo > n)
        return -1;
    if (b[i + 1] < min || b[i + 1] > max)
        return 0;
    for (int k = 2; k < largo; ++k)
        if ((b[i + k] & 0xC0) != 0x80)
            return 0;
    return largo;
}

bool esControl(char16_t c)
{
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c < 0xA0);
}

const QByteArray kMarcaUtf8("\xEF\xBB\xBF");

// True when the bytes are valid UTF-8.
bool esUtf8(QByteArrayView bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        const int largo = largoUtf8(b, i, n);
        if (largo <= 0)
            return false;
        i += largo;
    }
    return true;
}

} // namespace

QString LectorLineas::decodificar(QByteArrayView bytes)
{
    if (bytes.size() > kLargoMaximo) {
        m_cortada = true;
        bytes = bytes.first(kLargoMaximo);
    }
    // Line by line: one stray byte spoils only its own line's names.
    QString s = esUtf8(bytes) ? QString::fromUtf8(bytes) : DesdeWindows1252(bytes);
    qsizetype k = 0;
    while (k < s.size() && !esControl(s.at(k).unicode()))
        ++k;
    if (k < s.size())
        s.removeIf([](QChar c) { return esControl(c.unicode()); });
    return s;
}

bool LectorLineas::abrir(const QString &ruta)
{
    m_archivo.setFileName(ruta);
    m_buffer.clear();
    m_pos = 0;
    m_fin = false;
    m_numero = 0;
    m_error.clear();
    m_cortada = false;
    if (!m_archivo.open(QIODevice::ReadOnly)) {
        fallar();
        return false;
    }
    // The first block read at once: a file that opens but cannot be read
    // fails here, as one that does not open.
    llenar();
    if (!m_error.isEmpty()) {
        m_archivo.close();
        return false;
    }
    // The byte-order mark is no text of the first line.
    if (m_buffer.startsWith(kMarcaUtf8))
        m_pos = kMarcaUtf8.size();
    return true;
}

void LectorLineas::llenar()
{
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const QByteArray bloque = m_archivo.read(kBloque);
    if (bloque.isEmpty()) {
        if (m_archivo.error() != QFileDevice::NoError)
            fallar();
        m_fin = true;
        return;
    }
    m_buffer += bloque;
}

QString causaLectura(const QString &ruta, bool abierto)
{
    const QFileInfo info(ruta);
    if (!info.exists())
        return QStringLiteral("el archivo no existe");
    if (info.isDir())
        return QStringLiteral("es una carpeta, no un archivo");
    if (!info.isReadable())
        return QStringLiteral("no hay permiso para leerlo");
    if (!abierto)
        return QStringLiteral("el sistema no permite abrirlo");
    return QStringLiteral("falló la lectura del disco");
}

void LectorLineas::fallar()
{
    m_error = causaLectura(m_archivo.fileName(), m_archivo.isOpen());
}

void LectorLineas::saltarLinea()
{
    // Nothing of what is in hand ends the line.
    m_pos = m_buffer.size();
    while (!m_fin) {
        llenar();
        const qsizetype n = m_buffer.size();
        const char *b = m_buffer.constData();
        qsizetype i = 0;
        while (i < n && b[i] != '\n' && b[i] != '\r')
            ++i;
        if (i == n) {
            m_pos = n;
            continue;
        }
        if (b[i] == '\r' && i + 1 == n && !m_fin) {
            // A CR LF split between two blocks.
            m_pos = i;
            llenar();
            m_pos = m_buffer.size() > 1 && m_buffer.at(1) == '\n' ? 2 : 1;
            return;
        }
        m_pos = (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n') ? i + 2 : i + 1;
        return;
    }
}

bool LectorLineas::siguiente(QString &linea)
{
    m_cortada = false;
    if (!m_archivo.isOpen() || !m_error.isEmpty())
        return false;
    qsizetype revisado = 0; // bytes after m_pos known to hold no line end
    for (;;) {
        const qsizetype n = m_buffer.size();
        const char *b = m_buffer.constData();
        qsizetype i = m_pos + revisado;
        while (i < n && b[i] != '\n' && b[i] != '\r')
            ++i;
        if (i < n) {
            // A CR at the end of what was read may be the first half of CR LF.
            if (b[i] == '\r' && i + 1 == n && !m_fin) {
                revisado = i - m_pos;
                llenar();
                continue;
            }
            linea = decodificar(QByteArrayView(m_buffer).sliced(m_pos, i - m_pos));
            m_pos = (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n') ? i + 2 : i + 1;
            ++m_numero;
            return true;
        }
        if (m_fin) {
            if (!m_error.isEmpty())
                return false;
            QByteArrayView resto = QByteArrayView(m_buffer).sliced(m_pos);
            if (resto.endsWith('\x1A'))
                resto.chop(1);
            m_pos = n;
            if (resto.isEmpty())
                return false;
            linea = decodificar(resto);
            ++m_numero;
            return true;
        }
        if (n - m_pos > kLargoMaximo) {
            // Only the line's beginning is kept: a line of hundreds of
            // megabytes must not be held whole.
            const QByteArray inicio = m_buffer.mid(m_pos, kLargoMaximo + 1);
            saltarLinea();
            if (!m_error.isEmpty())
                return false;
            linea = decodificar(inicio);
            ++m_numero;
            return true;
        }
        revisado = n - m_pos;
        llenar();
    }
}

} // namespace norvane
