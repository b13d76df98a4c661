/*
 * Turns the description of one export file into a text file while keeping the process window
 * informed. ejecutar checks the description's gate, runs its statement, resolves the fields on the
 * first row, and passes each value through formar to the open file. Pantalla brackets that work:
 * it takes the window before the query starts and gives it back after the last count, or stops the
 * animation when an exception unwinds. Every failure the engine detects leaves as
 * ErrorExportacion, after the file has been discarded. The two path helpers at the end only split
 * text and never touch the disk.
 */
#include "export/MotorExportacion.h"

#include "common/MonitorProceso.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "export/ArchivoExportacion.h"
#include "export/FormasCampo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlField>
#include <QSqlRecord>

namespace norvane {

namespace {

// The process window's counters of an export (Rotulos::Exportacion).
constexpr auto kLeidos = MonitorProceso::Insertados;
// The monitor's Repetidos slot shows the exported lines during an export; it does not count
// duplicates here.
constexpr auto kExportados = MonitorProceso::Repetidos;
// At 40 ms between refreshes the window is updated at most 25 times a second, however fast the
// rows arrive.
constexpr qint64 kIntervaloMs = 40;

const QString kTotalLeidos = QStringLiteral("   Total Registros Leídos                             :");
const QString kTotalExportados = QStringLiteral("   Total Registros Exportados                      :");

// A field resolved against the result's columns.
struct CampoResuelto
{
    // -1 marks a field without a column, whose text comes from the run's fixed values.
    int indice = -1;
    Forma forma = Forma::Guardado;
    // Taken from the column's type, not from each value; only the Guardado form looks at it.
    bool numerico = false;
};

// digitos matters to the Institucion form only. The switch has no default, so a new Forma needs
// its own case here or its fields come out empty.
QString formar(const CampoResuelto &c, const QVariant &v, int digitos)
{
    switch (c.forma) {
    case Forma::Guardado:
        return c.numerico ? forma::Numero(v) : forma::Guardado(v);
    case Forma::Recortado:
        return forma::Recortado(v);
    case Forma::Fecha:
        return forma::Fecha(v);
    case Forma::Hora:
        return forma::Hora(v);
    case Forma::DosDigitos:
        return forma::DosDigitos(v);
    case Forma::Institucion:
        return forma::CodigoInstitucion(v, digitos);
    case Forma::VacioSiCero:
        return forma::VacioSiCero(v);
    case Forma::VacioSiMenorQueUno:
        return forma::VacioSiMenorQueUno(v);
    case Forma::VacioSiCeroRecortado:
        return forma::VacioSiCeroRecortado(v);
    case Forma::SexoNumero:
        return forma::SexoNumero(v);
    case Forma::NumeroSinCeros:
        return forma::NumeroSinCeros(v);
    case Forma::Suma:
        return forma::Suma(v);
    // These three belong to fields without a column, which ejecutar fills from its fixed values
    // without calling this function. With a column they would give the empty text.
    case Forma::Entidad:
    case Forma::Anio:
    case Forma::Mes:
        break;
    }
    return {};
}

// Takes the windows at the start of a writer and gives them back at its end,
// also when it stops on an error.
class Pantalla
{
public:
    // Keeps references only, so the monitor and the description must outlive this object.
    Pantalla(MonitorProceso &m, const DescripcionArchivo &d) : m_m(m), m_d(d)
    {
        TomarVentanas(m_m, d.textoInicio);
        m_reloj.start();
    }
    ~Pantalla()
    {
        // After an error only the animation is stopped: no closing texts or totals are written for
        // a file that failed.
        if (!m_cerrada)
            m_m.detenerAnimacion();
    }

    // At most a few dozen times a second: the counters and the interface.
    void refrescar(qint64 leidos, qint64 exportados)
    {
        // Skipped calls lose nothing, because the closing step sets both counters to their final
        // values.
        if (m_reloj.elapsed() < kIntervaloMs)
            return;
        m_reloj.restart();
        m_m.fijarContador(kLeidos, leidos);
        m_m.fijarContador(kExportados, exportados);
        m_m.cederInterfaz();
    }

