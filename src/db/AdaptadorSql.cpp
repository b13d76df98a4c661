/*
 * Rewrites SQL Server statements for Oracle as a chain of text replacements on the caller's own
 * string; for the other engines the text passes through untouched. AdaptarSQL makes that choice,
 * and ConvertirSQLOracle wraps the string in a Sentencia and applies its rules in sequence, each
 * to the text the previous one left. The order therefore matters: quotes and GETDATE() are settled
 * before the date rules that look for quotes and closing parentheses. Positions are 1-based
 * throughout, with 0 for a pattern not found.
 */
#include "db/AdaptadorSql.h"

#include "db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace norvane {

namespace {

// The statement being rewritten, with 1-based positions. Searches run on an
// upper-case copy of the same length, so keywords match in any letter case.
class Sentencia
{
public:
    // Keeps a reference, not a copy: each poner changes the caller's string at once, and that
    // string must outlive this object.
    explicit Sentencia(QString &s) : m_s(s) {}

    QString mayusculas() const
    {
        // Letter by letter, because QString::toUpper may lengthen the text (ß becomes SS) and
        // positions found in the copy would no longer fit the original.
        QString u = m_s;
        for (QChar &c : u)
            c = c.toUpper();
        return u;
    }
    // Position of the first occurrence of patron at or after desde; 0 when none.
    int buscar(const QString &patron, int desde = 1) const
    {
        if (desde < 1)
            desde = 1;
        // The copy is made anew for each search, since the text may have changed in between. The
        // pattern must be given in upper case or it is never found.
        const qsizetype i = mayusculas().indexOf(patron, desde - 1);
        return i < 0 ? 0 : int(i) + 1;
    }
    int largo() const { return int(m_s.size()); }
    QString izquierda(int n) const { return m_s.left(qMax(n, 0)); }
    // This and medio accept positions outside the text: below 1 counts as 1, past the end gives an
    // empty string. Rules can thus cut right after the last character without a check.
    QString desde(int p) const { return p > largo() ? QString() : m_s.mid(qMax(p, 1) - 1); }
    QString medio(int p, int n) const
    {
        return n <= 0 || p > largo() ? QString() : m_s.mid(qMax(p, 1) - 1, n);
    }
    void poner(const QString &s) { m_s = s; }
    const QString &texto() const { return m_s; }

    void reemplazarTodos(const QString &patron, const QString &por)
    {
        // Each pass searches from the start again, so the replacement must not contain the
        // pattern, in any letter case, or the loop would never end. " VARCHAR2 " is fine for "
        // VARCHAR " because the digit comes before the blank.
        for (int p; (p = buscar(patron)) > 0;)
            poner(izquierda(p - 1) + por + desde(p + int(patron.size())));
    }

private:
    QString &m_s;
};

// Blanks only, as the rules say; other white space stays.
QString sinBlancos(const QString &s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && s.at(i) == u' ')
        ++i;
    while (j > i && s.at(j - 1) == u' ')
        --j;
    return s.mid(i, j - i);
}

