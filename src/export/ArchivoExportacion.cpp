/*
 * Gathers an export line field by field, encodes each finished line into a memory buffer and
 * passes the buffer to the output file in large blocks. The order is abrir(), then campo() for
 * each value followed by terminarLinea(), or escribirLinea() for a ready-made line, and cerrar()
 * at the end. Until cerrar() commits, descartar() or the destructor cancels the output.
 */
#include "export/ArchivoExportacion.h"

#include "common/LectorLineas.h"

#include <QDir>

namespace norvane {

namespace {

constexpr qsizetype kBloque = 256 * 1024;

bool esSeparador(QChar c)
{
    return c == u',' || c == u'\r' || c == u'\n';
}

} // namespace

ArchivoExportacion::ArchivoExportacion(QString ruta) : m_ruta(std::move(ruta)), m_archivo(m_ruta)
{
    // The file is written in place of the old one only when it is complete.
    m_archivo.setDirectWriteFallback(false);
}

ArchivoExportacion::~ArchivoExportacion()
{
    if (m_abierto)
        m_archivo.cancelWriting();
}

ArchivoExportacion::ArchivoExportacion()
{
    m_archivo.setDirectWriteFallback(false);
}

bool ArchivoExportacion::abrir(const QString &ruta)
{
    m_ruta = ruta;
    m_archivo.setFileName(ruta);
    return abrir();
}

bool ArchivoExportacion::escribirLinea(QStringView linea)
{
    m_linea = linea.toString();
    return terminarLinea();
}

bool ArchivoExportacion::abrir()
{
    m_error.clear();
    if (!m_archivo.open(QIODevice::WriteOnly)) {
        if (!m_archivo.rechazo().isEmpty()) {
            m_error = m_archivo.rechazo();
            return false;
        }
        m_error = QStringLiteral("No se pudo crear el archivo %1: %2")
                      .arg(QDir::toNativeSeparators(m_ruta), m_archivo.errorString());
        return false;
    }
    m_abierto = true;
    m_buffer.reserve(kBloque + 4096);
    return true;
}

void ArchivoExportacion::campo(QStringView valor)
{
    // The flag, not an empty m_linea, tells the first field: the values "" and "B" must give ",B",
    // and that comma would be lost if an empty first value counted as no field.
    if (!m_primerCampo)
        m_linea += u',';
    m_primerCampo = false;
    // The scan starts at the new value, so the commas already set between fields stay.
    const qsizetype inicio = m_linea.size();
    m_linea += valor;
    for (qsizetype i = inicio; i < m_linea.size(); ++i) {
        if (esSeparador(m_linea.at(i))) {
            m_linea[i] = u' ';
            ++m_reemplazos;
        }
    }
}

bool ArchivoExportacion::terminarLinea()
{
    // ASCII goes straight into the buffer; only other characters need the
    // code page's table.
    const qsizetype inicio = m_buffer.size();
    m_buffer.resize(inicio + m_linea.size());
    char *destino = m_buffer.data() + inicio;
    const QChar *origen = m_linea.constData();
    for (qsizetype i = 0; i < m_linea.size(); ++i) {
        const char16_t u = origen[i].unicode();
        // One byte per UTF-16 unit, matching the resize above, so the columns of a fixed layout
        // keep their positions.
        destino[i] = u < 0x80 ? char(u) : AWindows1252(QStringView(origen + i, 1)).at(0);
    }
    m_buffer += "\r\n";
    m_linea.clear();
    m_primerCampo = true;
    // The line that brings the buffer to the block size triggers the write; if that fails, the
    // line is not counted.
    if (m_buffer.size() >= kBloque && !vaciar())
        return false;
    ++m_lineas;
    return true;
}

bool ArchivoExportacion::vaciar()
{
    if (m_buffer.isEmpty())
        return true;
    if (m_archivo.write(m_buffer) != m_buffer.size()) {
        m_error = m_archivo.errorString();
        m_buffer.clear();
        return false;
    }
    m_buffer.clear();
    return true;
}

bool ArchivoExportacion::cerrar()
{
    if (!m_abierto)
        return true;
    const bool escrito = vaciar();
    // Cleared before the commit, so the destructor does not cancel a file already settled here.
    m_abierto = false;
    if (!escrito) {
        m_archivo.cancelWriting();
        return false;
    }
    if (!m_archivo.commit()) {
        m_error = m_archivo.errorString();
        return false;
    }
    return true;
}

void ArchivoExportacion::descartar()
{
    if (m_abierto)
        m_archivo.cancelWriting();
    m_abierto = false;
    m_buffer.clear();
}

} // namespace norvane
