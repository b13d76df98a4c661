/*
 * Finds the field table for a file type and layout by comparing both values against a fixed list
 * of table addresses; a pair that no entry carries ends in nullptr, which callers must expect.
 */
#include "load/checks/Chequeos.h"

namespace norvane {

const TablaCampos *tablaCampos(TipoArchivo tipo, Estructura estructura)
{
    static const TablaCampos *const kTablas[] = {
        &kCheckRipsAF, &kCheckRipsAFEAS, &kCheckRipsAD, &kCheckRipsAC, &kCheckRipsACEAS,
        &kCheckRipsAH, &kCheckRipsAHEAS, &kCheckRipsAM, &kCheckRipsAMEAS,
        &kCheckRipsUS, &kCheckRipsUSEAS, &kCheckRipsAP, &kCheckRipsAPEAS, &kCheckRipsAU, &kCheckRipsAUEAS,
        &kCheckRipsAN, &kCheckRipsANEAS, &kCheckRipsAO,
    };
    for (const TablaCampos *t : kTablas)
        if (t->tipo == tipo && t->estructura == estructura)
            return t;
    return nullptr;
}

} // namespace norvane
