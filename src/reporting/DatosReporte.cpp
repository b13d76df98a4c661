#include "reporting/DatosReporte.h"

#include "reporting/ErrorReporte.h"
#include "common/LocaleColombia.h"
#include "db/Database.h"
#include "db/LecturaConsistente.h"
#include "db/SqlQuery.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <vector>

namespace norvane::reporte {

void Acumulado::agregar(const QVariant &v, bool numero)
{
    if (v.isNull())
        return;
    agregarLeido(numero ? leerNumero(v) : std::nullopt);
}

std::optional<double> Acumulado::leerNumero(const QVariant &v)
{
    bool ok = false;
    // A text is read where it lies, not copied.
    const double d = v.metaType().id() == QMetaType::QString
                         ? QStringView(*static_cast<const QString *>(v.constData())).trimmed().toDouble(&ok)
                         : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

void Acumulado::agregarLeido(const std::optional<double> &numero)
{
    ++presentes;
    if (!numero)
        return;
    const double d = *numero;
    ++valores;
    suma += d;
    minimo = std::min(minimo, d);
    maximo = std::max(maximo, d);
}

QVariant Acumulado::resultado(Agregado a) const
{
    switch (a) {
    case Agregado::Cuenta:
        return presentes;
    case Agregado::Suma:
        return suma;
    case Agregado::Promedio:
        return valores ? QVariant(suma / double(valores)) : QVariant();
    case Agregado::Minimo:
        return valores ? QVariant(minimo) : QVariant();
    case Agregado::Maximo:
        return valores ? QVariant(maximo) : QVariant();
    case Agregado::Ninguno:
        break;
    }
    return {};
}

int DatosReporte::segmentoDeFila(int nivel, int fila) const
{
    const QList<SegmentoGrupo> &g = m_grupos.at(nivel);
    const auto it = std::upper_bound(g.begin(), g.end(), fila, [](int f, const SegmentoGrupo &s) { return f < s.inicio; });
    return int(it - g.begin()) - 1;
}

void DatosReporte::agregarValor(QVariant &&v)
{
    if (m_bloques.isEmpty() || m_bloques.last().size() == kTamBloque) {
        m_bloques.emplaceBack();
        m_bloques.last().reserve(kTamBloque);
    }
    m_bloques.last().append(std::move(v));
}

namespace {

// Two values of a field as the database sorts them byte by byte: NULLs first,
// numbers and dates by value, texts by their characters.
int compararValores(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (a.metaType().id() != QMetaType::QString && b.metaType().id() != QMetaType::QString) {
        const QPartialOrdering o = QVariant::compare(a, b);
        if (o == QPartialOrdering::Less)
            return -1;
        if (o == QPartialOrdering::Greater)
            return 1;
        if (o == QPartialOrdering::Equivalent)
            return 0;
    }
    return a.toString().compare(b.toString());
}

} // namespace

void DatosReporte::ordenarNombres(const QList<OrdenPlantilla> &orden)
{
    struct Clave
    {
        int campo;
        bool descendente;
        QList<int> rango; // names: each row's place in Spanish order (0: NULL)
    };
    // The items after the last name came from the database in their order
    // already, among rows of one name.
    qsizetype hasta = orden.size();
    while (hasta > 0 && !orden.at(hasta - 1).alfabetico)
        --hasta;
    QList<Clave> claves;
    const QCollator alfabeto = ordenAlfabetico();
    for (const OrdenPlantilla &o : orden.first(hasta)) {
        Clave k{indiceCampo(o.campo), o.descendente, {}};
        if (o.alfabetico) {
            // Each distinct name is placed once (equal names but for their
            // letter case follow byte by byte); each row first holds its
            // name's number in order of appearance, then that name's place.
            // Rows come sorted by name: a row of the previous row's name
            // takes its number without a look-up.
            QHash<QString, int> numero;
            k.rango.resize(m_filas);
            QString previo;
            int nPrevio = 0;
            for (int f = 0; f < m_filas; ++f) {
                const QVariant &v = valor(f, k.campo);
                if (v.isNull()) {
                    k.rango[f] = 0;
                    continue;
                }
                const QString *texto = v.metaType().id() == QMetaType::QString
                                           ? static_cast<const QString *>(v.constData())
                                           : nullptr;
                if (texto && nPrevio != 0 && *texto == previo) {
                    k.rango[f] = nPrevio;
                    continue;
                }
                previo = texto ? *texto : v.toString();
                int &n = numero[previo];
                if (n == 0)
                    n = int(numero.size());
                k.rango[f] = nPrevio = n;
            }
            std::vector<std::pair<QCollatorSortKey, QString>> nombres;
            nombres.reserve(numero.size());
            for (auto it = numero.cbegin(); it != numero.cend(); ++it)
                nombres.emplace_back(alfabeto.sortKey(it.key()), it.key());
            std::sort(nombres.begin(), nombres.end(), [](const auto &a, const auto &b) {
                const int c = a.first.compare(b.first);
                return c != 0 ? c < 0 : a.second < b.second;
            });
            QList<int> lugar(numero.size() + 1, 0);
            for (qsizetype i = 0; i < qsizetype(nombres.size()); ++i)
                lugar[numero.value(nombres.at(i).second)] = int(i) + 1;
            for (int &r : k.rango)
                r = lugar.at(r);
        }
        claves << k;
    }
    const auto antes = [&](int a, int b) {
        for (const Clave &k : claves) {
            const int c = k.rango.isEmpty() ? compararValores(valor(a, k.campo), valor(b, k.campo))
                                            : (k.rango.at(a) > k.rango.at(b)) - (k.rango.at(a) < k.rango.at(b));
            if (c != 0)
                return k.descendente ? c > 0 : c < 0;
        }
        return false;
    };
    // Most rows come in their place already (names without accents sort
    // alike byte by byte): a span in order is left as it is, unsorted.
    const auto enOrden = [&](int inicio, int fin) {
        for (int f = inicio + 1; f < fin; ++f) {
            if (antes(f, f - 1))
                return false;
        }
        return true;
    };
    QList<int> filas(m_filas);
    std::iota(filas.begin(), filas.end(), 0);
    bool igual = true;
    const auto ordenar = [&](int inicio, int fin) {
        if (enOrden(inicio, fin))
            return;
        std::stable_sort(filas.begin() + inicio, filas.begin() + fin, antes);
        igual = false;
    };
    if (m_grupos.isEmpty()) {
        ordenar(0, m_filas);
    } else {
        for (const SegmentoGrupo &s : m_grupos.last())
            ordenar(s.inicio, s.fin);
    }
    if (!igual) {
        igual = true;
        for (int f = 0; f < m_filas && igual; ++f)
            igual = filas.at(f) == f;
    }
    if (igual)
        return;
    // Rows go to their places in cycles, in place: a large listing is not
    // copied whole.
    const qsizetype campos = m_nombres.size();
    const auto celda = [&](int fila, qsizetype c) -> QVariant & {
        const qsizetype i = qsizetype(fila) * campos + c;
        return m_bloques[i >> kBitsBloque][i & (kTamBloque - 1)];
    };
    QList<QVariant> apartada(campos);
    QList<bool> puesta(m_filas, false);
    for (int inicio = 0; inicio < m_filas; ++inicio) {
        if (puesta.at(inicio) || filas.at(inicio) == inicio)
            continue;
        for (qsizetype c = 0; c < campos; ++c)
            apartada[c] = std::move(celda(inicio, c));
        int destino = inicio;
        for (int origen = filas.at(destino); origen != inicio; origen = filas.at(destino)) {
            for (qsizetype c = 0; c < campos; ++c)
                celda(destino, c) = std::move(celda(origen, c));
            puesta[destino] = true;
            destino = origen;
        }
        for (qsizetype c = 0; c < campos; ++c)
            celda(destino, c) = std::move(apartada[c]);
        puesta[destino] = true;
    }
}

namespace {

QList<CatalogoDatos::Tabla> tablasDe(const PlantillaReporte &p)
{
    QList<CatalogoDatos::Tabla> out;
    for (const auto &[nombre, tabla] : p.datos.tablas) {
        if (!p.datos.consulta.isEmpty())
            out << CatalogoDatos::Tabla{nombre, p.datos.consulta, true};
        else
            out << CatalogoDatos::Tabla{nombre, tabla, false};
    }
    return out;
}

} // namespace

// The fields a template reads, in a stable order, each with the use that
// needs it aggregated.
struct ConsultaReporte::Referencias
{
    struct Agregada
    {
        QString campo;
        QStringList unaVezPor; // keys it counts once per; none: every row
        bool numero = false;   // some figure of it is more than a count
    };
    QStringList campos;       // data fields and formula fields, as written
    QList<Agregada> agregados; // fields whose sums, counts... are needed

    void campo(const QString &n)
    {
        if (!n.isEmpty() && !campos.contains(n, Qt::CaseInsensitive))
            campos << n;
    }
    void agregado(const QString &n, const QStringList &unaVezPor, bool numero)
    {
        campo(n);
        for (const QString &k : unaVezPor)
            campo(k);
        for (Agregada &a : agregados) {
            if (a.campo.compare(n, Qt::CaseInsensitive) == 0
                && a.unaVezPor.join(u',').compare(unaVezPor.join(u','), Qt::CaseInsensitive) == 0) {
                a.numero = a.numero || numero;
                return;
            }
        }
        agregados << Agregada{n, unaVezPor, numero};
    }

    void columnas(const QList<ColumnaPlantilla> &cols)
    {
        for (const ColumnaPlantilla &c : cols) {
            campo(c.campo);
            if (c.total != Agregado::Ninguno && !c.campo.isEmpty())
                agregado(c.campo, c.unaVezPor, c.total != Agregado::Cuenta);
            if (c.calculo != ColumnaPlantilla::Calculo::Ninguno) {
                agregado(c.numerador, {}, true);
                if (!c.denominador.isEmpty())
                    agregado(c.denominador, c.unaVezPor, true);
            }
        }
    }

    // Lines read field values only inside groups; aggregates anywhere.
    void lineas(const QList<LineaPlantilla> &ls, bool conCampos, const PlantillaReporte &p)
    {
        for (const LineaPlantilla &l : ls) {
            campo(l.siVarios);
            campo(l.siUno);
            for (const TextoPlantilla *t : {&l.izquierda, &l.centro, &l.derecha}) {
                for (const TextoPlantilla::Parte &parte : t->partes) {
                    // A share of key combinations counts them as "cuenta" does.
                    if (!parte.unaVezPor.isEmpty() && parte.agregado == Agregado::Ninguno) {
                        agregado(parte.unaVezPor.last(), parte.unaVezPor, false);
                        continue;
                    }
                    if (!parte.esCampo() || parte.especial != CampoEspecial::Ninguno)
                        continue;
                    if (parte.agregado != Agregado::Ninguno) {
                        agregado(parte.nombre, parte.unaVezPor, parte.agregado != Agregado::Cuenta);
                        continue;
                    }
                    const FormulaPlantilla *f = p.formula(parte.nombre);
                    if (f && f->esTexto())
                        continue;
                    if (f && !conCampos)
                        continue; // a formula outside groups shows its constant value
                    if (!conCampos)
                        throw ErrorReporte(ErrorReporte::PlantillaInvalida,
                                           QStringLiteral("La plantilla de reporte «%1» no es válida: el campo «%2» solo "
                                                          "puede ir en las líneas de un grupo.")
                                               .arg(p.nombre, parte.nombre));
                    campo(parte.nombre);
                }
            }
        }
    }

    // Everything a template reads: its groups' fields, columns and lines,
    // its columns, its order and its page and summary lines.
    static Referencias de(const PlantillaReporte &p)
    {
        Referencias refs;
        for (const GrupoPlantilla &g : p.grupos) {
            refs.campo(g.campo);
            refs.columnas(g.columnas);
            refs.lineas(g.encabezado, true, p);
            refs.lineas(g.pie, true, p);
        }
        refs.columnas(p.columnas);
        for (const OrdenPlantilla &o : p.datos.orden)
            refs.campo(o.campo);
        for (const QString &campo : p.datos.identidad)
            refs.campo(campo);
        refs.lineas(p.resumen, false, p);
        refs.lineas(p.encabezado, false, p);
        refs.lineas(p.pie, false, p);
        return refs;
    }
};

// The select list of a run: one item per distinct column, in the order of
// the rows' fields.
struct ConsultaReporte::Columnas
{
    QStringList expresiones; // "<sql> AS c<n>"
    QStringList sql;         // the expression of each column
    QStringList claves;      // to find an equal column; empty for a formula with bound values
    QVariantList valores;    // the formulas' bound values, in the list's order
};

namespace {

// Rows of one group mostly hold the same text in the same case: the exact
// comparison settles them before the slower one that folds case.
bool mismoTextoSinMayusculas(const QString &a, const QString &b)
{
    return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

bool mismoValor(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const bool textoA = a.metaType().id() == QMetaType::QString, textoB = b.metaType().id() == QMetaType::QString;
    if (textoA && textoB)
        return mismoTextoSinMayusculas(*static_cast<const QString *>(a.constData()),
                                       *static_cast<const QString *>(b.constData()));
    if (textoA || textoB)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

// The key combinations of the rows seen so far, each held by the first row
// that has it and compared as groups compare them (texts whatever their
// letter case): a row is looked up without building any text.
class CombinacionesVistas
{
public:
    CombinacionesVistas(const DatosReporte &d, const QList<int> &claves) : m_d(d), m_claves(claves) {}

    // The place of the row's combination (0, 1, ... in order of first
    // appearance) and whether the row is its first.
    std::pair<qsizetype, bool> buscar(int fila)
    {
        if (2 * (m_lugares + 1) > qsizetype(m_casillas.size()))
            crecer();
        const size_t h = hashFila(fila);
        const size_t mascara = m_casillas.size() - 1;
        for (size_t i = h & mascara;; i = (i + 1) & mascara) {
            Casilla &c = m_casillas[i];
            if (c.fila < 0) {
                c = Casilla{h, fila, int(m_lugares)};
                return {m_lugares++, true};
            }
            if (c.hash == h && iguales(c.fila, fila))
                return {c.lugar, false};
        }
    }

private:
    // A date's text is built once per distinct date, not once a row: the
    // key fields of a listing are mostly codes and a few dates.
    size_t hashValor(const QVariant &v)
    {
        if (v.isNull())
            return 0x9e3779b9u;
        const int tipo = v.metaType().id();
        if (tipo == QMetaType::QString)
            return hashTexto(*static_cast<const QString *>(v.constData()));
        if (tipo == QMetaType::QDate) {
            const QDate &f = *static_cast<const QDate *>(v.constData());
            const auto [it, nuevo] = m_hashFechas.try_emplace(f.isValid() ? f.toJulianDay() : kFechaInvalida, 0);
            if (nuevo)
                it->second = hashTexto(v.toString());
            return it->second;
        }
        if (tipo == QMetaType::QDateTime) {
            const QDateTime &f = *static_cast<const QDateTime *>(v.constData());
            const auto clave = claveFechaHora(f);
            if (!clave)
                return hashTexto(v.toString());
            const auto [it, nuevo] = m_hashFechasHoras.try_emplace(*clave, 0);
            if (nuevo)
                it->second = hashTexto(v.toString());
            return it->second;
        }
        return hashTexto(v.toString());
    }
    static size_t hashTexto(const QString &texto)
    {
        size_t h = 1469598103934665603ull;
        const qsizetype n = texto.size();
        const char16_t *u = reinterpret_cast<const char16_t *>(texto.constData());
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = u[i];
            if (c < 0x80) {
                if (c >= 'A' && c <= 'Z')
                    c += 'a' - 'A';
            } else {
                if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1]))
                    c = QChar::surrogateToUcs4(char16_t(c), u[++i]);
                c = QChar::toCaseFolded(c);
            }
            h = (h ^ c) * 1099511628211ull;
        }
        return h;
    }
    static bool mismoTexto(const QVariant &a, const QVariant &b)
    {
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull();
        const int tipo = a.metaType().id();
        if (tipo == QMetaType::QString && b.metaType().id() == QMetaType::QString)
            return mismoTextoSinMayusculas(*static_cast<const QString *>(a.constData()),
                                           *static_cast<const QString *>(b.constData()));
        // Equal dates read alike; only unequal ones are compared by text.
        if (tipo == QMetaType::QDate && b.metaType().id() == QMetaType::QDate
            && *static_cast<const QDate *>(a.constData()) == *static_cast<const QDate *>(b.constData()))
            return true;
        if (tipo == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime) {
            const auto x = claveFechaHora(*static_cast<const QDateTime *>(a.constData()));
            if (x && x == claveFechaHora(*static_cast<const QDateTime *>(b.constData())))
                return true;
        }
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    }
    size_t hashFila(int fila)
    {
        size_t h = 0;
        for (int k : m_claves)
            h = (h ^ hashValor(m_d.valor(fila, k))) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
        return h ^ (h >> 29);
    }
    bool iguales(int a, int b) const
    {
        for (int k : m_claves) {
            if (!mismoTexto(m_d.valor(a, k), m_d.valor(b, k)))
                return false;
        }
        return true;
    }
    void crecer()
    {
        std::vector<Casilla> casillas(std::max<size_t>(64, m_casillas.size() * 2));
        const size_t mascara = casillas.size() - 1;
        for (const Casilla &c : m_casillas) {
            if (c.fila < 0)
                continue;
            size_t i = c.hash & mascara;
            while (casillas[i].fila >= 0)
                i = (i + 1) & mascara;
            casillas[i] = c;
        }
        m_casillas = std::move(casillas);
    }

    // A slot's hash, row and place side by side: a look-up of a row among
    // a listing's thousands of combinations reads one place in memory.
    struct Casilla
    {
        size_t hash = 0;
        int fila = -1; // the first row of its combination; -1: free
        int lugar = 0;
    };
    static constexpr qint64 kFechaInvalida = std::numeric_limits<qint64>::min();
    // What fixes a date and time's text, read without the time zone rules
    // (local time is converted through the system's zone files at each
    // call); none for a time in a named zone.
    using ClaveFechaHora = std::tuple<qint64, int, int, int>;
    static std::optional<ClaveFechaHora> claveFechaHora(const QDateTime &f)
    {
        if (!f.isValid())
            return ClaveFechaHora{kFechaInvalida, 0, -1, 0};
        const Qt::TimeSpec zona = f.timeSpec();
        if (zona == Qt::TimeZone)
            return std::nullopt;
        return ClaveFechaHora{f.date().toJulianDay(), f.time().msecsSinceStartOfDay(), int(zona),
                              zona == Qt::OffsetFromUTC ? f.offsetFromUtc() : 0};
    }
    const DatosReporte &m_d;
    QList<int> m_claves;
    std::map<qint64, size_t> m_hashFechas;
    std::map<ClaveFechaHora, size_t> m_hashFechasHoras;
    std::vector<Casilla> m_casillas;
    qsizetype m_lugares = 0;
};

} // namespace

