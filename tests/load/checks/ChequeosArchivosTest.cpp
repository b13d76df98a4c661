// The record checks of the users, procedures, emergencies, new-borns and
// other-services files in both layouts, line by line over the fixture sets
// of tests/fixtures/checks, with the code tables, users and invoices of
// the database on each engine.

#include "BaseChequeos.h"

#include "load/checks/Chequeos.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The provider and the person that the stored rows, the fixture lines and the expected keys have
// in common. The number is written without dashes because keys and values are compared after
// cleaning.
const QString kIps = QStringLiteral("050010000101");
const QString kPersona = QStringLiteral("1020304050");

// A line of a fixture and the messages its check gives (none: accepted).
struct Caso
{
    // Counts from 1, as the rejection rows do; the tests subtract 1 to index the list of lines.
    int linea;
    // Compared as whole texts and in order, so trailing blanks count, as in "Campo Zona Requerido
    // ".
    QStringList mensajes;
};

// Ties a field table to its sample file and to the outcome of each line in it. The layout of a run
// is taken from the table and not from the path.
struct ArchivoPrueba
{
    // Points at the table itself, not at a copy, because the line test compares addresses to see
    // that the lookup by type and layout gives this very object.
    const TablaCampos *tabla;
    const char *fixture;
    // One case per line of the file, in order from 1. A line added to the file without a case here
    // stops the line test at its size check.
    QList<Caso> casos;
};

// Keeps the texts in the order the check gave them and drops the positions; a test that needs the
// field of a message reads r.mensajes itself.
QStringList mensajesDe(const ResultadoRegistro &r)
{
    QStringList l;
    for (const MensajeCampo &m : r.mensajes)
        l << m.texto;
    return l;
}

// In the list below this message stands alone wherever it appears, so a short record gets no field
// messages. A record short by just one field may still be judged, with its last field as empty: a
// US line of 13 fields fails on its zone, one of 12 is short.
const QString kCortos = QStringLiteral("Número de campos menor al esperado");

