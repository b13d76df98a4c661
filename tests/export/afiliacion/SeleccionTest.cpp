/*
 * Checks the parts of the affiliation export that need no database: the selection built for each
 * kind, the table of kinds, the proposed file names, the checks on the criteria and the time in
 * the system. Most tests walk a table of cases, each pairing an input with the exact text
 * expected, so a change in wording, spacing or order of the code under test shows up here. Two
 * builders supply the criteria, one with real items chosen and one with none, and single cases
 * then alter one field at a time.
 */
#include "export/afiliacion/Escritores.h"
#include "export/afiliacion/SeleccionExportacion.h"
#include "export/afiliacion/TiposExportacion.h"
#include "export/afiliacion/VerificacionCriterios.h"

#include <gtest/gtest.h>

using namespace norvane::afiliacion;

namespace {

// Criteria with every list on a real item (municipality 05001, ARS EPS001,
// contract C-9, population type 12) or on none.
CriteriosExportacion todos(int tipo)
{
    // Positions from 2 up are real items in the municipality, ARS and contract lists. The
    // municipality is held as the number 5001 and bound as the text 05001, so its leading zero has
    // to be restored. The ARS carries both a code and a text because kind 56 binds the text, 17,
    // as Num_Acuerdo, while other kinds bind the code.
    CriteriosExportacion c;
    c.tipo = tipo;
    c.posMunicipio = 3;
    c.codMunicipio = 5001;
    c.posARS = 2;
    c.codARS = QStringLiteral("EPS001");
    c.textoARS = QStringLiteral("17");
    c.posContrato = 4;
    c.textoContrato = QStringLiteral("C-9");
    c.posPeriodo = 1;
    c.codPoblacion = 12;
    return c;
}

// Both 0 and 1 stand for no choice in the municipality, ARS and contract lists, so the cases use
// the two values in turn. The codes and texts keep their defaults.
CriteriosExportacion ninguno(int tipo, int pos)
{
    CriteriosExportacion c;
    c.tipo = tipo;
    c.posMunicipio = c.posARS = c.posContrato = pos;
    // In this list position 1 is already a real item, the one the other builder uses, so a 1 has
    // to become 0 to mean none.
    c.posPeriodo = pos == 1 ? 0 : pos;
    return c;
}

} // namespace

