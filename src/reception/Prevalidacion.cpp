/*
 * Checks the data files named by a control file and fills the reception's work tables from them.
 * Prevalidar works in two passes: the first turns control lines into rows, with the provider code
 * translated by LineInputIn; the second opens the data file of each row that has a file code,
 * stores its lines, compares their number with the declared one and adds up the invoice amounts.
 * TomaDatosRIPS reads the control file separately, just for the remission's number, date, period
 * and invoice file, and writes nothing.
 */
#include "reception/Prevalidacion.h"

#include "common/LectorLineas.h"
#include "db/SqlQuery.h"
#include "load/checks/LectorCampos.h"
#include "load/checks/ReglasTexto.h"
#include "load/control/LectorControl.h"
#include "load/readers/ArchivosDatos.h"
#include "reception/TablasControl.h"

#include <QFileInfo>

namespace norvane {

namespace {

QDate fechaDe(const QString &texto)
{
    return fechaDiaPrimero(texto.trimmed());
}

// Field i (1-based) of a line, split as the control file is.
QString campo(const QString &linea, int i)
{
    // Reading starts again from the line's beginning on every call: field 3 takes three reads, and
    // the last one is returned.
    LectorCampos l(linea);
    QString c;
    for (int k = 0; k < i; ++k)
        c = l.LeerCampo();
    return c;
}

// Algorithm of the invoice sums: commas searched one after another, staying
// at the last one found; fields keep their blanks; field 17 runs to the end.
struct CamposFactura
{
    // No value means that no comma closes the field, which is different from a field that is
    // present but empty.
    std::optional<QString> campo5, campo14, campo15, campo16;
    QString campo17;
};

// Field n is cut after n - 1 searches, so field 5 after four. On a short line the position stops
// moving: "A,B,C" stays at its second comma, gives no value for fields 5 and 14 to 16, and leaves
// "C" in campo17.
CamposFactura camposFactura(const QString &linea)
{
    CamposFactura c;
    qsizetype pos = -1; // position of the comma reached
    const auto campoDespues = [&](qsizetype desde) -> std::optional<QString> {
        const qsizetype fin = linea.indexOf(u',', desde + 1);
        if (fin < 0)
            return std::nullopt;
        return linea.mid(desde + 1, fin - desde - 1);
    };
    for (int i = 1; i <= 16; ++i) {
        if (i > 1) {
            const qsizetype siguiente = linea.indexOf(u',', pos + 1);
            if (siguiente >= 0)
                pos = siguiente;
        }
        // pos is now the comma after i - 1 searches (or the line's start).
        if (i == 5)
            c.campo5 = campoDespues(pos);
        else if (i == 14)
            c.campo14 = campoDespues(pos);
        else if (i == 15)
            c.campo15 = campoDespues(pos);
        else if (i == 16)
            c.campo16 = campoDespues(pos);
    }
    const qsizetype siguiente = linea.indexOf(u',', pos + 1);
    if (siguiente >= 0)
        pos = siguiente;
    c.campo17 = linea.mid(pos + 1);
    return c;
}

// A missing or non-numeric amount adds 0, so one bad field does not stop the sums.
double importe(const std::optional<QString> &campo)
{
    if (!campo)
        return 0;
    const QString t = campo->trimmed();
    return esNumero(t) ? valNumero(t) : 0;
}

QString primerCampo(const QString &linea)
{
    const qsizetype coma = linea.indexOf(u',');
    return coma < 0 ? linea : linea.left(coma);
}

} // namespace

// CT000123.txt gives 000123: the number ends at the first dot. A name that does not start with CT,
// in either letter case, gives an empty number.
QString NumeroRemisionControl(const QString &ruta)
{
    const QString nombre = nombreDe(ruta);
    if (!nombre.startsWith(QStringLiteral("CT"), Qt::CaseInsensitive))
        return {};
    const qsizetype punto = nombre.indexOf(u'.');
    return punto < 0 ? nombre.mid(2) : nombre.mid(2, punto - 2);
}

DatosMedio TomaDatosRIPS(const QString &rutaControl)
{
    DatosMedio d;
    d.numeroRemision = NumeroRemisionControl(rutaControl);
    LectorLineas control;
    QString codigoAF;
    if (control.abrir(rutaControl)) {
        QString linea;
        while (control.siguiente(linea)) {
            // A damaged or foreign line tells nothing of the submission.
            if (!rechazoLineaControl(linea, control.cortada()).isEmpty())
                continue;
            // When several lines carry a valid date or an AF code, the last one wins; an invalid
            // date keeps the earlier one.
            const QDate f = fechaDe(campo(linea, 2));
            if (f.isValid())
                d.fechaRemision = f;
            const QString codigo = campo(linea, 3);
            if (codigo.left(2).toUpper() == u"AF")
                codigoAF = codigo;
        }
    }
    const QString carpeta = carpetaDe(rutaControl);
    d.rutaFacturas = carpeta + codigoAF + QStringLiteral(".txt");
    // The code is text from the control file and becomes part of a file name, so it is validated
    // before the folder is searched.
    const QString encontrada =
        codigoArchivoValido(codigoAF) ? buscarArchivoDatos(carpeta, codigoAF + QStringLiteral(".txt")) : QString();
    LectorLineas facturas;
    if (encontrada.isEmpty() || !facturas.abrir(encontrada)) {
        d.mensaje = QStringLiteral("Archivo De Facturas «") + d.rutaFacturas + QStringLiteral("» No Encontrado");
        return d;
    }
    d.rutaFacturas = encontrada;
    QString linea;
    // Only the first invoice line sets the period: 15 March 2024 in field 7 gives 1 March 2024.
    if (facturas.siguiente(linea)) {
        const QDate inicio = fechaDe(campo(linea, 7));
        if (inicio.isValid())
            d.periodo = QDate(inicio.year(), inicio.month(), 1);
    }
    return d;
}

// Returns the line with its provider code replaced by a registered one, or unchanged when the code
// is already registered or no replacement is found. The steps after the length test cut the code
// by position, so they need exactly 12 characters.
QString LineInputIn(const Database &db, const QString &linea)
{
    const QString c = primerCampo(linea);
    if (db.escalar(QStringLiteral("SELECT Cod_Institucion FROM Institucion WHERE Cod_Institucion = ?"), {c},
                   "código del prestador")
            .isValid())
        return linea;
    if (c.size() != 12)
        return linea;
    if (c.mid(10, 2) == u"01") {
        // A code ending in 01 is tried as a former code and replaced whole; of several matches the
        // first in Cod_Institucion order is taken.
        const QVariant actual =
            db.escalar(db.dialecto().limitar(QStringLiteral("SELECT Cod_Institucion FROM Institucion WHERE "
                                                            "Cod_Institucion_Ant = ? ORDER BY Cod_Institucion"),
                                             1),
                       {c}, "código anterior del prestador");
        return actual.isValid() ? actual.toString().trimmed() + linea.mid(c.size()) : linea;
    }
    // For another site the main one is sought by characters 6 to 12 and the first two:
    // 050010123405 looks for 0123401 or 0123400 under 05, and the descending order prefers 01. If
    // 051110123401 is found, its first ten characters replace the line's and the site stays:
    // 051110123405.
    const Dialect &d = db.dialecto();
    const QString sitio = d.subcadena(QStringLiteral("Cod_Institucion"), QStringLiteral("6"), QStringLiteral("7"));
    const QVariant principal = db.escalar(
        d.limitar(QStringLiteral("SELECT Cod_Institucion FROM Institucion WHERE (") + sitio + QStringLiteral(" = ? OR ") +
                      sitio + QStringLiteral(" = ?) AND ") +
                      d.subcadena(QStringLiteral("Cod_Institucion"), QStringLiteral("1"), QStringLiteral("2")) +
                      QStringLiteral(" = ? ORDER BY ") + sitio + QStringLiteral(" DESC, Cod_Institucion"),
                  1),
        {QString(c.mid(5, 5) + QStringLiteral("01")), QString(c.mid(5, 5) + QStringLiteral("00")), c.left(2)},
        "sede principal del prestador");
    // No main site: the line stays, and its code reads as another institution's.
    if (!principal.isValid())
        return linea;
    return principal.toString().trimmed().left(10) + linea.mid(10);
}

ResultadoPrevalidacion Prevalidar(const Database &db, const QString &rutaControl, const QString &codInstitucion,
                                  const QString &claveTablas, const AvancePrevalidacion &avance)
{
    ResultadoPrevalidacion r;
    const QString elegido = codInstitucion.trimmed();
    LectorLineas control;
    if (!control.abrir(rutaControl)) {
        // Returns before the transaction starts, so the work tables keep what they had.
        r.filas.append({{}, {}, {}, {}, QStringLiteral("No se puede leer el archivo de control: ") + control.error(), {}});
        return r;
    }
    QString linea;
    while (control.siguiente(linea)) {
        FilaArchivo f;
        if (!control.cortada() && !linea.contains(u',')) {
            f.observaciones = QStringLiteral("Línea de control sin campos: ") + linea.trimmed();
            r.filas.append(f);
            continue;
        }
        // A damaged or foreign line names no data file: its row says why.
        if (const QString rechazo = rechazoLineaControl(linea, control.cortada()); !rechazo.isEmpty()) {
            f.observaciones = rechazo;
            r.filas.append(f);
            continue;
        }
        const QString leida = LineInputIn(db, linea);
        LectorCampos l(leida);
        const QString prestador = l.LeerCampo();
        f.codPrestador = prestador;
        // With 050010123401 chosen, 0500101234 reads as a code error and other codes as a
        // different institution. Neither remark keeps the file from being processed.
        if (prestador != elegido)
            f.observaciones = prestador == elegido.left(10) ? QStringLiteral("Error en Codigo. ")
                                                             : QStringLiteral("IPS Diferente. ");
        f.fechaRemision = l.LeerCampo();
        f.codArchivo = l.LeerCampo();
        // The count runs to the end of the line when no comma follows.
        const qsizetype inicio = l.FinCampo();
        const qsizetype coma = leida.indexOf(u',', inicio);
        f.declarados = (coma < 0 ? leida.mid(inicio) : leida.mid(inicio, coma - inicio)).trimmed();
        r.filas.append(f);
    }
    if (!control.error().isEmpty())
        r.filas.append({{}, {}, {}, {}, QStringLiteral("Error al leer el archivo de control: ") + control.error(), {}});

    // Rejected lines give an empty code here, so positions in this list match the index passed to
    // avance.archivo.
    if (avance.archivos) {
        QStringList codigos;
        for (const FilaArchivo &f : std::as_const(r.filas))
            codigos << f.codArchivo;
        avance.archivos(codigos);
    }
    const QString carpeta = carpetaDe(rutaControl);
    // Preparing the tables and inserting every file share one transaction, confirmed after the
    // last file; a file that is not found does not stop it.
    Transaccion t(db, "tablas de control de la recepción");
    EscritorTablasControl tablas(db, claveTablas);
    tablas.IniciaTablasConsolidado();
    for (int i = 0; i < r.filas.size(); ++i) {
        FilaArchivo &f = r.filas[i];
        if (f.codArchivo.isEmpty())
            continue;
        const QString nombre = f.codArchivo + QStringLiteral(".txt");
        const QString ruta = codigoArchivoValido(f.codArchivo) ? buscarArchivoDatos(carpeta, nombre) : QString();
        LectorLineas datos;
        if (ruta.isEmpty() || !datos.abrir(ruta)) {
            // Replaces any remark about the provider, while the later remarks are appended to it.
            f.observaciones = QStringLiteral("Archivo No Encontrado");
            continue;
        }
        // -1 tells the progress callback that the declared count is not a number.
        const qint64 declarados = esNumero(f.declarados) ? qint64(valNumero(f.declarados)) : -1;
        if (avance.archivo)
            avance.archivo(i, declarados);
        // The type is the file name's as the control file writes it, letter
        // case included.
        const QString tipo = f.codArchivo.left(2);
        const bool facturas = tipo == u"AF";
        qint64 k = 0;
        while (datos.siguiente(linea)) {
            // Empty lines are neither stored nor counted.
            if (linea.isEmpty())
                continue;
            if (facturas) {
                const CamposFactura c = camposFactura(linea);
                // First and last follow the order of the lines, not the invoice numbers, and run
                // on across several AF files.
                if (c.campo5) {
                    if (r.primeraFactura.isEmpty())
                        r.primeraFactura = *c.campo5;
                    r.ultimaFactura = *c.campo5;
                }
                r.valorCopago += importe(c.campo14);
                r.valorFacturado += importe(c.campo15) + importe(c.campo16);
                r.valorNeto += importe(c.campo17);
            }
            tablas.InsertaValoresControl(tipo, linea);
            ++k;
            // The closing call after the loop reports the final count, so a file of 2000 lines
            // reports 1000, 2000 and 2000 again.
            if (avance.registros && k % 1000 == 0)
                avance.registros(k);
        }
        if (!datos.error().isEmpty()) {
            f.observaciones += QStringLiteral("Error al leer el archivo: ") + datos.error() + QStringLiteral(". ");
        }
        if (avance.registros)
            avance.registros(k);
        f.registros = QString::number(k);
        const bool coinciden = esNumero(f.declarados) && valNumero(f.declarados) == double(k);
        f.observaciones += coinciden ? QStringLiteral("Registros Coinciden") : QStringLiteral("Registros No Coinciden");
    }
    t.confirmar();
    tablas.analizar();
    // Until here valorFacturado holds just fields 15 and 16. With 200 and 300 there, a copayment
    // of 1000 and a net of 8500, it goes from 500 to 10000.
    r.valorFacturado += r.valorNeto + r.valorCopago;
    return r;
}

} // namespace norvane
