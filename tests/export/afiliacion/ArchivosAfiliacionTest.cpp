/*
 * Checks the fixed-width and separated files of the affiliation export against golden copies, byte
 * for byte. The fixture stores a common set of affiliates, survey rows, contracts and transfers; a
 * test adds the rows its own kind needs, runs one export through exportar() and compares the
 * returned bytes, the line widths and the two logs of the shared monitor. Those logs must be read
 * before the next exportar(), which resets the monitor and writes to the same file name. Since the
 * common rows are present in all database tests, a new row in SetUp can change several golden
 * copies at once.
 */
#include "FixturaAfiliacion.h"
#include "export/afiliacion/CargueExportacion.h"
#include "export/afiliacion/Escritores.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::afiliacion;
using norvane::prueba::leerArchivo;

namespace {

// Tests that pick one administrator use EPS009 and contract 12, which do not occur in the common
// rows, so those rows stay out of their files. Tests that export with every list on "all" see the
// common rows as well.
class ArchivosAfiliacion : public fixtura::PruebaExportacion
{
protected:
    void SetUp() override
    {
        PruebaExportacion::SetUp();
        // An invalid QVariant without a type, used for NULL in text, number and date columns
        // alike.
        const QVariant nulo;
        // Values are matched to these names by position, so a column added here needs a value at
        // the same place in the three rows below.
        const char *sub = "Subsidiado_Vigente (Consecutivo_Subsidiado, Tipo_Documento, Num_Documento, Primer_Apellido, "
                          "Segundo_Apellido, Primer_Nombre, Segundo_Nombre, Fecha_Nac, Tipo_Sexo, Grupo_Etnico, "
                          "Nivel_Sisben, Puntaje_Sisben, Num_Ficha, Fecha_Ficha, Tipo_Discapacidad, Cod_Municipio, "
                          "Nombre_Localidad, Zona, Direccion, TELEFONO, FECHA_AFILIACION_SGSSS, FECHA_AFILIACION_ARS, "
                          "Carnetizado, Fecha_Carnetizado, CLASE_AFILIACION, CODIGO_ENTIDAD_ANTERIOR, "
                          "TIPO_DOCUMENTO_CABEZA, NUM_DOCUMENTO_CABEZA, RELACION_CABEZA, Estado, Inicio_Periodo, "
                          "Fin_Periodo, Num_Contrato, Cod_Nva_EAS, Num_Radicado, Cod_Nvo_Municipio, Cod_ARS)";
        // A head with the sex code that is not sent, a blank ethnic group,
        // no survey date and a four-character municipality.
        insertar(sub, {1, "CC", "12345", "PÉREZ", "GÓMEZ", "ANA", "MARÍA", "1980-05-06", "I", "  ", "1", "45", "F001",
                       nulo, nulo, "5001", "CENTRO", "U", "CALLE 10 # 5-20", "3001234567", nulo, "2004-01-01", nulo,
                       nulo, "NC", nulo, nulo, nulo, "F", "AC", "2005-04-01", "2006-03-31", "C-1", nulo, nulo, nulo,
                       "EPS001"});
        // A member whose telephone is longer than its 7 positions.
        insertar(sub, {2, "TI", "9876543210", "PÉREZ", nulo, "LUIS", nulo, "2001-12-31", "M", nulo, nulo, "123",
                       "F001", "2003-02-01", "1", "05001", nulo, "R", nulo, "3001234567", "2003-01-01", "2004-01-01",
                       "S", "2004-02-02", "SC", "EPS009", "CC", "12345", "H", "AC", nulo, nulo, "C-1", "EPS002",
                       "00012", "05002", "EPS001"});
        // A member with nothing but its relation, and a row of neither file.
        insertar(sub, {3, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo,
                       nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, "C", nulo, nulo, nulo,
                       nulo, nulo, nulo, nulo, nulo});
        // Its relation stays NULL. The totals in `casos`, one row for type 48 and two for type 50,
        // leave no room for it.
        insertar("Subsidiado_Vigente (Consecutivo_Subsidiado, Num_Documento)", {4, "SINRELACION"});

        // S1 to S4 have level 0 and S5 level 1; S2 is the one with order 13 where the others have
        // 12. These two columns decide the row counts of the type 52 tests.
        const char *sisben = "SISBEN (Num_Ficha, Num_Nucleo, Num_Orden, Tipo_Doc, Num_Doc, Primer_Nombre, Segundo_Nombre, "
                             "Primer_Apellido, Segundo_Apellido, Fecha_Nac, Tipo_Sexo, Fecha_Ficha, Tipo_Discapacidad, "
                             "Codigo_Municipio, Area, Direccion, Tipo_Afiliacion, Nivel_Sisben)";
        // The address contains a comma, which must not be mistaken for a field limit in a file of
        // separated values.
        insertar(sisben, {"S1", 1, 12, "TI", "555", "ANA", nulo, "PEREZ", nulo, "2001-03-05", "F", nulo, "N", "05001",
                          "1", "CALLE 1, 2", "S", 0});
        // The blanks around the document type matter: NumeroTipoDocumento gives "1" for " CC "
        // just as for "CC".
        insertar(sisben, {"S2", 1, 13, " CC ", "556", "JUAN", "JOSÉ", "RUIZ", "DIAZ", nulo, "M", "2004-07-08", nulo,
                          "05", "2", "VEREDA", nulo, 0});
        insertar(sisben, {"S3", 2, 12, "RC", "557", "EVA", nulo, "RUIZ", nulo, "2005-01-01", "F", nulo, nulo, nulo,
                          nulo, nulo, nulo, 0});
        // In lower case the document type is not recognised as CC and gets the number 4, as the
        // last test of the file shows.
        insertar(sisben, {"S4", 2, 12, "cc", "558", "OTRO", nulo, "X", nulo, nulo, nulo, nulo, nulo, "05001", nulo,
                          nulo, nulo, 0});
        // Level 1 keeps this row out of type 52, whose expected total is 4 although five rows are
        // stored.
        insertar(sisben, {"S5", 3, 12, "CC", "559", "NIVEL", nulo, "UNO", nulo, nulo, nulo, nulo, nulo, "05001",
                          nulo, nulo, nulo, 1});

        const char *contrato = "Contrato_ARS (Cod_Municipio, Cod_ARS, Num_Contrato, Num_Acuerdo, Ano_Afiliacion, "
                               "Pagos_Efectuados, Pagos_Pendientes, Saldo_Seguro, Fecha_Corte_Poliza, Informes_Pyp, "
                               "Parametros_3997)";
        // One contract with a positive balance and one with a negative balance; the second, -3.25,
        // is the one whose lost sign the step log must tell.
        insertar(contrato, {"25001", "ABC123", "123", "A1", 2005, 4, nulo, 1.25, "2005-03-31", nulo, ""});
        insertar(contrato, {"25001", "ABC123", "124", "", 2006, 10, 2, -3.25, nulo, "S", "N"});
        // The start date has a time of day, 10:30, unlike the plain dates of the other tables.
        insertar("Contrato_ARS_Seguimiento (Cod_Municipio, Cod_ARS, Num_Contrato, Cod_IPs, Nivel_Atencion, "
                 "Num_Contrato_IPS, Valor_Contrato_IPS, Fecha_Inicio, Fecha_final, Cubrimiento)",
                 {"25001", "ABC123", "123", "IPS01", nulo, nulo, 1000.5, "2005-01-01 10:30:00", nulo, 80});
        // The amounts go from whole numbers to three decimals (250000, 12.5, 1234.56,
        // 1000000.995), so the golden copy pins down how each is written in its field.
        insertar("Contrato_ARS_formato2 (Cod_Municipio, Num_Contrato, Periodo, Grupo_Etareo, Carnetizados_30, "
                 "Costo_Bimestre, Carnetizados_Periodos, Valor_Carnetizados, Nacimientos, Valor_Nacimientos, Muertes, "
                 "Valor_Muertes, Perdida_Calidad, Valor_Perdida, Total_Novedades, Valor_Novedades, Afiliados_Totales, "
                 "Fecha_Desde, Fecha_Hasta, Valor_Pagado, Fecha_Pago, Afiliados_Anterior, Cod_ARS, Saldo_Anticipo, "
                 "Pago_Acumulado)",
                 {"25001", "123", "1", "A1", 150, 12.5, 300, 1234.56, 3, 12.3, 1, 0, 2, 5.5, 6, 99.99, 1500,
                  "2005-04-01", "2005-05-31", 250000, "2005-06-15", 1400, "ABC123", 0.07, 1000000.995});
        // Almost everything is NULL here, yet the line must be 250 wide like the full one.
        insertar("Contrato_ARS_formato2 (Cod_Municipio, Num_Contrato, Periodo, Grupo_Etareo, Cod_ARS)",
                 {"25001", "124", "2", "  ", "ABC123"});
        insertar("Giro_Municipio (Cod_Municipio, Num_Acuerdo, Tipo_Origen, Cod_Tipo_Recurso, Num_Pago, "
                 "Valor_Financiacion, Valor_Consignacion, Fecha_Consignacion)",
                 {"25001", "A1", "1", "SGP", "3", 1500000.5, 1499999.25, "2005-07-01"});
        // A transfer without municipality, type or amounts still counts as read and exported, and
        // takes the same 75 positions as the complete row.
        insertar("Giro_Municipio (Cod_Municipio, Num_Acuerdo, Tipo_Origen, Cod_Tipo_Recurso, Num_Pago, "
                 "Valor_Financiacion, Valor_Consignacion, Fecha_Consignacion)",
                 {nulo, "", nulo, nulo, nulo, nulo, nulo, nulo});
    }

