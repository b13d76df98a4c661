#pragma once

#include <QObject>

namespace norvane::ui {

class Anfitrion;

// Archivo > Exportar > "&Consolidado RIPS MinSalud": opens the export
// dialog modally. The export checks no access level: the profile's
// visibility of the Exportar menu decides who reaches it.
class ComandosExportacion : public QObject
{
    Q_OBJECT
public:
    explicit ComandosExportacion(Anfitrion &principal);

    void MnuArcExpRIPS_Click();

private:
    Anfitrion &m_principal;
};

// Connects the export command to the main window's menu entry; the object
// lives as long as the window.
ComandosExportacion *RegistrarExportacion(Anfitrion &principal);

} // namespace norvane::ui