    void cerrar(const ResultadoEscritor &r)
    {
        // Set first, since DevolverVentanas stops the animation itself and the destructor must not
        // do it again.
        m_cerrada = true;
        DevolverVentanas(m_m, m_d.palabraCierre, r.leidos, r.exportados);
        if (r.reemplazos > 0)
            m_m.lineaProceso(QStringLiteral("   Comas o saltos de línea cambiados por blancos    :")
                             + QString::number(r.reemplazos));
    }

private:
    MonitorProceso &m_m;
    const DescripcionArchivo &m_d;
    QElapsedTimer m_reloj;
    bool m_cerrada = false;
};

} // namespace

void TomarVentanas(MonitorProceso &m, const QString &textoInicio)
{
    m.iniciarAnimacion();
    m.mostrarContadores(true);
    m.lineaProceso(textoInicio);
    m.fijarContador(kLeidos, 0);
    m.fijarContador(kExportados, 0);
}

void DevolverVentanas(MonitorProceso &m, const QString &palabraCierre, qint64 leidos, qint64 exportados)
{
    // The last rows may have fallen inside the refresh interval, so the exact totals are set
    // before the counters are hidden.
    m.fijarContador(kLeidos, leidos);
    m.fijarContador(kExportados, exportados);
    m.detenerAnimacion();
    m.lineaPaso(QStringLiteral("   Cerrando Archivo ") + palabraCierre);
    m.lineaPaso(QStringLiteral("   Generando Estadística ") + palabraCierre);
    m.mostrarContadores(false);
    m.lineaProceso(QStringLiteral("Estadístico Final ") + palabraCierre);
    m.lineaProceso(kTotalLeidos + QString::number(leidos));
    m.lineaProceso(kTotalExportados + QString::number(exportados));
}

// The database, monitor and criteria are held by reference and must outlive the engine. The date
// is copied; it supplies the Anio and Mes fields.
MotorExportacion::MotorExportacion(const Database &db, MonitorProceso &monitor, const CriteriosExportacion &criterios,
                                   QDate fechaEjecucion)
    : m_db(db), m_monitor(monitor), m_criterios(criterios), m_fecha(fechaEjecucion)
{
}

ResultadoEscritor MotorExportacion::ejecutar(const DescripcionArchivo &d, const QString &rutaArchivo,
                                             const SeleccionArchivos &seleccion)
{
    ResultadoEscritor r;
    // A writer passed over returns with ejecutado false and an empty path, before the window or
    // the file is touched.
    if (!d.aplica(m_criterios))
        return r;
    r.ejecutado = true;
    r.ruta = rutaArchivo;
    r.nombreBase = NombreArchivo(rutaArchivo);

    Pantalla pantalla(m_monitor, d);
    // Declared outside the try so that both handlers can discard it.
    ArchivoExportacion archivo(rutaArchivo);
    try {
        const Condiciones k(m_criterios, m_db.dialecto());
        // Optional step of the description; it has to run before the statement is built and
        // executed.
        if (d.preparar)
            d.preparar(m_db, k, seleccion);
        const Sentencia s = d.sentencia(k, seleccion);
        if (!s.vacia()) {
            SqlQuery q(m_db, s.sql(), "exportación");
            q.bindTodos(s.valores()).exec();

            const bool prestador = m_criterios.prestador();
            QList<Campo> campos = prestador ? d.prestador : d.asegurador;
            if (m_criterios.conRemision())
                campos << Campo{QStringLiteral("Remision"), Forma::Guardado};
            const int digitos = m_criterios.digitosInstitucion;
            // In the order Entidad, Anio, Mes, which the subtraction in the field loop relies on.
            // A run dated 5 March 2024 gives "2024" and "03".
            const QString fijos[] = {m_criterios.codEntidad, QString::number(m_fecha.year()),
                                     m_fecha.toString(QStringLiteral("MM"))};
            QList<CampoResuelto> resueltos;
            int tipoDoc = -1;
            int numDoc = -1;
            int remision = -1;
            QString clavePrevia;
            bool primera = true;

            while (q.next()) {
                // Columns are resolved and the file is opened only once a row exists, so a
                // statement without rows creates no file. A missing column throws before the file
                // is opened.
                if (primera) {
                    primera = false;
                    const QSqlRecord rec = q.record();
                    for (const Campo &c : campos) {
                        CampoResuelto cr;
                        cr.forma = c.forma;
                        if (!c.columna.isEmpty()) {
                            cr.indice = rec.indexOf(c.columna);
                            if (cr.indice < 0)
                                throw ErrorExportacion(QStringLiteral("La consulta de %1 no trae la columna %2.")
                                                           .arg(d.letras, c.columna));
                            // A null QVariant of the column's type is enough for the test, so a
                            // NULL in the first row does not change the answer.
                            cr.numerico = forma::EsNumerico(QVariant(rec.field(cr.indice).metaType()));
                        }
                        resueltos << cr;
                    }
                    tipoDoc = rec.indexOf(QStringLiteral("Tipo_Documento"));
                    numDoc = rec.indexOf(QStringLiteral("Num_Documento"));
                    if (m_criterios.conRemision())
                        remision = rec.indexOf(QStringLiteral("Remision"));
                    if (!archivo.abrir())
                        throw ErrorExportacion(QStringLiteral("No se pudo crear el archivo %1: %2")
                                                   .arg(QDir::toNativeSeparators(rutaArchivo), archivo.error()));
                }
                // Only the previous row is compared, so the statement must return a person's rows
                // together: A, A, B gives two lines, but A, B, A gives three. Skipped rows are not
                // counted as read either. The first row always passes, because its key holds at
                // least the separator while clavePrevia starts empty.
                if (d.unaLineaPorPersona) {
                    // Several user rows of one person (a reload without
                    // duplicate control) give one line.
                    QString clave = q.value(tipoDoc).toString().trimmed() + u'\x1f' +
                                    q.value(numDoc).toString().trimmed();
                    // The same person under two remissions keeps one line in each when the
                    // remission is exported.
                    if (remision >= 0)
                        clave += u'\x1f' + q.value(remision).toString().trimmed();
                    if (clave == clavePrevia)
                        continue;
                    clavePrevia = clave;
                }
                ++r.leidos;
                for (const CampoResuelto &c : resueltos) {
                    if (c.indice >= 0) {
                        archivo.campo(formar(c, q.value(c.indice), digitos));
                    } else {
                        // Entidad, Anio and Mes must stay consecutive in Forma, giving 0, 1 and 2
                        // here. A field without a column may have no other form, or the index
                        // would leave the array.
                        archivo.campo(fijos[int(c.forma) - int(Forma::Entidad)]);
                    }
                }
                if (!archivo.terminarLinea())
                    throw ErrorExportacion(QStringLiteral("No se pudo escribir el archivo %1: %2")
                                               .arg(QDir::toNativeSeparators(rutaArchivo), archivo.error()));
                ++r.exportados;
                pantalla.refrescar(r.leidos, r.exportados);
            }
            // Without rows the file was never opened and there is nothing to close. A failed close
            // counts as a failed write and stops the run.
            if (archivo.abierto() && !archivo.cerrar())
                throw ErrorExportacion(QStringLiteral("No se pudo escribir el archivo %1: %2")
                                           .arg(QDir::toNativeSeparators(rutaArchivo), archivo.error()));
        }
        // No count when no line of the run may lack its invoice.
        if (const Sentencia c = d.sinFactura ? d.sinFactura(k) : Sentencia(); !c.vacia()) {
            // Column 0 is the remission and column 1 its number of lines. This runs after the file
            // is closed, and an error here still discards that file.
            SqlQuery q(m_db, c.sql(), "exportación");
            q.bindTodos(c.valores()).exec();
            while (q.next())
                r.sinFactura << qMakePair(q.value(0).toString().trimmed(), q.value(1).toLongLong());
        }
    } catch (const DbError &e) {
        // Database errors are converted so that callers handle one type for statements and files;
        // the handler below rethrows anything else unchanged.
        archivo.descartar();
        throw ErrorExportacion(e.mensaje());
    } catch (...) {
        archivo.descartar();
        throw;
    }
    r.escrito = r.exportados > 0;
    r.reemplazos = archivo.reemplazos();
    // Reached only on success. The notes on lines without an invoice follow, so they appear after
    // the closing texts.
    pantalla.cerrar(r);
    for (const auto &[clave, lineas] : std::as_const(r.sinFactura))
        m_monitor.lineaPaso(
            QStringLiteral("   %1 de la remisión %2, registros no exportados porque su factura no "
                           "está almacenada en esa remisión: %3")
                .arg(d.palabraCierre, clave, QString::number(lineas)));
    return r;
}

QString NombreArchivo(const QString &ruta)
{
    const QString p = QDir::fromNativeSeparators(ruta);
    const qsizetype barra = p.lastIndexOf(u'/');
    const qsizetype punto = p.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder, so "C:/v1.2/AC" gives the empty text.
    // "C:/rips/AC000123.txt" has its separator at 7 and its dot at 16, which leaves the 8
    // characters "AC000123".
    if (punto < 0 || punto < barra)
        return {};
    return p.mid(barra + 1, punto - barra - 1);
}

QString NombreDirectorio(const QString &ruta)
{
    const QString p = QDir::fromNativeSeparators(ruta);
    const qsizetype barra = p.lastIndexOf(u'/');
    if (barra < 0)
        return {};
    // For a file directly under the root, left(0) would give the empty text, which means no
    // folder; "/" is returned instead.
    return QDir::toNativeSeparators(barra == 0 ? QStringLiteral("/") : p.left(barra));
}

} // namespace norvane
