/*
 * Looks up one person by document number and type, and fills a grid for each kind of stored record
 * plus the remission, invoice and provider lists used as filters. The statements are built once,
 * as a table of sections naming the fields to read. consultar runs the user section first and goes
 * on to the others only if it found rows; seccion runs one statement and adds its outcome to the
 * shared result. Every statement takes its placeholders as number, then type, the order in which
 * seccion binds them.
 */
#include "query/ConsultaInfFacturas.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"

namespace norvane::consulta {

namespace {

QString l(const char *s)
{
    return QString::fromLatin1(s);
}

// A service table joined with its stored invoice rows (institution and
// invoice, not the remission) and with Institucion for the provider's name.
SeccionConsulta servicio(Grilla g, const char *alias, const char *tabla, bool facturaPrimero = false,
                         const char *tipoDoc = "Tipo_Documento", const char *numDoc = "Num_Documento")
{
    const QString a = l(alias);
    // Both forms state the same two conditions and differ only in their order.
    const QString union_ = facturaPrimero ? QStringLiteral("F.Num_Factura = %1.Num_Factura AND F.COD_IPS = %1.COD_IPS) ")
                                          : QStringLiteral("F.COD_IPS = %1.COD_IPS AND F.Num_Factura = %1.Num_Factura) ");
    // Each arg call fills only the literal right before it, so %2 is the table in the first piece
    // and the number column in the last. For alias C the last piece gives "WHERE C.Num_Documento =
    // ? AND C.Tipo_Documento = ?". The inner join with Institucion drops records whose provider is
    // not in that table.
    const QString sql = QStringLiteral("SELECT %1.*, I.Nombre_Institucion FROM ((Rips_Servicios_Facturados as F "
                                       "INNER JOIN %2 as %1 ON ")
                            .arg(a, l(tabla)) +
                        union_.arg(a) +
                        QStringLiteral("INNER JOIN Institucion as I ON I.COD_INSTITUCION = %1.COD_IPS) "
                                       "WHERE %1.%2 = ? AND %1.%3 = ? AND ")
                            .arg(a, l(numDoc), l(tipoDoc)) +
                        sinFilasValidacion(QStringLiteral("F")) + u' ';
    return {g, sql, 1, l("Remision"), l("Num_Factura"), l("Cod_Ips"), l("Nombre_Institucion")};
}

// The invoices holding any record of the person: one select per record
// table, matched on institution, invoice and remission; the union lists an
// invoice once.
SeccionConsulta facturas()
{
    struct Parte
    {
        const char *tabla, *alias, *tipoDoc, *numDoc;
    };
    // Newborn records are matched on the mother's document, so her look-up finds them.
    const Parte partes[] = {
        {"Rips_Consulta", "C", "Tipo_Documento", "Num_Documento"},
        {"Rips_Procedimiento", "P", "Tipo_Documento", "Num_Documento"},
        {"Rips_Hospitalizacion", "H", "Tipo_Documento", "Num_Documento"},
        {"Rips_Urgencia", "G", "Tipo_Documento", "Num_Documento"},
        {"Rips_Otros_Servicios", "O", "Tipo_Documento", "Num_Documento"},
        {"Rips_Medicamentos", "M", "Tipo_Documento", "Num_Documento"},
        {"Rips_Recien_Nacido", "N", "Tipo_Documento_Madre", "Num_Documento_Madre"},
    };
    QStringList selects;
    // The Where tests columns of the joined table, so an invoice without a matching record drops
    // out in spite of the Left Join. Each select ends in a blank, which keeps it apart from the
    // "UNION " that follows.
    for (const Parte &p : partes)
        selects << QStringLiteral("Select Distinct F.* From Rips_Servicios_Facturados as F Left Join %1 As %2 On "
                                  "%2.Cod_Ips = F.Cod_Ips And %2.Num_Factura = F.Num_Factura And "
                                  "%2.Remision = F.Remision Where %2.%3 = ? AND %2.%4 = ? AND ")
                           .arg(l(p.tabla), l(p.alias), l(p.numDoc), l(p.tipoDoc)) +
                       sinFilasValidacion(QStringLiteral("F")) + u' ';
    // The 7 is the number of entries in partes, each with its own pair of placeholders; a table
    // added there must raise it too.
    return {Grilla::Factura, selects.join(QStringLiteral("UNION ")), 7, l("Remision"), l("Num_Factura"),
            l("Cod_Ips"), l("Nombre_Ips")};
}

QList<SeccionConsulta> construir()
{
    // The user section must stay first, because consultar takes the first entry as its test that
    // the person exists. Its empty names mean that it has no invoice or provider fields.
    return {
        {Grilla::Usuario,
         l("SELECT * FROM Rips_Usuario as R WHERE R.Num_Documento = ? AND R.Tipo_Documento = ? AND ") +
             sinFilasValidacion(QStringLiteral("R")) + u' ',
         1,
         l("Remision"), {}, {}, {}},
        servicio(Grilla::Consulta, "C", "Rips_Consulta"),
        servicio(Grilla::Procedimiento, "P", "Rips_Procedimiento"),
        servicio(Grilla::Medicamentos, "M", "Rips_Medicamentos"),
        servicio(Grilla::Urgencia, "U", "Rips_Urgencia", true),
        servicio(Grilla::Hospitalizacion, "H", "Rips_Hospitalizacion", true),
        servicio(Grilla::Nacido, "N", "Rips_Recien_Nacido", true, "Tipo_Documento_Madre", "Num_Documento_Madre"),
        servicio(Grilla::Servicios, "O", "Rips_Otros_Servicios", true),
        facturas(),
    };
}

} // namespace

const QList<SeccionConsulta> &seccionesConsulta()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<SeccionConsulta> secciones = construir();
    return secciones;
}

