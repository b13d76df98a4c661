#include "reporting/DatosReporte.h"
#include "reporting/ErrorReporte.h"
#include "reporting/Formato.h"
#include "reporting/ReporteCargado.h"
#include "db/Schema.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"
#include "ComunReporte.h"

#include <gtest/gtest.h>

#include <QDate>
#include <tuple>

using namespace norvane;
using namespace norvane::reporte;

TEST(FormatoReporte, NumerosYFechasEnEspanolDeColombia)
{
    const struct
    {
        QVariant valor;
        const char *formato;
        const char *esperado;
    } casos[] = {
        {1234567.891, "decimal", "1.234.567,89"},
        {1234567.891, "decimal:1", "1.234.567,9"},
        {1234.5, "entero", "1.235"},
        {1234.5, "numero", "1234,5"},
        {5.01, "numero", "5,01"},
        {7, "numero", "7"},
        {2500000, "moneda", "$ 2.500.000"},
        {35.333, "porcentaje", "35,3 %"},
        {QDate(2004, 3, 15), "fecha", "15/03/2004"},
        {QDate(2004, 3, 15), "fechalarga", "15 de marzo de 2004"},
        {QDateTime(QDate(2004, 3, 15), QTime(10, 30)), "fechahora", "15/03/2004 10:30"},
        {QStringLiteral("10:30"), "hora", "10:30"},
        {QStringLiteral("abc"), "decimal", "abc"},
        {QVariant(), "decimal", ""},
        {12.5, "texto", "12,5"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.formato);
        const auto f = leerFormato(QString::fromLatin1(c.formato));
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(formatear(c.valor, *f), QString::fromUtf8(c.esperado));
    }
    EXPECT_FALSE(leerFormato(QStringLiteral("fecha:2")).has_value());
    EXPECT_FALSE(leerFormato(QStringLiteral("romano")).has_value());
}

