/*
 * Drives AlmacenRegistros with accepted records and compares the outcome in four places: the
 * stored rows, the rejections collected in rechazos, the monitor's counters and the number of COPY
 * batches. A run follows one order: iniciarArchivo(), then iniciarRegistro(), AdicionaAceptados()
 * and terminarRegistro() for a line, and terminarArchivo(), after which rows held in a batch can
 * be counted on. The same expectations are applied to single-row and batched writing, and to both
 * database engines, so a faster path may not change what is stored or reported. The last test
 * needs no database and compares the column maps with the schema.
 */
#include "PruebaAlmacen.h"
#include "db/CopiaPostgres.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

#include "load/checks/ChequeoRegistro.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/ControlUnicidad.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

constexpr Estructura IPS = Estructura::IPS;
constexpr Estructura EAS = Estructura::EAS;

// Lowers the column names and leaves the values alone, to match the names filas() returns:
// "Cod_IPS=EPS001" becomes "cod_ips=EPS001". Every part needs an equals sign, since its position
// is used as a length, and no value may contain the bar that separates the parts.
QStringList enMinusculas(const QString &fila)
{
    QStringList l;
    for (const QString &c : fila.split(u'|')) {
        const qsizetype igual = c.indexOf(u'=');
        l << c.first(igual).toLower() + c.mid(igual);
    }
    return l;
}

// The system columns every detail row ends with.
const QString kCola = QStringLiteral("|Fecha_Sistema=*|Cod_Usuario=ADMIN|Aceptado=0|Tipo_RIPS=G|Fecha_Factura=01/03/2008");

// One input line and the row it must become. The layout matters as much as the type: an AF line
// goes to Rips_Servicios_Facturados in the provider layout and to Rips_Totales in the
// administrator one.
struct CasoFila
{
    TipoArchivo tipo;
    Estructura estructura;
    // The number of fields in the layout, handed to resultadoDe() apart from the line itself, so
    // that a line may be shorter or longer than it.
    int campos;
    QString linea;
    QString tabla;
    QString fila; // "Columna=valor|..." in the table's order
    // Fields replaced before storing, as pairs of a field number counted from 1 and the new value.
    // It is empty unless a case needs it; the provider medicine uses it to turn the code 12345
    // into 19812345.
    QList<QPair<int, QString>> reescritos = {};
};

// Adds nothing to its base; it exists because TEST_P takes the name of the suite from a fixture
// class, and the engine macro below is applied to that name.
class Almacen : public PruebaAlmacen
{
};

