/*
 * Keeps the rows of an age-range grid as text and turns them into day ranges and a label formula
 * for the report. salirDeCelda normalises an age as its cell is left; validar then drops empty
 * rows and checks the rest, and enDias and formulaRango read what remains. Both number the rows
 * from 1 by position, so the rows must not change between the two calls or the labels stop
 * matching the ranges.
 */
#include "reports/health/RangosEdad.h"

#include "common/Mensajes.h"

#include <QRegularExpression>
#include <cmath>

namespace norvane::salud {

namespace {

const QString kAnios = QStringLiteral("Años");
const QString kMeses = QStringLiteral("Meses");
const QString kDias = QStringLiteral("Días");

// Days in one unit: a year counts 365.25 and a month 30, so 2 months are 60 days. An unknown unit
// keeps the factor passed in, which enDias carries over from the previous row.
double factorUnidad(const QString &unidad, double anterior)
{
    if (unidad == kAnios)
        return 365.25;
    if (unidad == kMeses)
        return 30;
    if (unidad == kDias || unidad == QLatin1String("Dias"))
        return 1;
    return anterior;
}

QString singular(const QString &unidad, const QString &anterior)
{
    if (unidad == kAnios)
        return QStringLiteral("Año");
    if (unidad == kMeses)
        return QStringLiteral("Mes");
    if (unidad == kDias || unidad == QLatin1String("Dias"))
        return QStringLiteral("Dia");
    return anterior;
}

// True for an empty text too, which is how salirDeCelda lets a cleared cell stay empty. A sign, a
// decimal point or an exponent makes it false.
bool soloDigitos(const QString &t)
{
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The decimal form of a number, as the grid writes it back ("7", "1.5", "-1").
QString textoNumero(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

double numeroInicial(const QString &texto)
{
    // Takes the number at the start and ignores the rest: "1.5x" is 1.5. "y Mas" has none and
    // gives 0, so validar and enDias test for kYMas themselves.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const auto m = re.match(texto);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QStringList ModeloRangos::nombresPredefinidos()
{
    return {QString(), QStringLiteral("Edades Simples"), QStringLiteral("Grupo Estandar"),
            QStringLiteral("Edades Quinqueniales")};
}

QStringList ModeloRangos::unidades()
{
    return {kAnios, kMeses, kDias};
}

QString ModeloRangos::celda(int fila, int columna) const
{
    if (fila < 0 || fila >= numeroFilas())
        return {};
    const FilaRango &f = m_filas.at(fila);
    return columna == Desde ? f.desde : columna == Hasta ? f.hasta : f.unidad;
}

void ModeloRangos::setCelda(int fila, int columna, const QString &texto)
{
    if (fila < 0 || fila >= numeroFilas())
        return;
    FilaRango &f = m_filas[fila];
    (columna == Desde ? f.desde : columna == Hasta ? f.hasta : f.unidad) = texto;
}

void ModeloRangos::cargarPredefinido(Predefinido p)
{
    m_filas.clear();
    auto agregar = [this](int desde, int hasta) {
        m_filas << FilaRango{QString::number(desde), QString::number(hasta), kAnios};
    };
    switch (p) {
    case Predefinido::Ninguno:
        m_filas << FilaRango{};
        break;
    case Predefinido::EdadesSimples:
        for (int i = 0; i <= 130; ++i)
            agregar(i, i);
        break;
    case Predefinido::GrupoEstandar:
        for (auto [d, h] : {std::pair{0, 1}, {1, 4}, {5, 14}, {15, 44}, {45, 59}, {60, 150}})
            agregar(d, h);
        break;
    case Predefinido::EdadesQuinqueniales:
        for (int i = 0; i <= 30; ++i)
            agregar(5 * i, 5 * i + 5);
        break;
    }
}

// Returns the text for the caller to store and writes only the row's other age cell. Call it for
// the two age columns: a unit name would come back as "0".
QString ModeloRangos::salirDeCelda(int fila, int columna, const QString &texto)
{
    if (texto == kYMas || !m_politica.reglasAlSalir)
        return texto;
    QString t = texto;
    // Normalising comes before the digit check: "007" becomes 7 and "abc" becomes 0, while "1.5"
    // and "-1" keep their point or sign and are then cleared.
    if (!t.trimmed().isEmpty())
        t = textoNumero(numeroInicial(t));
    if (!soloDigitos(t))
        return {};
    // An upper age of 0 beside another lower age means no upper limit: 60 and 0 become 60 and "y
    // Mas". The next branch covers the lower age being entered last, and empties "y Mas" when that
    // age is 0.
    if (t == QLatin1String("0") && columna == Hasta && celda(fila, Desde) != QLatin1String("0"))
        t = kYMas;
    if (columna == Desde) {
        const QString hasta = celda(fila, Hasta);
        if (t != QLatin1String("0") && hasta == QLatin1String("0"))
            setCelda(fila, Hasta, kYMas);
        else if (t == QLatin1String("0") && hasta == kYMas)
            setCelda(fila, Hasta, QString());
    }
    return t;
}

bool ModeloRangos::adicionar()
{
    if (!puedeAdicionar())
        return false;
    m_filas << FilaRango{};
    return true;
}

void ModeloRangos::eliminar(int fila)
{
    if (fila >= 0 && fila < numeroFilas())
        m_filas.removeAt(fila);
}

QString ModeloRangos::preguntaEliminar(int fila) const
{
    if (fila < 0 || fila >= numeroFilas())
        return {};
    const FilaRango &f = m_filas.at(fila);
    if (f.desde.isEmpty() || f.hasta.isEmpty() || f.unidad.isEmpty())
        return {};
    return QStringLiteral("Esta seguro de eliminar el rango de edad :\rDe   %1   a   %2   %3")
        .arg(f.desde, f.hasta, f.unidad);
}

void ModeloRangos::removerFilasVacias()
{
    m_filas.removeIf([](const FilaRango &f) { return f.desde.isEmpty() && f.hasta.isEmpty(); });
}

bool ModeloRangos::sinRangos() const
{
    return m_filas.isEmpty()
           || (m_filas.size() == 1 && m_filas[0].desde.trimmed().isEmpty() && m_filas[0].hasta.trimmed().isEmpty());
}

std::optional<QString> ModeloRangos::validar()
{
    removerFilasVacias();
    if (m_filas.isEmpty())
        return m_politica.sinRangos;
    const auto num = [this](int n) {
        return m_politica.numeroConSigno ? u' ' + QString::number(n) : QString::number(n);
    };
    for (int b = 0; b < numeroFilas(); ++b) {
        const FilaRango &f = m_filas.at(b);
        const QString fila = num(b + 1);
        // Equal ages pass, as single-age rows need. A blank upper age reads as 0, so a row with 5
        // and no upper age gets this message and not the incomplete one.
        if (numeroInicial(f.hasta) < numeroInicial(f.desde) && f.hasta != kYMas)
            return QStringLiteral("El Numero de la casilla «Edad Desde» debe ser menor que El Numero de la casilla "
                                  "«Edad Hasta» en la fila %1")
                .arg(fila);
        for (int t = 0; t < b; ++t) {
            if (m_filas.at(t) == f)
                return QStringLiteral("El Rango %1 y el Rango %2 son iguales").arg(num(t + 1), fila);
        }
        if (f.desde.trimmed().isEmpty() || f.hasta.trimmed().isEmpty())
            return QStringLiteral("La fila %1 está incompleta").arg(fila);
        if (f.unidad.trimmed().isEmpty())
            return QStringLiteral("Debe Seleccionar Tipo de Edad para el Rango %1").arg(fila);
    }
    return std::nullopt;
}

QList<RangoDias> ModeloRangos::enDias() const
{
    QList<RangoDias> r;
    double f = 0;
    for (int i = 0; i < numeroFilas(); ++i) {
        const FilaRango &fila = m_filas.at(i);
        f = factorUnidad(fila.unidad, f);
        const double desde = numeroInicial(fila.desde);
        const double hasta = numeroInicial(fila.hasta);
        RangoDias d{i + 1, qint64(std::floor(desde * f)), 0};
        const bool ultima = i + 1 == numeroFilas();
        // In years, 0-1 followed by 1-4 ends on floor(365.25 - 1) = 364 and the next row starts on
        // 365. The 1-4 row before 5-14 includes age 4, ending on floor(5 * 365.25 - 1) = 1825,
        // with 1826 as the next start. The last row stops short of its upper age unless both ages
        // are equal.
        if (fila.hasta == kYMas)
            d.hasta = kSinLimite;
        else if ((!ultima && fila.hasta != m_filas.at(i + 1).desde) || fila.desde == fila.hasta)
            // The upper age is included up to its last day; a one-age range
            // always is, or the last row of a set of single ages counts nobody.
            d.hasta = qint64(std::floor((hasta + 1) * f - 1));
        else
            d.hasta = qint64(std::floor(hasta * f - 1));
        r << d;
    }
    return r;
}

QString ModeloRangos::formulaRango(const QString &tabla) const
{
    QString formula;
    QString u;
    const QString t = tabla.trimmed();
    for (int i = 0; i < numeroFilas(); ++i) {
        const QString s = m_filas[i].desde.trimmed();
        const QString h = m_filas[i].hasta.trimmed();
        const QString unidad = m_filas[i].unidad.trimmed();
        u = singular(unidad, u);
        formula += QStringLiteral("if {") + t + QStringLiteral(".Rango} = ") + QString::number(i + 1)
                   + QStringLiteral(" then ");
        const bool cero = s == QLatin1String("0");
        // The order of the cases matters: 0-0 must be caught before the plain equal-age case, and
        // 0 with "y Mas" or 1 before the general 0 case. 0-1 Años gives 'Menores De un Año'; 60
        // with "y Mas" gives 'De 60 Años y Más'.
        if (h == s && cero)
            formula += QStringLiteral("'Menores de un ") + u + QStringLiteral("' else ");
        else if (h == s)
            formula += QStringLiteral(" 'De ") + s + u' ' + unidad + QStringLiteral("' else ");
        else if (cero && h == kYMas)
            formula += QStringLiteral("'Todas las Edades' else ");
        else if (cero && h == QLatin1String("1"))
            formula += QStringLiteral("'Menores De un ") + u + QStringLiteral("' else ");
        else if (cero)
            formula += QStringLiteral("'Menores De ") + h + u' ' + unidad + QStringLiteral("' else ");
        else if (h == kYMas)
            formula += QStringLiteral(" 'De ") + s + u' ' + unidad + QStringLiteral(" y Más' else ");
        else
            formula += QStringLiteral(" 'De ") + s + QStringLiteral(" A ") + h + u' ' + unidad
                       + QStringLiteral("' else ");
    }
    // Gives the last else its value; with no rows, this empty literal is the whole formula.
    return formula + QStringLiteral("''");
}

std::optional<QList<RangoDias>> EncontrarRangosenDias(ModeloRangos &modelo, InterfazMensajes &mensajes,
                                                      const QString &tituloAplicacion)
{
    // A value here is a failure message, dropped in favour of the policy's general one. The empty
    // rows that validar removes stay removed, so a formula built afterwards from the same model
    // numbers its rows as these ranges do.
    if (modelo.validar()) {
        mensajes.mostrar(tituloAplicacion, modelo.politica().rangosInvalidos, InterfazMensajes::Icono::Advertencia);
        return std::nullopt;
    }
    return modelo.enDias();
}

QString HallarFormulaRango(const ModeloRangos &modelo, const QString &tabla)
{
    return modelo.formulaRango(tabla);
}

} // namespace norvane::salud
