// The load without duplicate control against the general mass load of the
// same sets, each listed twice, the whole run (remission states, files'
// results and archive copies included): every difference must be one the
// load intends. Then the run's own results: its rejection report, its quality
// rows and the results of its files.

#include "Diferencias.h"

#include "../control/BaseCargue.h"
#include "db/Dialect.h"
#include "load/checks/Calidad.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kRemision = QStringLiteral("050010000101000123");

ParametrosCarga parametrosMasivos(int anio = 2008)
{
    ParametrosCarga p;
    p.TipoCargue = 2;
    p.TipoRipsCargue = QStringLiteral("G");
    p.CargueRipsMasivo = true;
    p.FechaSistema = QDate(anio, 6, 15);
    p.CodUsuarioActual = QStringLiteral("OPER1");
    p.MunicipioUso = QStringLiteral("05001");
    p.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD DE PRUEBA");
    return p;
}

class SinControl : public PruebaVariante
{
};

// The fixture sets' rows, and the provider sets' remissions received for
// pre-validation (key and "V", one results row per file type): both loads
// mark them and record their files' results.
void recibirPrevalidada(const Database &db, const QString &numero)
{
    const QString clave = QStringLiteral("050010000101") + numero + u'V';
    db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision (Remision, Cod_Remision, Cod_Ips) VALUES (?, ?, ?)"),
                {clave, numero, QStringLiteral("050010000101")});
    for (const char *tabla : {"AF", "US", "AD", "AC", "AP", "AU", "AH", "AN", "AM", "AT"})
        db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision_Archivos (Remision, Cod_Tabla) VALUES (?, ?)"),
                    {clave, QLatin1String(tabla)});
}

void prepararPrevalidadas(Database &db)
{
    prepararConjuntos(db);
    for (const char *numero : {"000123", "000321", "000654"})
        recibirPrevalidada(db, QLatin1String(numero));
}

// The files' totals: what the general load counts as repeated the second
// time, this load inserts.
QStringList totales(int archivos)
{
    return veces(archivos, u"+proceso:           Registros Insertados                      :*"_qs) +
           veces(archivos, u"+proceso:           Registros Repetidos                       :0"_qs) +
           veces(archivos, u"-proceso:           Registros Insertados                      :0"_qs) +
           veces(archivos, u"-proceso:           Registros Repetidos                       :*"_qs);
}

const QString kErrIps =
    u"err: Rechazos/050010000101/05_2008/050010000101_CT000123.txt.Err:                      "_qs;

// The provider set listed twice: the second copies of invoices, users and
// the details the post-invoice clean-up keeps are stored, no "Registro Ya
// Reportado"; an RC of 6 characters and a CC aged 0 months refused, a CE
// aged 18 stored (twice); the users' document quality counts follow.
const QStringList kIps =
    QStringList{
        u"+"_qs + kErrIps + u"0000007   El Usuario presenta Cedula de Ciudadania*"_qs,
        u"+"_qs + kErrIps + u"0000008   Para el Documento Registro Civil, su longitud debe ser de 7 a 11*"_qs,
        u"-"_qs + kErrIps + u"0000009   Usuario con Cedula de Extranjeria y menor de 18*"_qs,
        u"-fila: Rips_Usuario|remision=050010000101000123|origen_rips=I|tipo_documento=RC|num_documento=AB1234|*"_qs,
        u"+calidad: Rips_Calidad|remision_calidad=050010000101000123V|cod_ips=050010000101|cod_tabla=US|"
        u"cod_variable=11|total_validos=7|total_invalidos=2|total_vacios=0"_qs,
        u"-calidad: Rips_Calidad|remision_calidad=050010000101000123V|cod_ips=050010000101|cod_tabla=US|"
        u"cod_variable=11|total_validos=8|total_invalidos=1|total_vacios=0"_qs,
        u"+fila: Rips_Hospitalizacion|remision=050010000101000123|*"_qs,
        u"+fila: Rips_Recien_Nacido|remision=050010000101000123|*"_qs,
        u"+fila: Rips_Urgencia|remision=050010000101000123|*"_qs} +
    veces(11, u"-"_qs + kErrIps + u"*Registro Ya Reportado*"_qs) +
    veces(2, u"+fila: Rips_Servicios_Facturados|remision=050010000101000123|*"_qs) +
    veces(7, u"+fila: Rips_Usuario|remision=050010000101000123|*"_qs) + totales(5);

