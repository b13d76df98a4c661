#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>

namespace norvane::instituciones {

// The weekly specialist timetable of one offered service, as the grid
// GrdServicios shows it: column 0 "Horario" with the slot labels, columns 1
// to 7 Monday to Sunday with free texts, one row per time slot. The
// resolution code "1" to "4" gives 60, 30, 20 or 15 minutes per slot (any
// other code counts as "1"). The grid edits this model directly, so a text
// belongs to its service from the moment it is typed.
class HorarioServicio : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kDias = 7;
    static constexpr int kMaxFranjas = 96;

    explicit HorarioServicio(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // Slots per hour (1 to 4) of a resolution code.
    static int franjasPorHora(const QString &codigo);
    // "01:00" .. "24:45": the label of slot row r (from 1) at m slots per hour.
    static QString etiqueta(int fila, int porHora);

    const QString &codigo() const { return m_codigo; }
    // The code as a number 1..4 (any other code gives 1).
    int resolucion() const { return franjasPorHora(m_codigo); }
    int franjas() const { return 24 * resolucion(); }

    // Sets the code and empties the timetable, as a new resolution of the
    // popup menu does.
    void fijarResolucion(const QString &codigo);
    // Sets the code and keeps the texts (loading a stored timetable).
    void fijarCodigo(const QString &codigo);

    QString celda(int dia, int fila) const;
    void fijarCelda(int dia, int fila, const QString &texto);
    bool vacio() const;

    int rowCount(const QModelIndex &padre = {}) const override { return padre.isValid() ? 0 : franjas(); }
    int columnCount(const QModelIndex &padre = {}) const override { return padre.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex &i, int rol) const override;
    bool setData(const QModelIndex &i, const QVariant &valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;

private:
    QString m_codigo = QStringLiteral("1");
    // Days 1..7 by slot rows 1..96; index 0 unused.
    std::array<std::array<QString, kDias + 1>, kMaxFranjas + 1> m_celdas;
};

} // namespace norvane::instituciones
