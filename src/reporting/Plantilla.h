#pragma once

#include "reporting/Formato.h"

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace norvane::reporte {

// ===========================================================================
// Report templates (".nrp" files)
// ===========================================================================
//
// One JSON file per report name. The program carries its templates as
// resources under ":/norvane/reportes/" (each module adds its own .nrp files
// to that prefix with qt_add_resources); start-up installs them into the data
// directory's "Reportes" folder. Callers keep naming templates as
// "Reportes\Nombre.rpt": the launcher opens "<data dir>/Reportes/Nombre.nrp",
// and the resource ":/norvane/reportes/Nombre.nrp" when no installed file
// exists.
//
// Every key is optional unless marked; an unknown key is an error, so a typo
// never passes silently. Sizes are millimetres, font sizes points.
//
// {
//   "formato": "norvane-reporte/1",              required
//   "titulo": "Listado de ...",                  report title until the caller sets one
//   "pagina": {
//     "papel": "carta" | "oficio" | "a4",        default "carta"
//     "orientacion": "vertical" | "horizontal",  default "vertical"
//     "margenes": [izq, sup, der, inf]           default [12, 12, 12, 12]
//   },
//   "fuente": { "familia": "Arial", "tamano": 8 },
//
//   "datos": {                                   required: where the rows come from
//     "desde": "Rpt_Rechazos",                   FROM: a table, a view, or fixed joins
//                                                 ("Rips_Consulta C INNER JOIN Municipio ON ...")
//     -- or --
//     "consulta": "SELECT ... GROUP BY ...",     a fixed SELECT, read as the table "alias"
//     "alias": "Resumen",
//     "tablas": ["Rpt_Rechazos"]                 the names selection formulas and fields may use;
//               | {"Municipio_1": "Municipio"}   as an object: name -> table (aliases in "desde").
//                                                 Default: the table of a one-table "desde", or "alias".
//     "fuera": "Tabla_Fuera T LEFT JOIN ..."     FROM of the rows the report leaves out, with the
//                                                 aliases of "tablas": {#fuera} counts those the
//                                                 selection picks ("filtro" does not apply)
//     "filtro": "Tipo_Rechazo = 'RE'",           a fixed condition, always applied
//     "orden": ["Num_Linea", "Causa_Rechazo desc", "Primer_Apellido alfabetico"]
//                                                 row order inside the innermost group. Texts
//                                                 sort byte by byte (codes, numbers kept as
//                                                 text), NULLs first in ascending items, on
//                                                 every engine; "alfabetico" sorts names in
//                                                 Spanish order (ÁLVAREZ beside ALVAREZ, Ñ
//                                                 after N), as the program's lists do. In a
//                                                 listing the other fields the template reads
//                                                 follow, byte by byte, so that two rows tie
//                                                 only when they print alike: the page is the
//                                                 same on every engine.
//     "identidad": ["Remision", "Num_Documento"] the fields that tell one row from another on the
//                                                 page (rows equal in them print alike): a listing's
//                                                 order ends with them, after its groups' codes,
//                                                 instead of with every other field it reads
//     "ordenBinario": true                       accepted from older templates; texts always
//                                                 sort so
//   },
//   The SQL of "desde", "consulta" and "filtro" is the template's own text and
//   must run unchanged on every engine; nothing from outside ever enters it.
//   The record-selection formula of the caller is translated (Formula.h),
//   checked against the columns of "tablas" and ANDed to it.
//
//   "formulas": { "@Titulo": "", "@Seleccion": "", "@FechaIni": "", "@FechaFin": "",
//                 "@NombreReporte": "", "TituloRango": "''" },
//     The formula fields the template has, with their default text. The
//     launcher writes only the fields listed here. A name that starts with
//     "@" holds a text; any other holds a formula in the report tool's syntax
//     (for example TituloRango: "if {T.Rango} = 1 then 'Menores de un Año' else ''"),
//     computed per row when a column or group line shows it.
//
//   "encabezado": [linea, ...],                  page header, on every page
//   "pie": [linea, ...],                         page footer, on every page
//   "grupos": [grupo, ...],                      outermost first; rows are sorted by them
//                                                (codes byte by byte, letters of either case
//                                                together; never group by a name)
//   "columnas": [columna, ...],                  required: one detail line per row
//   "resumen": [linea, ...],                     after the last row (report totals)
//   "sinDatos": "No se encontraron registros."   printed when the selection finds no row
//   "soloGrupos": true                           no detail line per row: the group lines and
//                                                the summary carry the report (totals of rows
//                                                that a work table keeps per day)
//   "sumarEnBase": true                          with "soloGrupos": the database sums the
//                                                aggregated fields per combination of the
//                                                other fields, so one row stands for many;
//                                                only sums and percentages may be asked
// }
//
// linea: { "izquierda": "...", "centro": "...", "derecha": "...",
//          "estilo": "normal" | "negrita" | "titulo" | "subtitulo" | "pequena",
//          "omitirVacia": true,       skip the line when its fields all came out empty
//          "siVarios": "Campo",       shown only when the group's (report's) rows hold more
//          "siUno": "Campo",          than one value of the field / at most one
//          "totales": true }          (group "pie" and "resumen") also write each column's
//                                     "total" under it; the left text then stops before the first
//                                     figure, or stands over the figures when it does not fit there
//
// grupo: { "campo": "Num_Linea",               required: rows with equal values form a group
//          "encabezado": [linea, ...],         lines before the group's rows
//          "columnas": [columna, ...],         or/and one line of columns with the values of the
//                                              group's first row; their titles join the page's
//                                              column headings
//          "pie": [linea, ...],                lines after the group's rows
//          "fondo": "#EDEDED",                 background of the group's header
//          "separador": true,                  a thin rule above each group
//          "saltoPagina": true,                each group starts on a new page
//          "titulosColumnas": true }           the column headings stand under the group's
//                                              header lines, just above its rows, instead of
//                                              under the page header (a letter whose opening
//                                              paragraph heads the rows); a page that goes on
//                                              with the rows repeats them at its top
//
// columna: { "campo": "Causa_Rechazo",         a column of the data source ("Tabla.Campo" or a
//                                              name only one table has) or a formula field;
//                                              no "campo" and no "calculo": an empty spacer
//            "calculo": {"porcentaje": "Casos", "base": "reporte" | "grupo"}
//                     | {"razon": ["Casos", "Poblacion"], "factor": 1000},
//                                              per row, and on every "totales" line from that
//                                              line's sums (with or without "total");
//                                              razon options: "denominador": "maximo" takes the
//                                              span's largest base on "totales" lines (a base
//                                              each row repeats, such as a population);
//                                              "desdeNivel": n leaves it blank on lines of groups
//                                              above level n (0 the outermost) and the report's;
//                                              "sinBase": "Sin población" is shown for a zero or
//                                              missing base (else the cell stays blank)
//                                              base "grupo": a row over its innermost group
//                                              (so a group's own total shows 100 %);
//                                              base "superior": likewise for a row, and a
//                                              group's totals over the group one level up
//                                              (the report for the outermost groups)
//            "titulo": "Causal de rechazo",    heading ("\n" breaks it)
//            "ancho": 30,                      default 20; widths shrink together to fit the page
//            "expandir": true,                 takes the width the other columns leave
//            "alinear": "izquierda" | "centro" | "derecha",  default: numbers right, rest left
//            "formato": "decimal:1",           see Formato.h; default by the column's data type.
//                                              Give dates a date format: SQLite keeps them as
//                                              text, and only a date format reads them as dates
//            "ajustar": true,                  wrap long text over several lines (else cut with "…")
//            "negrita": true,
//            "total": "suma" | "cuenta" | "promedio" | "minimo" | "maximo",
//                                              value shown on "totales" lines
//            "unaVezPor": ["Cod_IPS", "Num_Factura"] }
//                                              on "totales" lines the value counts once per
//                                              combination of these fields (its first row's):
//                                              an invoice's value repeated beside each of its
//                                              users adds once; for a "razon", its base
//                                              (one population per department) adds once
//
// Fields in texts: "{Nombre}" or "{Nombre|formato}".
//   {TituloReporte} {Pagina} {Paginas} {FechaImpresion} {HoraImpresion}
//   {@Titulo} ... any formula field of "formulas"
//   {Campo}                    (group lines) the value in the group's first row
//   {#registros}               rows of the group (of the report, outside groups)
//   {#grupos}                  groups one level down (in "resumen": groups of the first level)
//   {#porcentaje}              the group's rows as a percentage of the report's
//   {#porcentaje por Clave, Clave2}  the same, each combination of the keys once
//   {#fuera}                   rows of "datos.fuera" that the selection picks
//   Any other name that starts with "#" is an error; these names take no
//   "suma:" or other total.
//   {suma:Campo} {promedio:Campo} {minimo:Campo} {maximo:Campo} {cuenta:Campo}
//                              over the group's (or the report's) rows
//   {suma:Campo por Clave, Clave2}  the same, each combination of the keys once
// A percentage or ratio printed on a report should say what it is taken
// over; write that base into the column title or a "resumen" line.
// ===========================================================================

enum class Alineacion { Izquierda, Centro, Derecha };
enum class EstiloLinea { Normal, Negrita, Titulo, Subtitulo, Pequena };
enum class Agregado { Ninguno, Suma, Cuenta, Promedio, Minimo, Maximo };
// The fields a text may show that are not fields of the rows, known by name
// when the template is read.
enum class CampoEspecial {
    Ninguno,
    TituloReporte,
    Pagina,
    Paginas,
    FechaImpresion,
    HoraImpresion,
    Registros,  // #registros
    Grupos,     // #grupos
    Porcentaje, // #porcentaje
    Fuera,      // #fuera
};

// A text with fields, split once.
struct TextoPlantilla
{
    struct Parte
    {
        QString literal;       // set for plain text
        QString nombre;        // field name ("@Titulo", "Campo", "#registros", "Pagina")
        Agregado agregado = Agregado::Ninguno; // {suma:Campo}
        std::optional<FormatoValor> formato;
        QStringList unaVezPor;                // {suma:Campo por Clave}, {#porcentaje por Clave}
        CampoEspecial especial = CampoEspecial::Ninguno;
        bool esCampo() const { return !nombre.isEmpty(); }
    };
    QList<Parte> partes;

    bool vacio() const { return partes.isEmpty(); }
};

struct LineaPlantilla
{
    TextoPlantilla izquierda, centro, derecha;
    EstiloLinea estilo = EstiloLinea::Normal;
    bool omitirVacia = false;
    QString siVarios; // shown only with more than one value of this field
    QString siUno;    // shown only with at most one
    bool totales = false;
};

struct ColumnaPlantilla
{
    enum class Calculo { Ninguno, Porcentaje, Razon };

    QString campo;
    Calculo calculo = Calculo::Ninguno;
    QString numerador;     // Porcentaje: the field; Razon: the numerator
    QString denominador;   // Razon
    double factor = 1.0;   // Razon
    bool denominadorMaximo = false; // Razon: on totals lines the largest base, not the sum
    int desdeNivel = -1;            // Razon: blank on totals of groups above this level
    QString sinBase;                // Razon: text for a zero or missing base
    bool baseGrupo = false; // Porcentaje of a row over its innermost group, not the report
    bool baseSuperior = false; // Porcentaje on a group's totals over the group that holds it
    QString titulo;
    double ancho = 20.0;
    bool expandir = false;
    std::optional<Alineacion> alinear;
    std::optional<FormatoValor> formato;
    bool ajustar = false;
    bool negrita = false;
    Agregado total = Agregado::Ninguno;
    QStringList unaVezPor; // the total (of a ratio, its base) counts once per combination

    bool esEspacio() const { return campo.isEmpty() && calculo == Calculo::Ninguno; }
};

struct GrupoPlantilla
{
    QString campo;
    QList<LineaPlantilla> encabezado;
    QList<ColumnaPlantilla> columnas;
    QList<LineaPlantilla> pie;
    QColor fondo;
    bool separador = false;
    bool saltoPagina = false;
    bool titulosColumnas = false;
};

struct FormulaPlantilla
{
    QString nombre;
    QString defecto;
    // "@..." fields hold texts; the others hold formulas.
    bool esTexto() const { return nombre.startsWith(u'@'); }
};

struct OrdenPlantilla
{
    QString campo;
    bool descendente = false;
    bool alfabetico = false; // a name: Spanish alphabetical order
};

struct DatosPlantilla
{
    QString desde;
    QString consulta;
    QString fuera; // FROM of the rows left out, counted by {#fuera}
    QString alias;
    QList<QPair<QString, QString>> tablas; // name in formulas -> table or view
    QString filtro;
    QList<OrdenPlantilla> orden;
    QStringList identidad; // the fields rows are told apart by: the order's last keys
};

class PlantillaReporte
{
public:
    static constexpr const char *kFormato = "norvane-reporte/1";

    // Parses and checks a template. Throws ErrorReporte(PlantillaInvalida)
    // with a message that names the template and the faulty key.
    static PlantillaReporte desdeJson(const QByteArray &json, const QString &nombre);
    // Reads a template file or resource. A file that does not exist or cannot
    // be read throws ErrorReporte(PlantillaNoDisponible).
    static PlantillaReporte cargar(const QString &ruta);

    QString nombre;
    QString titulo;
    QPageSize::PageSizeId papel = QPageSize::Letter;
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QMarginsF margenes{12, 12, 12, 12};
    QString familiaFuente = QStringLiteral("Arial");
    double tamanoFuente = 8.0;
    DatosPlantilla datos;
    QList<FormulaPlantilla> formulas;
    QList<LineaPlantilla> encabezado;
    QList<LineaPlantilla> pie;
    QList<GrupoPlantilla> grupos;
    QList<ColumnaPlantilla> columnas;
    QList<LineaPlantilla> resumen;
    QString sinDatos = QStringLiteral("No se encontraron registros para este reporte.");
    bool soloGrupos = false;
    bool sumarEnBase = false;

    QPageLayout disenoPagina() const;
    const FormulaPlantilla *formula(const QString &nombre) const; // by name, any case
};

} // namespace norvane::reporte
