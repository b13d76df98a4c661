/*
 * Reads the database rows that fill the lists of the criteria window. The lists depend on each
 * other: the municipality chosen narrows the ARS, contract and agreement lists, and the ARS chosen
 * narrows the contracts, so these need reading again when an earlier choice changes. Optional
 * conditions are added to the SQL text together with their values, in the same order, because the
 * placeholders are bound by position.
 */
#include "export/afiliacion/ListasCriterios.h"

#include "db/ListaMunicipios.h"
#include "db/SqlQuery.h"

namespace norvane::afiliacion {

namespace {

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The dialect reads dates the same on every engine; other values as text.
QString fechaTexto(const Database &db, const QVariant &v)
{
    // A value that does not read as a date is shown as its own text instead of being lost.
    const QDate d = db.dialecto().leerFecha(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : texto(v);
}

} // namespace

QList<ElementoLista> CargaMunicipios(const Database &db, const QString &municipioUso)
{
    QList<ElementoLista> filas;
    for (const MunicipioEnLista &m : LeerMunicipios(db, municipioUso.left(2))) {
        bool ok = false;
        // "05001" becomes 5001 here; CriteriosExportacion::codigoMunicipio pads it back to five
        // digits for the queries.
        const int codigo = m.codigo.trimmed().toInt(&ok);
        if (ok && codigo > 0)
            filas.append({m.texto, codigo});
    }
    return filas;
}

QList<ElementoLista> CargaARS(const Database &db, const CriteriosExportacion &c)
{
    // The join keeps only administrators that have a contract, and distinct lists one with several
    // contracts once.
    QString sql = QStringLiteral("Select distinct S.Cod_EAS, S.Nombre_EAS from Administradoras_Salud S, Contrato_ARS C "
                                 "where S.Cod_EAS=C.Cod_ARS ");
    QVariantList valores;
    if (c.municipioElegido()) {
        sql += QStringLiteral(" and C.Cod_Municipio=?");
        valores << c.codigoMunicipio();
    }
    sql += QStringLiteral(" order by S.Nombre_EAS");
    SqlQuery q(db, sql, "ARS");
    q.bindTodos(valores).exec();
    QList<ElementoLista> filas;
    while (q.next())
        filas.append({texto(q.value(1)), texto(q.value(0))});
    return filas;
}

bool ContratosConPeriodo(int tipo)
{
    return tipo == 54 || tipo == 55 || tipo == 65 || tipo == 74;
}

QList<FilaContrato> CargaContratos(const Database &db, const CriteriosExportacion &c)
{
    QString sql = QStringLiteral(
        "Select distinct Num_Contrato, Num_Sticker_Minsalud, Fecha_Contrato, Periodo_Contrato from Contrato_ARS Where");
    QVariantList valores;
    if (c.municipioElegido()) {
        sql += QStringLiteral(" Cod_Municipio=? And");
        valores << c.codigoMunicipio();
    }
    if (c.arsElegida()) {
        sql += QStringLiteral(" Cod_ARS=? And");
        valores << c.codARS;
    }
    if (ContratosConPeriodo(c.tipo))
        sql += QStringLiteral(" Estado<>'FN'");
    // The text may end in a loose word. With only a municipality chosen and kind 64 it ends in
    // "Cod_Municipio=? And", and the And is cut; with nothing chosen it ends in "Where", which is
    // cut so that all contracts are read. For the kinds with a period the Estado condition closes
    // the text and neither cut applies.
    if (sql.endsWith(QLatin1String("And")))
        sql.chop(3);
    if (sql.endsWith(QLatin1String("Where")))
        sql.chop(5);
    SqlQuery q(db, sql, "contratos");
    q.bindTodos(valores).exec();
    QList<FilaContrato> filas;
    while (q.next()) {
        FilaContrato f{texto(q.value(0)), texto(q.value(1)), fechaTexto(db, q.value(2)), texto(q.value(3))};
        // Only NULL becomes "0"; an empty text stays empty.
        if (q.value(1).isNull())
            f.sticker = QStringLiteral("0");
        filas.append(f);
    }
    return filas;
}

QStringList CargaAcuerdos(const Database &db, const CriteriosExportacion &c)
{
    QString sql = QStringLiteral("Select DISTINCT Num_Acuerdo from Acuerdo ");
    QVariantList valores;
    if (c.municipioElegido()) {
        sql += QStringLiteral("where Cod_Municipio=?");
        valores << c.codigoMunicipio();
    }
    SqlQuery q(db, sql, "acuerdos");
    q.bindTodos(valores).exec();
    QStringList filas;
    while (q.next())
        filas << texto(q.value(0));
    return filas;
}

QList<ElementoLista> CargaTipoPoblacion(const Database &db)
{
    // The code comes first in the statement but goes into dato, and the name into texto.
    SqlQuery q(db, QStringLiteral("Select Cod_Tipo_Poblacion, Nombre From Tipo_Poblacion where Cod_Tipo_Poblacion >= 10"),
               "tipos de población");
    q.exec();
    QList<ElementoLista> filas;
    while (q.next())
        filas.append({texto(q.value(1)), q.value(0).toInt()});
    return filas;
}

QStringList CargarAñoInformado(const Database &db)
{
    SqlQuery q(db, QStringLiteral("Select distinct Ano From Indicador_Resultado Order by Ano"), "años informados");
    q.exec();
    QStringList anios;
    while (q.next())
        if (!q.value(0).isNull())
            anios << q.value(0).toString();
    return anios;
}

} // namespace norvane::afiliacion
