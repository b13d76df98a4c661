#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace norvane {
class Database;
}

namespace norvane::contratos {

// The three tariff catalogues a contract's portfolio prices from.
enum class Tarifa { Cups = 0, Soat = 1, Iss = 2 };
inline constexpr int kTarifas = 3;

QString tipoTarifa(Tarifa t);              // "CU", "SO", "IS"
std::optional<Tarifa> tarifaDeTipo(const QString &tipo);
QString leyendaTarifa(Tarifa t);           // "Tarifa Cups", "Tarifa SOAT", "Tarifa ISS"
QString estadoCargaTarifa(Tarifa t);       // status text while it loads

// Agreed value of a tariff less a discount percentage, to two decimals with
// halves to the even cent.
double ValorPactado(double tarifa, double porcentaje);

// One catalogue procedure as a grid row shows it.
struct FilaPortafolio
{
    QString codigo;
    QString nombre;
    double tarifa = 0;        // null in the catalogue reads as 0
    bool contratado = false;
    double porcentaje = 0;    // discount in percent
    double pactado = 0;       // agreed value
};

// A stored portfolio row that no grid shows (its code is not in its
// catalogue, or its catalogue is unknown): written back as it was.
struct FilaGuardada
{
    QString codServicio;
    QString codCups;
    QString nombreServicio;
    QString tipoTarifa;
    QVariant valorTarifa;
    QVariant descuento;
};

class Catalogo
{
public:
    void cargar(const Database &db, Tarifa t); // throws DbError
    void agregar(FilaPortafolio f);            // tests and loads

    int filas() const { return int(m_filas.size()); }
    FilaPortafolio &fila(int i) { return m_filas[i]; }
    const FilaPortafolio &fila(int i) const { return m_filas.at(i); }
    // Every row back to not contracted, no discount, agreed = tariff.
    void reiniciar();
    // The first row of the code; -1 when none.
    int buscar(const QString &codigo) const;

private:
    QVector<FilaPortafolio> m_filas;
    // Code to first row, built at the first search after a change.
    mutable QHash<QString, int> m_primera;
    mutable bool m_indexado = false;
};

// The three catalogues and the contract whose portfolio they show.
class Portafolio
{
public:
    Catalogo &catalogo(Tarifa t) { return m_catalogos[int(t)]; }
    const Catalogo &catalogo(Tarifa t) const { return m_catalogos[int(t)]; }

    void cargarCatalogos(const Database &db);   // throws DbError
    void reiniciar();
    // Marks the contract's stored rows; those it cannot place are kept
    // aside. Throws DbError.
    void consultar(const Database &db, const QString &numContrato);
    const QList<FilaGuardada> &noUbicadas() const { return m_noUbicadas; }
    const QString &contrato() const { return m_contrato; }

    // Replaces the contract's stored rows by the contracted ones and the
    // rows kept aside, in one transaction. Throws DbError; the stored
    // portfolio is then as it was.
    void registrar(const Database &db) const;

private:
    Catalogo m_catalogos[kTarifas];
    QList<FilaGuardada> m_noUbicadas;
    QString m_contrato;
};

} // namespace norvane::contratos
