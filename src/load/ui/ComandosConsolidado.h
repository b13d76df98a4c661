#pragma once

#include <QObject>

namespace norvane::ui {

class Anfitrion;
class ComandosCargue;

// Archivo > Importar > RIPS - General > "Cargue General Consolidado"
// (MnuArcConsolidado_0) and "Cargue General Consolidado - Con Remision"
// (MnuArcConsolidado_1): an operator with level 5 or more in the tag of
// MnuArcRipsGeneral builds the mass list, which runs in
// FrmCargueConsImportar (load kind 4, letter "G", both load flags set;
// "Con Remision" for the second entry). A lower level does nothing and says
// nothing; a list window closed without a list closes the step window; the
// flags are cleared once the window or the list window is gone.
class ComandosConsolidado : public QObject
{
    Q_OBJECT
public:
    ComandosConsolidado(Anfitrion &principal, ComandosCargue &cargues);

    void MnuArcConsolidado_Click(int indice);

private:
    Anfitrion &m_principal;
    ComandosCargue &m_cargues;
};

ComandosConsolidado *RegistrarCargueConsolidado(Anfitrion &principal);

} // namespace norvane::ui
