/*
 * Proves that the reception and the load meet on the same database rows. The fixture writes a
 * control file and three data files into a folder, receives them by reading the medium,
 * pre-validating and registering, and the tests then load that same control file and read the
 * tables back. The reception has to run before the load, because the load's state and counts are
 * looked up under the key the registration returned. The folder is shared by all the cases of one
 * test, and the first test empties the tables between cases because its keys repeat.
 */
#include "reception/Impresiones.h"
#include "reception/Prevalidacion.h"
#include "reception/Recepcion.h"
#include "reception/Remisiones.h"

#include "BaseCargue.h"
#include "DatosRecepcion.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Twelve digits: the ten of 0500100001, used as a case of its own below, followed by the site 01.
const QString kIps = QStringLiteral("050010000101");

// A reception registered from a submission's folder, then the load of that
// submission: the state and the counts the load writes land on the rows the
// reception registered.
class RecepcionYCargue : public PruebaCargue
{
protected:
    // The number names the data files and the control lines that point to them, while the control
    // file's own name is passed apart, so that the two can disagree as CT000777.txt does with
    // AF000123.txt. The returned path is the control file's, ready for recibir and cargar.
    QString envio(const QString &codigoControl, const QString &nombreControl,
                  const QString &numero = QStringLiteral("000123"))
    {
        // The data lines carry the control file's provider code.
        const QString af = codigoControl + QStringLiteral(",IPS PRUEBA,NI,890900123,F000%1,15/05/2008,01/05/2008,"
                                                          "31/05/2008,EPS001,EPS UNO,C01,POS,P01,0,0,0,%2");
        // Each arg call fills the lowest marker left, so the first one completes the invoice
        // number (F000%1 becomes F0001) and the second one the net amount. The consultations below
        // name these same two invoices.
        carpeta.escribir(QStringLiteral("AF%1.txt").arg(numero),
                         {af.arg(1).arg(150000), af.arg(2).arg(90000)});
        // These two documents are the ones the consultations refer to. User lines hold no provider
        // code, which is why a ten-character code does not affect them.
        carpeta.escribir(QStringLiteral("US%1.txt").arg(numero),
                         {QStringLiteral("CC,1020304050,EPS001,1,PENA,GOMEZ,ANA,,30,1,F,05,001,U"),
                          QStringLiteral("CC,71234567,EPS001,2,LOPEZ,,CARLOS,,45,1,M,05,001,R")});
        carpeta.escribir(
            QStringLiteral("AC%1.txt").arg(numero),
            {QStringLiteral("F0001,%1,CC,1020304050,16/05/2008,,890201,10,13,J069,,,,1,25000,0,25000")
                 .arg(codigoControl),
             QStringLiteral("F0002,%1,CC,71234567,16/05/2008,,890201,10,13,J069,,,,1,25000,0,25000")
                 .arg(codigoControl)});
        // Each entry declares 2 records, the number of lines written above; keep both in step when
        // adding a line.
        return carpeta.escribir(nombreControl,
                                {codigoControl + QStringLiteral(",31/05/2008,AF%1,2").arg(numero),
                                 codigoControl + QStringLiteral(",31/05/2008,US%1,2").arg(numero),
                                 codigoControl + QStringLiteral(",31/05/2008,AC%1,2").arg(numero)});
    }

    // Carries one submission through the whole reception. The date of the submission and the
    // period come from the medium, the file rows and the sums from the pre-validation, and the
    // person, phone and receipt date are fixed values that the tests do not look at.
    ResultadoRegistro recibir(const QString &control, const QString &codInstitucion, bool prevalidacion)
    {
        const DatosMedio m = TomaDatosRIPS(control);
        EXPECT_TRUE(m.mensaje.isEmpty()) << m.mensaje.toStdString();
        const ResultadoPrevalidacion p =
            Prevalidar(db(), control, codInstitucion, ClaveTablasControl(db(), codInstitucion, m.numeroRemision));
        DatosRegistro d;
        d.codInstitucion = codInstitucion;
        d.numeroRemision = m.numeroRemision;
        d.prevalidacion = prevalidacion;
        d.fechaRecepcion = QDate(2008, 6, 15);
        d.fechaRemision = m.fechaRemision;
        // The invoices start on 01/05/2008, so the period is May 2008, the month the first test
        // inserts in Rips_Remision_Control. A contract reception needs that row to exist.
        d.fechaReporte = m.periodo;
        d.formato = 4;
        d.responsable = QStringLiteral("PEDRO");
        d.telefono = QStringLiteral("300");
        d.archivos = p.filas;
        d.primeraFactura = p.primeraFactura;
        d.ultimaFactura = p.ultimaFactura;
        d.valorNeto = p.valorNeto;
        return Registra(db(), d, QStringLiteral("W"));
    }

