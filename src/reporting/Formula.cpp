/*
 * Translates report formulas into SQL with bound values, or works them out when they are constant.
 * separar cuts the text into tokens, and Analizador descends through them from the loosest binding
 * to the tightest: If, Or, And, Not, comparisons with In and Like, sign, text positions, single
 * operands. Each step returns an Expr whose sql holds ? marks for the entries of valores, so
 * fragments and values have to be joined in the same order. A literal waits for the comparison
 * that meets it, which binds it in the class of the other side. Problems are thrown as Falla and
 * become an ErrorReporte at the public methods, or an empty result in valorConstante.
 */
#include "reporting/Formula.h"

#include "reporting/ErrorReporte.h"
#include "db/Dialect.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <optional>

namespace norvane::reporte {

namespace {

// A problem found at a character of the formula; the caller names the formula.
struct Falla
{
    QString detalle;
    // 0-based offset in the formula; mensaje adds 1 when it writes it.
    qsizetype posicion;
};

// AbreP and CierraP are round brackets, AbreC and CierraC square ones. Fin closes the list, so the
// parser can look at the current token without testing for the end.
enum class Tk { Campo, Texto, Numero, Palabra, Operador, AbreP, CierraP, AbreC, CierraC, Coma, Fin };

struct Token
{
    Tk tipo = Tk::Fin;
    QString texto;     // as written (operators, words), or the text's value
    qsizetype pos = 0; // 0-based
    // Filled for Campo only. texto keeps the field with its braces, for messages.
    QString tabla, columna;
    double numero = 0;
};

bool esLetra(QChar c) { return c.isLetter() || c == u'_'; }
bool esLetraODigito(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// One pass in which each branch leaves i just after its token. Words are not judged here: If, Date
// and an unknown name all leave as Palabra, and the parser decides by where they stand.
QList<Token> separar(const QString &f)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = f.size();
    while (i < n) {
        const QChar c = f.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == u'{') {
            const qsizetype fin = f.indexOf(u'}', i);
            if (fin < 0)
                throw Falla{QStringLiteral("falta la llave de cierre «}»"), i};
            const QString dentro = f.mid(i + 1, fin - i - 1).trimmed();
            // The first point separates the names and blanks around them do not count: "{ ventas .
            // total }" gives ventas and total. Both must pass esIdentificadorSeguro before the
            // catalogue is asked for them.
            const qsizetype punto = dentro.indexOf(u'.');
            const QString tabla = punto < 0 ? QString() : dentro.left(punto).trimmed();
            const QString columna = punto < 0 ? QString() : dentro.mid(punto + 1).trimmed();
            if (tabla.isEmpty() || columna.isEmpty() || !esIdentificadorSeguro(tabla) || !esIdentificadorSeguro(columna))
                throw Falla{QStringLiteral("no se reconoce el campo «{%1}»").arg(dentro), i};
            t.tipo = Tk::Campo;
            t.tabla = tabla;
            t.columna = columna;
            t.texto = f.mid(i, fin - i + 1);
            i = fin + 1;
        } else if (c == u'\'' || c == u'"') {
            QString valor;
            qsizetype j = i + 1;
            bool cerrado = false;
            while (j < n) {
                if (f.at(j) == c) {
                    // A doubled quote stands for one quote inside the text, so 'O''Higgins' yields
                    // O'Higgins. The other kind of quote needs no doubling.
                    if (j + 1 < n && f.at(j + 1) == c) {
                        valor += c;
                        j += 2;
                        continue;
                    }
                    cerrado = true;
                    break;
                }
                valor += f.at(j++);
            }
            if (!cerrado)
                throw Falla{QStringLiteral("el texto que empieza aquí no se cierra"), i};
            t.tipo = Tk::Texto;
            t.texto = valor;
            i = j + 1;
        } else if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && f.at(j).isDigit())
                ++j;
            // The point belongs to the number only when a digit follows: 12.5 is one token, while
            // "12." stops after 12 and the point is then refused as an unknown character.
            if (j + 1 < n && f.at(j) == u'.' && f.at(j + 1).isDigit()) {
                ++j;
                while (j < n && f.at(j).isDigit())
                    ++j;
            }
            t.tipo = Tk::Numero;
            t.texto = f.mid(i, j - i);
            t.numero = t.texto.toDouble();
            i = j;
        } else if (esLetra(c)) {
            qsizetype j = i;
            while (j < n && esLetraODigito(f.at(j)))
                ++j;
            t.tipo = Tk::Palabra;
            t.texto = f.mid(i, j - i);
            i = j;
        } else if (c == u'(' || c == u')' || c == u'[' || c == u']' || c == u',') {
            t.tipo = c == u'(' ? Tk::AbreP : c == u')' ? Tk::CierraP : c == u'[' ? Tk::AbreC : c == u']' ? Tk::CierraC : Tk::Coma;
            t.texto = c;
            ++i;
        } else if (c == u'<' || c == u'>' || c == u'=') {
            t.tipo = Tk::Operador;
            // The two-character operators are tried first; otherwise <= would split into < and =,
            // and the parser would find an operator where it wants a value.
            if (c == u'<' && i + 1 < n && (f.at(i + 1) == u'=' || f.at(i + 1) == u'>'))
                t.texto = f.mid(i, 2);
            else if (c == u'>' && i + 1 < n && f.at(i + 1) == u'=')
                t.texto = f.mid(i, 2);
            else
                t.texto = c;
            i += t.texto.size();
        } else if (c == u'-') {
            // The sign is a token of its own, so -5 arrives as two and unario joins them.
            t.tipo = Tk::Operador;
            t.texto = c;
            ++i;
        } else {
            throw Falla{QStringLiteral("no se reconoce «%1»").arg(c), i};
        }
        out << t;
    }
    Token fin;
    fin.tipo = Tk::Fin;
    // Errors at the end of the formula point just past its last character.
    fin.pos = n;
    out << fin;
    return out;
}

