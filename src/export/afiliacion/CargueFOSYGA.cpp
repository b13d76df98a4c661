/*
 * Writes, for each selected entity, the sum of its contribution bases and one percent of it, then
 * a total over the whole list. The two sums are queries of their own, run again for each row while
 * the selection is still open, so this writer needs a selection whose rows outlast other
 * statements. Headers, blank lines and totals go out uncounted, so only entity lines raise the
 * exported counter.
 */
#include "export/FormasCampo.h"
#include "export/afiliacion/CargueExportacion.h"
#include "export/afiliacion/Escritores.h"

#include "db/SqlQuery.h"

namespace norvane::afiliacion {

void CargueFOSYGA(EstadoExportacion &e)
{
    SqlQuery dependientes(e.db,
                          QStringLiteral("Select Sum(D.Ingreso_Base_Cot) from Contributivo C, Contributivo_Dependiente D "
                                         "where C.Codigo_EPS=? and D.Consecutivo_Contributivo=C.Consecutivo_Contributivo"),
                          "bases de cotización de dependientes");
    SqlQuery independientes(
        e.db,
        QStringLiteral("Select Sum(I.Valor_Base_Cotizacion) from Contributivo C, Contributivo_Independiente I "
                       "where C.Codigo_EPS=? and I.Consecutivo_Contributivo=C.Consecutivo_Contributivo"),
        "bases de cotización de independientes");
    // A sum over no rows is Null and adds nothing; a failing sum stops the
    // run (DbError) rather than add a stale value.
    auto suma = [](SqlQuery &q, const QVariant &eps) {
        q.bind(eps).exec();
        const double s = q.next() && !q.value(0).isNull() ? q.value(0).toDouble() : 0.0;
        q.terminar();
        return s;
    };

    e.escribirSinContar(QStringLiteral("Código EPS, Nombre EPS, IBC, 1% FOSYGA"));
    e.escribirSinContar(QString());
    double total = 0;
    while (!e.seleccion.fin()) {
        const QVariant cod = e.seleccion.valor(QStringLiteral("Cod_EAS"));
        const QString nombre = e.seleccion.valor(QStringLiteral("Nombre_EAS")).toString();
        // Bases of 1000 and 500 give 1500 and a percentage of 15; an entity without contributions
        // still gets its line, with a base of 0.
        const double base = suma(dependientes, cod) + suma(independientes, cod);
        e.contarLeido();
        e.escribir(cod.toString() + u',' + nombre + u',' + NumeroPlano(base) + u',' + NumeroPlano(base / 100));
        total += base;
        e.seleccion.siguiente();
        e.avanzar();
    }
    e.escribirSinContar(QString());
    e.escribirSinContar(QStringLiteral("TOTAL:"));
    e.escribirSinContar(QStringLiteral("IBC, 1% FOSYGA"));
    // The percentage is taken from the summed base, not by adding the amounts printed above.
    e.escribirSinContar(NumeroPlano(total) + u',' + NumeroPlano(total / 100));
}

} // namespace norvane::afiliacion