// One accepted line of every file type and layout, read back column by
// column, with and without the duplicate control.
TEST_P(Almacen, CadaTablaSeLeeColumnaPorColumna)
{
    const QString rem = u"Remision="_qs + kRemIps;
    // Besides the order of the columns, the rows fix the conversions: document 1020-304050 loses
    // its hyphen but the invoice's 0890123-4 keeps it, codes 89201 and 5432 are filled to 089201
    // and 005432, diagnosis 10 becomes 0010, hour 8:05 becomes 08:05, and an empty commission
    // becomes 0. An empty text field stays empty, while an empty date or hour, or a column the
    // layout does not have, becomes NULL.
    const QList<CasoFila> casos = {
        {TipoArchivo::AF, IPS, 17,
         u"050010000101,CLINICA X,NI,0890123-4,F0001,16/03/2008,01/03/2008,31/03/2008,EPS001,SALUD TOTAL,C-12,POS,,25000,,0,1500.50"_qs,
         u"Rips_Servicios_Facturados"_qs,
         rem + u"|Origen_Rips=I|Cod_IPS=050010000101|Nombre_IPS=CLINICA X|Tipo_Identificacion=NI"
               "|Num_Identificacion=0890123-4|Num_Factura=F0001|Fecha_Factura=16/03/2008|Fecha_Inicio=01/03/2008"
               "|Fecha_Final=31/03/2008|Cod_EAS=EPS001|Nombre_EAS=SALUD TOTAL|Num_Contrato=C-12|Plan_Beneficios=POS"
               "|Num_Poliza=|Copago=25000|Comision=0|Descuentos=0|Neto_Pagar_Contratante=1500.5|Fecha_Sistema=*"
               "|Cod_Usuario=ADMIN|Aceptado=0|Reservado_AF=0|Tipo_RIPS=G"_qs},
        {TipoArchivo::AF, EAS, 17, u"EPS001,2008,3,10,20,30,40,50,60,70,80,90,100,110,120,130,140.5"_qs,
         u"Rips_Totales"_qs,
         rem + u"|Cod_EAS=EPS001|Ano=2008|Mes=3|Total_Consultas=10|Total_Proc_Diagnosticos=20"
               "|Total_Proc_Quirurgicos=30|Total_Proc_No_Quirurgicos=40|Total_PyP=50|Total_Estancia=60"
               "|Total_Honorarios=70|Total_Derechos_Salas=80|Total_Materiales=90|Total_Banco_Sangre=100"
               "|Total_Protesis_Ortesis=110|Total_Medicamentos_POS=120|Total_Medicamentos_No_POS=130"
               "|Total_Traslado=140.5|Fecha_Sistema=*|Cod_Usuario=ADMIN|Aceptado=0|Tipo_RIPS=G"_qs},
        {TipoArchivo::AD, IPS, 6, u"F0001,050010000101,01,2,12500,25000"_qs, u"Rips_Descripcion_Agrupada"_qs,
         rem + u"|Origen_Rips=I|Num_Factura=F0001|Cod_IPS=050010000101|Cod_Concepto=01|Cantidad=2"
               "|Valor_Unitario=12500|Valor_Total_Concepto=25000"_qs + kCola + u"|Verificacion=N"_qs},
        {TipoArchivo::US, IPS, 14, u"CC,1020-304050,EPS001,1,O'NEILL,,JUAN,,30,1,M,05,001,U"_qs, u"Rips_Usuario"_qs,
         rem + u"|Origen_Rips=I|Tipo_Documento=CC|Num_Documento=1020304050|Cod_EAS=EPS001|Tipo_Usuario=1"
               "|Primer_Apellido=O'NEILL|Segundo_Apellido=|Primer_Nombre=JUAN|Segundo_Nombre=|Edad=30|Tipo_Edad=1"
               "|Sexo=M|Cod_Departamento=05|Cod_Municipio=001|Zona=U|Tipo_Afiliado=0|Cod_Ocupacion=NULL"_qs
             + kCola},
        {TipoArchivo::US, EAS, 12, u"E01,CC,123,1,1,,30,1,M,05,001,U"_qs, u"Rips_Usuario"_qs,
         rem + u"|Origen_Rips=A|Tipo_Documento=CC|Num_Documento=123|Cod_EAS=E01|Tipo_Usuario=1"
               "|Primer_Apellido=NULL|Segundo_Apellido=NULL|Primer_Nombre=NULL|Segundo_Nombre=NULL|Edad=30"
               "|Tipo_Edad=1|Sexo=M|Cod_Departamento=05|Cod_Municipio=001|Zona=U|Tipo_Afiliado=1|Cod_Ocupacion=0"_qs
             + kCola},
        {TipoArchivo::AC, IPS, 17, u"F0001,050010000101,CC,1020304050,16/03/2008,,89201,10,13,10,J069,,,1,25000,0,25000"_qs,
         u"Rips_Consulta"_qs,
         rem + u"|Origen_Rips=I|Cod_EAS=NULL|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Fecha_Consulta=16/03/2008|Num_Autorizacion=|Cod_Consulta=089201"
               "|Finalidad_Consulta=10|Causa_Externa=13|Cod_Dx_Principal=0010|Cod_Dx_Relacionado1=J069"
               "|Cod_Dx_Relacionado2=|Cod_Dx_Relacionado3=|Tipo_Dx_Principal=1|Valor_Consulta=25000|Valor_Copago=0"
               "|Neto_Pagar=25000"_qs + kCola},
        {TipoArchivo::AC, EAS, 17, u"EPS001,050010000101,F0001,CC,1020-304050,,890201,10,13,J069,,,,1,25000,0,25000"_qs,
         u"Rips_Consulta"_qs,
         rem + u"|Origen_Rips=A|Cod_EAS=EPS001|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Fecha_Consulta=NULL|Num_Autorizacion=NULL|Cod_Consulta=890201"
               "|Finalidad_Consulta=10|Causa_Externa=13|Cod_Dx_Principal=J069|Cod_Dx_Relacionado1="
               "|Cod_Dx_Relacionado2=|Cod_Dx_Relacionado3=|Tipo_Dx_Principal=1|Valor_Consulta=25000|Valor_Copago=0"
               "|Neto_Pagar=25000"_qs + kCola},
        {TipoArchivo::AP, IPS, 15, u"F0001,050010000101,CC,1020304050,16/03/2008,AUT1,902210,1,1,1,A09,,,1,80000"_qs,
         u"Rips_Procedimiento"_qs,
         rem + u"|Origen_Rips=I|Cod_EAS=NULL|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Fecha_Procedimiento=16/03/2008|Num_Autorizacion=AUT1"
               "|Cod_Procedimiento=902210|Ambito_Realizacion=1|Finalidad_Procedimiento=1|Personal_Atiende=1"
               "|Cod_Dx_Principal=A09|Cod_Dx_Relacionado=|Complicacion=|Forma_Realiza_AQ=1"
               "|Valor_Procedimiento=80000|Fecha_Sistema=*|Cod_Usuario=ADMIN|Aceptado=0|Tipo_RIPS=G"
               "|Marca_Origen_AP=IM|Reservado_AP=NULL|Fecha_Factura=01/03/2008"_qs},
        {TipoArchivo::AP, EAS, 14, u"EPS001,050010000101,F0001,CC,1020304050,,5432,2,1,1,A09,,,80000"_qs,
         u"Rips_Procedimiento"_qs,
         rem + u"|Origen_Rips=A|Cod_EAS=EPS001|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Fecha_Procedimiento=NULL|Num_Autorizacion=NULL"
               "|Cod_Procedimiento=005432|Ambito_Realizacion=2|Finalidad_Procedimiento=1|Personal_Atiende=1"
               "|Cod_Dx_Principal=A09|Cod_Dx_Relacionado=|Complicacion=|Forma_Realiza_AQ=NULL"
               "|Valor_Procedimiento=80000|Fecha_Sistema=*|Cod_Usuario=ADMIN|Aceptado=0|Tipo_RIPS=G"
               "|Marca_Origen_AP=IM|Reservado_AP=NULL|Fecha_Factura=01/03/2008"_qs},
        {TipoArchivo::AU, IPS, 17, u"F0001,050010000101,CC,1020304050,16/03/2008,14:35,,1,J069,,,,1,1,,,"_qs,
         u"Rips_Urgencia"_qs,
         rem + u"|Origen_Rips=I|Cod_EAS=NULL|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Fecha_Ingreso=16/03/2008|Hora_Ingreso=14:35|Num_Autorizacion="
               "|Causa_Externa=1|Cod_Dx_Salida=J069|Cod_Dx_Relacionado_S1=|Cod_Dx_Relacionado_S2="
               "|Cod_Dx_Relacionado_S3=|Destino_Salida=1|Estado_Salida=1|Causa_Muerte_U=|Fecha_Salida_Obs=NULL"
               "|Hora_Salida_Obs=NULL"_qs + kCola},
        {TipoArchivo::AU, EAS, 15, u"EPS001,050010000101,F0001,CC,1020304050,16/03/2008,-1,J069,,,,1,1,,17/03/2008"_qs,
         u"Rips_Urgencia"_qs,
         rem + u"|Origen_Rips=A|Cod_EAS=EPS001|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Fecha_Ingreso=16/03/2008|Hora_Ingreso=NULL|Num_Autorizacion=NULL"
               "|Causa_Externa=-1|Cod_Dx_Salida=J069|Cod_Dx_Relacionado_S1=|Cod_Dx_Relacionado_S2="
               "|Cod_Dx_Relacionado_S3=|Destino_Salida=1|Estado_Salida=1|Causa_Muerte_U="
               "|Fecha_Salida_Obs=17/03/2008|Hora_Salida_Obs=NULL"_qs + kCola},
        {TipoArchivo::AH, IPS, 19, u"F0001,050010000101,CC,1020304050,1,16/03/2008,8:05,AUT,13,J069,J069,,,,,1,,20/03/2008,"_qs,
         u"Rips_Hospitalizacion"_qs,
         rem + u"|Origen_Rips=I|Cod_EAS=NULL|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Via_Ingreso=1|Fecha_Ingreso=16/03/2008|Hora_Ingreso=08:05"
               "|Num_Autorizacion=AUT|Causa_Externa=13|Cod_Dx_Ppal_In=J069|Cod_Dx_Ppal_Egreso=J069"
               "|Cod_Dx_Relacionado_E1=|Cod_Dx_Relacionado_E2=|Cod_Dx_Relacionado_E3=|Cod_Dx_Complicacion="
               "|Estado_Salida=1|Cod_Dx_Causa_Muerte_U=|Fecha_Egreso=20/03/2008|Hora_Egreso=NULL"_qs + kCola},
        {TipoArchivo::AH, EAS, 19, u"EPS001,050010000101,F0001,CC,1020304050,2,,,13,J069,J069,,,,,1,,,"_qs,
         u"Rips_Hospitalizacion"_qs,
         rem + u"|Origen_Rips=A|Cod_EAS=EPS001|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Via_Ingreso=2|Fecha_Ingreso=NULL|Hora_Ingreso=NULL"
               "|Num_Autorizacion=NULL|Causa_Externa=13|Cod_Dx_Ppal_In=J069|Cod_Dx_Ppal_Egreso=J069"
               "|Cod_Dx_Relacionado_E1=|Cod_Dx_Relacionado_E2=|Cod_Dx_Relacionado_E3=|Cod_Dx_Complicacion="
               "|Estado_Salida=1|Cod_Dx_Causa_Muerte_U=|Fecha_Egreso=NULL|Hora_Egreso=NULL"_qs + kCola},
        {TipoArchivo::AN, IPS, 14, u"F0001,050010000101,CC,52000111,16/03/2008,06:10,38,1,M,3200,P219,,,"_qs,
         u"Rips_Recien_Nacido"_qs,
         rem + u"|Origen_Rips=I|Cod_EAS=NULL|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento_Madre=CC"
               "|Num_Documento_Madre=52000111|Fecha_Nacimiento=16/03/2008|Hora_Nacimiento=06:10"
               "|Edad_Gestacional=38|Control_Prenatal=1|Sexo=M|Peso=3200|Cod_Dx_RN=P219|Cod_Dx_Causa_Muerte="
               "|Fecha_Muerte_RN=NULL|Hora_Muerte_RN=NULL"_qs + kCola},
        {TipoArchivo::AN, EAS, 15, u"EPS001,050010000101,F0001,CC,52-000111,16/03/2008,6:10,38,1,F,3200,P219,,,"_qs,
         u"Rips_Recien_Nacido"_qs,
         rem + u"|Origen_Rips=A|Cod_EAS=EPS001|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento_Madre=CC"
               "|Num_Documento_Madre=52000111|Fecha_Nacimiento=16/03/2008|Hora_Nacimiento=06:10"
               "|Edad_Gestacional=38|Control_Prenatal=1|Sexo=F|Peso=3200|Cod_Dx_RN=P219|Cod_Dx_Causa_Muerte="
               "|Fecha_Muerte_RN=NULL|Hora_Muerte_RN=NULL"_qs + kCola},
        {TipoArchivo::AM, IPS, 14,
         u"F0001,050010000101,CC,1020304050,AUT9,12345,1,ACETAMINOFEN,TABLETA,500MG,MG,20,150,3000"_qs,
         u"Rips_Medicamentos"_qs,
         rem + u"|Origen_Rips=I|Cod_EAS=NULL|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Edad=NULL|Tipo_Edad=NULL|Num_Autorizacion=AUT9|Cod_Medicamento=19812345"
               "|Tipo_Medicamento=1|Nombre_Generico=ACETAMINOFEN|Forma_Farmaceutica=TABLETA"
               "|Concentracion_Med=500MG|Unidad_Medida=MG|Num_Unidades=20|Valor_Unitario=150|Valor_Total=3000"_qs
             + kCola,
         {{6, u"19812345"_qs}}},
        {TipoArchivo::AM, EAS, 16,
         u"EPS001,050010000101,F0001,CC,1020304050,30,1,ACETAMINOFEN,1,TABLETA,500MG,MG,20,150,3000,19812345"_qs,
         u"Rips_Medicamentos"_qs,
         rem + u"|Origen_Rips=A|Cod_EAS=EPS001|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Edad=30|Tipo_Edad=1|Num_Autorizacion=NULL|Cod_Medicamento=19812345"
               "|Tipo_Medicamento=1|Nombre_Generico=ACETAMINOFEN|Forma_Farmaceutica=TABLETA"
               "|Concentracion_Med=500MG|Unidad_Medida=MG|Num_Unidades=20|Valor_Unitario=150|Valor_Total=3000"_qs
             + kCola},
        {TipoArchivo::AT, IPS, 11, u"F0001,050010000101,CC,1020304050,AUT-77,1,S01,TRASLADO,2,5000,10000"_qs,
         u"Rips_Otros_Servicios"_qs,
         rem + u"|Origen_Rips=I|Num_Factura=F0001|Cod_IPS=050010000101|Tipo_Documento=CC"
               "|Num_Documento=1020304050|Num_Autorizacion=AUT-77|Tipo_Servicio=1|Cod_Servicio=S01"
               "|Nombre_Servicio=TRASLADO|Cantidad=2|Valor_Unitario=5000|Valor_Total=10000"_qs + kCola},
    };
    // Without the duplicate control the record goes twice in one file: a
    // batch, on PostgreSQL through COPY, that must store what one row does.
    const bool copia = GetParam() == prueba::MotorPrueba::PostgreSQL && CopiaPostgres::disponible();
    // Every case runs under both variants, so a conversion done differently on the single-row path
    // and on the batch path shows up as a different row.
    for (const CasoFila &c : casos)
        for (const LoadVariant &variante : {LoadVariant::General(), LoadVariant::SinControlDuplicados()}) {
            SCOPED_TRACE(c.linea.toStdString());
            SCOPED_TRACE(int(variante.clase));
            // Several cases share a table and filas() returns everything in it, so rows of the run
            // before would spoil the count.
            db().ejecutar(QStringLiteral("DELETE FROM ") + c.tabla);
            ResultadoRegistro r = resultadoDe(c.tipo, c.estructura, c.campos, c.linea);
            // Done before the record is handed over: the store must write the replaced value and
            // not the one in the line.
            for (const auto &[k, v] : c.reescritos)
                r.reescribir(k, v);
            const int veces = variante.clase == ClaseCarga::SinControlDuplicados ? 2 : 1;
            // The counter belongs to the class and keeps growing over the runs, so only the
            // difference between before and after says anything about this one.
            const qint64 copias = CopiaPostgres::lotesEnviados();
            AlmacenRegistros almacen(contexto(parametros(2), variante));
            almacen.iniciarArchivo();
            for (int i = 0; i < veces; ++i) {
                almacen.iniciarRegistro();
                // Insertado is also the answer for a row that is merely waiting in a batch; the
                // proof that it was stored comes after terminarArchivo().
                EXPECT_EQ(almacen.AdicionaAceptados(r), Almacenamiento::Insertado) << monitor.textoPasos().toStdString();
                almacen.terminarRegistro();
            }
            almacen.terminarArchivo();
            // Two rows fit in one batch and make one COPY; a file with a single row is expected to
            // do without it, also on PostgreSQL.
            EXPECT_EQ(CopiaPostgres::lotesEnviados() - copias, copia && veces > 1 ? 1 : 0);
            const QList<QStringList> f = filas(c.tabla);
            ASSERT_EQ(f.size(), veces);
            // Both copies must match the same text. The load time differs from run to run, so the
            // expected row has an asterisk there, which is also what filas() gives for that
            // column.
            for (const QStringList &fila : f)
                EXPECT_EQ(fila, enMinusculas(c.fila));
            EXPECT_TRUE(rechazos.filas.isEmpty());
        }
}

