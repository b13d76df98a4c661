/*
 * Checks how the state of a remission decides whether its files may be loaded, and which state a
 * load leaves behind. The first two tests call VerificaRemision() directly on a fresh LoadContext;
 * the others run whole loads through cargar() and read the rows back. A contracted load works on
 * the row whose key is provider plus code, a pre-validation on the same key with a V added.
 * Invoices already stored for the year are what brings the contracted check into play, so each
 * test seeds them, or leaves them out, before loading.
 */
#include "BaseCargue.h"

#include "load/control/Remision.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kIps = QStringLiteral("050010000101");
// kIps followed by the code 000123: the key that VerificaRemision() must build from those two
// parts.
const QString kClave = QStringLiteral("050010000101000123");
const QString kLineaAF = QStringLiteral(
    "050010000101,IPS PRUEBA,NI,890900123,F0001,15/03/2008,01/03/2008,31/03/2008,EPS001,EPS UNO,C01,POS,P01,0,0,0,150000");
// Refused: no invoice number.
const QString kLineaAFMala = QStringLiteral(
    "050010000101,IPS PRUEBA,NI,890900123,,15/03/2008,01/03/2008,31/03/2008,EPS001,EPS UNO,C01,POS,P01,0,0,0,150000");

// Seeds the reception row, the monthly row and a stored invoice that a load consults, and reads
// back the states it writes.
class Remision : public PruebaCargue
{
protected:
    // The code and the report date are the same for every key, so a test that finds 000123 in the
    // context knows that some row was read, and the key it seeded tells which one.
    void recepcion(const QString &remision, const QString &estado, const QString &correccion = {})
    {
        insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Reporte, Estado, Remision_Correccion)",
                 {remision, QStringLiteral("000123"), kIps, fecha(2008, 5, 1), estado, correccion});
    }
    void mesContratado(const QString &estado)
    {
        insertar("Rips_Remision_Control (Cod_IPS, Periodo, Remision, Estado)", {kIps, fecha(2008, 5, 1), kClave, estado});
    }
    // Only the year varies: 2008 is the year of the sets loaded here, any other year leaves the
    // set a first load.
    void facturaAlmacenada(int anio)
    {
        insertar("Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Fecha_Inicio, Tipo_RIPS)",
                 {kClave, kIps, QStringLiteral("F0900"), fecha(anio, 2, 1), QStringLiteral("C")});
    }
    QString estado(const QString &remision)
    {
        return db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision WHERE Remision = ?"), {remision}).toString();
    }
    QString estadoMes()
    {
        return db()
            .escalar(QStringLiteral("SELECT Estado FROM Rips_Remision_Control WHERE Remision = ?"), {kClave})
            .toString();
    }
    // The raw value goes through the dialect of the database, so the tests compare a QDate on
    // either engine.
    QDate procesada(const QString &remision)
    {
        return db().dialecto().leerFecha(
            db().escalar(QStringLiteral("SELECT Fecha_Proceso FROM Rips_Remision WHERE Remision = ?"), {remision}));
    }
    // The control file of a set of one invoice file (and a consultation
    // file when asked).
    QString envioAF(const QStringList &facturas, bool conConsultas = false)
    {
        envio.escribir(QStringLiteral("AF000123.txt"), facturas);
        // The announced count is taken from the lines really written, so it cannot be a cause of
        // rejection by itself.
        QStringList control{QStringLiteral("050010000101,31/05/2008,AF000123,") + QString::number(facturas.size())};
        // AC000123 is announced but never written, which gives the tests a missing data file.
        if (conConsultas)
            control << QStringLiteral("050010000101,31/05/2008,AC000123,0");
        return envio.escribir(QStringLiteral("CT000123.txt"), control);
    }

    // Each call of envioAF() writes the same file names here, so a second load in a test reads the
    // new content.
    CarpetaEnvio envio;
};

// The reception row as the contracted check finds it once invoices of the
// remission's year are stored.
TEST_P(Remision, ChequeoContratadoPorEstado)
{
    // Without this invoice the check would not refuse. RD, for one, is refused in the table below
    // but accepted in EstadosDelCargueContratado, where nothing is stored before the first load.
    facturaAlmacenada(2008);
    const struct
    {
        const char *estado; // nullptr: no reception row
        bool continua;
        QString mensaje;
    } casos[] = {
        {nullptr, false, kMsgNoRecepcionados},   {"RE", false, kMsgProcesadoConErrores},
        {"RV", false, kMsgProcesadoConErrores},  {"OV", false, kMsgProcesadoSinErrores},
        {"RD", false, kMsgProcesadoSinErrores},  {"OK", true, QString()},
        {"PV", true, QString()},
    };
    for (const auto &c : casos) {
        // Empties the table so that each case sees only its own row, and the nullptr case none at
        // all.
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision"));
        if (c.estado)
            recepcion(kClave, QString::fromLatin1(c.estado), QStringLiteral("000120"));
        MonitorSinVentanas m;
        LoadContext ctx(LoadVariant::General(), parametros(3, QStringLiteral("C")), &db(), m);
        QString remision = QStringLiteral("000123"), mensaje;
        // The remission goes in as 000123 and comes back as the full key, also when the load is
        // refused. The message stays empty when the load may go on.
        EXPECT_EQ(VerificaRemision(ctx, kIps, remision, mensaje, QDate(2008, 5, 31)), c.continua) << c.estado;
        EXPECT_EQ(mensaje, c.mensaje) << c.estado;
        EXPECT_EQ(remision, kClave);
        EXPECT_EQ(ctx.ClaveRemision, kClave);
        // The warning opens the log for every refusal and also for OK, which goes on all the same.
        // Only the start of the log is compared; the message has its own check above.
        const QString advertido = c.continua && QLatin1String(c.estado) != u"OK" ? QString() : QStringLiteral("\n\n ADVERTENCIA: ");
        EXPECT_EQ(m.textoPasos().left(advertido.size()), advertido) << c.estado;
        if (c.continua) {
            EXPECT_EQ(ctx.CodRemision, QStringLiteral("000123"));
            EXPECT_EQ(ctx.FechaReporte, QDate(2008, 5, 1));
            EXPECT_EQ(ctx.RemisionCorreccion, QStringLiteral("000120"));
        }
    }
}

