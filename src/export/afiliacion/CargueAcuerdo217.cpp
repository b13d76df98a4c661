/*
 * Exports the alarm events of the month that holds criterios.fechaInicial, then writes a control
 * file with the number of lines. Two passes share one path: each fills the table Temporal with
 * events grouped by affiliate and code, and kUnion joins it to the affiliate's data and to
 * Fallecidos. Fallecidos must therefore exist before the first pass, and Temporal is rebuilt for
 * each. The counter runs across both passes and ends up in the control record.
 */
#include "export/FormasCampo.h"
#include "export/afiliacion/CargueExportacion.h"
#include "export/afiliacion/Escritores.h"

#include "db/Database.h"
#include "db/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace norvane::afiliacion {

namespace {

// kUnion spells this table name out in its text, as it does for Fallecidos, so a change here must
// be made there too.
const QString kTemporal = QStringLiteral("Temporal");

// The events under alarm of one month, per affiliate and event code: pass 1
// the medicines, pass 2 the procedures. The month applies to the load date.
QString sentenciaPasada(int pasada)
{
    // Both statements return the same five columns under the same names, because kUnion reads
    // either result. Here the units are added up, and the diagnosis column is only a filler.
    if (pasada == 1)
        return QStringLiteral(
            "SELECT C.Consecutivo_Contributivo, M.Cod_Medicamento as Cod_Evento, sum(M.Num_Unidades) as Num_Total, "
            "sum(M.Valor_Total) as Valor_Total, '' as Cod_Dx_Principal "
            "FROM Contributivo C, Tipo_Alarma_Med A, Rips_Medicamentos M "
            "Where A.Cod_Medicamento = M.Cod_Medicamento "
            "AND M.Tipo_Documento = C.Tipo_Documento AND M.Num_Documento = C.Num_Documento "
            "AND M.Fecha_Sistema >= ? AND M.Fecha_Sistema < ? "
            "GROUP BY C.Consecutivo_Contributivo, M.Cod_Medicamento");
    // Each procedure row counts as one, so three rows of one code for one affiliate give a single
    // line with a total of 3. Max picks one diagnosis for the group, which keeps different
    // diagnoses from splitting it.
    return QStringLiteral(
        "SELECT C.Consecutivo_Contributivo, P.Cod_Procedimiento as Cod_Evento, count(1) as Num_Total, "
        "sum(P.Valor_Procedimiento) as Valor_Total, Max(P.Cod_Dx_Principal) as Cod_Dx_Principal "
        "FROM Contributivo C, Tipo_Alarma A, Rips_Procedimiento P "
        "Where A.Cod_CUPS = P.Cod_Procedimiento "
        "AND P.Tipo_Documento = C.Tipo_Documento AND P.Num_Documento = C.Num_Documento "
        "AND P.Fecha_Sistema >= ? AND P.Fecha_Sistema < ? "
        "GROUP BY C.Consecutivo_Contributivo, P.Cod_Procedimiento");
}

// The documents with an emergency or hospitalisation that ended in death
// (exit state 2), of any date: one look-up table for the whole run.
const QString kFallecidos = QStringLiteral("Fallecidos");
// UNION drops repeated documents, so someone found in both tables appears once and the join in
// kUnion does not double the event lines.
const QString kSelectFallecidos = QStringLiteral(
    "SELECT Tipo_Documento, Num_Documento FROM Rips_Urgencia WHERE Estado_Salida = 2 "
    "UNION SELECT Tipo_Documento, Num_Documento FROM Rips_Hospitalizacion WHERE Estado_Salida = 2");

// Documents compare as text ('0123' is not 123).
const QString kUnion = QStringLiteral(
    "SELECT T.Cod_Evento, T.Num_Total, T.Valor_Total, T.Cod_Dx_Principal, C.Tipo_Documento, C.Num_Documento, "
    "C.Primer_Apellido, C.Segundo_Apellido, C.Primer_Nombre, C.Segundo_Nombre, C.Fecha_Nac, C.Tipo_Sexo, "
    "C.Cod_Municipio, C.Fecha_Afiliacion_SGSSS, C.Fecha_Afiliacion_EPS, C.Codigo_EPS, "
    "CASE WHEN F.Num_Documento IS NULL THEN 'V' ELSE 'M' END AS Estado_Vital "
    "FROM Temporal T INNER JOIN Contributivo C ON C.Consecutivo_Contributivo = T.Consecutivo_Contributivo "
    "LEFT JOIN Fallecidos F ON F.Tipo_Documento = C.Tipo_Documento AND F.Num_Documento = C.Num_Documento "
    "ORDER BY C.Consecutivo_Contributivo, T.Cod_Evento");

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Returns years and months run together, or empty text if either date is invalid. From 30 November
// 2020 to 1 February 2024 there are 39 boundaries, which gives 3 years and 3 months: 0303.
QString TiempoEnSistema(const QDate &afiliacion, const QDate &hoy)
{
    if (!afiliacion.isValid() || !hoy.isValid())
        return {};
    // Calendar-month boundaries crossed; the days do not count.
    const int m = (hoy.year() * 12 + hoy.month()) - (afiliacion.year() * 12 + afiliacion.month());
    // Rounds down for negative spans too, where plain division would round towards zero. With m =
    // -1 this gives -1 years and 11 months, so the months stay between 0 and 11.
    const int anios = m >= 0 ? m / 12 : -((-m + 11) / 12);
    const int meses = m - 12 * anios;
    return CerosIzquierda(anios, 2) + CerosIzquierda(meses, 2);
}

QString NombreControlAcuerdo217(const QString &codEntidad, const QDate &hoy)
{
    // An entity code of 1234 becomes 001234; the date follows without separators.
    return QStringLiteral("AC217") + CerosIzquierda(codEntidad.trimmed().toLongLong(), 6) +
           FechaDiaMesAnio(hoy, u"") + QStringLiteral("01.txt");
}

void CargueAcuerdo217(EstadoExportacion &e)
{
    const Database &db = e.db;
    const Dialect &d = db.dialecto();
    const QDate mes = e.criterios.fechaInicial;
    const QDate desde(mes.year(), mes.month(), 1);
    // The upper limit is excluded, so the whole last day is covered whatever its time. 15 December
    // 2023 gives 1 December 2023 up to, but not including, 1 January 2024.
    const QVariantList periodo{d.valorFechaHora(desde.startOfDay()), d.valorFechaHora(desde.addMonths(1).startOfDay())};

    // A vital state that cannot be read stops the export (no guessed state).
    db.ejecutar(d.borrarTablaSiExiste(kFallecidos), {}, "estado vital");
    d.ejecutarCrearTablaComo(db, kFallecidos, kSelectFallecidos, {}, true);
    // Covers the two columns by which kUnion looks up each affiliate in both passes.
    db.ejecutar(QStringLiteral("CREATE INDEX IX_Fallecidos ON Fallecidos (Tipo_Documento, Num_Documento)"), {},
                "estado vital");

    qint64 escritas = 0;
    for (int pasada = 1; pasada <= 2; ++pasada) {
        db.ejecutar(d.borrarTablaSiExiste(kTemporal), {}, "tabla Temporal");
        d.ejecutarCrearTablaComo(db, kTemporal, sentenciaPasada(pasada), periodo, true);
        // Local to the pass, so the query is gone before the next pass drops the table it reads.
        SqlQuery q(db, kUnion, "notificación Acuerdo 217");
        q.exec();
        while (q.next()) {
            e.contarLeido();
            // Values are taken by their position in the select list of kUnion, so a column added
            // or moved there changes these numbers.
            const QVariant tipoDoc = q.value(4);
            const QVariant numDoc = q.value(5);
            const QString municipio = texto(q.value(12));
            // The order here is the order of the file. The pass number is itself a field: 1 marks
            // a medicine and 2 a procedure.
            const QStringList campos{
                texto(tipoDoc).toUpper(),
                texto(numDoc),
                texto(q.value(6)).toUpper(),
                texto(q.value(7)).toUpper(),
                texto(q.value(8)).toUpper(),
                texto(q.value(9)).toUpper(),
                FechaDiaMesAnio(d.leerFecha(q.value(10))),
                texto(q.value(11)).toUpper(),
                municipio.left(2),
                municipio.mid(2, 3),
                TiempoEnSistema(d.leerFecha(q.value(13)), e.entorno.hoy),
                FechaDiaMesAnio(d.leerFecha(q.value(14))),
                texto(q.value(3)),
                QString::number(pasada),
                texto(q.value(0)),
                NumeroPlano(q.value(1)),
                NumeroPlano(q.value(2)),
                texto(q.value(16)),
                texto(q.value(15)),
            };
            // Only lines that escribir reports as written are counted, so the control total can be
            // lower than the rows read.
            if (e.escribir(campos.join(u',')))
                ++escritas;
            e.avanzar();
        }
    }

    const QString carpeta = QFileInfo(e.ruta).absolutePath();
    const QString control = QDir(carpeta).filePath(NombreControlAcuerdo217(e.entorno.codEntidad, e.entorno.hoy));
    e.monitor.lineaPaso(QStringLiteral("Guardando archivo de control:"));
    e.monitor.lineaPaso(QDir::toNativeSeparators(control));
    // Entity 1234, March 2024 and 57 lines give 001234,03/2024,000057,01.
    const QString registro = CerosIzquierda(e.entorno.codEntidad.trimmed().toLongLong(), 6) + u',' +
                             QStringLiteral("%1/%2").arg(mes.month(), 2, 10, QChar(u'0')).arg(mes.year()) + u',' +
                             CerosIzquierda(escritas, 6) + QStringLiteral(",01");
    // The checks stop at the first failure, and closing is checked as well because buffered data
    // may fail only then. Any failure ends the export with the file's own error.
    ArchivoExportacion archivo;
    // The recipient has always received the control record twice.
    if (!archivo.abrir(control) || !archivo.escribirLinea(registro) || !archivo.escribirLinea(registro) ||
        !archivo.cerrar())
        throw ErrorExportacion(archivo.error());
}

} // namespace norvane::afiliacion
