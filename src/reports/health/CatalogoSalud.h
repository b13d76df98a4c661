#pragma once

#include <QString>
#include <QStringList>

namespace norvane::salud {

// The report catalogue of the public-health window: position 0 is the empty
// entry, positions 1 to 122 a seven-digit code, a hyphen and the title. The
// position, not the code, keys the parameters and the dispatcher.
const QStringList &catalogoReportes();
inline constexpr int kReportesCatalogo = 122;

// The parameters a catalogue position enables, besides the period and the
// user types, which every position takes.
struct ParametrosReporte
{
    bool geografia = false;      // cmbRegional, CmbMun
    bool institucion = false;    // CmbIPS(0)
    bool administradora = false; // CmbEAS(0), directly
    bool edad = false;           // txtEdad(0), txtEdad(1)
    bool masculinoFemenino = false; // optSexo(0), optSexo(1)
    bool mixto = false;          // optSexo(2)
    bool etiquetaSexo = false;   // the label "Tipo Sexo"
    bool diagnostico = false;    // cmbDx(0), BtnAyudaDx(0)
    bool grupo21 = false;        // cmbDx21(0)
    bool grupo298 = false;       // cmbDx296(0)
    bool rangos = false;         // BtnRango
    bool eps = false;            // chkSelecionaEPS
    bool marcoEdadSexo = true;   // frmParametros
    QString ayuda;               // the catalogue's tooltip

    bool operator==(const ParametrosReporte &) const = default;
};

// Outside 0 to 122 nothing is enabled.
ParametrosReporte parametrosDe(int posicion);

// Positions whose diagnosis lists offer their combination entries.
inline bool admiteCombinacion(int posicion)
{
    return posicion >= 20 && posicion <= 116;
}

} // namespace norvane::salud