// A day-first date literal, optionally with a time of day, as Oracle's
// 'DD/MM/YYYY HH24:MI:SS'. A literal that is no date stays as written.
QString fechaOracle(const QString &literal)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})[/\-.](\d{1,2})[/\-.](\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(literal);
    if (!m.hasMatch())
        return literal;
    int anio = m.captured(3).toInt();
    // Two-digit years turn at 30: 29 becomes 2029 and 30 becomes 1930.
    if (m.captured(3).size() == 2)
        anio += anio < 30 ? 2000 : 1900;
    const QDate d(anio, m.captured(2).toInt(), m.captured(1).toInt());
    // Without a time the literal means midnight, and missing seconds read as 0: '5/3/24 8:05'
    // comes out as '05/03/2024 08:05:00'.
    const QTime t = m.captured(4).isEmpty()
                        ? QTime(0, 0)
                        : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return literal;
    return QDateTime(d, t).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Factor of a DATEDIFF or DATEADD unit, read at position u; empty for a unit
// the rules do not know. The single letter d (SQL Server's day) is taken as a
// day too: the public-health reports write it so.
QString factorUnidad(const Sentencia &q, int u, bool suma)
{
    // Two-letter units are tested before single letters. The factors leave parentheses open for
    // fechasAritmeticas to close, and turn Oracle's day-based date arithmetic into the unit; a
    // month counts as 30 days.
    const QString m = q.mayusculas();
    const QString dos = m.mid(u - 1, 2);
    const QString uno = m.mid(u - 1, 1);
    if (dos == QLatin1String("MM"))
        return suma ? QStringLiteral("(30*(") : QStringLiteral("(-1/30)*(");
    if (dos == QLatin1String("DD"))
        return suma ? QStringLiteral("((") : QStringLiteral("-(");
    if (dos == QLatin1String("HH"))
        return suma ? QStringLiteral("((1/24)*(") : QStringLiteral("-24*(");
    if (dos == QLatin1String("MI"))
        return suma ? QStringLiteral("((1/(24*60))*(") : QStringLiteral("-24*60*(");
    if (uno == QLatin1String("S"))
        return suma ? QStringLiteral("((1/(24*60*60))*(") : QStringLiteral("-24*60*60*(");
    if (uno == QLatin1String("D"))
        return suma ? QStringLiteral("((") : QStringLiteral("-(");
    return {};
}

// DATEDIFF(unit, a, b) and DATEADD(unit, n, d): the unit picks a factor, the
// middle argument moves in front of the rest.
void fechasAritmeticas(Sentencia &q, const QString &funcion, bool suma)
{
    for (int p; (p = q.buscar(funcion)) > 0;) {
        const QString prefijo = q.izquierda(p - 1);
        const int abre = q.buscar(QStringLiteral("("), p);
        if (abre == 0)
            return;
        const int u = abre + 1;
        const int c1 = q.buscar(QStringLiteral(","), u);
        const int c2 = c1 ? q.buscar(QStringLiteral(","), c1 + 1) : 0;
        if (c1 == 0 || c2 == 0)
            return;
        // DATEDIFF(DD,A,B) becomes -(A-B), that is B minus A, and DATEADD(DD,5,F) becomes ((5)+F).
        // The function's own closing parenthesis stays in the tail and closes the one the factor
        // opened.
        q.poner(prefijo + factorUnidad(q, u, suma) + q.medio(c1 + 1, c2 - c1 - 1) +
                (suma ? QStringLiteral(")+") : QStringLiteral("-")) + sinBlancos(q.desde(c2 + 1)));
    }
}

// Gives the quoted To_Char format for the unit at position u of the upper-case text m. Longer
// names go first, as YYYY would otherwise match YY, and DY would match D.
QString formatoParte(const QString &m, int u)
{
    const QString cuatro = m.mid(u - 1, 4);
    const QString dos = m.mid(u - 1, 2);
    const QString uno = m.mid(u - 1, 1);
    if (cuatro == QLatin1String("YYYY"))
        return QStringLiteral("'YYYY'");
    if (dos == QLatin1String("YY"))
        return QStringLiteral("'YY'");
    if (dos == QLatin1String("MM"))
        return QStringLiteral("'MM'");
    if (dos == QLatin1String("DD"))
        return QStringLiteral("'DD'");
    if (dos == QLatin1String("DY"))
        return QStringLiteral("'DY'");
    if (uno == QLatin1String("D"))
        return QStringLiteral("'DD'");
    if (uno == QLatin1String("M"))
        return QStringLiteral("'MM'");
    if (dos == QLatin1String("HH"))
        return QStringLiteral("'HH24'");
    return {};
}

// YEAR(x), MONTH(x), DAY(x) as To_Char(x, format), nested parentheses kept.
void parteDeFecha(Sentencia &q, const QString &funcion, const QString &formato)
{
    const int n = int(funcion.size());
    for (int p; (p = q.buscar(funcion)) > 0;) {
        // e counts from just after the function's parenthesis. In YEAR(NVL(F,G)) the rest is
        // NVL(F,G)), e is 9, and the 8 characters before it are the argument.
        const int e = CerrarParentesis(q.desde(p + n));
        q.poner(q.izquierda(p - 1) + QStringLiteral("To_Char(") + q.medio(p + n, e - 1) +
                QStringLiteral(",'") + formato + QStringLiteral("')") + q.desde(p + n + e));
    }
}

} // namespace