// A set whose invoices have not been read stores the server's date.
TEST_P(Almacen, SinFacturaLeidaLaFechaDeFacturaEsLaDelServidor)
{
    LoadContext &ctx = contexto();
    // The other rows get 01/03/2008 as their invoice date from the context. With the date cleared
    // there is none to take over, which is the state of a set whose invoice file was not read.
    ctx.FechaInicioAF.clear();
    AlmacenRegistros almacen(ctx);
    almacen.iniciarArchivo();
    almacen.AdicionaAceptados(resultadoDe(TipoArchivo::AD, IPS, 6, u"F0001,050010000101,01,2,12500,25000"_qs));
    almacen.terminarArchivo();
    // Asked of the database and not of the machine running the test, since the two clocks may be
    // in different time zones or disagree.
    const QDate hoy = db().FechaServidor()->date();
    // The engines hand dates back in different forms, so the dialect turns the raw value into a
    // QDate before the comparison.
    EXPECT_EQ(db().dialecto().leerFecha(db().escalar(u"SELECT Fecha_Factura FROM Rips_Descripcion_Agrupada"_qs)),
              hoy);
}

// What a line of the wrong shape, or a value the column cannot take, gives:
// the writer's message and one more rejected record, whatever the file.
TEST_P(Almacen, LineaQueNoCabeEnLaTabla)
{
    // The number of rejected records is kept apart from the message, so that a refusal which is
    // reported but not counted, or counted twice, fails too.
    struct Caso
    {
        TipoArchivo tipo;
        Estructura estructura;
        int campos;
        QString linea;
        Almacenamiento esperado;
        QString mensaje;
        qint64 rechazados;
    };
    // This text does not only mean surplus fields: the affiliate type X and the hour 25:10 below
    // are refused with it as well, although their lines have the right length.
    const QString excede = kMsgCamposExcede;
    // The tolerance is one field and holds for the provider layout: an AP line of 15 fields passes
    // with 16, and fails with 17 even though the sixteenth is empty. The administrator's AP, with
    // 14, already fails at 15. Empty fields count too: the AU line has 19 against 17 and nothing
    // in its last five.
    const QList<Caso> casos = {
        // The provider layout skips the field after its last (the remission of a consolidated set).
        {TipoArchivo::AP, IPS, 15, u"F1,IPS1,CC,1,16/03/2008,,902210,1,1,1,A09,,,1,80000,"_qs,
         Almacenamiento::Insertado, {}, 0},
        {TipoArchivo::AP, IPS, 15, u"F1,IPS1,CC,1,16/03/2008,,902210,1,1,1,A09,,,1,80000,,X"_qs,
         Almacenamiento::Rechazado, excede, 1},
        {TipoArchivo::AP, EAS, 14, u"E1,IPS1,F1,CC,1,,902210,1,1,1,A09,,,80000,X"_qs, Almacenamiento::Rechazado,
         excede, 1},
        {TipoArchivo::AU, IPS, 17, u"F1,IPS1,CC,1,16/03/2008,14:35,,1,J069,,,,1,1,,,,,"_qs,
         Almacenamiento::Rechazado, excede, 1},
        {TipoArchivo::AT, IPS, 11, u"F1,IPS1,CC,1,A,1,S01,X,2,5000,10000,,X"_qs, Almacenamiento::Rechazado,
         kMsgCamposExcedeAT, 1},
        // Fewer values than the table takes.
        {TipoArchivo::AC, IPS, 17, u"F1,IPS1,CC,1,16/03/2008"_qs, Almacenamiento::Rechazado, kMsgCamposMenor, 1},
        {TipoArchivo::AH, IPS, 19, u"F1,IPS1,CC,1,1"_qs, Almacenamiento::Rechazado, kMsgCamposMenor, 1},
        // An administrator medicine without its code (field 16): its total is no code.
        {TipoArchivo::AM, EAS, 16, u"E1,IPS1,F1,CC,1,30,1,ACETAMINOFEN,1,TABLETA,500MG,MG,20,150,3000"_qs,
         Almacenamiento::Rechazado, kMsgCamposMenor, 1},
        // An administrator affiliate type that is no number.
        {TipoArchivo::US, EAS, 12, u"E01,CC,123,2,X,,30,1,M,05,001,U"_qs, Almacenamiento::Rechazado, excede, 1},
        // An hour that is none.
        {TipoArchivo::AN, IPS, 14, u"F1,IPS1,CC,1,16/03/2008,25:10,38,1,M,3200,P219,,,"_qs,
         Almacenamiento::Rechazado, excede, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linea.toStdString());
        // Rejections and counters would otherwise add up over the cases, and the expected values
        // are for one line alone.
        rechazos.filas.clear();
        monitor.reiniciarContadores();
        const ResultadoRegistro r = resultadoDe(c.tipo, c.estructura, c.campos, c.linea);
        // unRegistro() hands back what the callback returned, so the store's own answer is
        // compared here and its side effects on the lines that follow.
        EXPECT_EQ(unRegistro(contexto(), [&](AlmacenRegistros &a) { return a.AdicionaAceptados(r); }), c.esperado);
        EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), c.rechazados);
        // An empty message marks the case that must be stored, for which no rejection may exist at
        // all.
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(rechazos.filas.isEmpty());
        } else {
            // Stops the test when the list is empty or too long, because the lines that follow
            // read its first element.
            ASSERT_EQ(rechazos.filas.size(), 1);
            EXPECT_EQ(rechazos.filas.at(0).mensaje, c.mensaje);
            EXPECT_EQ(rechazos.filas.at(0).tipo, c.tipo);
        }
    }
}