// A typo in a template is an error that names the template and the key,
// never a report that silently shows less.
TEST(PlantillaReporte, LosErroresNombranLaPlantillaYLaClave)
{
    const QByteArray base = R"({"formato": "norvane-reporte/1", "datos": {"desde": "T"}, "columnas": [{"campo": "A"}])";
    const std::pair<QByteArray, const char *> casos[] = {
        {R"({"formato": "norvane-reporte/1", "datos": {"desde": "T"}, "columnas": [{"campo": "A", "anchura": 3}]})",
         "columnas[0]: la clave «anchura» no se conoce"},
        {R"({"formato": "norvane-reporte/1", "columnas": [{"campo": "A"}]})", "falta «datos»"},
        {R"({"formato": "otro", "datos": {"desde": "T"}, "columnas": [{"campo": "A"}]})", "formato: se esperaba"},
        {base + R"(, "pagina": {"papel": "tabloide"}})", "pagina.papel: «tabloide» no es uno de: carta, oficio, a4"},
        {base + R"(, "encabezado": [{"centro": "{@Titulo"}]})", "falta «}»"},
        {base + R"(, "resumen": [{"izquierda": "{media:A}"}]})", "«media» no es uno de"},
        {R"({"formato": "norvane-reporte/1", "datos": {"desde": "T INNER JOIN U ON T.A = U.A"}, "columnas": [{"campo": "A"}]})",
         "hay que nombrar sus «tablas»"},
        {R"({"formato": "norvane-reporte/1", "datos": {"desde": "T"}, "columnas": [{"campo": "A", "formato": "fecha:3"}]})",
         "el formato «fecha:3» no se conoce"},
        {base + R"(, "sumarEnBase": true})", "sumarEnBase: solo sirve con «soloGrupos»"},
        {R"({"formato": "norvane-reporte/1", "datos": {"desde": "T"}, "soloGrupos": true, "sumarEnBase": true,
            "columnas": [{"campo": "A", "total": "cuenta"}]})",
         "sumarEnBase: solo admite sumas y porcentajes"},
        {base + R"(, "resumen": [{"izquierda": "{#fuera}"}]})", "{#fuera} necesita «fuera»"},
        {base + R"(, "resumen": [{"izquierda": "{A por B}"}]})", "«por» va tras un total o «#porcentaje»"},
        {base + R"(, "resumen": [{"izquierda": "Filas: {#filas}"}]})", "el campo «#filas» no se conoce en «Filas: {#filas}»"},
        {base + R"(, "grupos": [{"campo": "A", "pie": [{"izquierda": "{#Subgrupos}"}]}]})",
         "grupos[0].pie[0]: el campo «#Subgrupos» no se conoce"},
        {base + R"(, "resumen": [{"izquierda": "{suma:#registros}"}]})", "un total va sobre un campo de las filas, no sobre «#registros»"},
        {R"({"formato": "norvane-reporte/1", "datos": {"desde": "T", "identidad": ["A", 3]}, "columnas": [{"campo": "A"}]})",
         "datos.identidad: se esperaban nombres de campos"},
        {"{", "error de sintaxis"},
    };
    for (const auto &[json, detalle] : casos) {
        SCOPED_TRACE(json.toStdString());
        try {
            PlantillaReporte::desdeJson(json, QStringLiteral("Prueba"));
            ADD_FAILURE() << "se aceptó";
        } catch (const ErrorReporte &e) {
            EXPECT_EQ(e.numero(), ErrorReporte::PlantillaInvalida);
            EXPECT_TRUE(e.mensaje().contains(QStringLiteral("«Prueba»"))) << e.mensaje().toStdString();
            EXPECT_TRUE(e.mensaje().contains(QString::fromUtf8(detalle))) << e.mensaje().toStdString();
        }
    }
    EXPECT_NO_THROW(PlantillaReporte::desdeJson(base + "}", QStringLiteral("Prueba")));
}

namespace {

// Cases by municipality and sex, with the population they are taken over.
const char *const kPlantillaCasos = R"json({
  "formato": "norvane-reporte/1",
  "titulo": "Casos",
  "pagina": {"papel": "carta", "orientacion": "vertical"},
  "datos": {"desde": "Prueba_Casos", "orden": ["Sexo"]},
  "formulas": {"@Titulo": "", "@Seleccion": "", "TituloRango": "'sin rangos'"},
  "encabezado": [
    {"centro": "{@Titulo}", "estilo": "subtitulo", "omitirVacia": true},
    {"centro": "{TituloReporte}", "estilo": "titulo"},
    {"izquierda": "{@Seleccion}", "derecha": "{TituloRango}", "omitirVacia": true}
  ],
  "pie": [{"derecha": "Página {Pagina} de {Paginas}", "estilo": "pequena"}],
  "grupos": [{"campo": "Municipio", "encabezado": [{"izquierda": "Municipio: {Municipio} ({#porcentaje} de las filas)", "estilo": "negrita"}],
              "pie": [{"izquierda": "Total {Municipio}", "totales": true}], "separador": true}],
  "columnas": [
    {"campo": "Sexo", "titulo": "Sexo", "ancho": 20},
    {"campo": "Casos", "titulo": "Casos", "ancho": 20, "formato": "entero", "total": "suma"},
    {"campo": "Poblacion", "titulo": "Población", "ancho": 25, "formato": "entero", "total": "suma"},
    {"calculo": {"porcentaje": "Casos", "base": "grupo"}, "titulo": "% del\nmunicipio", "ancho": 20, "total": "suma"},
    {"calculo": {"porcentaje": "Casos"}, "titulo": "% del total", "ancho": 20, "total": "suma"},
    {"calculo": {"razon": ["Casos", "Poblacion"], "factor": 1000}, "titulo": "Tasa por\n1.000 hab.", "ancho": 20, "total": "suma"}
  ],
  "resumen": [{"izquierda": "Total general", "totales": true, "estilo": "negrita"},
              {"izquierda": "{#grupos} municipios, {#registros} filas, {suma:Casos|entero} casos"}]
})json";

class DocumentoEnBase : public prueba::PruebaBD
{
protected:
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        PruebaBD::SetUp();
        const Tabla t = Tabla(QStringLiteral("Prueba_Casos"))
                            .texto(QStringLiteral("Municipio"), 30)
                            .texto(QStringLiteral("Sexo"), 1)
                            .entero(QStringLiteral("Casos"))
                            .entero(QStringLiteral("Poblacion"));
        for (const QString &s : ddlCrearTabla(t, db().dialecto()))
            db().ejecutar(s);
    }

    void filas(const QList<QVariantList> &fs)
    {
        for (const QVariantList &f : fs)
            db().ejecutar(QStringLiteral("INSERT INTO Prueba_Casos VALUES (?, ?, ?, ?)"), f);
    }

    std::unique_ptr<ReporteCargado> abrir(const QByteArray &json)
    {
        const QString ruta = prueba::escribirPlantilla(base().carpeta(), QStringLiteral("Casos"), json);
        auto r = std::make_unique<ReporteCargado>();
        r->abrir(ruta);
        r->conectar(db());
        r->setFechaImpresion(QDateTime(QDate(2004, 3, 15), QTime(10, 30)));
        return r;
    }
};

} // namespace

// Groups, group and report totals, percentages over the group and over the
// report, a ratio and counts, from a small table, read back from the PDF.
TEST_P(DocumentoEnBase, GruposTotalesYPorcentajesEnElPdf)
{
    filas({{QStringLiteral("Medellín"), QStringLiteral("M"), 40, 4000},
           {QStringLiteral("Cali"), QStringLiteral("F"), 30, 2000},
           {QStringLiteral("Pasto"), QStringLiteral("F"), 99, 100},
           {QStringLiteral("Medellín"), QStringLiteral("F"), 20, 1000},
           {QStringLiteral("cali"), QStringLiteral("M"), 10, 1000}});
    auto r = abrir(kPlantillaCasos);
    r->setFormulaSeleccion(QStringLiteral("{Prueba_Casos.Municipio} <> 'Pasto'"));
    // The operator's texts are data: a quote is only a character.
    r->setCampoFormula(QStringLiteral("@Titulo"), QStringLiteral("Secretaría de Salud de O'Higgins"));
    r->setTitulo(QStringLiteral("Casos por municipio y sexo"));
    const DocumentoReporte &doc = r->documento();
    ASSERT_EQ(doc.paginas(), 1);

    const QString pdf = base().carpeta() + QStringLiteral("/casos.pdf");
    QString error;
    ASSERT_TRUE(doc.exportarPdf(pdf, &error)) << error.toStdString();
    const QStringList lineas = prueba::lineasPdf(pdf);
    if (lineas.isEmpty())
        GTEST_SKIP() << "pdftotext no está instalado";
    const QStringList esperadas = {
        "Secretaría de Salud de O'Higgins",
        "Casos por municipio y sexo",
        "sin rangos",
        "Sexo +Casos +Población +% del +% del total +Tasa por",
        "Municipio: Cali \\(50,0 % de las filas\\)",
        "F +30 +2.000 +75,0 % +30,0 % +15,00",
        "M +10 +1.000 +25,0 % +10,0 % +10,00",
        "Total Cali +40 +3.000 +100,0 % +40,0 % +13,33",
        "Municipio: Medellín \\(50,0 % de las filas\\)",
        "F +20 +1.000 +33,3 % +20,0 % +20,00",
        "M +40 +4.000 +66,7 % +40,0 % +10,00",
        "Total Medellín +60 +5.000 +100,0 % +60,0 % +12,00",
        "Total general +100 +8.000 +100,0 % +100,0 % +12,50",
        "2 municipios, 4 filas, 100 casos",
        "Página 1 de 1",
    };
    EXPECT_TRUE(prueba::enOrden(lineas, esperadas, true));
    EXPECT_FALSE(lineas.join(u'\n').contains(QStringLiteral("Pasto")));
}

// A percentage or a ratio column prints on every totals line the figure of
// that line's sums, even where the template gives it no "total".
TEST_P(DocumentoEnBase, CalculosEnCadaLineaDeTotales)
{
    filas({{QStringLiteral("Cali"), QStringLiteral("F"), 30, 2000},
           {QStringLiteral("Cali"), QStringLiteral("M"), 10, 1000},
           {QStringLiteral("Medellín"), QStringLiteral("F"), 20, 1000},
           {QStringLiteral("Medellín"), QStringLiteral("M"), 40, 4000}});
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos", "orden": ["Sexo"]},
        "grupos": [{"campo": "Municipio", "pie": [{"izquierda": "Total {Municipio}", "totales": true}]}],
        "columnas": [{"campo": "Sexo"}, {"campo": "Casos", "formato": "entero", "total": "suma"},
                     {"campo": "Poblacion", "formato": "entero", "total": "suma"},
                     {"calculo": {"porcentaje": "Casos", "base": "grupo"}},
                     {"calculo": {"porcentaje": "Casos"}},
                     {"calculo": {"razon": ["Casos", "Poblacion"], "factor": 1000}}],
        "resumen": [{"izquierda": "Total general", "totales": true}]})");
    const QString t = r->documento().textosPagina(0).join(u'|');
    for (const char *linea : {"40|3.000|100,0 %|40,0 %|13,33|Total Cali", "60|5.000|100,0 %|60,0 %|12,00|Total Medellín",
                              "100|8.000|100,0 %|100,0 %|12,50|Total general"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(linea))) << linea << "\n" << t.toStdString();
}

// A group's share counted once per key combination, and the rows the
// report leaves out that the same selection picks.
TEST_P(DocumentoEnBase, PorcentajePorClaveYFilasFuera)
{
    filas({{QStringLiteral("Cali"), QStringLiteral("F"), 30, 2000},
           {QStringLiteral("Cali"), QStringLiteral("F"), 5, 2000},
           {QStringLiteral("Cali"), QStringLiteral("M"), 0, 1000},
           {QStringLiteral("Medellín"), QStringLiteral("F"), 20, 1000},
           {QStringLiteral("Medellín"), QStringLiteral("M"), 0, 1000},
           {QStringLiteral("Pasto"), QStringLiteral("M"), 0, 100}});
    auto r = abrir(R"({"formato": "norvane-reporte/1",
        "datos": {"desde": "Prueba_Casos", "filtro": "Casos > 0",
                  "fuera": "(SELECT * FROM Prueba_Casos WHERE Casos <= 0) Prueba_Casos"},
        "grupos": [{"campo": "Municipio", "pie": [{"izquierda": "{Municipio}: {#porcentaje} de las filas, {#porcentaje por Municipio, Sexo} de los pares"}]}],
        "columnas": [{"campo": "Sexo"}],
        "resumen": [{"izquierda": "{#fuera} filas sin casos"}]})");
    r->setFormulaSeleccion(QStringLiteral("{Prueba_Casos.Municipio} <> 'Pasto'"));
    const QStringList t = r->documento().textosPagina(0);
    EXPECT_TRUE(prueba::enOrden(t, {"Cali: 66,7 % de las filas, 50,0 % de los pares",
                                    "Medellín: 33,3 % de las filas, 50,0 % de los pares", "2 filas sin casos"}))
        << t.join(u'|').toStdString();
}

