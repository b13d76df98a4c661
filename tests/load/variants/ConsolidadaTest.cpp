// The consolidated load against the general mass load: the same fixture
// sets through both, every difference one the consolidated load intends.

#include "Diferencias.h"

#include "db/SqlQuery.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Builds the settings of one run from its kind and year. Both loads of a comparison get theirs
// here, so user, municipality, entity name and system date are the same on each side, and what
// differs between them comes from the kind, the consolidated flag and the LoadVariant that
// general() and consolidada() choose. A new field set here reaches both sides alike.
ParametrosCarga parametros(int tipoCargue, int anio = 2008)
{
    ParametrosCarga p;
    p.TipoCargue = tipoCargue;
    // The expected rows of FilasAlmacenadasColumnaPorColumna hold this same letter as tipo_rips=G,
    // so another value here calls for new expected rows.
    p.TipoRipsCargue = QStringLiteral("G");
    // The flag follows the kind, so the two can't disagree: kind 4 gives true, kind 2 gives false.
    p.CargueRipsConsolidado = tipoCargue == 4;
    // A fixed day, the 15th of June of the year asked for, keeps the runs independent of the
    // clock. With the default 2008 it falls one month after the invoices of the "ips" set, which
    // are dated 2008-05-15.
    p.FechaSistema = QDate(anio, 6, 15);
    // Stored rows are expected to carry this user as cod_usuario=OPER1, in the "ips" layout and in
    // the "eas" one.
    p.CodUsuarioActual = QStringLiteral("OPER1");
    p.MunicipioUso = QStringLiteral("05001");
    p.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD DE PRUEBA");
    return p;
}

// The general mass load (kind 2) and the consolidated load's checks and
// storage (kind 4, without its bulk path), each a mass run of the list.
Corrida general(const QString &conjunto, const QStringList &controles, int anio = 2008)
{
    // The order here is that of Corrida's members: variant, parameters, fixture set, control
    // files. The control files are loaded as one list, so a name given twice loads its set twice
    // within the same run.
    return Corrida{LoadVariant::General(), parametros(2, anio), conjunto, controles};
}

// Counterpart of general() with the same arguments, so a test can pass one set, one list and one
// year to both. The bulk path isn't an argument: rutaMasiva keeps its default here, and a test
// that wants that path sets it on the Corrida it gets back.
Corrida consolidada(const QString &conjunto, const QStringList &controles, int anio = 2008)
{
    return Corrida{LoadVariant::Consolidada(), parametros(4, anio), conjunto, controles};
}

// Adds nothing to its base; it exists to give the TEST_P cases below a suite of their own. The
// parameter that GetParam() returns is handed to correr, so each test body runs once for each
// value the suite is instantiated with.
class Consolidada : public PruebaVariante
{
};

// A detail line of the .Err report of CT000123 that begins with texto.
QString err(QStringView signo, QStringView texto)
{
    // The result is a pattern, not a whole line: sign, aspect, report path, 21 blanks of
    // indentation, the text, and a closing asterisk that stands for the rest of the line. For
    // example "+" with "0000009   Registro Ya Reportado" gives "+err: Rechazos/", the rest of the
    // path, the blanks, then "0000009   Registro Ya Reportado*". The path is fixed, so this helper
    // serves only the "ips" set in its May 2008 folder; the "faltante" case writes its own pattern
    // for that reason.
    return signo + QStringLiteral("err: Rechazos/050010000101/05_2008/050010000101_CT000123.txt.Err: ") +
           QString(21, u' ') + texto + u'*';
}