// Without the duplicate control, and in a validation (whose control never
// looks), only a key of the table stops a second copy: an invoice or a
// totals row whose key the table holds is refused once, with its own
// message, and counted once, record by record and in batches alike.
TEST_P(Almacen, ClaveDeLaTablaDetieneLaSegundaCopia)
{
    // The key is made here, over provider and invoice number; with neither a key nor a working
    // duplicate control, all three copies of the line would be stored.
    db().ejecutar(u"CREATE UNIQUE INDEX UX_Prueba_Factura ON Rips_Servicios_Facturados (Cod_IPS, Num_Factura)"_qs);
    // For the totals the key is administrator, year and month, the first three fields of the line:
    // EPS001, 2008 and 3.
    db().ejecutar(u"CREATE UNIQUE INDEX UX_Prueba_Totales ON Rips_Totales (Cod_EAS, Ano, Mes)"_qs);
    // Both lines are sent as type AF; the layout alone decides the table, and with it which of the
    // two messages is expected.
    const struct
    {
        Estructura estructura;
        QString linea;
        QString tabla;
        QString mensaje;
    } casos[] = {
        {IPS, u"050010000101,CLINICA X,NI,890123,F0001,16/03/2008,01/03/2008,31/03/2008,EPS001,SALUD,,,,0,0,0,100"_qs,
         u"Rips_Servicios_Facturados"_qs, kMsgFacturaImportada},
        {EAS, u"EPS001,2008,3,10,20,30,40,50,60,70,80,90,100,110,120,130,140"_qs, u"Rips_Totales"_qs,
         kMsgTotalesImportados},
    };
    // Two ways of having no effective duplicate control: the variant that leaves it out, and a
    // validation run with its records marked V.
    const struct
    {
        ParametrosCarga parametros;
        LoadVariant variante;
    } cargas[] = {{parametros(2), LoadVariant::SinControlDuplicados()},
                  {parametros(0, u"V"_qs), LoadVariant::SoloValidar()}};
    for (const auto &carga : cargas)
        for (const bool porLotes : {false, true})
            for (const auto &c : casos) {
                SCOPED_TRACE(c.linea.toStdString());
                SCOPED_TRACE(porLotes ? "por lotes" : "registro por registro");
                SCOPED_TRACE(carga.parametros.TipoRipsCargue.toStdString());
                // The key would refuse even the first copy if the row of the run before were still
                // there.
                db().ejecutar(QStringLiteral("DELETE FROM ") + c.tabla);
                rechazos.filas.clear();
                monitor.reiniciarContadores();
                LoadContext &ctx = contexto(carga.parametros, carga.variante);
                // The second argument chooses the writing path: false sends each row by itself,
                // true lets the store collect them.
                AlmacenRegistros almacen(ctx, porLotes);
                almacen.iniciarArchivo();
                for (int i = 1; i <= 3; ++i) {
                    almacen.iniciarRegistro();
                    // The answer is not looked at, because in a batch the key's refusal may only
                    // be known when the batch is written. The last argument is the line number,
                    // which the rejections must carry.
                    almacen.AdicionaAceptados(resultadoDe(TipoArchivo::AF, c.estructura, 17, c.linea, kRemIps, i));
                    almacen.terminarRegistro();
                }
                almacen.terminarArchivo();
                EXPECT_EQ(contar(c.tabla), 1);
                ASSERT_EQ(rechazos.filas.size(), 2);
                for (int i = 0; i < 2; ++i) {
                    EXPECT_EQ(rechazos.filas.at(i).mensaje, c.mensaje);
                    EXPECT_EQ(rechazos.filas.at(i).numLinea, i + 2);
                }
                // 1 + 2 makes the three lines read. A refused row first counted as inserted when
                // it joined the batch would have to be taken back, or the sum would be too high.
                EXPECT_EQ(monitor.contador(MonitorProceso::Insertados), 1);
                EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 2);
            }
}