ResultadoConsulta ConsultaInfFacturas::consultar(const QString &numDocumento, const QString &codTipoDocumento) const
{
    ResultadoConsulta r;
    const QList<SeccionConsulta> &secciones = seccionesConsulta();
    // A failed query and one without rows end the same way: no other section runs and encontrado
    // is not set.
    if (!seccion(secciones.first(), numDocumento, codTipoDocumento, r) ||
        r.celdas[int(Grilla::Usuario)].isEmpty()) {
        r.celdas[int(Grilla::Usuario)].clear();
        return r;
    }
    r.encontrado = true;
    // The results are ignored on purpose of the loop: a section that fails leaves its grid
    // unfilled and the next one still runs.
    for (qsizetype i = 1; i < secciones.size(); ++i)
        seccion(secciones[i], numDocumento, codTipoDocumento, r);
    return r;
}

bool ConsultaInfFacturas::seccion(const SeccionConsulta &s, const QString &num, const QString &tipo,
                                  ResultadoConsulta &r) const
{
    const DisenoGrilla &diseno = disenoGrilla(s.grilla);
    QList<QStringList> filas;
    // Rows and lists are gathered in local copies and handed to r only after the last row. An
    // error at the third row therefore leaves no trace of the first two.
    ListasFiltro listas = r.listas;
    try {
        SqlQuery q(m_db, s.sql, "ConsultaInfFacturas");
        // A service section binds number and type once; the invoice section binds the pair 7
        // times, 14 values in all.
        for (int i = 0; i < s.pares; ++i)
            q.bind(num).bind(tipo);
        q.exec();
        const QSqlRecord rec = q.record();
        // Positions are looked up once, before the rows are read. A field with no name, or one the
        // result lacks, gives -1, which valor turns into an empty value instead of reading a
        // column.
        auto indice = [&rec](const QString &campo) { return campo.isEmpty() ? -1 : rec.indexOf(campo); };
        QList<int> columnas;
        for (const ColumnaGrilla &c : diseno.columnas)
            columnas << indice(c.campo);
        const int iRem = indice(s.campoRemision), iFac = indice(s.campoFactura), iIps = indice(s.campoIps),
                  iNom = indice(s.campoNombreIps);
        auto valor = [&q](int i) { return i < 0 ? QVariant() : q.value(i); };
        while (q.next()) {
            QStringList celdas;
            for (qsizetype c = 0; c < columnas.size(); ++c)
                celdas << textoCelda(valor(columnas[c]), diseno.columnas[c].formato, m_db.dialecto());
            filas << celdas;
            listas.CargarMatrixRemision(valor(iRem).toString());
            listas.CargarMatrixFactura(valor(iFac).toString());
            const QVariant nombre = valor(iNom);
            // A provider enters the list only with a name, so the user section, which has no name
            // field, adds none.
            if (!nombre.isNull())
                listas.CargarMatrixIPS(valor(iIps).toString(), nombre.toString());
        }
    } catch (const DbError &) {
        // A section that cannot run shows nothing; the look-up goes on.
        return false;
    }
    r.celdas[int(s.grilla)] = filas;
    r.listas = listas;
    return true;
}

QList<ParIps> tiposDocumento(const Database &db)
{
    QList<ParIps> tipos;
    try {
        SqlQuery q(db, l("SELECT * FROM TIPO_DOCUMENTO ORDER BY NOMBRE_TIPO_DOCUMENTO "), "tiposDocumento");
        q.exec();
        // Columns are read by position, so this relies on the order of the first two columns in
        // the table. If an error stops the reading, the rows read so far are returned, possibly
        // none.
        while (q.next())
            tipos << ParIps{q.value(0).toString(), q.value(1).toString()};
    } catch (const DbError &) {
    }
    return tipos;
}

} // namespace norvane::consulta