    // A new fixture gives each test a new folder, but inside a loop the data files of one case
    // overwrite those of the case before.
    CarpetaEnvio carpeta;
};

} // namespace

// Pre-validation and contract receptions, with the control file's own code,
// a 10-character code and a control file whose name differs from the data
// files' number: the load ends them in OV or OK (RV for the 10-character
// code, whose records the load refuses), the contract month in PR, and every
// registered file gets the load's counts.
TEST_P(RecepcionYCargue, EstadosYConteosDelCargue)
{
    // One waiting month serves all the cases: the loop puts it back to 0 and NR rather than
    // inserting it again.
    insertar("Rips_Remision_Control", {kIps, fecha(2008, 5, 1), QStringLiteral("0"), QStringLiteral("NR")});
    struct Caso
    {
        bool prevalidacion;
        QString codigoControl;
        QString codInstitucion;
        QString nombreControl;
        // The number expected in Cod_Remision comes from the control file's name. With
        // CT000777.txt it is 000777, although the key still ends in 000123, the number of the data
        // files.
        QString codRemision;
    };
    const Caso casos[] = {
        {true, kIps, kIps, QStringLiteral("CT000123.txt"), QStringLiteral("000123")},
        {true, QStringLiteral("0500100001"), QStringLiteral("0500100001"), QStringLiteral("ct000123.TXT"),
         QStringLiteral("000123")},
        {true, kIps, kIps, QStringLiteral("CT000777.txt"), QStringLiteral("000777")},
        {false, kIps, kIps, QStringLiteral("CT000123.txt"), QStringLiteral("000123")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombreControl.toStdString() + (c.prevalidacion ? " V " : " C ") + c.codigoControl.toStdString());
        // Three of the four cases register the same key, 050010000101000123V, so rows left by one
        // case would be taken for those of the next.
        for (const char *t : {"Rips_Remision", "Rips_Remision_Archivos", "Rips_Servicios_Facturados", "Rips_Usuario",
                              "Rips_Consulta"})
            db().ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db().ejecutar(QStringLiteral("UPDATE Rips_Remision_Control SET Remision = '0', Estado = 'NR'"));
        const QString control = envio(c.codigoControl, c.nombreControl);
        const ResultadoRegistro r = recibir(control, c.codInstitucion, c.prevalidacion);
        ASSERT_TRUE(r.escrita);
        // The key is the same for the ten-character code, since the reception registers it under
        // the main site's twelve digits. Only a pre-validation adds the V.
        const QString clave = kIps + QStringLiteral("000123") + (c.prevalidacion ? QStringLiteral("V") : QString());
        ASSERT_EQ(r.clave, clave);

        monitor.reiniciar();
        auto carga = cargar(control, c.prevalidacion ? parametros(1, QStringLiteral("G"))
                                                     : parametros(3, QStringLiteral("C")));
        ASSERT_TRUE(carga->resultado().cargado) << pasos().toStdString();
        // Filtering by both columns also checks the number: a remission stored with the right key
        // and another Cod_Remision would not be found, and the state would not match.
        const QString estado =
            db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision WHERE Remision = ? AND Cod_Remision = ?"),
                         {clave, c.codRemision})
                .toString();
        const QStringList conteos =
            filas(db(), QStringLiteral("SELECT Cod_Tabla, Registros_Leidos, Registros_Buenos, Registros_Rechazados "
                                       "FROM Rips_Remision_Archivos WHERE Remision = ?"),
                  {clave});
        if (c.codigoControl.size() == 10) {
            // The load refuses the records of a code without its site, but
            // the state and the counts land on the main site's reception.
            EXPECT_EQ(estado, QStringLiteral("RV")) << pasos().toStdString();
            // The figures are read, good and rejected. Invoices and consultations carry the
            // ten-character code and are refused, 2 of 2, while both users pass.
            EXPECT_EQ(conteos, (QStringList{QStringLiteral("AC|2|0|2"), QStringLiteral("AF|2|0|2"),
                                            QStringLiteral("US|2|2|0")}));
            // With the invoices refused, the checks below on stored invoices do not apply to this
            // case.
            continue;
        }
        EXPECT_EQ(estado, c.prevalidacion ? QStringLiteral("OV") : QStringLiteral("OK")) << pasos().toStdString();
        if (!c.prevalidacion) {
            // The month is found by the reception's key, so this also proves that the registration
            // had written the key there before the load changed the state.
            EXPECT_EQ(db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision_Control WHERE Remision = ?"), {clave})
                          .toString(),
                      QStringLiteral("PR"));
        }
        EXPECT_EQ(conteos, (QStringList{QStringLiteral("AC|2|2|0"), QStringLiteral("AF|2|2|0"), QStringLiteral("US|2|2|0")}));

        // The load certificate selects the invoices the load stored.
        DatosCertificadoCargue cert;
        cert.codInstitucion = kIps;
        cert.codRemision = c.codRemision;
        cert.remision = clave;
        // The load keeps its records under the key without the V: those of 050010000101000123V are
        // stored as 050010000101000123, the same as for a contract.
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Remision = ?"),
                               {ClaveSinPrevalidacion(clave)})
                      .toInt(),
                  2);
        EXPECT_TRUE(ImprimeCertificadoCargue(cert).seleccion.contains(ClaveSinPrevalidacion(clave)));
    }
}

