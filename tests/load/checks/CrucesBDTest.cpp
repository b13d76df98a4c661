// The validators that reach stored rows, on each engine: the person, the
// invoice and its start date, the contracted invoice ownership; the code
// tables read once per run; a failing query refuses the record.

#include "ContextoPrueba.h"
#include "Fixtures.h"

#include "BaseDePrueba.h"
#include "db/SqlQuery.h"
#include "load/checks/ChequeoRegistro.h"
#include "load/checks/Chequeos.h"
#include "load/checks/RechazosIndividual.h"
#include "load/checks/Validadores.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The remission number is the provider code kIps followed by 000123, the number in the file name
// AC000123.
const QString kRem = QStringLiteral("050010000101000123");
const QString kIps = QStringLiteral("050010000101");

// Each test starts from one user and two invoices stored under kRem, with a context that reads
// them through the real database. Tests that need another kind of load copy ctx->parametros and
// build a second context on the same connection.
class CrucesBD : public PruebaBD
{
protected:
    void SetUp() override
    {
        // The base goes first because the context and the seeded rows below both need db().
        PruebaBD::SetUp();
        ParametrosCarga p;
        p.FechaSistema = QDate(2008, 6, 15);
        p.MunicipioUso = QStringLiteral("05001");
        p.TipoRipsCargue = QStringLiteral("C");
        p.TipoCargue = 3;
        ctx = std::make_unique<LoadContext>(LoadVariant::General(), p, &db(), monitor);
        ctx->rechazos = &rechazos;
        ContextoPrueba::llenarCodigos(ctx->codigos);
        ctx->MatrizControl << EntradaControl{kIps, QStringLiteral("AC"), QStringLiteral("AC000123.txt"),
                                             QStringLiteral("1"), QStringLiteral("31/05/2008")};
        ctx->matrizCodIps.cargar(kIps, kIps);
        usuario(QStringLiteral("CC"), QStringLiteral("1020304050"), kRem, 30, 1, QStringLiteral("F"));
        // The two start dates fall on either side of the medicine cut-off: code 12345 passes on
        // F0002, from 2004, and is refused on F0001, from 2008.
        factura(QStringLiteral("F0001"), QDate(2008, 3, 1));
        factura(QStringLiteral("F0002"), QDate(2004, 6, 29));
    }

    void usuario(const QString &tipo, const QString &num, const QString &rem, int edad, int unidad, const QString &sexo)
    {
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Edad, "
                                     "Tipo_Edad, Sexo) VALUES (?, ?, ?, ?, ?, ?)"),
                      {rem, tipo, num, edad, unidad, sexo});
    }
    void factura(const QString &num, const QDate &inicio)
    {
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, "
                                     "Fecha_Inicio) VALUES (?, ?, ?, ?)"),
                      {kRem, kIps, num, db().dialecto().valorFecha(inicio)});
    }
    // A stored detail row of the invoice F0001 for a person.
    void detalle(const char *tabla, const char *tipoCol, const char *numCol, const QString &tipo, const QString &num,
                 const QVariant &fechaFactura = QVariant())
    {
        // Table and column names cannot be bound as parameters, so they are spliced into the text,
        // while the values stay bound. The column names vary because the newborn table keeps the
        // mother's document. Without a date, the empty QVariant is stored as NULL.
        db().ejecutar(QStringLiteral("INSERT INTO %1 (Remision, Cod_IPS, Num_Factura, %2, %3, Fecha_Factura) "
                                     "VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(QLatin1String(tabla), QLatin1String(tipoCol), QLatin1String(numCol)),
                      {kRem, kIps, QStringLiteral("F0001"), tipo, num, fechaFactura});
    }

    MonitorSinVentanas monitor;
    RechazosCapturados rechazos;
    std::unique_ptr<LoadContext> ctx;
};