// What an expression yields. A literal keeps its value apart, so that the
// comparison that meets it can bind it in the type of the other side.
enum class Clase { Condicion, Texto, Numero, Fecha, FechaHora, FechaNumerica, Otro };

struct Expr
{
    // Holds one ? for each entry of valores, in the same order; values are matched to marks by
    // position alone.
    QString sql;
    QVariantList valores;
    Clase clase = Clase::Otro;
    // Set only when the value is known without the database. A CASE or a constant condition leaves
    // it empty, even when built from literals alone.
    std::optional<QVariant> literal;
    qsizetype pos = 0;
    QString escrito; // how the formula wrote it, for messages

    bool esLiteral() const { return literal.has_value(); }
};

// The value is stored twice on purpose: valores serves when the literal goes into the SQL as it
// stands, as in a CASE branch, and literal serves a comparison that has to convert it.
Expr deLiteral(const QVariant &v, Clase clase, qsizetype pos, const QString &escrito)
{
    Expr e;
    e.sql = QStringLiteral("?");
    e.valores = {v};
    e.clase = clase;
    e.literal = v;
    e.pos = pos;
    e.escrito = escrito;
    return e;
}

// FechaNumerica has no column type behind it: it arises in fecha, when Date is given parts that
// are read from the data.
Clase claseDe(TipoDato t)
{
    switch (t) {
    case TipoDato::Texto:
        return Clase::Texto;
    case TipoDato::Numero:
        return Clase::Numero;
    case TipoDato::Fecha:
        return Clase::Fecha;
    case TipoDato::FechaHora:
        return Clase::FechaHora;
    case TipoDato::Otro:
        break;
    }
    return Clase::Otro;
}

QVariant numeroComoVariant(double d)
{
    // Whole numbers travel as integers, so 5 is bound as 5 and not as a floating value. The bound
    // lies under 2^53, up to which a double holds whole numbers exactly.
    if (std::floor(d) == d && std::fabs(d) < 9.0e15)
        return QVariant(static_cast<qlonglong>(d));
    return QVariant(d);
}

QString numeroComoTexto(double d)
{
    // A text comparison depends on the exact characters, so a whole number must come out without
    // decimals or exponent: 2004 gives "2004", and 2.50 gives "2.5".
    if (std::floor(d) == d && std::fabs(d) < 9.0e15)
        return QString::number(static_cast<qlonglong>(d));
    return QString::number(d, 'g', 15);
}

class Analizador
{
public:
    // The whole formula is cut into tokens here, so an unclosed text or brace is reported before
    // an earlier mistake of grammar. The catalogue may be null, and a formula that names a field
    // then fails.
    Analizador(const QString &formula, const CatalogoDatos *catalogo, const Dialect *dialecto)
        : m_t(separar(formula)), m_catalogo(catalogo), m_dialecto(dialecto)
    {
    }

    Expr todo()
    {
        Expr e = expresion();
        // Tokens left over mean the grammar stopped early, as in "{a.b} = 1 2" or a chained "1 = 1
        // = 1"; without this test the rest would be dropped silently.
        if (actual().tipo != Tk::Fin)
            throw Falla{QStringLiteral("sobra «%1»").arg(escritoDe(actual())), actual().pos};
        return e;
    }

private:
    // m_i does not run past the list because Fin is never consumed: the methods step forward only
    // after recognising another kind of token.
    const Token &actual() const { return m_t.at(m_i); }
    const Token &avanzar() { return m_t.at(m_i++); }

    static QString escritoDe(const Token &t)
    {
        switch (t.tipo) {
        case Tk::Texto:
            return u'\'' + t.texto + u'\'';
        case Tk::Fin:
            return QStringLiteral("el final");
        default:
            return t.texto;
        }
    }