// A figure counted once per key combination counts keys equal but for
// their letter case (accented letters too) once, in the report and in each
// group, however many combinations the rows hold.
TEST_P(DocumentoEnBase, CuentaUnaVezPorClaveSinMirarMayusculas)
{
    constexpr int kPares = 1200;
    QList<QVariantList> fs;
    for (int i = 0; i < kPares; ++i) {
        fs << QVariantList{QStringLiteral("G%1").arg(i % 3), QString(QChar(i % 2 ? u'ñ' : u'x')), i, 1};
        fs << QVariantList{QStringLiteral("g%1").arg(i % 3), QString(QChar(i % 2 ? u'Ñ' : u'X')), i, 1};
    }
    fs << QVariantList{QStringLiteral("G0"), QStringLiteral("n"), 0, 1} << QVariantList{QStringLiteral("G0"), QVariant(QMetaType(QMetaType::QString)), 0, 1};
    Transaccion t(db());
    filas(fs);
    t.confirmar();
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos"},
        "grupos": [{"campo": "Municipio", "pie": [{"izquierda": "{cuenta:Sexo por Municipio, Sexo, Casos}"}]}],
        "columnas": [{"campo": "Casos"}]})");
    const DatosReporte &d = r->documento().datos();
    const int k = d.agregado(QStringLiteral("Sexo"), {QStringLiteral("Municipio"), QStringLiteral("Sexo"), QStringLiteral("Casos")});
    ASSERT_GE(k, 0);
    EXPECT_EQ(d.totales().at(k).presentes, kPares + 1);
    ASSERT_EQ(d.grupos(0).size(), 3);
    EXPECT_EQ(d.grupos(0).at(0).acumulados.at(k).presentes, kPares / 3 + 1);
    EXPECT_EQ(d.grupos(0).at(1).acumulados.at(k).presentes, kPares / 3);
}