// The administrator set listed twice: the second copies stored.
const QStringList kEas =
    veces(5, u"-err: Rechazos/EPS001/05_2008/EPS001_CT000457.txt.Err:*Registro Ya Reportado*"_qs) +
    QStringList{u"+fila: Rips_Hospitalizacion|remision=EPS001000457|*"_qs,
                u"+fila: Rips_Recien_Nacido|remision=EPS001000457|*"_qs,
                u"+fila: Rips_Totales|remision=EPS001000457|*"_qs,
                u"+fila: Rips_Urgencia|remision=EPS001000457|*"_qs} +
    veces(2, u"+fila: Rips_Usuario|remision=EPS001000457|*"_qs) + totales(5);

// A missing data file on the set's last line closes its gate: nothing of
// it is read, stored, archived or marked; the general load's look-up
// reopens it.
const QStringList kFaltante =
    veces(2, u"+paso:    No se cargó ningún archivo: el archivo de control fue rechazado"_qs) +
    veces(2, u"-paso: Verificando transacciones de servicios AF000654.txt"_qs) +
    veces(2, u"-paso: Verificando Archivo de Usuarios US000654.txt"_qs) + veces(4, u"-paso:       OK. (100%)"_qs) +
    veces(2, u"-paso:       Error En Proceso: No se encuentra el archivo AC000654.txt"_qs) +
    veces(20, u"-proceso: *"_qs) + veces(8, u"-err: Rechazos/050010000101/05_2008/050010000101_CT000654.txt.Err: *"_qs) +
    veces(33, u"-calidad: Rips_Calidad|remision_calidad=050010000101000654V|*"_qs) +
    veces(3, u"-archivo: InformesRIPS/050010000101/200805/*"_qs) +
    veces(2, u"-remision: Rips_Remision_Archivos|remision=050010000101000654V|*|registros_buenos=1|*"_qs) +
    veces(2, u"+remision: Rips_Remision_Archivos|remision=050010000101000654V|*|registros_buenos=NULL|*"_qs) +
    QStringList{
        u"-fila: Rips_Servicios_Facturados|remision=050010000101000654|*"_qs,
        u"-fila: Rips_Usuario|remision=050010000101000654|*"_qs,
        u"-remision: Rips_Remision|remision=050010000101000654V|*|fecha_proceso=2008-06-15|estado=RV|*"_qs,
        u"+remision: Rips_Remision|remision=050010000101000654V|*|fecha_proceso=NULL|estado=NULL|*"_qs,
    };

// Invoices of 2012 listed twice: the earlier detail rows go after each
// invoice file in both loads; only the invoice and the user are stored
// again.
const QStringList kReenvio =
    QStringList{u"+fila: Rips_Servicios_Facturados|remision=050010000101000321|*"_qs,
                u"+fila: Rips_Usuario|remision=050010000101000321|*"_qs} +
    veces(2, u"-err: Rechazos/050010000101/05_2012/050010000101_CT000321.txt.Err: *Registro Ya Reportado*"_qs) +
    totales(2);

