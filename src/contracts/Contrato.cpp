/*
 * Checks, stores, loads and deletes a contract together with its funding sources, clauses and
 * amendments. The rows are tied by the key from LlaveContrato: institution code plus contract
 * number. CheckErrors looks at the contract in memory and VerificaContrato looks for its number in
 * the database; RegistrarContrato repeats neither check, so they belong before it. Saving and
 * deleting each run in one transaction that counts only once confirmed. TraerContrato reads back
 * what a save wrote, turning NULL into unset values or defaults.
 */
#include "contracts/Contrato.h"

#include "contracts/Montos.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

namespace norvane::contratos {

namespace {

const char *const kContexto = "registro del contrato";

// An empty text becomes a NULL that still carries the string type, so the column holds NULL
// instead of "".
QVariant textoONulo(const QString &t)
{
    return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
}

ErrorContrato error(const char16_t *mensaje, int tab, const char *foco, int fila = -1, int columna = -1)
{
    return {QString::fromUtf16(mensaje), tab, QLatin1String(foco), fila, columna};
}

} // namespace

// A source without an amount counts as 0.
double Contrato::valorFuentes() const
{
    double s = 0;
    for (const FilaFinanciacion &f : financiacion)
        s += f.valor.value_or(0.0);
    return s;
}

// Amendments add to the sources: 10000000 in sources and one amendment of 2000000 give 12000000.
// This sum is what a save stores as Valor_Contrato.
double Contrato::valorTotal() const
{
    double s = valorFuentes();
    for (const Modificacion &m : modificaciones)
        s += m.valor.value_or(0.0);
    return s;
}

// Stops at the first problem, so the order of the checks decides which message the operator sees.
// A default ErrorContrato means nothing was found. Amendment rows are reported as list index plus
// one.
ErrorContrato CheckErrors(const Contrato &c)
{
    if (!c.interventor)
        return error(u"Debe seleccionar el Interventor", -1, "cmbInterventor");
    if (!c.niveles[0] && !c.niveles[1] && !c.niveles[2])
        return error(u"Seleccione el Nivel Correspondiente Al Contrato De Acuerdo con los Servicios a Contratar", 0,
                     "");
    if (c.formaPago.trimmed().isEmpty())
        return error(u"Indique la Forma de Pago para la Contratación", 0, "txtFormaPago");

    const QList<Modificacion> &m = c.modificaciones;
    // Compares the numbers as typed and returns the later row of the first equal pair: with 5, 7,
    // 5 it returns index 2, reported as row 3. Starting j at 1 loses nothing, because a pair with
    // row 0 is met when i is 0.
    auto duplicado = [&]() -> int {
        for (int i = 0; i < m.size(); ++i)
            for (int j = 1; j < m.size(); ++j)
                if (j != i && m.at(j).numero == m.at(i).numero)
                    return j;
        return -1;
    };
    for (int r = 0; r < m.size(); ++r) {
        const Modificacion &x = m.at(r);
        if (!x.fecha.isValid())
            return error(u"Debe digitar la Fecha del Otrosí", 2, "GrdModificaciones", r + 1, 0);
        if (x.numero.trimmed().isEmpty())
            return error(u"Debe digitar el Número del Otrosí", 2, "GrdModificaciones", r + 1, 1);
        // An amount of 0 counts as entered, since only an unset value fails here.
        if (x.dias.trimmed().isEmpty() && !x.valor && x.otros.trimmed().isEmpty())
            return error(u"Debe Ingresar el valor en Adición de Tiempo, Valor u Otro", 2, "GrdModificaciones", r + 1,
                         2);
        // Searches the whole list after each row's own checks, so a repeated number further down
        // is reported before a missing date in that later row.
        if (const int j = duplicado(); j >= 0)
            return error(u"Existe un valor duplicado del Otrosí", 2, "GrdModificaciones", j + 1, 1);
    }

    bool fuente = false;
    // Here an amount of 0 is the same as none: at least one source must differ from zero.
    for (const FilaFinanciacion &f : c.financiacion)
        fuente = fuente || (f.valor && *f.valor != 0);
    if (!fuente)
        return error(u"Debe ingresar el valor de por lo menos un tipo de fuente", 0, "grdRubro", 0, 1);
    if (c.objeto.trimmed().isEmpty())
        return error(u"Digite el Objeto o Minuta del Contrato", 0, "txtObjeto");
    // The remaining checks concern the partners of a temporary union and do not apply without one.
    if (!c.unionTemporal)
        return {};
    const char16_t *red = u"Usted ha Seleccionado Union Temporal para este Contrato. Especifique si la Facturación se "
                          u"Recibirá de la sede seleccionada o de todas las sedes del Prestador.";
    if (c.codUT1.isEmpty())
        return error(u"Usted ha Seleccionado Union Temporal para este Contrato. Debe Especificar la Institución con "
                     u"la que existe la Unión Temporal",
                     4, "cmbIPSUT_0");
    // A negative network type means not chosen, which is also what TraerContrato gives for a NULL
    // column.
    if (c.tipoRedUT1 < 0)
        return error(red, 4, "cmbIPSUT_0");
    // The second partner is optional; its network type is required only once the partner is named.
    if (!c.codUT2.isEmpty() && c.tipoRedUT2 < 0)
        return error(red, 4, "cmbIPSUT_1");
    return {};
}

// True means that no such contract was found, so the number can be used. On false the
// institution's name is handed back if the caller passed a place for it.
bool VerificaContrato(const Database &db, const QString &codInstitucion, const QString &numero,
                      QString *nombreInstitucion)
{
    SqlQuery q(db,
               QStringLiteral("SELECT I.Nombre_Institucion FROM Contrato_Institucion_V C, Institucion I WHERE "
                              "C.Num_Contrato = ? AND I.Cod_Institucion = C.Cod_Institucion AND C.Cod_Institucion = ?"),
               "verificación del contrato");
    q.bind(LlaveContrato(codInstitucion, numero)).bind(codInstitucion).exec();
    if (!q.next())
        return true;
    if (nombreInstitucion)
        *nombreInstitucion = q.value(0).toString();
    return false;
}

// Makes sure there is one control row for each calendar month the contract touches. From 15
// January to 10 March that is three rows, dated the first of January, February and March. An end
// month before the start month creates none.
void CrearControlRIPS(const Database &db, const QString &codInstitucion, const QDate &inicio, const QDate &fin)
{
    const int meses = MesesCalendario(inicio, fin) + 1;
    if (meses < 1)
        return;
    SqlQuery buscar(db, QStringLiteral("SELECT COUNT(*) FROM Rips_Remision_Control WHERE Cod_IPS = ? AND Periodo = ?"),
                    "control de RIPS");
    SqlQuery insertar(db,
                      QStringLiteral("INSERT INTO Rips_Remision_Control (Cod_IPS, Periodo, Remision, Estado) "
                                     "VALUES (?, ?, '0', 'NR')"),
                      "control de RIPS");
    // Counting from the first keeps each period on day 1; from 31 January, addMonths would land on
    // the last day of February.
    const QDate primero(inicio.year(), inicio.month(), 1);
    for (int i = 0; i < meses; ++i) {
        const QVariant periodo = db.dialecto().valorFecha(primero.addMonths(i));
        buscar.bind(codInstitucion).bind(periodo).exec();
        const bool existe = buscar.next() && buscar.value(0).toInt() > 0;
        buscar.terminar();
        // An existing row is left alone, so its Remision and Estado survive when another contract
        // covers the same month.
        if (!existe)
            insertar.bind(codInstitucion).bind(periodo).exec();
    }
}

// Writes the contract in stages: work out the days and the value difference from what is stored,
// insert or adjust the main row, fill its columns, then replace the dependent rows. The first
// stage must stay ahead of the others, because they overwrite the very data it compares with.
void RegistrarContrato(const Database &db, const Contrato &c)
{
    const QString llave = c.llave();
    const Dialect &d = db.dialecto();
    Transaccion t(db, kContexto);

    // Days added by the amendments not stored yet, all of them.
    int dias = 0;
    {
        // Looks up which amendments are already stored, and has to run before the DELETE further
        // down. Otherwise each amendment would look new and its days would extend the contract
        // again at every save.
        SqlQuery guardada(db,
                          QStringLiteral("SELECT COUNT(*) FROM Modificacion_Contrato_IPS WHERE Num_Contrato = ? AND "
                                         "Numero_Otrosi = ?"),
                          kContexto);
        for (const Modificacion &m : c.modificaciones) {
            if (m.vacia())
                continue;
            guardada.bind(llave).bind(qint64(NumeroInicial(m.numero))).exec();
            const bool existe = guardada.next() && guardada.value(0).toInt() > 0;
            guardada.terminar();
            if (!existe && !m.dias.trimmed().isEmpty())
                dias += int(RedondearPar(NumeroInicial(m.dias), 0));
        }
    }
    const double total = c.valorTotal();

    double anterior = 0;
    bool existe = false;
    {
        // Reads the old value before the large UPDATE replaces it; the balance adjustment depends
        // on it.
        SqlQuery q(db, QStringLiteral("SELECT Valor_Contrato FROM Contrato_Institucion_V WHERE Num_Contrato = ?"),
                   kContexto);
        q.bind(llave).exec();
        if (q.next()) {
            existe = true;
            anterior = q.value(0).toDouble();
        }
    }
    // The insert sets only the key and the starting figures, and the shared UPDATE below fills in
    // the rest. A contract not marked new but missing from the table is inserted too.
    if (c.nuevo || !existe) {
        db.ejecutar(QStringLiteral("INSERT INTO Contrato_Institucion_V (Num_Contrato, Estado, Comprobante_Pago, "
                                   "Total_Disponible, Aprox_Disponible) VALUES (?, 'AC', ?, ?, ?)"),
                    {llave, MesesCalendario(c.inicio, c.fin), total, total}, kContexto);
    } else {
        // The balances move by the change in value instead of being reset, so what was already
        // used stays deducted: from 10000000 to 12000000 adds 2000000 to both. COALESCE is needed
        // because NULL plus a number stays NULL.
        const double diferencia = total - anterior;
        db.ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET Total_Disponible = COALESCE(Total_Disponible, 0) "
                                   "+ ?, Aprox_Disponible = COALESCE(Aprox_Disponible, 0) + ? WHERE Num_Contrato = ?"),
                    {diferencia, diferencia, llave}, kContexto);
    }

    // With an end on 30 June, a new amendment of 30 days stores 30 July. On the next save it is
    // found as stored, adds nothing, and the date holds. A sum of zero or less leaves the end as
    // given.
    const QDate finalGuardado = dias > 0 ? c.fin.addDays(dias) : c.fin;
    const ClaveInterventor interventor = c.interventor.value_or(ClaveInterventor{});
    // An unset network type (-1) is stored as 0, since only 1 is kept as 1.
    db.ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET Tipo_Pago = ?, Cod_Institucion = ?, "
                               "Fecha_Contrato = ?, Cod_Interventor = ?, Tipo_Interventor = ?, Fecha_Inicio = ?, "
                               "Fecha_Final = ?, Valor_Contrato = ?, Objeto = ?, Observaciones = ?, Forma_Pago = ?, "
                               "Fecha_Liquidacion = ?, Tipo_Red_Prestadora = ?, Union_Temporal = ? "
                               "WHERE Num_Contrato = ?"),
                {c.tipoPago, c.codInstitucion, d.valorFecha(c.suscripcion), interventor.codigo, interventor.tipo,
                 d.valorFecha(c.inicio), d.valorFecha(finalGuardado), total, c.objeto, c.observaciones, c.formaPago,
                 d.valorFecha(c.liquidacion.value_or(QDate())), c.tipoRed == 1 ? 1 : 0, c.unionTemporal ? 1 : 0, llave},
                kContexto);
    // For the blank or unselected type there is no set of columns, so the stored amounts stay as
    // they were even though Tipo_Pago has changed.
    if (const auto pago = ColumnasDePago(c.tipoPago, c.porcTope, c.porcFact, c.porcAnticipo, c.valorAnticipo,
                                         c.valorTope)) {
        db.ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET Porc_Tope = ?, Porc_Fact = ?, Porc_Anticipo = ?, "
                                   "Valor_Anticipo = ?, Valor_Tope = ? WHERE Num_Contrato = ?"),
                    {pago->porcTope, pago->porcFact, pago->porcAnticipo, pago->valorAnticipo, pago->valorTope, llave},
                    kContexto);
    }
    // Without a ticked level the stored code is kept rather than blanked.
    if (const QString nivel = NivelContrato(c.niveles); !nivel.isEmpty())
        db.ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET Nivel_Contrato = ? WHERE Num_Contrato = ?"),
                    {nivel, llave}, kContexto);
    // Partner columns are written only for a union; otherwise they keep their contents, and
    // Union_Temporal = 0 marks the contract as having none.
    if (c.unionTemporal)
        db.ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET Cod_IPS_UT1 = ?, Tipo_Red_UT1 = ?, "
                                   "Cod_IPS_UT2 = ?, Tipo_Red_UT2 = ? WHERE Num_Contrato = ?"),
                    {textoONulo(c.codUT1), c.tipoRedUT1 == 1 ? 1 : 0, textoONulo(c.codUT2), c.tipoRedUT2 == 1 ? 1 : 0,
                     llave},
                    kContexto);

    if (c.nuevo)
        CrearControlRIPS(db, c.codInstitucion, c.inicio, c.fin);

    // The lists are replaced whole: everything stored under the key goes and the current rows are
    // inserted, so a row removed in memory also disappears from the database.
    for (const char *tabla : {"Contrato_V_Financiacion", "Clausula_Contrato", "Modificacion_Contrato_IPS"})
        db.ejecutar(QStringLiteral("DELETE FROM %1 WHERE Num_Contrato = ?").arg(QLatin1String(tabla)), {llave},
                    kContexto);
    {
        SqlQuery ins(db,
                     QStringLiteral("INSERT INTO Contrato_V_Financiacion (Num_Contrato, Cod_Tipo_Recurso, "
                                    "Valor_Recurso) VALUES (?, ?, ?)"),
                     kContexto);
        // A source without an amount is not stored, whereas an explicit 0 is.
        for (const FilaFinanciacion &f : c.financiacion)
            if (f.valor)
                ins.bind(llave).bind(f.codTipo).bind(*f.valor).exec();
    }
    {
        SqlQuery ins(db,
                     QStringLiteral("INSERT INTO Clausula_Contrato (Num_Contrato, Cod_Clausula, Tipo_Clausula) "
                                    "VALUES (?, ?, 'E')"),
                     kContexto);
        for (int cod : c.clausulas)
            ins.bind(llave).bind(cod).exec();
    }
    {
        SqlQuery ins(db,
                     QStringLiteral("INSERT INTO Modificacion_Contrato_IPS (Num_Contrato, Fecha_Otrosi, Numero_Otrosi, "
                                    "Adicion_tiempo, Adicion_Valor, Adicion_Otros) VALUES (?, ?, ?, ?, ?, ?)"),
                     kContexto);
        // Skips the same empty rows as the day count above. An unset amount is stored as 0 and
        // therefore loads back as 0, no longer as unset.
        for (const Modificacion &m : c.modificaciones)
            if (!m.vacia())
                ins.bind(llave).bind(d.valorFecha(m.fecha)).bind(qint64(NumeroInicial(m.numero)))
                    .bind(qint64(NumeroInicial(m.dias))).bind(m.valor.value_or(0.0)).bind(m.otros).exec();
    }
    // Comes last, so an exception in any step above leaves the whole save unconfirmed.
    t.confirmar();
}