const QList<ArchivoPrueba> &archivos()
{
    static const QList<ArchivoPrueba> a = {
        {&kCheckRipsUS,
         "checks/ips/US.txt",
         {
             {1, {}},
             {2, {}}, // user type 7 with a remission of 31/05/2008
             {3,
              {"Primer Apellido Requerido para Poblacion Vinculada", "Primer Nombre Requerido para Poblacion Vinculada",
               "Codigo Departamento Requerido para Poblacion Vinculada",
               "Codigo Municipio Requerido para Poblacion Vinculada"}},
             {4, {}},
             {5, {"Valor de la Edad debe ser mayor de 0.", "Edad en Años no Valida (Menor que )"}},
             {6, {"Campo Zona Requerido "}},
             {7, {"Campo Zona Requerido "}}, // 13 fields: the zone is empty
             {8, {kCortos}},                  // 12 fields
             {9, {}},
             {10, {"Valor inválido en el campo 'Tipo de Documento'"}},
             {11,
              {"Valor inválido en campo «Sexo» (M,F)", "Código Depto-Municipio «05999» No Reconocido",
               "Valor campo 'Zona de residencia' No Permitido (U, R)"}},
             {12, {"El Usuario presenta Cedula de Ciudadania. La Unidad de Medida deberia ser Años."}},
             {13, {"Requiere Valor en el campo 'Código EAS'", "Código 'Tipo Usuario' No Permitido (1..8)"}},
             {14, {kCortos}},
             {15,
              {"No se reconoce Administradora 'EPS999'",
               "El Usuario presenta tipo de Documento Tarjeta de Identidad, la edad debe ser menor a 23 Años."}},
         }},
        {&kCheckRipsUSEAS,
         "checks/eas/US.txt",
         {
             {1, {}},
             {2, {"Código 'Tipo Usuario' No Permitido (1..6)"}},
             {3, {}}, // the affiliate type is judged for user type 1 only
             {4, {"Código 'Tipo Afiliado' No Permitido (1..5)"}},
             {5, {}}, // an empty zone passes
             {6, {"Código Administradora Diferente al del Archivo de Control"}},
             {7, {kCortos}},
             {8, {"Edad en Años no Valida (Menor que )"}}, // the age is optional, then 0
             {9, {"Usuario con Cedula de Ciudadania y menor de 18 Años.", "Código Depto-Municipio «5001» No Reconocido"}},
         }},
        {&kCheckRipsAP,
         "checks/ips/AP.txt",
         {
             {1, {}},
             {2, {"Código del prestador '0500100001' No Reconocido"}},
             {3, {"Factura No Encontrada en 'Servicios Facturados'"}},
             {4, {}}, // a code of four digits is not refused by the surgical section
             {5, {"Forma de realización de Acto Quirúrgico no aplica para el procedimiento. "}},
             {6, {"Código 'Finalidad Procedimiento' No Permitido (1..5)"}},
             {7, {"No se reconoce Diagnostico CIE9 «R509»"}},
             {8, {"El tipo de sexo no corresponde al diagnóstico N40X"}},
             {9,
              {"Valor inválido en el campo 'Tipo de Documento'", "Paciente No Registrado en Base de Datos",
               "Longitud de Campo Invalida. Formato Fecha debe ser dd/mm/yyyy 'Fecha Procedimiento'",
               "Longitud inválida en campo 'Número de Autorización'", "Código Procedimiento '999999' No Reconocido",
               "Código 'Ambito Procedimiento' No Permitido (1..3)", "Requiere Valor en el campo 'Finalidad Procedimiento'",
               "Código 'Personal que Atiende' No Permitido (1..5)", "No se reconoce Diagnostico CIE9 «ZZZZ»",
               "Código 'Forma Acto Qx' No Permitido (1..5)",
               "Se requiere Valor en campo diferente de 0. 'Valor Procedimiento'"}},
             {10, {kCortos}},
             {11, {kCortos}},
             {12, {}}, // a surplus field is not looked at
         }},
        {&kCheckRipsAPEAS,
         "checks/eas/AP.txt",
         {
             {1, {}},
             {2, {}}, // another provider, an invoice never stored
             {3, {"Valor en el campo 'Número de Factura' Es Requerido"}},
             {4,
              {"Paciente No Registrado en Base de Datos",
               "Imposible Validar Sexo, Edad en Dx. [Principal] Usuario No Registrado "}},
             {5, {}},
             {6, {kCortos}},
             {7, {"Código del prestador '0500100001' No Reconocido"}},
         }},
        {&kCheckRipsAU,
         "checks/ips/AU.txt",
         {
             {1, {}},
             {2, {"Requiere Valor en campo Diagnóstico 'Causa Muerte'"}},
             {3, {"Código 'Estado Salida' No Permitido (1..2)"}},
             {4, {"Fecha Egreso menor que Fecha Ingreso"}},
             {5, {"Hora Ingreso mayor a Hora Egreso"}},
             {6, {"Valor inválido en el campo 'Causa Externa'"}},
             {7, {"No se reconoce Diagnostico CIE9 «R509»"}},
             {8, {"Valor en el campo 'Hora Ingreso' No Válido", "Inconsistencia Hora Egreso Con Ingreso"}},
             {9, {"Formato del campo 'Hora Salida' No Válido"}},
             {10, {"Requiere Valor en el campo 'Hora Salida'"}}, // short by one: the last field is empty
             {11, {kCortos}},
         }},
        {&kCheckRipsAUEAS,
         "checks/eas/AU.txt",
         {
             {1, {}},
             {2, {}}, // the exit time after the 15th field is not judged
             {3, {"Requiere Valor en campo Diagnóstico 'Causa Muerte'"}},
             {4, {"Fecha Egreso menor que Fecha Ingreso"}},
             {5, {kCortos}},
         }},
        {&kCheckRipsAN,
         "checks/ips/AN.txt",
         {
             {1, {}},
             {2, {}}, // no cause of death: the death date passes as it stands
             {3,
              {"Longitud de Campo Invalida. Formato Fecha debe ser dd/mm/yyyy 'Fecha de Muerte'",
               "Requiere Valor en el campo 'Hora de Muerte'"}},
             {4, {"Fecha de Muerte menor que Fecha Nacimiento "}},
             {5, {"Hora Nacimiento mayor a Hora Muerte"}},
             {6, {"El Diagnostico no aplica a recien Nacidos F900", "El Diagnostico no aplica a recien Nacidos F900"}},
             {7, {"No se reconoce Diagnostico CIE9 «Z380»"}},
             {8,
              {"Campo Excede su Tamaño 'Edad Gestacional'", "Código 'Control Prenatal' No Permitido (1..2)",
               "Valor inválido en campo «Sexo» (M,F)", "Formato Campo 'Peso' No es numérico"}},
             {9, {"Paciente No Registrado en Base de Datos"}},
             {10, {kCortos}},
         }},
        {&kCheckRipsANEAS,
         "checks/eas/AN.txt",
         {
             {1, {}},
             {2, {}}, // a death date before the birth is not compared
             {3, {"Longitud de Campo Invalida. Formato Fecha debe ser dd/mm/yyyy 'Fecha de Muerte'"}},
             {4, {"Hora Nacimiento mayor a Hora Muerte"}},
             {5, {kCortos}},
             {6, {"El Diagnostico no aplica a recien Nacidos F900"}},
         }},
        {&kCheckRipsAO,
         "checks/ips/AT.txt",
         {
             {1, {}},
             {2, {}}, // no rule ties the total to quantity and unit value
             {3, {"Código 'Tipo de Servicio' No Permitido (1..4)"}},
             {4, {"Campo Excede su Tamaño 'Tipo de Servicio'"}},
             {5, {"Campo Excede su Tamaño 'Cantidad'"}},
             {6, {}},
             {7, {"Valor Campo 'Tipo de Servicio' debe ser numérico", "Valor campo 'Valor Total' debe ser numérico"}},
             {8, {kCortos}},
         }},
    };
    return a;
}