// A refused insert loses nothing else of the file and is reported in line
// order, record by record and in batches alike.
TEST_P(Almacen, UnaInsercionRechazadaNoPierdeLasDemas)
{
    // The database refuses a second procedure of the same invoice.
    db().ejecutar(u"CREATE UNIQUE INDEX UX_Prueba_Factura ON Rips_Procedimiento (Num_Factura)"_qs);
    // The four lines mix two kinds of refusal: the second repeats invoice F1 and is stopped by the
    // index, the third has five fields and is stopped before it gets to the database. The values
    // 100, 200 and 400 tell afterwards which rows stayed.
    const QStringList lineas = {u"F1,IPS1,CC,1,16/03/2008,,902210,1,1,1,A09,,,1,100"_qs,
                                u"F1,IPS1,CC,2,16/03/2008,,902210,1,1,1,A09,,,1,200"_qs,
                                u"F2,IPS1,CC,3,16/03/2008"_qs,
                                u"F3,IPS1,CC,4,16/03/2008,,902210,1,1,1,A09,,,1,400"_qs};
    for (const bool porLotes : {false, true}) {
        SCOPED_TRACE(porLotes ? "por lotes" : "registro por registro");
        db().ejecutar(u"DELETE FROM Rips_Procedimiento"_qs);
        rechazos.filas.clear();
        monitor.reiniciarContadores();
        LoadContext &ctx = contexto();
        AlmacenRegistros almacen(ctx, porLotes);
        const qint64 copias = CopiaPostgres::lotesEnviados();
        almacen.iniciarArchivo();
        QList<Almacenamiento> destinos;
        for (int i = 0; i < lineas.size(); ++i) {
            almacen.iniciarRegistro();
            destinos << almacen.AdicionaAceptados(resultadoDe(TipoArchivo::AP, IPS, 15, lineas[i], kRemIps, i + 1));
            almacen.terminarRegistro();
        }
        almacen.terminarArchivo();
        // The store is asked, not the loop variable, because it may not batch even when told to.
        // In a batch the second line's answer is given before the database has refused the row, so
        // the answers are compared only without one.
        if (!almacen.porLotes())
            EXPECT_EQ(destinos, (QList<Almacenamiento>{Almacenamiento::Insertado, Almacenamiento::Rechazado,
                                                       Almacenamiento::Rechazado, Almacenamiento::Insertado}));
        // 100 + 400: the first F1 and F3. Had the second F1 been kept in place of the first, the
        // sum would be 600.
        EXPECT_EQ(db().escalar(u"SELECT SUM(Valor_Procedimiento) FROM Rips_Procedimiento"_qs).toDouble(), 500.0);
        ASSERT_EQ(rechazos.filas.size(), 2);
        // The two refusals are found at different moments in a batch, the short line first, but
        // they must be reported as 2 and then 3. A procedure stopped by an index gets the general
        // storage message, unlike an invoice or a totals row.
        EXPECT_EQ(rechazos.filas.at(0).mensaje, kMsgErrorAlmacen);
        EXPECT_EQ(rechazos.filas.at(0).numLinea, 2);
        EXPECT_EQ(rechazos.filas.at(1).mensaje, kMsgCamposMenor);
        EXPECT_EQ(rechazos.filas.at(1).numLinea, 3);
        EXPECT_EQ(monitor.contador(MonitorProceso::Insertados), 2);
        EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 2);
        // The rejection carries a fixed text, and the step log must also have an error line for
        // the failure in the database.
        EXPECT_TRUE(monitor.textoPasos().contains(u"      Error En Proceso: "_qs));
        // On PostgreSQL the batch went through COPY and was refused there.
        const bool copia = porLotes && GetParam() == prueba::MotorPrueba::PostgreSQL && CopiaPostgres::disponible();
        EXPECT_EQ(CopiaPostgres::lotesEnviados() - copias, copia ? 1 : 0);
    }
}

