/*
 * Turns the text of a data file's fields into the values bound to the database's columns.
 * valorDeCarga supplies the values that come from the load itself, and valorColumna converts a
 * field by its form and column type, mostly through valorConstante and numeroEn. An empty optional
 * means that no value could be given, which differs from a NULL value, the result for a blank
 * date, hour or optional number.
 */
#include "load/storage/ValoresAlmacen.h"

#include "db/Dialect.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/ResultadoRegistro.h"

#include <cmath>

namespace norvane {

namespace {

bool esTextoNumerico(TipoColumna t)
{
    return t == TipoColumna::Texto;
}

bool esEntero(TipoColumna t)
{
    return t == TipoColumna::Entero || t == TipoColumna::EnteroLargo || t == TipoColumna::Booleano;
}

// A number in a column: whole numbers are cut toward zero, as the server
// did when a decimal value went into an integer column.
QVariant numeroEn(double v, TipoColumna tipo)
{
    if (esEntero(tipo))
        return QVariant(qint64(std::trunc(v)));
    // A text column gets plain digits: QString::number's default format would turn 1500000 into
    // "1.5e+06".
    if (esTextoNumerico(tipo))
        return textoNumero(v);
    return v;
}

// The NULL carries a type that suits the column; date columns take the default, a text NULL.
QVariant nulo(TipoColumna tipo)
{
    switch (tipo) {
    case TipoColumna::Entero:
    case TipoColumna::EnteroLargo:
    case TipoColumna::Booleano:
        return QVariant(QMetaType(QMetaType::LongLong));
    case TipoColumna::Real:
    case TipoColumna::Numerico:
        return QVariant(QMetaType(QMetaType::Double));
    default:
        return QVariant(QMetaType(QMetaType::QString));
    }
}

bool enBlanco(QStringView s)
{
    return s.trimmed().isEmpty();
}

} // namespace

// Blanks inside the number are dropped, so "1 250" is read as 1250.
double numeroAlmacen(QStringView texto)
{
    if (!texto.contains(u' '))
        return valNumero(texto);
    return valNumero(sinCaracter(texto, u' '));
}

QString textoCampo(QStringView texto)
{
    // Qt binds a null QString as NULL, so a null view becomes an empty text instead.
    return texto.isNull() ? QStringLiteral("") : texto.toString();
}

QString textoNumero(double valor)
{
    // The limit keeps the conversion to qint64 in range. Other values are written with ten
    // decimals and trimmed: 12.5 becomes "12.5000000000", then "12.5". The trimming of zeros stops
    // at the point, so zeros of the whole part stay.
    if (valor == std::trunc(valor) && std::abs(valor) < 1e15)
        return QString::number(qint64(valor));
    QString t = QString::number(valor, 'f', 10);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

std::optional<QVariant> valorDeCarga(Fuente fuente, const ResultadoRegistro &r, const LoadContext &ctx)
{
    switch (fuente) {
    case Fuente::Remision:
        return r.remision;
    case Fuente::Operador:
        return ctx.parametros.CodUsuarioActual;
    case Fuente::TipoRips:
        return ctx.TipoRipsCargue();
    case Fuente::Verificacion:
        return QString(ctx.variante.verificacionAD);
    case Fuente::TrasUltimaComa:
        // With no comma lastIndexOf gives -1, so the text starts at 0 and is the whole line;
        // "A,B,C" gives "C".
        return r.linea.mid(r.linea.lastIndexOf(u',') + 1);
    default:
        return std::nullopt;
    }
}

QVariant valorConstante(QStringView texto, TipoColumna tipo)
{
    if (esEntero(tipo) || tipo == TipoColumna::Real || tipo == TipoColumna::Numerico)
        return numeroEn(valNumero(texto), tipo);
    return textoCampo(texto);
}

std::optional<QVariant> valorColumna(Forma forma, QStringView texto, TipoColumna tipo, const Dialect &d)
{
    switch (forma) {
    case Forma::Texto:
        return valorConstante(texto, tipo);
    case Forma::Documento:
        return valorConstante(sinCaracter(texto, u'-').trimmed(), tipo);
    case Forma::Numero:
        // Hyphens are removed, so "-15" is stored as 15; NumeroConSigno below keeps the sign.
        if (texto.contains(u'-'))
            return numeroEn(numeroAlmacen(sinCaracter(texto, u'-')), tipo);
        return numeroEn(numeroAlmacen(texto), tipo);
    case Forma::NumeroConSigno:
        return numeroEn(numeroAlmacen(texto), tipo);
    case Forma::SeisDigitos:
        return valorConstante(formatoSeisDigitos(texto), tipo);
    case Forma::CuatroDigitos:
        return valorConstante(formatoCuatroDigitos(texto), tipo);
    case Forma::Fecha: {
        // An empty date is NULL, never the server's base date.
        if (enBlanco(texto))
            return nulo(tipo);
        const QDate f = fechaDiaPrimero(texto.trimmed());
        if (!f.isValid())
            return std::nullopt;
        // A date and time column gets the start of that day.
        if (tipo == TipoColumna::FechaHora)
            return d.valorFechaHora(f.startOfDay());
        return d.valorFecha(f);
    }
    case Forma::Hora: {
        if (enBlanco(texto))
            return nulo(tipo);
        const QStringView h = texto.trimmed();
        if (!esHora(h))
            return std::nullopt;
        return horaAlmacenada(h);
    }
    case Forma::EnteroONulo: {
        if (enBlanco(texto))
            return nulo(tipo);
        const QStringView t = texto.trimmed();
        // Blank text has already become NULL; other text that is no number is refused, not stored
        // as 0.
        if (!esNumero(t))
            return std::nullopt;
        return numeroEn(valNumero(t), tipo);
    }
    case Forma::TextoOCero:
        // A blank field becomes "0" in a text column and the number 0 in a numeric one.
        return valorConstante(enBlanco(texto) ? QStringView(u"0") : texto, tipo);
    }
    return std::nullopt;
}

} // namespace norvane