// The code rows these fixtures use besides the common ones, the users and
// the invoice of both sets; each run loads its code tables from the
// database.
class ChequeosArchivos : public PruebaChequeos
{
protected:
    void SetUp() override
    {
        PruebaChequeos::SetUp();
        insertar("Diagnostico (Cod_Dx)", {QStringLiteral("R509")});
        // From birth, males only; from 5 years.
        insertar("Diagnostico (Cod_Dx, Tipo_Edad_Inicial, Edad_Inicial, Sexo)", {QStringLiteral("Z380"), 1, 0, 0});
        insertar("Diagnostico (Cod_Dx, Tipo_Edad_Inicial, Edad_Inicial)", {QStringLiteral("F900"), 4, 5});
        insertar("Cups (Cod_Cups, Cod_seccion)", {QStringLiteral("902210"), QStringLiteral("00")});
        insertar("Cups (Cod_Cups, Cod_seccion)", {QStringLiteral("001234"), QStringLiteral("01")});
        guardarUsuario(QStringLiteral("CC"), kPersona, kRemisionIps, 30, 1, QStringLiteral("F"));
        guardarUsuario(QStringLiteral("CC"), kPersona, kRemisionEas, 30, 1, QStringLiteral("F"));
        guardarFactura(kIps, QStringLiteral("F0001"), QDate(2008, 5, 1));
    }

    // A new run on a set of this layout, whose control file lists the
    // files of the fixtures with the remission date 31/05/2008.
    void corrida(Estructura e, ParametrosCarga p = {})
    {
        // Must come first: the lines below fill in the context that it sets up. Passing the
        // parameters here is how a test chooses between a general and a contracted load.
        nuevoContexto(p);
        // Rejections are counted from zero in each run, so a test can compare the total with the
        // lines of a single sample file.
        monitor.reiniciarContadores();
        const QString codigo = e == Estructura::IPS ? kIps : QStringLiteral("EPS001");
        conjunto(codigo);
        // Drops the entries present so far, so that the control data is exactly the six entries
        // added below.
        ctx->MatrizControl.clear();
        // Each type gets one entry, with a file name such as US000123.txt. AF comes first, and the
        // consolidated test relies on there being a first entry whose code it can replace. The
        // user-type test changes the date of the US entry.
        for (const char *tipo : {"AF", "US", "AP", "AU", "AN", "AT"})
            ctx->MatrizControl << EntradaControl{codigo, QLatin1String(tipo), QLatin1String(tipo) + u"000123.txt",
                                                 QStringLiteral("1"), QStringLiteral("31/05/2008")};
    }