// The statement is compared whole, including the trailing space that some kinds keep when no
// criterion is added. Kinds 48, 50 and 52 keep their fixed condition even with nothing chosen.
TEST(SeleccionExportacion, CadaTipoConTodosAlgunosYNingunCriterio)
{
    // The order number comes from a subquery and not from a join, so a person with several SISBEN
    // rows still gives one row, with the lowest number. Coalesce turns a null name in S into '',
    // which matches an empty name in B; a null would equal nothing.
    const QString kMaestro = QStringLiteral(
        "Select S.*, (Select Min(B.Num_Orden) From SISBEN B Where B.Num_Ficha=S.Num_Ficha And "
        "B.Primer_Nombre=Coalesce(S.Primer_Nombre,'') And B.Segundo_Nombre=Coalesce(S.Segundo_Nombre,'') And "
        "B.Primer_Apellido=Coalesce(S.Primer_Apellido,'') And B.Segundo_Apellido=Coalesce(S.Segundo_Apellido,'')) "
        "As Orden_Sisben from Subsidiado_Vigente S");
    // The three values that the full criteria bind. Their order changes with the kind: 54 asks for
    // the ARS first and then the municipality, while 48, 64 and 74 do the reverse.
    const QString M = QStringLiteral("05001"), A = QStringLiteral("EPS001"), C = QStringLiteral("C-9");
    const struct
    {
        // The values must stand in the order of the question marks, since they are bound by
        // position. Kind 55 has two marks and so two values, although an ARS was chosen as well.
        CriteriosExportacion criterios;
        QString sql;
        QVariantList valores;
    } casos[] = {
        {todos(48),
         QStringLiteral("Select * from Subsidiado_Vigente WHERE Relacion_Cabeza ='F' AND Cod_Municipio=? AND Cod_ARS=? AND Num_Contrato=?"),
         {M, A, C}},
        {ninguno(48, 1), QStringLiteral("Select * from Subsidiado_Vigente WHERE Relacion_Cabeza ='F' "), {}},
        {ninguno(50, 0), QStringLiteral("Select * from Subsidiado_Vigente WHERE Relacion_Cabeza <>'F' "), {}},
        {todos(52), QStringLiteral("Select * from SISBEN WHERE Nivel_Sisben=0 AND Codigo_Municipio=? AND Num_Orden = ?"),
         {M, 12}},
        {ninguno(52, 1), QStringLiteral("Select * from SISBEN WHERE Nivel_Sisben=0 "), {}},
        {todos(54),
         kMaestro + QStringLiteral(" WHERE Cod_ARS=? AND Cod_Municipio=? AND Num_Contrato=? And Relacion_Cabeza = 'F'"),
         {A, M, C}},
        {ninguno(54, 1), kMaestro + QStringLiteral(" "), {}},
        {todos(55), QStringLiteral("Select * from Contrato_ARS_formato2 WHERE Cod_Municipio=? AND Num_Contrato=?"), {M, C}},
        {todos(56), QStringLiteral("Select * from Acuerdo WHERE Cod_Municipio=? AND Num_Acuerdo=?"),
         {M, QStringLiteral("17")}},
        {ninguno(56, 1), QStringLiteral("Select * from Acuerdo "), {}},
        {todos(57),
         QStringLiteral("select Nombre_EAS, Cod_EAS from Administradoras_Salud where Tipo_EAS=3 order by Cod_EAS"), {}},
        {todos(64), QStringLiteral("Select * from Contrato_ARS WHERE Cod_Municipio=? AND Cod_ARS=? AND Num_Contrato=?"),
         {M, A, C}},
        {ninguno(64, 0), QStringLiteral("Select * from Contrato_ARS "), {}},
        {todos(65),
         QStringLiteral("Select G.* from Giro_Municipio as G, Contrato_ARS as C WHERE C.Num_Acuerdo=G.Num_Acuerdo AND C.Cod_Municipio=? AND C.Num_Contrato=?"),
         {M, C}},
        {ninguno(65, 1),
         QStringLiteral("Select G.* from Giro_Municipio as G, Contrato_ARS as C WHERE C.Num_Acuerdo=G.Num_Acuerdo "), {}},
        {todos(70),
         QStringLiteral("Select Cod_Municipio, Cod_ARS, Num_Contrato, Ano_Afiliacion, Pagos_Efectuados, Pagos_Pendientes, "
                        "Saldo_Seguro, Fecha_Corte_Poliza from Contrato_ARS WHERE Cod_Municipio=? AND Num_Contrato=?"),
         {M, C}},
        {ninguno(71, 1),
         QStringLiteral("Select Cod_Municipio, Cod_ARS, Num_Contrato, Ano_Afiliacion, Informes_Pyp, Parametros_3997 from Contrato_ARS "),
         {}},
        {todos(74),
         QStringLiteral("Select * from Contrato_ARS_Seguimiento WHERE Cod_Municipio=? AND Cod_ARS=? AND Num_Contrato=?"),
         {M, A, C}},
    };
    for (const auto &c : casos) {
        const SentenciaExportacion s = ArmarSeleccion(c.criterios);
        // Converted to std::string so that gtest prints readable text when a statement differs.
        EXPECT_EQ(s.texto().toStdString(), c.sql.toStdString()) << "tipo " << c.criterios.tipo;
        EXPECT_EQ(s.valores(), c.valores) << "tipo " << c.criterios.tipo;
    }
}

TEST(SeleccionExportacion, SaludPublicaPorAnioYTrimestreYTiposSinSeleccion)
{
    // The year is taken from the text of the list and the quarter from the position itself. With
    // position 1 and text 2005 for the year, binding the position by mistake would give 1 and
    // fail.
    CriteriosExportacion c;
    c.tipo = 101;
    c.posPeriodoInformado = 2;
    c.posAnioInformado = 1;
    c.textoAnioInformado = QStringLiteral("2005");
    const SentenciaExportacion s = ArmarSeleccion(c);
    EXPECT_EQ(s.texto(), QStringLiteral("Select Codigo_Ind, Municipio, Numerador From Indicador_Resultado Where Ano = ? "
                                        "And Periodo = ? Order by Municipio, Codigo_Ind"));
    EXPECT_EQ(s.valores(), (QVariantList{2005, 2}));
    // The notification and the novelties read no selection; 75 and unknown
    // kinds have none.
    for (int tipo : {75, 76, 100, 3, 0})
        EXPECT_TRUE(ArmarSeleccion(todos(tipo)).vacia()) << tipo;
}