TEST_P(SinControl, SoloLasDiferenciasDeLaCarga)
{
    const struct
    {
        const char *conjunto;
        const char *control;
        QStringList esperadas;
        int anio = 2008;
    } casos[] = {
        {"ips", "CT000123.txt", kIps},
        {"eas", "CT000457.txt", kEas},
        {"faltante", "CT000654.txt", kFaltante},
        {"reenvio", "CT000321.txt", kReenvio, 2012},
    };
    for (const auto &c : casos) {
        const QStringList dosVeces{QLatin1String(c.control), QLatin1String(c.control)};
        const Aspectos general =
            correr(GetParam(),
                   Corrida{LoadVariant::General(), parametrosMasivos(c.anio), QLatin1String(c.conjunto), dosVeces},
                   prepararPrevalidadas);
        const Aspectos sinControl = correr(GetParam(),
                                           Corrida{LoadVariant::SinControlDuplicados(), parametrosMasivos(c.anio),
                                                   QLatin1String(c.conjunto), dosVeces},
                                           prepararPrevalidadas);
        const QStringList fuera = inesperadas(diferencias(general, sinControl), c.esperadas);
        EXPECT_TRUE(fuera.isEmpty()) << c.conjunto << ":\n" << fuera.join(u'\n').toStdString();
    }
}

NORVANE_EN_AMBOS_MOTORES(SinControl);

const QString kRemisionEas = QStringLiteral("EPS001000457");

// A list of a provider set and an administrator set; the provider set's
// remission was received for pre-validation.
class SinControlLista : public PruebaCargue
{
protected:
    void SetUp() override
    {
        PruebaCargue::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        insertar("Medicamento (Cod_Medicamento)", {QStringLiteral("19812345")});
        recibirPrevalidada(db(), QStringLiteral("000123"));
        for (const char *conjunto : {"ips", "eas", "reenvio"}) {
            const QDir origen(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/variantes/") +
                              QLatin1String(conjunto));
            QDir(envio.path()).mkdir(QLatin1String(conjunto));
            for (const QString &n : origen.entryList(QDir::Files))
                QFile::copy(origen.filePath(n), QDir(envio.path()).filePath(QLatin1String(conjunto) + u'/' + n));
        }
    }

    // The mass list of the "set/control file" entries, loaded.
    void cargar(const QStringList &entradas, int anio = 2008)
    {
        QFile lista(datos.filePath(kListaMasiva.toString()));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        for (const QString &e : entradas) {
            const QString codigo = e.startsWith(u"eas") ? QStringLiteral("EPS001") : QStringLiteral("050010000101");
            lista.write((codigo + QStringLiteral(", 31/05/2008, ") + QDir(envio.path()).filePath(e) +
                         QStringLiteral("\r\n"))
                            .toLocal8Bit());
        }
        lista.close();
        ParametrosCarga p = parametrosMasivos(anio);
        p.dirDatos = datos.path();
        CargueRips carga(db(), monitor, p, LoadVariant::SinControlDuplicados());
        ASSERT_TRUE(carga.iniciar());
        carga.CargueRipsMasivo();
    }

    // Rows of each loaded table under a remission, "table n" for n > 0.
    QStringList filasDe(const QString &remision)
    {
        QStringList l;
        for (const char *t : {"Rips_Servicios_Facturados", "Rips_Totales", "Rips_Descripcion_Agrupada", "Rips_Usuario",
                              "Rips_Consulta", "Rips_Procedimiento", "Rips_Urgencia", "Rips_Hospitalizacion",
                              "Rips_Recien_Nacido", "Rips_Medicamentos", "Rips_Otros_Servicios"}) {
            const qint64 n = contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t) +
                                        QStringLiteral(" WHERE Remision = ?"),
                                    {remision});
            if (n > 0)
                l << QLatin1String(t) + u' ' + QString::number(n);
        }
        return l;
    }
    QStringList archivados(const QString &carpeta) const
    {
        return QDir(datos.filePath(QStringLiteral("InformesRIPS/") + carpeta)).entryList(QDir::Files, QDir::Name);
    }
    QByteArray esperado(const QString &nombre) const
    {
        return leerArchivo(qEnvironmentVariable("NORVANE_SOURCE_DIR") +
                           QStringLiteral("/tests/fixtures/variantes/esperado/sin_control/") + nombre);
    }

    QTemporaryDir envio;
};