    // Hides the base version and picks the remission from the layout of the table, which must
    // agree with the layout given to corrida. Tests that need another remission call
    // PruebaChequeos::revisar by its full name.
    ResultadoRegistro revisar(const TablaCampos &t, const QString &l, qint64 num = 1)
    {
        return PruebaChequeos::revisar(t, l, num, t.estructura == Estructura::IPS ? kRemisionIps : kRemisionEas);
    }
    QString linea(const char *fixture, int n) { return PruebaChequeos::linea(QLatin1String(fixture), n); }
};

TEST_P(ChequeosArchivos, CadaLineaDeLosArchivosDePrueba)
{
    for (const ArchivoPrueba &archivo : archivos()) {
        const TablaCampos &t = *archivo.tabla;
        // Also proves that the table is registered under its own type and layout. A failure ends
        // the whole test, since later results would belong to another table.
        ASSERT_EQ(tablaCampos(t.tipo, t.estructura), &t) << archivo.fixture;
        const QStringList lineas = lineasFixture(QLatin1String(archivo.fixture));
        // Guards the indexing below, which takes caso.linea - 1 from this list.
        ASSERT_EQ(lineas.size(), archivo.casos.size()) << archivo.fixture;
        // One run per sample file: its lines share the context and the counters, which the totals
        // after the loop depend on.
        corrida(t.estructura);
        int rechazados = 0;
        for (const Caso &caso : archivo.casos) {
            SCOPED_TRACE(std::string(archivo.fixture) + ", línea " + std::to_string(caso.linea));
            const ResultadoRegistro r = revisar(t, lineas.at(caso.linea - 1), caso.linea);
            EXPECT_EQ(r.aceptado, caso.mensajes.isEmpty());
            EXPECT_EQ(mensajesDe(r), caso.mensajes);
            // One rejection row per message, in field order.
            EXPECT_EQ(rechazos.mensajes(), caso.mensajes);
            // Each rejection row must name the type and line it came from, so a row left over from
            // the line before would show up here.
            for (const Rechazo &f : rechazos.filas) {
                EXPECT_EQ(f.tipo, t.tipo);
                EXPECT_EQ(f.numLinea, caso.linea);
            }
            if (t.estructura == Estructura::IPS) {
                EXPECT_EQ(r.ErroresRegistro(), caso.mensajes.join(QStringLiteral("@@")));
            }
            if (!r.aceptado)
                ++rechazados;
        }
        // The rejected-records counter moves once per failed line.
        EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), rechazados) << archivo.fixture;
        // The administrator layout counts no quality variable.
        if (t.estructura == Estructura::EAS) {
            // Goes through each quality variable from 2 up, since a single one that moved would
            // mean the administrator check counts after all.
            for (int v = 2; v <= kUltimaVariable; ++v) {
                EXPECT_EQ(ctx->calidad.nulos(v), 0) << archivo.fixture;
                EXPECT_EQ(ctx->calidad.invalidos(v), 0) << archivo.fixture;
            }
        }
    }
}

