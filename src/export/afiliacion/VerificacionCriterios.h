#pragma once

#include "export/afiliacion/CargueExportacion.h"
#include "export/afiliacion/CriteriosExportacion.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace norvane::afiliacion {

// A criterion the kind requires and the operator has not given.
struct FallaCriterio
{
    QString mensaje;
    // objectName of the list or date field that takes the focus.
    QString control;
    // Warning icon; the information icon otherwise (kind 54).
    bool advertencia = true;
};

// The first check of the kind that fails, in the order of the window; none
// for the kinds that check nothing. Kind 54 runs its checks after the file
// choice. The kinds that write the entity code check it last.
std::optional<FallaCriterio> VerificarCriterios(const CriteriosExportacion &c, const EntornoExportacion &entorno);

// The name the save dialog proposes for the kind.
QString NombrePropuesto(const CriteriosExportacion &c, const EntornoExportacion &entorno);

// The four filter entries of the save dialog (the second is shown first).
QStringList FiltrosExportar(const QString &titulo, const QString &etiqueta);

} // namespace norvane::afiliacion
