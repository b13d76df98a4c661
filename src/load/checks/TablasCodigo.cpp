/*
 * Reads the code tables from the database into ctx.codigos, where the validators look them up
 * without further queries. cargarCodigosCarga() runs the two loaders in order: CargarClases() for
 * the five code sets, then cargarTablasValidacion() for the larger tables. Both send their queries
 * through leer(), which turns a database failure into a text, and both stop querying at the first
 * such text and return it; an empty text means success.
 */
#include "load/checks/TablasCodigo.h"

#include "db/SqlQuery.h"
#include "common/MonitorProceso.h"
#include "load/checks/LoadContext.h"

#include <functional>

namespace norvane {

void ConjuntoTexto::agregar(const QString &codigo)
{
    // A code that differs only in letter case counts as present, and the first spelling stays.
    if (m_indice.contains(ClaveTexto{codigo}))
        return;
    m_textos.append(codigo);
    // The key views the stored copy, not the argument, whose characters may not outlive the call.
    // When the list grows, the QString objects move but their characters stay where they are, so
    // earlier keys remain valid.
    m_indice.insert(ClaveTexto{m_textos.last()}, m_textos.size() - 1);
}

namespace {

const QString kListo = QStringLiteral("Listo");

// Runs the query and hands every row to fila; the text of a failure, or empty.
QString leer(const Database &db, const QString &sql, const char *contexto, const std::function<void(SqlQuery &)> &fila)
{
    try {
        SqlQuery q(db, sql, contexto);
        q.exec();
        while (q.next())
            fila(q);
        return {};
    } catch (const DbError &e) {
        // Rows already handed to fila before the failure are not taken back.
        return e.mensaje();
    }
}

template<typename Conjunto>
QString llenar(const Database &db, Conjunto &conjunto, const QString &sql, const char *contexto, MonitorProceso &monitor)
{
    return leer(db, sql, contexto, [&](SqlQuery &q) {
        const QString codigo = q.value(0).toString();
        // Caught row by row, so a refused code is logged and the reading goes on with the next
        // one.
        try {
            conjunto.Add(codigo);
        } catch (const ErrorColeccion &e) {
            monitor.lineaPaso(QStringLiteral("      Error Proceso: ") + e.mensaje());
        }
    });
}

// NULL becomes NaN and not 0, because 0 is a real age limit. NaN compares unequal even to itself,
// so readers must test it with std::isnan().
double limite(const QVariant &v)
{
    return v.isNull() ? LimitesDiagnostico::kSinLimite : v.toDouble();
}

int entero(const QVariant &v, int siNulo)
{
    return v.isNull() ? siNulo : v.toInt();
}

} // namespace

QString CargarClases(LoadContext &ctx)
{
    if (!ctx.db)
        return QStringLiteral("No hay conexión con la base de datos");
    TablasCodigo &t = ctx.codigos;
    // Shared by all the steps: once one has failed, the following ones neither show their status
    // text nor run their query.
    QString error;
    // One set: its status text, its query while it is empty, and "Listo"
    // after every query but the first.
    const auto paso = [&](auto &conjunto, const QString &aviso, const QString &sql, const char *contexto, bool listo) {
        if (!error.isEmpty())
            return;
        ctx.mostrarEstado(aviso);
        // A set filled earlier, for instance by hand in a test, is kept as it is and its query is
        // skipped.
        if (conjunto.Count() == 0)
            error = llenar(*ctx.db, conjunto, sql, contexto, ctx.monitor);
        if (listo && error.isEmpty())
            ctx.mostrarEstado(kListo);
    };
    paso(t.tipoDocs, QStringLiteral("Cargando tipos de documento..."),
         QStringLiteral("SELECT Cod_Tipo_Documento FROM Tipo_Documento ORDER BY Cod_Tipo_Documento"), "tipos de documento",
         false);
    paso(t.municipios, QStringLiteral("Cargando municipios..."),
         QStringLiteral("SELECT Cod_Municipio FROM Municipio ORDER BY Cod_Municipio"), "municipios", true);
    paso(t.admsSalud, QStringLiteral("Cargando administradoras de salud..."),
         QStringLiteral("SELECT DISTINCT Cod_EAS FROM Administradoras_Salud ORDER BY Cod_EAS"), "administradoras de salud",
         true);
    paso(t.causaExterna, QStringLiteral("Cargando Causas Externa..."),
         QStringLiteral("SELECT Cod_Causa_Externa FROM Tipo_Causa_Externa ORDER BY Cod_Causa_Externa"), "causas externas",
         true);
    // As with the external causes, ValidaFinConsulta() asks for a position and not for the code
    // text, so the number of rows loaded here decides which values pass: with 10 codes, 1 to 10
    // do.
    paso(t.tipoConsulta, QStringLiteral("Cargando Tipos De Consulta..."),
         QStringLiteral("SELECT Cod_Consulta FROM Tipo_Consulta ORDER BY Cod_Consulta"), "tipos de consulta", true);
    return error;
}

QString cargarTablasValidacion(LoadContext &ctx)
{
    if (!ctx.db)
        return QStringLiteral("No hay conexión con la base de datos");
    const Database &db = *ctx.db;
    // Unlike the five sets, these tables are queried on every call. Codes already present are
    // ignored by agregar(), so a second call adds new codes but does not change the values of old
    // ones.
    TablasCodigo &t = ctx.codigos;
    ctx.mostrarEstado(QStringLiteral("Cargando tablas de códigos..."));
    QString e = leer(db, QStringLiteral("SELECT Cod_Cups, Cod_Seccion FROM Cups"), "códigos CUPS", [&](SqlQuery &q) {
        // A NULL section is stored as a null text, which ValidaGrupoQuirurgico() tells apart with
        // isNull() and lets pass.
        t.cups.agregar(q.value(0).toString(), q.value(1).isNull() ? QString() : q.value(1).toString());
    });
    if (e.isEmpty())
        e = leer(db, QStringLiteral("SELECT Cod_Soat FROM Soat"), "códigos SOAT",
                 [&](SqlQuery &q) { t.soat.agregar(q.value(0).toString()); });
    if (e.isEmpty())
        e = leer(db, QStringLiteral("SELECT Cod_Mapipos FROM Mapipos"), "códigos MAPIPOS",
                 [&](SqlQuery &q) { t.mapipos.agregar(q.value(0).toString()); });
    if (e.isEmpty())
        e = leer(db, QStringLiteral("SELECT Cod_Iss FROM TarifaISS"), "códigos ISS",
                 [&](SqlQuery &q) { t.iss.agregar(q.value(0).toString()); });
    // Code "0000" is left out, so ValidaDiagnostico() answers that it does not recognize it as
    // CIE-10.
    if (e.isEmpty())
        e = leer(db,
                 QStringLiteral("SELECT Cod_Dx, Tipo_Edad_Inicial, Edad_Inicial, Tipo_Edad_Final, Edad_Final, Sexo "
                                "FROM Diagnostico WHERE Cod_Dx <> '0000'"),
                 "diagnósticos CIE-10", [&](SqlQuery &q) {
                     LimitesDiagnostico l;
                     // Unit 0 switches the age limit off in ValidaDiagnostico(), whatever number
                     // stands beside it.
                     l.tipoEdadInicial = entero(q.value(1), 0);
                     l.edadInicial = limite(q.value(2));
                     l.tipoEdadFinal = entero(q.value(3), 0);
                     l.edadFinal = limite(q.value(4));
                     l.sexo = entero(q.value(5), -1);
                     t.cie10.agregar(q.value(0).toString(), l);
                 });
    if (e.isEmpty())
        e = leer(db, QStringLiteral("SELECT Cod_Dx, Edad_Inicial, Edad_Final, Sexo FROM DiagnosticoCIE9"),
                 "diagnósticos CIE-9", [&](SqlQuery &q) {
                     // The units keep their default 0; the CIE-9 rules compare years and never
                     // read them.
                     LimitesDiagnostico l;
                     l.edadInicial = limite(q.value(1));
                     l.edadFinal = limite(q.value(2));
                     l.sexo = entero(q.value(3), -1);
                     t.cie9.agregar(q.value(0).toString(), l);
                 });
    if (e.isEmpty())
        e = leer(db, QStringLiteral("SELECT Cod_Medicamento FROM Medicamento"), "medicamentos",
                 [&](SqlQuery &q) { t.medicamentos.agregar(q.value(0).toString()); });
    if (e.isEmpty())
        e = leer(db, QStringLiteral("SELECT Cod_Medicamento, Cod_Medicamento228 FROM Medicamento1830"),
                 "medicamentos 1830",
                 [&](SqlQuery &q) { t.medicamentos1830.agregar(q.value(0).toString(), q.value(1).toString()); });
    ctx.mostrarEstado(kListo);
    return e;
}

} // namespace norvane

namespace norvane {

QString cargarCodigosCarga(LoadContext &ctx)
{
    // The code sets come first; when one cannot be read, the larger tables are not queried at all.
    const QString e = CargarClases(ctx);
    return e.isEmpty() ? cargarTablasValidacion(ctx) : e;
}

} // namespace norvane