// Dates as keys of a once-per count: a date or a date and time that comes
// back on rows far apart is one combination, nulls are one, and dates a day
// or a second apart are not; per group as in the whole report.
TEST_P(DocumentoEnBase, CuentaUnaVezPorFechas)
{
    const Tabla t = Tabla(QStringLiteral("Prueba_Citas"))
                        .texto(QStringLiteral("Grupo"), 1)
                        .entero(QStringLiteral("Numero"))
                        .fecha(QStringLiteral("Fecha"))
                        .fechaHora(QStringLiteral("Momento"));
    for (const QString &s : ddlCrearTabla(t, db().dialecto()))
        db().ejecutar(s);
    // Row i: a date among 7 (one of them null), a moment among 5 one second apart (one null).
    const auto fechaDe = [](int i) { return i % 7 == 6 ? QDate() : QDate(2024, 2, 28).addDays(i % 7); };
    const auto momentoDe = [](int i) {
        return i % 5 == 4 ? QDateTime() : QDateTime(QDate(2024, 3, 1), QTime(23, 59, 58)).addSecs(i % 5);
    };
    constexpr int kFilas = 300;
    {
        Transaccion tx(db());
        for (int i = 0; i < kFilas; ++i) {
            const QDate f = fechaDe(i);
            const QDateTime m = momentoDe(i);
            db().ejecutar(QStringLiteral("INSERT INTO Prueba_Citas VALUES (?, ?, ?, ?)"),
                          {i < 200 ? QStringLiteral("A") : QStringLiteral("B"), i,
                           f.isValid() ? db().dialecto().valorFecha(f) : QVariant(QMetaType(QMetaType::QString)),
                           db().dialecto().valorFechaHora(m)});
        }
        tx.confirmar();
    }
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Citas", "orden": ["Numero"]},
        "grupos": [{"campo": "Grupo", "pie": [{"izquierda": "{cuenta:Numero por Fecha} {cuenta:Numero por Grupo, Momento}"}]}],
        "columnas": [{"campo": "Numero"}, {"campo": "Fecha", "formato": "fecha"}, {"campo": "Momento", "formato": "fechahora"}]})");
    const DatosReporte &d = r->documento().datos();
    ASSERT_EQ(d.numeroFilas(), kFilas);
    const int porFecha = d.agregado(QStringLiteral("Numero"), {QStringLiteral("Fecha")});
    const int porMomento = d.agregado(QStringLiteral("Numero"), {QStringLiteral("Grupo"), QStringLiteral("Momento")});
    ASSERT_GE(porFecha, 0);
    ASSERT_GE(porMomento, 0);
    EXPECT_EQ(d.totales().at(porFecha).presentes, 7);
    EXPECT_EQ(d.totales().at(porMomento).presentes, 10);
    ASSERT_EQ(d.grupos(0).size(), 2);
    for (int g = 0; g < 2; ++g) {
        EXPECT_EQ(d.grupos(0).at(g).acumulados.at(porFecha).presentes, 7) << g;
        EXPECT_EQ(d.grupos(0).at(g).acumulados.at(porMomento).presentes, 5) << g;
    }
}

namespace {

// Another session that, each time the report's connection starts a
// statement, moves one row of the report's table into the table of rows it
// leaves out, committed: any one state of the database holds all the rows,
// on the page or left out.
class Traslado : public TrabajoEnCurso
{
public:
    Traslado(const Database &lector, const Database &otra) : m_lector(lector), m_otra(otra) {}

    void completar() override
    {
        Transaccion t(m_otra);
        const QString primera = QStringLiteral("(SELECT MIN(Municipio) FROM Prueba_Casos)");
        m_otra.ejecutar(QStringLiteral("INSERT INTO Prueba_Fuera SELECT * FROM Prueba_Casos WHERE Municipio = ") + primera);
        m_otra.ejecutar(QStringLiteral("DELETE FROM Prueba_Casos WHERE Municipio = ") + primera);
        t.confirmar();
        ++movidas;
        m_lector.ponerEnCurso(this); // again at the next statement
    }
    void descartar() noexcept override {}

    int movidas = 0;

private:
    const Database &m_lector;
    const Database &m_otra;
};

} // namespace

// The rows left out are counted in the state the page's rows were read in,
// though other sessions commit between the report's statements.
TEST_P(DocumentoEnBase, FilasFueraDelMismoEstadoQueLaPagina)
{
    for (int i = 0; i < 10; ++i)
        filas({{QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("F"), i, 100}});
    db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Fuera AS SELECT * FROM Prueba_Casos WHERE 1 = 0"));
    const PlantillaReporte p = PlantillaReporte::desdeJson(R"({"formato": "norvane-reporte/1",
        "datos": {"desde": "Prueba_Casos", "fuera": "Prueba_Fuera Prueba_Casos"},
        "columnas": [{"campo": "Municipio"}], "resumen": [{"izquierda": "{#fuera}"}]})",
                                                           QStringLiteral("Fuera"));
    const ConsultaReporte consulta(db(), p);
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    Traslado traslado(db(), *otra.db);
    db().ponerEnCurso(&traslado);
    const DatosReporte d = consulta.ejecutar({}, {});
    db().ponerEnCurso(nullptr);
    ASSERT_GE(traslado.movidas, 2);
    EXPECT_EQ(d.numeroFilas() + d.fuera(), 10) << d.numeroFilas() << " en la página, " << d.fuera() << " fuera";
}

