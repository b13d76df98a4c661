#include "db/CopiaVigente.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"

#include <QStringList>

namespace norvane {

namespace {

const char *const kContexto = "copia vigente de las facturas";
const QString kTabla = QStringLiteral("Rips_Servicios_Facturados");

// The remission's number: the key's digits after the provider's code (the
// whole key where it does not start with it), leading zeros left out.
QString numeroRemision(const Dialect &d, const QString &remision, const QString &ips)
{
    const QString largo = d.longitud(ips);
    return d.sinCerosIzquierda(QStringLiteral("CASE WHEN ") +
                               d.subcadena(remision, QStringLiteral("1"), largo) + QStringLiteral(" = ") +
                               ips + QStringLiteral(" THEN ") +
                               d.subcadena(remision, largo + QStringLiteral(" + 1"), d.longitud(remision)) +
                               QStringLiteral(" ELSE ") + remision + QStringLiteral(" END"));
}

// ORDER BY items, the latest remission first.
QString ordenRemisiones(const Dialect &d, const QString &remision, const QString &ips)
{
    const QString numero = numeroRemision(d, remision, ips);
    return d.longitud(numero) + QStringLiteral(" DESC, ") + numero + QStringLiteral(" DESC, ") + remision +
           QStringLiteral(" DESC");
}

// The flag's value, for the row of Rips_Servicios_Facturados being
// updated, among the copies of the invoice `ips`, `factura` (expressions
// that do not name the updated row); see the header.
QString marcaDeCopia(const Dialect &d, const QString &ips, const QString &factura)
{
    const QString copias = QStringLiteral(" FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = %1 AND L.Num_Factura = "
                                          "%2 AND ")
                               .arg(ips, factura) +
                           sinFilasValidacion(QStringLiteral("L"));
    const auto vigente = [&](const QString &columna) -> QString {
        return u'(' +
               d.limitar(QStringLiteral("SELECT ") + columna + copias + QStringLiteral(" ORDER BY ") +
                             ordenCopias(d, QStringLiteral("L")),
                         1) +
               u')';
    };
    return QStringLiteral("CASE WHEN NOT ") + sinFilasValidacion(kTabla) + QStringLiteral(" THEN 0 WHEN ") +
           d.idFila(kTabla) + QStringLiteral(" = ") + vigente(d.idFila(QStringLiteral("L"))) +
           QStringLiteral(" THEN CASE WHEN (SELECT COUNT(*)") + copias +
           QStringLiteral(") > 1 THEN 3 ELSE 0 END WHEN ") + kTabla + QStringLiteral(".Remision = ") +
           vigente(QStringLiteral("L.Remision")) + QStringLiteral(" THEN 2 ELSE 1 END");
}

// The key of a copy or record under `alias` (empty: unqualified) as one
// text compared without case byte by byte: hashed by the engine cheaply,
// where the columns' own comparison would fold each text again.
QString claveCopia(const Dialect &d, const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    QStringList partes;
    for (const char *c : {"Remision", "Cod_IPS", "Num_Factura"}) {
        if (!partes.isEmpty())
            partes << QStringLiteral("'|'");
        partes << QStringLiteral("COALESCE(") + a + QLatin1String(c) + QStringLiteral(", '')");
    }
    return d.ordenSinMayusculas(d.concatenar(partes));
}

// The UPDATE that sets the flag of every copy of the invoice `ips`,
// `factura`, writing only the rows whose flag changes.
QString marcarFactura(const Dialect &d, const QString &ips, const QString &factura)
{
    const QString marca = marcaDeCopia(d, ips, factura);
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = %1 WHERE Cod_IPS = %2 AND "
                          "Num_Factura = %3 AND Copia_Reemplazada <> %1")
        .arg(marca, ips, factura);
}

// The replaced copies under alias M, read through their own index.
QString copiasReemplazadas(const Dialect &d)
{
    return d.leidaPorIndice(kTabla, QStringLiteral("M"), QStringLiteral("IX_Rips_Facturas_Reemplazadas"));
}

} // namespace