// What the consolidated checks and storage change in the "ips" set loaded
// twice: identification against age (CC aged 0 months and an RC of 6
// characters refused, CE aged 18 accepted and repeated the second time),
// grouped descriptions marked 'U' and never collapsed; the quality rows of
// the received remission keyed by the set as in the general load.
const QStringList kIps = {err(u"+", u"0000007   El Usuario presenta Cedula de Ciudadania"),
          err(u"+", u"0000008   Para el Documento Registro Civil, su longitud debe ser de 7 a 11"),
          err(u"+", u"0000009   Registro Ya Reportado"),
          err(u"-", u"0000008   Registro Ya Reportado"),
          err(u"-", u"0000009   Usuario con Cedula de Extranjeria y menor de 18"),
          u"+fila: Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=CE|num_documento=123456|*"_qs,
          u"-fila: Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=RC|num_documento=AB1234|*"_qs,
          u"+fila: Rips_Descripcion_Agrupada|*|cod_concepto=01|*|verificacion=U"_qs,
          u"+fila: Rips_Descripcion_Agrupada|*|cod_concepto=01|*|verificacion=U"_qs,
          u"+fila: Rips_Descripcion_Agrupada|*|cod_concepto=02|*|verificacion=U"_qs,
          u"+fila: Rips_Descripcion_Agrupada|*|cod_concepto=02|*|verificacion=U"_qs,
          u"-fila: Rips_Descripcion_Agrupada|*|cod_concepto=01|*|verificacion=N"_qs,
          u"-fila: Rips_Descripcion_Agrupada|*|cod_concepto=02|*|verificacion=N"_qs,
          // Under the set's key: the document refused once more.
          u"+calidad: Rips_Calidad|remision_calidad=050010000101000123|cod_ips=050010000101|cod_tabla=US|"
          u"cod_variable=11|total_validos=7|total_invalidos=2|total_vacios=0"_qs,
          u"-calidad: Rips_Calidad|remision_calidad=050010000101000123|cod_ips=050010000101|cod_tabla=US|"
          u"cod_variable=11|total_validos=8|total_invalidos=1|total_vacios=0"_qs};

// Three bulk lines in place of each of the twenty files' four totals.
const QStringList kIpsMasivo = kIps + veces(60, u"+proceso:      Cargue Rips Masivo: *"_qs) +
                               veces(20, u"+proceso:           Registros Insertados                           :*"_qs) +
                               veces(20, u"+proceso:           Registros Repetidos                            :*"_qs) +
                               veces(20, u"+proceso:           Registros Rechazados Cargue                    :*"_qs) +
                               veces(20, u"-proceso:           Registros Leídos *"_qs) +
                               veces(20, u"-proceso:           Registros Insertados                      :*"_qs) +
                               veces(20, u"-proceso:           Registros Repetidos                       :*"_qs) +
                               veces(20, u"-proceso:           Registros Rechazados Cargue      :*"_qs);

// Each set loaded twice in one mass run by both loads.
TEST_P(Consolidada, SoloLasDiferenciasDeLaVariante)
{
    // The "ips" set stands here twice on purpose. Its first row leaves the bulk path off and so
    // shows what the consolidated checks and storage change by themselves; its second turns the
    // path on and expects those same changes plus the different step log. When a check changes,
    // kIps is the one list to edit, since kIpsMasivo is built on it.
    const struct
    {
        // Names the fixture set for both runs and heads the failure message, so the two "ips" rows
        // share one label.
        const char *conjunto;
        const char *control;
        // Year of the system date, given to both runs of the case. The "reenvio" set runs in 2012,
        // the others in 2008.
        int anio;
        // Patterns of the differences allowed. A plus marks what only the consolidated load
        // produced, a minus what only the general one did. A pattern is listed once for each line
        // it covers: the 60 "Cargue Rips Masivo" entries are three lines for each of twenty files,
        // that is, ten files in a set loaded twice.
        QStringList esperadas;
        // The whole load, with its bulk path.
        bool rutaMasiva = false;
    } casos[] = {
        {"ips", "CT000123.txt", 2008, kIps},
        // The whole consolidated load adds only its bulk lines in place of
        // the totals.
        {"ips",
         "CT000123.txt",
         2008,
         kIpsMasivo,
         true},
        // A missing data file on the last line closes the gate: nothing of
        // the set is read, stored or archived.
        {"faltante",
         "CT000654.txt",
         2008,
         QStringList{u"-fila: Rips_Servicios_Facturados|remision=050010000101000654|*"_qs,
                     u"-fila: Rips_Usuario|remision=050010000101000654|*"_qs} +
             veces(20, u"-proceso: *"_qs) +
             veces(8, u"-err: Rechazos/050010000101/05_2008/050010000101_CT000654.txt.Err: *"_qs),
         true},
        // The second load stores its consultations again and keeps the
        // earlier detail rows of the remission.
        {"reenvio",
         "CT000321.txt",
         2012,
         {u"+fila: Rips_Consulta|remision=050010000101000321|*"_qs, u"+fila: Rips_Medicamentos|remision=050010000101000321|*"_qs,
          u"+fila: Rips_Otros_Servicios|remision=050010000101000321|*"_qs,
          u"+fila: Rips_Procedimiento|remision=050010000101000321|*"_qs}},
    };
    // Each case makes two complete runs, general first and consolidated second, and compares what
    // they left behind.
    for (const auto &c : casos) {
        const QString conjunto = QLatin1String(c.conjunto);
        // Loading the same set again within the run makes its second pass meet a remission already
        // stored. That is where the "Registro Ya Reportado" lines and the rows stored a second
        // time come from; with a single load those expectations would have nothing to match.
        const QStringList dosVeces{QLatin1String(c.control), QLatin1String(c.control)};
        // The general load is the reference. It gets the same engine parameter, set, list, year
        // and preparation as the consolidated run, so that a difference can be put down to the
        // variant.
        const Aspectos base = correr(GetParam(), general(conjunto, dosVeces, c.anio), prepararConjuntos);
        Corrida corrida = consolidada(conjunto, dosVeces, c.anio);
        // Set only on the consolidated side; the general run is the same whether the case asks for
        // the bulk path or not. That is why the case with the path on expects the general load's
        // four totals per file to disappear and the bulk lines to appear.
        corrida.rutaMasiva = c.rutaMasiva;
        const Aspectos variante = correr(GetParam(), corrida, prepararConjuntos);
        // The order of the first two arguments fixes the signs: lines only in variante come out
        // with a plus, lines only in base with a minus. Swapped, every expected pattern would
        // carry the wrong sign. Of the aspects named, "error", "rechazo" and "contador" have no
        // pattern in any case, so there the two loads must agree fully.
        const QStringList d =
            diferencias(base, variante,
                        {QStringLiteral("error"), QStringLiteral("rechazo"), QStringLiteral("contador"),
                         QStringLiteral("proceso"), QStringLiteral("calidad"), QStringLiteral("fila"),
                         QStringLiteral("err")});
        // Takes the allowed differences away and keeps the rest, so an empty list means that the
        // two loads differ in nothing but what the case foresees.
        const QStringList fuera = inesperadas(d, c.esperadas);
        // An expectation rather than an assertion, so a case that fails prints its leftover lines
        // and the remaining cases still run.
        EXPECT_TRUE(fuera.isEmpty()) << c.conjunto << ":\n" << fuera.join(u'\n').toStdString();
    }
}