// Kind 64 binds municipality, ARS and contract in that order, so the contract is the last value.
// It has to arrive there unchanged, quotes included, while the statement keeps just its question
// mark.
TEST(SeleccionExportacion, UnValorConComillaNoCambiaLaSentencia)
{
    CriteriosExportacion c = todos(64);
    c.textoContrato = QStringLiteral("X' OR '1'='1");
    const SentenciaExportacion s = ArmarSeleccion(c);
    EXPECT_FALSE(s.texto().contains(QStringLiteral("OR '1'")));
    EXPECT_EQ(s.valores().last(), c.textoContrato);
}

TEST(TiposExportacion, TablaDeLosDieciseisTipos)
{
    ASSERT_EQ(TiposExportacion().size(), 16);
    const TipoExportacion *t = BuscarTipoExportacion(101);
    // Stops the test here if the kind is not found, because the next lines read through the
    // pointer.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->etiqueta, QStringLiteral("SP"));
    EXPECT_EQ(t->titulo, QStringLiteral("Salud Pública"));
    EXPECT_TRUE(BuscarTipoExportacion(54)->dosPasadas);
    // Kind 75 is in the table but has no writer, which differs from 99, for which the search
    // returns null. A caller must check both the entry and its writer.
    EXPECT_EQ(BuscarTipoExportacion(75)->escritor, nullptr);
    EXPECT_EQ(BuscarTipoExportacion(99), nullptr);
    // These kinds can go on without a selection that returns rows. For 100 and 101 the export
    // tests show the effect: a month or quarter without data still leaves an empty file.
    for (int tipo : {75, 76, 100, 101})
        EXPECT_FALSE(SeleccionObligatoria(tipo));
    // Kind 57 is the opposite case: with no rows the export ends in SinResultados and creates no
    // file.
    EXPECT_TRUE(SeleccionObligatoria(57));
}

TEST(NombrePropuesto, PorTipo)
{
    // The two dates differ so that each name tells which one it uses: kind 54 carries 01032006,
    // from the first, and kind 100 carries 05032006, from the second.
    const EntornoExportacion e{QStringLiteral("25000"), QDate(2006, 3, 1), QDate(2006, 3, 5)};
    CriteriosExportacion c;
    // Read by kind 101 alone among these cases: 025000 followed by quarter 2 gives 0250002.txt.
    c.posPeriodoInformado = 2;
    c.codARS = QStringLiteral("1234");
    const struct
    {
        // An ARS code of 1234 is filled to 001234, while EPS001 already has six characters and
        // goes in as it is. Kinds 48 and 57 propose just their prefix, with no date or extension.
        int tipo;
        QString codARS;
        const char *nombre;
    } casos[] = {
        {54, QStringLiteral("1234"), "MS00123401032006.txt"},
        {54, QStringLiteral("EPS001"), "MSEPS00101032006.txt"},
        {100, {}, "AD21702500005032006.txt"},
        {101, {}, "0250002.txt"},
        {48, {}, "CS"},
        {57, {}, "FF"},
    };
    // The same criteria object is reused, so kind and ARS code are set on every turn; otherwise a
    // code from an earlier case would remain.
    for (const auto &k : casos) {
        c.tipo = k.tipo;
        c.codARS = k.codARS;
        EXPECT_EQ(NombrePropuesto(c, e), QString::fromUtf8(k.nombre)) << k.tipo;
    }
    // The label goes into the text shown and the prefix into the patterns of the two middle
    // filters; the first and last do not depend on the prefix.
    EXPECT_EQ(FiltrosExportar(QStringLiteral("Acuerdo 217"), QStringLiteral("AC")),
              (QStringList{QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("Texto Acuerdo 217 (AC*.txt)"),
                           QStringLiteral("Datos Acuerdo 217 (AC*.dat AC*.lst)"), QStringLiteral("Texto (*.txt)")}));
}

