#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace norvane {
class InterfazMensajes;
}

namespace norvane::salud {

// One row of the age-range grid, as typed: lower age (digits), upper age
// (digits or "y Mas") and unit ("Años", "Meses", "Días"; "Dias" is read too).
struct FilaRango
{
    QString desde;
    QString hasta;
    QString unidad;
    bool operator==(const FilaRango &) const = default;
};

// A range in days, both ends included; numero counts from 1 in grid order.
struct RangoDias
{
    int numero = 0;
    qint64 desde = 0;
    qint64 hasta = 0;
    bool operator==(const RangoDias &) const = default;
};

inline const QString kYMas = QStringLiteral("y Mas");
inline constexpr qint64 kSinLimite = 999999999;

inline const QString kMsgRangosInvalidos = QStringLiteral("Hay errores en los Rangos de Edad o no se han establecido");

// What differs between the windows that keep an age grid.
struct PoliticaRangos
{
    int maximoRangos = 132;
    // Opening the panel on a grid without ranges leaves one empty row.
    bool filaVaciaAlAbrir = true;
    // Leaving an age cell applies the rules of zero and "y Mas"; without
    // them the cell keeps the text as typed.
    bool reglasAlSalir = true;
    // The validation's texts: no range at all, and a bad grid met by a
    // report; range numbers written with a blank in the sign position.
    QString sinRangos = QStringLiteral("No se han establecido los Rangos de Edad");
    QString rangosInvalidos = kMsgRangosInvalidos;
    bool numeroConSigno = false;
};

// The age ranges of a report window: the rows of its grid and the rules
// that the grid's editors, its menu and its validation apply. No widgets:
// the panel shows and edits these rows.
class ModeloRangos
{
public:
    enum class Predefinido { Ninguno = 0, EdadesSimples = 1, GrupoEstandar = 2, EdadesQuinqueniales = 3 };
    enum Columna { Desde = 0, Hasta = 1, Unidad = 2 };

    explicit ModeloRangos(PoliticaRangos politica = {}) : m_politica(politica) {}

    static QStringList nombresPredefinidos(); // "", "Edades Simples", "Grupo Estandar", "Edades Quinqueniales"
    static QStringList unidades();            // "Años", "Meses", "Días"

    const PoliticaRangos &politica() const { return m_politica; }
    const QList<FilaRango> &filas() const { return m_filas; }
    void setFilas(QList<FilaRango> filas) { m_filas = std::move(filas); }
    int numeroFilas() const { return int(m_filas.size()); }
    const FilaRango &fila(int i) const { return m_filas.at(i); }
    QString celda(int fila, int columna) const;
    void setCelda(int fila, int columna, const QString &texto);

    // A preset; the empty entry leaves one empty row.
    void cargarPredefinido(Predefinido p);

    // The text the cell keeps when its editor is left, after the rules of
    // zero and "y Mas"; may change the row's other age cell.
    QString salirDeCelda(int fila, int columna, const QString &texto);

    bool puedeAdicionar() const { return numeroFilas() < m_politica.maximoRangos; }
    // Adds an empty row at the end; false when the grid is full.
    bool adicionar();
    void eliminar(int fila);
    // The confirmation asked before a complete row is deleted; empty for an
    // incomplete row, which goes without asking.
    QString preguntaEliminar(int fila) const;

    // Rows whose two ages are both empty go (the unit is not looked at).
    void removerFilasVacias();
    // No range at all: no row, or one row with both ages blank.
    bool sinRangos() const;

    // Removes the empty rows and checks the rest; the first failure's
    // message, or nullopt when the grid holds valid ranges.
    std::optional<QString> validar();

    // The rows in days, in grid order. Call on a validated grid.
    QList<RangoDias> enDias() const;
    // The report formula that names each range number of the table's
    // "Rango" column.
    QString formulaRango(const QString &tabla) const;

private:
    PoliticaRangos m_politica;
    QList<FilaRango> m_filas;
};

// Validates silently and gives the ranges in days; on a bad grid tells the
// operator the policy's message ("Hay errores en los Rangos de Edad o no se
// han establecido") and gives nullopt.
std::optional<QList<RangoDias>> EncontrarRangosenDias(ModeloRangos &modelo, InterfazMensajes &mensajes,
                                                      const QString &tituloAplicacion);

// The range-label formula of a table whose column is named "Rango"; the
// frequency tables name it "Rango_Edad".
QString HallarFormulaRango(const ModeloRangos &modelo, const QString &tabla);

// The number at the start of a text, as the grid reads its cells ("12a" is
// 12, "abc" is 0).
double numeroInicial(const QString &texto);

} // namespace norvane::salud
