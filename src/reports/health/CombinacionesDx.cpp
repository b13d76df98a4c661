/*
 * Stores an operator's named diagnosis selections as one row per code in
 * Rips_Seleccion_Diagnosticos, keyed by operator, kind and name. Both lookups run through one
 * helper that returns the first column as text. Saving does not call the validation, so a caller
 * has to run it first and show the message it returns.
 */
#include "reports/health/CombinacionesDx.h"

#include "db/Database.h"
#include "db/SqlQuery.h"

namespace norvane::salud {

namespace {

const char *const kContexto = "combinaciones de diagnósticos";

QStringList primeraColumna(const Database &db, const QString &sql, const QVariantList &valores)
{
    SqlQuery q(db, sql, kContexto);
    q.bindTodos(valores).exec();
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

} // namespace

QStringList nombresCombinacion(const Database &db, const QString &operador, TipoCombinacion tipo)
{
    return primeraColumna(db,
                          QStringLiteral("SELECT DISTINCT Nombre_Combinacion FROM Rips_Seleccion_Diagnosticos "
                                         "WHERE Cod_Usuario = ? AND Tipo_Combinacion = ?"),
                          {operador, int(tipo)});
}

QStringList codigosCombinacion(const Database &db, const QString &operador, TipoCombinacion tipo,
                               const QString &nombre)
{
    // Cod_Dx holds either kind as text, so the numeric group is cast before comparing: group 12
    // matches a stored "12". The inner join drops codes that are no longer in the kind's table.
    const QString union_ = tipo == TipoCombinacion::Diagnosticos
                               ? QStringLiteral("Diagnostico D ON D.Cod_Dx = S.Cod_Dx")
                               : QStringLiteral("Dx298Grupos D ON CAST(D.Cod298 AS VARCHAR(10)) = S.Cod_Dx");
    return primeraColumna(db,
                          QStringLiteral("SELECT S.Cod_Dx FROM Rips_Seleccion_Diagnosticos S INNER JOIN ") + union_
                              + QStringLiteral(" WHERE S.Cod_Usuario = ? AND S.Nombre_Combinacion = ? "
                                               "AND S.Tipo_Combinacion = ?"),
                          {operador, nombre.toUpper(), int(tipo)});
}

std::optional<QString> validarCombinacion(const QString &nombre, const QStringList &codigos)
{
    if (nombre.isEmpty())
        return QStringLiteral("Digite un nombre para la combinación");
    // Exactly 50 characters pass; 51 are rejected.
    if (nombre.size() > 50)
        return QStringLiteral("El Nombre de la Combinación Debe Tener Maximo 50 Caracteres. Por Favor Verifique. ");
    if (codigos.size() < 2)
        return QStringLiteral("La lista de Seleccionados Debe Tener Mas De Un Elemento. Por Favor Verifique ");
    return std::nullopt;
}

void guardarCombinacion(const Database &db, const QString &operador, TipoCombinacion tipo, const QString &nombre,
                        const QStringList &codigos)
{
    // codigosCombinacion upper-cases its search name too, so both sides must keep the same
    // conversion.
    const QString nombreGuardado = nombre.toUpper();
    // The delete and the inserts belong together: confirmar comes after the last insert, so a
    // failure midway never commits a partial list.
    Transaccion t(db, kContexto);
    db.ejecutar(QStringLiteral("DELETE FROM Rips_Seleccion_Diagnosticos WHERE Cod_Usuario = ? "
                               "AND Nombre_Combinacion = ? AND Tipo_Combinacion = ?"),
                {operador, nombreGuardado, int(tipo)}, kContexto);
    SqlQuery q(db,
               QStringLiteral("INSERT INTO Rips_Seleccion_Diagnosticos (Cod_Usuario, Cod_Dx, Nombre_Combinacion, "
                              "Tipo_Combinacion) VALUES (?, ?, ?, ?)"),
               kContexto);
    // One statement serves every code, with four binds in column order before each exec. An empty
    // list inserts nothing, which leaves the old combination deleted.
    for (const QString &c : codigos)
        q.bind(operador).bind(c).bind(nombreGuardado).bind(int(tipo)).exec();
    t.confirmar();
}

} // namespace norvane::salud
