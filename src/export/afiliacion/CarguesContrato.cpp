/*
 * Turns selected contract rows into fixed-width lines. Five of the writers are just a table of
 * fields handed to EscribirFilasFijas, which runs the loop. The contract writer loops itself,
 * because each contract gives an E line followed by its D (funding) and F (payment) lines from two
 * further queries keyed on the current row. The tables are static, so they are built on the first
 * call and kept for later runs. Values are looked up by column name, so the names must match what
 * ArmarSeleccion selects for the kind.
 */
#include "export/afiliacion/EscritorFijo.h"
#include "export/afiliacion/Escritores.h"

#include "db/SqlQuery.h"

namespace norvane::afiliacion {

void CarguePolizaA(EstadoExportacion &e)
{
    // The widths add up to 68 characters. The statement of kind 70 names exactly these eight
    // columns, so a field added here must be added there too.
    static const QList<CampoFijo> campos{
        {QStringLiteral("Fecha_Corte_Poliza"), Forma::Fecha8, 8},
        {QStringLiteral("Cod_Municipio"), Forma::Derecha, 5},
        {QStringLiteral("Cod_ARS"), Forma::Izquierda, 11},
        {QStringLiteral("Num_Contrato"), Forma::Izquierda, 15},
        {QStringLiteral("Ano_Afiliacion"), Forma::Derecha, 5},
        {QStringLiteral("Pagos_Efectuados"), Forma::Derecha, 3, QStringLiteral("000")},
        {QStringLiteral("Pagos_Pendientes"), Forma::Derecha, 3, QStringLiteral("000")},
        {QStringLiteral("Saldo_Seguro"), Forma::Monto, 18},
    };
    EscribirFilasFijas(e, campos);
}

void CarguePyP(EstadoExportacion &e)
{
    // 38 characters. Kind 71 also selects its columns by name, the same six as here. Both
    // one-letter flags fall back to N when the value is missing.
    static const QList<CampoFijo> campos{
        {QStringLiteral("Cod_Municipio"), Forma::Derecha, 5},
        {QStringLiteral("Cod_ARS"), Forma::Izquierda, 11},
        {QStringLiteral("Num_Contrato"), Forma::Izquierda, 15},
        {QStringLiteral("Ano_Afiliacion"), Forma::Derecha, 5},
        {QStringLiteral("Informes_Pyp"), Forma::Izquierda, 1, QStringLiteral("N")},
        {QStringLiteral("Parametros_3997"), Forma::Izquierda, 1, QStringLiteral("N")},
    };
    EscribirFilasFijas(e, campos);
}

void CargueSeguimientoARS(EstadoExportacion &e)
{
    // 97 characters. Cod_Municipio uses Izquierda here but Derecha in the policy, PyP and transfer
    // tables.
    static const QList<CampoFijo> campos{
        {QStringLiteral("Cod_Municipio"), Forma::Izquierda, 5},
        {QStringLiteral("Cod_ARS"), Forma::Izquierda, 11},
        {QStringLiteral("Num_Contrato"), Forma::Izquierda, 15},
        {QStringLiteral("Cod_IPs"), Forma::Izquierda, 11},
        {QStringLiteral("Nivel_Atencion"), Forma::Izquierda, 1, QStringLiteral("0")},
        {QStringLiteral("Num_Contrato_IPS"), Forma::Izquierda, 15},
        {QStringLiteral("Valor_Contrato_IPS"), Forma::Monto, 18},
        {QStringLiteral("Fecha_Inicio"), Forma::Fecha8, 8},
        {QStringLiteral("Fecha_final"), Forma::Fecha8, 8},
        {QStringLiteral("Cubrimiento"), Forma::Digitos, 5},
    };
    EscribirFilasFijas(e, campos);
}

} // namespace norvane::afiliacion

