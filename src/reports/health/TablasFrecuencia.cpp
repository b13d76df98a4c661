/*
 * Counts service records into four work tables shared by the operators, where each row carries the
 * operator's code. CreaTablaReporte drives a build: it loads the age ranges when the table is
 * split by age, inserts the SELECT that consultaFrecuencia writes, then names the keys and tidies
 * the administrator codes. It only appends, so the operator's former rows have to be removed first
 * with BorraDatosTemporal. The ranges live in one temporary table per connection, which each new
 * build by age drops and fills again. How an age meets its ranges depends on the dialect: either a
 * look-up per row, or a first count by stored age that is then summed under the ranges.
 */
#include "reports/health/TablasFrecuencia.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "reports/health/CriteriosSalud.h"

#include <stdexcept>

namespace norvane::salud {

namespace {

const char *const kContexto = "tablas de frecuencia";
// One fixed name serves every build on the connection, so SQL written against these ranges has to
// run before CrearTablaRangos is called again with others.
const QString kRangos = QStringLiteral("Tmp_Rangos_Edad");

// The order must match that of sumas, position by position: the names serve as the INSERT's
// columns and, in the count by age, as the aliases given to those sums. Swapping two names here
// would put counts under the wrong heading without any error.
QStringList contadores(TablaFrecuencia t)
{
    if (porTipoUsuario(t))
        return {QStringLiteral("Usr_Cont"), QStringLiteral("Usr_Subs"), QStringLiteral("Usr_Vinc"),
                QStringLiteral("Usr_Otro"), QStringLiteral("Usr_Dez")};
    return {QStringLiteral("Zona_U"), QStringLiteral("Zona_R"), QStringLiteral("Zona_M"), QStringLiteral("Zona_F")};
}

// The counters' sums. The stored user type is one digit.
QStringList sumas(TablaFrecuencia t)
{
    auto suma = [](const QString &condicion) -> QString {
        return QStringLiteral("SUM(CASE WHEN ") + condicion + QStringLiteral(" THEN 1 ELSE 0 END)");
    };
    // A user type outside '1' to '9', or a null one, adds to none of the five counters but still
    // to Total, so the counters can sum to less than Total.
    if (porTipoUsuario(t))
        return {suma(QStringLiteral("U.Tipo_Usuario = '1'")), suma(QStringLiteral("U.Tipo_Usuario = '2'")),
                suma(QStringLiteral("U.Tipo_Usuario = '3'")), suma(QStringLiteral("U.Tipo_Usuario IN ('4','5')")),
                suma(QStringLiteral("U.Tipo_Usuario IN ('6','7','8','9')"))};
    // Zone and sex are two separate splits of the same records: one urban man adds 1 to Zona_U, 1
    // to Zona_M and 1 to Total. The four counters together therefore do not sum to Total.
    return {suma(QStringLiteral("U.Zona = 'U'")), suma(QStringLiteral("U.Zona = 'R'")),
            suma(QStringLiteral("U.Sexo = 'M'")), suma(QStringLiteral("U.Sexo = 'F'"))};
}

// The raw column, as GROUP BY needs it. The 21 groups are read from Grupo17 and the 298 groups
// from Grupo183; those are the column names the SQL uses, whatever number the enum carries.
QString claveGrupo(ClaveFrecuencia c)
{
    switch (c) {
    case ClaveFrecuencia::Diagnostico:
        return QStringLiteral("D.Cod_Dx");
    case ClaveFrecuencia::Grupo21:
        return QStringLiteral("D.Grupo17");
    case ClaveFrecuencia::Grupo298:
        return QStringLiteral("D.Grupo183");
    }
    return {};
}

// The key as the text column stores it.
QString claveTexto(ClaveFrecuencia c)
{
    // The cast to VARCHAR(10) has to stay the same as the one in NombrarClaves, which compares the
    // stored text with the group's code cast in the same way.
    return c == ClaveFrecuencia::Diagnostico ? claveGrupo(c)
                                             : QStringLiteral("CAST(") + claveGrupo(c) + QStringLiteral(" AS VARCHAR(10))");
}

// A user's age in days, as the ranges hold it; an age without unit counts
// in days.
QString edadEnDias(const QString &usuario)
{
    // Two years give 2 * 365.25 = 730.5 days, three months give 90, and other units leave the age
    // as it is. A null age stays null and so falls in no range. The argument is a table alias that
    // must offer Tipo_Edad and Edad: U for the user row, A for the inner count.
    return QStringLiteral("(CASE COALESCE(") + usuario + QStringLiteral(".Tipo_Edad, 0) WHEN 1 THEN ") + usuario
           + QStringLiteral(".Edad * 365.25 WHEN 2 THEN ") + usuario + QStringLiteral(".Edad * 30 ELSE ") + usuario
           + QStringLiteral(".Edad END)");
}

} // namespace

// Has to run on the same connection before a statement that holds the join from unirRangosEdad,
// since that join only names the table.
QString PrepararRangosEdad(const Database &db, const QList<RangoDias> &rangos)
{
    const Dialect &d = db.dialecto();
    CrearTablaRangos(db, rangos);
    // Where the engine remembers each age's look-up, the count tests the
    // ranges once per stored age of its own rows.
    if (d.recuerdaUnirPorFila())
        return kRangos;
    // Elsewhere each row seeks its ranges by their start: no table of every
    // stored user's age, which read every user of every year.
    db.ejecutar(QStringLiteral("CREATE INDEX IX_Tmp_Rangos_Desde ON ") + kRangos + QStringLiteral(" (Desde)"), {},
                kContexto);
    // CrearTablaRangos analysed the table before the index existed, so it is analysed once more
    // now that the index is there.
    d.analizarTabla(db, kRangos);
    return kRangos;
}

QString unirRangosEdad(const Database &db, const QString &usuario)
{
    const Dialect &d = db.dialecto();
    const QString edad = edadEnDias(usuario);
    if (d.recuerdaUnirPorFila())
        return d.unirPorFila(kRangos, QStringLiteral("E"), edad + QStringLiteral(" BETWEEN E.Desde AND E.Hasta"));
    // A range that holds the age starts no further below it than the widest
    // range is wide: the index on the start then reads the few ranges near
    // the age instead of all of them on every row. The ranges come after the
    // user, whose age they test.
    return d.unirPorFila(kRangos, QStringLiteral("E"),
                         edad + QStringLiteral(" BETWEEN E.Desde AND E.Hasta AND E.Desde >= ") + edad
                             + QStringLiteral(" - (SELECT MAX(Hasta - Desde) FROM ") + kRangos + u')',
                         true);
}

// An empty list still leaves the table in place, but without rows, so a count joined to it finds
// nothing. Ranges may overlap, and a person is then counted under each one that holds the age.
void CrearTablaRangos(const Database &db, const QList<RangoDias> &rangos, const QStringList &titulos)
{
    const Dialect &d = db.dialecto();
    // The connection may still hold the table of an earlier build, and creating it again over that
    // one would fail.
    db.ejecutar(d.borrarTablaSiExiste(kRangos), {}, kContexto);
    db.ejecutar(d.crearTablaTemporal(kRangos, QStringLiteral("Rango ") + d.tipoEntero() + QStringLiteral(", Desde ")
                                                  + d.tipoEnteroLargo() + QStringLiteral(", Hasta ")
                                                  + d.tipoEnteroLargo() + QStringLiteral(", Titulo ") + d.tipoTexto(100)),
                {}, kContexto);
    // Rows go in by batches to bound the marks in one statement: four per range, so 400 at most.
    // 250 ranges make batches of 100, 100 and 50.
    constexpr int kLote = 100;
    for (qsizetype i = 0; i < rangos.size(); i += kLote) {
        const qsizetype n = qMin<qsizetype>(kLote, rangos.size() - i);
        QVariantList v;
        // The index runs over the whole list, not the batch, so captions stay paired with their
        // ranges. A range beyond the end of titulos gets a null caption that still carries the
        // string type.
        for (qsizetype j = i; j < i + n; ++j)
            v << rangos[j].numero << rangos[j].desde << rangos[j].hasta
              << (j < titulos.size() ? QVariant(titulos[j]) : QVariant(QMetaType(QMetaType::QString)));
        db.ejecutar(QStringLiteral("INSERT INTO ") + kRangos + QStringLiteral(" (Rango, Desde, Hasta, Titulo) VALUES ")
                        + QStringList(n, QStringLiteral("(?, ?, ?, ?)")).join(QLatin1String(", ")),
                    v, kContexto);
    }
    d.analizarTabla(db, kRangos);
}

QString nombreTabla(TablaFrecuencia t)
{
    switch (t) {
    case TablaFrecuencia::SexoZona:
        return QStringLiteral("Rpt_Frecuencia_Sexo_Zona");
    case TablaFrecuencia::TipoUsuario:
        return QStringLiteral("Rpt_Frecuencia_Tipo_Usuario");
    case TablaFrecuencia::SexoZonaEdad:
        return QStringLiteral("Rpt_Frecuencia_Sexo_Zona_Edad");
    case TablaFrecuencia::TipoUsuarioEdad:
        return QStringLiteral("Rpt_Frecuencia_Tipo_Usuario_Edad");
    }
    // Reached only by a number cast to the enum from outside 1 to 4; the int form of
    // BorraDatosTemporal rejects those before it builds any SQL.
    return {};
}

bool porRango(TablaFrecuencia t)
{
    return t == TablaFrecuencia::SexoZonaEdad || t == TablaFrecuencia::TipoUsuarioEdad;
}

bool porTipoUsuario(TablaFrecuencia t)
{
    return t == TablaFrecuencia::TipoUsuario || t == TablaFrecuencia::TipoUsuarioEdad;
}

QString nombreTablaServicio(ServicioFrecuencia s)
{
    switch (s) {
    case ServicioFrecuencia::Consulta:
        return QStringLiteral("Rips_Consulta");
    case ServicioFrecuencia::Urgencia:
        return QStringLiteral("Rips_Urgencia");
    case ServicioFrecuencia::Hospitalizacion:
        return QStringLiteral("Rips_Hospitalizacion");
    }
    return {};
}

QString columnaDiagnostico(ServicioFrecuencia s)
{
    switch (s) {
    case ServicioFrecuencia::Consulta:
        return QStringLiteral("Cod_Dx_Principal");
    case ServicioFrecuencia::Urgencia:
        return QStringLiteral("Cod_Dx_Salida");
    case ServicioFrecuencia::Hospitalizacion:
        return QStringLiteral("Cod_Dx_Ppal_In");
    }
    return {};
}

void ActualizaEstructura(const Database &db)
{
    // The condition 1 = 0 keeps the check from counting rows, while naming Cod_EAS makes the
    // statement fail when the table or that column is missing. The loop relies on the enum's
    // values running from 1 to 4 without gaps.
    for (int caso = 1; caso <= 4; ++caso)
        db.escalar(QStringLiteral("SELECT COUNT(Cod_EAS) FROM ") + nombreTabla(TablaFrecuencia(caso))
                       + QStringLiteral(" WHERE 1 = 0"),
                   {}, kContexto);
}

void BorraDatosTemporal(const Database &db, const QString &operador, int caso)
{
    // Checked before the cast, because an unknown value would give an empty table name in the
    // DELETE.
    if (caso < 1 || caso > 4)
        throw std::invalid_argument("tabla de frecuencia desconocida");
    BorraDatosTemporal(db, operador, TablaFrecuencia(caso));
}

void BorraDatosTemporal(const Database &db, const QString &operador, TablaFrecuencia t)
{
    // The table also holds other operators' rows, so the condition on Usuario is what keeps their
    // reports intact.
    db.ejecutar(QStringLiteral("DELETE FROM ") + nombreTabla(t) + QStringLiteral(" WHERE Usuario = ?"), {operador},
                kContexto);
}

void EliminarReporte(const Database &db, const QString &operador, const QString &tabla)
{
    // A table name cannot be bound as a value and goes into the text itself, so anything that is
    // not a plain identifier is refused before the DELETE is built.
    if (!esIdentificadorSeguro(tabla))
        throw DbError(QString::fromLatin1(kContexto), QStringLiteral("Nombre de tabla no válido: %1").arg(tabla));
    db.ejecutar(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE Cod_Usuario_Rpt = ?"), {operador},
                kContexto);
}

// Works on all the operator's rows in the table, not just those of the last build. A key without a
// row in the name table keeps the empty Descripcion it was inserted with.
void NombrarClaves(const Database &db, const QString &operador, TablaFrecuencia t, ClaveFrecuencia clave)
{
    const QString tabla = nombreTabla(t);
    QString nombres;
    // Each fragment already opens the WHERE with its join condition; the operator's condition is
    // added to it with AND further down. A new case must keep that shape.
    switch (clave) {
    case ClaveFrecuencia::Diagnostico:
        nombres = QStringLiteral("D.Nombre125_Dx FROM Diagnostico D WHERE ") + tabla
                  + QStringLiteral(".Cod_Dx_Principal = D.Cod_Dx");
        break;
    case ClaveFrecuencia::Grupo21:
        nombres = QStringLiteral("D.Descripcion FROM Dx21Grupos D WHERE ") + tabla
                  + QStringLiteral(".Cod_Dx_Principal = CAST(D.Cod21gg AS VARCHAR(10))");
        break;
    case ClaveFrecuencia::Grupo298:
        nombres = QStringLiteral("D.Descripcion FROM Dx298Grupos D WHERE ") + tabla
                  + QStringLiteral(".Cod_Dx_Principal = CAST(D.Cod298 AS VARCHAR(10))");
        break;
    }
    db.ejecutar(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Descripcion = ") + nombres
                    + QStringLiteral(" AND ") + tabla + QStringLiteral(".Usuario = ?"),
                {operador}, kContexto);
}

// Gives the text and its values without running anything. The columns must come out in the order
// CreaTablaReporte lists them, since the INSERT pairs them by position. The age tables need
// Tmp_Rangos_Edad filled before the statement runs.
reporte::ExpresionSql consultaFrecuencia(const Database &db, const QString &operador, const PeticionFrecuencia &p)
{
    const bool rango = porRango(p.tabla);
    // Where the engine does not remember each age's look-up, the services
    // are first counted by stored age and the ranges then hold those counts:
    // the ages tested are the period's own, not every stored user's.
    const bool porEdad = rango && !db.dialecto().recuerdaUnirPorFila();
    // Without the split every row carries the constant '0000', which is why Cod_EAS then stays out
    // of the inner GROUP BY.
    const QString eas = p.porAdministradora ? QStringLiteral("C.Cod_EAS") : QStringLiteral("'0000'");
    QStringList select;
    // Every column of this inner count needs its alias, because the outer SELECT reads them by
    // name through A.
    if (porEdad) {
        select << QStringLiteral("M.Cod_Municipio AS Cod_Municipio") << eas + QStringLiteral(" AS Cod_EAS")
               << QStringLiteral("COALESCE(U.Tipo_Edad, 0) AS Tipo_Edad") << QStringLiteral("U.Edad AS Edad")
               << claveTexto(p.clave) + QStringLiteral(" AS Clave") << QStringLiteral("COUNT(1) AS Total");
        const QStringList s = sumas(p.tabla);
        const QStringList c = contadores(p.tabla);
        for (qsizetype i = 0; i < s.size(); ++i)
            select << s[i] + QStringLiteral(" AS ") + c[i];
    } else {
        select << QStringLiteral("M.Cod_Municipio") << eas;
        if (rango)
            select << QStringLiteral("E.Rango");
        // The empty text is Descripcion, filled later by NombrarClaves, and the closing mark is
        // the operator's code for Usuario.
        select << claveTexto(p.clave) << QStringLiteral("''") << QStringLiteral("COUNT(1)") << sumas(p.tabla)
               << QStringLiteral("?");
    }

    // The user row holds the two parts of the code apart, while Municipio holds them as one: '05'
    // and '001' make '05001'.
    const QString municipioUsuario =
        db.dialecto().concatenar({QStringLiteral("U.Cod_Departamento"), QStringLiteral("U.Cod_Municipio")});
    QString sql = QStringLiteral("SELECT ") + select.join(QLatin1String(", ")) + QStringLiteral(" FROM ")
                  + nombreTablaServicio(p.servicio) + QStringLiteral(" C")
                  + unirUsuarioDelServicio(db.dialecto(), QStringLiteral("C"), QStringLiteral("U"));
    if (rango && !porEdad)
        sql += unirRangosEdad(db, QStringLiteral("U"));
    // These are inner joins, so a service whose diagnosis, municipality or regional has no row in
    // its table is left out of the counts, Total included.
    sql += QStringLiteral(" INNER JOIN Diagnostico D ON C.") + columnaDiagnostico(p.servicio)
           + QStringLiteral(" = D.Cod_Dx INNER JOIN Municipio M ON M.Cod_Municipio = ") + municipioUsuario
           + QStringLiteral(" INNER JOIN Regional R ON M.Num_Regional = R.Cod_Regional");
    if (!p.criterio.vacia())
        sql += QStringLiteral(" WHERE ") + p.criterio.sql;
    QStringList grupo{QStringLiteral("M.Cod_Municipio")};
    if (p.porAdministradora)
        grupo << QStringLiteral("C.Cod_EAS");
    // The grouping repeats the COALESCE of the select list, so ages with a null unit and with unit
    // 0 fall into one group.
    if (porEdad)
        grupo << QStringLiteral("COALESCE(U.Tipo_Edad, 0)") << QStringLiteral("U.Edad");
    else if (rango)
        grupo << QStringLiteral("E.Rango");
    grupo << claveGrupo(p.clave);
    sql += QStringLiteral(" GROUP BY ") + grupo.join(QLatin1String(", "));

    // The operator's code is the first mark, in the select list.
    QVariantList valores{operador};
    valores << p.criterio.valores;
    if (!porEdad)
        return {sql, valores};

    // Each age's counts summed under every range that holds the age.
    QStringList fuera{QStringLiteral("A.Cod_Municipio"), QStringLiteral("A.Cod_EAS"), QStringLiteral("E.Rango"),
                      QStringLiteral("A.Clave"), QStringLiteral("''"), QStringLiteral("SUM(A.Total)")};
    // The inner rows are already counts, so they are summed and not counted again. If 12 records
    // share an age held by ranges 1 and 4, both ranges receive 12.
    for (const QString &c : contadores(p.tabla))
        fuera << QStringLiteral("SUM(A.") + c + u')';
    // The outer list stands ahead of the inner query in the text, so the operator's code is still
    // the first value bound and the criteria's values follow it.
    fuera << QStringLiteral("?");
    QString externo = QStringLiteral("SELECT ") + fuera.join(QLatin1String(", ")) + QStringLiteral(" FROM (") + sql
                      + QStringLiteral(") A INNER JOIN ") + kRangos + QStringLiteral(" E ON ")
                      + edadEnDias(QStringLiteral("A")) + QStringLiteral(" BETWEEN E.Desde AND E.Hasta GROUP BY A.Cod_Municipio, ");
    if (p.porAdministradora)
        externo += QStringLiteral("A.Cod_EAS, ");
    externo += QStringLiteral("E.Rango, A.Clave");
    return {externo, valores};
}

void CreaTablaReporte(const Database &db, const QString &operador, const PeticionFrecuencia &p)
{
    const QString tabla = nombreTabla(p.tabla);
    // The count tests the ranges itself, on each age of its own rows.
    if (porRango(p.tabla))
        CrearTablaRangos(db, p.rangos);

    // Keep this list in step with both select lists of consultaFrecuencia, including Rango_Edad,
    // which is present only in the age tables.
    QStringList columnas{QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_EAS")};
    if (porRango(p.tabla))
        columnas << QStringLiteral("Rango_Edad");
    columnas << QStringLiteral("Cod_Dx_Principal") << QStringLiteral("Descripcion") << QStringLiteral("Total")
             << contadores(p.tabla) << QStringLiteral("Usuario");
    const reporte::ExpresionSql select = consultaFrecuencia(db, operador, p);
    db.ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QLatin1String(", "))
                    + QStringLiteral(") ") + select.sql,
                select.valores, kContexto);
    db.dialecto().analizarTabla(db, tabla);

