#include "export/RemisionesEnCargue.h"

#include "db/ProveedorCerrojos.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"
#include "db/LecturaConsistente.h"
#include "db/SqlQuery.h"
#include "export/CriteriosExportacion.h"

#include <QSet>

namespace norvane {

namespace {

// Every table whose rows an export reads straight, and the column of the
// period it selects them by: the users, medicines and other services are
// read only beside a line or an invoice of their own remission (the
// medicines and other services by their invoice's start date). A load
// commits each data file on its own, in its control file's order, so a
// remission under load may have rows in any one of them and none in the
// others.
constexpr struct
{
    const char *tabla;
    const char *fecha; // nullptr: by the start date of an invoice of its number
} kTablas[] = {{"Rips_Consulta", "Fecha_Consulta"},
               {"Rips_Procedimiento", "Fecha_Procedimiento"},
               {"Rips_Urgencia", "Fecha_Salida_Obs"},
               {"Rips_Hospitalizacion", "Fecha_Egreso"},
               {"Rips_Recien_Nacido", "Fecha_Nacimiento"},
               {"Rips_Servicios_Facturados", "Fecha_Inicio"},
               {"Rips_Descripcion_Agrupada", "Fecha_Sistema"},
               {"Rips_Medicamentos", nullptr},
               {"Rips_Otros_Servicios", nullptr}};

// The remissions with rows in the criteria's period and place, in one
// statement: what the export may read of them, not every one stored. A
// table the criteria do not narrow is read through its index on the
// remission, one look-up per remission it holds (the one after the last
// found), on the server; the others by their rows of the criteria. They
// merge byte by byte on the server (cheap on every engine), then by their
// trimmed upper-case key here.
QSet<QString> seleccionadas(const Database &db, const CriteriosExportacion &criterios)
{
    const Dialect &d = db.dialecto();
    const Condiciones k(criterios, d);
    const bool conPeriodo = criterios.fechaInicio.isValid() || criterios.fechaFin.isValid();
    const bool conLugar = criterios.codMunicipio > 0 || !criterios.codInstitucion.isEmpty();
    Sentencia saltos;
    Sentencia s;
    int n = 0;
    for (const auto &t : kTablas) {
        const QString tabla = QString::fromLatin1(t.tabla);
        const bool facturas = tabla == QLatin1String("Rips_Servicios_Facturados");
        const QString almacenada = facturas ? sinFilasValidacion() : QStringLiteral("1 = 1");
        if (!s.vacia())
            s << u" UNION ";
        // The grouped descriptions have no index that begins with the
        // remission: read in one pass.
        if (!conLugar && !conPeriodo && d.recorreIndiceRecursivo() &&
            tabla != QLatin1String("Rips_Descripcion_Agrupada")) {
            const QString cte = QStringLiteral("S%1").arg(n++);
            saltos << (saltos.vacia() ? u"WITH RECURSIVE " : u", ") << cte << u"(V) AS (SELECT MIN(Remision) FROM "
                   << tabla << u" WHERE " << almacenada << u" UNION ALL SELECT (SELECT MIN(Remision) FROM " << tabla
                   << u" WHERE Remision > " << cte << u".V AND " << almacenada << u") FROM " << cte << u" WHERE "
                   << cte << u".V IS NOT NULL)";
            s << u"SELECT " << d.ordenBinario(cte + QStringLiteral(".V")) << u" FROM " << cte << u" WHERE " << cte
              << u".V IS NOT NULL";
            continue;
        }
        s << u"SELECT DISTINCT " << d.ordenBinario(QStringLiteral("X.Remision")) << u" FROM ";
        if (t.fecha) {
            s << tabla << u" X WHERE 1 = 1";
            k.periodo(s, QStringLiteral("X.") + QString::fromLatin1(t.fecha));
        } else if (conPeriodo) {
            // From the period's invoices to their lines, by the invoice's
            // index: not every line stored, each looking for its invoice.
            s << u"Rips_Servicios_Facturados F"
              << d.unirPorFila(tabla, QStringLiteral("X"),
                               QStringLiteral("X.Cod_IPS = F.Cod_IPS AND X.Num_Factura = F.Num_Factura"))
              << u" WHERE 1 = 1";
            k.periodo(s, QStringLiteral("F.Fecha_Inicio"));
            // The invoices of the lines' place only.
            k.lugar(s, QStringLiteral("F.Cod_IPS"));
        } else {
            s << tabla << u" X WHERE 1 = 1";
        }
        k.lugar(s, QStringLiteral("X.Cod_IPS"));
        if (facturas)
            s << u" AND " << sinFilasValidacion(QStringLiteral("X"));
    }
    if (!saltos.vacia())
        saltos << u" ";
    saltos.agregar(s);
    SqlQuery q(db, saltos.sql(), "remisiones en cargue");
    q.bindTodos(saltos.valores()).exec();
    QSet<QString> claves;
    while (q.next()) {
        const QString clave = q.value(0).toString().trimmed().toUpper();
        if (!clave.isEmpty())
            claves.insert(clave);
    }
    return claves;
}

// The list named: those found, and every remission whose holder tells its
// key (ProveedorCerrojos::tomadas), asked once the state is fixed, so that a
// load that has committed none of the selection's rows yet, or none at
// all, is named too.
QStringList conLasTomadas(const Database &db, const QStringList &halladas)
{
    QSet<QString> todas(halladas.begin(), halladas.end());
    for (const QString &clave : db.dialecto().cerrojos().tomadas(db).value_or(QStringList()))
        todas.insert(clave);
    QStringList lista(todas.begin(), todas.end());
    lista.sort();
    return lista;
}

} // namespace

QStringList RemisionesEnCargue(const Database &db, LecturaConsistente &lectura, const CriteriosExportacion &criterios,
                               const std::function<void()> &antesDelEstado)
{
    // The locks are looked at before the state is fixed and after: a load
    // that ended between the fixing and a later look alone would pass for
    // finished with its last files unseen. A remission with no rows before
    // and rows in the state had a load commit in between, its lock held.
    // The server is asked once each time, for the remissions selected only.
    // When no other session committed since the first look, the state holds
    // what it found: not looked for again.
    const Dialect &d = db.dialecto();
    // Where the engine answers in one question, and no load holds a
    // remission's lock: a load commits only while it holds its lock, so the
    // state holds part of a load only if the load held its lock when the
    // state was fixed. The state is fixed by the next question, which looks
    // at the locks right after: with no lock then, the selection is not
    // read at all; with one, its remissions under lock are named.
    if (!lectura.abierta() && db.dialecto().cerrojos().algunaOcupada(db) == std::optional<bool>(false)) {
        if (antesDelEstado)
            antesDelEstado();
        lectura.abrir();
        if (!db.dialecto().cerrojos().algunaOcupada(db).value_or(true))
            return {};
        const QSet<QString> enEstado = seleccionadas(db, criterios);
        return conLasTomadas(db, db.dialecto().cerrojos().ocupadas(db, QStringList(enEstado.begin(), enEstado.end())));
    }
    const QString marca = d.marcaDeCommits(db);
    const QSet<QString> antes = seleccionadas(db, criterios);
    const QStringList listaAntes(antes.begin(), antes.end());
    QSet<QString> fuera;
    for (const QString &clave : db.dialecto().cerrojos().ocupadas(db, listaAntes))
        fuera.insert(clave);
    if (antesDelEstado)
        antesDelEstado();
    lectura.abrir();
    const QString marcaEstado = d.marcaDeCommits(db);
    const QSet<QString> enEstado =
        !marca.isEmpty() && marca == marcaEstado ? antes : seleccionadas(db, criterios);
    QStringList porVer;
    for (const QString &clave : enEstado) {
        if (fuera.contains(clave))
            continue;
        if (antes.contains(clave))
            porVer << clave;
        else
            fuera.insert(clave);
    }
    for (const QString &clave : db.dialecto().cerrojos().ocupadas(db, porVer))
        fuera.insert(clave);
    return conLasTomadas(db, QStringList(fuera.begin(), fuera.end()));
}

} // namespace norvane
