#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace norvane::afiliacion {

// What the criteria window's lists and date fields hold when the operator
// accepts: positions (0 the empty item, 1 the all item of the lists that
// have one, -1 none) and the values found there.
struct CriteriosExportacion
{
    int tipo = 0;

    int posMunicipio = -1;
    // Item data of the municipality: its code as a number (5001 for 05001).
    int codMunicipio = 0;

    int posARS = -1;
    QString textoARS;   // the name of the ARS, or the agreement number (kind 56)
    QString codARS;     // the administrator code at the same position

    int posContrato = -1;
    QString textoContrato;
    // Ministry sticker and date of the contract chosen (hidden lists).
    QString stickerContrato;
    QString fechaContrato;

    int posPeriodo = -1;    // population type (kind 52)
    int codPoblacion = 0;

    // Dates: "elegida" once the operator has opened the picker.
    bool fechaInicialElegida = false;
    bool fechaFinalElegida = false;
    QDate fechaInicial;
    QDate fechaFinal;

    int posPeriodoInformado = -1;   // quarter 1 to 4 (kind 101)
    int posAnioInformado = -1;
    QString textoAnioInformado;

    bool municipioElegido() const { return posMunicipio >= 2; }
    bool arsElegida() const { return posARS >= 2; }
    bool contratoElegido() const { return posContrato >= 2; }
    // The municipality code as five digits with leading zeros.
    QString codigoMunicipio() const { return QStringLiteral("%1").arg(codMunicipio, 5, 10, QChar(u'0')); }
};

} // namespace norvane::afiliacion
