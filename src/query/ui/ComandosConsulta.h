#pragma once

#include <QObject>

namespace norvane::ui {

class Anfitrion;

// Herramientas > "Consulta detallada de Rips por Usuario" (mnuDetalle).
class ComandosConsulta : public QObject
{
    Q_OBJECT
public:
    explicit ComandosConsulta(Anfitrion &principal);

    void mnuDetalle_Click();

private:
    Anfitrion &m_principal;
};

ComandosConsulta *RegistrarConsulta(Anfitrion &principal);

} // namespace norvane::ui