TEST_P(ChequeosArchivos, ClaveYValoresDeLosRegistrosAceptados)
{
    // A line of a sample file with the key terms expected from it, written as column=value in key
    // order.
    struct C
    {
        const TablaCampos *tabla;
        const char *fixture;
        int linea;
        QStringList clave;
    };
    // The administrator layout puts its own code before the provider. Its emergency and birth keys
    // end at the date, while the provider layout adds the hour, so two emergencies of one person
    // on one day are told apart by hour only there. User records are keyed by the document alone.
    const QList<C> casos = {
        {&kCheckRipsUS, "checks/ips/US.txt", 9, {"Tipo_Documento=CC", "Num_Documento=1020304050"}},
        {&kCheckRipsUSEAS, "checks/eas/US.txt", 5, {"Tipo_Documento=CC", "Num_Documento=1020304050"}},
        {&kCheckRipsAP,
         "checks/ips/AP.txt",
         4,
         {"Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC", "Num_Documento=1020304050",
          "Fecha_Procedimiento=15/05/2008", "Cod_Procedimiento=001234"}},
        {&kCheckRipsAPEAS,
         "checks/eas/AP.txt",
         1,
         {"Cod_EAS=EPS001", "Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC",
          "Num_Documento=1020304050", "Fecha_Procedimiento=15/05/2008", "Cod_Procedimiento=902210"}},
        {&kCheckRipsAU,
         "checks/ips/AU.txt",
         1,
         {"Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC", "Num_Documento=1020304050",
          "Fecha_Ingreso=15/05/2008", "Hora_Ingreso=08:30"}},
        {&kCheckRipsAUEAS,
         "checks/eas/AU.txt",
         2,
         {"Cod_EAS=EPS001", "Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC",
          "Num_Documento=1020304050", "Fecha_Ingreso=15/05/2008"}},
        {&kCheckRipsAN,
         "checks/ips/AN.txt",
         1,
         {"Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento_Madre=CC", "Num_Documento_Madre=1020304050",
          "Fecha_Nacimiento=14/05/2008", "Hora_Nacimiento=07:30"}},
        {&kCheckRipsANEAS,
         "checks/eas/AN.txt",
         1,
         {"Cod_EAS=EPS001", "Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento_Madre=CC",
          "Num_Documento_Madre=1020304050", "Fecha_Nacimiento=14/05/2008"}},
        {&kCheckRipsAO,
         "checks/ips/AT.txt",
         1,
         {"Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC", "Num_Documento=1020304050",
          "Cod_Servicio=S001", "Nombre_Servicio=TRASLADO EN AMBULANCIA"}},
        // Service code and name join the key only when given.
        {&kCheckRipsAO,
         "checks/ips/AT.txt",
         2,
         {"Cod_IPS=050010000101", "Num_Factura=F0001", "Tipo_Documento=CC", "Num_Documento=1020304050"}},
        // A refused provider keeps the invoice out of the key.
        {&kCheckRipsAP,
         "checks/ips/AP.txt",
         2,
         {"Cod_IPS=", "Tipo_Documento=CC", "Num_Documento=1020304050", "Fecha_Procedimiento=15/05/2008",
          "Cod_Procedimiento=902210"}},
    };
    for (const C &c : casos) {
        corrida(c.tabla->estructura);
        const ResultadoRegistro r = revisar(*c.tabla, linea(c.fixture, c.linea));
        // Acceptance is not asserted, because the key is also built for rejected records. The last
        // case shows it: the refused provider leaves an empty Cod_IPS and no invoice term.
        EXPECT_EQ(claveComoTexto(r), c.clave) << c.fixture << ", línea " << c.linea;
        for (const TerminoClave &t : r.clave) {
            const QString col = t.columna;
            // The expected type follows from the column name: Fecha_Ingreso must be a date term,
            // Hora_Ingreso an hour term and all other columns text. The numeric type has no place
            // in these keys.
            const TipoTermino esperado = col.startsWith(QLatin1String("Fecha_")) ? TipoTermino::Fecha
                                         : col.startsWith(QLatin1String("Hora_")) ? TipoTermino::Hora
                                                                                   : TipoTermino::Texto;
            EXPECT_EQ(t.tipo, esperado) << col.toStdString();
        }
    }

    // The writer stores the cleaned values: the number without its dashes,
    // the text decoded from Windows-1252, each field trimmed.
    corrida(Estructura::IPS);
    ResultadoRegistro r = revisar(kCheckRipsUS, linea("checks/ips/US.txt", 9));
    EXPECT_EQ(r.valor(2), kPersona);
    EXPECT_EQ(r.original(2), QStringLiteral("10-2030-4050"));
    EXPECT_EQ(r.valor(5), QStringLiteral("PEÑA"));
    EXPECT_EQ(r.remision, kRemisionIps);
    EXPECT_EQ(r.valores().size(), 14);
    r = revisar(kCheckRipsAP, linea("checks/ips/AP.txt", 4));
    EXPECT_EQ(r.valor(4), kPersona);
    EXPECT_EQ(r.valor(7), QStringLiteral("1234")); // stored as written; only the key is six digits
    // The administrator line needs a set with code EPS001, so the run is changed before it is
    // checked.
    corrida(Estructura::EAS);
    r = revisar(kCheckRipsUSEAS, linea("checks/eas/US.txt", 5));
    // This layout starts with the administrator code, which moves the number from field 2 to field
    // 3.
    EXPECT_EQ(r.valor(3), kPersona);
    EXPECT_EQ(r.remision, kRemisionEas);
}

