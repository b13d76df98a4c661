/*
 * Checks the functions that turn a QVariant read from the database into the text of a field.
 * Single-argument forms run through one table that pairs an input with its expected text, while
 * the form that also takes a length has its own test. No state is shared, so rows and tests can
 * run in any order.
 */
#include "export/FormasCampo.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace norvane;

namespace {

// Rows are filled by position, so the member order here must match the order of the initialisers
// in the table.
struct Caso
{
    const char *nombre;
    // A plain function pointer: only forms taking a single QVariant fit in the table.
    QString (*forma)(const QVariant &);
    QVariant valor;
    // QString's == treats null and empty strings as equal, so a row expecting "" accepts either.
    QString esperado;
};

// Builds a null that still carries its type, as opposed to a default QVariant, which has no type
// at all.
QVariant nulo(QMetaType::Type t)
{
    return QVariant(QMetaType(t));
}

} // namespace

// Each form over the value types the drivers return: ints and doubles from
// SQLite, doubles or decimal texts from PostgreSQL, ISO texts for SQLite dates.
TEST(FormasCampo, TablaDeFormas)
{
    // Neighbouring rows pin down where similar forms differ. A null gives "" through Guardado but
    // "0" through Suma; -1 is blanked by VacioSiMenorQueUno; " 89A " is only trimmed by
    // NumeroSinCeros, whereas "00890123" loses its zeros. The 15000000.0 row rules out exponent
    // notation such as 1.5e+07.
    const Caso casos[] = {
        {"entero", forma::Guardado, QVariant(qlonglong(15000)), "15000"},
        {"double entero", forma::Guardado, QVariant(15000.0), "15000"},
        {"decimal", forma::Guardado, QVariant(1234.5), "1234.5"},
        {"decimal grande", forma::Guardado, QVariant(15000000.0), "15000000"},
        {"texto sin recortar", forma::Guardado, QVariant(QStringLiteral(" AB ")), " AB "},
        {"nulo", forma::Guardado, nulo(QMetaType::Double), ""},
        {"texto decimal del driver", forma::Numero, QVariant(QStringLiteral("15000.00")), "15000"},
        {"texto no numérico", forma::Numero, QVariant(QStringLiteral("X1")), "X1"},
        {"recortado", forma::Recortado, QVariant(QStringLiteral("  F-1 ")), "F-1"},
        {"fecha iso", forma::Fecha, QVariant(QStringLiteral("2024-03-05")), "05/03/2024"},
        {"fecha con hora", forma::Fecha, QVariant(QStringLiteral("2024-03-05 15:00:00")), "05/03/2024"},
        {"fecha QDate", forma::Fecha, QVariant(QDate(2024, 12, 1)), "01/12/2024"},
        {"fecha nula", forma::Fecha, nulo(QMetaType::QDate), ""},
        {"hora corta", forma::Hora, QVariant(QStringLiteral("8:30")), "08:30"},
        {"hora de la tarde", forma::Hora, QVariant(QStringLiteral("20:30")), "20:30"},
        {"hora nula", forma::Hora, nulo(QMetaType::QString), ""},
        {"dos dígitos", forma::DosDigitos, QVariant(1), "01"},
        {"dos dígitos ya", forma::DosDigitos, QVariant(13), "13"},
        {"dos dígitos texto", forma::DosDigitos, QVariant(QStringLiteral("X")), "X"},
        {"cero vacío", forma::VacioSiCero, QVariant(0), ""},
        {"cero texto vacío", forma::VacioSiCero, QVariant(QStringLiteral("0")), ""},
        {"no cero", forma::VacioSiCero, QVariant(2), "2"},
        {"menor que uno", forma::VacioSiMenorQueUno, QVariant(0), ""},
        {"negativo", forma::VacioSiMenorQueUno, QVariant(-1), ""},
        {"uno o más", forma::VacioSiMenorQueUno, QVariant(5), "5"},
        {"autorización 0", forma::VacioSiCeroRecortado, QVariant(QStringLiteral("0")), ""},
        {"autorización", forma::VacioSiCeroRecortado, QVariant(QStringLiteral(" 4512 ")), "4512"},
        {"sexo M", forma::SexoNumero, QVariant(QStringLiteral("M")), "1"},
        {"sexo F", forma::SexoNumero, QVariant(QStringLiteral("F")), "2"},
        {"sexo m", forma::SexoNumero, QVariant(QStringLiteral("m")), "m"},
        {"identificación con ceros", forma::NumeroSinCeros, QVariant(QStringLiteral("00890123")), "890123"},
        {"identificación con letras", forma::NumeroSinCeros, QVariant(QStringLiteral(" 89A ")), "89A"},
        {"suma nula", forma::Suma, nulo(QMetaType::Double), "0"},
        {"suma", forma::Suma, QVariant(2500.75), "2500.75"},
    };
    // EXPECT_EQ doesn't stop the loop, so one run reports every failing row, each identified by
    // its nombre.
    for (const Caso &c : casos)
        EXPECT_EQ(c.forma(c.valor), c.esperado) << c.nombre;
}

TEST(FormasCampo, CodigoDeInstitucionRecortadoYCortado)
{
    // The outer spaces prove that trimming comes before cutting: taking 10 characters first would
    // leave only the nine digits 050010000. The length is a maximum, so 05001 comes back without
    // padding.
    const QVariant doce(QStringLiteral(" 050010000101 "));
    EXPECT_EQ(forma::CodigoInstitucion(doce, 12), QStringLiteral("050010000101"));
    EXPECT_EQ(forma::CodigoInstitucion(doce, 10), QStringLiteral("0500100001"));
    EXPECT_EQ(forma::CodigoInstitucion(QVariant(QStringLiteral("05001")), 10), QStringLiteral("05001"));
}