// Many rows: pages break, the header and column titles repeat, page numbers
// count the whole document, and no page ends with a group's header.
TEST_P(DocumentoEnBase, PaginasConEncabezadosRepetidos)
{
    QList<QVariantList> fs;
    for (int m = 0; m < 12; ++m) {
        for (int k = 0; k < 9; ++k)
            fs << QVariantList{QStringLiteral("Municipio %1").arg(m, 2, 10, QLatin1Char('0')), QStringLiteral("S%1").arg(k), k, 100};
    }
    filas(fs);
    auto r = abrir(kPlantillaCasos);
    const DocumentoReporte &doc = r->documento();
    ASSERT_GE(doc.paginas(), 2);
    int gruposVistos = 0;
    for (int i = 0; i < doc.paginas(); ++i) {
        const QStringList t = doc.textosPagina(i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(t.contains(QStringLiteral("Casos")));
        EXPECT_TRUE(t.contains(QStringLiteral("Población")));
        EXPECT_TRUE(t.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(doc.paginas())));
        for (const QString &s : t)
            gruposVistos += s.startsWith(QStringLiteral("Municipio: ")) ? 1 : 0;
        // The last body text of a page is never a group header.
        const qsizetype pie = t.indexOf(QStringLiteral("Página %1 de %2").arg(i + 1).arg(doc.paginas()));
        ASSERT_GT(pie, 0);
        EXPECT_FALSE(t.at(pie - 1).startsWith(QStringLiteral("Municipio: "))) << t.join(u'|').toStdString();
    }
    EXPECT_EQ(gruposVistos, 12);
    const QStringList ultima = doc.textosPagina(doc.paginas() - 1);
    EXPECT_TRUE(ultima.contains(QStringLiteral("12 municipios, 108 filas, 432 casos"))) << ultima.join(u'|').toStdString();
}

// A group that carries the column headings: they stand under its header
// line, above its rows, once per group, and a page that goes on with the
// rows repeats them at its top.
TEST_P(DocumentoEnBase, TitulosBajoElEncabezadoDelGrupo)
{
    QList<QVariantList> fs;
    for (int k = 0; k < 150; ++k)
        fs << QVariantList{QStringLiteral("Largo"), QStringLiteral("S%1").arg(k, 3, 10, QLatin1Char('0')), k, 100};
    for (int k = 0; k < 3; ++k)
        fs << QVariantList{QStringLiteral("Corto"), QStringLiteral("T%1").arg(k), k, 100};
    filas(fs);
    QByteArray json(kPlantillaCasos);
    json.replace("\"separador\": true}", "\"separador\": true, \"titulosColumnas\": true}");
    auto r = abrir(json);
    const DocumentoReporte &doc = r->documento();
    ASSERT_GE(doc.paginas(), 2);
    for (int i = 0; i < doc.paginas(); ++i) {
        SCOPED_TRACE(i);
        const QStringList t = doc.textosPagina(i);
        QList<qsizetype> titulos, grupos, filas;
        for (qsizetype k = 0; k < t.size(); ++k) {
            if (t.at(k) == QStringLiteral("Población"))
                titulos << k;
            else if (t.at(k).startsWith(QStringLiteral("Municipio: ")))
                grupos << k;
            else if (t.at(k).size() >= 2 && (t.at(k).startsWith(u'S') || t.at(k).startsWith(u'T')) && t.at(k).at(1).isDigit())
                filas << k;
        }
        ASSERT_FALSE(filas.isEmpty()) << t.join(u'|').toStdString();
        // Headings before the page's first row, after its first group header.
        ASSERT_FALSE(titulos.isEmpty()) << t.join(u'|').toStdString();
        EXPECT_LT(titulos.first(), filas.first());
        if (!grupos.isEmpty() && grupos.first() < filas.first())
            EXPECT_GT(titulos.first(), grupos.first()) << t.join(u'|').toStdString();
        // One set per group header, and one more on a page that goes on with rows.
        EXPECT_EQ(titulos.size(), grupos.size() + (grupos.isEmpty() || grupos.first() > filas.first() ? 1 : 0))
            << t.join(u'|').toStdString();
    }
}

// Group lines only, with the rows summed by the database: the same pages from
// fewer rows, the selection still applied to each stored row.
TEST_P(DocumentoEnBase, SumasEnLaBase)
{
    filas({{QStringLiteral("Cali"), QStringLiteral("F"), 30, 2000},
           {QStringLiteral("Cali"), QStringLiteral("M"), 10, 1000},
           {QStringLiteral("Cali"), QStringLiteral("F"), 5, 1000},
           {QStringLiteral("Pasto"), QStringLiteral("F"), 5, 100},
           {QStringLiteral("Pasto"), QStringLiteral("M"), 7, 100}});
    const auto plantilla = [](bool sumar) -> QByteArray {
        return QByteArray(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos"}, "soloGrupos": true, )")
               + (sumar ? R"("sumarEnBase": true, )" : "")
               + R"("grupos": [{"campo": "Municipio", "pie": [{"izquierda": "{Municipio}", "totales": true}]}],
                    "columnas": [{"titulo": "Municipio"}, {"campo": "Casos", "total": "suma"},
                                 {"calculo": {"porcentaje": "Casos"}, "total": "suma"}],
                    "resumen": [{"izquierda": "Total", "totales": true}]})";
    };
    for (const char *formula : {"", "{Prueba_Casos.Sexo} = 'F'"}) {
        SCOPED_TRACE(formula);
        auto filaPorFila = abrir(plantilla(false));
        auto sumadas = abrir(plantilla(true));
        filaPorFila->setFormulaSeleccion(QString::fromLatin1(formula));
        sumadas->setFormulaSeleccion(QString::fromLatin1(formula));
        EXPECT_EQ(sumadas->documento().textosPagina(0), filaPorFila->documento().textosPagina(0));
        EXPECT_EQ(sumadas->documento().datos().numeroFilas(), 2);
    }
    EXPECT_TRUE(abrir(plantilla(true))->documento().textosPagina(0).contains(QStringLiteral("57")));
}

// A fixed SELECT read as a table: the selection formula names its alias.
TEST_P(DocumentoEnBase, ConsultaFijaComoOrigen)
{
    filas({{QStringLiteral("Cali"), QStringLiteral("F"), 30, 2000},
           {QStringLiteral("Cali"), QStringLiteral("M"), 10, 1000},
           {QStringLiteral("Pasto"), QStringLiteral("F"), 5, 100}});
    auto r = abrir(R"({"formato": "norvane-reporte/1",
        "datos": {"consulta": "SELECT Municipio, SUM(Casos) AS Total FROM Prueba_Casos GROUP BY Municipio", "alias": "Resumen",
                  "orden": ["Total desc"]},
        "columnas": [{"campo": "Municipio"}, {"campo": "Resumen.Total", "formato": "entero", "total": "suma"}],
        "resumen": [{"izquierda": "Total", "totales": true}]})");
    r->setFormulaSeleccion(QStringLiteral("{Resumen.Total} >= 5 and {Resumen.Municipio} like 'C*'"));
    const QStringList t = r->documento().textosPagina(0);
    EXPECT_EQ(t, (QStringList{QStringLiteral("Cali"), QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("Total")}));
}