TEST_P(CrucesBD, ValidadoresQueLeenFilasAlmacenadas)
{
    // A second person, female and aged 2, so one stored row can break both the sex limit of N40X
    // and the age limit of F900. Document "3" stays unregistered on purpose.
    usuario(QStringLiteral("CC"), QStringLiteral("2"), kRem, 2, 1, QStringLiteral("F"));
    const QString f = QStringLiteral("F0001");
    struct C
    {
        const char *nombre;
        std::function<QString()> validar;
        const char *mensaje;
    };
    // An empty message means the value is accepted. The first two cases show that a hyphen in the
    // number or a lower-case type still finds the stored person. J069 has no limits of its own,
    // yet it is refused when the user is missing. An unknown invoice, F7, does not refuse the
    // medicine, because there is no start date to hold against the cut-off.
    const QList<C> casos = {
        {"usuario guardado", [&] { return ValidaNumId(*ctx, u"1020-304050", u"CC", kRem, true, nullptr).mensaje; }, ""},
        {"usuario en minúsculas", [&] { return ValidaNumId(*ctx, u"1020304050", u"cc", kRem, true, nullptr).mensaje; }, ""},
        {"usuario de otra remisión", [&] { return ValidaNumId(*ctx, u"1020304050", u"CC", u"X", true, nullptr).mensaje; }, "Paciente No Registrado en Base de Datos"},
        {"factura guardada", [&] { return ValidaNumFactura(*ctx, f, kIps, true).mensaje; }, ""},
        {"factura de otro prestador", [&] { return ValidaNumFactura(*ctx, f, u"050010000201", true).mensaje; }, "Factura No Encontrada en 'Servicios Facturados'"},
        {"factura sin cruce", [&] { return ValidaNumFactura(*ctx, u"F9", kIps, false).mensaje; }, ""},
        {"dx sexo", [&] { return ValidaDiagnostico(*ctx, u"N40X", u"2", u"CC", kRem, true, u"Principal", false).mensaje; }, "El tipo de sexo no corresponde al diagnóstico N40X"},
        {"dx edad", [&] { return ValidaDiagnostico(*ctx, u"F900", u"2", u"CC", kRem, true, u"Principal", false).mensaje; }, "La edad es menor a la permitida para el diagnóstico F900"},
        {"dx sin usuario", [&] { return ValidaDiagnostico(*ctx, u"J069", u"3", u"CC", kRem, true, u"Relacionado 1", false).mensaje; }, "Imposible Validar Sexo, Edad en Dx. [Relacionado 1] Usuario No Registrado "},
        {"medicamento antes del corte", [&] { return ValidaMedicamento(*ctx, u"12345", kIps, u"F0002", true, nullptr).mensaje; }, ""},
        {"medicamento después del corte", [&] { return ValidaMedicamento(*ctx, u"12345", kIps, u"F0001", true, nullptr).mensaje; }, "No se reconoce Medicamento '12345'"},
        {"medicamento sin factura", [&] { return ValidaMedicamento(*ctx, u"12345", kIps, u"F7", true, nullptr).mensaje; }, ""},
    };
    // The lambdas capture by reference and run only here, while ctx and f are still alive.
    for (const C &c : casos)
        EXPECT_EQ(c.validar(), QString::fromUtf8(c.mensaje)) << c.nombre;
}