// Loads the main row first and gives nullopt when the key is not there; the three lists follow,
// each with its own query, and may be empty. The values are read by position, so the SELECT list
// and the indexes below must change together.
std::optional<Contrato> TraerContrato(const Database &db, const QString &codInstitucion, const QString &numero)
{
    const QString llave = LlaveContrato(codInstitucion, numero);
    SqlQuery q(db,
               QStringLiteral("SELECT Fecha_Contrato, Fecha_Inicio, Fecha_Final, Fecha_Liquidacion, Cod_Interventor, "
                              "Tipo_Interventor, Nivel_Contrato, Valor_Contrato, Valor_Anticipo, Objeto, "
                              "Observaciones, Forma_Pago, Tipo_Pago, Porc_Anticipo, Porc_Fact, Porc_Tope, Valor_Tope, "
                              "Tipo_Red_Prestadora, Union_Temporal, Cod_IPS_UT1, Tipo_Red_UT1, Cod_IPS_UT2, "
                              "Tipo_Red_UT2 FROM Contrato_Institucion_V WHERE Num_Contrato = ?"),
               "contrato");
    q.bind(llave).exec();
    if (!q.next())
        return std::nullopt;
    const Dialect &d = db.dialecto();
    Contrato c;
    c.codInstitucion = codInstitucion;
    c.numero = numero.trimmed();
    c.suscripcion = d.leerFecha(q.value(0));
    c.inicio = d.leerFecha(q.value(1));
    c.fin = d.leerFecha(q.value(2));
    if (const QDate l = d.leerFecha(q.value(3)); l.isValid())
        c.liquidacion = l;
    // The braces take the type first and then the code, the reverse of the SELECT order.
    if (!q.value(4).isNull())
        c.interventor = ClaveInterventor{q.value(5).toInt(), q.value(4).toLongLong()};
    c.niveles = CajasDeNivel(q.value(6).toString());
    if (!q.value(7).isNull())
        c.valorGuardado = q.value(7).toDouble();
    // Keeps the raw value, in which NULL can still be told from 0; valorAnticipo on the next line
    // turns NULL into 0.
    c.anticipoGuardado = q.value(8);
    c.valorAnticipo = q.value(8).toDouble();
    c.objeto = q.value(9).toString();
    c.observaciones = q.value(10).toString();
    c.formaPago = q.value(11).toString();
    // A missing type loads as PagoVacio, for which ColumnasDePago writes nothing, so saving it
    // unchanged leaves the stored amounts alone.
    c.tipoPago = q.value(12).isNull() ? PagoVacio : q.value(12).toInt();
    c.porcAnticipo = q.value(13).toDouble();
    c.porcFact = q.value(14).toDouble();
    c.porcTope = q.value(15).toDouble();
    c.valorTope = q.value(16).toDouble();
    c.tipoRed = q.value(17).isNull() ? -1 : q.value(17).toInt();
    c.unionTemporal = q.value(18).toInt() == 1;
    c.codUT1 = q.value(19).toString();
    c.tipoRedUT1 = q.value(20).isNull() ? -1 : q.value(20).toInt();
    c.codUT2 = q.value(21).toString();
    c.tipoRedUT2 = q.value(22).isNull() ? -1 : q.value(22).toInt();
    q.terminar();

    // The LEFT JOIN keeps a source whose type is no longer in the catalogue. The CASE puts those
    // after the named ones, because databases differ on where NULL sorts.
    SqlQuery f(db,
               QStringLiteral("SELECT F.Cod_Tipo_Recurso, F.Valor_Recurso, T.Nombre_Recurso FROM Contrato_V_Financiacion F "
                              "LEFT JOIN Tipo_Recurso_Vinculado T ON T.Cod_Tipo_Recurso = F.Cod_Tipo_Recurso "
                              "WHERE F.Num_Contrato = ? ORDER BY CASE WHEN T.Nombre_Recurso IS NULL THEN 1 ELSE 0 END, "
                              "T.Nombre_Recurso, F.Cod_Tipo_Recurso"),
               "fuentes del contrato");
    f.bind(llave).exec();
    while (f.next()) {
        FilaFinanciacion r;
        r.codTipo = f.value(0).toInt();
        if (!f.value(1).isNull())
            r.valor = f.value(1).toDouble();
        // A type without a name is shown by its number, for example "(código 7)".
        r.nombre = f.value(2).isNull() ? QStringLiteral("(código %1)").arg(r.codTipo) : f.value(2).toString();
        c.financiacion << r;
    }

    // Matches code and type together, and returns only clauses that are still in the catalogue.
    SqlQuery cl(db,
                QStringLiteral("SELECT C.Cod_Clausula FROM Clausula C, Clausula_Contrato CI WHERE CI.Num_Contrato = ? "
                               "AND C.Cod_Clausula = CI.Cod_Clausula AND C.Tipo_Clausula = CI.Tipo_Clausula"),
                "cláusulas del contrato");
    cl.bind(llave).exec();
    while (cl.next())
        c.clausulas << cl.value(0).toInt();

    SqlQuery m(db,
               QStringLiteral("SELECT Fecha_Otrosi, Numero_Otrosi, Adicion_tiempo, Adicion_Valor, Adicion_Otros FROM "
                              "Modificacion_Contrato_IPS WHERE Num_Contrato = ? ORDER BY Numero_Otrosi"),
               "modificaciones del contrato");
    m.bind(llave).exec();
    while (m.next()) {
        Modificacion x;
        x.fecha = d.leerFecha(m.value(0));
        // NULL becomes an empty text instead of "0", so a missing number still looks missing to
        // CheckErrors.
        x.numero = m.value(1).isNull() ? QString() : QString::number(m.value(1).toLongLong());
        x.dias = m.value(2).isNull() ? QString() : QString::number(m.value(2).toLongLong());
        if (!m.value(3).isNull())
            x.valor = m.value(3).toDouble();
        x.otros = m.value(4).toString();
        c.modificaciones << x;
    }
    return c;
}

