// Validate-only runs on a database that other loads and earlier runs have
// used: what a run reads for itself and what it must leave alone.

#include "../control/BaseCargue.h"

#include "load/checks/LoadVariant.h"
#include "load/storage/TransaccionArchivo.h"

#include <stdexcept>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kFactura = QStringLiteral("050010000101,IPS PRUEBA,NI,890900123,F0001,15/05/2008,01/05/2008,31/05/2008,"
                                        "EPS001,EPS UNO,C01,POS,P01,0,0,0,25000");
const QString kUsuario = QStringLiteral("CC,71234567,EPS001,2,LOPEZ,,CARLOS,,45,1,M,05,001,R");
const QString kConsulta = QStringLiteral("F0001,050010000101,CC,71234567,16/05/2008,,890201,10,13,J069,,,,1,25000,0,25000");
const QString kHospitalizacion =
    QStringLiteral("F0001,050010000101,CC,71234567,1,10/05/2008,14:30,,13,J189,J189,,,,,1,,11/05/2008,09:00");

// The rejection rows of a data grid, "record|message" a line, without the
// free row below them.
std::string rechazos(const GrillaRechazos &g)
{
    QStringList l = filasGrilla(g, g.columnas() - 1);
    l.removeAll(QStringLiteral("|"));
    return l.join(u'\n').toStdString();
}

class ValidarEnUnaBase : public PruebaCargue
{
protected:
    // A submission of an invoice and its user; each further data file is
    // (file code, lines), listed in the control file in that order.
    QString envioValidar(const QList<QPair<QString, QStringList>> &detalle)
    {
        QList<QPair<QString, QStringList>> archivos{{QStringLiteral("AF000321"), {kFactura}},
                                                    {QStringLiteral("US000321"), {kUsuario}}};
        archivos += detalle;
        QStringList control;
        for (const auto &[codigo, lineas] : archivos) {
            envio.escribir(codigo + QStringLiteral(".txt"), lineas);
            control << QStringLiteral("050010000101,31/05/2008,") + codigo + u',' + QString::number(lineas.size());
        }
        return envio.escribir(QStringLiteral("CT000321.txt"), control);
    }
    qint64 filasValidacion()
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Tipo_RIPS = 'V'")) +
               contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Tipo_RIPS = 'V'"));
    }
    std::unique_ptr<CargueRips> validar(const QString &control)
    {
        return cargar(control, parametros(0, QStringLiteral("V")), LoadVariant::SoloValidar());
    }

    CarpetaEnvio envio;
};

// Each opening of the window is a run of its own: the code tables are read
// again (a cause of care withdrawn in between refuses the consultation),
// the load number is the sequence's next one, and the opening lines name
// no institution of the earlier run.
TEST_P(ValidarEnUnaBase, CadaCorridaLeeLoSuyo)
{
    const QString control = envioValidar({{QStringLiteral("AC000321"), {kConsulta}}});
    auto primera = validar(control);
    EXPECT_EQ(rechazos(primera->grillas().grilla(TipoArchivo::AC)), "");
    EXPECT_EQ(primera->contexto().NombreIPS, QStringLiteral("050010000101 - IPS PRUEBA"));

    // The causes from 13 on withdrawn.
    db().ejecutar(QStringLiteral("DELETE FROM Tipo_Causa_Externa WHERE Cod_Causa_Externa >= ?"), {QStringLiteral("13")});
    auto segunda = validar(control);
    EXPECT_EQ(rechazos(segunda->grillas().grilla(TipoArchivo::AC)),
              "1|Valor inválido en el campo 'Causa Externa'");
    EXPECT_TRUE(pasos().contains(QStringLiteral("Datos:\nImportación de RIPS:\nInstitución \n")))
        << pasos().toStdString();

    EXPECT_EQ(segunda->SesionCargue(), primera->SesionCargue() + 1);
    const auto celdas = [&](const CargueRips &c) {
        return contar(QStringLiteral("SELECT COUNT(*) FROM Rips_MatArchivos WHERE Sesion_Cargue = ?"), {c.SesionCargue()});
    };
    EXPECT_GT(celdas(*primera), 0);
    EXPECT_EQ(celdas(*segunda), celdas(*primera));
}