// The user types allowed depend on the remission date that the control data gives for the US file,
// not on any date in the record. The test sends one line of user type 7 and changes nothing but
// that date.
TEST_P(ChequeosArchivos, TipoDeUsuarioSegunLaFechaDeRemision)
{
    struct C
    {
        const TablaCampos *tabla;
        const char *fecha;
        // Empty when type 7 is allowed on that date; otherwise the range quoted shows which rule
        // was in force.
        QString mensaje;
    };
    // For administrators the range grows from 1..5 to 1..6 between 30/06/2005 and 01/07/2005 and
    // stays there. For providers it is still 1..6 on 15/04/2008, and type 7 passes on 01/05/2008.
    const QList<C> casos = {
        {&kCheckRipsUS, "15/06/2008", {}},
        {&kCheckRipsUS, "01/05/2008", {}},
        {&kCheckRipsUS, "15/04/2008", "Código 'Tipo Usuario' No Permitido (1..6)"},
        {&kCheckRipsUS, "30/06/2005", "Código 'Tipo Usuario' No Permitido (1..5)"},
        {&kCheckRipsUS, "no es fecha", {}}, // an unreadable date: the types in force now
        {&kCheckRipsUSEAS, "15/06/2008", "Código 'Tipo Usuario' No Permitido (1..6)"},
        {&kCheckRipsUSEAS, "01/07/2005", "Código 'Tipo Usuario' No Permitido (1..6)"},
        {&kCheckRipsUSEAS, "30/06/2005", "Código 'Tipo Usuario' No Permitido (1..5)"},
    };
    for (const C &c : casos) {
        corrida(c.tabla->estructura);
        // Has to follow corrida, which rebuilds the entries with the date 31/05/2008. The loop
        // variable is a reference, so the change reaches the context.
        for (EntradaControl &e : ctx->MatrizControl)
            if (e.tipo == QLatin1String("US"))
                e.fechaRemision = QLatin1String(c.fecha);
        // Field 4 holds the type 7 in both layouts. The other fields are valid, or may be empty
        // for this type, so a message can come only from the type.
        const QString l = c.tabla->estructura == Estructura::IPS
                              ? QStringLiteral("CC,1020304050,EPS001,7,PEREZ,,ANA,,30,1,F,05,001,U")
                              : QStringLiteral("EPS001,CC,1020304050,7,,,30,1,F,05,001,U");
        // Joining the messages makes an unexpected second one fail the comparison as well.
        EXPECT_EQ(mensajesDe(revisar(*c.tabla, l)).join(u'|'), c.mensaje) << c.fecha;
    }
}

TEST_P(ChequeosArchivos, VaciosEInvalidosPorVariableDeCalidad)
{
    // Each block starts a run of its own, so its counts come from the lines it names and from no
    // others.
    corrida(Estructura::IPS);
    for (int n : {3, 4, 6}) // linked population, the same with user type 2, empty zone
        revisar(kCheckRipsUS, linea("checks/ips/US.txt", n));
    // Used for this run only. The later blocks read through ctx again, since corrida sets up a new
    // context.
    const ContadoresCalidad &q = ctx->calidad;
    EXPECT_EQ(q.invalidos(6), 1); // Primer_Apellido: refused for type 3
    EXPECT_EQ(q.nulos(6), 1);     // empty and valid for type 2
    EXPECT_EQ(q.nulos(7), 3);     // Segundo_Apellido: empty on the three lines
    EXPECT_EQ(q.invalidos(13), 1);
    EXPECT_EQ(q.nulos(13), 1);
    EXPECT_EQ(q.invalidos(14), 1);
    EXPECT_EQ(q.nulos(14), 1);
    EXPECT_EQ(q.invalidos(15), 1); // the empty zone is invalid, not empty
    EXPECT_EQ(q.nulos(15), 0);

    corrida(Estructura::IPS);
    revisar(kCheckRipsAO, linea("checks/ips/AT.txt", 2));
    revisar(kCheckRipsAO, linea("checks/ips/AT.txt", 8)); // short: invalid value of field 11
    EXPECT_EQ(ctx->calidad.nulos(19), 2); // authorisation, counted under the AT variables
    EXPECT_EQ(ctx->calidad.nulos(47), 1);
    EXPECT_EQ(ctx->calidad.nulos(48), 1);
    // A short record counts once as invalid, under the variable of its last field.
    EXPECT_EQ(ctx->calidad.invalidos(29), 1);

    corrida(Estructura::IPS);
    revisar(kCheckRipsAN, linea("checks/ips/AN.txt", 3)); // cause of death, no date: invalid date of death
    // The line gives two messages and moves two counters: the missing death date is invalid, the
    // missing hour is empty.
    EXPECT_EQ(ctx->calidad.invalidos(64), 1);
    EXPECT_EQ(ctx->calidad.nulos(65), 1);
}

