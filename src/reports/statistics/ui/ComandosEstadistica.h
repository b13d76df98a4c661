#pragma once

#include <QObject>

namespace norvane::ui {
class Anfitrion;
}

namespace norvane::estadistica {

// Reportes > "&Estadístico de Archivos Rips" (mnuRepStatRips) and, under
// "&Contratación", the hidden "Detección de Alarmas (Ac. 217)" (mnuContAlarma).
class ComandosEstadistica : public QObject
{
    Q_OBJECT
public:
    explicit ComandosEstadistica(ui::Anfitrion &principal);

    void mnuRepStatRips_Click();
    void mnuContAlarma_Click();

private:
    ui::Anfitrion &m_principal;
};

ComandosEstadistica *RegistrarEstadistica(ui::Anfitrion &principal);

} // namespace norvane::estadistica