    bool esPalabra(const char *p) const
    {
        // Keywords match in any mix of case, and only as bare words: a quoted 'then' is a Texto
        // token.
        return actual().tipo == Tk::Palabra && actual().texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }

    bool aceptarPalabra(const char *p)
    {
        // Moves forward only on a match, so a caller can try an optional word and carry on from
        // the same place.
        if (!esPalabra(p))
            return false;
        ++m_i;
        return true;
    }

    void exigir(Tk tipo, const char *escrito)
    {
        if (actual().tipo != tipo)
            throw Falla{QStringLiteral("se esperaba «%1» y se encontró %2")
                            .arg(QLatin1String(escrito), describir(actual())),
                        actual().pos};
        ++m_i;
    }

    void exigirPalabra(const char *p)
    {
        if (!aceptarPalabra(p))
            throw Falla{QStringLiteral("se esperaba «%1» y se encontró %2").arg(QLatin1String(p), describir(actual())),
                        actual().pos};
    }

    static QString describir(const Token &t)
    {
        return t.tipo == Tk::Fin ? QStringLiteral("el final de la fórmula") : u'«' + escritoDe(t) + u'»';
    }

    static void exigirCondicion(const Expr &e)
    {
        // Conditions and values share the same parsing methods, so the kind has to be checked
        // wherever one of them is required.
        if (e.clase != Clase::Condicion)
            throw Falla{QStringLiteral("«%1» no es una condición").arg(e.escrito), e.pos};
    }

    static void exigirValor(const Expr &e)
    {
        // Keeps a truth value out of comparisons, arguments and CASE branches; an expression of
        // class Otro passes as a value.
        if (e.clase == Clase::Condicion)
            throw Falla{QStringLiteral("se esperaba un valor y se encontró la condición «%1»").arg(e.escrito), e.pos};
    }

    QString escritoEntre(qsizetype desde) const
    {
        // The text of the tokens read since a position, for messages.
        QStringList partes;
        // Rebuilt from tokens, so the spacing may differ from what was typed. Only tokens already
        // consumed are included, so it must be called after the operands are read.
        for (qsizetype k = 0; k < m_i; ++k) {
            if (m_t.at(k).pos >= desde)
                partes << escritoDe(m_t.at(k));
        }
        return partes.join(u' ');
    }

    Expr expresion()
    {
        // If is recognised at the start of an expression only: whole formula, bracket, argument or
        // Then branch. As an operand of And or = it needs brackets.
        if (esPalabra("if"))
            return siEntonces();
        return disyuncion();
    }

    // Else is mandatory. "If {t.n} < 5 Then 'a' Else If {t.n} < 10 Then 'b' Else 'c'" gives CASE
    // WHEN (n < ?) THEN ? WHEN (n < ?) THEN ? ELSE ? END with the values 5, 'a', 10, 'b', 'c'.
    Expr siEntonces()
    {
        // An else-if chain becomes one CASE: nested ones overflow the SQL
        // parser of some engines (a label per age range, 131 of them).
        const qsizetype pos = actual().pos;
        Expr e;
        e.sql = QStringLiteral("CASE");
        std::optional<Clase> clase;
        const auto valor = [&](const Expr &x) {
            // The CASE keeps a class only while its branches agree. One that differs turns it into
            // Otro for good, and literals compared with it then keep their own type.
            clase = !clase || *clase == x.clase ? x.clase : Clase::Otro;
        };
        do {
            // Skips the "if" that the caller or the loop's test has just seen.
            ++m_i;
            Expr c = disyuncion();
            exigirCondicion(c);
            exigirPalabra("then");
            // A Then branch may hold an If of its own, which takes the nearest Else and does
            // become a nested CASE.
            Expr a = expresion();
            exigirValor(a);
            exigirPalabra("else");
            e.sql += QStringLiteral(" WHEN ") + c.sql + QStringLiteral(" THEN ") + a.sql;
            e.valores += c.valores + a.valores;
            valor(a);
        } while (esPalabra("if"));
        // An If in this place was taken by the loop, so the last branch starts one level lower. An
        // If in brackets also lands here, as a nested CASE.
        Expr b = disyuncion();
        exigirValor(b);
        valor(b);
        e.sql += QStringLiteral(" ELSE ") + b.sql + QStringLiteral(" END");
        e.valores += b.valores;
        e.clase = *clase;
        e.pos = pos;
        e.escrito = escritoEntre(pos);
        return e;
    }

    Expr disyuncion()
    {
        Expr e = conjuncion();
        while (esPalabra("or")) {
            // The left side is checked only once an "or" appears; a lone value has to pass through
            // unharmed, since value formulas come down the same path.
            exigirCondicion(e);
            ++m_i;
            Expr d = conjuncion();
            exigirCondicion(d);
            e = unir(e, d, QStringLiteral(" OR "));
        }
        return e;
    }

