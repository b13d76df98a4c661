/*
 * Stores the rejections of the control file in Rpt_Rechazos, deletes an operator's rows there, and
 * prepares what a printed listing needs: template, title and selection formula. Operator code and
 * report code tie the two sides together: RegistraRechazos writes them into its rows, and
 * ImprimeRechazos selects by them. The report code comes from codigoReporte() both when the
 * control file's rows are written and when listadoRechazos describes their listing, so the two
 * agree. The copy runs in one TransaccionArchivo, with each grid row as a record of its own.
 */
#include "load/storage/ListadoRechazos.h"

#include "common/MonitorProceso.h"
#include "common/Utilidades.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasTexto.h"
#include "load/storage/TransaccionArchivo.h"
#include "load/storage/ValoresAlmacen.h"

#include <cmath>

namespace norvane {

// A value outside the cases gives an empty listing with report code 0. Titles are read as UTF-8
// because several carry accents; the template names are plain ASCII.
ListadoRechazos listadoRechazos(TipoArchivo tipo)
{
    const int codigo = codigoReporte(tipo);
    auto l = [codigo](const char *plantilla, const char *titulo) {
        return ListadoRechazos{codigo, QString::fromLatin1(plantilla), QString::fromUtf8(titulo)};
    };
    switch (tipo) {
    case TipoArchivo::CT: return l("RechazosCtrl.rpt", "Listado de Rechazos Archivo de Control");
    case TipoArchivo::AF: return l("RechazosAF.rpt", "Listado de Rechazos Servicios Facturados");
    case TipoArchivo::AD: return l("RechazosAD.rpt", "Listado de Rechazos Archivo Descripción");
    case TipoArchivo::US: return l("RechazosUS.rpt", "Listado de Rechazos Usuario");
    case TipoArchivo::AC: return l("RechazosAC.rpt", "Listado de Rechazos Consulta");
    case TipoArchivo::AP: return l("RechazosAP.rpt", "Listado de Rechazos Procedimientos");
    case TipoArchivo::AU: return l("RechazosAU.rpt", "Listado de Rechazos Urgencias");
    case TipoArchivo::AH: return l("RechazosAH.rpt", "Listado de Rechazos Hospitalización");
    case TipoArchivo::AN: return l("RechazosAN.rpt", "Listado de Rechazos Recién Nacidos");
    case TipoArchivo::AM: return l("RechazosAM.rpt", "Listado de Rechazos Medicamentos");
    case TipoArchivo::AT: return l("RechazosAT.rpt", "Listado de Rechazos Otros Servicios");
    }
    return {};
}

void ImprimeRechazos(ImpresionRechazos &impresion, int TipoReporte, const QString &CodReporte,
                     const QString &operador)
{
    // An existing title means the listing was already chosen, so template and title stay as they
    // are and TipoReporte has no effect. As `impresion` lives on between prints, a title set once
    // also holds for the next call.
    if (impresion.TituloReporte.isEmpty()) {
        if (TipoReporte == 1) {
            impresion.ReporteRechazos = QStringLiteral("RechazosImportacion.rpt");
            impresion.TituloReporte = QStringLiteral("Listado de Rechazos en Importación");
        } else {
            impresion.ReporteRechazos = QStringLiteral("noactualizados.rpt");
            impresion.TituloReporte = QStringLiteral("Listado de Registros No Actualizados en Importación");
        }
    }
    // The report code is a number of the program; the operator code goes in
    // as a text of the formula.
    QString codigo = operador;
    codigo.replace(u'\'', QLatin1String("''"));
    // The code passes through a number, so " 2103160 " enters the formula as 2103160 and a text
    // that is no number as 0.
    impresion.SeleccionReporte = QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = ")
                                 + QString::number(CodReporte.trimmed().toLongLong())
                                 + QStringLiteral(" And {Rpt_Rechazos.Cod_Usuario_Rpt} = '") + codigo + u'\'';
}

void BorrarRechazos(const Database &db, const QString &operador)
{
    // LTRIM works on the stored code only; an operator code passed with leading blanks would match
    // no row.
    db.ejecutar(QStringLiteral("DELETE FROM Rpt_Rechazos WHERE LTRIM(Cod_Usuario_Rpt) = ?"), {operador},
                "borrado de rechazos");
}

int RegistraRechazos(LoadContext &ctx, const GrillaRechazos &control)
{
    // Without a database nothing is copied and the status panel stays untouched.
    if (!ctx.db)
        return 0;
    const Database &db = *ctx.db;
    ctx.mostrarEstado(QStringLiteral("Registrando Rechazos..."));

    // The fields of the control-file line: Col0 onward, at most Col9.
    const int ultima = qMin(control.columnas() - 1, 11);
    QString columnas, marcas;
    // Grid columns 0 and 1 are the line number and the message, so column c goes to Col(c - 2): a
    // grid of 6 columns gives ultima = 5 and fills Col0 to Col3. The loop that binds the fields
    // must run over the same range as this one, or markers and values no longer match.
    for (int c = 2; c <= ultima; ++c) {
        columnas += QStringLiteral(", Col") + QString::number(c - 2);
        marcas += QStringLiteral(", ?");
    }
    SqlQuery q(db,
               QStringLiteral("INSERT INTO Rpt_Rechazos (Cod_Usuario_Rpt, Cod_Reporte, Cod_Municipio, Tipo_Registro, "
                              "Causa_Rechazo, Num_Linea, Tipo_Rechazo")
                   + columnas + QStringLiteral(") VALUES (?, ?, '00000', 0, ?, ?, 'RE'") + marcas + u')',
               "registro de rechazos");
    const int codigo = codigoReporte(TipoArchivo::CT);
    TransaccionArchivo tx(db, [&ctx](const QString &l) { ctx.monitor.lineaPaso(l + QStringLiteral(" (rechazos del archivo de control)")); });
    int escritas = 0;
    qint64 anterior = 0;
    int repeticion = 1;
    // Row 0 is the header. With no data rows the transaction is never opened and confirmar()
    // returns at once.
    for (int k = 1; k < control.filas(); ++k) {
        // Repeated rejections of one line: n, n.01, n.02 ...
        const double v = valNumero(control.celda(k, 0));
        QString numero;
        if (v == double(anterior)) {
            numero = QString::number(anterior) + u'.' + QStringLiteral("%1").arg(repeticion, 2, 10, QLatin1Char('0'));
            ++repeticion;
        } else {
            repeticion = 1;
            numero = textoNumero(v);
        }
        anterior = std::llround(v);

        tx.iniciarRegistro();
        try {
            q.bind(ctx.parametros.CodUsuarioActual)
                .bind(codigo)
                .bind(DepurarTexto(control.celda(k, 1).left(100), u'\''))
                .bind(numero.toDouble());
            for (int c = 2; c <= ultima; ++c)
                q.bind(DepurarTexto(control.celda(k, c).left(20), u'\''));
            q.exec();
            ++escritas;
        } catch (const DbError &e) {
            // The same prepared statement serves the next row, so the failed row's values are
            // dropped first; then its savepoint is rolled back, which leaves the earlier rows in
            // place.
            q.descartarEnlaces();
            tx.deshacerRegistro();
            ctx.monitor.lineaProceso(QStringLiteral("     Línea ") + numero + QStringLiteral(". ") + e.mensaje());
        }
        tx.terminarRegistro();
        ctx.mostrarEstado(QStringLiteral("Registrando Rechazos ") + QString::number(k) + QStringLiteral("..."));
    }
    // Without this commit the destructor of tx would roll back the rows written.
    tx.confirmar();
    ctx.mostrarEstado(QStringLiteral("Listo"));
    return escritas;
}

} // namespace norvane
