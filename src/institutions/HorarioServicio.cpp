/*
 * Holds one service's weekly timetable and serves it to a table view. The resolution code decides
 * how many slot rows exist, and row labels are calculated from it instead of being stored. The
 * cell array has its full size at any resolution, so changing the code never moves a text. View
 * rows count from 0 and slot rows from 1, which data and setData convert.
 */
#include "institutions/HorarioServicio.h"

namespace norvane::instituciones {

namespace {

const char *const kTitulos[] = {"Horario", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};

} // namespace

int HorarioServicio::franjasPorHora(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == QLatin1String("2"))
        return 2;
    if (c == QLatin1String("3"))
        return 3;
    if (c == QLatin1String("4"))
        return 4;
    return 1;
}

QString HorarioServicio::etiqueta(int fila, int porHora)
{
    // Hours start at 1. With four slots per hour, row 6 gives hour 5 / 4 + 1 = 2 and minute 1 * 60
    // / 4 = 15, so "02:15". porHora must not be 0.
    const int hora = (fila - 1) / porHora + 1;
    const int minuto = ((fila - 1) % porHora) * 60 / porHora;
    return QStringLiteral("%1:%2").arg(hora, 2, 10, QLatin1Char('0')).arg(minuto, 2, 10, QLatin1Char('0'));
}

void HorarioServicio::fijarResolucion(const QString &codigo)
{
    // The code changes the row count, from 24 up to 96, so attached views need a full reset.
    beginResetModel();
    m_codigo = codigo;
    for (auto &fila : m_celdas)
        for (QString &c : fila)
            c.clear();
    endResetModel();
}

// Texts stay at their row number, not at their time: row 3 reads 03:00 under code "1" but 02:00
// under code "2".
void HorarioServicio::fijarCodigo(const QString &codigo)
{
    beginResetModel();
    m_codigo = codigo;
    endResetModel();
}

QString HorarioServicio::celda(int dia, int fila) const
{
    if (dia < 1 || dia > kDias || fila < 1 || fila > kMaxFranjas)
        return {};
    return m_celdas[size_t(fila)][size_t(dia)];
}

void HorarioServicio::fijarCelda(int dia, int fila, const QString &texto)
{
    if (dia < 1 || dia > kDias || fila < 1 || fila > kMaxFranjas)
        return;
    m_celdas[size_t(fila)][size_t(dia)] = texto;
    // A row beyond the current resolution is stored silently, because the model has no index for
    // it.
    if (fila <= franjas())
        Q_EMIT dataChanged(index(fila - 1, dia), index(fila - 1, dia));
}

bool HorarioServicio::vacio() const
{
    for (int r = 1; r <= franjas(); ++r)
        for (int d = 1; d <= kDias; ++d)
            if (!m_celdas[size_t(r)][size_t(d)].isEmpty())
                return false;
    return true;
}

QVariant HorarioServicio::data(const QModelIndex &i, int rol) const
{
    if (!i.isValid())
        return {};
    if (rol == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (rol != Qt::DisplayRole && rol != Qt::EditRole)
        return {};
    if (i.column() == 0)
        return etiqueta(i.row() + 1, resolucion());
    return celda(i.column(), i.row() + 1);
}

bool HorarioServicio::setData(const QModelIndex &i, const QVariant &valor, int rol)
{
    if (!i.isValid() || i.column() < 1 || rol != Qt::EditRole)
        return false;
    // The limit of 255 characters applies to edits in the grid; fijarCelda itself stores the text
    // whole.
    fijarCelda(i.column(), i.row() + 1, valor.toString().left(255));
    return true;
}

Qt::ItemFlags HorarioServicio::flags(const QModelIndex &i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    if (i.column() == 0)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant HorarioServicio::headerData(int seccion, Qt::Orientation o, int rol) const
{
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < 8)
        return QString::fromUtf8(kTitulos[seccion]);
    if (rol == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(seccion, o, rol);
}

} // namespace norvane::instituciones