// In a contracted load an invoice that already has a stored service is refused. For procedures,
// emergencies and births the rows below tie F0001 to another person, TI-98; for other services the
// person of the line itself is enough.
TEST_P(ChequeosArchivos, ContratadoRevisaAQuienPerteneceLaFactura)
{
    // Invoice F0001 also starts on the service dates of the fixtures, so
    // that the dated look-ups find it.
    guardarFactura(kIps, QStringLiteral("F0001"), QDate(2008, 5, 15));
    // The births of the AN sample are dated 14/05/2008, and the 15th above serves the procedures
    // and emergencies. The start date of 01/05/2008 stored by SetUp would not match them.
    guardarFactura(kIps, QStringLiteral("F0001"), QDate(2008, 5, 14));
    const QString otro = QStringLiteral("98");
    const QDate inicio(2008, 5, 1);
    guardarDetalle("Rips_Procedimiento", QStringLiteral("F0001"), QStringLiteral("TI"), otro, inicio);
    guardarDetalle("Rips_Urgencia", QStringLiteral("F0001"), QStringLiteral("TI"), otro, inicio);
    // Inserted directly, because this table names the mother's document in columns of its own.
    insertar("Rips_Recien_Nacido (Remision, Cod_IPS, Num_Factura, Tipo_Documento_Madre, Num_Documento_Madre)",
             {kRemisionIps, kIps, QStringLiteral("F0001"), QStringLiteral("TI"), otro});
    // Other services: the same person already has a service on the invoice.
    guardarDetalle("Rips_Otros_Servicios", QStringLiteral("F0001"), QStringLiteral("CC"), kPersona, inicio);

    // Begins with the closing bracket because each case puts "(" and a number before it. That
    // number is part of the text and may differ from the position: procedures have (2) at position
    // 5.
    const QString asociada = QStringLiteral(") La Factura se encuentra asociada al Afiliado identinticado con : ");
    struct C
    {
        const TablaCampos *tabla;
        const char *fixture;
        int linea;
        int posicion;
        QString mensaje;
    };
    const QList<C> casos = {
        {&kCheckRipsAP, "checks/ips/AP.txt", 1, 5, u"(2" + asociada + u"TI-98"},
        {&kCheckRipsAU, "checks/ips/AU.txt", 1, 5, u"(5" + asociada + u"TI-98"},
        {&kCheckRipsAN, "checks/ips/AN.txt", 1, 5, u"(7" + asociada + u"TI-98"},
        {&kCheckRipsAO, "checks/ips/AT.txt", 1, 4, u"(4" + asociada + u"CC-1020304050"},
        // An invalid date is not cross-checked.
        {&kCheckRipsAP, "checks/ips/AP.txt", 9, 5,
         "Longitud de Campo Invalida. Formato Fecha debe ser dd/mm/yyyy 'Fecha Procedimiento'"},
    };
    ParametrosCarga p;
    p.TipoCargue = 3;
    p.TipoRipsCargue = QStringLiteral("C");
    for (const C &c : casos) {
        corrida(Estructura::IPS, p);
        // Stays empty when no message has the position, so a cross-check that doesn't fire fails
        // the comparison. If several share the position, the last one is kept.
        QString enPosicion;
        // The loop is bound directly to a member of the returned record, which keeps that record
        // alive until the loop ends. Going through a function that returns a reference to the list
        // would not.
        for (const MensajeCampo &m : revisar(*c.tabla, linea(c.fixture, c.linea)).mensajes)
            if (m.posicion == c.posicion)
                enPosicion = m.texto;
        EXPECT_EQ(enPosicion, c.mensaje) << c.fixture << ", línea " << c.linea;
        // A general load makes no such test.
        corrida(Estructura::IPS);
        if (c.linea == 1) {
            EXPECT_TRUE(revisar(*c.tabla, linea(c.fixture, 1)).aceptado) << c.fixture;
        }
    }
    // The administrator layout never makes it.
    corrida(Estructura::EAS, p);
    // Runs with the same contracted parameters as the refused provider lines.
    EXPECT_TRUE(revisar(kCheckRipsAPEAS, linea("checks/eas/AP.txt", 1)).aceptado);
}

