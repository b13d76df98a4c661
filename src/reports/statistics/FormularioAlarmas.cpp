/*
 * Checks the alarm window's input and stages the listed alarms in Rpt_Alarmas for the printed
 * report. The rows carry the operator and the grid's letter, and FormulaAlarmas selects on the
 * same two values, so ImprimirAlarmas has to store them before a report with that formula is
 * opened. EliminarAlarmas clears the operator's rows afterwards.
 */
#include "reports/statistics/FormularioAlarmas.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"
#include "reporting/Formula.h"

#include <cmath>

namespace norvane::estadistica {

namespace {

constexpr const char *kContexto = "reporte de alarmas";

} // namespace

std::optional<FallaCriterioAlarma> ValidarCriteriosAlarma(int institucion, int mes, const QString &anio, int tipo)
{
    if (institucion < 1)
        return FallaCriterioAlarma{CampoAlarma::Institucion,
                                   QStringLiteral("Debe seleccionar una opción en el campo «Institución»")};
    if (mes < 1)
        return FallaCriterioAlarma{CampoAlarma::Mes, QStringLiteral("Debe seleccionar el Mes a Procesar")};
    bool ok = false;
    // Parsed as a number, not as an integer, so "2004.0" passes as well; text that does not parse
    // becomes 0 and fails the range test below.
    const double valor = anio.trimmed().toDouble(&ok);
    const double a = ok ? valor : 0;
    if (a < 1980 || a > 2050)
        return FallaCriterioAlarma{CampoAlarma::Anio, QStringLiteral("Debe digitar un año de consulta válido")};
    if (tipo < 1)
        return FallaCriterioAlarma{CampoAlarma::TipoAlarma,
                                   QStringLiteral("Debe seleccionar una opción en el campo «Tipo de Alarma»")};
    return std::nullopt;
}

std::optional<int> AnioDeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    const double valor = ok ? v : 0;
    // The bounds are applied before the rounding: "1985" gives 1990, "abc" counts as 0 and also
    // gives 1990, "2003.6" is rounded to 2004.
    if (valor > kAnioMaximo)
        return kAnioMaximo;
    if (valor < kAnioMinimo)
        return kAnioMinimo;
    return int(std::lround(valor));
}

void ImprimirAlarmas(const Database &db, const QString &operador, QChar letra, const QList<FilaAlarma> &filas)
{
    Transaccion t(db, kContexto);
    // The letter is not part of the condition: printing one grid also removes the operator's rows
    // of a grid printed before.
    db.ejecutar(QStringLiteral("DELETE FROM Rpt_Alarmas WHERE Cod_Usuario_Rpt = ?"), {operador}, kContexto);
    SqlQuery q(db,
               QStringLiteral("INSERT INTO Rpt_Alarmas (Nombre_Paciente, Nombre_Paciente2, Documento, Num_Factura, Cod_CUPS, "
                              "Valor_Facturado, Cod_Usuario_Rpt, Tipo_Reporte) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               kContexto);
    for (const FilaAlarma &f : filas) {
        // The binds follow the column list by position. The name fills both name columns, and a
        // null code is turned into empty text because Qt binds a null QString as NULL.
        q.bind(f.nombre)
            .bind(f.nombre)
            .bind(f.documento)
            .bind(f.factura)
            .bind(f.cups.isNull() ? QStringLiteral("") : f.cups)
            .bind(f.valor ? QVariant(*f.valor) : QVariant(QMetaType(QMetaType::Double)))
            .bind(operador)
            .bind(QString(letra))
            .exec();
    }
    t.confirmar();
    // Comes after the commit, so the stored rows do not depend on this step.
    db.dialecto().analizarTabla(db, QStringLiteral("Rpt_Alarmas"));
}

QString FormulaAlarmas(QChar letra, const QString &operador)
{
    return QStringLiteral("{Rpt_Alarmas.Tipo_Reporte} = ") + reporte::LiteralFormula(QString(letra))
           + QStringLiteral(" AND {Rpt_Alarmas.Cod_Usuario_Rpt} = ") + reporte::LiteralFormula(operador);
}

void EliminarAlarmas(const Database &db, const QString &operador)
{
    db.ejecutar(QStringLiteral("DELETE FROM Rpt_Alarmas WHERE Cod_Usuario_Rpt = ?"), {operador}, kContexto);
}

} // namespace norvane::estadistica