// A full batch is stored by the server while the next lines are read (on
// PostgreSQL): a row it refuses loses only itself and its rejection comes in
// line order, before those of the lines read since; the next statement on
// the connection, here a count prepared before as the checks' are, finds
// the batch stored and the refusal reported.
TEST_P(Almacen, LoteEnVueloRechazadoPierdeSoloSuFila)
{
    // The index covers just the rows whose invoice is DOBLE, so exactly one row of the file can
    // break it and the place of the failure is known.
    db().ejecutar(u"CREATE UNIQUE INDEX UX_Prueba_Doble ON Rips_Procedimiento (Num_Factura) "
                  "WHERE Num_Factura = 'DOBLE'"_qs);
    SqlQuery cuenta(db(), u"SELECT COUNT(*) FROM Rips_Procedimiento WHERE Remision = ?"_qs);
    LoadContext &ctx = contexto();
    AlmacenRegistros almacen(ctx);
    // Counts the batches sent without waiting for the server's answer. Like the other counter it
    // is read before and after.
    const qint64 sinEspera = CopiaPostgres::lotesSinEspera();
    almacen.iniciarArchivo();
    // Short lines at 700 and 2050, the refused second DOBLE at 1500; the
    // 2000th row (line 2001) fills the first batch.
    for (int i = 1; i <= 2100; ++i) {
        const QString factura = i == 1000 || i == 1500 ? u"DOBLE"_qs : u"F"_qs + QString::number(i);
        const QString linea = i == 700 || i == 2050
                                  ? factura + u",IPS1,CC,1,16/03/2008"_qs
                                  : factura + u",IPS1,CC,1,16/03/2008,,902210,1,1,1,A09,,,1,100"_qs;
        almacen.iniciarRegistro();
        almacen.AdicionaAceptados(resultadoDe(TipoArchivo::AP, IPS, 15, linea, kRemIps, i));
        almacen.terminarRegistro();
        if (i == 2001) {
            cuenta.bind(kRemIps).exec();
            EXPECT_TRUE(cuenta.next());
            // 2000 rows less the refused second DOBLE. A lower number would mean that the query
            // ran ahead of the batch or that good rows were lost with the bad one.
            EXPECT_EQ(cuenta.value(0).toInt(), 1999);
            // Ends the query before the load goes on, since both use the same connection.
            cuenta.terminar();
            QList<qint64> lineas;
            for (const auto &f : rechazos.filas)
                lineas << f.numLinea;
            // The refusal of 1500 must already be here, though no line after 2001 has been read
            // and the file is still open.
            EXPECT_EQ(lineas, (QList<qint64>{700, 1500}));
        }
    }
    almacen.terminarArchivo();
    EXPECT_EQ(contar(u"Rips_Procedimiento"_qs), 2097);
    EXPECT_EQ(db().escalar(u"SELECT COUNT(*) FROM Rips_Procedimiento WHERE Num_Factura = 'DOBLE'"_qs).toInt(), 1);
    QList<QPair<qint64, QString>> vistos;
    for (const auto &f : rechazos.filas)
        vistos << qMakePair(f.numLinea, f.mensaje);
    EXPECT_EQ(vistos, (QList<QPair<qint64, QString>>{
                          {700, kMsgCamposMenor}, {1500, kMsgErrorAlmacen}, {2050, kMsgCamposMenor}}));
    EXPECT_EQ(monitor.contador(MonitorProceso::Insertados), 2097);
    EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 3);
    const bool enVuelo = GetParam() == prueba::MotorPrueba::PostgreSQL && CopiaPostgres::disponible();
    // One batch only was filled. The 98 rows left at the end are written by terminarArchivo(),
    // which has to wait for their result and so does not add to this counter.
    EXPECT_EQ(CopiaPostgres::lotesSinEspera() - sinEspera, enVuelo ? 1 : 0);
}

// A run of the validate-only kind stores invoices and users marked V and
// only counts the detail records.
TEST_P(Almacen, ValidacionSoloCuentaElDetalle)
{
    LoadContext &ctx = contexto(parametros(0, u"V"_qs), LoadVariant::SoloValidar());
    AlmacenRegistros almacen(ctx);
    almacen.iniciarArchivo();
    const QString us = u"CC,1,EPS001,1,A,,B,,30,1,M,05,001,U"_qs;
    EXPECT_EQ(almacen.AdicionaAceptados(resultadoDe(TipoArchivo::US, IPS, 14, us)), Almacenamiento::Insertado);
    // The same user again is stored a second time: in a validation the duplicate control does not
    // look, and this table has no key here to stop it.
    EXPECT_EQ(almacen.AdicionaAceptados(resultadoDe(TipoArchivo::US, IPS, 14, us)), Almacenamiento::Insertado);
    // Contado instead of Insertado tells the caller that the record was good but has no row.
    EXPECT_EQ(almacen.AdicionaAceptados(resultadoDe(
                  TipoArchivo::AC, IPS, 17, u"F1,IPS1,CC,1,16/03/2008,,890201,10,13,J069,,,,1,1,0,1"_qs)),
              Almacenamiento::Contado);
    almacen.terminarArchivo();
    EXPECT_EQ(contar(u"Rips_Consulta"_qs), 0);
    EXPECT_EQ(db().escalar(u"SELECT COUNT(*) FROM Rips_Usuario WHERE Tipo_RIPS = 'V'"_qs).toInt(), 2);
    // Two users stored and one consultation merely counted: the counter follows the accepted
    // records and not the rows in the tables.
    EXPECT_EQ(monitor.contador(MonitorProceso::Insertados), 3);
    EXPECT_TRUE(rechazos.filas.isEmpty());
}