    Expr conjuncion()
    {
        // And binds tighter than Or because its operands are gathered here first: "a Or b And c"
        // becomes (a OR (b AND c)).
        Expr e = negacion();
        while (esPalabra("and")) {
            exigirCondicion(e);
            ++m_i;
            Expr d = negacion();
            exigirCondicion(d);
            e = unir(e, d, QStringLiteral(" AND "));
        }
        return e;
    }

    static Expr unir(const Expr &a, const Expr &b, const QString &op)
    {
        Expr e;
        // The brackets fix the grouping the parser found, so the fragment can go inside a larger
        // one whatever the SQL precedence.
        e.sql = u'(' + a.sql + op + b.sql + u')';
        e.valores = a.valores + b.valores;
        e.clase = Clase::Condicion;
        e.pos = a.pos;
        e.escrito = a.escrito + op + b.escrito;
        return e;
    }

    Expr negacion()
    {
        if (esPalabra("not")) {
            const qsizetype pos = actual().pos;
            ++m_i;
            // Calls itself so that Not can be repeated, and reaches down to a full comparison:
            // "Not {t.n} = 1" denies the comparison, not the field.
            Expr d = negacion();
            exigirCondicion(d);
            Expr e;
            e.sql = QStringLiteral("(NOT ") + d.sql + u')';
            e.valores = d.valores;
            e.clase = Clase::Condicion;
            e.pos = pos;
            e.escrito = QStringLiteral("Not ") + d.escrito;
            return e;
        }
        return comparacion();
    }

    Expr comparacion()
    {
        // Taken before the left operand is read, so that messages and escritoEntre cover the whole
        // comparison.
        const qsizetype pos = actual().pos;
        Expr a = unario();
        if (actual().tipo == Tk::Operador && actual().texto != QLatin1String("-")) {
            const QString op = avanzar().texto;
            Expr b = unario();
            return comparar(a, op, b, pos);
        }
        if (esPalabra("in")) {
            ++m_i;
            return pertenencia(a, pos);
        }
        if (esPalabra("like")) {
            ++m_i;
            return patron(a, pos);
        }
        return a;
    }

    // The value a literal takes to meet a value of class destino.
    QVariant ligar(const Expr &lit, Clase destino, const Expr &otro) const
    {
        const QVariant &v = *lit.literal;
        const auto noAdmite = [&]() {
            return Falla{QStringLiteral("«%1» no se puede comparar con «%2»").arg(lit.escrito, otro.escrito), lit.pos};
        };
        switch (destino) {
        case Clase::Numero: {
            if (lit.clase == Clase::Numero)
                return v;
            if (lit.clase == Clase::Texto) {
                bool ok = false;
                // A number written as text is accepted for a numeric field: {t.n} = '007' binds 7,
                // while 'abc' stops the translation before a query exists.
                const double d = v.toString().trimmed().toDouble(&ok);
                if (!ok)
                    throw Falla{QStringLiteral("el valor «%1» no es un número, como pide «%2»").arg(v.toString(), otro.escrito),
                                lit.pos};
                return numeroComoVariant(d);
            }
            throw noAdmite();
        }
        case Clase::Fecha:
            if (lit.clase == Clase::Fecha)
                return m_dialecto->valorFecha(v.toDate());
            if (lit.clase == Clase::FechaHora)
                return m_dialecto->valorFechaHora(v.toDateTime());
            throw noAdmite();
        case Clase::FechaHora:
            // A date without time meets a date-time as its midnight, so = matches only rows
            // stamped at the start of that day.
            if (lit.clase == Clase::Fecha)
                return m_dialecto->valorFechaHora(v.toDate().startOfDay());
            if (lit.clase == Clase::FechaHora)
                return m_dialecto->valorFechaHora(v.toDateTime());
            throw noAdmite();
        case Clase::FechaNumerica:
            if (lit.clase == Clase::Fecha) {
                const QDate d = v.toDate();
                // Same arithmetic as the SQL that fecha writes: 15 March 2004 gives 2004*10000 +
                // 3*100 + 15 = 20040315, so order by number is order by date.
                return QVariant(static_cast<qlonglong>(d.year()) * 10000 + d.month() * 100 + d.day());
            }
            throw noAdmite();
        case Clase::Otro:
            // A column the database gives no type for (an expression of a
            // fixed SELECT on SQLite): the literal keeps its own.
            if (lit.clase == Clase::Fecha)
                return m_dialecto->valorFecha(v.toDate());
            if (lit.clase == Clase::FechaHora)
                return m_dialecto->valorFechaHora(v.toDateTime());
            return v;
        case Clase::Texto:
            // Text columns (and dates kept as ISO text) take the literal as text.
            switch (lit.clase) {
            case Clase::Numero:
                return numeroComoTexto(v.toDouble());
            case Clase::Fecha:
                // Year first with fixed widths, so comparing the characters also compares the
                // dates.
                return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            case Clase::FechaHora:
                return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            default:
                return v;
            }
        case Clase::Condicion:
            break;
        }
        throw noAdmite();
    }