QString remisionPosterior(const Dialect &d, const QString &posterior, const QString &anterior,
                          const QString &ips)
{
    const QString p = numeroRemision(d, posterior, ips);
    const QString a = numeroRemision(d, anterior, ips);
    return QStringLiteral("(%1 > %2 OR (%1 = %2 AND %3 > %4))").arg(d.longitud(p), d.longitud(a), p, a);
}

QString ordenCopias(const Dialect &d, const QString &alias)
{
    const QString a = alias + u'.';
    return QStringList{d.nulosAlFinal(a + QStringLiteral("Fecha_Sistema DESC")),
                       ordenRemisiones(d, a + QStringLiteral("Remision"), a + QStringLiteral("Cod_IPS")),
                       d.nulosAlFinal(a + QStringLiteral("Neto_Pagar_Contratante DESC")),
                       d.nulosAlFinal(a + QStringLiteral("Copago DESC")),
                       d.idFila(alias) + QStringLiteral(" DESC")}
        .join(QStringLiteral(", "));
}

QString consultaFacturasVigentesOrdenadas(const Dialect &d)
{
    return QStringLiteral("SELECT S.* FROM Rips_Servicios_Facturados S WHERE ") +
           sinFilasValidacion(QStringLiteral("S")) +
           QStringLiteral(
               " AND NOT ((SELECT COUNT(*) FROM Rips_Servicios_Facturados O WHERE O.Cod_IPS = S.Cod_IPS AND "
               "O.Num_Factura = S.Num_Factura) > 1 AND ") +
           d.idFila(QStringLiteral("S")) + QStringLiteral(" <> (") +
           d.limitar(QStringLiteral("SELECT ") + d.idFila(QStringLiteral("L")) +
                         QStringLiteral(" FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = S.Cod_IPS AND "
                                        "L.Num_Factura = S.Num_Factura AND ") +
                         sinFilasValidacion(QStringLiteral("L")) + QStringLiteral(" ORDER BY ") +
                         ordenCopias(d, QStringLiteral("L")),
                     1) +
           QStringLiteral("))");
}

QString consultaFacturasVigentes()
{
    return QStringLiteral("SELECT S.* FROM Rips_Servicios_Facturados S WHERE ") + sinFilasValidacion(QStringLiteral("S")) +
           QStringLiteral(" AND S.Copia_Reemplazada IN (0, 3)");
}

QString consultaMarcarCopias(const Dialect &d)
{
    const QString marca = marcaDeCopia(d, kTabla + QStringLiteral(".Cod_IPS"), kTabla + QStringLiteral(".Num_Factura"));
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = ") + marca +
           QStringLiteral(" WHERE EXISTS (SELECT 1 FROM Rips_Servicios_Facturados O WHERE O.Cod_IPS = "
                          "Rips_Servicios_Facturados.Cod_IPS AND O.Num_Factura = Rips_Servicios_Facturados.Num_Factura "
                          "AND ") +
           d.idFila(QStringLiteral("O")) + QStringLiteral(" <> ") + d.idFila(kTabla) + QStringLiteral(") AND ") + marca +
           QStringLiteral(" <> 0");
}

