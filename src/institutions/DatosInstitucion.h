#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace norvane::instituciones {

// The general data of one institution as the window's "General" and
// "Horarios" tabs hold them. Options are the index of the chosen button of
// their group, -1 when none is chosen.
struct DatosInstitucion
{
    QString codigo;          // TxtCodigoI
    QString nombre;          // txtNombreInstitucion: "<site>-<name>" when stored, the typed name when new
    qint64 municipio = -1;   // Cod_Municipio as a number
    int tipo = -1;           // position in CmbTipoInstitucion (0 the empty entry)
    QString direccion;
    QString gerente;
    QString radiofrecuencia;
    int nivel = -1;          // OptNivel 0..3
    int naturaleza = -1;     // OptNaturaleza 0 "Red Departamental", 1 "Privado"
    int linea = -1;          // OptLinea 0..2
    std::array<QString, 7> recursos;
    QString externa, curaciones, vacunas, urgencias, especialistas;
    int tipoLugar = 0;       // 1 Barrio, 2 Vereda, 3 Corregimiento, 0 none
    qint64 lugar = -1;       // code of the chosen CmbVereda entry, -1 none
    QStringList telefonos;   // the numbers after the new-number slot
    QString nit;
    QString codVerif;
};

// The leading number of a text, 0 when there is none ("007" 7, "12a" 12).
qint64 valorNumerico(const QString &texto);

// The name of an institution as stored: a new one as typed; a stored one
// ("01-HOSPITAL") without its two-digit site prefix, and at most 200
// characters.
QString nombreParaGrabar(const QString &cajaNombre, bool nueva);

// Provider code: characters 1-2 and 6-10 of the institution code.
QString codigoPrestador(const QString &codigo);

// A service code as the offering tables hold it: six digits.
QString codigoServicio(qint64 numero);
QString codigoServicio(const QString &codigo);

} // namespace norvane::instituciones