// A code table that cannot be read stops the run before it reads anything,
// with the reason in the step log: nothing is checked against empty code
// sets.
TEST_P(ValidarEnUnaBase, TablaDeCodigosIlegibleDetieneLaCorrida)
{
    db().ejecutar(QStringLiteral("DROP TABLE Tipo_Consulta"));
    CargueRips carga(db(), monitor, parametros(0, QStringLiteral("V")), LoadVariant::SoloValidar());
    QString error;
    EXPECT_FALSE(carga.iniciar(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error de base de datos (tipos de consulta)"))) << error.toStdString();
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n      Error Proceso: ") + error));
}

// The hospitalisations are checked under their own file's remission, also
// when the file read before them is of another remission.
TEST_P(ValidarEnUnaBase, HospitalizacionConSuPropiaRemision)
{
    auto carga = validar(envioValidar(
        {{QStringLiteral("AC000555"), {kConsulta}}, {QStringLiteral("AH000321"), {kHospitalizacion}}}));
    ASSERT_TRUE(carga->resultado().cargado);
    // The consultation's remission holds no such user; the stay's does.
    EXPECT_EQ(rechazos(carga->grillas().grilla(TipoArchivo::AC)),
              "1|Paciente No Registrado en Base de Datos\n"
              "1|Imposible Validar Sexo, Edad en Dx. [Principal] Usuario No Registrado ");
    EXPECT_EQ(rechazos(carga->grillas().grilla(TipoArchivo::AH)), "");
    EXPECT_TRUE(pasos().contains(QStringLiteral("Verificando Archivo de Hospitalización AH000321.txt\n      OK. (100%)")))
        << pasos().toStdString();
}

// Grouped descriptions that other loads stored repeated, under the very
// remission being validated, are not collapsed by a run that stores none.
TEST_P(ValidarEnUnaBase, NoTocaLasDescripcionesAgrupadasDeOtros)
{
    for (int i = 0; i < 2; ++i)
        insertar("Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, Cod_Concepto, Cantidad, "
                 "Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Cod_Usuario, Aceptado, Tipo_RIPS, "
                 "Fecha_Factura, Verificacion)",
                 {QStringLiteral("050010000101000321"), QStringLiteral("I"), QStringLiteral("F0001"),
                  QStringLiteral("050010000101"), QStringLiteral("01"), 2, 100.0, 200.0,
                  db().dialecto().valorFechaHora(*db().FechaServidor()), QStringLiteral("OPER1"), 0,
                  QStringLiteral("G"), fecha(2008, 5, 1), QStringLiteral("N")});
    auto carga = validar(envioValidar({{QStringLiteral("AD000321"), {QStringLiteral("F0001,050010000101,01,2,100,200")}}}));
    ASSERT_TRUE(carga->resultado().cargado);
    EXPECT_EQ(rechazos(carga->grillas().grilla(TipoArchivo::AD)), "");
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Descripcion_Agrupada")), 2);
    EXPECT_FALSE(pasos().contains(QStringLiteral("Error En Proceso"))) << pasos().toStdString();
}

// However a validate-only run ends once its users and invoices are stored,
// none of its "V" rows is left: an error out of the reader, a file the
// database could not store (a lock, a lost connection), a cancel.
TEST_P(ValidarEnUnaBase, NingunaSalidaDejaFilasDeValidacion)
{
    const QString control = envioValidar({{QStringLiteral("AC000321"), {kConsulta, kConsulta}}});
    const struct
    {
        const char *salida;
        std::function<void()> fallar;
        const char *paso;
    } casos[] = {
        {"error", [] { throw std::runtime_error("falla de prueba"); }, "      Error Proceso: falla de prueba"},
        {"base de datos", [] { throw FallaArchivo(DbError("prueba", QStringLiteral("conexión perdida"))); },
         "   Proceso Detenido"},
        {"cancelación", [this] { monitor.solicitarCancelacion(); }, "   Importación Cancelada Por el Usuario"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.salida);
        monitor.alCeder([&](MonitorSinVentanas &) {
            if (filasValidacion() > 0)
                c.fallar();
        });
        validar(control);
        monitor.alCeder({});
        EXPECT_TRUE(pasos().contains(QString::fromUtf8(c.paso))) << pasos().toStdString();
        EXPECT_EQ(filasValidacion(), 0);
    }
}

// The rows a killed run left: those of the operator under the set's
// remissions go when the next run of any load reaches the set; those of
// another remission or operator stay, and a validation sees none of them.
TEST_P(ValidarEnUnaBase, LaSiguienteCorridaQuitaLoQueDejoUnaCorridaMuerta)
{
    const QString control = envioValidar({{QStringLiteral("AC000321"), {kConsulta}}});
    const QVariant antes = db().dialecto().valorFechaHora(db().FechaServidor()->addSecs(-3600));
    const auto dejar = [&](const char *remision, const char *operador, const char *factura) {
        insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Num_Factura, Fecha_Inicio, Tipo_RIPS, "
                 "Cod_Usuario, Fecha_Sistema)",
                 {QLatin1String(remision), QStringLiteral("I"), QStringLiteral("050010000101"), QLatin1String(factura),
                  fecha(2008, 5, 1), QStringLiteral("V"), QLatin1String(operador), antes});
        insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Edad, Tipo_Edad, Sexo, "
                 "Tipo_RIPS, Cod_Usuario, Fecha_Sistema)",
                 {QLatin1String(remision), QStringLiteral("I"), QStringLiteral("CC"), QStringLiteral("80000001"), 40,
                  1, QStringLiteral("M"), QStringLiteral("V"), QLatin1String(operador), antes});
    };
    const struct
    {
        const char *corrida;
        int tipoCargue;
        const char *letra;
        LoadVariant variante;
    } corridas[] = {
        {"validación", 0, "V", LoadVariant::SoloValidar()},
        {"cargue general", 1, "G", LoadVariant::General()},
    };
    for (const auto &c : corridas) {
        SCOPED_TRACE(c.corrida);
        dejar("050010000101000321", "OPER1", "F0001");
        dejar("050010000101000999", "OPER1", "F0009");
        dejar("050010000101000321", "OPER2", "F0008");
        // A consultation of the invoice left under another remission.
        envio.escribir(QStringLiteral("AC000321.txt"),
                       {kConsulta, QString(kConsulta).replace(QStringLiteral("F0001"), QStringLiteral("F0009"))});
        auto carga = cargar(control, parametros(c.tipoCargue, QLatin1String(c.letra)), c.variante);
        ASSERT_TRUE(carga->resultado().cargado);
        EXPECT_EQ(rechazos(carga->grillas().grilla(TipoArchivo::AC)),
                  "2|Factura No Encontrada en 'Servicios Facturados'");
        EXPECT_EQ(filasConsulta(db(), QStringLiteral("SELECT Remision, Cod_Usuario FROM Rips_Usuario "
                                                     "WHERE Tipo_RIPS = 'V' ORDER BY Remision, Cod_Usuario")),
                  (QStringList{QStringLiteral("050010000101000321|OPER2"),
                               QStringLiteral("050010000101000999|OPER1")}));
        EXPECT_EQ(filasConsulta(db(), QStringLiteral("SELECT Num_Factura FROM Rips_Servicios_Facturados "
                                                     "WHERE Tipo_RIPS = 'V' ORDER BY Num_Factura")),
                  (QStringList{QStringLiteral("F0008"), QStringLiteral("F0009")}));
        for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados"})
            db().ejecutar(QStringLiteral("DELETE FROM %1 WHERE Tipo_RIPS = 'V'").arg(QLatin1String(t)));
    }
}

NORVANE_EN_AMBOS_MOTORES(ValidarEnUnaBase);

} // namespace