// The Sentencia works on the parameter itself, so the caller's variable already holds the result
// when the copy is returned.
QString ConvertirSQLOracle(QString &sentencia)
{
    Sentencia q(sentencia);

    // Comparisons with NULL after the first WHERE; a SET list keeps "= NULL".
    if (const int w = q.buscar(QStringLiteral(" WHERE ")); w > 0) {
        // w stays valid while the loop runs, because the changes all fall after it. The 6 is the
        // length of "= NULL".
        for (int p; (p = q.buscar(QStringLiteral("= NULL"), w)) > 0;)
            q.poner(q.izquierda(p - 1) + QStringLiteral(" IS NULL") + q.desde(p + 6));
    }
    // This one needs no WHERE limit: "<>" cannot be an assignment.
    q.reemplazarTodos(QStringLiteral("<> NULL"), QStringLiteral(" IS NOT NULL"));
    q.reemplazarTodos(QStringLiteral(" VARCHAR "), QStringLiteral(" VARCHAR2 "));
    q.reemplazarTodos(QStringLiteral(" VARCHAR("), QStringLiteral(" VARCHAR2("));
    q.reemplazarTodos(QStringLiteral(" NUMERIC "), QStringLiteral(" NUMBER "));
    q.reemplazarTodos(QStringLiteral(" NUMERIC("), QStringLiteral(" NUMBER("));
    // Must come before the CONVERT rule, which finds its date literal by single quotes.
    q.reemplazarTodos(QStringLiteral("\""), QStringLiteral("'"));
    // Removes a pair of parentheses as well: in DATEPART(YYYY, GETDATE()) the later search for the
    // first ")" would otherwise stop at the inner one.
    q.reemplazarTodos(QStringLiteral("GETDATE()"), QStringLiteral("SysDate"));

    // Index hints go with both parentheses.
    for (int p; (p = q.buscar(QStringLiteral("(INDEX ="))) > 0;) {
        int c = q.buscar(QStringLiteral(")"), p);
        // A hint that is never closed takes the rest of the statement with it.
        if (c == 0)
            c = q.largo();
        q.poner(q.izquierda(p - 1) + q.desde(c + 1));
    }

    // Every " AS ": the blank before it stays.
    for (int p; (p = q.buscar(QStringLiteral(" AS "))) > 0;)
        q.poner(q.izquierda(p) + q.desde(p + 4));

    // CONVERT(DATETIME, 'dd/mm/yyyy', 103) as To_Date; the style goes.
    for (int p; (p = q.buscar(QStringLiteral("CONVERT(DATETIME"))) > 0;) {
        const int q1 = q.buscar(QStringLiteral("'"), p);
        const int q2 = q1 ? q.buscar(QStringLiteral("'"), q1 + 1) : 0;
        const int r = q.buscar(QStringLiteral(")"), p);
        // Leaving the loop is needed here: the pattern would still be in the text and be found
        // again forever.
        if (q1 == 0 || q2 == 0 || r == 0)
            break;
        q.poner(q.izquierda(p - 1) + QStringLiteral("To_Date('") + fechaOracle(q.medio(q1 + 1, q2 - q1 - 1)) +
                QStringLiteral("', 'DD/MM/YYYY HH24:MI:SS'") + q.desde(r));
    }

    fechasAritmeticas(q, QStringLiteral("DATEDIFF"), false);
    fechasAritmeticas(q, QStringLiteral("DATEADD"), true);

    // DATEPART(unit, d) as To_Char(d, format); an unknown unit keeps its arguments.
    for (int p; (p = q.buscar(QStringLiteral("DATEPART("))) > 0;) {
        // Renaming first guarantees that the loop ends even for an unknown unit. "To_Char(" has 8
        // characters, so the arguments now start at p + 8; DATEPART(MM,F) ends as To_Char(F,'MM').
        q.poner(q.izquierda(p - 1) + QStringLiteral("To_Char(") + q.desde(p + 9));
        const int u = p + 8;
        const int c = q.buscar(QStringLiteral(","), u);
        const int r = q.buscar(QStringLiteral(")"), u);
        const QString formato = formatoParte(q.mayusculas(), u);
        if (!formato.isEmpty() && c > 0 && r > c)
            q.poner(q.izquierda(u - 1) + q.medio(c + 1, r - c - 1) + u',' + formato + q.desde(r));
    }

    parteDeFecha(q, QStringLiteral("YEAR("), QStringLiteral("YYYY"));
    parteDeFecha(q, QStringLiteral("MONTH("), QStringLiteral("MM"));
    parteDeFecha(q, QStringLiteral("DAY("), QStringLiteral("DD"));

    if (const int p = q.buscar(QStringLiteral("INSERT")); p > 0) {
        const int abre = q.buscar(QStringLiteral("("), p);
        // Only the stretch before the first parenthesis is examined, so an INTO further on does
        // not count as this INSERT's own.
        const QString tramo = abre > 0 ? q.mayusculas().mid(p - 1, abre - p) : q.mayusculas().mid(p - 1);
        if (!tramo.contains(QLatin1String(" INTO ")))
            q.poner(q.izquierda(p - 1) + QStringLiteral("Insert Into") + q.desde(p + 6));
    }
    if (const int p = q.buscar(QStringLiteral("DELETE * FROM")); p > 0)
        q.poner(q.izquierda(p - 1) + QStringLiteral("Delete") + q.desde(p + 13));

    // Taken after the other rules, so it sees the final text: SELECT GETDATE() arrives as SELECT
    // SysDate and leaves with From Dual.
    const QString m = q.mayusculas();
    if (m.contains(QLatin1String("SELECT ")) && !m.contains(QLatin1String(" FROM")))
        q.poner(q.texto() + QStringLiteral(" From Dual"));
    return sentencia;
}