// Just the first failure is reported, so the order of the checks is part of what is tested. For
// kind 76 it runs municipality, ARS, contract, initial date, final date: the case with both dates
// missing must name the initial one.
TEST(VerificarCriterios, MensajesYFocoEnElOrdenDeLaVentana)
{
    // A complete set for kind 76. The cases below copy it and remove one choice, so the message
    // can come from that choice alone.
    CriteriosExportacion c76 = todos(76);
    c76.fechaInicialElegida = c76.fechaFinalElegida = true;
    const struct
    {
        CriteriosExportacion c;
        const char *mensaje; // empty: passes
        const char *control;
        // False for the failures of kind 54 and true for those of 76, 100 and 101. It is not
        // compared in cases that pass.
        bool advertencia;
    } casos[] = {
        {ninguno(54, 1), "Debe seleccionar un municipio", "CmbMunicipio", false},
        {[] { auto c = todos(54); c.posARS = 1; return c; }(), "Debe seleccionar una ARS", "CmbARS", false},
        {[] { auto c = todos(54); c.posContrato = 0; return c; }(), "Debe seleccionar un contrato", "CmbContrato", false},
        {todos(54), "", "", false},
        {ninguno(76, 1), "Debe seleccionar un municipio para realizar la exportación", "CmbMunicipio", true},
        {[&] { auto c = c76; c.posARS = 0; return c; }(), "Debe seleccionar una ARS para realizar la exportación",
         "CmbARS", true},
        {[&] { auto c = c76; c.posContrato = 1; return c; }(),
         "Debe seleccionar un contrato para realizar la exportación", "CmbContrato", true},
        {[&] { auto c = c76; c.fechaInicialElegida = false; c.fechaFinalElegida = false; return c; }(),
         "Debe seleccionar la fecha inicial para realizar la exportación", "CmbInicio", true},
        {[&] { auto c = c76; c.fechaFinalElegida = false; return c; }(),
         "Debe seleccionar la fecha final para realizar la exportación", "CmbFin", true},
        {c76, "", "", true},
        {ninguno(100, 0), "Debe seleccionar el periodo para realizar la exportación", "CmbInicio", true},
        {[] { auto c = ninguno(101, 0); c.posAnioInformado = 1; return c; }(),
         "Debe seleccionar un período informado para realizar la exportación", "cmbPeriodoInformado", true},
        {[] { auto c = ninguno(101, 0); c.posPeriodoInformado = 3; c.posAnioInformado = 0; return c; }(),
         "Debe seleccionar el año del período informado para realizar la exportación", "cmbAñoInformado", true},
        {ninguno(48, 0), "", "", true},
        {ninguno(57, 0), "", "", true},
    };
    // The code is a valid number, so the check on the entity code cannot interfere with the cases
    // of kinds 100 and 101.
    const EntornoExportacion entorno{QStringLiteral("25000"), QDate(2006, 3, 1), QDate(2006, 3, 5)};
    for (const auto &k : casos) {
        const auto falla = VerificarCriterios(k.c, entorno);
        // An empty message marks a case that must pass, and there is no failure to read from then
        // on.
        if (!*k.mensaje) {
            EXPECT_FALSE(falla.has_value()) << k.c.tipo;
            continue;
        }
        // An ASSERT and not an EXPECT, because the lines after it read the optional, which must
        // hold a value. It ends the whole test, so later cases are not run.
        ASSERT_TRUE(falla.has_value()) << k.mensaje;
        EXPECT_EQ(falla->mensaje, QString::fromUtf8(k.mensaje));
        // The control names are read as UTF-8 since one of them, cmbAñoInformado, has a letter
        // outside ASCII.
        EXPECT_EQ(falla->control, QString::fromUtf8(k.control));
        EXPECT_EQ(falla->advertencia, k.advertencia) << k.mensaje;
    }
}

