#include "reports/control/IdentificacionUsuarios.h"

#include "common/Mensajes.h"
#include "db/CopiaVigente.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"

#include <QRegularExpression>

namespace norvane::control {

namespace {

const char *const kContexto = "identificación de usuarios vinculados";

const QString kColumnasPersona = QStringLiteral(
    "TIPO_DOC, NUM_DOC, MUNICIPIO, PRIMER_NOMBRE, SEGUNDO_NOMBRE, PRIMER_APELLIDO, SEGUNDO_APELLIDO, EDAD, SEXO, "
    "ZONA, TIPO_RIPS, REMISION");
const QString kSeleccionPersona = QStringLiteral(
    "R.TIPO_DOC, R.NUM_DOC, R.MUNICIPIO, R.PRIMER_NOMBRE, R.SEGUNDO_NOMBRE, R.PRIMER_APELLIDO, R.SEGUNDO_APELLIDO, "
    "R.EDAD, R.SEXO, R.ZONA, R.TIPO_RIPS, R.REMISION, R.NIVEL_SISBEN");

// Age in days: from the birth date of the affiliation or survey row (alias
// S) when it has one, else the RIPS age by its unit (a year is 365.25 days,
// counted whole).
QString edadEnDias(const Dialect &d)
{
    return QStringLiteral("CASE WHEN S.Fecha_Nac IS NULL THEN (CASE WHEN R.Tipo_Edad = 1 THEN R.Edad * 1461 / 4 "
                          "WHEN R.Tipo_Edad = 2 THEN R.Edad * 30 ELSE R.Edad END) ELSE ")
           + d.diasEntre(QStringLiteral("S.Fecha_Nac"), d.fechaActual()) + QStringLiteral(" END");
}

// The head of a member row: the RIPS user's document (its number cut to 15
// characters), the affiliation row's municipality, names, age, sex, zone,
// RIPS type and remission.
QString cabezaMiembro(const Dialect &d)
{
    return QStringLiteral("SELECT R.Tipo_Documento, ") + d.subcadena(QStringLiteral("R.Num_Documento"), QStringLiteral("1"), QStringLiteral("15"))
           + QStringLiteral(", S.Cod_Municipio, R.Primer_Nombre, R.Segundo_Nombre, R.Primer_Apellido, "
                            "R.Segundo_Apellido, ")
           + edadEnDias(d) + QStringLiteral(", R.Sexo, R.Zona, R.Tipo_RIPS, R.Remision, ");
}

} // namespace

bool HallarNumeroRegistros(const Database &db, const QString &tabla)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString nombre = tabla.trimmed();
    if (!identificador.match(nombre).hasMatch())
        return false;
    try {
        return db.escalar(QStringLiteral("SELECT COUNT(1) FROM ") + nombre, {}, kContexto).toLongLong() >= 1;
    } catch (const DbError &) {
        return false;
    }
}

