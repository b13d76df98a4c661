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

// The rows of a table in the columns a provider file carries, each as one
// text, sorted: stored rows compared as a multiset.
QStringList filas(Database &db, const char *tabla, const QStringList &columnas)
{
    SqlQuery q(db, QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                       + QLatin1String(tabla));
    q.exec();
    QStringList r;
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < columnas.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                campos << QString();
            else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Int
                     || v.metaType().id() == QMetaType::LongLong)
                campos << QString::number(v.toDouble());
            else if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
                campos << db.dialecto().leerFecha(v).toString(Qt::ISODate);
            else
                campos << v.toString().trimmed();
        }
        r << campos.join(u'|');
    }
    r.sort();
    return r;
}

// The contracted provider set (option 2) read back by the load into a fresh
// database gives the stored rows again, every one, the two identical
// medicine lines as two rows. The control file of the export carries
// "9999999999" where the load wants the institution code; the receiving
// office writes its own control line, as done here.
TEST_P(CargueDeVuelta, ElConjuntoContratadoSeCargaDeNuevo)
{
    // The fixture's edge cases that a load refuses on their own, or that the
    // file writes in another form (zeros on the left, an hour of one digit,
    // an authorisation 0), are made plain first; the rows the criteria leave out (general
    // records, February, a stay without exit) go, and everything joins the
    // remission of the file names, with one user row per person.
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
             "UPDATE Rips_Urgencia SET Hora_Salida_Obs = '08:00' WHERE Hora_Salida_Obs = '8:00'",
             "UPDATE Rips_Servicios_Facturados SET Num_Identificacion = '890123'",
             "UPDATE Rips_Otros_Servicios SET Num_Autorizacion = NULL WHERE Num_Autorizacion = '0'",
             "DELETE FROM Rips_Urgencia WHERE Fecha_Salida_Obs IS NULL",
             "DELETE FROM Rips_Consulta WHERE Num_Factura = 'F400'",
             "DELETE FROM Rips_Servicios_Facturados WHERE Num_Factura = 'F400'",
         })
        db().ejecutar(QString::fromLatin1(s));
    db().ejecutar(QStringLiteral("UPDATE Rips_Usuario SET Primer_Apellido = ? WHERE Num_Documento = '1001'"),
                  {QStringLiteral("PEÑA GOMEZ")});
    for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Consulta", "Rips_Procedimiento",
                          "Rips_Urgencia", "Rips_Hospitalizacion", "Rips_Recien_Nacido", "Rips_Medicamentos",
                          "Rips_Otros_Servicios", "Rips_Descripcion_Agrupada"}) {
        db().ejecutar(QStringLiteral("DELETE FROM %1 WHERE Tipo_RIPS = 'G'").arg(QLatin1String(t)));
        if (QLatin1String(t) == QLatin1String("Rips_Usuario"))
            db().ejecutar(QStringLiteral("DELETE FROM Rips_Usuario WHERE Remision = ?"), {R2});
        db().ejecutar(QStringLiteral("UPDATE %1 SET Remision = ?").arg(QLatin1String(t)), {R1});
    }
    db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Final = ? WHERE Fecha_Final IS NULL"),
                  {db().dialecto().valorFecha(QDate(2024, 1, 31))});
    QTemporaryDir salida;
    respuestas = {QDir(salida.path()).filePath(QStringLiteral("US000123.txt"))};
    const ResultadoExportacion r = correr(OrigenExportacion::Contratado, todos());
    ASSERT_TRUE(r.controlEscrito);
    ASSERT_EQ(r.escritores[kItemAM].exportados, 2);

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
    for (const auto &t : tablas) {
        QStringList columnas{QStringLiteral("Remision")};
        for (const Campo &c : Descripcion(t.item)->prestador)
            columnas << c.columna;
        const QStringList origen = filas(db(), t.tabla, columnas);
        EXPECT_FALSE(origen.isEmpty()) << t.tabla;
        EXPECT_EQ(filas(otra, t.tabla, columnas).join(u'\n').toStdString(), origen.join(u'\n').toStdString())
            << t.tabla << "\n" << rechazos.toStdString();
    }
}

} // namespace

NORVANE_EN_AMBOS_MOTORES(CargueDeVuelta);