int CerrarParentesis(const QString &texto)
{
    const int largo = int(texto.size());
    int profundidad = 1;
    int posicion = 0;
    do {
        const qsizetype a = texto.indexOf(u'(', posicion);
        const qsizetype c = texto.indexOf(u')', posicion);
        // A missing parenthesis counts as lying just past the end. With none left, cierra wins the
        // tie, posicion becomes largo + 1 and the loop stops. In "a(b)c)d" the depth goes 2, 1, 0
        // and the result is 6.
        const int abre = a < 0 ? largo + 1 : int(a) + 1;
        const int cierra = c < 0 ? largo + 1 : int(c) + 1;
        if (abre < cierra) {
            posicion = abre;
            ++profundidad;
        } else {
            posicion = cierra;
            --profundidad;
        }
    } while (posicion <= largo && profundidad != 0);
    return posicion;
}

QString AdaptarSQL(QString &sentencia, bool baseAccess, bool baseOracle)
{
    if (baseAccess)
        return sentencia;
    if (baseOracle)
        return ConvertirSQLOracle(sentencia);
    return sentencia;
}

// Takes the two flags from the connection, so a caller that has one need not know its engine.
QString AdaptarSQL(QString &sentencia, const Database &db)
{
    return AdaptarSQL(sentencia, db.baseAccess(), db.baseOracle());
}

} // namespace norvane