// The provider set listed twice in one run.
class SinControlMasivo : public SinControlLista
{
protected:
    void SetUp() override
    {
        SinControlLista::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        cargar({QStringLiteral("ips/CT000123.txt"), QStringLiteral("ips/CT000123.txt")});
    }
};

// The report of the set, byte for byte: the control file's and every data
// file's rejections under their sections, nothing of a repeated record.
TEST_P(SinControlMasivo, ReporteDeRechazos)
{
    EXPECT_EQ(leerArchivo(datos.filePath(QStringLiteral("Rechazos/050010000101/05_2008/050010000101_CT000123.txt.Err"))),
              esperado(QStringLiteral("050010000101_CT000123.txt.Err")));
}

// Quality rows under the set's pre-validated key, once although the set
// came twice; the files' results on their reception rows.
TEST_P(SinControlMasivo, CalidadYResultadosDeLosArchivos)
{
    const QString clave = kRemision + u'V';
    EXPECT_EQ(
        contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad WHERE Remision_Calidad <> ?"), {clave}), 0);
    const auto fila = [&](const char *tabla, int variable) {
        SqlQuery q(db(),
                   QStringLiteral("SELECT Total_Validos, Total_Invalidos, Total_Vacios, COUNT(*) OVER () "
                                  "FROM Rips_Calidad WHERE Remision_Calidad = ? AND Cod_Tabla = ? "
                                  "AND Cod_Variable = ?"));
        q.bind(clave).bind(QLatin1String(tabla)).bind(QString::number(variable)).exec();
        QStringList l;
        while (q.next())
            l << QStringLiteral("%1 %2 %3")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt());
        return l.join(u';');
    };
    EXPECT_EQ(fila("AF", 1), u"3 0 0"_qs);
    EXPECT_EQ(fila("AF", variableCalidad(TipoArchivo::AF, 5)), u"2 0 1"_qs);
    EXPECT_EQ(fila("US", variableCalidad(TipoArchivo::US, 1)), u"8 1 0"_qs);

    SqlQuery q(db(), QStringLiteral("SELECT Cod_Tabla, Registros_Buenos, Registros_Rechazados, Calidad "
                                    "FROM Rips_Remision_Archivos WHERE Remision = ? ORDER BY Cod_Tabla"));
    q.bind(clave).exec();
    QStringList resultados;
    while (q.next())
        resultados << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString() +
                          u' ' + QString::number(q.value(3).toDouble(), 'f', 4);
    // Read, good (inserted or repeated), refused and their ratio, for the
    // second listing of the set.
    EXPECT_EQ(resultados,
              (QStringList{u"AC 2 1 0.6667"_qs, u"AD 2 1 0.6667"_qs, u"AF 2 1 0.6667"_qs, u"AH 1 0 1.0000"_qs,
                           u"AM 1 0 1.0000"_qs, u"AN 1 0 1.0000"_qs, u"AP 1 0 1.0000"_qs, u"AT 1 0 1.0000"_qs,
                           u"AU 1 0 1.0000"_qs, u"US 6 3 0.6667"_qs}));
}

NORVANE_EN_AMBOS_MOTORES(SinControlMasivo);


const QStringList kFilasIps{u"Rips_Servicios_Facturados 2"_qs, u"Rips_Descripcion_Agrupada 2"_qs,
                            u"Rips_Usuario 6"_qs,
                            u"Rips_Consulta 2"_qs,
                            u"Rips_Procedimiento 1"_qs,
                            u"Rips_Urgencia 1"_qs,
                            u"Rips_Hospitalizacion 1"_qs,
                            u"Rips_Recien_Nacido 1"_qs,
                            u"Rips_Medicamentos 1"_qs,
                            u"Rips_Otros_Servicios 1"_qs};