namespace norvane::afiliacion {

namespace {

// Fields whose missing value is zeros over the width.
CampoFijo conCeros(const char *columna, Forma forma, int ancho)
{
    // The fill follows the width: conCeros("Nacimientos", Forma::Izquierda, 3) carries "000".
    return {QString::fromLatin1(columna), forma, ancho, QString(ancho, u'0')};
}

} // namespace

void CargueFormato2(EstadoExportacion &e)
{
    // 250 characters. Kind 55 selects all columns of its table, so a further column of that table
    // can be added here without touching the statement.
    static const QList<CampoFijo> campos{
        {QStringLiteral("Cod_Municipio"), Forma::Izquierda, 5},
        {QStringLiteral("Num_Contrato"), Forma::Izquierda, 15},
        {QStringLiteral("Periodo"), Forma::Izquierda, 2},
        {QStringLiteral("Grupo_Etareo"), Forma::Izquierda, 2, std::nullopt, Regla::VacioRecortado},
        conCeros("Carnetizados_30", Forma::Derecha, 8),
        conCeros("Costo_Bimestre", Forma::MontoBlancos, 18),
        conCeros("Carnetizados_Periodos", Forma::Izquierda, 18),
        conCeros("Valor_Carnetizados", Forma::MontoBlancos, 18),
        conCeros("Nacimientos", Forma::Izquierda, 3),
        conCeros("Valor_Nacimientos", Forma::MontoBlancos, 8),
        conCeros("Muertes", Forma::Izquierda, 3),
        conCeros("Valor_Muertes", Forma::MontoBlancos, 8),
        conCeros("Perdida_Calidad", Forma::Izquierda, 3),
        conCeros("Valor_Perdida", Forma::MontoBlancos, 8),
        conCeros("Total_Novedades", Forma::Izquierda, 8),
        conCeros("Valor_Novedades", Forma::MontoBlancos, 18),
        conCeros("Afiliados_Totales", Forma::Izquierda, 8),
        {QStringLiteral("Fecha_Desde"), Forma::Fecha8, 8},
        {QStringLiteral("Fecha_Hasta"), Forma::Fecha8, 8},
        conCeros("Valor_Pagado", Forma::MontoBlancos, 18),
        {QStringLiteral("Fecha_Pago"), Forma::Fecha8, 8},
        conCeros("Afiliados_Anterior", Forma::Derecha, 8),
        {QStringLiteral("Cod_ARS"), Forma::Izquierda, 11},
        conCeros("Saldo_Anticipo", Forma::MontoBlancos, 18),
        conCeros("Pago_Acumulado", Forma::MontoBlancos, 18),
    };
    EscribirFilasFijas(e, campos);
}

void CargueGiroMunicipio(EstadoExportacion &e)
{
    // 75 characters. The selection joins transfers with contracts but returns only G.*, so each
    // name here must be a column of Giro_Municipio. A missing consignment date becomes "01011900",
    // which fills the eight positions.
    static const QList<CampoFijo> campos{
        {QStringLiteral("Cod_Municipio"), Forma::Derecha, 5},
        {QStringLiteral("Num_Acuerdo"), Forma::Izquierda, 5, QStringLiteral("00000")},
        {QStringLiteral("Tipo_Origen"), Forma::Izquierda, 1},
        conCeros("Cod_Tipo_Recurso", Forma::Izquierda, 18),
        {QStringLiteral("Num_Pago"), Forma::Derecha, 2, QStringLiteral("00")},
        {QStringLiteral("Valor_Financiacion"), Forma::Monto, 18},
        {QStringLiteral("Valor_Consignacion"), Forma::Monto, 18},
        {QStringLiteral("Fecha_Consignacion"), Forma::Fecha8, 8, QStringLiteral("01011900")},
    };
    EscribirFilasFijas(e, campos);
}

} // namespace norvane::afiliacion

