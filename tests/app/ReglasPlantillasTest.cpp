// Rules every report template the program ships must keep, checked from the
// templates themselves: the same order on every engine, and texts read whole.

#include "app/Plantillas.h"
#include "db/schema/Esquema.h"
#include "reporting/DocumentoReporte.h"
#include "reporting/Plantilla.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QRegularExpression>

#include <map>
#include <memory>

using namespace norvane;
using namespace norvane::reporte;

namespace {

struct Shipped
{
    QString archivo;
    std::shared_ptr<const PlantillaReporte> plantilla;
};

const QList<Shipped> &plantillas()
{
    static const QList<Shipped> todas = [] {
        QList<Shipped> out;
        QDirIterator it(kRecursoPlantillas, {QStringLiteral("*.nrp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            out << Shipped{ruta.mid(kRecursoPlantillas.size() + 1),
                           std::make_shared<const PlantillaReporte>(PlantillaReporte::cargar(ruta))};
        }
        std::sort(out.begin(), out.end(), [](const Shipped &a, const Shipped &b) { return a.archivo < b.archivo; });
        return out;
    }();
    return todas;
}

QString sinTabla(const QString &campo)
{
    return campo.mid(campo.lastIndexOf(u'.') + 1);
}

// Surnames, names of providers, places, services: what people read in
// alphabetical order.
bool esNombre(const QString &campo)
{
    static const QRegularExpression re(QStringLiteral("apellido|nombre"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sinTabla(campo)).hasMatch();
}

// The fields a line shows as they are (no totals, no formatted figures).
QStringList camposDe(const LineaPlantilla &l, bool soloSinFormato)
{
    QStringList out;
    for (const TextoPlantilla *t : {&l.izquierda, &l.centro, &l.derecha}) {
        for (const TextoPlantilla::Parte &p : t->partes) {
            if (p.esCampo() && p.agregado == Agregado::Ninguno && !p.nombre.startsWith(u'#')
                && !(soloSinFormato && p.formato))
                out << p.nombre;
        }
    }
    return out;
}

// Characters stored in each text column of the shipped schema, by table
// and column (lower case); dates are not texts.
const QHash<QString, QHash<QString, int>> &anchosGuardados()
{
    static const QHash<QString, QHash<QString, int>> anchos = [] {
        QList<Tabla> tablas;
        tablas << esquema::tablasSeguridad() << esquema::tablasCodigo() << esquema::tablasInstitucion()
               << esquema::tablasRips() << esquema::tablasTrabajo() << esquema::tablasRemision()
               << esquema::tablasContrato() << esquema::tablasCartaControl() << esquema::tablasPortafolioInstitucion()
               << esquema::tablasSalud() << esquema::tablaIndicadores() << esquema::tablasExportacionAfiliacion()
               << esquema::tablasArchivosAfiliacion() << esquema::tablasControl() << esquema::tablasAlarmas();
        QHash<QString, QHash<QString, int>> out;
        for (const Tabla &t : tablas) {
            for (const Columna &c : t.columnas()) {
                if (c.tipo == TipoColumna::Texto && c.longitud > 0)
                    out[t.nombre().toLower()][c.nombre.toLower()] = c.longitud;
            }
        }
        return out;
    }();
    return anchos;
}

// The tables whose columns a view of the schema shows as they are.
const QHash<QString, QStringList> kTablasDeVistas{
    {QStringLiteral("rips_usuarios_vinculados_facturas"),
     {QStringLiteral("rips_usuarios_vinculados"), QStringLiteral("rips_usuarios_facturas")}},
    {QStringLiteral("rips_usuarios_sgss_facturas"),
     {QStringLiteral("rips_usuarios_sgss"), QStringLiteral("rips_usuarios_facturas")}},
};

// The stored width of a column's field: from its table or the tables its
// view reads, or, for another view or a work table the program makes as it
// runs, the widest column of that name (they copy the stored ones); 0 for a
// fixed query's own columns.
int anchoGuardado(const PlantillaReporte &p, const QString &campo)
{
    if (!p.datos.consulta.isEmpty())
        return 0;
    const auto &anchos = anchosGuardados();
    const qsizetype punto = campo.lastIndexOf(u'.');
    const QString columna = sinTabla(campo).toLower();
    int ancho = 0;
    for (const auto &[nombre, tabla] : p.datos.tablas) {
        if (punto < 0 || nombre.compare(campo.left(punto), Qt::CaseInsensitive) == 0) {
            const QString t = tabla.toLower();
            for (const QString &leida : kTablasDeVistas.value(t, {t}))
                ancho = std::max(ancho, anchos.value(leida).value(columna));
        }
    }
    if (ancho == 0) {
        for (const auto &columnas : anchos)
            ancho = std::max(ancho, columnas.value(columna));
    }
    return ancho;
}

// A template laid out with no rows: where each column stands and its fonts.
QList<DocumentoReporte::ColumnaEnPagina> columnas(const Shipped &s)
{
    const DocumentoReporte doc(s.plantilla, std::make_shared<const DatosReporte>(), {}, s.plantilla->disenoPagina());
    return doc.columnasEnPagina();
}

// Where a column stands in its template: "columnas[2]", "grupos[0].columnas[1]".
QString lugar(const PlantillaReporte &p, const ColumnaPlantilla *c)
{
    for (qsizetype i = 0; i < p.columnas.size(); ++i) {
        if (&p.columnas.at(i) == c)
            return QStringLiteral("columnas[%1]").arg(i);
    }
    for (qsizetype g = 0; g < p.grupos.size(); ++g) {
        for (qsizetype i = 0; i < p.grupos.at(g).columnas.size(); ++i) {
            if (&p.grupos.at(g).columnas.at(i) == c)
                return QStringLiteral("grupos[%1].columnas[%2]").arg(g).arg(i);
        }
    }
    return {};
}

// Widths of texts in DejaVu Sans read from its own files (fonts-dejavu-core,
// which tools/setup.sh installs), never in whatever the machine's fonts make
// of the templates' Arial: the rules hold or fail alike on every machine. It
// is the face a machine without Arial prints with, and it runs wider than
// Arial, so a text that fits in it fits in either.
class Medida
{
public:
    static QString archivo(bool negrita)
    {
        return negrita ? QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
                       : QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }

    // At the size and weight of a font of the page, without kerning, as
    // the page measures them.
    double ancho(const QFont &f, const QString &texto)
    {
        QRawFont &r = m_caras[{f.bold(), f.pixelSize()}];
        if (!r.isValid())
            r = QRawFont(archivo(f.bold()), f.pixelSize(), QFont::PreferNoHinting);
        double w = 0;
        for (const QPointF &avance : r.advancesForGlyphIndexes(r.glyphIndexesForString(texto)))
            w += avance.x();
        return w;
    }

private:
    std::map<std::pair<bool, int>, QRawFont> m_caras;
};

::testing::AssertionResult hayFuentes()
{
    for (bool negrita : {false, true}) {
        if (!QRawFont(Medida::archivo(negrita), 100).isValid())
            return ::testing::AssertionFailure() << "no se puede leer " << Medida::archivo(negrita).toStdString()
                                                 << " (paquete fonts-dejavu-core; tools/setup.sh lo instala)";
    }
    return ::testing::AssertionSuccess();
}

QString mm(double unidades)
{
    return QString::number(unidades * 25.4 / DocumentoReporte::kUnidadesPorPulgada, 'f', 1);
}

::testing::AssertionResult sinFaltas(const QStringList &faltas)
{
    if (faltas.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faltas.size() << " faltas:\n" << faltas.join(u'\n').toStdString();
}

} // namespace

TEST(ReglasPlantillas, SeEncuentranTodas)
{
    EXPECT_GT(plantillas().size(), 200);
}

// Names sort alike on every engine only by the report engine's Spanish order:
// a template never groups by a name, and sorts names as names.
TEST(ReglasPlantillas, NombresEnOrdenAlfabetico)
{
    QStringList faltas;
    for (const Shipped &s : plantillas()) {
        for (const GrupoPlantilla &g : s.plantilla->grupos) {
            if (esNombre(g.campo))
                faltas << s.archivo + QStringLiteral(": agrupa por el nombre ") + g.campo;
        }
        for (const OrdenPlantilla &o : s.plantilla->datos.orden) {
            if (esNombre(o.campo) && !o.alfabetico)
                faltas << s.archivo + QStringLiteral(": ordena ") + o.campo + QStringLiteral(" byte a byte");
        }
    }
    EXPECT_TRUE(sinFaltas(faltas));
}

// A column heading wraps between words, never inside one.
TEST(ReglasPlantillas, TitulosSinPalabrasPartidas)
{
    ASSERT_TRUE(hayFuentes());
    Medida medida;
    QStringList faltas;
    static const QRegularExpression espacios(QStringLiteral("\\s+"));
    for (const Shipped &s : plantillas()) {
        for (const DocumentoReporte::ColumnaEnPagina &c : columnas(s)) {
            for (const QString &palabra : c.columna->titulo.split(espacios, Qt::SkipEmptyParts)) {
                const double falta = medida.ancho(c.fuenteTitulo, palabra) - c.anchoTexto;
                if (falta > 0)
                    faltas << s.archivo + QStringLiteral(" ") + lugar(*s.plantilla, c.columna) + QStringLiteral(": «")
                                  + palabra + QStringLiteral("» de «") + QString(c.columna->titulo).replace(u'\n', u' ')
                                  + QStringLiteral("»; faltan ") + mm(falta) + QStringLiteral(" mm");
            }
        }
    }
    EXPECT_TRUE(sinFaltas(faltas));
}

// A column shows its field whole: as wide as the characters the database
// keeps for it (digits), as a date, or it wraps.
TEST(ReglasPlantillas, ColumnasDelAnchoDeSuCampo)
{
    ASSERT_TRUE(hayFuentes());
    Medida medida;
    QStringList faltas;
    int revisadas = 0;
    for (const Shipped &s : plantillas()) {
        for (const DocumentoReporte::ColumnaEnPagina &c : columnas(s)) {
            const ColumnaPlantilla &col = *c.columna;
            if (col.campo.isEmpty() || col.calculo != ColumnaPlantilla::Calculo::Ninguno)
                continue;
            QString muestra;
            const FormatoValor::Clase clase = col.formato ? col.formato->clase : FormatoValor::Texto;
            if (clase == FormatoValor::Fecha)
                muestra = QStringLiteral("00/00/0000");
            else if (clase == FormatoValor::FechaHora)
                muestra = QStringLiteral("00/00/0000 00:00");
            else if (clase == FormatoValor::Texto)
                muestra = QString(anchoGuardado(*s.plantilla, col.campo), u'0');
            if (muestra.isEmpty())
                continue;
            ++revisadas;
            if (col.ajustar)
                continue;
            const double falta = medida.ancho(c.fuente, muestra) - c.anchoTexto;
            if (falta > 0)
                faltas << s.archivo + QStringLiteral(" ") + lugar(*s.plantilla, c.columna) + QStringLiteral(": ")
                              + col.campo + QStringLiteral(" (%1 caracteres) no cabe en «%2»; faltan ")
                                                .arg(muestra.size())
                                                .arg(QString(col.titulo).replace(u'\n', u' '))
                              + mm(falta) + QStringLiteral(" mm");
        }
    }
    EXPECT_GT(revisadas, 300);
    EXPECT_TRUE(sinFaltas(faltas));
}

// A group's closing line that names a provider or a place tells it apart as
// its heading does: with the code or the department printed beside it.
TEST(ReglasPlantillas, PiesConLoQueDistingueElNombre)
{
    QStringList faltas;
    for (const Shipped &s : plantillas()) {
        for (const GrupoPlantilla &g : s.plantilla->grupos) {
            for (const LineaPlantilla &pie : g.pie) {
                const QStringList enPie = camposDe(pie, false);
                for (const QString &nombre : enPie) {
                    if (!esNombre(nombre))
                        continue;
                    for (const LineaPlantilla &enc : g.encabezado) {
                        QStringList junto = camposDe(enc, true);
                        if (!junto.removeAll(nombre))
                            continue;
                        const bool distingue = std::any_of(junto.begin(), junto.end(), [&](const QString &x) {
                            return enPie.contains(x, Qt::CaseInsensitive);
                        });
                        if (!junto.isEmpty() && !distingue)
                            faltas << s.archivo + QStringLiteral(": ") + nombre + QStringLiteral(" sin ")
                                          + junto.join(QStringLiteral(" o "));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(sinFaltas(faltas));
}

// No shipped template carries a key the engine accepts only from older
// templates and otherwise ignores.
TEST(ReglasPlantillas, SinClavesIgnoradas)
{
    QStringList faltas;
    for (const Shipped &s : plantillas()) {
        QFile f(kRecursoPlantillas + u'/' + s.archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << s.archivo.toStdString();
        const QJsonObject datos = QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("datos")).toObject();
        if (datos.contains(QLatin1String("ordenBinario")))
            faltas << s.archivo + QStringLiteral(": datos.ordenBinario");
    }
    EXPECT_TRUE(sinFaltas(faltas));
}