void IdentificarUsuarios(const Database &db)
{
    const Dialect &d = db.dialecto();
    Transaccion tx(db, kContexto);
    for (const char *t : {"RIPS_USUARIOS_VINCULADOS", "RIPS_USUARIOS_SGSS", "RIPS_USUARIOS_FACTURAS", "RIPS_TEMP",
                          "RIPS_TEMP_FACTURAS"})
        db.ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t), {}, kContexto);

    // Every RIPS user with the survey's municipality, birth date and level,
    // but the contributors and their beneficiaries; each row keeps its
    // remission, whose names an invoice's current copy shows. Both are left
    // out as the users are read: the linked table, with its index, is
    // written once.
    db.ejecutar(QStringLiteral("INSERT INTO RIPS_TEMP (") + kColumnasPersona + QStringLiteral(", NIVEL_SISBEN) "
                "SELECT R.Tipo_Documento, R.Num_Documento, CASE WHEN S.Codigo_Municipio IS NULL THEN ")
                    + d.concatenar({QStringLiteral("R.Cod_Departamento"), QStringLiteral("R.Cod_Municipio")})
                    + QStringLiteral(" ELSE S.Codigo_Municipio END, R.Primer_Nombre, R.Segundo_Nombre, R.Primer_Apellido, "
                                     "R.Segundo_Apellido, ")
                    + edadEnDias(d)
                    + QStringLiteral(", R.Sexo, R.Zona, R.Tipo_RIPS, R.Remision, CASE WHEN S.Nivel_Sisben IS NULL THEN 9 ELSE "
                                     "S.Nivel_Sisben END FROM Rips_Usuario R LEFT JOIN SISBEN S ON R.Num_Documento = "
                                     "S.Num_Doc AND R.Tipo_Documento = S.Tipo_Doc WHERE ")
                    + sinFilasValidacion(QStringLiteral("R"))
                    + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Contributivo C WHERE C.Num_Documento = "
                                     "R.Num_Documento AND C.Tipo_Documento = R.Tipo_Documento) AND NOT EXISTS "
                                     "(SELECT 1 FROM Contributivo_Beneficiario B WHERE B.Num_Documento = "
                                     "R.Num_Documento AND B.Tipo_Documento = R.Tipo_Documento)"),
                {}, kContexto);
    d.analizarTabla(db, QStringLiteral("RIPS_TEMP"));
    // Out go the current subsidised affiliates (whatever their state).
    db.ejecutar(QStringLiteral("INSERT INTO RIPS_USUARIOS_VINCULADOS (") + kColumnasPersona
                    + QStringLiteral(", NIVEL_SISBEN) SELECT ") + kSeleccionPersona
                    + QStringLiteral(" FROM RIPS_TEMP R LEFT JOIN Subsidiado_Vigente S ON R.NUM_DOC = S.Num_Documento "
                                     "AND R.TIPO_DOC = S.Tipo_Documento WHERE S.Num_Documento IS NULL"),
                {}, kContexto);
    d.analizarTabla(db, QStringLiteral("RIPS_USUARIOS_VINCULADOS"));

    // The members: subsidised (1), contributors (2) and their beneficiaries (3).
    const QString insertarMiembro = QStringLiteral("INSERT INTO RIPS_USUARIOS_SGSS (") + kColumnasPersona
                                    + QStringLiteral(", EAS, USUARIO, FECHA_AFILIACION) ");
    db.ejecutar(insertarMiembro + cabezaMiembro(d)
                    + d.subcadena(QStringLiteral("S.Cod_ARS"), QStringLiteral("1"), QStringLiteral("10"))
                    + QStringLiteral(", '1', S.Fecha_Afiliacion_ARS FROM Rips_Usuario R INNER JOIN Subsidiado_Vigente S "
                                     "ON R.Num_Documento = S.Num_Documento AND R.Tipo_Documento = S.Tipo_Documento WHERE ")
                    + sinFilasValidacion(QStringLiteral("R")),
                {}, kContexto);
    db.ejecutar(insertarMiembro + cabezaMiembro(d)
                    + d.subcadena(QStringLiteral("S.Codigo_EPS"), QStringLiteral("1"), QStringLiteral("10"))
                    + QStringLiteral(", '2', S.Fecha_Afiliacion_EPS FROM Rips_Usuario R INNER JOIN Contributivo S "
                                     "ON R.Num_Documento = S.Num_Documento AND R.Tipo_Documento = S.Tipo_Documento WHERE ")
                    + sinFilasValidacion(QStringLiteral("R")),
                {}, kContexto);
    // A beneficiary is found by number alone; the entity is the contributor's.
    db.ejecutar(insertarMiembro + cabezaMiembro(d)
                    + d.subcadena(QStringLiteral("C.Codigo_EPS"), QStringLiteral("1"), QStringLiteral("10"))
                    + QStringLiteral(", '3', S.Fecha_Afiliacion_EPS FROM Rips_Usuario R INNER JOIN "
                                     "Contributivo_Beneficiario S ON R.Num_Documento = S.Num_Documento INNER JOIN "
                                     "Contributivo C ON C.Num_Documento = S.Num_Documento_Cotiz WHERE ")
                    + sinFilasValidacion(QStringLiteral("R")),
                {}, kContexto);
    d.analizarTabla(db, QStringLiteral("RIPS_USUARIOS_SGSS"));

    // Each person's invoices of consultations, procedures, emergencies and
    // hospitalisations, once per provider, number and remission; then the
    // current copy of each, with its date, paired with the persons of the
    // records that count for it. A pair keeps the remission whose user row
    // names the person: the current copy's, or, where that one stored none
    // of the person, the person's latest. The records' keys are made
    // distinct byte by byte, remission first, as the records lie in their
    // tables: comparing five texts without case for every record cost more
    // than the pairs' own distinct pass, which folds keys that differ in
    // case alone.
    QStringList fuentes;
    for (const char *t : {"Rips_Urgencia", "Rips_Consulta", "Rips_Hospitalizacion", "Rips_Procedimiento"}) {
        const QString tabla = QString::fromLatin1(t);
        QStringList columnas;
        for (const char *c : {"Remision", "Num_Factura", "Cod_IPS", "Num_Documento", "Tipo_Documento"})
            columnas << d.ordenBinario(QStringLiteral("R.") + QLatin1String(c));
        fuentes << QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla
                       + QStringLiteral(" R WHERE 1 = 1") + registrosGuardados(db, tabla, QStringLiteral("R"));
    }
    db.ejecutar(QStringLiteral("INSERT INTO RIPS_TEMP_FACTURAS (REMISION, NUM_FAC, IPS, NUM_DOC, TIPO_DOC) ")
                    + fuentes.join(QStringLiteral(" UNION ")),
                {}, kContexto);
    d.analizarTabla(db, QStringLiteral("RIPS_TEMP_FACTURAS"));
    // The names' remission follows from the person and the copy: asked of
    // each record's pair as it is read, with no pass of its own.
    db.ejecutar(QStringLiteral("INSERT INTO RIPS_USUARIOS_FACTURAS (TIPO_DOC, NUM_DOC, NUM_FAC, FECHA_FAC, IPS, REMISION) "
                               "SELECT DISTINCT R.TIPO_DOC, R.NUM_DOC, R.Num_Factura, S.Fecha_Factura, S.Cod_IPS, ")
                    + remisionNombresPersona(d, QStringLiteral("R.TIPO_DOC"), QStringLiteral("R.NUM_DOC"), QStringLiteral("S"))
                    + QStringLiteral(" FROM (SELECT TIPO_DOC, NUM_DOC, IPS AS Cod_IPS, NUM_FAC AS Num_Factura, "
                                     "REMISION AS Remision FROM RIPS_TEMP_FACTURAS) R INNER JOIN Rips_Facturas_Vigentes S "
                                     "ON S.Cod_IPS = R.Cod_IPS AND S.Num_Factura = R.Num_Factura WHERE ")
                    + registroDeLaCopia(d, QStringLiteral("R"), QStringLiteral("S")),
                {}, kContexto);
    d.analizarTabla(db, QStringLiteral("RIPS_USUARIOS_FACTURAS"));
    tx.confirmar();
}

bool GeneraUsuarios(const Database &db, InterfazMensajes &mensajes, const QString &tituloAplicacion,
                    const std::function<void(const QString &)> &estado)
{
    const auto mostrarEstado = [&](const QString &t) {
        if (estado)
            estado(t);
    };
    if ((HallarNumeroRegistros(db, QStringLiteral("RIPS_USUARIOS_VINCULADOS"))
         || HallarNumeroRegistros(db, QStringLiteral("RIPS_USUARIOS_SGSS")))
        && !mensajes.preguntar(tituloAplicacion, kPreguntaIdentificacion, InterfazMensajes::Icono::Pregunta, false))
        return false;
    mostrarEstado(QStringLiteral("Seleccionando Usuarios ..."));
    try {
        IdentificarUsuarios(db);
    } catch (const DbError &e) {
        mostrarEstado(QStringLiteral("Error Detectado:    ") + e.textoDriver());
        mensajes.mostrar(tituloAplicacion, e.mensaje(), InterfazMensajes::Icono::Critico);
        return false;
    }
    return true;
}

} // namespace norvane::control