TEST_P(CrucesBD, FacturaAsociadaEnCargueContratado)
{
    const QString f = QStringLiteral("F0001");
    // No stored row: nothing tells against the record.
    EXPECT_EQ(ValidaFactura(*ctx, kIps, f, u"CC", u"1", u"01/03/2008", 1), QString());
    // Two rows under F0001 for different people: numeral 1 answers from the consultation (TI-98)
    // and numeral 7 from the newborn's mother (CC-77).
    detalle("Rips_Consulta", "Tipo_Documento", "Num_Documento", QStringLiteral("TI"), QStringLiteral("98"));
    detalle("Rips_Recien_Nacido", "Tipo_Documento_Madre", "Num_Documento_Madre", QStringLiteral("CC"), QStringLiteral("77"));
    const QString otro = QStringLiteral("(1) La Factura se encuentra asociada al Afiliado identinticado con : TI-98");
    // With no date the conflict is reported straight away: CC-1 claims an invoice already held by
    // TI-98.
    EXPECT_EQ(ValidaFactura(*ctx, kIps, f, u"CC", u"1", QStringView(), 1), otro);
    // Dated: only when a stored invoice of that number starts on the date.
    EXPECT_EQ(ValidaFactura(*ctx, kIps, f, u"CC", u"1", u"01/03/2008", 1), otro);
    // F0001 starts on 01/03/2008, so one day later no stored invoice matches and the conflict is
    // dropped.
    EXPECT_EQ(ValidaFactura(*ctx, kIps, f, u"CC", u"1", u"02/03/2008", 1), QString());
    // The person already on the stored row may use the invoice again.
    EXPECT_EQ(ValidaFactura(*ctx, kIps, f, u"TI", u"98", u"01/03/2008", 1), QString());
    EXPECT_EQ(ValidaFactura(*ctx, kIps, f, u"CC", u"1", u"01/03/2008", 7),
              QStringLiteral("(7) La Factura se encuentra asociada al Afiliado identinticado con : CC-77"));
    // Medicines: the same person on a row dated as the invoice's start.
    detalle("Rips_Medicamentos", "Tipo_Documento", "Num_Documento", QStringLiteral("CC"), QStringLiteral("5"),
            db().dialecto().valorFecha(QDate(2008, 3, 1)));
    // Numeral 3 works the other way round from numeral 1: here the person who is on the stored row
    // gets the message, and CC-6, who is not, passes.
    EXPECT_EQ(ValidaFactura(*ctx, kIps, f, u"CC", u"5", QStringView(), 3),
              QStringLiteral("(3) La Factura se encuentra asociada al Afiliado identinticado con : CC-5"));
    EXPECT_EQ(ValidaFactura(*ctx, kIps, f, u"CC", u"6", QStringView(), 3), QString());
}

TEST_P(CrucesBD, ConsultasDelArchivoDePrueba)
{
    // Same parameters switched to a general load. The new context needs its own code tables,
    // control matrix and provider codes, but shares the database, the monitor and the sink with
    // ctx.
    ParametrosCarga p = ctx->parametros;
    p.TipoRipsCargue = QStringLiteral("G");
    p.TipoCargue = 1;
    LoadContext general(LoadVariant::General(), p, &db(), monitor);
    general.rechazos = &rechazos;
    ContextoPrueba::llenarCodigos(general.codigos);
    general.MatrizControl = ctx->MatrizControl;
    general.matrizCodIps.cargar(kIps, kIps);
    const QStringList lineas = lineasFixture(QStringLiteral("consultas/AC000123_ips.txt"));
    ASSERT_EQ(lineas.size(), 10);
    const QList<QPair<int, QStringList>> casos = {
        {1, {}},
        {3, {QStringLiteral("Factura No Encontrada en 'Servicios Facturados'")}},
        {4,
         {QStringLiteral("Paciente No Registrado en Base de Datos"),
          QStringLiteral("Imposible Validar Sexo, Edad en Dx. [Principal] Usuario No Registrado "),
          QStringLiteral("Imposible Validar Sexo, Edad en Dx. [Relacionado 1] Usuario No Registrado ")}},
        {8, {QStringLiteral("El tipo de sexo no corresponde al diagnóstico N40X")}},
    };
    for (const auto &c : casos) {
        const ResultadoRegistro r = CheckRips(general, kCheckRipsAC, lineas.at(c.first - 1), c.first, kRem);
        QStringList m;
        for (const MensajeCampo &x : r.mensajes)
            m << x.texto;
        EXPECT_EQ(m, c.second) << "línea " << c.first;
        // A record is accepted exactly when it has no messages.
        EXPECT_EQ(r.aceptado, c.second.isEmpty());
    }
}