TEST_P(Remision, ChequeoQueNoRechaza)
{
    facturaAlmacenada(2007); // another year: a first load of this year
    recepcion(kClave + u'V', QStringLiteral("PV"), QStringLiteral("000120"));
    // Only the V row exists. Type 3 looks for the key without V and finds no code, type 1 finds
    // the row and takes 000123 from it, and type 0 builds no key and leaves the remission as it
    // came.
    for (int tipo : {3, 1, 0}) {
        MonitorSinVentanas m;
        LoadContext ctx(LoadVariant::General(), parametros(tipo, tipo == 3 ? QStringLiteral("C") : QStringLiteral("G")),
                        &db(), m);
        QString remision = QStringLiteral("000123"), mensaje;
        EXPECT_TRUE(VerificaRemision(ctx, kIps, remision, mensaje, QDate(2008, 5, 31)));
        EXPECT_TRUE(m.textoPasos().isEmpty());
        // The values of the state come from the reception row of the load's
        // kind: the pre-validation of a general load; a correction is taken
        // for contracted loads only.
        EXPECT_EQ(ctx.CodRemision, tipo == 1 ? QStringLiteral("000123") : QString()) << tipo;
        EXPECT_TRUE(ctx.RemisionCorreccion.isEmpty());
        EXPECT_EQ(ctx.ClaveRemision, tipo == 0 ? QString() : kClave) << tipo;
        EXPECT_EQ(remision, tipo == 0 ? QStringLiteral("000123") : kClave) << tipo;
    }
}

// The contracted refusal ends the control file: nothing read, no state.
TEST_P(Remision, RechazoDeLaRemisionDetieneElControl)
{
    // An invoice of 2008 is stored but there is no reception row, the first case of the table in
    // ChequeoContratadoPorEstado.
    facturaAlmacenada(2008);
    auto carga = cargar(envioAF({kLineaAF}), parametros(3, QStringLiteral("C")));
    EXPECT_FALSE(carga->resultado().panelArchivos);
    EXPECT_FALSE(carga->resultado().cargado);
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("1|Archivos RIPS No Han Sido Recepcionados ")});
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n\n ADVERTENCIA: Archivos RIPS No Han Sido Recepcionados ")));
    // The one row is the seeded F0900; F0001 from the refused set was not stored.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 1);
}

TEST_P(Remision, EstadosDelCargueContratado)
{
    // The set has been received and nothing is stored for 2008 yet, so the load is let through and
    // moves both rows on: RD to OK and, for the month, RC to PR.
    recepcion(kClave, QStringLiteral("RD"));
    mesContratado(QStringLiteral("RC"));
    cargar(envioAF({kLineaAF}), parametros(3, QStringLiteral("C")));
    EXPECT_EQ(estado(kClave), QStringLiteral("OK"));
    // The process date is the fixed date of the load, not the day on which the test runs.
    EXPECT_EQ(procesada(kClave), QDate(2008, 6, 15));
    EXPECT_EQ(estadoMes(), QStringLiteral("PR"));

    // A reload in state OK is let through, now with a rejected line.
    cargar(envioAF({kLineaAF, kLineaAFMala}), parametros(3, QStringLiteral("C")));
    EXPECT_TRUE(pasos().contains(QStringLiteral(" ADVERTENCIA: Archivos RIPS ya se Procesaron sin errores ")));
    // The new result replaces the earlier one, OK by RE and PR by PC. A further contracted load
    // would now be refused, since RE does not pass once invoices of the year are stored.
    EXPECT_EQ(estado(kClave), QStringLiteral("RE"));
    EXPECT_EQ(estadoMes(), QStringLiteral("PC"));
}

TEST_P(Remision, EstadosDelCarguePrevalidado)
{
    recepcion(kClave + u'V', QStringLiteral("PV"));
    cargar(envioAF({kLineaAF}));
    // The pre-validation writes its result on the V row: OV for a set without errors, RV below for
    // one with errors.
    EXPECT_EQ(estado(kClave + u'V'), QStringLiteral("OV"));
    EXPECT_EQ(procesada(kClave + u'V'), QDate(2008, 6, 15));

    // A listed data file that is missing makes the set incomplete.
    cargar(envioAF({kLineaAF}, true));
    EXPECT_EQ(estado(kClave + u'V'), QStringLiteral("RV"));
}

TEST_P(Remision, CargueCanceladoNoRegistraEstado)
{
    recepcion(kClave, QStringLiteral("RD"));
    mesContratado(QStringLiteral("RC"));
    // Asks for cancellation each time the load yields, so the first yield is enough to stop it.
    monitor.alCeder([](MonitorSinVentanas &m) { m.solicitarCancelacion(); });
    auto carga = cargar(envioAF({kLineaAF, kLineaAF}), parametros(3, QStringLiteral("C")));
    EXPECT_TRUE(carga->resultado().cancelado);
    // Both rows keep their seeded values: a cancelled load records neither success nor errors, and
    // the set can be loaded again as if new.
    EXPECT_EQ(estado(kClave), QStringLiteral("RD"));
    EXPECT_EQ(estadoMes(), QStringLiteral("RC"));
}

// Instantiates the cases above for both database engines.
NORVANE_EN_AMBOS_MOTORES(Remision);

} // namespace
