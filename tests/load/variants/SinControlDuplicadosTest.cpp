// The load without duplicate control against the general mass load of the
// same sets, each listed twice: every difference must be one the load
// intends. Then the run's own results: its rejection report, its quality
// rows and the results of its files.

#include "Diferencias.h"

#include "../control/BaseCargue.h"
#include "load/checks/Calidad.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kRemision = QStringLiteral("050010000101000123");

ParametrosCarga parametrosMasivos()
{
    ParametrosCarga p;
    p.TipoCargue = 2;
    p.TipoRipsCargue = QStringLiteral("G");
    p.CargueRipsMasivo = true;
    p.FechaSistema = QDate(2008, 6, 15);
    p.CodUsuarioActual = QStringLiteral("OPER1");
    p.MunicipioUso = QStringLiteral("05001");
    p.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD DE PRUEBA");
    return p;
}

class SinControl : public PruebaVariante
{
};

// n copies of an expected difference.
QStringList veces(int n, const QString &diferencia)
{
    return QStringList(n, diferencia);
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
        u"+calidad: Rips_Calidad|remision_calidad=050010000101000123|cod_ips=050010000101|cod_tabla=US|"
        u"cod_variable=11|total_validos=7|total_invalidos=2|total_vacios=0"_qs,
        u"-calidad: Rips_Calidad|remision_calidad=050010000101000123|cod_ips=050010000101|cod_tabla=US|"
        u"cod_variable=11|total_validos=8|total_invalidos=1|total_vacios=0"_qs,
        u"+fila: Rips_Hospitalizacion|remision=050010000101000123|*"_qs,
        u"+fila: Rips_Recien_Nacido|remision=050010000101000123|*"_qs,
        u"+fila: Rips_Urgencia|remision=050010000101000123|*"_qs} +
    veces(11, u"-"_qs + kErrIps + u"*Registro Ya Reportado*"_qs) +
    veces(2, u"+fila: Rips_Servicios_Facturados|remision=050010000101000123|*"_qs) +
    veces(7, u"+fila: Rips_Usuario|remision=050010000101000123|*"_qs) + totales(5);

// The administrator set listed twice: the second copies stored.
const QStringList kEas =
    QStringList{u"-err: Rechazos/EPS001/05_2008/EPS001_CT000457.txt.Err:*Registro Ya Reportado*"_qs,
                u"+fila: Rips_Hospitalizacion|remision=EPS001000457|*"_qs,
                u"+fila: Rips_Recien_Nacido|remision=EPS001000457|*"_qs,
                u"+fila: Rips_Totales|remision=EPS001000457|*"_qs,
                u"+fila: Rips_Urgencia|remision=EPS001000457|*"_qs} +
    veces(2, u"+fila: Rips_Usuario|remision=EPS001000457|*"_qs) + totales(5);

TEST_P(SinControl, SoloLasDiferenciasDeLaCarga)
{
    const struct
    {
        const char *conjunto;
        const char *control;
        QStringList esperadas;
    } casos[] = {
        {"ips", "CT000123.txt", kIps},
        {"eas", "CT000457.txt", kEas},
    };
    for (const auto &c : casos) {
        const QStringList dosVeces{QLatin1String(c.control), QLatin1String(c.control)};
        const Aspectos general =
            correr(GetParam(),
                   Corrida{LoadVariant::General(), parametrosMasivos(), QLatin1String(c.conjunto), dosVeces},
                   prepararConjuntos);
        const Aspectos sinControl = correr(GetParam(),
                                           Corrida{LoadVariant::SinControlDuplicados(), parametrosMasivos(),
                                                   QLatin1String(c.conjunto), dosVeces},
                                           prepararConjuntos);
        const QStringList fuera = inesperadas(diferencias(general, sinControl), c.esperadas);
        EXPECT_TRUE(fuera.isEmpty()) << c.conjunto << ":\n" << fuera.join(u'\n').toStdString();
    }
}

NORVANE_EN_AMBOS_MOTORES(SinControl);

// The provider set listed twice in one run, its remission pre-validated at
// reception.
class SinControlMasivo : public PruebaCargue
{
protected:
    void SetUp() override
    {
        PruebaCargue::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        insertar("Medicamento (Cod_Medicamento)", {QStringLiteral("19812345")});
        insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips)",
                 {QString(kRemision + u'V'), QStringLiteral("000123"), QStringLiteral("050010000101")});
        for (const char *tabla : {"AF", "US", "AD", "AC", "AP", "AU", "AH", "AN", "AM", "AT"})
            insertar("Rips_Remision_Archivos (Remision, Cod_Tabla)",
                     {QString(kRemision + u'V'), QLatin1String(tabla)});
        const QDir origen(qEnvironmentVariable("NORVANE_SOURCE_DIR") +
                          QStringLiteral("/tests/fixtures/variantes/ips"));
        for (const QString &n : origen.entryList(QDir::Files))
            QFile::copy(origen.filePath(n), envio.filePath(n));
        QFile lista(datos.filePath(kListaMasiva.toString()));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        const QByteArray entrada =
            "050010000101, 31/05/2008, " +
            QDir::toNativeSeparators(envio.filePath(QStringLiteral("CT000123.txt"))).toLocal8Bit() + "\r\n";
        lista.write(entrada + entrada);
        lista.close();
        ParametrosCarga p = parametrosMasivos();
        p.dirDatos = datos.path();
        CargueRips carga(db(), monitor, p, LoadVariant::SinControlDuplicados());
        ASSERT_TRUE(carga.iniciar());
        carga.CargueRipsMasivo();
    }

    QTemporaryDir envio;
};

// The report of the set, byte for byte: the control file's and every data
// file's rejections under their sections, nothing of a repeated record.
TEST_P(SinControlMasivo, ReporteDeRechazos)
{
    const QByteArray escrito = leerArchivo(
        datos.filePath(QStringLiteral("Rechazos/050010000101/05_2008/050010000101_CT000123.txt.Err")));
    const QByteArray esperado = leerArchivo(
        qEnvironmentVariable("NORVANE_SOURCE_DIR") +
        QStringLiteral("/tests/fixtures/variantes/esperado/sin_control/050010000101_CT000123.txt.Err"));
    EXPECT_EQ(escrito, esperado);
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

} // namespace