// Nothing selected: the pages say so; a field the data source lacks is an
// error of the template, not an empty column.
TEST_P(DocumentoEnBase, SinFilasYCamposDesconocidos)
{
    auto r = abrir(kPlantillaCasos);
    const QStringList t = r->documento().textosPagina(0);
    EXPECT_TRUE(t.contains(QStringLiteral("No se encontraron registros para este reporte.")));
    EXPECT_TRUE(t.contains(QStringLiteral("0 municipios, 0 filas, 0 casos")));

    auto malo = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos"}, "columnas": [{"campo": "Edad"}]})");
    try {
        malo->documento();
        ADD_FAILURE() << "se aceptó";
    } catch (const ErrorReporte &e) {
        EXPECT_EQ(e.numero(), ErrorReporte::PlantillaInvalida);
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("el campo «Edad» no está en el origen de datos")));
    }
}

// A group line wider than the page runs on over the lines it needs: the
// sentence of a certificate is never cut, whatever the institution's name.
TEST_P(DocumentoEnBase, LineaDeGrupoLargaNoSeCorta)
{
    filas({{QStringLiteral("Medellín"), QStringLiteral("F"), 1, 10}});
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos"},
        "grupos": [{"campo": "Municipio", "encabezado": [
            {"izquierda": "Se certifica que la institución E.S.E. HOSPITAL DEPARTAMENTAL SAN JUAN DE DIOS DEL MUNICIPIO DE {Municipio} SEDE PRINCIPAL Y CENTROS DE SALUD ADSCRITOS (código 050010000101) entregó la remisión de archivos RIPS"},
            {"izquierda": "Archivos recibidos:"}]}],
        "columnas": [{"campo": "Sexo", "titulo": "Sexo", "ancho": 20}]})");
    const QStringList t = r->documento().textosPagina(0);
    const QString todo = t.join(u' ');
    EXPECT_TRUE(todo.contains(QStringLiteral("(código 050010000101) entregó la remisión de archivos RIPS Archivos recibidos:")))
        << todo.toStdString();
    for (const QString &x : t)
        EXPECT_FALSE(x.endsWith(QChar(0x2026))) << x.toStdString();
}

// A wrapped cell takes the lines its own value needs, whether the value
// repeats the previous row's or not: runs of a long and a short name take
// more pages than short names alone and fewer than long names alone, and
// fill each page with the same rows as names that all differ in a digit.
TEST_P(DocumentoEnBase, CeldaAjustadaRepetidaOcupaLoMismo)
{
    enum Nombres { Cortos, Largos, Tramos, TramosDistintos };
    const auto textosPorPagina = [&](Nombres nombres) {
        db().ejecutar(QStringLiteral("DELETE FROM Prueba_Casos"));
        for (int i = 0; i < 180; ++i) {
            const QString numero = QStringLiteral("%1").arg(nombres == TramosDistintos ? i % 100 : 0, 2, 10, QLatin1Char('0'));
            const bool largo = nombres == Largos || (nombres != Cortos && (i / 3) % 2 == 0);
            const QString nombre = (largo ? QStringLiteral("MUNICIPIO LARGO DE PRUEBA ") : QStringLiteral("CORTO ")) + numero;
            filas({QVariantList{nombre, QStringLiteral("F"), i, 1}});
        }
        auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos", "orden": ["Casos"]},
            "columnas": [{"campo": "Casos", "ancho": 15}, {"campo": "Municipio", "ancho": 20, "ajustar": true}]})");
        QList<qsizetype> n;
        for (int pg = 0; pg < r->documento().paginas(); ++pg)
            n << r->documento().textosPagina(pg).size();
        return n;
    };
    const QList<qsizetype> tramos = textosPorPagina(Tramos);
    EXPECT_GT(tramos.size(), textosPorPagina(Cortos).size());
    EXPECT_LT(tramos.size(), textosPorPagina(Largos).size());
    EXPECT_EQ(tramos, textosPorPagina(TramosDistintos));
}

// Groups of codes come in byte order, letters of either case together, on
// every engine and whatever the database's locale: punctuation as its byte
// places it, not as a language would.
TEST_P(DocumentoEnBase, GruposDeCodigosEnElMismoOrden)
{
    filas({{QStringLiteral("X_1"), QStringLiteral("F"), 1, 1},
           {QStringLiteral("x1"), QStringLiteral("M"), 2, 1},
           {QStringLiteral("X-1"), QStringLiteral("F"), 3, 1},
           {QStringLiteral("X1"), QStringLiteral("F"), 4, 1}});
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos"},
        "grupos": [{"campo": "Municipio", "encabezado": [{"izquierda": "Código {Municipio}"}]}],
        "columnas": [{"campo": "Casos"}]})");
    EXPECT_EQ(r->documento().textosPagina(0).join(u' ').toStdString(), "Código X-1 3 Código X1 4 2 Código X_1 1");
}