    // Returns negative, zero or positive, like a text comparison. Classes that do not match clear
    // ok, and the 0 returned then means nothing.
    static int compararLiterales(const Expr &a, const Expr &b, bool *ok)
    {
        *ok = true;
        const QVariant &x = *a.literal;
        const QVariant &y = *b.literal;
        if (a.clase == Clase::Numero && b.clase == Clase::Numero) {
            const double p = x.toDouble(), q = y.toDouble();
            return p < q ? -1 : p > q ? 1 : 0;
        }
        // Letter case is ignored, so 'ABC' = 'abc' holds between two literals.
        if (a.clase == Clase::Texto && b.clase == Clase::Texto)
            return x.toString().compare(y.toString(), Qt::CaseInsensitive);
        if ((a.clase == Clase::Fecha || a.clase == Clase::FechaHora) && (b.clase == Clase::Fecha || b.clase == Clase::FechaHora)) {
            // A plain date counts as its midnight: Date(2004,3,15) is less than
            // DateTime(2004,3,15,10,30,0).
            const QDateTime p = a.clase == Clase::Fecha ? x.toDate().startOfDay() : x.toDateTime();
            const QDateTime q = b.clase == Clase::Fecha ? y.toDate().startOfDay() : y.toDateTime();
            return p < q ? -1 : p > q ? 1 : 0;
        }
        *ok = false;
        return 0;
    }

    static bool cumple(int c, const QString &op)
    {
        if (op == QLatin1String("="))
            return c == 0;
        if (op == QLatin1String("<>"))
            return c != 0;
        if (op == QLatin1String("<"))
            return c < 0;
        if (op == QLatin1String("<="))
            return c <= 0;
        if (op == QLatin1String(">"))
            return c > 0;
        // Only >= is left: separar makes six comparison operators, and comparacion keeps the minus
        // away.
        return c >= 0;
    }

    static Expr constanteLogica(bool valor, qsizetype pos, const QString &escrito)
    {
        Expr e;
        // Written as a comparison because a bare TRUE is not accepted by every SQL engine. It
        // carries no values and is no literal, so it can only serve as a condition.
        e.sql = valor ? QStringLiteral("(1=1)") : QStringLiteral("(1=0)");
        e.clase = Clase::Condicion;
        e.pos = pos;
        e.escrito = escrito;
        return e;
    }

    Expr comparar(const Expr &a, const QString &op, const Expr &b, qsizetype pos)
    {
        exigirValor(a);
        exigirValor(b);
        const QString escrito = a.escrito + u' ' + op + u' ' + b.escrito;
        // Two literals are settled here, since neither side has a column type to bind the other
        // in: 3 < 5 becomes (1=1).
        if (a.esLiteral() && b.esLiteral()) {
            bool ok = false;
            const int c = compararLiterales(a, b, &ok);
            if (!ok)
                throw Falla{QStringLiteral("«%1» no se puede comparar con «%2»").arg(a.escrito, b.escrito), pos};
            return constanteLogica(cumple(c, op), pos, escrito);
        }
        Expr e;
        e.clase = Clase::Condicion;
        e.pos = pos;
        e.escrito = escrito;
        const QString sqlA = a.esLiteral() ? QStringLiteral("?") : a.sql;
        const QString sqlB = b.esLiteral() ? QStringLiteral("?") : b.sql;
        e.sql = u'(' + sqlA + u' ' + op + u' ' + sqlB + u')';
        // The left side's values go in before the right side's, as their marks stand in the SQL. A
        // literal is converted to the other side's class: '12' against a numeric field is bound as
        // 12.
        e.valores = a.esLiteral() ? QVariantList{ligar(a, b.clase, b)} : a.valores;
        e.valores += b.esLiteral() ? QVariantList{ligar(b, a.clase, a)} : b.valores;
        return e;
    }

    // Takes a list in square brackets or a range with "to"; the values of the left side come first
    // because its SQL does.
    Expr pertenencia(const Expr &a, qsizetype pos)
    {
        exigirValor(a);
        if (a.esLiteral())
            throw Falla{QStringLiteral("«In» necesita un campo a la izquierda, no «%1»").arg(a.escrito), pos};
        Expr e;
        e.clase = Clase::Condicion;
        e.pos = pos;
        e.valores = a.valores;
        if (actual().tipo == Tk::AbreC) {
            ++m_i;
            QStringList marcas;
            do {
                // Reading a value before looking for the bracket makes an empty list an error, so
                // "IN ()" is never written.
                const Expr v = unario();
                if (!v.esLiteral())
                    throw Falla{QStringLiteral("la lista de «In» solo admite valores, no «%1»").arg(v.escrito), v.pos};
                e.valores << ligar(v, a.clase, a);
                marcas << QStringLiteral("?");
            } while (actual().tipo == Tk::Coma && (++m_i, true));
            exigir(Tk::CierraC, "]");
            e.sql = u'(' + a.sql + QStringLiteral(" IN (") + marcas.join(QLatin1String(", ")) + QStringLiteral("))");
        } else {
            const Expr desde = unario();
            exigirPalabra("to");
            const Expr hasta = unario();
            if (!desde.esLiteral() || !hasta.esLiteral())
                throw Falla{QStringLiteral("el rango de «In» solo admite valores"), desde.pos};
            e.valores << ligar(desde, a.clase, a) << ligar(hasta, a.clase, a);
            // BETWEEN includes both ends: "{t.n} In 1 to 5" accepts 1 and 5.
            e.sql = u'(' + a.sql + QStringLiteral(" BETWEEN ? AND ?)");
        }
        e.escrito = escritoEntre(pos);
        return e;
    }