    // Key names; the age tables leave diagnosis names to their report.
    if (p.clave != ClaveFrecuencia::Diagnostico || !porRango(p.tabla))
        NombrarClaves(db, operador, p.tabla, p.clave);

    // Administrator codes: services without one get '000000', except where
    // the 298 groups (and the 21 groups of the user-type age table) turn
    // '0000000' into '0000' and leave them empty.
    if (!p.porAdministradora)
        return;
    // For example, the 21 groups in the sex and zone table take the first branch and have their
    // nulls filled, while the same key in the user-type age table takes the second. Both updates
    // reach all the operator's rows in the table.
    const bool nulos = p.clave == ClaveFrecuencia::Diagnostico
                       || (p.clave == ClaveFrecuencia::Grupo21 && p.tabla != TablaFrecuencia::TipoUsuarioEdad);
    if (nulos)
        db.ejecutar(QStringLiteral("UPDATE ") + tabla
                        + QStringLiteral(" SET Cod_EAS = '000000' WHERE Cod_EAS IS NULL AND Usuario = ?"),
                    {operador}, kContexto);
    else
        db.ejecutar(QStringLiteral("UPDATE ") + tabla
                        + QStringLiteral(" SET Cod_EAS = '0000' WHERE Cod_EAS = '0000000' AND Usuario = ?"),
                    {operador}, kContexto);
}

} // namespace norvane::salud
