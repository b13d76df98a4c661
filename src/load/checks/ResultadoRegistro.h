#pragma once

#include "load/checks/TiposRips.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>

namespace norvane {

class Dialect;

// How a key value compares with the stored column.
enum class TipoTermino : quint8 {
    Texto,  // the text, case-insensitively as every text column
    Numero, // a number (Ano, Mes of the administrator totals)
    Fecha,  // a dd/mm/yyyy date against a DATE column
    Hora,   // an hh:mm time against an "HH:MM" column (hour and minute)
};

// One term of a record's key for the duplicate control (CriterioUnicidad):
// the stored column equals the value. Never SQL text: the storage builds a
// bound WHERE from the terms ("columna = ?" joined by AND).
struct TerminoClave
{
    QLatin1String columna;
    QString valor;
    TipoTermino tipo = TipoTermino::Texto;

    // The value ready to bind: a text, a double, the dialect's date value
    // (null when the text is no date) or an "HH:MM" text.
    QVariant valorEnlazable(const Dialect &d) const;
};

// One message of a record, at the field position that produced it.
struct MensajeCampo
{
    int posicion = 0;
    QString texto;
};

// What the check of one record answers: the verdict, the messages (one
// rejection row each, already written to the run's rejection sink), the
// field values as they stand after their validators, the remission the
// record belongs to and its key for the duplicate control. The writer
// stores from here and never splits the line again.
class ResultadoRegistro
{
public:
    bool aceptado = false;
    TipoArchivo tipo = TipoArchivo::CT;
    Estructura estructura = Estructura::IPS;
    // Provider set whose remission key starts with "9999999999": the line
    // carries its remission as field numCampos + 1.
    bool consolidado = false;
    qint64 numLinea = 0;
    // The line as read (RegistroActual).
    QString linea;
    // RemisionRegistro: the remission the record is stored under.
    QString remision;
    // Number of fields of the layout (n; without the consolidated field).
    int numCampos = 0;
    QList<MensajeCampo> mensajes;
    // CriterioUnicidad, one term per key fragment of the record.
    QList<TerminoClave> clave;
    // A validator could not reach the database (the record is refused).
    bool errorBaseDatos = false;

    // Field k (1-based) as it stands after its validator: trimmed, cleaned
    // of "-" (identification numbers), translated (provider code, medicine
    // code). Empty for a position the check did not reach.
    QString valor(int posicion) const { return vista(posicion).toString(); }
    QStringView vista(int posicion) const;
    // Field k as cut from the line and trimmed, before any validator.
    QStringView original(int posicion) const;
    // Fields 1 to numCampos, after their validators.
    QStringList valores() const;
    // ErroresRegistro: every message, in field order, joined with "@@".
    QString ErroresRegistro() const;
    // Comma-separated fields the line holds (the writer's surplus test).
    int camposEnLinea() const { return int(linea.count(u',')) + 1; }

    // --- used by the record-check frame
    void iniciar(TipoArchivo t, Estructura e, int n, const QString &linea, qint64 num);
    void fijarTramo(int posicion, qsizetype inicio, qsizetype largo);
    void reescribir(int posicion, QString valor);
    // Adds a key term, reusing the storage of the previous record's terms;
    // cerrarClave() drops the terms of the previous record left over.
    void agregarTermino(QLatin1String columna, TipoTermino tipo, QStringView valor);
    void cerrarClave();

private:
    struct Tramo
    {
        qint32 inicio = 0;
        qint32 largo = -1; // -1: not reached
    };
    QVarLengthArray<Tramo, 24> m_tramos;
    QVarLengthArray<QPair<int, QString>, 4> m_reescritos;
    qsizetype m_terminos = 0;
};

} // namespace norvane
