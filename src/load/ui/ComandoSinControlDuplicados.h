#pragma once

#include <QObject>

namespace norvane::ui {

class Anfitrion;
class ComandosCargue;

// Archivo > Importar > "RIPS - Remisiones iguales, distintas IPS"
// (MnuArcMasivoContSinFact): after a warning that the load may store
// records already stored, an operator with level 5 or more in the tag of
// MnuArcRipsGeneral builds the mass list, which runs in
// FrmCargueImportarSinFactura (load kind 2, letter "G", mass flag set). A
// "No" or a lower level does nothing more; a list window closed without a
// list closes the step window; the flags are cleared once the window or
// the list window is gone.
class ComandoSinControlDuplicados : public QObject
{
    Q_OBJECT
public:
    ComandoSinControlDuplicados(Anfitrion &principal, ComandosCargue &cargues);

    void MnuArcMasivoContSinFact_Click();

private:
    Anfitrion &m_principal;
    ComandosCargue &m_cargues;
};

ComandoSinControlDuplicados *RegistrarCargueSinControlDuplicados(Anfitrion &principal);

} // namespace norvane::ui