namespace norvane::afiliacion {

namespace {

CampoFijo izq(const char *columna, int ancho)
{
    return {QString::fromLatin1(columna), Forma::Izquierda, ancho};
}

// The contract line (E, 979 characters): keys, parties' representatives,
// budget registrations, initial value and auditor.
QList<CampoFijo> lineaContrato()
{
    // The first entry has no column: it writes the fixed letter E. The entries up to
    // Telefono_Depto take 324 characters. The department's surnames and name are narrower than
    // those of the other two parties (15, 15 and 30 against 50 each), so they cannot come from the
    // loop below.
    QList<CampoFijo> c{
        {QString(), Forma::Fijo, 1, QStringLiteral("E")},
        izq("Cod_Municipio", 5), izq("Cod_ARS", 11), izq("Num_Contrato", 15), izq("Num_Acuerdo", 5),
        izq("Num_Sticker_Minsalud", 15), izq("Estado", 2), izq("Total_Cupo", 8), izq("Cupos_Recien_Nacidos", 2),
        izq("Afiliados_Actuales", 8), izq("Periodo_Contrato", 40), izq("Ano_Afiliacion", 4),
        {QStringLiteral("Fecha_Contrato"), Forma::Fecha8, 8}, izq("Tipo_Contrato", 1), izq("Clase_Contrato", 1),
        {QStringLiteral("Fecha_Inicio"), Forma::Fecha8, 8}, {QStringLiteral("Fecha_final"), Forma::Fecha8, 8},
        izq("Forma_Pago", 1), izq("Duracion_Contrato", 2), izq("Tipo_Interventor", 1), izq("Tipo_Persona_Interv", 1),
        izq("Tipo_Doc_Interv", 1), izq("Num_Doc_Interv", 12),
        izq("Num_Doc_Por_Depto", 12), izq("Lugar_Doc_Depto", 20), izq("SApellido_Por_Depto", 15),
        izq("PApellido_Por_Depto", 15), izq("Nom_Por_Depto", 30), izq("Direccion_Depto", 30),
        izq("Domicilio_Depto", 30), izq("Telefono_Depto", 12)};
    // The municipality's and the ARS's representatives take the same widths.
    for (const char *parte : {"Mpio", "ARS"}) {
        const QString p = QString::fromLatin1(parte);
        // For "Mpio" this gives Num_Doc_Por_Mpio, Lugar_Doc_Mpio and so on. Each party adds 254
        // characters, which takes the line from 324 to 832.
        c << CampoFijo{QStringLiteral("Num_Doc_Por_") + p, Forma::Izquierda, 12}
          << CampoFijo{QStringLiteral("Lugar_Doc_") + p, Forma::Izquierda, 20}
          << CampoFijo{QStringLiteral("SApellido_Por_") + p, Forma::Izquierda, 50}
          << CampoFijo{QStringLiteral("PApellido_Por_") + p, Forma::Izquierda, 50}
          << CampoFijo{QStringLiteral("Nom_Por_") + p, Forma::Izquierda, 50}
          << CampoFijo{QStringLiteral("Direccion_") + p, Forma::Izquierda, 30}
          << CampoFijo{QStringLiteral("Domicilio_") + p, Forma::Izquierda, 30}
          << CampoFijo{QStringLiteral("Telefono_") + p, Forma::Izquierda, 12};
    }
    // The last 147 characters bring the line to 979. A missing initial value is written as 18
    // blanks, so the auditor's fields keep their position.
    c << izq("Periodo_Afiliacion", 30) << izq("Reg_Presupuesto_Depto", 10)
      << CampoFijo{QStringLiteral("Fecha_Reg_Depto"), Forma::Fecha8, 8} << izq("Reg_Presupuesto_Municipio", 18)
      << CampoFijo{QStringLiteral("Fecha_Reg_Municipio"), Forma::Fecha8, 8}
      << CampoFijo{QStringLiteral("Valor_Inicial_Cto"), Forma::Monto, 18, QString(18, u' ')}
      << izq("Nombre_Interv", 45) << izq("Telefono_Interv", 10);
    return c;
}

} // namespace

void CargueContratoARS(EstadoExportacion &e)
{
    static const QList<CampoFijo> contrato = lineaContrato();
    // The F line, 63 characters: a fixed letter and the four columns named in the pagos query.
    static const QList<CampoFijo> pago{
        {QString(), Forma::Fijo, 1, QStringLiteral("F")},
        {QStringLiteral("Valor_Pagado"), Forma::Monto, 18},
        {QStringLiteral("Fecha_Pago"), Forma::Fecha8, 8},
        {QStringLiteral("Saldo_Anticipo"), Forma::Monto, 18},
        {QStringLiteral("Pago_Acumulado"), Forma::Monto, 18},
    };
    // One formatter serves the E, D and F lines, so the summary of cut values that its destructor
    // logs covers the whole run.
    FormatoExportacion f(e);
    // Both queries are created once and run again for each contract. Their placeholders must stay
    // in the same order (municipality, ARS, contract), because detalle binds either one by
    // position.
    SqlQuery financiacion(e.db,
                          QStringLiteral("Select * from Contrato_ARS_Financiacion where Cod_Municipio=? and Cod_ARS=? "
                                         "and Num_Contrato=?"),
                          "financiación del contrato");
    SqlQuery pagos(e.db,
                   QStringLiteral("Select Valor_Pagado, Fecha_Pago, Saldo_Anticipo, Pago_Acumulado From "
                                  "Contrato_ARS_Formato2 Where Cod_Municipio=? and Cod_ARS=? and Num_Contrato=? And "
                                  "Periodo = '0'"),
                   "pagos del contrato");
    // Runs one detail query for the contract on which the selection stands and writes a line per
    // row. The callback takes no row: it must read from the same query that is passed as q.
    auto detalle = [&](SqlQuery &q, const std::function<QString()> &linea) {
        q.bind(e.seleccion.valor(QStringLiteral("Cod_Municipio")))
            .bind(e.seleccion.valor(QStringLiteral("Cod_ARS")))
            .bind(e.seleccion.valor(QStringLiteral("Num_Contrato")))
            .exec();
        // A contract with two funding rows and three payments counts six rows read and writes six
        // lines, but e.avanzar runs once for it, in the outer loop.
        while (q.next()) {
            e.contarLeido();
            e.escribir(linea());
            e.monitor.cederInterfaz();
        }
        q.terminar();
    };
    while (!e.seleccion.fin()) {
        e.contarLeido();
        e.escribir(f.lineaFila(contrato));
        detalle(financiacion, [&]() -> QString {
            auto v = [&](const QString &c) { return financiacion.value(c); };
            auto c = [&](const CampoFijo &cf) { return f.campo(cf, v(cf.columna), e.consecutivo); };
            // A budget date goes with its number only.
            auto fechaCon = [&](const char *numero, const char *fecha) {
                // Without a number the date is eight blanks whatever the row holds, so the line
                // keeps its length.
                return FormatoCampos::comoTexto(v(QLatin1String(numero))).isEmpty()
                           ? QString(8, u' ')
                           : c({QLatin1String(fecha), Forma::Fecha8, 8});
            };
            // 1 + 1 + 18 + 18 + 10 + 8 + 10 + 8 = 74 characters.
            return QStringLiteral("D") + c(izq("Tipo_Origen", 1)) + c(izq("Cod_Tipo_Recurso", 18)) +
                   c({QStringLiteral("Valor_Financiacion"), Forma::Monto, 18, QString(18, u' ')}) + c(izq("CDP", 10)) +
                   fechaCon("CDP", "Fecha_CDP") + c(izq("RP", 10)) + fechaCon("RP", "Fecha_RP");
        });
        detalle(pagos, [&] { return f.linea(pago, [&](const QString &c) { return pagos.value(c); }, e.consecutivo); });
        // Moves on only after both detail queries: they take their keys from the current row, and
        // an earlier step would put the next contract's details under this E line.
        e.seleccion.siguiente();
        e.avanzar();
    }
}

} // namespace norvane::afiliacion
