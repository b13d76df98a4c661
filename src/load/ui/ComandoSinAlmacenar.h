#pragma once

#include <QObject>

namespace norvane::ui {

class Anfitrion;
class ComandosCargue;

// Herramientas > "Validar Rips sin Almacenar" (mnuHerValida): an operator
// with level 5 or more in the entry's tag picks a control file and sees its
// rejections in FrmCargueSinAlmacenar; nothing of the submission is kept.
// A lower level does nothing; a cancelled chooser closes the step window.
class ComandoSinAlmacenar : public QObject
{
    Q_OBJECT
public:
    ComandoSinAlmacenar(Anfitrion &principal, ComandosCargue &cargues);

    void mnuHerValida_Click();

private:
    Anfitrion &m_principal;
    ComandosCargue &m_cargues;
};

ComandoSinAlmacenar *RegistrarCargueSinAlmacenar(Anfitrion &principal);

} // namespace norvane::ui