    Expr patron(const Expr &a, qsizetype pos)
    {
        exigirValor(a);
        const Expr p = unario();
        // The pattern has to be known now, because its wildcards are rewritten here and not in the
        // database.
        if (a.esLiteral() || !p.esLiteral() || p.clase != Clase::Texto)
            throw Falla{QStringLiteral("«Like» compara un campo con un texto"), pos};
        // The tool's wildcards become SQL's; SQL's own become plain characters.
        QString sqlPatron;
        for (const QChar c : p.literal->toString()) {
            if (c == u'*')
                sqlPatron += u'%';
            else if (c == u'?')
                sqlPatron += u'_';
            else if (c == u'%' || c == u'_' || c == u'!')
                sqlPatron += u'!' + QString(c);
            else
                sqlPatron += c;
        }
        Expr e;
        e.clase = Clase::Condicion;
        e.pos = pos;
        e.sql = u'(' + m_dialecto->coincidePatron(a.sql, u'!') + u')';
        e.valores = a.valores;
        // Appended after the left side's values because the pattern's mark follows that side in
        // the comparison.
        e.valores << sqlPatron;
        e.escrito = escritoEntre(pos);
        return e;
    }

    Expr unario()
    {
        if (actual().tipo == Tk::Operador && actual().texto == QLatin1String("-")) {
            const qsizetype pos = avanzar().pos;
            Expr d = unario();
            // Only a literal can be negated, as its value is changed here and no SQL is written; a
            // repeated sign cancels out, --5 giving 5.
            if (!d.esLiteral() || d.clase != Clase::Numero)
                throw Falla{QStringLiteral("el signo «-» solo se admite delante de un número"), pos};
            return deLiteral(numeroComoVariant(-d.literal->toDouble()), Clase::Numero, pos, u'-' + d.escrito);
        }
        return posfijo();
    }

    // Reads an operand and, if a square bracket follows, the part of its text between two
    // positions. Only one bracket is taken; a second is left over and refused.
    Expr posfijo()
    {
        Expr e = primario();
        if (actual().tipo != Tk::AbreC)
            return e;
        const qsizetype pos = avanzar().pos;
        const Expr desde = unario();
        // A single position means one character: [3] is the same as [3 to 3].
        Expr hasta = desde;
        if (aceptarPalabra("to"))
            hasta = unario();
        exigir(Tk::CierraC, "]");
        if (!desde.esLiteral() || !hasta.esLiteral() || desde.clase != Clase::Numero || hasta.clase != Clase::Numero)
            throw Falla{QStringLiteral("las posiciones de un texto deben ser números"), pos};
        const qlonglong i = desde.literal->toLongLong();
        const qlonglong j = hasta.literal->toLongLong();
        // Positions start at 1 and the end may not precede the start, so the length j - i + 1 is
        // at least 1.
        if (i < 1 || j < i)
            throw Falla{QStringLiteral("las posiciones [%1 to %2] no son válidas").arg(i).arg(j), pos};
        // Otro is let through because a column without a known type may well hold text.
        if (e.clase != Clase::Texto && e.clase != Clase::Otro)
            throw Falla{QStringLiteral("«%1» no es un texto").arg(e.escrito), e.pos};
        const QString escrito = e.escrito + QStringLiteral("[%1 to %2]").arg(i).arg(j);
        if (e.esLiteral())
            return deLiteral(e.literal->toString().mid(i - 1, j - i + 1), Clase::Texto, e.pos, escrito);
        Expr r;
        r.sql = m_dialecto->subcadena(e.sql, QStringLiteral("?"), QStringLiteral("?"));
        r.valores = e.valores;
        // Start and length, not start and end, after the values the inner expression already has.
        r.valores << i << (j - i + 1);
        r.clase = Clase::Texto;
        r.pos = e.pos;
        r.escrito = escrito;
        return r;
    }