QStringList sentenciasMarcaDeCopias(const Dialect &d)
{
    // Which copy is current changes only when a copy comes, goes, or changes
    // a column of the order or its letter; the replaced flag is not one, so
    // the trigger's own update does not call it again.
    const QString columnas = QStringLiteral("Cod_IPS, Num_Factura, Remision, Tipo_RIPS, Fecha_Sistema, "
                                            "Neto_Pagar_Contratante, Copago");
    const auto otraCopia = [](const QString &fila, const QString &id) -> QString {
        return QStringLiteral("EXISTS (SELECT 1 FROM Rips_Servicios_Facturados O WHERE O.Cod_IPS = %1.Cod_IPS AND "
                              "O.Num_Factura = %1.Num_Factura%2)")
            .arg(fila, id);
    };
    switch (d.producto()) {
    case Producto::SQLite: {
        const QString nuevo = marcarFactura(d, QStringLiteral("NEW.Cod_IPS"), QStringLiteral("NEW.Num_Factura"));
        const QString viejo = marcarFactura(d, QStringLiteral("OLD.Cod_IPS"), QStringLiteral("OLD.Num_Factura"));
        return {QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Alta AFTER INSERT ON Rips_Servicios_Facturados WHEN ") +
                    sinFilasValidacion(QStringLiteral("NEW")) + QStringLiteral(" AND ") +
                    otraCopia(QStringLiteral("NEW"), QStringLiteral(" AND O.rowid <> NEW.rowid")) +
                    QStringLiteral(" BEGIN ") + nuevo + QStringLiteral("; END"),
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Baja AFTER DELETE ON Rips_Servicios_Facturados WHEN ") +
                    sinFilasValidacion(QStringLiteral("OLD")) + QStringLiteral(" AND ") +
                    otraCopia(QStringLiteral("OLD"), QString()) + QStringLiteral(" BEGIN ") + viejo +
                    QStringLiteral("; END"),
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Cambio AFTER UPDATE OF ") + columnas +
                    QStringLiteral(" ON Rips_Servicios_Facturados BEGIN ") + viejo + QStringLiteral("; ") + nuevo +
                    QStringLiteral("; END")};
    }
    case Producto::PostgreSQL: {
        // The copies of the invoice are locked before the flags are set, and
        // the update then reads them afresh: a load of another copy that
        // committed meanwhile is seen.
        const auto marcar = [&](const QString &fila, const char *minimo) -> QString {
            const QString ips = QStringLiteral("(%1.Cod_IPS::text COLLATE sin_mayusculas)").arg(fila);
            const QString factura = QStringLiteral("(%1.Num_Factura::text COLLATE sin_mayusculas)").arg(fila);
            return QStringLiteral("IF (SELECT COUNT(*) FROM (SELECT 1 FROM Rips_Servicios_Facturados O WHERE O.Cod_IPS = "
                                  "%1 AND O.Num_Factura = %2 LIMIT 2) X) > %3 THEN PERFORM 1 FROM "
                                  "Rips_Servicios_Facturados L WHERE L.Cod_IPS = %1 AND L.Num_Factura = %2 FOR "
                                  "UPDATE; ")
                       .arg(ips, factura, QLatin1String(minimo)) +
                   marcarFactura(d, ips, factura) + QStringLiteral("; END IF; ");
        };
        // Inserts and deletes are marked once per statement and invoice: a
        // statement that writes many copies of one invoice asks for its
        // current copy once, not once per row.
        const auto porSentencia = [&](const QString &funcion, const QString &filas, const char *minimo) -> QString {
            return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $cuerpo$ "
                                  "DECLARE K record; BEGIN FOR K IN SELECT DISTINCT F.Cod_IPS, F.Num_Factura FROM %2 F "
                                  "WHERE ")
                       .arg(funcion, filas) +
                   sinFilasValidacion(QStringLiteral("F")) + QStringLiteral(" LOOP ") + marcar(QStringLiteral("K"), minimo) +
                   QStringLiteral("END LOOP; RETURN NULL; END $cuerpo$");
        };
        return {porSentencia(QStringLiteral("Rips_Marcar_Copias_Alta"), QStringLiteral("Nuevas"), "1"),
                porSentencia(QStringLiteral("Rips_Marcar_Copias_Baja"), QStringLiteral("Borradas"), "0"),
                QStringLiteral("CREATE OR REPLACE FUNCTION Rips_Marcar_Copias() RETURNS trigger LANGUAGE plpgsql AS "
                               "$cuerpo$ BEGIN ") +
                    marcar(QStringLiteral("OLD"), "0") + marcar(QStringLiteral("NEW"), "1") +
                    QStringLiteral("RETURN NULL; END $cuerpo$"),
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Alta AFTER INSERT ON Rips_Servicios_Facturados "
                               "REFERENCING NEW TABLE AS Nuevas FOR EACH STATEMENT EXECUTE PROCEDURE "
                               "Rips_Marcar_Copias_Alta()"),
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Baja AFTER DELETE ON Rips_Servicios_Facturados "
                               "REFERENCING OLD TABLE AS Borradas FOR EACH STATEMENT EXECUTE PROCEDURE "
                               "Rips_Marcar_Copias_Baja()"),
                // One with a column list may not see the statement's rows: an
                // update's rows, few, are marked one by one.
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Cambio AFTER UPDATE OF ") + columnas +
                    QStringLiteral(" ON Rips_Servicios_Facturados FOR EACH ROW EXECUTE PROCEDURE "
                                   "Rips_Marcar_Copias()")};
    }
    case Producto::SqlServer:
        // One pass per statement over the invoices it touched; the
        // trigger's own update does not call it again (no recursive
        // triggers).
        return {QStringLiteral("CREATE TRIGGER TR_Facturas_Copias ON Rips_Servicios_Facturados AFTER INSERT, UPDATE, "
                               "DELETE AS BEGIN SET NOCOUNT ON; ") +
                marcarFactura(d, QStringLiteral("Rips_Servicios_Facturados.Cod_IPS"),
                              QStringLiteral("Rips_Servicios_Facturados.Num_Factura")) +
                QStringLiteral(" AND EXISTS (SELECT 1 FROM (SELECT Cod_IPS, Num_Factura FROM inserted UNION SELECT "
                               "Cod_IPS, Num_Factura FROM deleted) K WHERE K.Cod_IPS = "
                               "Rips_Servicios_Facturados.Cod_IPS AND K.Num_Factura = "
                               "Rips_Servicios_Facturados.Num_Factura); END")};
    case Producto::Oracle:
        // A row trigger may not read its own table: the rows' invoices are
        // kept, and marked once the statement is over.
        return {QStringLiteral("CREATE OR REPLACE TRIGGER TR_Facturas_Copias FOR INSERT OR DELETE OR UPDATE OF ") +
                columnas +
                QStringLiteral(" ON Rips_Servicios_Facturados COMPOUND TRIGGER TYPE Textos IS TABLE OF VARCHAR2(100) "
                               "INDEX BY PLS_INTEGER; Ips Textos; Facturas Textos; AFTER EACH ROW IS BEGIN IF "
                               "INSERTING OR UPDATING THEN Ips(Ips.COUNT + 1) := :NEW.Cod_IPS; "
                               "Facturas(Facturas.COUNT + 1) := :NEW.Num_Factura; END IF; IF DELETING OR UPDATING "
                               "THEN Ips(Ips.COUNT + 1) := :OLD.Cod_IPS; Facturas(Facturas.COUNT + 1) := "
                               ":OLD.Num_Factura; END IF; END AFTER EACH ROW; AFTER STATEMENT IS BEGIN FOR I IN 1 "
                               ".. Ips.COUNT LOOP ") +
                marcarFactura(d, QStringLiteral("Ips(I)"), QStringLiteral("Facturas(I)")) +
                QStringLiteral("; END LOOP; END AFTER STATEMENT; END TR_Facturas_Copias;")};
    }
    return {};
}