// Every stored row of both layouts, column by column (the load date aside):
// the consolidated marks and the column maps of every table.
TEST_P(Consolidada, FilasAlmacenadasColumnaPorColumna)
{
    const struct
    {
        const char *conjunto;
        const char *control;
        // Whole rows, written without sign or aspect, with the columns in the order in which the
        // run reports them. An asterisk leaves a value open, as for fecha_factura in the "eas"
        // detail rows. A column added to a table has to be added to each of its rows here.
        QStringList filas;
    } casos[] = {
        {"ips",
         "CT000123.txt",
         {
         u"Rips_Servicios_Facturados|remision=050010000101000123|origen_rips=I|cod_ips=050010000101|nombre_ips=IPS PRUEBA|tipo_identificacion=NI|num_identificacion=890900123|num_factura=F0001|fecha_factura=2008-05-15|fecha_inicio=2008-05-01|fecha_final=2008-05-31|cod_eas=EPS001|nombre_eas=EPS UNO|num_contrato=C01|plan_beneficios=POS|num_poliza=P01|copago=0|comision=0|descuentos=0|neto_pagar_contratante=150000|cod_usuario=OPER1|aceptado=0|reservado_af=0|tipo_rips=G"_qs,
         u"Rips_Servicios_Facturados|remision=050010000101000123|origen_rips=I|cod_ips=050010000101|nombre_ips=IPS PRUEBA|tipo_identificacion=NI|num_identificacion=890900123|num_factura=F0002|fecha_factura=2008-05-15|fecha_inicio=2008-05-01|fecha_final=2008-05-31|cod_eas=EPS001|nombre_eas=EPS UNO|num_contrato=C01|plan_beneficios=POS|num_poliza=P01|copago=0|comision=0|descuentos=0|neto_pagar_contratante=90000|cod_usuario=OPER1|aceptado=0|reservado_af=0|tipo_rips=G"_qs,
         u"Rips_Descripcion_Agrupada|remision=050010000101000123|origen_rips=I|num_factura=F0001|cod_ips=050010000101|cod_concepto=01|cantidad=1|valor_unitario=25000|valor_total_concepto=25000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01|verificacion=U"_qs,
         u"Rips_Descripcion_Agrupada|remision=050010000101000123|origen_rips=I|num_factura=F0001|cod_ips=050010000101|cod_concepto=02|cantidad=1|valor_unitario=50000|valor_total_concepto=50000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01|verificacion=U"_qs,
         u"Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=CC|num_documento=1020304050|cod_eas=EPS001|tipo_usuario=1|primer_apellido=PEÑA|segundo_apellido=GÓMEZ|primer_nombre=ANA|segundo_nombre=|edad=30|tipo_edad=1|sexo=F|cod_departamento=05|cod_municipio=001|zona=U|tipo_afiliado=0|cod_ocupacion=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=TI|num_documento=1001234567|cod_eas=EPS001|tipo_usuario=1|primer_apellido=PEREZ|segundo_apellido=|primer_nombre=JUAN|segundo_nombre=|edad=10|tipo_edad=1|sexo=M|cod_departamento=05|cod_municipio=001|zona=U|tipo_afiliado=0|cod_ocupacion=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=CC|num_documento=71234567|cod_eas=EPS001|tipo_usuario=2|primer_apellido=LOPEZ|segundo_apellido=|primer_nombre=CARLOS|segundo_nombre=|edad=45|tipo_edad=1|sexo=M|cod_departamento=05|cod_municipio=001|zona=R|tipo_afiliado=0|cod_ocupacion=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=RC|num_documento=AB1234567|cod_eas=EPS001|tipo_usuario=1|primer_apellido=ROJAS|segundo_apellido=|primer_nombre=ANA|segundo_nombre=|edad=18|tipo_edad=1|sexo=F|cod_departamento=05|cod_municipio=001|zona=U|tipo_afiliado=0|cod_ocupacion=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=TI|num_documento=AB1234567|cod_eas=EPS001|tipo_usuario=1|primer_apellido=DIAZ|segundo_apellido=|primer_nombre=PEDRO|segundo_nombre=|edad=18|tipo_edad=1|sexo=M|cod_departamento=05|cod_municipio=001|zona=U|tipo_afiliado=0|cod_ocupacion=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=CE|num_documento=123456|cod_eas=EPS001|tipo_usuario=1|primer_apellido=SMITH|segundo_apellido=|primer_nombre=JOHN|segundo_nombre=|edad=18|tipo_edad=1|sexo=M|cod_departamento=05|cod_municipio=001|zona=U|tipo_afiliado=0|cod_ocupacion=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Consulta|remision=050010000101000123|origen_rips=I|cod_eas=NULL|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|fecha_consulta=2008-05-16|num_autorizacion=|cod_consulta=890201|finalidad_consulta=10|causa_externa=13|cod_dx_principal=J069|cod_dx_relacionado1=|cod_dx_relacionado2=|cod_dx_relacionado3=|tipo_dx_principal=1|valor_consulta=25000|valor_copago=0|neto_pagar=25000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Consulta|remision=050010000101000123|origen_rips=I|cod_eas=NULL|num_factura=F0002|cod_ips=050010000101|tipo_documento=CC|num_documento=71234567|fecha_consulta=2008-05-16|num_autorizacion=|cod_consulta=890201|finalidad_consulta=10|causa_externa=13|cod_dx_principal=J069|cod_dx_relacionado1=|cod_dx_relacionado2=|cod_dx_relacionado3=|tipo_dx_principal=1|valor_consulta=25000|valor_copago=0|neto_pagar=25000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Procedimiento|remision=050010000101000123|origen_rips=I|cod_eas=NULL|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|fecha_procedimiento=2008-05-15|num_autorizacion=|cod_procedimiento=902210|ambito_realizacion=1|finalidad_procedimiento=1|personal_atiende=0|cod_dx_principal=R509|cod_dx_relacionado=|complicacion=|forma_realiza_aq=0|valor_procedimiento=150000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|marca_origen_ap=IM|reservado_ap=NULL|fecha_factura=2008-05-01"_qs,
         u"Rips_Urgencia|remision=050010000101000123|origen_rips=I|cod_eas=NULL|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|fecha_ingreso=2008-05-15|hora_ingreso=08:30|num_autorizacion=|causa_externa=13|cod_dx_salida=R509|cod_dx_relacionado_s1=|cod_dx_relacionado_s2=|cod_dx_relacionado_s3=|destino_salida=1|estado_salida=1|causa_muerte_u=|fecha_salida_obs=2008-05-15|hora_salida_obs=10:00|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Hospitalizacion|remision=050010000101000123|origen_rips=I|cod_eas=NULL|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|via_ingreso=1|fecha_ingreso=2008-05-10|hora_ingreso=14:30|num_autorizacion=|causa_externa=13|cod_dx_ppal_in=J189|cod_dx_ppal_egreso=J189|cod_dx_relacionado_e1=|cod_dx_relacionado_e2=|cod_dx_relacionado_e3=|cod_dx_complicacion=|estado_salida=1|cod_dx_causa_muerte_u=|fecha_egreso=2008-05-11|hora_egreso=09:00|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Recien_Nacido|remision=050010000101000123|origen_rips=I|cod_eas=NULL|num_factura=F0001|cod_ips=050010000101|tipo_documento_madre=CC|num_documento_madre=1020304050|fecha_nacimiento=2008-05-14|hora_nacimiento=07:30|edad_gestacional=38|control_prenatal=1|sexo=F|peso=3200|cod_dx_rn=Z380|cod_dx_causa_muerte=|fecha_muerte_rn=NULL|hora_muerte_rn=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Medicamentos|remision=050010000101000123|origen_rips=I|cod_eas=NULL|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|edad=NULL|tipo_edad=NULL|num_autorizacion=|cod_medicamento=19812345|tipo_medicamento=1|nombre_generico=|forma_farmaceutica=|concentracion_med=|unidad_medida=|num_unidades=10|valor_unitario=500|valor_total=5000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         u"Rips_Otros_Servicios|remision=050010000101000123|origen_rips=I|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|num_autorizacion=|tipo_servicio=1|cod_servicio=S001|nombre_servicio=TRASLADO EN AMBULANCIA|cantidad=1|valor_unitario=50000|valor_total=50000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=2008-05-01"_qs,
         }},
        {"eas",
         "CT000457.txt",
         {
         u"Rips_Totales|remision=EPS001000457|cod_eas=EPS001|ano=2008|mes=5|total_consultas=100|total_proc_diagnosticos=0|total_proc_quirurgicos=0|total_proc_no_quirurgicos=0|total_pyp=0|total_estancia=0|total_honorarios=0|total_derechos_salas=0|total_materiales=0|total_banco_sangre=0|total_protesis_ortesis=0|total_medicamentos_pos=0|total_medicamentos_no_pos=0|total_traslado=0|cod_usuario=OPER1|aceptado=0|tipo_rips=G"_qs,
         u"Rips_Usuario|remision=EPS001000457|origen_rips=A|tipo_documento=CC|num_documento=1020304050|cod_eas=EPS001|tipo_usuario=1|primer_apellido=NULL|segundo_apellido=NULL|primer_nombre=NULL|segundo_nombre=NULL|edad=30|tipo_edad=1|sexo=F|cod_departamento=05|cod_municipio=001|zona=U|tipo_afiliado=1|cod_ocupacion=0|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=*"_qs,
         u"Rips_Usuario|remision=EPS001000457|origen_rips=A|tipo_documento=CC|num_documento=71234567|cod_eas=EPS001|tipo_usuario=2|primer_apellido=NULL|segundo_apellido=NULL|primer_nombre=NULL|segundo_nombre=NULL|edad=45|tipo_edad=1|sexo=M|cod_departamento=05|cod_municipio=001|zona=R|tipo_afiliado=NULL|cod_ocupacion=0|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=*"_qs,
         u"Rips_Consulta|remision=EPS001000457|origen_rips=A|cod_eas=EPS001|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|fecha_consulta=2008-05-16|num_autorizacion=NULL|cod_consulta=890201|finalidad_consulta=10|causa_externa=13|cod_dx_principal=J069|cod_dx_relacionado1=|cod_dx_relacionado2=|cod_dx_relacionado3=|tipo_dx_principal=1|valor_consulta=25000|valor_copago=0|neto_pagar=25000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=*"_qs,
         u"Rips_Procedimiento|remision=EPS001000457|origen_rips=A|cod_eas=EPS001|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|fecha_procedimiento=2008-05-15|num_autorizacion=NULL|cod_procedimiento=902210|ambito_realizacion=1|finalidad_procedimiento=1|personal_atiende=0|cod_dx_principal=R509|cod_dx_relacionado=|complicacion=|forma_realiza_aq=NULL|valor_procedimiento=150000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|marca_origen_ap=IM|reservado_ap=NULL|fecha_factura=*"_qs,
         u"Rips_Urgencia|remision=EPS001000457|origen_rips=A|cod_eas=EPS001|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|fecha_ingreso=2008-05-15|hora_ingreso=NULL|num_autorizacion=NULL|causa_externa=13|cod_dx_salida=R509|cod_dx_relacionado_s1=|cod_dx_relacionado_s2=|cod_dx_relacionado_s3=|destino_salida=1|estado_salida=1|causa_muerte_u=|fecha_salida_obs=2008-05-15|hora_salida_obs=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=*"_qs,
         u"Rips_Hospitalizacion|remision=EPS001000457|origen_rips=A|cod_eas=EPS001|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|via_ingreso=1|fecha_ingreso=2008-05-10|hora_ingreso=14:30|num_autorizacion=NULL|causa_externa=13|cod_dx_ppal_in=J189|cod_dx_ppal_egreso=J189|cod_dx_relacionado_e1=|cod_dx_relacionado_e2=|cod_dx_relacionado_e3=|cod_dx_complicacion=|estado_salida=1|cod_dx_causa_muerte_u=|fecha_egreso=2008-05-11|hora_egreso=09:00|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=*"_qs,
         u"Rips_Recien_Nacido|remision=EPS001000457|origen_rips=A|cod_eas=EPS001|num_factura=F0001|cod_ips=050010000101|tipo_documento_madre=CC|num_documento_madre=1020304050|fecha_nacimiento=2008-05-14|hora_nacimiento=07:30|edad_gestacional=38|control_prenatal=1|sexo=F|peso=3200|cod_dx_rn=Z380|cod_dx_causa_muerte=|fecha_muerte_rn=NULL|hora_muerte_rn=NULL|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=*"_qs,
         u"Rips_Medicamentos|remision=EPS001000457|origen_rips=A|cod_eas=EPS001|num_factura=F0001|cod_ips=050010000101|tipo_documento=CC|num_documento=1020304050|edad=30|tipo_edad=1|num_autorizacion=NULL|cod_medicamento=19812345|tipo_medicamento=1|nombre_generico=ACETAMINOFEN|forma_farmaceutica=TABLETA|concentracion_med=500MG|unidad_medida=MG|num_unidades=10|valor_unitario=500|valor_total=5000|cod_usuario=OPER1|aceptado=0|tipo_rips=G|fecha_factura=*"_qs,
         }},
    };
    // No general run is made here: the rows are held against literal values, which also catches a
    // mistake that both loads would share and a comparison would therefore not show.
    for (const auto &c : casos) {
        // The control file is listed once, so no row comes from a repeated load. The year stays at
        // the default 2008 and the bulk path at its default.
        const Aspectos a = correr(GetParam(), consolidada(QLatin1String(c.conjunto), {QLatin1String(c.control)}), prepararConjuntos);
        // The stored rows are given the "+fila: " prefix that diferencias puts on rows found only
        // in the variant, so that inesperadas can match them as it does in the test above.
        QStringList filas;
        for (const QString &f : a.value(QStringLiteral("fila")))
            filas << QStringLiteral("+fila: ") + f;
        // The expected rows get the same prefix here, which lets the table of cases hold bare
        // rows.
        QStringList esperadas;
        for (const QString &f : c.filas)
            esperadas << QStringLiteral("+fila: ") + f;
        // Keeps the stored rows that no expected row accounts for: an extra row, or one with a
        // wrong value in some column.
        const QStringList fuera = inesperadas(filas, esperadas);
        EXPECT_TRUE(fuera.isEmpty()) << c.conjunto << ":\n" << fuera.join(u'\n').toStdString();
        // The check above looks at stored rows only, so a row that was never stored would leave
        // nothing over. The count covers that: 18 rows for "ips" and 9 for "eas". If nothing at
        // all is stored, this is the check that fails.
        EXPECT_EQ(filas.size(), esperadas.size()) << c.conjunto;
    }
}

// Supplies the engines that GetParam() returns in both tests. A TEST_P suite runs no case until it
// is instantiated, so this line has to stay with the class and carry its exact name.
NORVANE_EN_AMBOS_MOTORES(Consolidada);

} // namespace