    Expr primario()
    {
        // The reference stays good after m_i moves on, because the token list does not change once
        // it is built.
        const Token &t = actual();
        switch (t.tipo) {
        case Tk::Campo:
            ++m_i;
            return campo(t);
        case Tk::Texto:
            ++m_i;
            return deLiteral(t.texto, Clase::Texto, t.pos, u'\'' + t.texto + u'\'');
        case Tk::Numero:
            ++m_i;
            return deLiteral(numeroComoVariant(t.numero), Clase::Numero, t.pos, t.texto);
        case Tk::AbreP: {
            ++m_i;
            // What the translator builds is already parenthesised.
            Expr e = expresion();
            exigir(Tk::CierraP, ")");
            // Only the text for messages gets brackets; a literal in brackets is still a literal
            // and is bound like one.
            e.escrito = u'(' + e.escrito + u')';
            e.pos = t.pos;
            return e;
        }
        case Tk::Palabra:
            return palabra();
        default:
            throw Falla{QStringLiteral("no se esperaba %1").arg(describir(t)), t.pos};
        }
    }

    Expr campo(const Token &t)
    {
        // Without a catalogue the formula must be constant, so naming a field is enough to reject
        // it.
        if (!m_catalogo)
            throw Falla{QStringLiteral("la fórmula nombra el campo %1").arg(t.texto), t.pos};
        if (!m_catalogo->tieneTabla(t.tabla))
            throw Falla{QStringLiteral("la tabla «%1» no está en el origen de datos del reporte").arg(t.tabla), t.pos};
        const auto r = m_catalogo->columna(t.tabla, t.columna);
        if (!r)
            throw Falla{QStringLiteral("el campo «%1» no existe en la tabla «%2»").arg(t.columna, t.tabla), t.pos};
        Expr e;
        // The SQL name comes from the catalogue's entry, not from the text typed in the formula.
        e.sql = r->sql();
        e.clase = claseDe(r->tipo);
        e.pos = t.pos;
        e.escrito = t.texto;
        return e;
    }

    QList<Expr> argumentos()
    {
        QList<Expr> args;
        exigir(Tk::AbreP, "(");
        // "()" gives an empty list; each function checks its own count.
        if (actual().tipo != Tk::CierraP) {
            do {
                Expr a = expresion();
                exigirValor(a);
                args << a;
            } while (actual().tipo == Tk::Coma && (++m_i, true));
        }
        exigir(Tk::CierraP, ")");
        return args;
    }

    Expr palabra()
    {
        // A copy, since the cursor goes on through the arguments while the name is still needed
        // for messages.
        const Token t = avanzar();
        const QString p = t.texto.toLower();
        if (p == QLatin1String("true") || p == QLatin1String("false"))
            return constanteLogica(p == QLatin1String("true"), t.pos, t.texto);
        if (p == QLatin1String("date") || p == QLatin1String("datetime"))
            return fecha(t, p == QLatin1String("datetime"));
        if (p == QLatin1String("tonumber")) {
            const QList<Expr> args = argumentos();
            if (args.size() != 1)
                throw Falla{QStringLiteral("«ToNumber» lleva un argumento"), t.pos};
            const Expr &a = args.first();
            const QString escrito = QStringLiteral("ToNumber(") + a.escrito + u')';
            if (a.esLiteral()) {
                bool ok = false;
                // A literal is converted at once, so ToNumber('12') stays a literal and can serve
                // as a position, in an In list or in a constant date.
                const double d = a.literal->toString().trimmed().toDouble(&ok);
                if (!ok)
                    throw Falla{QStringLiteral("«%1» no es un número").arg(a.escrito), a.pos};
                return deLiteral(numeroComoVariant(d), Clase::Numero, t.pos, escrito);
            }
            Expr e;
            // For a field the conversion is left to the database, row by row.
            e.sql = QStringLiteral("CAST(") + a.sql + QStringLiteral(" AS NUMERIC)");
            e.valores = a.valores;
            e.clase = Clase::Numero;
            e.pos = t.pos;
            e.escrito = escrito;
            return e;
        }
        // Both cases fail; the bracket only tells whether to speak of an unsupported function or
        // of an unknown word.
        if (actual().tipo == Tk::AbreP)
            throw Falla{QStringLiteral("la función «%1» no se admite").arg(t.texto), t.pos};
        throw Falla{QStringLiteral("no se reconoce «%1»").arg(t.texto), t.pos};
    }