// Each set's report byte for byte, its rows, its archive copy; quality rows
// and the pre-validated remission's state for the provider set only.
TEST_P(SinControlLista, UnPrestadorYUnaAdministradora)
{
    cargar({QStringLiteral("ips/CT000123.txt"), QStringLiteral("eas/CT000457.txt")});
    EXPECT_EQ(leerArchivo(datos.filePath(QStringLiteral("Rechazos/050010000101/05_2008/050010000101_CT000123.txt.Err"))),
              esperado(QStringLiteral("050010000101_CT000123.txt.Err")));
    EXPECT_EQ(leerArchivo(datos.filePath(QStringLiteral("Rechazos/EPS001/05_2008/EPS001_CT000457.txt.Err"))),
              esperado(QStringLiteral("EPS001_CT000457.txt.Err")));

    EXPECT_EQ(filasDe(kRemision), kFilasIps);
    EXPECT_EQ(filasDe(kRemisionEas),
              (QStringList{u"Rips_Totales 1"_qs, u"Rips_Usuario 2"_qs, u"Rips_Consulta 1"_qs,
                           u"Rips_Procedimiento 1"_qs, u"Rips_Urgencia 1"_qs, u"Rips_Hospitalizacion 1"_qs,
                           u"Rips_Recien_Nacido 1"_qs, u"Rips_Medicamentos 1"_qs}));

    EXPECT_GT(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad WHERE Remision_Calidad = ?"),
                     {QString(kRemision + u'V')}),
              0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad WHERE Remision_Calidad <> ?"),
                     {QString(kRemision + u'V')}),
              0);
    SqlQuery q(db(), QStringLiteral("SELECT Estado, Fecha_Proceso FROM Rips_Remision WHERE Remision = ?"));
    q.bind(QString(kRemision + u'V')).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("RV"));
    EXPECT_EQ(db().dialecto().leerFecha(q.value(1)), QDate(2008, 6, 15));
    q.terminar();

    EXPECT_EQ(archivados(QStringLiteral("050010000101/200805")),
              (QStringList{u"AC000123.txt"_qs, u"AD000123.txt"_qs, u"AF000123.txt"_qs, u"AH000123.txt"_qs,
                           u"AM000123.txt"_qs, u"AN000123.txt"_qs, u"AP000123.txt"_qs, u"AT000123.txt"_qs,
                           u"AU000123.txt"_qs, u"CT000123.txt"_qs, u"US000123.txt"_qs}));
    EXPECT_EQ(archivados(QStringLiteral("EPS001/200805")),
              (QStringList{u"AC000457.txt"_qs, u"AF000457.txt"_qs, u"AH000457.txt"_qs, u"AM000457.txt"_qs,
                           u"AN000457.txt"_qs, u"AP000457.txt"_qs, u"AU000457.txt"_qs, u"CT000457.txt"_qs,
                           u"US000457.txt"_qs}));
}

// A cancel after the first user line of the second set: the first set
// stays whole, the second keeps that line, the third is not read.
TEST_P(SinControlLista, CancelarEnElSegundoConjunto)
{
    monitor.alCeder([](MonitorSinVentanas &m) {
        if (m.textoPasos().contains(QStringLiteral("Archivo de Usuarios US000457")) &&
            m.contador(MonitorProceso::Leidos) == 1)
            m.solicitarCancelacion();
    });
    cargar({QStringLiteral("ips/CT000123.txt"), QStringLiteral("eas/CT000457.txt"),
            QStringLiteral("reenvio/CT000321.txt")});
    EXPECT_EQ(filasDe(kRemision), kFilasIps);
    EXPECT_EQ(filasDe(kRemisionEas), QStringList{u"Rips_Usuario 1"_qs});
    EXPECT_TRUE(pasos().contains(QStringLiteral("   Importación Cancelada Por el Usuario"))) << pasos().toStdString();
    EXPECT_FALSE(pasos().contains(QStringLiteral("CT000321"))) << pasos().toStdString();
}