// Users and invoices a validate-only run marked "V" are not stored rows:
// a general load refuses a line that names them, and a validate-only run
// sees only its own: its operator's, stored since it began (not those a run
// that died left).
TEST_P(CrucesBD, FilasDeValidacionSoloParaSuCorrida)
{
    // With no WHERE clause, the update reaches every stored user and invoice. The offset is added
    // to the server's clock at the time of the call, so rows can be placed an hour after or before
    // a run that starts next.
    const auto marcar = [&](int segundos) {
        const QVariant cuando = db().dialecto().valorFechaHora(db().FechaServidor()->addSecs(segundos));
        for (const char *tabla : {"Rips_Usuario", "Rips_Servicios_Facturados"})
            db().ejecutar(QStringLiteral("UPDATE %1 SET Tipo_RIPS = 'V', Cod_Usuario = 'OTRO', Fecha_Sistema = ?")
                              .arg(QLatin1String(tabla)),
                          {cuando});
    };
    marcar(3600);
    ParametrosCarga p = ctx->parametros;
    p.TipoRipsCargue = QStringLiteral("G");
    p.TipoCargue = 1;
    p.CodUsuarioActual = QStringLiteral("YO");
    LoadContext general(LoadVariant::General(), p, &db(), monitor);
    general.rechazos = &rechazos;
    ContextoPrueba::llenarCodigos(general.codigos);
    general.MatrizControl = ctx->MatrizControl;
    general.matrizCodIps.cargar(kIps, kIps);
    // ConsultasDelArchivoDePrueba accepts this same line in a general load, so the refusal here
    // comes from the "V" mark alone.
    const QString linea = lineasFixture(QStringLiteral("consultas/AC000123_ips.txt")).at(0);
    const ResultadoRegistro r = CheckRips(general, kCheckRipsAC, linea, 1, kRem);
    EXPECT_FALSE(r.aceptado);
    QStringList m;
    for (const MensajeCampo &x : r.mensajes)
        m << x.texto;
    // Looks for the two messages instead of comparing the whole list, since a missing person can
    // also bring diagnosis messages.
    EXPECT_TRUE(m.contains(QStringLiteral("Factura No Encontrada en 'Servicios Facturados'"))) << m.join(u'|').toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Paciente No Registrado en Base de Datos"))) << m.join(u'|').toStdString();

    p.TipoRipsCargue = QStringLiteral("V");
    p.TipoCargue = 0;
    // The first case meets both conditions; each of the others breaks just one, the operator or
    // the time, so neither can be dropped from the look-up unnoticed.
    const struct
    {
        const char *operador;
        int segundos; // when the rows were stored, from the run's start
        bool propias;
    } casos[] = {{"OTRO", 3600, true}, {"YO", 3600, false}, {"OTRO", -3600, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.operador) + " " + std::to_string(c.segundos));
        // Rows are marked before the context is built, and the hour's margin keeps them clearly on
        // the intended side of the run's start.
        marcar(c.segundos);
        p.CodUsuarioActual = QLatin1String(c.operador);
        LoadContext validar(LoadVariant::SoloValidar(), p, &db(), monitor);
        EXPECT_EQ(validar.almacen().facturaAlmacenada(u"F0001", kIps, kRem), c.propias);
        EXPECT_EQ(validar.almacen().persona(u"CC", u"1020304050", kRem).has_value(), c.propias);
        EXPECT_EQ(validar.almacen().inicioFactura(kIps, u"F0001").encontrada, c.propias);
        // Rows of another run give an empty list, not an absent one: the bound of 10 is never
        // passed. When they are its own, the one user and both invoices from SetUp come back.
        EXPECT_EQ(validar.almacen().personasDeRemision(kRem, 10)->size(), c.propias ? 1 : 0);
        EXPECT_EQ(validar.almacen().facturasDeRemision(kRem, 10)->size(), c.propias ? 2 : 0);
    }
}

