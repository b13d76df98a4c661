/*
 * Holds the numbered catalogue of the health reports and the rules that say which criteria each
 * one offers. The link between the two functions is the position in the list: the number n given
 * to parametrosDe() follows the order of catalogoReportes(), whose blank entry at 0 makes the
 * first report number 1. Nothing checks that agreement, so inserting, removing or moving a title
 * shifts each later number and calls for the same shift in the ranges below. Neither function
 * keeps state that changes between calls.
 */
#include "reports/health/CatalogoSalud.h"

namespace norvane::salud {

// Returns the titles in number order, each starting with its seven-digit code. The codes run
// without gaps inside each family, so a number can be worked out from a code: 0101001 is 1,
// 0102001 is 7, 0103001 is 20, 0104001 is 117 and 0105001 is 118. Within the 0103 family the
// number is 19 plus the last three digits, so 0103058 is 19 + 58 = 77.
const QStringList &catalogoReportes()
{
    // Built once, on the first call, and shared by later ones. The blank first entry must stay, or
    // every report would move down by one. A few titles end in a space, 0101004 and 0103032 among
    // them, so code that compares whole titles has to match that space; the position or the
    // leading code is a steadier key.
    static const QStringList c{
        QString(),
        QStringLiteral("0101001-Indicador Proporción de Incidencia de Evento Específico"),
        QStringLiteral("0101002-Indicador Proporción de Prevalencia General y Específica"),
        QStringLiteral("0101003-Indicador Razón Hombre/Mujer por Causa"),
        QStringLiteral("0101004-Indicador Concentración de Atenciones "),
        QStringLiteral("0101005-Indicador Relación Consulta/Egreso"),
        QStringLiteral("0101006-Indicador Distribución de Partos Según Presentación"),
        QStringLiteral("0102001-Distribución Porcentual Tipo Usuario según Edad y Sexo"),
        QStringLiteral("0102002-Distribución Porcentual Tipo Usuario según Administradora"),
        QStringLiteral("0102003-Distribución Porcentual Tipo Atención según Edad y Sexo"),
        QStringLiteral("0102004-Distribución Porcentual Finalidad Consulta según Edad y Sexo"),
        QStringLiteral("0102005-Distribución Porcentual Morbilidad por Causa Externa según Edad y Sexo"),
        QStringLiteral("0102006-Distribución Porcentual Finalidad Procedimientos según Edad y Sexo"),
        QStringLiteral("0102007-Distribución Porcentual Grupos Externas en Urgencia según Día, Edad y Sexo"),
        QStringLiteral("0102008-Grupos de Complicaciones"),
        QStringLiteral("0102009-Atencion Parto según Entidad Administradora, Tipo Usuario y Control Prenatal"),
        QStringLiteral("0102010-Distribución Porcentual Nacimientos según Peso, Edad y Sexo"),
        QStringLiteral("0102011-Distribución Porcentual Nacimientos según Tipo Parto y Edad"),
        QStringLiteral("0102012-Distribución Porcentual Nacimientos según personal que atiende"),
        QStringLiteral("0102013-Distribución Porcentual Procedimientos según ambito realización"),
        QStringLiteral("0103001-Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos"),
        QStringLiteral("0103002-Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos"),
        QStringLiteral("0103003-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos"),
        QStringLiteral("0103004-Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos"),
        QStringLiteral("0103005-Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos"),
        QStringLiteral("0103006-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 183 Grupos"),
        QStringLiteral("0103007-Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Dígitos"),
        QStringLiteral("0103008-Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Dígitos"),
        QStringLiteral("0103009-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 4 Dígitos"),
        QStringLiteral("0103010-Frecuencia de la Morbilidad General por Consulta Agrupada a 17 grupos - Tipo de Usuario"),
        QStringLiteral("0103011-Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos - Tipo de Usuario"),
        QStringLiteral("0103012-Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Dígitos grupos - Tipo de Usuario"),
        QStringLiteral("0103013-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 grupos - Tipo de Usuario"),
        QStringLiteral("0103014-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 183 Grupos - Tipo de Usuario"),
        QStringLiteral("0103015-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 4 Dígitos - Tipo de Usuario"),
        QStringLiteral("0103016-Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 grupos - Tipo de Usuario"),
        QStringLiteral("0103017-Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos - Tipo de Usuario"),
        QStringLiteral("0103018-Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Dígitos - Tipo de Usuario"),
        QStringLiteral("0103019-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos"),
        QStringLiteral("0103020-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 183 Grupos"),
        QStringLiteral("0103021-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 4 Dígitos"),
        QStringLiteral("0103022-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos - Tipo de Usuario"),
        QStringLiteral("0103023-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 183 Grupos - Tipo de Usuario"),
        QStringLiteral("0103024-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 4 Dígitos - Tipo de Usuario"),
        QStringLiteral("0103025-Frecuencia de la Morbilidad General por Consulta (CIE 10)"),
        QStringLiteral("0103026-Frecuencia de la Morbilidad General por Urgencias (CIE 10)"),
        QStringLiteral("0103027-Frecuencia de la Morbilidad General por Hospitalización (CIE 10)"),
        QStringLiteral("0103028-Frecuencia de la Morbilidad General por Consulta - Tipo de Usuario (CIE 10)"),
        QStringLiteral("0103029-Frecuencia de la Morbilidad General por Hospitalización - Tipo de Usuario (CIE 10)"),
        QStringLiteral("0103030-Frecuencia de la Morbilidad General por Urgencias - Tipo de Usuario (CIE 10)"),
        QStringLiteral("0103031-Frecuencia de la Morbilidad General por Consulta y Urgencias (CIE 10)"),
        QStringLiteral("0103032-Frecuencia de la Morbilidad General por Consulta y Urgencias - Tipo de Usuario (CIE 10) "),
        QStringLiteral("0103033-Principales Grupos de Morbilidad en Nutrición"),
        QStringLiteral("0103034-Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103035-Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103036-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103037-Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103038-Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103039-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 183 Grupos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103040-Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Dígitos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103041-Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Dígitos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103042-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 4 Dígitos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103043-Frecuencia de la Morbilidad General por Consulta Agrupada a 17 grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103044-Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103045-Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Dígitos grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103046-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103047-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 183 Grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103048-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 4 Dígitos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103049-Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103050-Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103051-Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Dígitos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103052-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103053-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 183 Grupos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103054-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 4 Dígitos (CIE 9) - Por Rangos de Edad"),
        QStringLiteral("0103055-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103056-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 183 Grupos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103057-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 4 Dígitos (CIE 9) Tipo de Usuario - Por Rangos de Edad"),
        QStringLiteral("0103058-Frecuencia de la Morbilidad General por Consulta (CIE 10) - Por Rangos de Edad"),
        QStringLiteral("0103059-Frecuencia de la Morbilidad General por Urgencias (CIE 10) - Por Rangos de Edad"),
        QStringLiteral("0103060-Frecuencia de la Morbilidad General por Hospitalización (CIE 10) - Por Rangos de Edad"),
        QStringLiteral("0103061-Frecuencia de la Morbilidad General por Consulta y Urgencias (CIE 10) - Por Rangos de Edad"),
        QStringLiteral("0103062-Frecuencia de la Morbilidad General por Consulta Según Tipo de Usuario (CIE 10) - Por Rangos de Edad"),
        QStringLiteral("0103063-Frecuencia de la Morbilidad General por Hospitalización Según Tipo de Usuario (CIE 10) - Por Rangos de Edad"),
        QStringLiteral("0103064-Frecuencia de la Morbilidad General por Urgencias Según Tipo de Usuario (CIE 10) - Por Rangos de Edad"),
        QStringLiteral("0103065-Frecuencia de la Morbilidad General por Consulta y Urgencias Según Tipo de Usuario (CIE 10) - Por Rangos de Edad"),
        QStringLiteral("0103066-Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos"),
        QStringLiteral("0103067-Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos"),
        QStringLiteral("0103068-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos"),
        QStringLiteral("0103069-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 21 Grupos"),
        QStringLiteral("0103070-Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos"),
        QStringLiteral("0103071-Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos"),
        QStringLiteral("0103072-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos"),
        QStringLiteral("0103073-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 298 Grupos"),
        QStringLiteral("0103074-Frecuencia de la Morbilidad General por Consulta Agrupada a 21 grupos - Tipo de Usuario"),
        QStringLiteral("0103075-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 grupos - Tipo de Usuario"),
        QStringLiteral("0103076-Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 grupos - Tipo de Usuario"),
        QStringLiteral("0103077-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 21 Grupos - Tipo de Usuario"),
        QStringLiteral("0103078-Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos - Tipo de Usuario"),
        QStringLiteral("0103079-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos - Tipo de Usuario"),
        QStringLiteral("0103080-Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos - Tipo de Usuario"),
        QStringLiteral("0103081-Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 298 Grupos - Tipo de Usuario"),
        QStringLiteral("0103082-Frecuencia de la Morbilidad General por Consulta Agrupada a 21 por Sexo y Zona - Por Rangos de Edad"),
        QStringLiteral("0103083-Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 por Sexo y Zona - Por Rangos de Edad"),
        QStringLiteral("0103084-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 por Sexo y Zona - Por Rangos de Edad"),
        QStringLiteral("0103085-Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 por Sexo y Zona - Por Rangos de Edad"),
        QStringLiteral("0103086-Frecuencia de la Morbilidad General por Consulta Agrupada a 21 por Tipo Usuario - Por Rangos de Edad"),
        QStringLiteral("0103087-Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 por Tipo Usuario - Por Rangos de Edad"),
        QStringLiteral("0103088-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 por Tipo Usuario - Por Rangos de Edad"),
        QStringLiteral("0103089-Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 por Tipo Usuario - Por Rangos de Edad"),
        QStringLiteral("0103090-Frecuencia de la Morbilidad General por Consulta Agrupada a 298 por Sexo y Zona - Por Rangos de Edad"),
        QStringLiteral("0103091-Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 por Sexo y Zona - Por Rangos de Edad"),
        QStringLiteral("0103092-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 por Sexo y Zona - Por Rangos de Edad"),
        QStringLiteral("0103093-Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 por Sexo y Zona - Por Rangos de Edad"),
        QStringLiteral("0103094-Frecuencia de la Morbilidad General por Consulta Agrupada a 298 por Tipo Usuario - Por Rangos de Edad"),
        QStringLiteral("0103095-Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 por Tipo Usuario - Por Rangos de Edad"),
        QStringLiteral("0103096-Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 por Tipo Usuario - Por Rangos de Edad"),
        QStringLiteral("0103097-Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 por Tipo Usuario - Por Rangos de Edad"),
        QStringLiteral("0104001-Demanda de Servicios por Procedencia de Usuarios"),
        QStringLiteral("0105001-Mortalidad Materna por Causa y Grupos Etareos"),
        QStringLiteral("0105002-Mortalidad Infantil por Causa y Grupos Etareos"),
        QStringLiteral("0105003-Reporte por Procedimientos"),
        QStringLiteral("0105004-Reporte Morbilidad por Procedimientos"),
        QStringLiteral("0105005-Reporte Población en Condición de Desplazamiento"),
    };
    // A reference to the static list, valid until the program shuts down; callers pay for no copy
    // and cannot change it.
    return c;
}

// Starts from the defaults of ParametrosReporte and switches on what report n needs. Reports 1 to
// 19 and 52 have their own cases; the rest are handled as ranges in the default branch. A number
// outside the known groups, such as 0 or a negative one, raises no error: it matches no branch and
// comes back with the defaults and eps false. The catalogue is not consulted, so a number taken
// from a list selection must already be in catalogue terms.
ParametrosReporte parametrosDe(int n)
{
    ParametrosReporte p;
    // Both bounds are included, so neighbouring ranges must not share a number: 84 ends one group
    // and 85 starts the next.
    auto entre = [n](int a, int b) { return n >= a && n <= b; };
    // The common base of the report families from 20 onwards, except 52. It captures p by
    // reference and only switches fields on, so a branch can add its own fields after calling it.
    // It leaves edad alone: the families that work by age use rangos instead.
    auto habilitar = [&p] { // HabilitarParametros
        p.etiquetaSexo = p.masculinoFemenino = p.mixto = true;
        p.geografia = p.institucion = true;
    };
    // Help text for the 53 to 84 group alone; the other groups that set rangos leave ayuda at its
    // default.
    const QString porRangos = QStringLiteral("Reporte por Rangos de Edad");
    // The groups do not overlap, so each number meets one branch at most and the order of the
    // tests in the default branch does not affect the result. Keep it that way when adding a
    // report, since the first matching range would hide a later one.
    switch (n) {
    case 3: case 5: case 6: case 7: case 8: case 9: case 11: case 17: case 18:
        // The sole group that offers the administrator, and the sole one that turns marcoEdadSexo
        // off; elsewhere that field keeps its initial value. It takes in distributions already
        // broken down by age and sex, such as 7 (0102001), as well as indicators such as 3
        // (0101003).
        p.geografia = p.administradora = p.institucion = true;
        p.marcoEdadSexo = false;
        break;
    case 15: case 16:
        // Reports 0102009 and 0102010: place and institution, with no age, sex or diagnosis
        // criteria switched on.
        p.geografia = p.institucion = true;
        break;
    case 1: case 2: case 4:
        // The indicators 0101001, 0101002 and 0101004. They ask for a diagnosis but, unlike most
        // groups, do not switch on the institution.
        p.edad = p.masculinoFemenino = p.mixto = p.geografia = p.diagnostico = true;
        break;
    case 10: case 12: case 13: case 14: case 19:
        // Codes 0102004, 0102006, 0102007, 0102008 and 0102013. They get the age and the
        // male/female choice but not mixto, which the indicators above do get.
        p.geografia = p.institucion = p.edad = p.masculinoFemenino = true;
        break;
    case 52:
        // Report 0103033, on nutrition, sits between two ranges of the morbidity family and needs
        // its own case: it takes geography alone.
        p.geografia = true;
        break;
    default:
        // Numbers 20 to 43 are codes 0103001 to 0103024, morbidity by 17 groups, 183 groups or 4
        // digits; 117 is 0104001, demand by origin of the users. The common base is all they need.
        if (entre(20, 43) || n == 117) {
            habilitar();
        } else if (entre(118, 121)) {
            habilitar();
            // Codes 0105001 to 0105004. They use age ranges like the 53 to 84 group, but without
            // the help text or the diagnosis.
            p.rangos = true;
        } else if (entre(53, 84)) {
            habilitar();
            // Codes 0103034 to 0103065, the ones whose titles end in "Por Rangos de Edad" and
            // group by CIE 9 or list by CIE 10.
            p.rangos = true;
            p.ayuda = porRangos;
            // Splits the group at the change of classification: 53 to 76 are the CIE 9 titles and
            // 77 to 84 the CIE 10 ones. So 76 gets ranges without a diagnosis, while 77 gets both.
            p.diagnostico = n >= 77;
        } else if (entre(44, 51)) {
            habilitar();
            // Codes 0103025 to 0103032, the CIE 10 titles without age ranges; they take the
            // diagnosis as 77 to 84 do, but leave rangos alone.
            p.diagnostico = true;
        } else if (entre(85, 88) || entre(93, 96) || entre(101, 108)) {
            habilitar();
            // The titles grouped by 21. They come in separate blocks because the catalogue
            // alternates them with the 298 ones: 85 to 88 plain, 93 to 96 by user type, and 101 to
            // 108 by age ranges.
            p.grupo21 = true;
            // Only the last block has age ranges: 96 gives false and 101 gives true. The numbers
            // between them never reach this line.
            p.rangos = n >= 101;
        } else if (entre(89, 92) || entre(97, 100) || entre(109, 116)) {
            habilitar();
            // The counterpart for the titles grouped by 298: 89 to 92, 97 to 100 and 109 to 116.
            // No report sets both grupo21 and grupo298.
            p.grupo298 = true;
            // Same split as above with its own limit: 100 gives false and 109 gives true.
            p.rangos = n >= 109;
        }
    }
    // Set after the switch because it cuts across the groups. It covers the CIE 10 titles (44 to
    // 51 and 77 to 84) and those grouped by 21 or 298 (85 to 116), and leaves out 52 and the CIE 9
    // titles from 53 to 76. This line assigns the field for every n, so a value set inside a case
    // would be overwritten.
    p.eps = entre(44, 51) || entre(77, 116);
    return p;
}

} // namespace norvane::salud
