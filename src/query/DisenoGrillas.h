#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace norvane {
class Dialect;
}

namespace norvane::consulta {

// The nine result grids, in the order of their tabs.
enum class Grilla { Factura = 0, Usuario, Consulta, Procedimiento, Urgencia, Hospitalizacion, Nacido, Medicamentos, Servicios };
constexpr int kNumGrillas = 9;

// How a stored value is shown in its cell.
enum class Formato {
    Texto,       // as stored
    Fecha,       // "dd/MM/yyyy", in every grid
    Hora,        // "hh:mm"
    Moneda,      // regional currency form
};

struct ColumnaGrilla
{
    QString titulo;
    int ancho = 0;   // twips
    QString campo;   // column of the statement's result, any letter case
    Formato formato = Formato::Texto;
};

struct DisenoGrilla
{
    QString nombre;   // the grid's objectName
    QString pestana;  // caption of its tab
    QList<ColumnaGrilla> columnas;
    bool encabezadoArriba = true;  // header text centre-top, else centre-centre
};

constexpr int kAltoGrilla = 3760;
constexpr int kAltoEncabezado = 500;
constexpr int kAltoFila = 315;

const DisenoGrilla &disenoGrilla(Grilla g);

// Money columns are right-aligned, the rest centred.
inline bool alineadaDerecha(const ColumnaGrilla &c)
{
    return c.formato == Formato::Moneda;
}

// A cell's text; a null value gives an empty cell.
QString textoCelda(const QVariant &valor, Formato formato, const Dialect &dialecto);

} // namespace norvane::consulta