// Takes the finished key, not the institution and number, so the caller builds it with
// LlaveContrato. Dependent rows go first and the contract last; the count from that last DELETE
// decides the result.
bool EliminarContrato(const Database &db, const QString &llave)
{
    Transaccion t(db, "eliminación del contrato");
    // The portfolio goes too: a contract created again under the same
    // number must not inherit the old price list.
    for (const char *tabla : {"Contrato_V_Financiacion", "Clausula_Contrato", "Modificacion_Contrato_IPS",
                              "Movimiento_Contrato_IPS", "Portafolio_Servicios_V"})
        db.ejecutar(QStringLiteral("DELETE FROM %1 WHERE Num_Contrato = ?").arg(QLatin1String(tabla)), {llave},
                    "eliminación del contrato");
    SqlQuery q(db, QStringLiteral("DELETE FROM Contrato_Institucion_V WHERE Num_Contrato = ?"),
               "eliminación del contrato");
    q.bind(llave).exec();
    // No contract had this key: the function returns without confirming, so the deletions above
    // are not committed.
    if (q.filasAfectadas() <= 0)
        return false;
    t.confirmar();
    return true;
}

QStringList NumerosDeContrato(const Database &db, const QString &codInstitucion)
{
    QStringList l;
    SqlQuery q(db, QStringLiteral("SELECT Num_Contrato FROM Contrato_Institucion_V WHERE Cod_Institucion = ? "
                                  "ORDER BY Num_Contrato"),
               "contratos de la institución");
    q.bind(codInstitucion).exec();
    // Drops the twelve characters of the institution code that LlaveContrato puts in front:
    // "000000012345CT-7" gives "CT-7". A change to that width has to be made in both places.
    while (q.next())
        l << q.value(0).toString().mid(12);
    return l;
}

} // namespace norvane::contratos