// A totals line whose label is longer than the room left of its first figure
// puts the label over the figures: nothing is cut.
TEST_P(DocumentoEnBase, RotuloDeTotalesLargoNoSeCorta)
{
    filas({{QStringLiteral("E.S.E. HOSPITAL SAN JUAN DE DIOS DE SANTA FE DE ANTIOQUIA"), QStringLiteral("F"), 117, 10}});
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos"},
        "grupos": [{"campo": "Municipio", "pie": [{"izquierda": "Reingresos en {Municipio} (050420000101): {#registros} estancias",
                                                   "totales": true}]}],
        "columnas": [{"campo": "Sexo", "ancho": 30}, {"campo": "Casos", "ancho": 20, "total": "suma"},
                     {"campo": "Poblacion", "expandir": true}],
        "resumen": [{"izquierda": "Total del reporte", "totales": true}]})");
    const QStringList t = r->documento().textosPagina(0);
    for (const QString &x : t)
        EXPECT_FALSE(x.endsWith(QChar(0x2026))) << x.toStdString();
    EXPECT_TRUE(t.join(u' ').contains(QStringLiteral(
        "117 Reingresos en E.S.E. HOSPITAL SAN JUAN DE DIOS DE SANTA FE DE ANTIOQUIA (050420000101): 1 estancias 117 Total del reporte")))
        << t.join(u'|').toStdString();
}

// A figure wider than its column, on a row and on the totals lines, prints
// whole in a smaller type, never cut; a text is still cut.
TEST_P(DocumentoEnBase, CifraMasAnchaQueSuColumnaNoSeCorta)
{
    filas({{QStringLiteral("MUNICIPIO CON UN NOMBRE MUY LARGO"), QStringLiteral("F"), 2000000000, 10},
           {QStringLiteral("MUNICIPIO CON UN NOMBRE MUY LARGO"), QStringLiteral("M"), 2000000000, 10}});
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Casos"},
        "columnas": [{"campo": "Municipio", "ancho": 12},
                     {"campo": "Casos", "ancho": 12, "formato": "moneda", "total": "suma"}],
        "resumen": [{"izquierda": "Total", "totales": true}]})");
    const QString todo = r->documento().textosPagina(0).join(u'|');
    EXPECT_EQ(todo.count(QStringLiteral("2.000.000.000")), 2) << todo.toStdString();
    EXPECT_TRUE(todo.contains(QStringLiteral("4.000.000.000"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("MUNICIPIO CON UN NOMBRE MUY LARGO"))) << todo.toStdString();
}

// Dates print alike whether the engine keeps them as dates or as ISO text.
TEST_P(DocumentoEnBase, FechasIgualesEnCadaMotor)
{
    const Tabla t = Tabla(QStringLiteral("Prueba_Fechas"))
                        .fecha(QStringLiteral("Fecha"))
                        .fechaHora(QStringLiteral("Momento"))
                        .hora(QStringLiteral("Hora"));
    for (const QString &s : ddlCrearTabla(t, db().dialecto()))
        db().ejecutar(s);
    db().ejecutar(QStringLiteral("INSERT INTO Prueba_Fechas VALUES (?, ?, ?)"),
                  {db().dialecto().valorFecha(QDate(2004, 3, 15)),
                   db().dialecto().valorFechaHora(QDateTime(QDate(2004, 3, 15), QTime(10, 30))), QStringLiteral("07:45")});
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Fechas"},
        "columnas": [{"campo": "Fecha", "formato": "fechalarga", "ancho": 50}, {"campo": "Momento", "formato": "fechahora", "ancho": 40},
                     {"campo": "Hora", "formato": "hora"}, {"campo": "Fecha", "formato": "fecha", "ancho": 30}]})");
    r->setFormulaSeleccion(QStringLiteral("{Prueba_Fechas.Fecha} = Date(2004, 3, 15)"));
    EXPECT_EQ(r->documento().textosPagina(0), (QStringList{QStringLiteral("15 de marzo de 2004"), QStringLiteral("15/03/2004 10:30"),
                                                           QStringLiteral("07:45"), QStringLiteral("15/03/2004")}));
}

// 70,000 rows of three fields: rows that straddle the storage's blocks keep
// their values, the groups and sums span them, and a date repeated on
// thousands of rows reads as itself on every row, nulls as nulls.
TEST_P(DocumentoEnBase, MuchasFilasConFechasRepetidas)
{
    constexpr int kFilas = 70000;
    const Tabla t = Tabla(QStringLiteral("Prueba_Volumen"))
                        .texto(QStringLiteral("Grupo"), 1)
                        .fecha(QStringLiteral("Fecha"))
                        .entero(QStringLiteral("Numero"));
    for (const QString &s : ddlCrearTabla(t, db().dialecto()))
        db().ejecutar(s);
    const auto fechaDe = [](int i) { return i % 3 == 0 ? QDate() : QDate(2024, 1, 1 + i % 2); };
    {
        Transaccion tx(db());
        for (int i = 0; i < kFilas; i += 500) {
            QStringList marcas;
            QVariantList valores;
            for (int j = i; j < i + 500; ++j) {
                marcas << QStringLiteral("(?, ?, ?)");
                const QDate f = fechaDe(j);
                valores << (j < 40000 ? QStringLiteral("A") : QStringLiteral("B"))
                        << (f.isValid() ? db().dialecto().valorFecha(f) : QVariant()) << j;
            }
            db().ejecutar(QStringLiteral("INSERT INTO Prueba_Volumen VALUES ") + marcas.join(QStringLiteral(", ")), valores);
        }
        tx.confirmar();
    }
    auto r = abrir(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Volumen", "orden": ["Numero"]},
        "grupos": [{"campo": "Grupo", "pie": [{"izquierda": "Total", "totales": true}]}],
        "columnas": [{"campo": "Fecha", "formato": "fecha"}, {"campo": "Numero", "total": "suma"}]})");
    const DatosReporte &d = r->documento().datos();
    ASSERT_EQ(d.numeroFilas(), kFilas);
    const int fecha = d.indiceCampo(QStringLiteral("Fecha")), numero = d.indiceCampo(QStringLiteral("Numero"));
    int malas = 0;
    for (int i = 0; i < kFilas; ++i) {
        const QVariant f = d.valor(i, fecha);
        const bool bien = d.valor(i, numero).toInt() == i && (fechaDe(i).isValid() ? f.toDate() == fechaDe(i) : f.isNull());
        malas += bien ? 0 : 1;
    }
    EXPECT_EQ(malas, 0);
    ASSERT_EQ(d.grupos(0).size(), 2);
    EXPECT_EQ(d.grupos(0).at(1).inicio, 40000);
    const int k = d.agregado(numero);
    EXPECT_EQ(d.grupos(0).at(0).acumulados.at(k).suma, 39999.0 * 40000 / 2);
    EXPECT_EQ(d.totales().at(k).suma, double(kFilas - 1) * kFilas / 2);
}