int DatosReporte::agregado(int campo, const QList<int> &unaVezPor) const
{
    for (int i = 0; i < m_agregados.size(); ++i) {
        if (m_agregados.at(i) == campo && m_clavesAgregados.at(i) == unaVezPor)
            return i;
    }
    return -1;
}

int DatosReporte::agregado(const QString &campo, const QStringList &unaVezPor) const
{
    QList<int> claves;
    for (const QString &k : unaVezPor)
        claves << indiceCampo(k);
    return agregado(indiceCampo(campo), claves);
}

bool DatosReporte::variosValores(int campo, int inicio, int fin) const
{
    if (campo < 0)
        return false;
    for (int f = inicio + 1; f < fin; ++f) {
        if (!mismoValor(valor(f, campo), valor(inicio, campo)))
            return true;
    }
    return false;
}

ConsultaReporte::ConsultaReporte(const Database &db, const PlantillaReporte &plantilla)
    : m_db(db), m_plantilla(plantilla), m_catalogo(CatalogoDatos::leer(db, tablasDe(plantilla)))
{
}

ExpresionSql ConsultaReporte::traducirSeleccion(const QString &formula) const
{
    return TraductorFormula(m_catalogo, m_db.dialecto()).condicion(formula);
}

ConsultaReporte::Columnas ConsultaReporte::resolverCampos(const Referencias &refs, const QHash<QString, QString> &formulas,
                                                          DatosReporte &d) const
{
    const PlantillaReporte &p = m_plantilla;
    const TraductorFormula traductor(m_catalogo, m_db.dialecto());
    Columnas cols;
    for (const QString &nombre : refs.campos) {
        QString sql;
        TipoDato tipo = TipoDato::Otro;
        QVariantList valores;
        if (const FormulaPlantilla *f = p.formula(nombre)) {
            if (f->esTexto())
                throw ErrorReporte(ErrorReporte::PlantillaInvalida,
                                   QStringLiteral("La plantilla de reporte «%1» no es válida: «%2» es un texto, no un campo "
                                                  "de las filas.")
                                       .arg(p.nombre, nombre));
            const ExpresionSql e = traductor.valor(formulas.value(f->nombre.toLower(), f->defecto), f->nombre);
            sql = e.sql;
            valores = e.valores;
        } else {
            std::optional<CatalogoDatos::Resolucion> r;
            bool ambiguo = false;
            const qsizetype punto = nombre.indexOf(u'.');
            if (punto >= 0)
                r = m_catalogo.columna(nombre.left(punto), nombre.mid(punto + 1));
            else
                r = m_catalogo.buscar(nombre, &ambiguo);
            if (!r)
                throw ErrorReporte(ErrorReporte::PlantillaInvalida,
                                   QStringLiteral("La plantilla de reporte «%1» no es válida: %2.")
                                       .arg(p.nombre, ambiguo ? QStringLiteral("el campo «%1» está en varias tablas; "
                                                                               "escríbalo como «Tabla.Campo»")
                                                                    .arg(nombre)
                                                              : QStringLiteral("el campo «%1» no está en el origen de datos")
                                                                    .arg(nombre)));
            sql = r->sql();
            tipo = r->tipo;
        }
        const QString clave = valores.isEmpty() ? sql.toLower() : QString();
        const qsizetype ya = clave.isEmpty() ? -1 : cols.claves.indexOf(clave);
        if (ya >= 0) {
            d.m_indices.insert(nombre.toLower(), int(ya));
            continue;
        }
        const int indice = int(d.m_nombres.size());
        d.m_nombres << nombre;
        d.m_tipos << tipo;
        d.m_indices.insert(nombre.toLower(), indice);
        cols.claves << clave;
        cols.sql << sql;
        cols.expresiones << sql + QStringLiteral(" AS c%1").arg(indice);
        cols.valores += valores;
    }
    if (cols.expresiones.isEmpty())
        throw ErrorReporte(ErrorReporte::PlantillaInvalida,
                           QStringLiteral("La plantilla de reporte «%1» no muestra ningún campo.").arg(p.nombre));
    return cols;
}

