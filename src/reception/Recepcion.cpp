/*
 * Looks up, checks and registers the remissions of RIPS files that an institution hands in, as
 * plain functions over the database with no state kept between calls. The queries offer earlier
 * remissions, test for a contract and judge a number already on record, while CheckErrors tests
 * the entered fields without touching the database. VerificaRemisionRecibida returns the key of a
 * remission that may be reopened, and that key reaches Registra in DatosRegistro::reabrir.
 * Registra then writes the month's control row, the remission and its file rows in one
 * transaction. The two-letter Estado codes tie these steps together: the state written at
 * registration decides what a later check answers.
 */
#include "reception/Recepcion.h"

#include "common/LocaleColombia.h"
#include "db/SqlQuery.h"
#include "load/control/Remision.h"
#include "reception/Remisiones.h"

namespace norvane {

namespace {

// Leaves out a time of midnight, so a value that holds just a date prints without zeros: 5 March
// 2010 gives "05/03/2010", and the same day at 14:30 gives "05/03/2010 14:30:00". An invalid date
// gives an empty text.
QString fechaCorta(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    QString t = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (dt.time() != QTime(0, 0))
        t += u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
    return t;
}

} // namespace

QString TextoMes(const QDate &fecha, bool espaciado)
{
    return localeCO().monthName(fecha.month(), QLocale::LongFormat) +
           (espaciado ? QStringLiteral(" - ") : QStringLiteral(" -")) + QString::number(fecha.year());
}

// The second letter of Estado tells the two kinds of remission apart: PV, RV and OV are
// pre-validations, RE, RD and OK are not. The query tests that letter alone, so a new state must
// follow the same pattern to land in the right list.
ListasRemision ConsultaListasRemision(const Database &db, const QString &codInstitucion, bool prevalidacion)
{
    const Dialect &d = db.dialecto();
    ListasRemision l;
    l.consultar << EntradaRemision{} << EntradaRemision{QStringLiteral("(Nueva Remisión)"), QStringLiteral("0")};
    l.corregir << EntradaRemision{};
    SqlQuery q(db,
               QStringLiteral("SELECT Estado, Tipo_Remision, Cod_Remision, Fecha_Reporte FROM Rips_Remision "
                              "WHERE Cod_Ips = ? AND ") +
                   d.subcadena(QStringLiteral("Estado"), QStringLiteral("2"), QStringLiteral("1")) +
                   (prevalidacion ? QStringLiteral(" = 'V'") : QStringLiteral(" <> 'V'")) +
                   QStringLiteral(" ORDER BY Fecha_Reporte, Cod_Remision"),
               "remisiones de la institución");
    // Registration stores Cod_Ips as CodigoSedePrincipal returns it, so the chosen code must pass
    // through the same function or its remissions would not be found.
    q.bind(CodigoSedePrincipal(db, codInstitucion)).exec();
    while (q.next()) {
        const QString estado = TextoDe(q.value(0));
        const QDate reporte = d.leerFecha(q.value(3));
        // The locale may write the short month in lower case and with a full stop, so "mar."
        // becomes "Mar". An invalid date has no month name, hence the test for empty before the
        // first letter is changed.
        QString mes = localeCO().monthName(reporte.month(), QLocale::ShortFormat);
        mes.remove(u'.');
        if (!mes.isEmpty())
            mes[0] = mes[0].toUpper();
        const EntradaRemision e{TextoDe(q.value(2)) + QStringLiteral("   (") + mes + u'-' +
                                    QString::number(reporte.year()) + u')',
                                TextoDe(q.value(2))};
        // With prevalidacion set, the query returns just states ending in V, none of which match
        // here, so corregir then keeps nothing but its empty first entry.
        if (estado == u"RE" || estado == u"RD" || (estado == u"OK" && q.value(1).toInt() == 0))
            l.corregir << e;
        l.consultar << e;
    }
    return l;
}

// Tries the exact code first and looks for the main site only when that finds nothing.
bool ValidarContrato(const Database &db, const QString &codInstitucion)
{
    const QString c = codInstitucion.trimmed();
    if (db.escalar(QStringLiteral("SELECT Cod_Institucion FROM Contrato_Institucion_V WHERE Cod_Institucion = ?"), {c},
                   "contrato de la institución")
            .isValid())
        return true;
    // The code is read as department (2), municipality (3), provider number (5) and site (2). For
    // "110010123402" the query wants a code that starts with "11" and whose last seven characters
    // are "0123401" or "0123400". The municipality is not compared, so a main site elsewhere in
    // the department also counts.
    const Dialect &d = db.dialecto();
    const QString sitio = d.subcadena(QStringLiteral("Cod_Institucion"), QStringLiteral("6"), QStringLiteral("7"));
    return db
        .escalar(QStringLiteral("SELECT Cod_Institucion FROM Contrato_Institucion_V WHERE ") +
                     d.subcadena(QStringLiteral("Cod_Institucion"), QStringLiteral("1"), QStringLiteral("2")) +
                     QStringLiteral(" = ? AND (") + sitio + QStringLiteral(" = ? OR ") + sitio + QStringLiteral(" = ?)"),
                 {c.left(2), QString(c.mid(5, 5) + QStringLiteral("01")), QString(c.mid(5, 5) + QStringLiteral("00"))},
                 "contrato de la sede principal")
        .isValid();
}

// Judges a number by the first matching row in order of reception. No row gives a result with both
// flags false, which lets the reception go on. A pre-validation looks only at states ending in V,
// so it is never told to reopen; a contract reception ignores PV rows but still meets RV and OV
// ones.
VerificacionRemision VerificaRemisionRecibida(const Database &db, int tipoVerificacion, bool prevalidacion,
                                              bool correccionOtroPeriodo, const QString &codInstitucion,
                                              const QString &numero, const QDate &periodo)
{
    const Dialect &d = db.dialecto();
    QString sql = QStringLiteral("SELECT Fecha_Reporte, Fecha_Proceso, Fecha_Recepcion, Estado, Remision "
                                 "FROM Rips_Remision WHERE Cod_Remision = ? AND Cod_Ips = ?");
    QVariantList valores{numero.trimmed(), CodigoSedePrincipal(db, codInstitucion)};
    if (tipoVerificacion == 1) {
        sql += QStringLiteral(" AND Fecha_Reporte = ?");
        // Fecha_Reporte is stored as the first day of the month, so periodo must be that day too:
        // 17 March would not match a row stored as 1 March.
        valores << d.valorFecha(periodo);
        sql += prevalidacion ? QStringLiteral(" AND Estado = 'PV'") : QStringLiteral(" AND Estado <> 'PV'");
    } else {
        sql += prevalidacion ? QStringLiteral(" AND Estado IN ('PV', 'RV', 'OV')") : QStringLiteral(" AND Estado <> 'PV'");
    }
    sql += QStringLiteral(" ORDER BY Fecha_Recepcion, Remision");
    SqlQuery q(db, sql, "verificación de la remisión");
    q.bindTodos(valores).exec();
    VerificacionRemision v;
    if (!q.next())
        return v;
    QString s = TextoDe(q.value(3));
    // A rejected remission does not block its own correction: when checked by period with the
    // correction option on, RE counts as nothing found.
    if (s == u"RE" && tipoVerificacion == 1 && correccionOtroPeriodo)
        return v;
    const QString n = numero.trimmed();
    const QString mes = TextoMes(d.leerFecha(q.value(0)), true);
    const QString procesada = fechaCorta(d.leerFechaHora(q.value(1)));
    const QString recibida = fechaCorta(d.leerFechaHora(q.value(2)));
    // Set before the outcome is known, so a refusal carries the key as well; reabrir, not a filled
    // clave, tells that the remission can be reopened.
    v.clave = TextoDe(q.value(4));
    // RD and OK both reopen, but only OK brings a message, because its files have already been
    // processed.
    if (s == u"OK" || s == u"RD") {
        v.reabrir = true;
        if (s == u"OK")
            v.mensaje = QStringLiteral("la Remisión de Consecutivo No. «") + n + QStringLiteral("», Reportando el Perido «") +
                        mes + QStringLiteral("», por estar ya Procesado. Los Archivos se Procesaron el «") + procesada +
                        QStringLiteral("» ");
        return v;
    }
    // From here on every state is a refusal, including one that none of the branches below names.
    v.rechazada = true;
    if (s == u"PV")
        v.mensaje = QStringLiteral("Imposible Realizar la Recepción. Remisión ya registrada. Esta Remisión No. «") + n +
                    QStringLiteral("», Reportando el Perido «") + mes + QStringLiteral("», fue Recibida el «") + recibida +
                    QStringLiteral("» .");
    else if (s == u"RE" || s == u"RV")
        v.mensaje = QStringLiteral("Imposible Recibir Remisión de Consecutivo No. «") + n +
                    QStringLiteral("», Reportando el Perido «") + mes +
                    QStringLiteral("», por estar Repetido. En el proceso de validación de fecha «") + procesada +
                    QStringLiteral("», uno o varios archivos fueron Rechazados. Verifique la opción Control de Remisiones.");
    else if (s == u"OV")
        v.mensaje = QStringLiteral("Imposible Recibir Remisión de Consecutivo No. «") + n +
                    QStringLiteral("», Reportando el Perido «") + mes +
                    QStringLiteral("», por estar ya Procesado. Los Archivos se Procesaron el «") + procesada +
                    QStringLiteral("», y éste Terminó Satisfactoriamente.");
    return v;
}

// The order of the tests is the order in which the user meets the messages, since the first broken
// rule ends the check. Without contrato, only the remission number, its length, the control file
// and the pre-validation are tested. An empty focus name goes with rules that point to no single
// field.
ErrorEntrada CheckErrors(const CamposRecepcion &c, const QString &titulo)
{
    const auto error = [&](const char *texto, const char *foco) {
        return ErrorEntrada{{Icono::Advertencia, titulo, QString::fromUtf8(texto)}, QString::fromLatin1(foco)};
    };
    if (c.contrato && !c.nuevoPeriodo && !c.correccion)
        return error("Seleccione el Tipo de Remisión: Nueva o Corrección", "");
    if (c.contrato && c.correccion && c.remisionCorrige.isEmpty())
        return error("Seleccione el Número de Remisión anterior que se corregirá con la presente Remisión", "");
    if (c.remision.trimmed().isEmpty())
        return error("Digite el Número de Remisión o Consecutivo de Envío de la Institución. Si ésta Remisión "
                     "Corresponde a una Corrección, debe Digitar un Número Diferente a la Original y Seleccionar la "
                     "opción «Corrección Otro Período»",
                     "txtRemision");
    // The load takes data files named by two letters and the remission
    // (AF000123): a longer number would be received and never loaded.
    if (c.remision.trimmed().size() > kDigitosRemision)
        return ErrorEntrada{
            {Icono::Advertencia, titulo,
             QStringLiteral("El Número de Remisión «%1» tiene más de seis dígitos. Los archivos RIPS "
                            "se nombran con la remisión en seis dígitos como máximo (Resolución "
                            "3374 de 2000, por ejemplo CT000123.txt): el cargue no podría leerlos. "
                            "Solicite a la Institución el envío con la remisión en seis dígitos.")
                 .arg(c.remision.trimmed())},
            QStringLiteral("txtRemision")};
    if (c.volumen.trimmed().isEmpty())
        return error("Ubique y Seleccione el Archivo de Control En que se Relacionan los Rips de la Institución",
                     "txtVolumen");
    if (c.contrato && c.medio == 0)
        return error("Seleccione el tipo de Medio en que Vienen los Archivos Rips, de la Presente Remisión", "cmbMedio");
    if (c.contrato && c.responsable.trimmed().isEmpty())
        return error("Ingrese el Nombre Completo de la Persona Responsable del envío de los Archivos", "txtResponsable");
    if (c.contrato && c.telefono.trimmed().isEmpty())
        return error("Ingrese el(los) Teléfono(s) de Contacto en la Institución", "txtTelefono");
    // The first file code comes from the grid, so a blank one means that no pre-validation has
    // filled it, or that its first row has no code.
    if (c.primerArchivo.trimmed().isEmpty())
        return error("Para poder Continuar debe Pre-Validar los Archivos Rips que Remiten, haciendo Click en el botón "
                     "«Validación»",
                     "");
    return {};
}

namespace {

// Fills r as it goes rather than returning it, so that the key and the notices gathered so far
// survive a DbError. An early return leaves before confirmar, which also drops the reopening done
// at the start of the transaction.
void registrar(const Database &db, const DatosRegistro &d, const QString &titulo, ResultadoRegistro &r)
{
    const Dialect &dl = db.dialecto();
    const auto aviso = [&](const QString &t, const QString &titular = kTituloAplicacion) {
        r.mensajes << Mensaje{Icono::Advertencia, titular, t};
    };
    const QString codigo = CodigoSedePrincipal(db, d.codInstitucion);
    const QString primerArchivo = d.archivos.isEmpty() ? QString() : d.archivos.first().codArchivo.trimmed();
    // The key is built from the number in the first file's code, while Cod_Remision comes from
    // numeroRemision.
    r.clave = ClaveRemision(db, codigo, NumeroRemision(primerArchivo), d.prevalidacion);
    // The key without its pre-validation mark; adding "V" gives the other form, so the duplicate
    // checks below can look for both kinds at once.
    const QString base = ClaveSinPrevalidacion(r.clave);
    // Any day of the reported month is brought to its first: 17 March 2010 is stored as 1 March
    // 2010, the form in which the control table and the state check compare periods.
    const QVariant periodo = dl.valorFecha(QDate(d.fechaReporte.year(), d.fechaReporte.month(), 1));
    const QString mes = TextoMes(d.fechaReporte, false);

    Transaccion t(db, "registro de la remisión");
    bool escritas = false;
    // Reopening clears the way for the steps below. The old file rows go so that the same files
    // can be listed again, and the contract month returns to '0' and 'NR', the only values the
    // claim further down accepts. The remission's own row stays.
    if (!d.reabrir.isEmpty()) {
        db.ejecutar(QStringLiteral("UPDATE Rips_Remision SET Remision_Correccion = ? WHERE Remision = ? AND Cod_Remision = ?"),
                    {d.numeroRemision, d.reabrir, d.numeroRemision}, "reapertura de la remisión");
        db.ejecutar(QStringLiteral("DELETE FROM Rips_Remision_Archivos WHERE Remision = ? AND Cod_Remision = ?"),
                    {d.reabrir, d.numeroRemision}, "reapertura de la remisión");
        db.ejecutar(QStringLiteral("UPDATE Rips_Remision_Control SET Remision = '0', Estado = 'NR' "
                                   "WHERE Remision = ? AND Cod_IPS = ?"),
                    {d.reabrir, codigo}, "reapertura de la remisión");
    }
    if (!d.prevalidacion) {
        const QString mesConsulta = QStringLiteral("SELECT Estado FROM Rips_Remision_Control WHERE Cod_IPS = ? AND Periodo = ?");
        // One row for the institution and month is enough here, whatever its state; it shows that
        // the month is under contract.
        if (!db.escalar(mesConsulta, {codigo, periodo}, "control del período").isValid()) {
            aviso(QStringLiteral("La Institución No Tiene Contrato Dentro del Período «") + mes +
                  QStringLiteral("». Imposible tener control de los envíos de Archivos RIPS para este Período a Reportar"));
            return;
        }
        // Claims the waiting month in a single statement: a row with '0' and 'NR' becomes the new
        // key with 'RC'. The number of rows changed tells whether one was waiting.
        SqlQuery espera(db,
                        QStringLiteral("UPDATE Rips_Remision_Control SET Remision = ?, Estado = 'RC' WHERE Cod_IPS = ? "
                                       "AND Periodo = ? AND Remision = '0' AND Estado = 'NR'"),
                        "control del período");
        espera.bind(r.clave).bind(codigo).bind(periodo).exec();
        // No row was waiting, so the month is already taken. If this same key holds it, the
        // registration is refused with the state found; if other remissions do, this one gets an
        // additional row, so a month can have several.
        if (espera.filasAfectadas() <= 0) {
            const QVariant ya = db.escalar(mesConsulta + QStringLiteral(" AND Remision = ?"), {codigo, periodo, r.clave},
                                           "control del período");
            if (ya.isValid()) {
                const QString estado = TextoDe(ya);
                const QString nombre = estado == u"RC"   ? QStringLiteral("Periodo Reportado")
                                       : estado == u"PC" ? QStringLiteral("Pendiente de Corrección")
                                       : estado == u"PR" ? QStringLiteral("Procesado Correctamente")
                                                         : estado;
                aviso(QStringLiteral("Remisión «") + d.numeroRemision + QStringLiteral("» ya Radicada Para el Período «") +
                      mes + QStringLiteral("», y Norvane RIPS lo Identifica como «") + nombre +
                      QStringLiteral("». Imposible Registrar la Radicación para este Período"));
                return;
            }
            // No columns are named, so the values must follow the table's order: institution,
            // period, key, state. The other inserts below depend on column order in the same way.
            db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision_Control VALUES (?, ?, ?, 'RC')"),
                        {codigo, periodo, r.clave}, "control del período");
        }
        escritas = true;
    }

