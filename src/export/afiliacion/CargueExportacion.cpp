/*
 * Runs one export from the chosen criteria to the closed file, and implements the row cursor that
 * the writers read. Cargue looks up the kind, runs its selection and creates the output file only
 * after the check for missing rows; it then passes selection, file, monitor and criteria to the
 * kind's writer in one EstadoExportacion. The writer moves the selection on and sends lines
 * through escribir, which raises the exported counter once a line is accepted. A DbError or
 * ErrorExportacion raised on the way ends in a discarded file and a result of Error.
 */
#include "export/afiliacion/CargueExportacion.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "export/afiliacion/TiposExportacion.h"

namespace norvane::afiliacion {

const QString kMsgSinResultados =
    QStringLiteral("No se han obtenido resultados con los criterios de consulta seleccionados");
const QString kMsgNoDisponible = QStringLiteral("Este tipo de exportación no está disponible");

Seleccion::Seleccion(const Database &db, const SentenciaExportacion &s, const char *contexto, bool anidada)
    : m_q(std::make_unique<SqlQuery>(db, s.texto(), contexto))
{
    if (anidada)
        m_q->raw().setForwardOnly(false);
    m_q->bindTodos(s.valores()).exec();
    // The first row is fetched here, so an empty result already reads as finished when the
    // constructor returns.
    m_fin = !m_q->next();
    if (m_fin)
        m_q->terminar();
}

Seleccion::Seleccion() = default;
Seleccion::~Seleccion() = default;
Seleccion::Seleccion(Seleccion &&) noexcept = default;
Seleccion &Seleccion::operator=(Seleccion &&) noexcept = default;

void Seleccion::siguiente()
{
    if (!m_fin)
        m_fin = !m_q->next();
    // A default-made selection is at its end and has no query, hence the test of m_q.
    if (m_fin && m_q)
        m_q->terminar();
}

QVariant Seleccion::valor(const QString &columna) const
{
    if (m_fin)
        return {};
    auto it = m_columnas.constFind(columna);
    // A column the result lacks is stored as -1, so it gives a null value each time without
    // another search by name.
    if (it == m_columnas.cend())
        it = m_columnas.insert(columna, m_q->record().indexOf(columna));
    return *it < 0 ? QVariant() : m_q->value(*it);
}

QVariant Seleccion::valor(int i) const
{
    return m_fin ? QVariant() : m_q->value(i);
}

bool EstadoExportacion::escribir(const QString &linea)
{
    if (!archivo.escribirLinea(linea))
        return false;
    monitor.sumarContador(kExportados);
    return true;
}

CargueExportacion::CargueExportacion(const Database &db, MonitorProceso &monitor, EntornoExportacion entorno)
    : m_db(db), m_monitor(monitor), m_entorno(std::move(entorno))
{
}

CargueExportacion::Resultado CargueExportacion::Cargue(const CriteriosExportacion &criterios, const QString &ruta)
{
    const TipoExportacion *tipo = BuscarTipoExportacion(criterios.tipo);
    // Kind 75 writes nothing, and no run may write to a path chosen for
    // something else.
    if (!tipo || !tipo->escritor || ruta.isEmpty())
        return {Fin::NoDisponible, kMsgNoDisponible};

    const SentenciaExportacion sentencia = ArmarSeleccion(criterios);
    Seleccion seleccion;
    ArchivoExportacion archivo;
    try {
        if (!sentencia.vacia())
            seleccion = Seleccion(m_db, sentencia, "selección de la exportación", tipo->consultasPropias);
        // A kind with an empty statement also arrives here at its end, so the end alone does not
        // mean a search without results; SeleccionObligatoria decides.
        if (seleccion.fin() && SeleccionObligatoria(tipo->codigo)) {
            m_monitor.cerrar();
            return {Fin::SinResultados, kMsgSinResultados};
        }
        m_monitor.iniciarAnimacion();
        m_monitor.lineaProceso(QStringLiteral("Realizando Exportación ..."));
        if (!archivo.abrir(ruta))
            throw ErrorExportacion(archivo.error());

        EstadoExportacion estado{m_db, m_monitor, criterios, m_entorno, sentencia, seleccion, archivo, ruta};
        tipo->escritor(estado);
        if (tipo->dosPasadas) {
            // The second call gets the same state, so consecutivo and the selection stay as the
            // first pass left them.
            estado.pasada = 2;
            tipo->escritor(estado);
        }
        seleccion = Seleccion();
        // A failed close counts as a failed export: it goes to the handler below, which discards
        // the file.
        if (!archivo.cerrar())
            throw ErrorExportacion(archivo.error());
    } catch (const DbError &e) {
        archivo.descartar();
        m_monitor.detenerAnimacion();
        m_monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + e.mensaje());
        return {Fin::Error, e.mensaje()};
    } catch (const ErrorExportacion &e) {
        archivo.descartar();
        m_monitor.detenerAnimacion();
        m_monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + e.mensaje());
        return {Fin::Error, e.mensaje()};
    }

    m_monitor.detenerAnimacion();
    m_monitor.lineaPaso(QStringLiteral("   Cerrando Archivo"));
    m_monitor.lineaPaso(QStringLiteral("   Generando Estadistica Final"));
    m_monitor.mostrarContadores(false);
    m_monitor.lineaProceso(QStringLiteral("Estadístico Final"));
    m_monitor.lineaProceso(QStringLiteral("   Total Registros Leídos                             :") +
                           QString::number(m_monitor.contador(kLeidos)));
    m_monitor.lineaProceso(QStringLiteral("   Total Registros Exportados                      :") +
                           QString::number(m_monitor.contador(kExportados)));
    return {Fin::Exportado, {}};
}

} // namespace norvane::afiliacion
