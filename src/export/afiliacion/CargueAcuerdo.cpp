/*
 * Writes one semicolon-separated line for each agreement row of e.seleccion: its own fields, the
 * two dates that PeriodoContratacion reads out of the period text, a group of population figures
 * per population type, and the funding entries by origin. The three auxiliary queries are created
 * once and run again for each row with the agreement and municipality as keys where they need
 * them. The population part has a fixed shape, but the funding part grows with the rows found, so
 * lines can differ in length.
 */
#include "export/afiliacion/CargueExportacion.h"
#include "export/afiliacion/Escritores.h"

#include "common/Utilidades.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "export/CamposFijos.h"
#include "export/FormasCampo.h"

namespace norvane::afiliacion {

namespace {

QString dosDigitos(const QString &dia)
{
    // Pads "1" to "01"; longer text is not cut.
    return dia.trimmed().rightJustified(2, u'0');
}

} // namespace

// Walks the text with p as the start of the next word and b as its end, and returns nullopt as
// soon as a piece is missing. "(Abril 1 a Marzo 31)" with 2024 starts on day 01 of April 2024 and
// ends on day 31 of March 2025, because 3 is not greater than 4. January to December stays within
// the one year, while equal months also move the end to the next.
std::optional<std::pair<QString, QString>> PeriodoContratacion(const QString &periodo, int anio)
{
    // "(Abril 1 a Marzo 31)": a month word and a day, then after an "a" the
    // second month word and its day.
    qsizetype p = periodo.indexOf(u'(') + 1;
    // Without an opening bracket indexOf gives -1, so p is 0 and reading starts at the beginning
    // of the text.
    qsizetype b = periodo.indexOf(u' ', p);
    if (b < 0)
        return std::nullopt;
    const QString mesInicio = NumeroMes(periodo.mid(p, b - p));
    p = b + 1;
    b = periodo.indexOf(u' ', p);
    if (b < 0)
        return std::nullopt;
    const QString diaInicio = periodo.mid(p, b - p);
    // The search starts at the day, past the first month, so the A of "Abril" is not taken for the
    // separator. Upper case lets either "a" or "A" match.
    const qsizetype a = periodo.toUpper().indexOf(u'A', p);
    if (a < 0)
        return std::nullopt;
    // Skips the letter and the blank after it.
    p = a + 2;
    b = periodo.indexOf(u' ', p);
    if (b < 0)
        return std::nullopt;
    const QString mesFin = NumeroMes(periodo.mid(p, b - p));
    p = b + 1;
    const qsizetype cierre = periodo.indexOf(u')', p);
    // Without a closing bracket the length of -1 takes the rest of the text as the day.
    const QString diaFin = periodo.mid(p, cierre < 0 ? -1 : cierre - p);
    bool ok1 = false, ok2 = false;
    // Only the flags matter here; the dates are built from the day's text. An empty month from
    // NumeroMes is rejected together with a day that is no number.
    diaInicio.trimmed().toInt(&ok1);
    diaFin.trimmed().toInt(&ok2);
    if (mesInicio.isEmpty() || mesFin.isEmpty() || !ok1 || !ok2)
        return std::nullopt;
    // An end month not after the start month falls in the next year.
    const int anioFin = mesFin.toInt() > mesInicio.toInt() ? anio : anio + 1;
    return std::pair{dosDigitos(diaInicio) + u'/' + mesInicio + u'/' + QString::number(anio),
                     dosDigitos(diaFin) + u'/' + mesFin + u'/' + QString::number(anioFin)};
}

void CargueAcuerdo(EstadoExportacion &e)
{
    const Dialect &d = e.db.dialecto();
    SqlQuery tipos(e.db, QStringLiteral("Select Cod_Tipo_Poblacion from Tipo_Poblacion order by Cod_Tipo_Poblacion"),
                   "tipos de población");
    SqlQuery poblacion(e.db,
                       QStringLiteral("Select Num_Afiliados, Priorizar, Embarazadas From Poblacion_Acuerdo where "
                                      "Num_Acuerdo=? and Cod_Municipio=? and Cod_Poblacion=?"),
                       "población del acuerdo");
    SqlQuery financiacion(e.db,
                          QStringLiteral("select Cod_Tipo_Recurso, Valor_Financiacion From Financiacion_Acuerdo where "
                                         "Num_Acuerdo=? and Cod_Municipio=? and Tipo_Origen=? order by Cod_Tipo_Recurso"),
                          "financiación del acuerdo");
    auto valor = [&e](const char *c) { return e.seleccion.valor(QLatin1String(c)); };
    auto plano = [](const QVariant &v) { return FormatoCampos::comoTexto(v); };

    while (!e.seleccion.fin()) {
        e.contarLeido();
        // Kept as read because they are also bound to the lookups below; plano is applied only for
        // output.
        const QVariant acuerdo = valor("Num_Acuerdo");
        const QVariant municipio = valor("Cod_Municipio");
        QStringList l{plano(acuerdo), plano(municipio), FechaDiaMesAnio(d.leerFecha(valor("Fecha_Acuerdo"))),
                      plano(valor("Tipo_Acuerdo")), plano(valor("Origen_Acuerdo"))};
        const QString periodo = plano(valor("Periodo_Contratacion"));
        const auto fechas = PeriodoContratacion(periodo, valor("Ano_Periodo").toInt());
        if (fechas) {
            l << fechas->first << fechas->second;
        } else {
            // Two empty fields hold the place of the dates, so the later columns do not shift.
            l << QString() << QString();
            e.monitor.lineaPaso(QStringLiteral("   Acuerdo %1: período de contratación '%2' no legible; fechas en blanco")
                                    .arg(plano(acuerdo), periodo));
        }
        l << plano(valor("Duracion")) << plano(valor("Priorizar")) << plano(valor("Valor_UPC"));

        // The codes are collected and tipos is ended before poblacion runs, so these two queries
        // are not open together.
        QVariantList codigos;
        tipos.exec();
        while (tipos.next())
            codigos << tipos.value(0);
        tipos.terminar();
        for (const QVariant &tipo : codigos) {
            poblacion.bind(acuerdo).bind(municipio).bind(tipo).exec();
            // A type with no row still takes three fields. As tipos is ordered by code, the same
            // type falls in the same position on each line.
            if (poblacion.next())
                l << plano(poblacion.value(0)) << plano(poblacion.value(1)) << plano(poblacion.value(2));
            else
                l << QString() << QString() << QString();
            poblacion.terminar();
        }
        // An origin without rows adds nothing. A row of origin 1 with resource 7 adds 1, 007 and
        // its value; origin 5 adds Cod_CCF as a fourth field.
        for (int origen = 0; origen <= 5; ++origen) {
            financiacion.bind(acuerdo).bind(municipio).bind(origen).exec();
            while (financiacion.next()) {
                bool ok = false;
                // A resource code that is not a number goes out as its own text, without padding.
                const qint64 recurso = financiacion.value(0).toString().trimmed().toLongLong(&ok);
                l << QString::number(origen) << (ok ? CerosIzquierda(recurso, 3) : plano(financiacion.value(0)))
                  << plano(financiacion.value(1));
                if (origen == 5)
                    l << plano(valor("Cod_CCF"));
            }
            financiacion.terminar();
        }
        e.escribir(l.join(u';'));
        // Moves on only after the line is written, since valor reads the current row up to the
        // last funding entry.
        e.seleccion.siguiente();
        e.avanzar();
    }
}

} // namespace norvane::afiliacion