QString registroDeLaCopia(const Dialect &d, const QString &registro, const QString &vigente)
{
    // Only a record of an invoice stored again, outside its current copy's
    // remission, is looked up among the replaced copies (a count, so that
    // no engine reads them all to join them).
    return QStringLiteral("(%2.Copia_Reemplazada = 0 OR %1.Remision = %2.Remision OR (SELECT COUNT(*) FROM %3 WHERE "
                          "M.Copia_Reemplazada = 1 AND M.Remision = %1.Remision AND M.Cod_IPS = %1.Cod_IPS AND "
                          "M.Num_Factura = %1.Num_Factura) = 0)")
        .arg(registro, vigente, copiasReemplazadas(d));
}

QString registrosGuardados(const Database &db, const QString &tabla, const QString &alias)
{
    const Dialect &d = db.dialecto();
    if (!db.escalar(
               d.limitar(QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE Tipo_RIPS = 'V'"),
                         1),
               {}, kContexto)
             .isValid())
        return {};
    return QStringLiteral(" AND ") + sinFilasValidacion(alias);
}

bool hayCopiasReemplazadas(const Database &db)
{
    // A database where no copy was ever replaced, most, is told by their
    // index at once.
    return db
        .escalar(db.dialecto().limitar(
                     QStringLiteral("SELECT 1 FROM Rips_Servicios_Facturados WHERE Copia_Reemplazada = 1"), 1),
                 {}, kContexto)
        .isValid();
}

