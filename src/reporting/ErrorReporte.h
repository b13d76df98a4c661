#pragma once

#include <QString>
#include <stdexcept>

namespace norvane::reporte {

// A failure of the report engine, with the number the launcher's error
// handling looks at and a Spanish text for the operator.
class ErrorReporte : public std::runtime_error
{
public:
    enum Numero : int {
        // The template cannot be found or read: "Reporte No Habilitado para Esta Versión".
        PlantillaNoDisponible = 20510,
        PlantillaInvalida = 20520,  // the template's text breaks the format
        FormulaInvalida = 20530,    // a selection or formula field the engine cannot translate
        BaseDeDatos = 20540,        // the data query failed
        SinConexion = 20550,        // the report was never bound to a connection
    };

    // `delServidor`: the database server failed the read (time-out, lock
    // wait, lost connection, cancel), as it would fail the next one now.
    ErrorReporte(int numero, QString mensaje, bool delServidor = false);

    int numero() const { return m_numero; }
    const QString &mensaje() const { return m_mensaje; }
    bool delServidor() const { return m_delServidor; }

private:
    int m_numero;
    QString m_mensaje;
    bool m_delServidor = false;
};

} // namespace norvane::reporte