// Each set's records carry its own invoice start date and its own key,
// hospitalisations included; an administrator set's totals give no date.
TEST_P(SinControlLista, CadaConjuntoConLoSuyo)
{
    cargar({QStringLiteral("ips/CT000123.txt"), QStringLiteral("reenvio/CT000321.txt"),
            QStringLiteral("eas/CT000457.txt")},
           2012);
    const auto fechas = [&](const char *tabla, const QString &remision) {
        SqlQuery q(db(), QStringLiteral("SELECT DISTINCT Fecha_Factura FROM ") + QLatin1String(tabla) +
                             QStringLiteral(" WHERE Remision = ?"));
        q.bind(remision).exec();
        QStringList l;
        while (q.next())
            l << db().dialecto().leerFecha(q.value(0)).toString(Qt::ISODate);
        return l;
    };
    EXPECT_EQ(fechas("Rips_Usuario", kRemision), QStringList{u"2008-05-01"_qs});
    EXPECT_EQ(fechas("Rips_Hospitalizacion", kRemision), QStringList{u"2008-05-01"_qs});
    EXPECT_EQ(fechas("Rips_Usuario", u"050010000101000321"_qs), QStringList{u"2012-05-01"_qs});
    EXPECT_EQ(fechas("Rips_Consulta", u"050010000101000321"_qs), QStringList{u"2012-05-01"_qs});
    // No start date in an administrator set: the server's date.
    const QString hoy = db().FechaServidor().value_or(QDateTime()).date().toString(Qt::ISODate);
    EXPECT_EQ(fechas("Rips_Usuario", kRemisionEas), QStringList{hoy});
    EXPECT_EQ(fechas("Rips_Hospitalizacion", kRemisionEas), QStringList{hoy});
}

// A re-send's copy is the one loaded last, also where the stored copy
// carries a later load time (written so by an SQL tool): the load's own
// guess gives way to the rule.
TEST_P(SinControlLista, ReenvioDejaVigenteLaCopiaCargadaUltimo)
{
    const Dialect &d = db().dialecto();
    const struct
    {
        int dias; // the stored copy's load time against now
        QStringList marcas; // remission and flag of each copy of F0001
    } casos[] = {{-1, {u"050010000101000123 1"_qs, u"050010000101000321 3"_qs}},
                 {1, {u"050010000101000123 3"_qs, u"050010000101000321 1"_qs}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dias);
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Servicios_Facturados"));
        cargar({QStringLiteral("ips/CT000123.txt")});
        db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Sistema = ?"),
                      {d.valorFechaHora(QDateTime::currentDateTime().addDays(c.dias))});
        cargar({QStringLiteral("reenvio/CT000321.txt")}, 2012);
        SqlQuery q(db(), QStringLiteral("SELECT Remision, Copia_Reemplazada FROM Rips_Servicios_Facturados WHERE "
                                        "Num_Factura = 'F0001' ORDER BY Remision"));
        q.exec();
        QStringList marcas;
        while (q.next())
            marcas << q.value(0).toString() + u' ' + q.value(1).toString();
        EXPECT_EQ(marcas, c.marcas);
    }
}

// A report that takes no line (a full disk) is said once in the step log;
// the set still loads.
TEST_P(SinControlLista, ReporteQueNoSePuedeEscribir)
{
    const QString carpeta = datos.filePath(QStringLiteral("Rechazos/050010000101/05_2008"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    if (!QFile::link(QStringLiteral("/dev/full"), carpeta + QStringLiteral("/050010000101_CT000123.txt.Err")))
        GTEST_SKIP() << "sin /dev/full";
    cargar({QStringLiteral("ips/CT000123.txt")});
    EXPECT_EQ(pasos().count(QStringLiteral("No se pudo escribir el reporte de rechazos")), 1) << pasos().toStdString();
    EXPECT_EQ(filasDe(kRemision), kFilasIps);
}

NORVANE_EN_AMBOS_MOTORES(SinControlLista);

} // namespace