TEST_P(ChequeosArchivos, ConsolidadoTomaLaRemisionDelUltimoCampo)
{
    const QString propia = QStringLiteral("050010000101000777");
    // The person must exist under the remission that the records bring along, since the look-up
    // uses that one and neither rem nor kRemisionIps.
    guardarUsuario(QStringLiteral("CC"), kPersona, propia, 30, 1, QStringLiteral("F"));
    const QList<QPair<const TablaCampos *, const char *>> archivosIps = {
        {&kCheckRipsUS, "checks/ips/US.txt"}, {&kCheckRipsAP, "checks/ips/AP.txt"},
        {&kCheckRipsAU, "checks/ips/AU.txt"}, {&kCheckRipsAN, "checks/ips/AN.txt"},
        {&kCheckRipsAO, "checks/ips/AT.txt"}};
    const QString rem = QStringLiteral("9999999999000001");
    corrida(Estructura::IPS);
    // Comes after corrida, which would write the provider code back. With this code in place the
    // set is treated as consolidated, and each record must carry one field more than its table
    // has.
    ctx->MatrizControl.first().codigo = QStringLiteral("9999999999");
    for (const auto &[tabla, fixture] : archivosIps) {
        SCOPED_TRACE(fixture);
        const QString base = linea(fixture, 1);
        // The base version is called so that rem is passed; the one of this class would put
        // kRemisionIps in its place.
        ResultadoRegistro r = PruebaChequeos::revisar(*tabla, base + u',' + propia, 1, rem);
        EXPECT_TRUE(r.aceptado) << r.ErroresRegistro().toStdString();
        EXPECT_TRUE(r.consolidado);
        EXPECT_EQ(r.remision, propia);
        // The remission is taken off as an extra and doesn't count among the values, so their
        // number still equals that of the table.
        EXPECT_EQ(r.valores().size(), tabla->numCampos);

        // Blanks only: the remission message, last (the person was looked up
        // under the blanks).
        r = PruebaChequeos::revisar(*tabla, base + QStringLiteral(",  "), 2, rem);
        // last() may not be called on an empty list, so the test stops here if the record was
        // accepted.
        ASSERT_FALSE(r.mensajes.isEmpty());
        EXPECT_EQ(r.mensajes.last().texto, kMsgRemisionConsolidado);
        // The extra field comes right after those of the table: for US, with 14 fields, the
        // message sits at position 15.
        EXPECT_EQ(r.mensajes.last().posicion, tabla->numCampos + 1);
        // Without the remission field the record is short.
        r = PruebaChequeos::revisar(*tabla, base, 3, rem);
        ASSERT_FALSE(r.mensajes.isEmpty());
        // The same line is accepted in an ordinary set. It is short here only because the
        // remission field is expected after it.
        EXPECT_EQ(r.mensajes.last().texto, kMsgCamposMenor);
        // The remission field has no quality variable.
        EXPECT_EQ(variableCalidad(tabla->tipo, tabla->numCampos + 1), 0);
    }
}

NORVANE_EN_AMBOS_MOTORES(ChequeosArchivos);

} // namespace
