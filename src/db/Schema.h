#pragma once

#include "db/Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace norvane {

enum class TipoColumna { Texto, Entero, EnteroLargo, Numerico, Real, Fecha, FechaHora, Hora, Booleano, Identidad };

struct Columna
{
    QString nombre;
    TipoColumna tipo = TipoColumna::Texto;
    int longitud = 0;   // texts; numeric precision
    int escala = 0;     // numeric scale
    bool requerida = false;
    QString porDefecto; // SQL literal, the same on every engine ('N', 0)
};

struct Indice
{
    QString nombre;
    QStringList columnas;
    bool unico = false;
};

// A table declared once for every engine. Column order is significant: it is
// the order of the loaded-record files and of the positional reads.
class Tabla
{
public:
    explicit Tabla(QString nombre) : m_nombre(std::move(nombre)) {}

    Tabla &texto(const QString &n, int longitud, bool requerida = false);
    Tabla &entero(const QString &n, bool requerida = false);
    Tabla &enteroLargo(const QString &n, bool requerida = false);
    Tabla &numerico(const QString &n, int precision, int escala, bool requerida = false);
    Tabla &real(const QString &n, bool requerida = false);
    Tabla &fecha(const QString &n, bool requerida = false);
    Tabla &fechaHora(const QString &n, bool requerida = false);
    Tabla &hora(const QString &n);
    Tabla &booleano(const QString &n, bool requerida = false);
    Tabla &identidad(const QString &n);
    Tabla &porDefecto(const QString &literal); // applies to the last column added
    Tabla &clave(const QStringList &columnas);
    Tabla &indice(const QString &nombre, const QStringList &columnas, bool unico = false);

    const QString &nombre() const { return m_nombre; }
    const QList<Columna> &columnas() const { return m_columnas; }
    const QStringList &clavePrimaria() const { return m_clave; }
    const QList<Indice> &indices() const { return m_indices; }
    QStringList nombresColumnas() const;

private:
    Tabla &agregar(Columna c);

    QString m_nombre;
    QList<Columna> m_columnas;
    QStringList m_clave;
    QList<Indice> m_indices;
};

QString ddlTipo(const Columna &c, const Dialect &d);
QString ddlColumna(const Columna &c, const Dialect &d);
// CREATE TABLE followed by its CREATE INDEX statements.
QStringList ddlCrearTabla(const Tabla &t, const Dialect &d);
QString ddlCrearIndice(const QString &tabla, const Indice &i);

} // namespace norvane