// The users and invoices of one remission read at once: those of the
// remission only, with their values; more than the bound reads nothing.
TEST_P(CrucesBD, UsuariosYFacturasDeUnaRemision)
{
    // A person of another remission, who must not appear in the list read below.
    usuario(QStringLiteral("TI"), QStringLiteral("99"), QStringLiteral("OTRA"), 5, 1, QStringLiteral("M"));
    ConsultasAlmacenBD almacen(db());
    const auto personas = almacen.personasDeRemision(kRem, 10);
    ASSERT_TRUE(personas);
    ASSERT_EQ(personas->size(), 1);
    EXPECT_EQ(personas->at(0).tipoDoc, u"CC"_qs);
    EXPECT_EQ(personas->at(0).numDoc, u"1020304050"_qs);
    EXPECT_EQ(personas->at(0).persona.edad.toInt(), 30);
    EXPECT_EQ(personas->at(0).persona.tipoEdad.toInt(), 1);
    EXPECT_EQ(personas->at(0).persona.sexo.toString(), u"F"_qs);
    // The bound is inclusive: two invoices fit a bound of 2, while a bound of 1 at the end returns
    // nothing at all rather than a shortened list.
    const auto facturas = almacen.facturasDeRemision(kRem, 2);
    ASSERT_TRUE(facturas);
    QStringList numeros;
    for (const FacturaDeRemision &f : *facturas) {
        EXPECT_EQ(f.codIps, kIps);
        numeros << f.numFactura;
    }
    // Sorted first, so the test does not depend on the order in which an engine returns rows.
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{u"F0001"_qs, u"F0002"_qs}));
    EXPECT_FALSE(almacen.facturasDeRemision(kRem, 1));
}

TEST_P(CrucesBD, ConsultaQueFallaRechazaElRegistroYQuedaEnElLog)
{
    const QStringList lineas = lineasFixture(QStringLiteral("consultas/AC000123_ips.txt"));
    // Proves the line is good while the table exists, so the later refusal can only come from
    // dropping it.
    ASSERT_TRUE(CheckRips(*ctx, kCheckRipsAC, lineas.at(0), 1, kRem).aceptado);
    // The user table goes away in the middle of the run.
    db().ejecutar(QStringLiteral("DROP TABLE Rips_Usuario"));
    const ResultadoRegistro r = CheckRips(*ctx, kCheckRipsAC, lineas.at(0), 2, kRem);
    EXPECT_FALSE(r.aceptado);
    ASSERT_FALSE(r.mensajes.isEmpty());
    // The failure is reported as a message on field 4, the document number, and not as an
    // exception reaching the caller.
    EXPECT_EQ(r.mensajes.first().posicion, 4);
    EXPECT_EQ(r.mensajes.first().texto, QStringLiteral("Error de base de datos al validar el campo 'Num_Documento'"));
    EXPECT_EQ(rechazos.filas.first().mensaje, r.mensajes.first().texto);
    EXPECT_TRUE(monitor.textoPasos().contains(QLatin1String("      Error En Proceso: Error de base de datos (usuario del registro)")))
        << monitor.textoPasos().toStdString();
    // Covers both calls: the accepted one added nothing to the count.
    EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 1);
    EXPECT_TRUE(r.errorBaseDatos);
}

// A person look-up that fails inside the file's transaction.
class AlmacenQueFalla : public ConsultasAlmacenBD
{
public:
    using ConsultasAlmacenBD::ConsultasAlmacenBD;
    // Replaces the inherited constructor of the same signature, because the reference m_db has to
    // be initialised for the override to run its own query.
    explicit AlmacenQueFalla(const Database &db) : ConsultasAlmacenBD(db), m_db(db) {}
    // Makes the engine itself fail instead of just throwing. On some engines a failed statement
    // leaves the open transaction unusable until it is rolled back to a savepoint, which is the
    // state this test needs.
    std::optional<PersonaAlmacenada> persona(QStringView, QStringView, QStringView) override
    {
        m_db.escalar(QStringLiteral("SELECT Edad FROM Tabla_Que_No_Existe"));
        return std::nullopt;
    }

private:
    const Database &m_db;
};