QString ConsultaReporte::sentencia(const Referencias &refs, const Columnas &cols, const ExpresionSql &seleccion,
                                   const DatosReporte &d) const
{
    const PlantillaReporte &p = m_plantilla;
    QStringList expresiones = cols.expresiones;
    const QStringList &sqlCampos = cols.sql;
    // Summed in the database: the aggregated fields that no group takes as
    // its value are summed per combination of all the other columns (with
    // none of those, the rows are read one by one). A bound constant has no
    // type of its own on every engine: the sum is of numbers.
    QStringList agrupar;
    if (p.sumarEnBase) {
        QSet<int> sumados;
        for (const Referencias::Agregada &a : refs.agregados)
            sumados.insert(d.indiceCampo(a.campo));
        for (const GrupoPlantilla &g : p.grupos)
            sumados.remove(d.indiceCampo(g.campo));
        for (int c = 0; c < sqlCampos.size(); ++c) {
            if (!sumados.contains(c))
                agrupar << QString::number(c + 1);
        }
        for (int c = 0; c < sqlCampos.size() && !agrupar.isEmpty(); ++c) {
            if (sumados.contains(c))
                expresiones[c] = QStringLiteral("SUM(CAST(%1 AS %2)) AS c%3")
                                     .arg(sqlCampos.at(c), m_db.dialecto().tipoReal())
                                     .arg(c);
        }
    }
    QString sql = QStringLiteral("SELECT ") + expresiones.join(QLatin1String(", ")) + QStringLiteral(" FROM ");
    sql += p.datos.consulta.isEmpty() ? p.datos.desde : u'(' + p.datos.consulta + QStringLiteral(") ") + p.datos.alias;
    QStringList condiciones;
    if (!p.datos.filtro.isEmpty())
        condiciones << u'(' + p.datos.filtro + u')';
    if (!seleccion.vacia())
        condiciones << seleccion.sql;
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QLatin1String(" AND "));
    if (!agrupar.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + agrupar.join(QLatin1String(", "));
    // Positions, not expressions: a formula field's values are bound once.
    // Texts sort byte by byte and NULLs come first in ascending items, alike
    // on every engine; then the groups' codes as stored. In a listing the
    // fields not named follow, those of its columns first, so that rows tie
    // only when every field the page shows or counts is equal; group lines
    // alone read fields that do not change within their group (a code's
    // name), and no order of equal rows changes their sums. A listing that
    // names the fields its rows are told apart by ends with those: no two
    // rows tie on them but rows that print alike.
    const Dialect &dialecto = m_db.dialecto();
    QStringList orden;
    QSet<int> ordenados;
    // A formula field's bound values go by position only.
    const auto esTexto = [&](int c) { return d.tipoCampo(c) == TipoDato::Texto && !cols.claves.at(c).isEmpty(); };
    // Groups of codes equal but for their letter case stay one group.
    for (const GrupoPlantilla &g : p.grupos) {
        const int c = d.indiceCampo(g.campo);
        orden << dialecto.nulosPrimero(esTexto(c) ? dialecto.ordenSinMayusculasColumna(c + 1, sqlCampos.at(c))
                                                   : QString::number(c + 1));
    }
    const auto itemOrden = [&](int c, bool descendente) {
        const bool texto = esTexto(c);
        const QString item = texto ? dialecto.ordenBinarioColumna(c + 1, sqlCampos.at(c)) : QString::number(c + 1);
        return descendente ? dialecto.nulosAlFinal(item + QStringLiteral(" DESC")) : dialecto.nulosPrimero(item);
    };
    for (const OrdenPlantilla &o : p.datos.orden) {
        const int c = d.indiceCampo(o.campo);
        if (ordenados.contains(c))
            continue;
        ordenados.insert(c);
        orden << itemOrden(c, o.descendente);
    }
    QList<int> resto;
    for (const GrupoPlantilla &g : p.grupos)
        resto << d.indiceCampo(g.campo);
    if (!p.soloGrupos && !p.datos.identidad.isEmpty()) {
        for (const QString &campo : p.datos.identidad)
            resto << d.indiceCampo(campo);
    } else if (!p.soloGrupos) {
        for (const ColumnaPlantilla &col : p.columnas)
            resto << d.indiceCampo(col.campo);
        for (int c = 0; c < sqlCampos.size(); ++c)
            resto << c;
    }
    for (int c : resto) {
        if (c >= 0 && !ordenados.contains(c)) {
            ordenados.insert(c);
            orden << itemOrden(c, false);
        }
    }
    if (!orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden.join(QLatin1String(", "));
    return sql;
}

void ConsultaReporte::leerFilas(const QString &sql, const QVariantList &valoresSelect, const ExpresionSql &seleccion,
                                const Referencias &refs, DatosReporte &d) const
{
    const PlantillaReporte &p = m_plantilla;
    const Dialect &dialecto = m_db.dialecto();
    QList<bool> numericos;
    for (const Referencias::Agregada &a : refs.agregados) {
        d.m_agregados << d.indiceCampo(a.campo);
        QList<int> claves;
        for (const QString &k : a.unaVezPor)
            claves << d.indiceCampo(k);
        d.m_clavesAgregados << claves;
        numericos << a.numero;
    }
    const int nAgregados = int(d.m_agregados.size());
    // The key combinations already counted, per list of keys that some
    // aggregated positions count once per: each key's place, and for each
    // group level the number of the group where it was last counted. One
    // look-up a row for every position of those keys, whatever the levels.
    struct Contadas
    {
        QList<int> claves;
        QList<int> agregados;         // the positions counted once per these keys
        CombinacionesVistas combinaciones;
        std::vector<qsizetype> grupo; // place * levels + level -> group number
    };
    std::vector<Contadas> contadas;
    QList<int> cadaFila; // the positions that take every row
    for (int a = 0; a < nAgregados; ++a) {
        const QList<int> &ks = d.m_clavesAgregados.at(a);
        if (ks.isEmpty()) {
            cadaFila << a;
            continue;
        }
        auto it = std::find_if(contadas.begin(), contadas.end(), [&](const Contadas &c) { return c.claves == ks; });
        if (it == contadas.end()) {
            contadas.push_back(Contadas{ks, {}, CombinacionesVistas(d, ks), {}});
            it = contadas.end() - 1;
        }
        it->agregados << a;
    }
    d.m_totales = QList<Acumulado>(nAgregados);
    QList<int> claves;
    for (const GrupoPlantilla &g : p.grupos)
        claves << d.indiceCampo(g.campo);
    d.m_grupos = QList<QList<SegmentoGrupo>>(claves.size());

    const int nCampos = int(d.m_nombres.size());
    // Fields shown with a date format are read as dates, whatever the column
    // (dates are ISO text on SQLite); a text that is no date stays as it is.
    QList<bool> comoFecha(nCampos, false);
    const auto marcar = [&](const QString &campo, const std::optional<FormatoValor> &f) {
        const int c = d.indiceCampo(campo);
        if (c >= 0 && f && f->esFecha())
            comoFecha[c] = true;
    };
    const auto marcarColumnas = [&](const QList<ColumnaPlantilla> &cols) {
        for (const ColumnaPlantilla &c : cols)
            marcar(c.campo, c.formato);
    };
    const auto marcarLineas = [&](const QList<LineaPlantilla> &ls) {
        for (const LineaPlantilla &l : ls) {
            for (const TextoPlantilla *t : {&l.izquierda, &l.centro, &l.derecha}) {
                for (const TextoPlantilla::Parte &parte : t->partes)
                    marcar(parte.nombre, parte.formato);
            }
        }
    };
    marcarColumnas(p.columnas);
    for (const GrupoPlantilla &g : p.grupos) {
        marcarColumnas(g.columnas);
        marcarLineas(g.encabezado);
        marcarLineas(g.pie);
    }
    SqlQuery q(m_db, sql, "datos del reporte");
    q.bindTodos(valoresSelect);
    q.bindTodos(seleccion.valores);
    q.exec();
    // Dates read the same on every engine (ISO text on SQLite).
    const auto comoDato = [&](int c, const QVariant &v) -> QVariant {
        if (d.m_tipos.at(c) == TipoDato::Fecha)
            return dialecto.leerFecha(v);
        const QDateTime dt = dialecto.leerFechaHora(v);
        return dt.isValid() ? QVariant(dt) : v;
    };
    // A listing repeats the same few dates on thousands of rows, and
    // reading a text as a local date and time costs far more than the rest
    // of the row: each distinct text of a column is read once.
    constexpr qsizetype kMaxLeidas = 20000;
    QList<QHash<QString, QVariant>> leidas(nCampos);
    // Each value goes straight into the rows, moved, never copied: a
    // listing holds millions of them.
    while (q.next()) {
        const int n = d.m_filas;
        for (int c = 0; c < nCampos; ++c) {
            QVariant v = q.value(c);
            const TipoDato tipo = d.m_tipos.at(c);
            if (!v.isNull() && (tipo == TipoDato::Fecha || tipo == TipoDato::FechaHora || comoFecha.at(c))) {
                if (v.metaType().id() == QMetaType::QString) {
                    QHash<QString, QVariant> &memo = leidas[c];
                    const QString texto = v.toString();
                    const auto it = memo.constFind(texto);
                    if (it != memo.cend()) {
                        v = *it;
                    } else {
                        v = comoDato(c, v);
                        if (memo.size() >= kMaxLeidas)
                            memo.clear();
                        memo.insert(texto, v);
                    }
                } else {
                    v = comoDato(c, v);
                }
            }
            d.agregarValor(std::move(v));
        }
        ++d.m_filas;
        // The first level whose value changes opens new groups there and below.
        int cambio = int(claves.size());
        if (n == 0) {
            cambio = 0;
        } else {
            for (int k = 0; k < claves.size(); ++k) {
                if (!mismoValor(d.valor(n, claves.at(k)), d.valor(n - 1, claves.at(k)))) {
                    cambio = k;
                    break;
                }
            }
        }
        for (int k = cambio; k < claves.size(); ++k) {
            if (!d.m_grupos[k].isEmpty())
                d.m_grupos[k].last().fin = n;
            SegmentoGrupo s;
            s.inicio = n;
            s.fin = n + 1;
            s.acumulados = QList<Acumulado>(nAgregados);
            d.m_grupos[k] << s;
            if (k > 0)
                ++d.m_grupos[k - 1].last().subgrupos;
        }
        for (int a : std::as_const(cadaFila)) {
            const QVariant &v = d.valor(n, d.m_agregados.at(a));
            if (v.isNull())
                continue;
            const std::optional<double> numero = numericos.at(a) ? Acumulado::leerNumero(v) : std::nullopt;
            d.m_totales[a].agregarLeido(numero);
            for (auto &nivel : d.m_grupos)
                nivel.last().acumulados[a].agregarLeido(numero);
        }
        for (Contadas &vistas : contadas) {
            const qsizetype niveles = d.m_grupos.size();
            const auto [lugar, nueva] = vistas.combinaciones.buscar(n);
            if (nueva)
                vistas.grupo.resize(vistas.grupo.size() + niveles, -1);
            for (int a : std::as_const(vistas.agregados)) {
                if (nueva)
                    d.m_totales[a].agregar(d.valor(n, d.m_agregados.at(a)), numericos.at(a));
            }
            for (qsizetype k = 0; k < niveles; ++k) {
                qsizetype &visto = vistas.grupo[lugar * niveles + k];
                const qsizetype actual = d.m_grupos[k].size();
                if (visto == actual)
                    continue;
                visto = actual;
                for (int a : std::as_const(vistas.agregados))
                    d.m_grupos[k].last().acumulados[a].agregar(d.valor(n, d.m_agregados.at(a)), numericos.at(a));
            }
        }
    }
    for (auto &nivel : d.m_grupos) {
        if (!nivel.isEmpty())
            nivel.last().fin = d.m_filas;
    }
}

qint64 ConsultaReporte::contarFuera(const ExpresionSql &seleccion) const
{
    SqlQuery c(m_db,
               QStringLiteral("SELECT COUNT(*) FROM ") + m_plantilla.datos.fuera
                   + (seleccion.vacia() ? QString() : QStringLiteral(" WHERE ") + seleccion.sql),
               "filas que el reporte deja fuera");
    c.bindTodos(seleccion.valores);
    c.exec();
    return c.next() ? c.value(0).toLongLong() : 0;
}

DatosReporte ConsultaReporte::ejecutar(const ExpresionSql &seleccion, const QHash<QString, QString> &formulas) const
{
    const PlantillaReporte &p = m_plantilla;
    const Referencias refs = Referencias::de(p);
    DatosReporte d;
    const Columnas cols = resolverCampos(refs, formulas, d);
    const QString sql = sentencia(refs, cols, seleccion, d);
    try {
        // The rows left out are counted in the state the rows were read in.
        LecturaConsistente lectura(m_db);
        if (!p.datos.fuera.isEmpty())
            lectura.abrir();
        leerFilas(sql, cols.valores, seleccion, refs, d);
        if (!p.datos.fuera.isEmpty())
            d.m_fuera = contarFuera(seleccion);
    } catch (const DbError &e) {
        throw ErrorReporte(ErrorReporte::BaseDeDatos,
                           QStringLiteral("No se pudieron leer los datos del reporte «%1»: %2").arg(p.nombre, e.textoDriver()),
                           e.clase() != ClaseFalla::Otra);
    }
    if (std::any_of(p.datos.orden.cbegin(), p.datos.orden.cend(), [](const OrdenPlantilla &o) { return o.alfabetico; }))
        d.ordenarNombres(p.datos.orden);
    return d;
}

} // namespace norvane::reporte