    const QVariantList duplicado{base, QString(base + u'V'), d.numeroRemision, codigo};
    // A remission already on record is not an error: the notice is added and the file rows are
    // still handled. A reopened remission whose key has either form comes this way, because its
    // row was kept.
    if (db.escalar(QStringLiteral("SELECT Remision FROM Rips_Remision WHERE Remision IN (?, ?) AND Cod_Remision = ? "
                                  "AND Cod_Ips = ?"),
                   duplicado, "remisión registrada")
            .isValid()) {
        aviso(QStringLiteral("La remision Nro. ") + d.numeroRemision +
                  QStringLiteral(", ya se encuentra registrada en la Base de Datos"),
              titulo);
    } else {
        // The state written here steers the next check of the same number: PV is refused as
        // already received, while RD can be reopened.
        db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r.clave, d.numeroRemision, codigo, dl.valorFecha(d.fechaRecepcion), dl.valorFecha(d.fechaRemision),
                     d.idVolumen, periodo, d.formato, QString(d.responsable + u' '), QString(d.telefono + u' '),
                     d.tipoRemision, d.remisionCorreccion, dl.valorFecha(QDate()),
                     d.prevalidacion ? QStringLiteral("PV") : QStringLiteral("RD"), d.primeraFactura, d.ultimaFactura,
                     d.valorFacturado, d.valorCopago, d.valorNeto},
                    "registro de la remisión");
        escritas = true;
    }
    for (const FilaArchivo &f : d.archivos) {
        const QString cod = f.codArchivo.trimmed();
        // Grid rows also stand for control lines without a file code, and those have nothing to
        // register.
        if (cod.isEmpty())
            continue;
        // File names are stored with a capital extension, so AF000123 becomes "AF000123.TXT"; the
        // look-up and the insert must share this form.
        const QString archivo = cod + QStringLiteral(".TXT");
        if (db.escalar(QStringLiteral("SELECT Remision FROM Rips_Remision_Archivos WHERE Remision IN (?, ?) AND "
                                      "Cod_Remision = ? AND Cod_Prestador = ? AND Archivo = ?"),
                       {base, QString(base + u'V'), d.numeroRemision, codigo, archivo}, "archivo registrado")
                .isValid()) {
            aviso(QStringLiteral("El Archivo: ") + cod + QStringLiteral(".txt de la remision Nro. ") + d.numeroRemision +
                      QStringLiteral(", ya se encuentra registrada en la Base de Datos"),
                  titulo);
            continue;
        }
        // The grid counts are text. A file that was not read has an empty count, which toLongLong
        // turns into 0: declared "150" and counted "" are stored as 150 and 0.
        db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision_Archivos VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?)"),
                    {r.clave, d.numeroRemision, cod.left(2), archivo, f.codPrestador, dl.valorFecha(d.fechaRemision),
                     f.declarados.trimmed().toLongLong(), f.registros.trimmed().toLongLong(), f.observaciones},
                    "archivos de la remisión");
        escritas = true;
    }
    t.confirmar();
    // Set even if every row was already there: registrada says that the run reached its end,
    // escrita that it changed something. A reopening counts as a change by itself.
    r.registrada = true;
    r.escrita = escritas || !d.reabrir.isEmpty();
    if (r.escrita)
        r.mensajes << Mensaje{Icono::Informacion, kTituloAplicacion, QStringLiteral("Transacción exitosa ")};
}

} // namespace

// Turns a DbError into a message, so the caller reads the outcome from the result instead of
// catching it.
ResultadoRegistro Registra(const Database &db, const DatosRegistro &d, const QString &titulo)
{
    ResultadoRegistro r;
    try {
        registrar(db, d, titulo, r);
    } catch (const DbError &e) {
        // The transaction is local to registrar and has ended by the time control gets here. Both
        // flags are cleared, while earlier notices stay ahead of the error in the list.
        r.registrada = r.escrita = false;
        r.mensajes << Mensaje{Icono::Critico, kTituloAplicacion, e.mensaje()};
    }
    return r;
}

} // namespace norvane
