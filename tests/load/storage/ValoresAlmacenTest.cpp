/*
 * Runs a table of raw field texts, with a form and a column type, through valorColumna and checks
 * the column value that comes back. Three outcomes are kept apart: no value for a refused text, a
 * null value for an empty date, hour or optional integer, and a converted value otherwise. At the
 * end textoNumero is checked in the other direction, from number to text.
 */
#include "load/storage/ValoresAlmacen.h"

#include "db/Dialect.h"

#include <gtest/gtest.h>

using namespace norvane;

namespace {

// The forms of the stored values, on the edges the writers meet.
TEST(ValoresAlmacen, FormasDeLosCampos)
{
    const auto d = Dialect::crear(Producto::SQLite);
    struct Caso
    {
        Forma forma;
        QString texto;
        TipoColumna tipo;
        QVariant esperado; // invalid: refused
    };
    const QVariant rechazo;
    // Numero takes what it can read from the start of the text: "12abc" gives 12, "abc" gives 0
    // and "1.500.000" stops at its second point, giving 1.5. It drops a minus sign, which
    // NumeroConSigno keeps.
    const QList<Caso> casos = {
        {Forma::Numero, u"1500.50"_qs, TipoColumna::Real, 1500.5},
        {Forma::Numero, u"12abc"_qs, TipoColumna::Real, 12.0},
        {Forma::Numero, u""_qs, TipoColumna::Real, 0.0},
        {Forma::Numero, u"abc"_qs, TipoColumna::Real, 0.0},
        {Forma::Numero, u"1.500.000"_qs, TipoColumna::Real, 1.5},
        {Forma::Numero, u"-5"_qs, TipoColumna::Real, 5.0},
        {Forma::Numero, u"1 500"_qs, TipoColumna::Real, 1500.0},
        {Forma::Numero, u"+3"_qs, TipoColumna::Real, 3.0},
        {Forma::Numero, u"2.9"_qs, TipoColumna::Entero, qint64(2)},
        {Forma::Numero, u"1"_qs, TipoColumna::Texto, u"1"_qs},
        {Forma::NumeroConSigno, u"-1"_qs, TipoColumna::Entero, qint64(-1)},
        {Forma::Documento, u" 10-20-30 "_qs, TipoColumna::Texto, u"102030"_qs},
        {Forma::SeisDigitos, u"89201"_qs, TipoColumna::Texto, u"089201"_qs},
        {Forma::SeisDigitos, u"A09"_qs, TipoColumna::Texto, u"A09"_qs},
        {Forma::CuatroDigitos, u"10"_qs, TipoColumna::Texto, u"0010"_qs},
        {Forma::CuatroDigitos, u"J069"_qs, TipoColumna::Texto, u"J069"_qs},
        {Forma::Fecha, u"1/3/2008"_qs, TipoColumna::Fecha, u"2008-03-01"_qs},
        {Forma::Fecha, u"31/02/2008"_qs, TipoColumna::Fecha, rechazo},
        {Forma::Hora, u"6:10"_qs, TipoColumna::Hora, u"06:10"_qs},
        {Forma::Hora, u"24:00"_qs, TipoColumna::Hora, rechazo},
        {Forma::EnteroONulo, u"1"_qs, TipoColumna::Entero, qint64(1)},
        {Forma::EnteroONulo, u"X"_qs, TipoColumna::Entero, rechazo},
        {Forma::TextoOCero, u" "_qs, TipoColumna::Texto, u"0"_qs},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const std::optional<QVariant> v = valorColumna(c.forma, c.texto, c.tipo, *d);
        if (!c.esperado.isValid()) {
            EXPECT_FALSE(v.has_value());
            continue;
        }
        ASSERT_TRUE(v.has_value());
        // Both sides are compared as text, so qint64(2) matches "2" and the QVariant's own type
        // plays no part.
        EXPECT_EQ(v->toString(), c.esperado.toString());
    }
    // Empty dates and hours are NULL, not the server's base date.
    for (Forma f : {Forma::Fecha, Forma::Hora, Forma::EnteroONulo}) {
        // An empty text is accepted here and becomes NULL, while "31/02/2008" or "X" are refused;
        // Numero turns an empty text into 0.
        const std::optional<QVariant> v = valorColumna(f, u""_qs, TipoColumna::Fecha, *d);
        ASSERT_TRUE(v.has_value());
        EXPECT_TRUE(v->isNull());
    }
    EXPECT_EQ(textoNumero(1500.5), u"1500.5"_qs);
    EXPECT_EQ(textoNumero(25000), u"25000"_qs);
}

} // namespace