bool construirCopiasReemplazadas(const Database &db, const QString &remisiones, const QVariantList &valores)
{
    const Dialect &d = db.dialecto();
    if (!hayCopiasReemplazadas(db))
        return false;
    const QString tabla = QStringLiteral("Copias_Reemplazadas");
    db.ejecutar(d.borrarTablaSiExiste(tabla), {}, kContexto);
    db.ejecutar(d.crearTablaTemporal(tabla, QStringLiteral("Remision %1, Cod_IPS %2, Num_Factura %3, Fecha_Factura %4")
                                                .arg(d.tipoTexto(30), d.tipoTexto(15), d.tipoTexto(20), d.tipoFecha())),
                {}, kContexto);
    // Each remission looked up among the replaced copies, by their index.
    db.ejecutar(QStringLiteral("INSERT INTO Copias_Reemplazadas (Remision, Cod_IPS, Num_Factura, Fecha_Factura) SELECT "
                               "DISTINCT S.Remision, S.Cod_IPS, S.Num_Factura, S.Fecha_Factura FROM (") +
                    remisiones + QStringLiteral(") X") +
                    d.unirPorFila(kTabla, QStringLiteral("S"),
                                  QStringLiteral("S.Copia_Reemplazada = 1 AND S.Remision = X.Remision"), true),
                valores, kContexto);
    if (!db.escalar(d.limitar(QStringLiteral("SELECT 1 FROM Copias_Reemplazadas"), 1), {}, kContexto).isValid())
        return false;
    // Without statistics SQLite reads a stored table whole into a Bloom
    // filter to join it.
    d.analizarTablaTemporal(db, tabla);
    return true;
}

QString remisionConCopiaReemplazada(const Dialect &d, const QString &alias)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %2 WHERE M.Copia_Reemplazada = 1 AND M.Remision = %1.Remision)")
        .arg(alias, copiasReemplazadas(d));
}

bool prepararRegistrosNoReemplazados(const Database &db, const QString &remisiones, const QVariantList &valores)
{
    if (db.dialecto().guardaIndicesDeLectura())
        return hayCopiasReemplazadas(db);
    return construirCopiasReemplazadas(db, remisiones, valores);
}

QString registroNoReemplazado(const Dialect &d, const QString &alias)
{
    // Where a record's look-up in a small index costs about what it reads
    // (SQLite), each record asks the replaced copies' own index; elsewhere
    // the work table's few keys are hashed once, and each record's key.
    if (d.guardaIndicesDeLectura())
        return QStringLiteral("NOT EXISTS (SELECT 1 FROM %2 WHERE M.Copia_Reemplazada = 1 AND M.Remision = %1.Remision "
                              "AND M.Cod_IPS = %1.Cod_IPS AND M.Num_Factura = %1.Num_Factura)")
            .arg(alias, copiasReemplazadas(d));
    return claveCopia(d, alias) + QStringLiteral(" NOT IN (SELECT ") + claveCopia(d, QString()) +
           QStringLiteral(" FROM Copias_Reemplazadas)");
}

} // namespace norvane
