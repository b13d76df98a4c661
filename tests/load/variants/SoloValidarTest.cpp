// The validate-only load against the general load, set by set: every
// difference in rejections, counters, totals and quality rows must be one
// the validate-only mode intends.

#include "Diferencias.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The mode's counter captions, and its own totals at the close of each of
// the files read; the correct records of `aparte` of them are expected on
// their own.
QStringList totales(int archivos, int aparte = 0)
{
    return QStringList{QStringLiteral("+contador: rotulos=1"), QStringLiteral("-contador: rotulos=0")} +
           veces(archivos, QStringLiteral("+proceso:           Registros Validados                        :*")) +
           veces(archivos - aparte, QStringLiteral("+proceso:           Registros Correctos                        :*")) +
           veces(archivos, QStringLiteral("+proceso:           Registros Errados                           :*")) +
           veces(archivos, QStringLiteral("-proceso:           Registros Leídos                           :*")) +
           veces(archivos, QStringLiteral("-proceso:           Registros Insertados                      :*")) +
           veces(archivos, QStringLiteral("-proceso:           Registros Repetidos                       :*")) +
           veces(archivos, QStringLiteral("-proceso:           Registros Rechazados Cargue      :*"));
}

ParametrosCarga parametros(bool validar)
{
    ParametrosCarga p;
    p.TipoCargue = validar ? 0 : 1;
    p.TipoRipsCargue = validar ? QStringLiteral("V") : QStringLiteral("G");
    p.FechaSistema = QDate(2008, 6, 15);
    p.CodUsuarioActual = QStringLiteral("OPER1");
    p.MunicipioUso = QStringLiteral("05001");
    p.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD DE PRUEBA");
    return p;
}

// What the general load keeps of the "validar" set (its stored rows, quality
// rows and archive copies) and the validation's face.
QStringList corrida(int filas, int calidad, int archivos)
{
    return veces(filas, QStringLiteral("-fila: Rips_*")) +
           veces(calidad, QStringLiteral("-calidad: Rips_Calidad|remision_calidad=050010000101000321|*")) +
           veces(archivos, QStringLiteral("-archivo: InformesRIPS/050010000101/200805/*")) +
           QStringList{QStringLiteral("-paso: Cargue de RIPS para Propósito General:"),
                       QStringLiteral("+paso: Proceso de Validación de RIPS Sin Alamacenar en Base de Datos:"),
                       QStringLiteral("-paso:       La remisión 050010000101000321 *")};
}

class SoloValidar : public PruebaVariante
{
protected:

    // The set through the general load and through the validate-only load.
    QStringList comparar(const QString &conjunto, const QString &control)
    {
        const Aspectos general =
            correr(GetParam(), Corrida{LoadVariant::General(), parametros(false), conjunto, {control}}, prepararConjuntos);
        const Aspectos validar =
            correr(GetParam(), Corrida{LoadVariant::SoloValidar(), parametros(true), conjunto, {control}}, prepararConjuntos);
        return diferencias(general, validar,
                           {QStringLiteral("error"), QStringLiteral("rechazo"), QStringLiteral("contador"),
                            QStringLiteral("proceso"), QStringLiteral("calidad")});
    }
};