// The kinds that write the entity code as six digits refuse a code that is
// not a number (it became "000000" in the file while the file name kept it),
// one of more than six digits (19 overflowed into "000000", 7 were written
// whole into the six-digit field) and an empty one, after the window's own
// checks; zeros on the left fill the field. The other kinds ignore it.
TEST(VerificarCriterios, CodigoDeEntidadNumerico)
{
    // Both sets of criteria pass the window's checks, the first with its date and the second with
    // quarter and year, so the entity code alone decides the outcome.
    CriteriosExportacion acuerdo = ninguno(100, 0);
    acuerdo.fechaInicialElegida = true;
    CriteriosExportacion indicadores = ninguno(101, 0);
    indicadores.posPeriodoInformado = 2;
    indicadores.posAnioInformado = 1;
    const QString vacio = QStringLiteral("Falta el código de la entidad, que esta exportación escribe en sus "
                                         "archivos: escríbalo en la clave Codigo de la sección [Entidad] de "
                                         "Norvane.INI y vuelva a abrir el programa.");
    const QString letras = QStringLiteral("El código de la entidad \"SSA-05\" (clave Codigo de la sección "
                                          "[Entidad] de Norvane.INI) no es numérico, y esta exportación lo escribe "
                                          "como número: corríjalo y vuelva a abrir el programa.");
    // Quotes the code as it was given, so each case builds its own message.
    const auto largo = [](const char *codigo) {
        return QStringLiteral(
                   "El código de la entidad \"%1\" (clave Codigo de la sección [Entidad] de "
                   "Norvane.INI) tiene más de 6 dígitos, y esta exportación lo escribe en un campo de 6: "
                   "corríjalo y vuelva a abrir el programa.")
            .arg(QLatin1String(codigo));
    };
    // The limit counts digits after the leading zeros: 0025000 has seven characters and passes, as
    // does 25000 behind a long row of zeros, while 1234567 is refused. Spaces around a code are
    // ignored, and a code of spaces alone gets the message for an empty one. 999999 is the largest
    // value that fits.
    const struct
    {
        CriteriosExportacion c;
        const char *codigo;
        QString mensaje; // empty: passes
    } casos[] = {
        {acuerdo, "25000", {}},
        {acuerdo, " 05001 ", {}},
        {acuerdo, "SSA-05", letras},
        {acuerdo, "", vacio},
        {acuerdo, "  ", vacio},
        {acuerdo, "999999", {}},
        {acuerdo, "0025000", {}},
        {acuerdo, "1234567", largo("1234567")},
        {acuerdo, "1234567890123456789", largo("1234567890123456789")},
        {indicadores, "SSA-05", letras},
        {indicadores, "", vacio},
        {indicadores, "25000", {}},
        {indicadores, "2500000", largo("2500000")},
        {indicadores, "00000000000000000000025000", {}},
        {todos(54), "SSA-05", {}},
        {todos(54), "1234567", {}},
        {ninguno(48, 0), "", {}},
    };
    for (const auto &k : casos) {
        // Only the code changes between cases; the dates are fixed and play no part in the result.
        const EntornoExportacion e{QString::fromLatin1(k.codigo), QDate(2006, 3, 1), QDate(2006, 3, 5)};
        const auto falla = VerificarCriterios(k.c, e);
        // An empty text means the case passes. Kinds 54 and 48 are here to show that codes refused
        // elsewhere do not stop them.
        if (k.mensaje.isEmpty()) {
            EXPECT_FALSE(falla.has_value()) << k.c.tipo << " " << k.codigo;
            continue;
        }
        ASSERT_TRUE(falla.has_value()) << k.c.tipo << " " << k.codigo;
        EXPECT_EQ(falla->mensaje, k.mensaje);
        EXPECT_TRUE(falla->advertencia);
    }
    // The window's own check comes first.
    EXPECT_EQ(VerificarCriterios(ninguno(100, 0), {QString(), {}, {}})->control, QStringLiteral("CmbInicio"));
}

// Counts the month boundaries crossed, without looking at the day, and writes years and then
// months with two digits. From 31 January 2005 to 1 February 2006 there are 13 boundaries, so 1
// year and 1 month: 0101.
TEST(Acuerdo217, TiempoEnElSistemaPorFronterasDeMes)
{
    // A later affiliation gives a negative count, split so that the months stay positive: July to
    // February of 2006 is -5, that is -1 year plus 7 months, written -0107. Years grow past two
    // digits when needed, as 106 years and 1 month give 10601. A null date gives an empty text.
    const struct
    {
        QDate afiliacion, hoy;
        const char *esperado;
    } casos[] = {
        {QDate(2001, 3, 15), QDate(2006, 2, 10), "0411"},
        {QDate(2005, 1, 31), QDate(2006, 2, 1), "0101"},
        {QDate(2006, 7, 1), QDate(2006, 2, 28), "-0107"},
        {QDate(2006, 2, 28), QDate(2006, 2, 1), "0000"},
        {QDate(1900, 1, 1), QDate(2006, 2, 1), "10601"},
        {QDate(), QDate(2006, 2, 1), ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TiempoEnSistema(c.afiliacion, c.hoy), QString::fromLatin1(c.esperado));
    // The name joins AC217, the entity code filled to six digits, the day as ddMMyyyy and a
    // closing 01. Two exports on the same day get the same name, so the later control file
    // replaces the earlier one.
    EXPECT_EQ(NombreControlAcuerdo217(QStringLiteral("25000"), QDate(2006, 3, 5)),
              QStringLiteral("AC2170250000503200601.txt"));
}