// One listing, one page on every engine: names in Spanish order (accents
// with their letter, Ñ after N) however the database compares texts, and
// rows whose named keys tie ordered by the rest of what they show, NULLs
// first.
TEST_P(DocumentoEnBase, ElMismoOrdenEnCadaMotor)
{
    const Tabla t = Tabla(QStringLiteral("Prueba_Personas"))
                        .texto(QStringLiteral("Apellido"), 30)
                        .texto(QStringLiteral("Documento"), 20)
                        .fecha(QStringLiteral("Fecha"));
    for (const QString &s : ddlCrearTabla(t, db().dialecto()))
        db().ejecutar(s);
    const auto fecha = [&](int dia) { return dia ? db().dialecto().valorFecha(QDate(2024, 1, dia)) : QVariant(); };
    const QVariant nulo(QMetaType(QMetaType::QString));
    const QList<QVariantList> filas{
        {QStringLiteral("Z"), QStringLiteral("10"), fecha(2)},       {QStringLiteral("ÑUÑEZ"), QStringLiteral("7"), fecha(1)},
        {QStringLiteral("NUÑEZ"), QStringLiteral("3"), fecha(1)},    {QStringLiteral("Ñ"), QStringLiteral("12"), fecha(2)},
        {QStringLiteral("ÁLVAREZ"), QStringLiteral("5"), fecha(1)},  {QStringLiteral("NUNEZ"), QStringLiteral("9"), fecha(2)},
        {QStringLiteral("OCAMPO"), QStringLiteral("2"), fecha(0)},   {QStringLiteral("ALVAREZ"), QStringLiteral("11"), fecha(1)},
        {QStringLiteral("ÁLVAREZ"), QStringLiteral("4"), fecha(2)},  {nulo, QStringLiteral("8"), fecha(2)},
    };
    for (const QVariantList &f : filas)
        db().ejecutar(QStringLiteral("INSERT INTO Prueba_Personas VALUES (?, ?, ?)"), f);
    const auto documentos = [&](const char *orden) {
        auto r = abrir(QByteArray(R"({"formato": "norvane-reporte/1", "datos": {"desde": "Prueba_Personas", "orden": )") + orden
                       + R"(}, "columnas": [{"campo": "Documento"}, {"campo": "Apellido"}, {"campo": "Fecha", "formato": "fecha"}]})");
        const DatosReporte &d = r->documento().datos();
        QStringList out;
        for (int i = 0; i < d.numeroFilas(); ++i)
            out << d.valor(i, d.indiceCampo(QStringLiteral("Documento"))).toString();
        return out.join(u' ').toStdString();
    };
    EXPECT_EQ(documentos(R"(["Fecha"])"), "2 11 3 5 7 10 12 4 8 9");
    EXPECT_EQ(documentos(R"(["Fecha desc"])"), "10 12 4 8 9 11 3 5 7 2");
    EXPECT_EQ(documentos(R"(["Apellido alfabetico"])"), "8 11 4 5 9 3 12 7 2 10");
    EXPECT_EQ(documentos(R"(["Apellido alfabetico", "Fecha"])"), "8 11 5 4 9 3 12 7 2 10");
}

// A listing that names the fields its rows are told apart by ends its order
// with them, byte by byte, after its named keys: not with its columns.
TEST_P(DocumentoEnBase, ElOrdenTerminaEnLaIdentidad)
{
    const Tabla t = Tabla(QStringLiteral("Prueba_Remisiones"))
                        .texto(QStringLiteral("Remision"), 10)
                        .texto(QStringLiteral("Documento"), 20)
                        .texto(QStringLiteral("Nombre"), 20)
                        .fecha(QStringLiteral("Fecha"));
    for (const QString &s : ddlCrearTabla(t, db().dialecto()))
        db().ejecutar(s);
    const QVariant dia = db().dialecto().valorFecha(QDate(2024, 1, 1));
    for (const auto &[remision, documento, nombre] : {std::tuple{"R2", "2", "A"}, {"R2", "1", "B"}, {"r1", "3", "C"},
                                                       {"r1", "10", "A"}})
        db().ejecutar(QStringLiteral("INSERT INTO Prueba_Remisiones VALUES (?, ?, ?, ?)"),
                      {QString::fromLatin1(remision), QString::fromLatin1(documento), QString::fromLatin1(nombre), dia});
    auto r = abrir(R"({"formato": "norvane-reporte/1",
        "datos": {"desde": "Prueba_Remisiones", "orden": ["Fecha"], "identidad": ["Remision", "Documento"]},
        "columnas": [{"campo": "Nombre"}, {"campo": "Documento"}, {"campo": "Fecha", "formato": "fecha"}]})");
    const DatosReporte &d = r->documento().datos();
    QStringList documentos;
    for (int i = 0; i < d.numeroFilas(); ++i)
        documentos << d.valor(i, d.indiceCampo(QStringLiteral("Documento"))).toString();
    EXPECT_EQ(documentos.join(u' ').toStdString(), "1 2 10 3");
}

NORVANE_EN_AMBOS_MOTORES(DocumentoEnBase);