    // The kind with every list on its all item (population type 12 from
    // posPeriodo 1 on).
    QByteArray exportar(int tipo, int posPeriodo = 0)
    {
        CriteriosExportacion c;
        c.tipo = tipo;
        // Position 1 is the "all" item of the three lists; the tests that want a single contract
        // set 2 and fill in the codes.
        c.posMunicipio = c.posARS = c.posContrato = 1;
        c.posPeriodo = posPeriodo;
        c.codPoblacion = 12;
        return exportar(c);
    }
    // The file the run writes; a copy goes to NORVANE_SALIDA_PRUEBAS when set.
    QByteArray exportar(const CriteriosExportacion &c)
    {
        // One test may run several exports on this monitor. Without the reset a check could find
        // the text of an earlier run; the labels are set again afterwards because the expected
        // totals use the export wording.
        monitor.reiniciar();
        monitor.fijarRotulos(MonitorProceso::Rotulos::Exportacion);
        const QString destino = ruta("salida.txt");
        CargueExportacion run(db(), monitor, entorno);
        const auto r = run.Cargue(c, destino);
        // EXPECT and not ASSERT, since the fatal form cannot be used in a function that returns a
        // value. After a failure the method goes on and returns whatever was read.
        EXPECT_EQ(r.fin, CargueExportacion::Fin::Exportado) << r.mensaje.toStdString();
        const QByteArray escrito = leerArchivo(destino);
        const QString copia = qEnvironmentVariable("NORVANE_SALIDA_PRUEBAS");
        // The copy is named after the type, such as 52.txt. QFile::copy does not overwrite, so
        // with several runs of one type the first copy stays until it is removed.
        if (!copia.isEmpty())
            QFile::copy(destino, copia + QStringLiteral("/%1.txt").arg(c.tipo));
        return escrito;
    }
    // Counts bytes, not characters. A line of 428 positions comes out of the split as 429 bytes,
    // because the CR is still on it, and gives 428. The empty piece behind the last line break is
    // skipped.
    static QList<int> anchos(const QByteArray &archivo)
    {
        QList<int> l;
        for (const QByteArray &linea : archivo.split('\n'))
            if (!linea.isEmpty())
                l << int(linea.size()) - 1; // without the CR
        return l;
    }
};

} // namespace

