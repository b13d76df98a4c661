/*
 * Prepares, finishes and stores the rejection grid of a single control file. IniciarGrillaRech
 * clears the grid and the stored rows, AjustarGrilla settles the last rows, and RegistraRechazos
 * inserts the grid as it then stands. The adjustment has to come first, or the trailing empty row
 * is stored as well. Without a database the SQL is passed over and only the grid is handled.
 */
#include "load/control/GrillasCargue.h"

#include "common/MonitorProceso.h"
#include "common/Utilidades.h"
#include "db/SqlQuery.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasTexto.h"

#include <cmath>

namespace norvane {

void IniciarGrillaRech(LoadContext &ctx, GrillaRechazos &control)
{
    control.limpiar();
    BorrarRechazos(ctx);
}

void AjustarGrilla(GrillaRechazos &control)
{
    const int filas = control.filas();
    // Row 0 is the header, so two rows with an empty cause mean that nothing was rejected.
    if (filas == 2 && control.celda(1, 1).isEmpty())
        control.fijarCelda(1, 1, QStringLiteral("No han sido rechazados registros en el cargue"));
    if (filas == control.tope())
        control.fijarCelda(filas - 1, 1, QStringLiteral("Existen demasiados errores en el archivo importado"));
    if (filas > 2 && filas < control.tope() && control.celda(filas - 1, 1).isEmpty())
        control.quitarUltimaFila();
}

void RegistraRechazos(LoadContext &ctx, const GrillaRechazos &control)
{
    if (!ctx.db)
        return;
    ctx.mostrarEstado(QStringLiteral("Registrando Rechazos..."));
    SqlQuery q(*ctx.db,
               QStringLiteral("INSERT INTO Rpt_Rechazos (Cod_Usuario_Rpt, Cod_Reporte, Cod_Municipio, Tipo_Registro, "
                              "Causa_Rechazo, Num_Linea, Tipo_Rechazo, Col0, Col1, Col2, Col3) VALUES (?, ?, '00000', "
                              "0, ?, ?, 'RE', ?, ?, ?, ?)"),
               "rechazos del archivo de control");
    double anterior = 0;
    int repetido = 1;
    for (int k = 1; k < control.filas(); ++k) {
        const double v = valNumero(control.celda(k, 0));
        double linea = v;
        if (v == anterior) {
            linea = anterior + repetido / 100.0;
            ++repetido;
        } else {
            repetido = 1;
        }
        anterior = std::round(v);
        q.bind(ctx.parametros.CodUsuarioActual)
            .bind(codigoReporte(TipoArchivo::CT))
            .bind(DepurarTexto(control.celda(k, 1).left(100), u'\''))
            .bind(linea);
        // Cells 2 to 5 fill Col0 to Col3.
        for (int c = 2; c < 6; ++c)
            q.bind(DepurarTexto(control.celda(k, c).left(20), u'\''));
        q.exec();
    }
    ctx.mostrarEstado(QStringLiteral("Listo"));
}

void BorrarRechazos(LoadContext &ctx)
{
    if (ctx.db)
        ctx.db->ejecutar(QStringLiteral("DELETE FROM Rpt_Rechazos WHERE Cod_Usuario_Rpt = ?"),
                         {ctx.parametros.CodUsuarioActual}, "rechazos del operador");
}

} // namespace norvane
