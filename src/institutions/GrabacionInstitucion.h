#pragma once

#include "institutions/DatosInstitucion.h"

#include <QString>

namespace norvane {

class Database;

namespace instituciones {

class OfertaInstitucion;

struct ResultadoGrabacion
{
    bool ok = false;
    QString mensaje; // what to tell the operator when not ok
};

// Registrar: saves the institution (insert when new, update otherwise), its
// phones, its row of the enabling register (found by the tax number) and its
// offering and beds, all in one transaction: any failure rolls everything
// back and says why. The offering is read, never changed. operador: the
// operator who creates a new row.
ResultadoGrabacion Registrar(const Database &db, const DatosInstitucion &d, bool nueva,
                             const OfertaInstitucion &oferta, const QString &operador);

extern const QString kMsgCodigoExiste;      // "El código de la IPS, ya se encuentra en la base de datos"
extern const QString kMsgErrorGrabar;       // "Error en el momento de grabar"
extern const QString kMsgErrorGrabacion;    // "Error en el momento de la grabación"
extern const QString kMsgTransaccionCorrecta; // "Transacción Correcta"

} // namespace instituciones
} // namespace norvane