// Copies stored by a load beside the ones stored before: every copy of each
// invoice carries the flag of the rule of copies (the latest load time,
// then the higher remission number, then the higher value; 3 the current
// one of several, 0 one alone, 2 a replaced one in the current one's
// remission, 1 the others), whichever way the new copy compares, also
// against a copy the same file stored a batch before (F11 ties with it on
// every key but the row). On PostgreSQL the file goes through the bulk
// copy.
TEST_P(Almacen, CadaCopiaCargadaQuedaConLaMarcaDeLaRegla)
{
    // A copy that is in the table before the load starts.
    struct Guardada
    {
        const char *remision; // the digits after the provider's code
        // In whole days, so that a copy is clearly older or newer than the load however long the
        // test takes: -1 is replaced by the new copy, 1 stays ahead of it.
        int dias;             // its load time against now
        int neto;
    };
    // In F10 the stored 000500 copy is a day ahead and stays current with 3; the new one is in the
    // same remission and gets 2; the 000100 copy, in another remission, gets 1. In F08 the file
    // brings 100 and 90 in one remission, and the higher value wins. F11 and F12 have no stored
    // copies: their second ones come later in the same file.
    const struct
    {
        const char *factura;
        QList<Guardada> guardadas;
        QList<int> nuevas; // the values of the file's copies, remission 000500
        QStringList marcas; // "remission value flag" of every copy
    } casos[] = {
        {"F01", {}, {100}, {u"000500 100 0"_qs}},
        {"F02", {{"000100", -1, 50}}, {100}, {u"000100 50 1"_qs, u"000500 100 3"_qs}},
        {"F03", {{"000100", 1, 50}}, {100}, {u"000100 50 3"_qs, u"000500 100 1"_qs}},
        {"F04", {{"000500", 1, 50}}, {100}, {u"000500 50 3"_qs, u"000500 100 2"_qs}},
        {"F05", {{"000500", -1, 50}}, {100}, {u"000500 50 2"_qs, u"000500 100 3"_qs}},
        {"F06", {{"000100", -2, 50}, {"000200", -1, 60}}, {100},
         {u"000100 50 1"_qs, u"000200 60 1"_qs, u"000500 100 3"_qs}},
        {"F07", {{"000100", 1, 50}, {"000200", 2, 60}}, {100},
         {u"000100 50 1"_qs, u"000200 60 3"_qs, u"000500 100 1"_qs}},
        {"F08", {{"000100", -1, 50}}, {100, 90}, {u"000100 50 1"_qs, u"000500 90 2"_qs, u"000500 100 3"_qs}},
        {"F09", {{"000200", -1, 60}, {"000200", -1, 50}}, {100},
         {u"000200 50 1"_qs, u"000200 60 1"_qs, u"000500 100 3"_qs}},
        {"F10", {{"000100", -1, 40}, {"000500", 1, 60}}, {100},
         {u"000100 40 1"_qs, u"000500 60 3"_qs, u"000500 100 2"_qs}},
        {"F13", {{"000500", -2, 40}, {"000100", -1, 50}}, {100},
         {u"000100 50 1"_qs, u"000500 40 2"_qs, u"000500 100 3"_qs}},
        {"F11", {}, {100}, {u"000500 100 2"_qs, u"000500 100 3"_qs}},
        {"F12", {}, {100}, {u"000500 100 2"_qs, u"000500 150 3"_qs}},
    };
    // After a batch's worth of other invoices, the second copies.
    QList<std::pair<QString, int>> despues;
    // The 14 first copies and these 2000 invoices make more than one batch, so the second F11 and
    // F12 are written in the next one and meet their first copies already in the table. Nothing
    // else shares the numbers R0000 to R1999.
    for (int i = 0; i < 2000; ++i)
        despues.append({QStringLiteral("R%1").arg(i, 4, 10, QChar(u'0')), 10});
    despues.append({QStringLiteral("F11"), 100});
    despues.append({QStringLiteral("F12"), 150});
    const QString ips = QStringLiteral("050010000101");
    const QDateTime ahora = QDateTime::currentDateTime();
    // The flag column is not named in the insert, so the marks compared at the end come from the
    // schema and the load, not from values set by the test.
    for (const auto &c : casos)
        for (const Guardada &g : c.guardadas)
            db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, "
                                         "Fecha_Sistema, Neto_Pagar_Contratante, Copago, Tipo_RIPS) VALUES (?, ?, ?, "
                                         "?, ?, 0, 'G')"),
                          {QVariant(ips + QLatin1String(g.remision)), ips, QString::fromLatin1(c.factura),
                           db().dialecto().valorFechaHora(ahora.addDays(g.dias)), g.neto});
    const qint64 copias = CopiaPostgres::lotesEnviados();
    AlmacenRegistros almacen(contexto(parametros(2), LoadVariant::SinControlDuplicados()));
    almacen.iniciarArchivo();
    int linea = 0;
    // Line numbers run on over both groups of calls, as in one file, and the remission is the same
    // for every new copy, so two new copies of an invoice differ at most in value and row.
    const auto guardar = [&](const QString &factura, int neto) {
        almacen.iniciarRegistro();
        EXPECT_EQ(almacen.AdicionaAceptados(resultadoDe(
                      TipoArchivo::AF, IPS, 17,
                      ips + QStringLiteral(",CLINICA X,NI,0890123-4,%1,16/03/2008,01/03/2008,31/03/2008,EPS001,"
                                           "SALUD TOTAL,,,,0,0,0,%2")
                                .arg(factura)
                                .arg(neto),
                      ips + QStringLiteral("000500"), ++linea)),
                  Almacenamiento::Insertado);
        almacen.terminarRegistro();
    };
    // These go first: the order puts the first F11 and F12 at the start of the file and their
    // second copies after the other invoices.
    for (const auto &c : casos)
        for (const int neto : c.nuevas)
            guardar(QLatin1String(c.factura), neto);
    for (const auto &[factura, neto] : despues)
        guardar(factura, neto);
    almacen.terminarArchivo();
    // 14 + 2000 + 2 = 2016 rows: a batch of 2000 and one of 16.
    if (GetParam() == prueba::MotorPrueba::PostgreSQL && CopiaPostgres::disponible())
        EXPECT_EQ(CopiaPostgres::lotesEnviados() - copias, 2);
    // Invoices with a single copy must keep 0 even though they were marked in the same batches as
    // the others. Comparing the numbers as text works because they are filled with zeros to four
    // digits.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Num_Factura >= "
                                          "'R0000' AND Num_Factura <= 'R1999' AND Copia_Reemplazada <> 0"))
                  .toLongLong(),
              0);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.factura);
        SqlQuery q(db(), QStringLiteral("SELECT Remision, Neto_Pagar_Contratante, Copia_Reemplazada FROM "
                                        "Rips_Servicios_Facturados WHERE Num_Factura = ? ORDER BY Remision, "
                                        "Neto_Pagar_Contratante"));
        q.bind(QLatin1String(c.factura));
        q.exec();
        QStringList marcas;
        // Cutting off the twelve digits of the provider's code leaves the last six of the
        // remission: 050010000101000500 with value 100 and flag 3 reads "000500 100 3".
        while (q.next())
            marcas << q.value(0).toString().mid(ips.size()) + u' ' + QString::number(q.value(1).toInt()) + u' ' +
                          q.value(2).toString();
        QStringList esperadas = c.marcas;
        // The query orders the values as numbers and the expected lists are written by hand;
        // sorted as text, both sides agree. For F04 the query gives 50 before 100, while text
        // order puts "000500 100 2" before "000500 50 3".
        marcas.sort();
        esperadas.sort();
        EXPECT_EQ(marcas, esperadas);
    }
}