// Reception takes a remission number only when the load can read its
// files: the widest it accepts is received and loaded; one digit more is
// refused before anything is registered.
TEST_P(RecepcionYCargue, NumeroDeRemisionQueElCargueLee)
{
    // Six digits against seven, the two sides of the limit.
    const struct
    {
        const char *numero;
        bool recibida;
    } casos[] = {{"999999", true}, {"1234567", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        const QString numero = QLatin1String(c.numero);
        const QString control = envio(kIps, QStringLiteral("CT%1.txt").arg(numero), numero);
        const DatosMedio m = TomaDatosRIPS(control);
        // Reading the medium returns even the seven digits whole; the refusal comes later, from
        // CheckErrors.
        ASSERT_EQ(m.numeroRemision, numero);
        // Medium, person and phone are left unset because a pre-validation does not ask for them.
        CamposRecepcion campos;
        campos.prevalidacion = true;
        campos.remision = m.numeroRemision;
        campos.volumen = QStringLiteral("1A2B-3C4D");
        campos.primerArchivo = QStringLiteral("AF") + numero;
        const ErrorEntrada e = CheckErrors(campos, QStringLiteral("Recepción de Archivos RIPS"));
        if (!c.recibida) {
            EXPECT_EQ(e.foco, QStringLiteral("txtRemision"));
            EXPECT_TRUE(
                e.mensaje.texto.startsWith(QStringLiteral("El Número de Remisión «1234567» tiene más de seis "
                                                          "dígitos.")))
                << e.mensaje.texto.toStdString();
            // Leaving here keeps the refused number away from Registra, as CheckErrors is the step
            // that must stop it.
            continue;
        }
        ASSERT_TRUE(e.vacio()) << e.mensaje.texto.toStdString();
        const ResultadoRegistro r = recibir(control, kIps, true);
        ASSERT_TRUE(r.escrita);
        monitor.reiniciar();
        auto carga = cargar(control, parametros(1, QStringLiteral("G")));
        ASSERT_TRUE(carga->resultado().cargado) << pasos().toStdString();
        EXPECT_EQ(
            db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision WHERE Remision = ?"), {r.clave})
                .toString(),
            QStringLiteral("OV"))
            << pasos().toStdString();
        // Consultations too are stored without the V, here under 050010000101999999.
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta WHERE Remision = ?"),
                               {QString(kIps + numero)})
                      .toInt(),
                  2);
    }
}

// A TEST_P body does not run until its fixture is instantiated, which is what this line is for.
NORVANE_EN_AMBOS_MOTORES(RecepcionYCargue);