TEST_P(SoloValidar, SoloLasDiferenciasDelModo)
{
    const struct
    {
        const char *conjunto;
        const char *control;
        QStringList esperadas;
    } casos[] = {
        {"ips",
         "CT000123.txt",
         // No quality counts for the received remission.
         totales(10) + veces(154, QStringLiteral("-calidad: Rips_Calidad|remision_calidad=050010000101000123|*")) +
         QStringList{
             // Department 05: RC over 17 and TI from 18 are refused; an age
             // of 0 goes through the rules, so a CC aged in months is.
             QStringLiteral("+rechazo: 2103167|5|El tipo de Documento Registro Civil, no es valido para usuarios "
                            "mayores de 19 años."),
             QStringLiteral("+rechazo: 2103167|6|El Usuario presenta tipo de Documento Tarjeta de Identidad, la "
                            "edad debe ser menor a 23 Años."),
             QStringLiteral("+rechazo: 2103167|7|El Usuario presenta Cedula de Ciudadania. La Unidad de Medida "
                            "deberia ser Años."),
         }},
        {"eas", "CT000457.txt", totales(8)},
        {"consolidado",
         "CT000777.txt",
         totales(3) + QStringList{
             // The AD lines whose trailing remission is missing or empty.
             QStringLiteral("-rechazo: 2103166|2|Número de campos menor al esperado"),
             QStringLiteral("-rechazo: 2103166|3|Número de campos menor al esperado"),
             QStringLiteral("+rechazo: 2103166|2|Campo Remison Requerido para Consolidados."),
             QStringLiteral("+rechazo: 2103166|3|Campo Remison Requerido para Consolidados."),
         }},
    };
    for (const auto &c : casos) {
        const QStringList d = comparar(QLatin1String(c.conjunto), QLatin1String(c.control));
        const QStringList fuera = inesperadas(d, c.esperadas);
        EXPECT_TRUE(fuera.isEmpty()) << c.conjunto << ":\n" << fuera.join(u'\n').toStdString();
    }
}

// The whole run against a general load of the same control file: nothing
// of the submission stays, no quality rows, the remission untouched, no
// archive copy; the validation's captions, opening lines and totals; an
// empty remission date refused with its own message; a set whose last file
// is missing is not read; two equal user lines are both correct.
TEST_P(SoloValidar, CorridaCompleta)
{
    const struct
    {
        const char *control;
        QStringList esperadas;
    } casos[] = {
        {"CT000321.txt",
         QStringList{
             QStringLiteral("-rechazo: 2103160|2|Formato de Fecha No Válido"),
             QStringLiteral("+rechazo: 2103160|2|Fecha Remisión es Requerida"),
             QStringLiteral("-rechazo: 2103167|2|Registro Ya Reportado"),
             // Two equal user lines, both correct.
             QStringLiteral("+proceso:           Registros Correctos                        :2"),
         } + totales(3, 1) + corrida(3, 51, 4)},
        {"CT000322.txt",
         QStringList{
             // The general load reopens the gate with the code's look-up.
             QStringLiteral("-paso: Verificando transacciones de servicios AF000321.txt"),
             QStringLiteral("-paso: Verificando Archivo de Usuarios US000321.txt"),
             QStringLiteral("-paso:       OK. (100%)"),
             QStringLiteral("-paso:       OK. (100%)"),
             QStringLiteral("-paso:       Error En Proceso: No se encuentra el archivo AP000321.txt"),
             QStringLiteral("-proceso:    Procesando Archivo de *"),
             QStringLiteral("-proceso:    Procesando Archivo de *"),
             QStringLiteral("-contador: rotulos=0"),
             QStringLiteral("+contador: rotulos=1"),
             QStringLiteral("-rechazo: 2103167|2|Registro Ya Reportado"),
             QStringLiteral("+paso:    No se cargó ningún archivo: el archivo de control fue rechazado"),
             // Nothing read: no file's totals set the counters back.
             QStringLiteral("-contador: contador 3=0"),
             QStringLiteral("+contador: contador 3=1"),
         } + veces(8, QStringLiteral("-proceso:           Registros *")) + corrida(2, 33, 3)},
    };
    for (const auto &c : casos) {
        const QString control = QLatin1String(c.control);
        const Aspectos general = correr(
            GetParam(), Corrida{LoadVariant::General(), parametros(false), QStringLiteral("validar"), {control}}, prepararConjuntos);
        const Aspectos validar = correr(
            GetParam(), Corrida{LoadVariant::SoloValidar(), parametros(true), QStringLiteral("validar"), {control}}, prepararConjuntos);
        const QStringList d = diferencias(general, validar);
        const QStringList fuera = inesperadas(d, c.esperadas);
        EXPECT_TRUE(fuera.isEmpty()) << c.control << ":\n" << fuera.join(u'\n').toStdString();
    }
}

NORVANE_EN_AMBOS_MOTORES(SoloValidar);

} // namespace