    // With literal parts the result is a real date, checked by the calendar. With parts taken from
    // the data, Date becomes the number year*10000 + month*100 + day, which ligar also makes from
    // a literal date on the other side.
    Expr fecha(const Token &t, bool conHora)
    {
        const QList<Expr> args = argumentos();
        QStringList escritos;
        bool constantes = true;
        for (const Expr &a : args) {
            escritos << a.escrito;
            if (a.clase != Clase::Numero)
                throw Falla{QStringLiteral("«%1» de «%2» no es un número").arg(a.escrito, t.texto), a.pos};
            constantes = constantes && a.esLiteral();
        }
        const QString escrito = t.texto + u'(' + escritos.join(QLatin1String(", ")) + u')';
        // The count must be settled before the arguments are used by index below.
        if (!conHora && args.size() != 3)
            throw Falla{QStringLiteral("«Date» lleva año, mes y día"), t.pos};
        if (conHora && args.size() != 3 && args.size() != 6)
            throw Falla{QStringLiteral("«DateTime» lleva año, mes, día, hora, minuto y segundo"), t.pos};
        if (!constantes) {
            if (conHora)
                throw Falla{QStringLiteral("«DateTime» solo admite números fijos"), t.pos};
            Expr e;
            // Each part is bracketed so that its own operators cannot mix with the arithmetic; the
            // values follow in the order year, month, day.
            e.sql = QStringLiteral("((") + args[0].sql + QStringLiteral(")*10000+(") + args[1].sql
                    + QStringLiteral(")*100+(") + args[2].sql + QStringLiteral("))");
            e.valores = args[0].valores + args[1].valores + args[2].valores;
            e.clase = Clase::FechaNumerica;
            e.pos = t.pos;
            e.escrito = escrito;
            return e;
        }
        // Missing parts count as 0, so a DateTime with three arguments is midnight of that day.
        const auto parte = [&](int k) { return args.size() > k ? args[k].literal->toInt() : 0; };
        const QDate d(parte(0), parte(1), parte(2));
        // Refuses days that do not exist, such as 30 February, instead of rolling them over.
        if (!d.isValid())
            throw Falla{QStringLiteral("la fecha «%1» no es válida").arg(escrito), t.pos};
        if (!conHora)
            return deLiteral(d, Clase::Fecha, t.pos, escrito);
        const QTime h(parte(3), parte(4), parte(5));
        if (!h.isValid())
            throw Falla{QStringLiteral("la hora de «%1» no es válida").arg(escrito), t.pos};
        return deLiteral(QDateTime(d, h), Clase::FechaHora, t.pos, escrito);
    }

    QList<Token> m_t;
    qsizetype m_i = 0;
    const CatalogoDatos *m_catalogo;
    const Dialect *m_dialecto;
};

QString mensaje(const QString &que, const QString &formula, const Falla &f)
{
    // que names the formula at fault, as Falla knows only the detail and the place.
    return QStringLiteral("%1 «%2» no es válida: %3 (carácter %4).")
        .arg(que, formula.trimmed(), f.detalle)
        .arg(f.posicion + 1);
}

} // namespace

TraductorFormula::TraductorFormula(const CatalogoDatos &catalogo, const Dialect &dialecto)
    : m_catalogo(catalogo), m_dialecto(dialecto)
{
}

ExpresionSql TraductorFormula::condicion(const QString &formula) const
{
    // A blank selection is valid and gives an empty ExpresionSql, without text or values.
    if (formula.trimmed().isEmpty())
        return {};
    try {
        // Built inside the try because cutting the formula into tokens can already throw.
        Analizador a(formula, &m_catalogo, &m_dialecto);
        const Expr e = a.todo();
        // Thrown as a Falla so that the handler below words it like the parser's own errors; 0
        // points at the formula as a whole.
        if (e.clase != Clase::Condicion)
            throw Falla{QStringLiteral("no es una condición"), 0};
        return {e.sql, e.valores};
    } catch (const Falla &f) {
        throw ErrorReporte(ErrorReporte::FormulaInvalida, mensaje(QStringLiteral("La fórmula de selección"), formula, f));
    }
}

ExpresionSql TraductorFormula::valor(const QString &formula, const QString &nombreCampo) const
{
    try {
        // Unlike a selection, a field's formula may not be blank: there would be no value to show.
        if (formula.trimmed().isEmpty())
            throw Falla{QStringLiteral("está vacía"), 0};
        Analizador a(formula, &m_catalogo, &m_dialecto);
        const Expr e = a.todo();
        if (e.clase == Clase::Condicion)
            throw Falla{QStringLiteral("es una condición, no un valor"), 0};
        return {e.sql, e.valores};
    } catch (const Falla &f) {
        throw ErrorReporte(ErrorReporte::FormulaInvalida,
                           mensaje(QStringLiteral("La fórmula del campo «%1»").arg(nombreCampo), formula, f));
    }
}

// Tells a formula fixed in advance from one that needs the data. 'Total' or ToNumber('12') gives
// its value; a field, a condition, a CASE or a formula with errors gives nullopt, never an
// exception.
std::optional<QVariant> TraductorFormula::valorConstante(const QString &formula)
{
    try {
        Analizador a(formula, nullptr, nullptr);
        const Expr e = a.todo();
        if (e.esLiteral())
            return e.literal;
    } catch (const Falla &) {
    }
    return std::nullopt;
}

// Reverses what separar does with quoted text: O'Higgins becomes 'O''Higgins', which reads back as
// the same text. Without the doubling, the apostrophe would end the literal early.
QString LiteralFormula(const QString &texto)
{
    QString t = texto;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

} // namespace norvane::reporte