// An invoices file stores its copies without the insert triggers, which
// leave them to the file's own marking: no other session sees the triggers
// missing while the file is open, the schema is as it was once the file is
// committed or rolled back, and an SQL tool's insert after it is marked.
TEST_P(Almacen, ArchivoDeFacturasDejaLosDisparadoresComoEstaban)
{
    // The schema is read from sqlite_master, which other engines do not have.
    if (GetParam() != prueba::MotorPrueba::SQLite)
        GTEST_SKIP() << "solo SQLite guarda las copias de un archivo sin sus disparadores";
    // Takes name and definition of every object in the schema, triggers among them, so a trigger
    // that is missing or was created again with another text changes the list.
    const auto esquema = [](const Database &b) {
        QStringList l;
        SqlQuery q(b, QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
        q.exec();
        while (q.next())
            l << q.value(0).toString() + u' ' + q.value(1).toString();
        return l;
    };
    const QStringList antes = esquema(db());
    // A second connection to the same database. It sees what is committed, while the loading
    // connection also sees its own open changes, so both views have to be checked.
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const QString ips = QStringLiteral("050010000101");
    const QString marcas = QStringLiteral("SELECT CAST(Neto_Pagar_Contratante AS INTEGER) || ' ' || Copia_Reemplazada FROM "
                                          "Rips_Servicios_Facturados WHERE Num_Factura = ? ORDER BY "
                                          "Neto_Pagar_Contratante");
    // Reads the copies of one invoice by rising value, each as its value and flag: "100 1".
    const auto leer = [&](const QString &factura) {
        QStringList l;
        SqlQuery q(db(), marcas);
        q.bind(factura).exec();
        while (q.next())
            l << q.value(0).toString();
        return l;
    };
    // The two ways a file can end. Each uses an invoice number of its own, so the rows left by the
    // first run play no part in the flags of the second.
    for (const bool confirmado : {true, false}) {
        SCOPED_TRACE(confirmado ? "confirmado" : "deshecho");
        const QString factura = confirmado ? QStringLiteral("G01") : QStringLiteral("G02");
        AlmacenRegistros almacen(contexto(parametros(2), LoadVariant::SinControlDuplicados()));
        almacen.iniciarArchivo(true);
        almacen.iniciarRegistro();
        EXPECT_EQ(almacen.AdicionaAceptados(resultadoDe(
                      TipoArchivo::AF, IPS, 17,
                      ips + QStringLiteral(",CLINICA X,NI,0890123-4,%1,16/03/2008,01/03/2008,31/03/2008,EPS001,"
                                           "SALUD TOTAL,,,,0,0,0,100")
                                .arg(factura),
                      ips + QStringLiteral("000500"), 1)),
                  Almacenamiento::Insertado);
        almacen.terminarRegistro();
        // Forces the waiting row into the database while the file is still open; otherwise the
        // look from the other connection could come before anything had been written.
        almacen.escribirPendientes();
        // Must hold in the middle of the file, before it is known whether it will be committed or
        // rolled back.
        EXPECT_EQ(esquema(*otra.db), antes);
        if (confirmado)
            almacen.terminarArchivo();
        else
            almacen.abandonarArchivo();
        // Now the loading connection itself is asked: after either ending its schema must be the
        // one read at the start, text included.
        EXPECT_EQ(esquema(db()), antes);
        // A later copy written from an SQL tool replaces the file's one.
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, "
                                     "Fecha_Sistema, Neto_Pagar_Contratante, Copago, Tipo_RIPS) VALUES (?, ?, ?, ?, "
                                     "200, 0, 'G')"),
                      {QVariant(ips + QStringLiteral("000600")), ips, factura,
                       db().dialecto().valorFechaHora(QDateTime::currentDateTime().addDays(1))});
        // After a commit there are two copies: the tool's is a day newer and gets 3, the file's is
        // in another remission and gets 1. After a rollback the tool's copy is alone and gets 0,
        // which also shows that the file's row is gone.
        EXPECT_EQ(leer(factura), confirmado ? QStringList({u"100 1"_qs, u"200 3"_qs}) : QStringList({u"200 0"_qs}));
    }
}

// Gives the TEST_P cases above their engines; without an instantiation googletest has no parameter
// to run them with. The TEST below is not part of it and runs once.
NORVANE_EN_AMBOS_MOTORES(Almacen);

// Every map writes every column of its table, in the table's order.
TEST(MapasDeColumnas, SiguenElOrdenDeLasTablas)
{
    // Keyed by table name, because a table can have more than one map, one for each layout that
    // feeds it, and all are compared with the same list.
    QHash<QString, QStringList> tablas;
    for (const Tabla &t : esquema::tablasRips())
        tablas.insert(t.nombre(), t.nombresColumnas());
    for (const MapaTabla &m : todosLosMapas()) {
        QStringList columnas;
        for (const ColumnaMapa &c : m.columnas)
            columnas << QString::fromLatin1(c.columna);
        // A map whose table is not in the schema gets an empty list here and fails the comparison,
        // so a mistyped name is noticed too.
        QStringList esperadas = tablas.value(QString::fromLatin1(m.tabla));
        // The copy's flag, added to the invoices after the table was made.
        if (qstrcmp(m.tabla, "Rips_Servicios_Facturados") == 0)
            esperadas << u"Copia_Reemplazada"_qs;
        // Comparing the lists as wholes covers a missing column, an extra one and two that changed
        // places.
        EXPECT_EQ(columnas, esperadas) << m.tabla;
        // The field number means something only for columns filled from the line; those filled
        // from another source are left out of the check.
        for (const ColumnaMapa &c : m.columnas)
            if (c.fuente == Fuente::Campo) {
                // A number above the layout's count would ask for a field that a line of the right
                // length does not have.
                EXPECT_LE(c.campo, m.campos) << m.tabla << " " << c.columna;
            }
    }
}

} // namespace
