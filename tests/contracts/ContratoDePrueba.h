#pragma once

#include "contracts/Contrato.h"

namespace norvane::prueba {

// A new contract numbered 15 of the institution: signed 10/01/2024, running
// 15/01/2024 to 10/12/2024, paid in fixed instalments. Each fixture adds its
// own auditor, levels, amounts and children.
inline contratos::Contrato ContratoDePrueba(const QString &institucion)
{
    contratos::Contrato c;
    c.codInstitucion = institucion;
    c.numero = QStringLiteral("15");
    c.nuevo = true;
    c.suscripcion = QDate(2024, 1, 10);
    c.inicio = QDate(2024, 1, 15);
    c.fin = QDate(2024, 12, 10);
    c.tipoPago = contratos::CuotasFijas;
    return c;
}

} // namespace norvane::prueba
