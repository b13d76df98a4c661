#include "PruebaExportacion.h"

#include "db/SqlQuery.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/control/CargueRips.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

class CargueDeVuelta : public PruebaExportacion
{
};

// The contracted provider set (option 2) read back by the load into a fresh
// database: the same users, invoices and services stored. The control file
// of the export carries "9999999999" where the load wants the institution
// code; the receiving office writes its own control line, as done here.
TEST_P(CargueDeVuelta, ElConjuntoContratadoSeCargaDeNuevo)
{
    // The fixture's edge cases that a load refuses on their own (values the
    // export writes as stored) are made valid first.
    for (const char *s : {
             "UPDATE Rips_Usuario SET Cod_EAS = '12345' WHERE Cod_EAS IS NULL",
             "UPDATE Rips_Usuario SET Num_Documento = '1002003004' WHERE Num_Documento = '2002'",
             "UPDATE Rips_Procedimiento SET Num_Documento = '1002003004' WHERE Num_Documento = '2002'",
             "UPDATE Rips_Urgencia SET Num_Documento = '1002003004' WHERE Num_Documento = '2002'",
             "UPDATE Rips_Otros_Servicios SET Num_Documento = '1002003004' WHERE Num_Documento = '2002'",
             "UPDATE Rips_Procedimiento SET Cod_Procedimiento = '010101' WHERE Cod_Procedimiento = '0123'",
             "UPDATE Rips_Consulta SET Neto_Pagar = Valor_Consulta WHERE Neto_Pagar IS NULL",
             "UPDATE Rips_Descripcion_Agrupada SET Valor_Unitario = Valor_Total_Concepto WHERE Valor_Unitario IS NULL",
             "UPDATE Rips_Recien_Nacido SET Sexo = 'F', Peso = 2900 WHERE Sexo = 'm'",
         })
        db().ejecutar(QString::fromLatin1(s));
    db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Final = ? WHERE Fecha_Final IS NULL"),
                  {db().dialecto().valorFecha(QDate(2024, 1, 31))});
    QTemporaryDir salida;
    respuestas = {QDir(salida.path()).filePath(QStringLiteral("US000123.txt"))};
    const ResultadoExportacion r = correr(OrigenExportacion::Contratado, todos());
    ASSERT_TRUE(r.controlEscrito);

    QStringList control;
    for (QString l : QString::fromLatin1(leerArchivo(QDir(salida.path()).filePath(QStringLiteral("CT000123.txt"))))
                         .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        control << IPS + l.mid(l.indexOf(u','));
    {
        QFile ct(QDir(salida.path()).filePath(QStringLiteral("CT000123.txt")));
        ASSERT_TRUE(ct.open(QIODevice::WriteOnly));
        ct.write(control.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }

    auto destino = BaseTemporal::crear(GetParam());
    Database &otra = destino->db();
    otra.ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                                 "VALUES (?, 'IPS A', '05001')"),
                  {IPS});
    otra.ejecutar(QStringLiteral("INSERT INTO Administradoras_Salud (Cod_EAS, Nombre_EAS) VALUES ('12345', 'EPS UNO')"));
    otra.ejecutar(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento) VALUES ('19943544-1')"));

    QTemporaryDir datos;
    ParametrosCarga p;
    p.TipoCargue = 1;
    p.TipoRipsCargue = QStringLiteral("G");
    p.FechaSistema = QDate(2024, 3, 5);
    p.CodUsuarioActual = QStringLiteral("OPER1");
    p.MunicipioUso = QStringLiteral("05001");
    p.dirDatos = datos.path();
    MonitorSinVentanas monitorCargue;
    CargueRips carga(otra, monitorCargue, p);
    QString error;
    ASSERT_TRUE(carga.iniciar(&error)) << error.toStdString();
    carga.Cargue(QDir(salida.path()).filePath(QStringLiteral("CT000123.txt")));
    ASSERT_TRUE(carga.resultado().cargado) << monitorCargue.textoPasos().toStdString();

    QString rechazos;
    for (int t = 0; t < kNumTiposArchivo; ++t) {
        const GrillaRechazos &g = carga.grillas().grilla(TipoArchivo(t));
        for (int f = 1; f < g.filas(); ++f)
            rechazos += codigoTipo(TipoArchivo(t)) + u' ' + g.celda(f, g.columnas() - 1) + u'\n';
    }
    const struct
    {
        const char *tabla;
        ItemArchivo item;
    } tablas[] = {{"Rips_Usuario", kItemUS},         {"Rips_Servicios_Facturados", kItemAF},
                  {"Rips_Consulta", kItemAC},        {"Rips_Procedimiento", kItemAP},
                  {"Rips_Urgencia", kItemAU},        {"Rips_Hospitalizacion", kItemAH},
                  {"Rips_Recien_Nacido", kItemAN},   {"Rips_Medicamentos", kItemAM},
                  {"Rips_Otros_Servicios", kItemAT}, {"Rips_Descripcion_Agrupada", kItemAD}};
    for (const auto &t : tablas)
        EXPECT_EQ(otra.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t.tabla)).toLongLong(),
                  r.escritores[t.item].exportados)
            << t.tabla << "\n" << rechazos.toStdString();
}

} // namespace

NORVANE_EN_AMBOS_MOTORES(CargueDeVuelta);