TEST_P(CrucesBD, ElLectorRecuperaSuTransaccionTrasLaFalla)
{
    // The sink writes to the grids and to the table, so the two counts can be compared at the end.
    GrillasRechazos grillas;
    TablaRechazos tabla(db());
    RechazosIndividual sumidero(grillas, &tabla);
    ctx->rechazos = &sumidero;
    ctx->usarAlmacen(std::make_unique<AlmacenQueFalla>(db()));
    const QStringList lineas = lineasFixture(QStringLiteral("consultas/AC000123_ips.txt"));
    {
        Transaccion t(db());
        auto punto = std::make_unique<PuntoGuardado>(db(), QStringLiteral("registro"));
        // Undoes the failed query back to the savepoint, then opens a fresh one so a later failure
        // could be undone too. The rollback must come first: make_unique builds the new savepoint
        // before the old object is destroyed.
        ctx->recuperarTrasErrorBD = [&] {
            punto->deshacer();
            punto = std::make_unique<PuntoGuardado>(db(), QStringLiteral("registro"));
        };
        const ResultadoRegistro r = CheckRips(*ctx, kCheckRipsAC, lineas.at(0), 1, kRem);
        EXPECT_FALSE(r.aceptado);
        // The savepoint is released before the commit that ends the transaction around it.
        punto->liberar();
        t.confirmar();
    }
    // Every rejection of the record reached the table.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos")).toInt(), grillas.grilla(TipoArchivo::AC).rechazos());
    // Without this, the comparison above would also hold with zero rejections on both sides.
    EXPECT_GT(grillas.grilla(TipoArchivo::AC).rechazos(), 0);
    EXPECT_TRUE(monitor.textoProceso().isEmpty()) << monitor.textoProceso().toStdString();
}

TEST_P(CrucesBD, TablasDeCodigoUnaVezPorCargue)
{
    ParametrosCarga p;
    LoadContext nuevo(LoadVariant::General(), p, &db(), monitor);
    QStringList estados;
    nuevo.estado = [&](const QString &t) { estados << t; };
    // A code with a NULL section must be found and give a null string, which is not the same as a
    // code that is missing. The checks below test the two separately.
    db().ejecutar(QStringLiteral("INSERT INTO Cups (Cod_Cups, Cod_seccion) VALUES ('999998', NULL)"));
    // Stored in lower case and looked up as "X1": the key ignores case, while the value keeps its
    // own, "y1".
    db().ejecutar(QStringLiteral("INSERT INTO Medicamento1830 (Cod_Medicamento, Cod_Medicamento228) VALUES ('x1', 'y1')"));
    // An empty string means the load succeeded; otherwise it carries the reason.
    ASSERT_EQ(cargarCodigosCarga(nuevo), QString());
    EXPECT_TRUE(nuevo.codigos.tipoDocs.existe(u"cc"));
    // These totals come from the database's own tables, since llenarCodigos, with its handful of
    // codes, is not called on this context.
    EXPECT_GT(nuevo.codigos.municipios.Count(), 1000);
    EXPECT_GT(nuevo.codigos.causaExterna.Count(), 0);
    EXPECT_GT(nuevo.codigos.tipoConsulta.Count(), 0);
    EXPECT_GT(nuevo.codigos.cie10.tamano(), 10000);
    EXPECT_FALSE(nuevo.codigos.cie10.buscar(u"0000"));
    ASSERT_TRUE(nuevo.codigos.cups.buscar(u"999998"));
    EXPECT_TRUE(nuevo.codigos.cups.buscar(u"999998")->isNull());
    EXPECT_EQ(*nuevo.codigos.medicamentos1830.buscar(u"X1"), QStringLiteral("y1"));
    EXPECT_EQ(estados.first(), QStringLiteral("Cargando tipos de documento..."));
    EXPECT_TRUE(estados.contains(QStringLiteral("Cargando Tipos De Consulta...")));

    // A code table that cannot be read stops the run with its reason.
    LoadContext otro(LoadVariant::General(), p, &db(), monitor);
    // Dropped after nuevo has read it, so a separate context is needed to meet the failure.
    db().ejecutar(QStringLiteral("DROP TABLE Tipo_Consulta"));
    const QString e = CargarClases(otro);
    EXPECT_TRUE(e.startsWith(QLatin1String("Error de base de datos (tipos de consulta)"))) << e.toStdString();
}

// TEST_P only defines a pattern: the tests above run once this line instantiates the fixture with
// its engines.
NORVANE_EN_AMBOS_MOTORES(CrucesBD);

} // namespace
