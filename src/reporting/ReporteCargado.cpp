/*
 * Keeps an opened report template with its selection, field values and title, and computes rows
 * and pages when they are first asked for. Two results are held: the rows in m_datos, and the
 * pages in m_documento laid out from them. Changing a value drops the pages, and the rows too
 * where they may depend on it, so the next documento() repeats just the work needed. A failed
 * connection or translation is kept and thrown again when the data are needed.
 */
#include "reporting/ReporteCargado.h"

#include "reporting/DatosReporte.h"
#include "reporting/ErrorReporte.h"
#include "db/Database.h"

namespace norvane::reporte {

ReporteCargado::ReporteCargado() = default;
ReporteCargado::~ReporteCargado() = default;

void ReporteCargado::invalidar()
{
    m_documento.reset();
    m_datos.reset();
}

void ReporteCargado::abrir(const QString &ruta)
{
    invalidar();
    m_consulta.reset();
    m_plantilla.reset();
    m_campos.clear();
    m_errorFormula.reset();
    auto p = std::make_shared<PlantillaReporte>(PlantillaReporte::cargar(ruta));
    m_titulo = p->titulo;
    for (const FormulaPlantilla &f : p->formulas)
        m_campos.insert(f.nombre.toLower(), f.defecto);
    m_plantilla = std::move(p);
    // A connection given earlier is bound to the new template here, so abrir and conectar may come
    // in either order.
    if (m_db)
        conectar(*m_db);
}

void ReporteCargado::conectar(const Database &db)
{
    invalidar();
    // Kept even without a template, for abrir to use later. Only the address is stored, so the
    // Database must outlive that use.
    m_db = &db;
    m_consulta.reset();
    m_errorConexion.reset();
    if (!m_plantilla)
        return;
    try {
        m_consulta = std::make_unique<ConsultaReporte>(db, *m_plantilla);
    } catch (const ErrorReporte &e) {
        m_errorConexion = e;
        throw;
    }
}

void ReporteCargado::sinConsulta() const
{
    if (m_errorConexion)
        throw *m_errorConexion;
    throw ErrorReporte(ErrorReporte::SinConexion, QStringLiteral("El reporte no está conectado a la base de datos."));
}

void ReporteCargado::setFormulaSeleccion(const QString &formula)
{
    invalidar();
    m_formula = formula;
    m_errorFormula.reset();
    if (!m_plantilla)
        return;
    if (!m_consulta)
        sinConsulta();
    try {
        // The translation is run here for its error alone; calcularDatos translates m_formula
        // again for the query.
        m_consulta->traducirSeleccion(formula);
    } catch (const ErrorReporte &e) {
        m_errorFormula = e;
        throw;
    }
}

QStringList ReporteCargado::camposFormula() const
{
    QStringList out;
    if (m_plantilla) {
        for (const FormulaPlantilla &f : m_plantilla->formulas)
            out << f.nombre;
    }
    return out;
}

void ReporteCargado::setCampoFormula(const QString &nombre, const QString &valor)
{
    // A name the template lacks is ignored without an error.
    if (!m_plantilla || !m_plantilla->formula(nombre))
        return;
    invalidar();
    m_campos.insert(nombre.toLower(), valor);
}

QString ReporteCargado::campoFormula(const QString &nombre) const
{
    return m_campos.value(nombre.toLower());
}

void ReporteCargado::setTitulo(const QString &titulo)
{
    // The title is only printed, so the rows stay and no query is repeated.
    m_documento.reset();
    m_titulo = titulo;
}

void ReporteCargado::setFechaImpresion(const QDateTime &dt)
{
    m_documento.reset();
    m_impresion = dt;
}

void ReporteCargado::calcularDatos()
{
    if (m_datos)
        return;
    if (!m_plantilla)
        throw ErrorReporte(ErrorReporte::PlantillaNoDisponible, QStringLiteral("Reporte No Habilitado para Esta Versión"));
    if (m_errorFormula)
        throw *m_errorFormula;
    if (!m_consulta)
        sinConsulta();
    QHash<QString, QString> formulas;
    // Text fields are left out of the query; they reach the pages through m_campos.
    for (const FormulaPlantilla &f : m_plantilla->formulas) {
        if (!f.esTexto())
            formulas.insert(f.nombre.toLower(), m_campos.value(f.nombre.toLower(), f.defecto));
    }
    m_datos = std::make_shared<DatosReporte>(m_consulta->ejecutar(m_consulta->traducirSeleccion(m_formula), formulas));
    // Once set, the date survives invalidar(), so pages computed again later carry the same one.
    if (!m_impresion.isValid())
        m_impresion = QDateTime::currentDateTime();
}

const DocumentoReporte &ReporteCargado::documento()
{
    // The returned reference lasts until a setter, abrir or conectar drops the pages.
    if (!m_documento)
        m_documento = documentoPara(m_plantilla ? m_plantilla->disenoPagina() : QPageLayout());
    return *m_documento;
}

std::unique_ptr<DocumentoReporte> ReporteCargado::documentoPara(const QPageLayout &diseno)
{
    // Returns at once when the rows exist, so another paper costs a layout and not a query.
    calcularDatos();
    return std::make_unique<DocumentoReporte>(m_plantilla, m_datos, ContextoDocumento{m_titulo, m_campos, m_impresion},
                                              diseno);
}

} // namespace norvane::reporte
