#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace norvane {
class Database;
}

namespace norvane::estadistica {

// One institution and one month of the RIA service tables.
struct CriteriosAlarma
{
    QString institucion; // Cod_Prestador, as Cod_Institucion holds it
    int mes = 0;         // 1 to 12
    int anio = 0;
};

// A record listed by a rule, as its grid row shows it.
struct FilaAlarma
{
    QString nombre;    // first name, second name, first surname, second surname with blanks
    QString documento; // document type, a blank, number
    QString factura;
    QString cups;      // empty in the stays and deaths
    std::optional<double> valor; // none: emergency and birth deaths ("No aplica")
};

// The five rules, each over the criteria's institution and month, in the
// order the database returns the records. A failing statement throws
// DbError.
// Consultations, then procedures, of a code with Cantidad 1 in Tipo_Alarma.
QList<FilaAlarma> CargarCUPSE(const Database &db, const CriteriosAlarma &c);
// Every record of each invoice and code (consultations and procedures
// apart) whose records in the month reach the code's Cantidad above 1.
QList<FilaAlarma> CargarCUPSL(const Database &db, const CriteriosAlarma &c);
// Hospital stays strictly longer than the month's average stay.
QList<FilaAlarma> CargarEstancias(const Database &db, const CriteriosAlarma &c);
// Consultations, then procedures, billed strictly above the month's
// average of their own kind.
QList<FilaAlarma> CargarFacturas(const Database &db, const CriteriosAlarma &c);
// Hospital deaths with their value, then emergency deaths and births with
// a dead mother or new-born, without value; a birth is listed once.
QList<FilaAlarma> CargarMuertes(const Database &db, const CriteriosAlarma &c);

// The alarm types of the window's list, by position.
enum class TipoAlarma { Ninguno = 0, Todos = 1, CupsExcluidos = 2, CupsLimitados = 3, Estancias = 4, Facturas = 5,
                        Muertes = 6 };
inline constexpr int kGrillasAlarma = 5;

// The rule of a grid (0 to 4, the tab order).
QList<FilaAlarma> CargarAlarmas(const Database &db, const CriteriosAlarma &c, int grilla);
// The report letter of a grid: E, L, S, F, M.
QChar letraAlarma(int grilla);
// The status text of a grid's rule.
QString estadoAlarma(int grilla);
// The texts of the alarm-type list, position 0 empty.
QStringList tiposAlarma();
// The month list, position 0 empty.
QStringList mesesAlarma();

// "Valor Facturado" as the grid shows it: the value as currency, or "No aplica".
QString textoValor(const std::optional<double> &valor);

inline const QString kSinRegistrosAlarma = QStringLiteral("No se han encontrado registros");
inline const QString kNoAplica = QStringLiteral("No aplica");

} // namespace norvane::estadistica