// Each file against its golden copy, with the width of every line and the
// totals of the process log.
TEST_P(ArchivosAfiliacion, ArchivosDeAnchoFijoYSeparados)
{
    const struct
    {
        // The kind of export; it also labels the failures of its round through SCOPED_TRACE.
        int tipo;
        const char *archivo;
        QList<int> anchos; // empty: separated values
        // Expected both as rows read and as rows exported, so for these kinds no row may be
        // dropped or split into several.
        qint64 leidos;
    } casos[] = {
        {48, "CS.txt", {428}, 1},
        {50, "FS.txt", {438, 438}, 2},
        {52, "PE.txt", {}, 4},
        {55, "F2.txt", {250, 250}, 2},
        {65, "GM.txt", {75, 75}, 2},
        {70, "PO.txt", {68, 68}, 2},
        {71, "PP.txt", {38, 38}, 2},
        {74, "SA.txt", {97}, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QByteArray escrito = exportar(c.tipo);
        EXPECT_EQ(escrito, leerArchivo(fixtura::rutaEsperada(c.archivo)));
        // Lines of separated values vary in length, so for type 52 the golden copy is the whole
        // check.
        if (!c.anchos.isEmpty()) {
            EXPECT_EQ(anchos(escrito), c.anchos);
        }
        // QString::arg replaces both %1 marks with the one number. Comparing the end of the log
        // also proves that nothing follows the totals.
        EXPECT_TRUE(monitor.textoProceso().endsWith(
            QStringLiteral("Total Registros Leídos                             :%1"
                           "\n   Total Registros Exportados                      :%1")
                .arg(c.leidos)))
            << monitor.textoProceso().toStdString();
    }
}

// Values cut to their field and negative amounts are told in the step log.
TEST_P(ArchivosAfiliacion, RecortesYNegativosEnElRegistro)
{
    // The second affiliate's telephone, 3001234567, has ten digits for seven positions. The third
    // has none, so exactly one cut value is expected.
    exportar(50);
    EXPECT_TRUE(monitor.textoPasos().contains(QStringLiteral("   Campo TELEFONO: 1 valores recortados al ancho del campo")))
        << monitor.textoPasos().toStdString();
    // Contract 124 is the second row read and its balance is -3.25. The reset in exportar() means
    // this log holds the second run alone.
    exportar(70);
    EXPECT_TRUE(monitor.textoPasos().contains(
        QStringLiteral("   Valor negativo escrito sin signo: fila 2, campo Saldo_Seguro (-3.25)")));
}

// The population type applies from its first item; level-0 rows only.
TEST_P(ArchivosAfiliacion, PoblacionEspecialPorTipo)
{
    // With position 0 the same type reads four rows; from position 1 the population type 12 set in
    // exportar() applies as well.
    const QByteArray escrito = exportar(52, 1);
    // S1, S3 and S4 remain, one line each and no header. 556 is the document of S2, with order 13,
    // and 559 that of S5, with level 1.
    EXPECT_EQ(escrito.count('\n'), 3);
    EXPECT_FALSE(escrito.contains("556"));
    EXPECT_FALSE(escrito.contains("559"));
}

// The master file: heads of the contract first, then its other members,
// numbered on; a head without document gets the substitute identifier.
TEST_P(ArchivosAfiliacion, MaestroDeActualizacion)
{
    const QVariant nulo;
    const char *sub = "Subsidiado_Vigente (Consecutivo_Subsidiado, Cod_ARS, Tipo_Documento, Num_Documento, Num_Ficha, "
                      "Cod_Municipio, TIPO_DOCUMENTO_CABEZA, NUM_DOCUMENTO_CABEZA, Primer_Apellido, Segundo_Apellido, "
                      "Primer_Nombre, Segundo_Nombre, Fecha_Nac, Tipo_Sexo, Grupo_Etnico, Zona, "
                      "FECHA_AFILIACION_SGSSS, FECHA_AFILIACION_ARS, RELACION_CABEZA, Nivel_Sisben, Tipo_Discapacidad, "
                      "CLASE_AFILIACION, Num_Contrato)";
    // This head names itself as head, CC 123, and the five members below point to the same
    // document.
    insertar(sub, {10, "EPS009", "CC", "123", "9", "25001", "CC", "123", "UNO", nulo, "ANA", nulo, "1970-01-01", "I",
                   nulo, "1", "2001-01-01", nulo, "F", "3", nulo, "S", "12"});
    // Document "0" is the head without a document. Its card number, 123, and its four names return
    // in the SISBEN row added further down.
    insertar(sub, {11, "EPS009", "CC", "0", "123", "25001", nulo, nulo, "DOS", "B", "LUIS", "C", nulo, "M", "  ", "U",
                   nulo, "2002-02-02", "F", "0", "1", "  ", "12"});
    // The document ABC is not a number, the sex code is in lower case, and card 77 has no SISBEN
    // row to match.
    insertar(sub, {12, "EPS009", "CC", "ABC", "77", "25001", nulo, nulo, "TRES", nulo, "EVA", nulo, nulo, "i", "1",
                   "2", nulo, nulo, "F", nulo, nulo, nulo, "12"});
    // Five members with documents 500 to 504. The first has no relation and is left out, so three
    // heads and four members make the seven lines of 278 checked at the end.
    for (int i = 0; i < 5; ++i)
        insertar(sub, {20 + i, "EPS009", "TI", QString::number(500 + i), "9", "25001", "CC", "123",
                       QStringLiteral("MIEMBRO%1").arg(i), nulo, "X", nulo, "2010-01-01", "F", nulo, nulo, nulo,
                       nulo, i == 0 ? QVariant() : QVariant("H"), "12", nulo, nulo, "12"});
    // Matches the second head by card and names, and has order 2 and level 2 where the affiliate
    // row has level 0.
    insertar("SISBEN (Num_Ficha, Num_Orden, Primer_Nombre, Segundo_Nombre, Primer_Apellido, Segundo_Apellido, "
             "Nivel_Sisben)",
             {"123", 2, "LUIS", "C", "DOS", "B", 2});

    CriteriosExportacion c;
    c.tipo = 54;
    // Position 2 stands for a chosen item, so the municipality, administrator and contract below
    // narrow the export.
    c.posMunicipio = c.posARS = c.posContrato = 2;
    c.codMunicipio = 25001;
    c.codARS = QStringLiteral("EPS009");
    c.textoContrato = QStringLiteral("12");
    const QByteArray escrito = exportar(c);
    EXPECT_EQ(escrito, leerArchivo(fixtura::rutaEsperada("MS.txt")));
    // The member without relation is in neither pass.
    EXPECT_EQ(anchos(escrito), QList<int>(7, 278));
}

// The novelties: two headers, the nine states, the moves and transfers,
// and the whole record of the new affiliates.
TEST_P(ArchivosAfiliacion, NovedadesDeARS)
{
    const QVariant nulo;
    const char *sub = "Subsidiado_Vigente (Consecutivo_Subsidiado, Cod_ARS, Cod_Municipio, Num_Contrato, "
                      "Fecha_Actualizacion, Estado, Clase_Afiliacion, Tipo_Documento, Num_Documento, RELACION_CABEZA, "
                      "Cod_Nva_EAS, Cod_Nvo_Municipio, Zona, Num_Ficha, Fecha_Ficha, Nivel_Sisben, Primer_Apellido, "
                      "Tipo_Sexo)";
    // Still active but with another municipality, 25002, as the new one: a move inside the same
    // administrator.
    insertar(sub, {30, "EPS009", "25001", "12", "2006-02-10", "AC", "SC", "CC", "700", "F", nulo, "25002", "1", "88",
                   "2004-05-06", "2", "NUEVO", "I"});
    // The level "12" takes two characters, and it is this width that the 456 positions of the last
    // line account for.
    insertar(sub, {31, "EPS009", "25001", "12", "2006-02-11", "IC", "NC", "TI", "701", "H", nulo, nulo, nulo, nulo,
                   nulo, "12", "OTRO", "M"});
    // This affiliate and the next have class TS and a new administrator, EPS010 and EPS011, but
    // differ in state, TS against AC.
    insertar(sub, {32, "EPS009", "25001", "12", "2006-02-12", "TS", "TS", "CC", "702", nulo, "EPS010", nulo, nulo,
                   nulo, nulo, nulo, nulo, nulo});
    insertar(sub, {33, "EPS009", "25001", "12", "2006-02-13", "AC", "TS", "CC", "703", nulo, "EPS011", nulo, nulo,
                   nulo, nulo, nulo, nulo, nulo});
    insertar(sub, {34, "EPS009", "25001", "12", "2006-04-01", "IC", "NC", "CC", "704", nulo, nulo, nulo, nulo, nulo,
                   nulo, nulo, nulo, nulo}); // after the window
    const char *nov = "Subsidiado_No_Vigente (Consecutivo_Subsidiado, Cod_Municipio, Cod_ARS, Num_Contrato, "
                      "Fecha_Actualizacion, Estado, Tipo_Documento, Num_Documento)";
    int i = 0;
    // Eleven rows dated from 2006-02-10 to 2006-02-20, all inside the window: nine states, then a
    // lower-case "ci" and "XX". Only TA points to affiliate 31; the rest point to 30.
    for (const char *estado : {"CI", "CR", "CZ", "TA", "CD", "NS", "CS", "CF", "CE", "ci", "XX"})
        insertar(nov, {estado == QLatin1String("TA") ? 31 : 30, "25001", "EPS009", "12",
                       QStringLiteral("2006-02-%1").arg(10 + i++, 2, 10, QChar(u'0')), estado, "RC", "9"});
    insertar(nov, {30, "25001", "EPS009", "12", "2006-01-31", "CI", "RC", "9"}); // before the window

    CriteriosExportacion c;
    c.tipo = 76;
    c.posMunicipio = c.posARS = c.posContrato = 2;
    c.codMunicipio = 25001;
    c.codARS = QStringLiteral("EPS009");
    c.textoContrato = QStringLiteral("12");
    c.stickerContrato = QStringLiteral("0");
    c.fechaContrato = QStringLiteral("01/04/2005");
    c.fechaInicialElegida = c.fechaFinalElegida = true;
    // The window is tight on purpose: the row of 2006-01-31 misses it by one day, and so does the
    // affiliate of 2006-04-01.
    c.fechaInicial = QDate(2006, 2, 1);
    c.fechaFinal = QDate(2006, 3, 31);
    const QByteArray escrito = exportar(c);
    EXPECT_EQ(escrito, leerArchivo(fixtura::rutaEsperada("NS.txt")));
    const QList<int> a = anchos(escrito);
    // Stops the test here if lines are missing, because the two header positions are read by index
    // next.
    ASSERT_GE(a.size(), 3);
    EXPECT_EQ(a[0], 77);
    EXPECT_EQ(a[1], 77);
    EXPECT_EQ(a.last(), 456); // a two-character SISBEN level
    // Of "ci" and "XX", which both differ from the nine states, the log may report just one as
    // unknown.
    EXPECT_EQ(monitor.textoPasos().count(QStringLiteral("Novedad con estado desconocido")), 1);
    // The read total stays at 0 for this kind although novelties are written, so it cannot serve
    // as a check on the number of rows.
    EXPECT_TRUE(monitor.textoProceso().contains(QStringLiteral("Total Registros Leídos                             :0")));
}

// Each contract with its financing (D) and its period-0 payments (F).
TEST_P(ArchivosAfiliacion, ContratosConARS)
{
    const QVariant nulo;
    // Completes contract 124 alone. Contract 123 keeps NULL in these columns, and both lines must
    // still be 979 wide.
    db().ejecutar(QStringLiteral("UPDATE Contrato_ARS SET Num_Sticker_Minsalud = 'S-1', Estado = 'AC', Total_Cupo = "
                                 "1000, Periodo_Contrato = '(Abril 1 a Marzo 31)', Fecha_Contrato = '2005-04-01', "
                                 "Tipo_Contrato = 'N', Valor_Inicial_Cto = 12.5, Nom_Por_ARS = 'GERENTE' WHERE "
                                 "Num_Contrato = '124'"));
    const char *fin = "Contrato_ARS_Financiacion (Cod_Municipio, Cod_ARS, Num_Contrato, Tipo_Origen, Cod_Tipo_Recurso, "
                      "Valor_Financiacion, CDP, Fecha_CDP, RP, Fecha_RP)";
    // Each financing row lacks something different: this one the RP, the next one the value and
    // the CDP.
    insertar(fin, {"25001", "ABC123", "124", "1", "SGP", 1500.5, "CDP-1", "2005-03-01", nulo, "2005-03-02"});
    insertar(fin, {"25001", "ABC123", "124", "2", "FOSYGA", nulo, nulo, "2005-03-01", "RP-9", "2005-03-05"});
    // Period 0 marks the payment that belongs in this file. The rows of periods 1 and 2 from SetUp
    // must not appear, which the single 63-wide line confirms.
    insertar("Contrato_ARS_formato2 (Cod_Municipio, Num_Contrato, Periodo, Cod_ARS, Valor_Pagado, Fecha_Pago, "
             "Saldo_Anticipo, Pago_Acumulado)",
             {"25001", "124", "0", "ABC123", 250000, "2005-06-15", nulo, 250000});
    const QByteArray escrito = exportar(64);
    EXPECT_EQ(escrito, leerArchivo(fixtura::rutaEsperada("CA.txt")));
    // Two contracts, two financing lines and one payment, in that order, which add up to the five
    // exported records checked below.
    EXPECT_EQ(anchos(escrito), (QList<int>{979, 979, 74, 74, 63}));
    EXPECT_TRUE(monitor.textoProceso().contains(QStringLiteral("Total Registros Exportados                      :5")));
}

// The agreement register: period dates, a population block per type and
// the financing by origin.
TEST_P(ArchivosAfiliacion, RegistroDeAcuerdos)
{
    const QVariant nulo;
    const char *acuerdo = "Acuerdo (Num_Acuerdo, Cod_Municipio, Fecha_Acuerdo, Tipo_Acuerdo, Origen_Acuerdo, "
                          "Periodo_Contratacion, Ano_Periodo, Duracion, Priorizar, Valor_UPC, Cod_CCF)";
    // The period is text and the year a separate column: April 1 to March 31 with 2005 gives
    // 01/04/2005 and 31/03/2006, the end falling in the next year.
    insertar(acuerdo, {"17", "25001", "2005-03-15", "1", "2", "(Abril 1 a Marzo 31)", 2005, 12, "S", 180000.5, "CCF01"});
    // The same kind of text with a capital "A" between the dates, and without agreement date,
    // value or CCF.
    insertar(acuerdo, {"18", "25001", nulo, "1", "2", "(Enero 1 A Diciembre 31)", 2006, 12, "N", nulo, nulo});
    // The text holds no dates to read; the record must not stop the run, and the step log names
    // the text.
    insertar(acuerdo, {"19", "25001", nulo, nulo, nulo, "sin periodo", 2006, nulo, nulo, nulo, nulo});
    // Four types make four population blocks in the line, whether or not the agreement has people
    // of that type.
    for (int tipo : {1, 2, 3, 4})
        insertar("Tipo_Poblacion (Cod_Tipo_Poblacion, Nombre)", {tipo, QStringLiteral("Tipo %1").arg(tipo)});
    const char *pob = "Poblacion_Acuerdo (Num_Acuerdo, Cod_Municipio, Cod_Poblacion, Num_Afiliados, Priorizar, Embarazadas)";
    insertar(pob, {"17", "25001", 1, 100, "S", 5});
    // Types 2 and 4 get no row for agreement 17, so their blocks come out as three empty fields.
    insertar(pob, {"17", "25001", 3, 40, "N", 0});
    const char *fin = "Financiacion_Acuerdo (Num_Acuerdo, Cod_Municipio, Tipo_Origen, Cod_Tipo_Recurso, Valor_Financiacion)";
    // The resource code "7" is written 007 and "12" becomes 012: three digits, filled with zeros
    // on the left.
    insertar(fin, {"17", "25001", 0, "7", 1500});
    insertar(fin, {"17", "25001", 5, "12", 2500.75});
    const QByteArray escrito = exportar(56);
    EXPECT_EQ(escrito, leerArchivo(fixtura::rutaEsperada("RA.txt")));
    // Reads in groups: the agreement and its period, 100;S;5 for type 1, three empty fields for
    // type 2, 40;N;0 for type 3, three more empty for type 4, then origin, resource and value for
    // origins 0 and 5, and the CCF code at the end.
    EXPECT_TRUE(escrito.startsWith("17;25001;15/03/2005;1;2;01/04/2005;31/03/2006;12;S;180000.5;100;S;5;;;;40;N;0;;;;"
                                   "0;007;1500;5;012;2500.75;CCF01\r\n"));
    EXPECT_TRUE(monitor.textoPasos().contains(QStringLiteral("período de contratación 'sin periodo' no legible")));
}

// Needs no database, so it is a plain TEST. Blanks around the type are ignored but case is not:
// "cc" gets 4, the number shared by PA, NULL and the unrecognised types in the table.
TEST(ArchivosAfiliacion, NumeroDeTipoDeDocumento)
{
    const struct
    {
        QVariant tipo;
        const char *numero;
    } casos[] = {{"CC", "1"}, {" CC ", "1"}, {"TI", "2"}, {"CE", "3"}, {"RC", "5"},
                 {"PA", "4"}, {"cc", "4"}, {"", "4"},    {QVariant(), "4"}};
    for (const auto &c : casos)
        EXPECT_EQ(NumeroTipoDocumento(c.tipo), QString::fromLatin1(c.numero)) << c.tipo.toString().toStdString();
}

// Tests written with TEST_P run only when their suite is instantiated with parameters; without
// this line none of the database tests above would be executed.
NORVANE_EN_AMBOS_MOTORES(ArchivosAfiliacion);
