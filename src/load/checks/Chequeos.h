#pragma once

#include "load/checks/ReglaCampo.h"

namespace norvane {

// The field tables of the record checks (CheckRips<XX>, CheckRips<XX>EAS).
// Run one with CheckRips (ChequeoRegistro.h).
extern const TablaCampos kCheckRipsAF;
extern const TablaCampos kCheckRipsAFEAS;
extern const TablaCampos kCheckRipsAD;
extern const TablaCampos kCheckRipsAC;
extern const TablaCampos kCheckRipsACEAS;
extern const TablaCampos kCheckRipsAH;
extern const TablaCampos kCheckRipsAHEAS;
extern const TablaCampos kCheckRipsAM;
extern const TablaCampos kCheckRipsAMEAS;

// The table of a file type in a layout; nullptr when that layout has no
// such file (AD and AT in the administrator layout) or no table yet.
const TablaCampos *tablaCampos(TipoArchivo tipo, Estructura estructura);

} // namespace norvane
