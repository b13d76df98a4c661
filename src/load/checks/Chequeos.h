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
extern const TablaCampos kCheckRipsUS;
extern const TablaCampos kCheckRipsUSEAS;
extern const TablaCampos kCheckRipsAP;
extern const TablaCampos kCheckRipsAPEAS;
extern const TablaCampos kCheckRipsAU;
extern const TablaCampos kCheckRipsAUEAS;
extern const TablaCampos kCheckRipsAN;
extern const TablaCampos kCheckRipsANEAS;
// The other-services file (TipoArchivo::AT), provider layout only.
extern const TablaCampos kCheckRipsAO;

// The table of a file type in a layout; nullptr when that layout has no
// such file (AD and AT in the administrator layout).
const TablaCampos *tablaCampos(TipoArchivo tipo, Estructura estructura);

} // namespace norvane
