#include "PruebaExportacion.h"

#include "db/SqlQuery.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/checks/LoadVariant.h"
#include "load/control/CargueRips.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The tables a provider set fills, with the file that carries each.
const struct
{
    const char *tabla;
    ItemArchivo item;
} kTablas[] = {{"Rips_Usuario", kItemUS},         {"Rips_Servicios_Facturados", kItemAF},
               {"Rips_Consulta", kItemAC},        {"Rips_Procedimiento", kItemAP},
               {"Rips_Urgencia", kItemAU},        {"Rips_Hospitalizacion", kItemAH},
               {"Rips_Recien_Nacido", kItemAN},   {"Rips_Medicamentos", kItemAM},
               {"Rips_Otros_Servicios", kItemAT}, {"Rips_Descripcion_Agrupada", kItemAD}};

// The rows of a table in the columns a provider file carries, each as one
// text, sorted: stored rows compared as a multiset. With `remision`, the rows
// of that remission; `distintas` counts rows alike once.
QStringList filas(const Database &db, const char *tabla, const QStringList &columnas,
                  const QString &remision = {}, bool distintas = false)
{
    SqlQuery q(db, QStringLiteral("SELECT ") + (distintas ? QStringLiteral("DISTINCT ") : QString()) +
                       columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + QLatin1String(tabla) +
                       (remision.isEmpty() ? QString() : QStringLiteral(" WHERE Remision = ?")));
    if (!remision.isEmpty())
        q.bind(remision);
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

QStringList columnasDe(ItemArchivo item)
{
    QStringList columnas{QStringLiteral("Remision")};
    for (const Campo &c : Descripcion(item)->prestador)
        columnas << c.columna;
    return columnas;
}

QStringList lineasDe(const QString &ruta)
{
    return QString::fromLatin1(leerArchivo(ruta)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

void escribirLineas(const QString &ruta, const QStringList &lineas)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(lineas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

class CargueDeVuelta : public PruebaExportacion
{
protected:
    // The fixture's edge cases that a load refuses on their own, or that the
    // file writes in another form (zeros on the left, an hour of one digit,
    // an authorisation 0), are made plain first; the rows the criteria leave
    // out (general records, February, a stay without exit) go, and
    // everything joins the remission of the file names, with one user row
    // per person.
    void dejarCargable()
    {
        for (const char *s : {
                 "UPDATE Rips_Usuario SET Cod_EAS = '12345' WHERE Cod_EAS IS NULL",
                 "UPDATE Rips_Usuario SET Num_Documento = '1002003004' WHERE Num_Documento = '2002'",
                 "UPDATE Rips_Procedimiento SET Num_Documento = '1002003004' WHERE Num_Documento = '2002'",
                 "UPDATE Rips_Urgencia SET Num_Documento = '1002003004' WHERE Num_Documento = '2002'",
                 "UPDATE Rips_Otros_Servicios SET Num_Documento = '1002003004' WHERE Num_Documento = '2002'",
                 "UPDATE Rips_Procedimiento SET Cod_Procedimiento = '010101' WHERE Cod_Procedimiento = "
                 "'0123'",
                 "UPDATE Rips_Consulta SET Neto_Pagar = Valor_Consulta WHERE Neto_Pagar IS NULL",
                 "UPDATE Rips_Descripcion_Agrupada SET Valor_Unitario = Valor_Total_Concepto WHERE "
                 "Valor_Unitario IS NULL",
                 "UPDATE Rips_Recien_Nacido SET Sexo = 'F', Peso = 2900 WHERE Sexo = 'm'",
                 "UPDATE Rips_Urgencia SET Hora_Salida_Obs = '08:00' WHERE Hora_Salida_Obs = '8:00'",
                 "UPDATE Rips_Servicios_Facturados SET Num_Identificacion = '890123'",
                 "UPDATE Rips_Otros_Servicios SET Num_Autorizacion = NULL WHERE Num_Autorizacion = '0'",
                 "DELETE FROM Rips_Urgencia WHERE Fecha_Salida_Obs IS NULL",
                 "DELETE FROM Rips_Consulta WHERE Num_Factura = 'F400'",
                 "DELETE FROM Rips_Servicios_Facturados WHERE Num_Factura = 'F400'",
             })
            db().ejecutar(QString::fromLatin1(s));
        db().ejecutar(
            QStringLiteral("UPDATE Rips_Usuario SET Primer_Apellido = ? WHERE Num_Documento = '1001'"),
            {QStringLiteral("PEÑA GOMEZ")});
        for (const auto &t : kTablas) {
            const QString tabla = QLatin1String(t.tabla);
            db().ejecutar(QStringLiteral("DELETE FROM %1 WHERE Tipo_RIPS = 'G'").arg(tabla));
            if (t.item == kItemUS)
                db().ejecutar(QStringLiteral("DELETE FROM Rips_Usuario WHERE Remision = ?"), {R2});
            db().ejecutar(QStringLiteral("UPDATE %1 SET Remision = ?").arg(tabla), {R1});
        }
        db().ejecutar(
            QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Final = ? WHERE Fecha_Final IS NULL"),
            {db().dialecto().valorFecha(QDate(2024, 1, 31))});
    }

    // Every file of a run from `desde` into `carpeta` under the number
    // 000123. The control file of the export carries "9999999999" where
    // the load wants the institution code; the receiving office writes its
    // own control line, as done here. Returns its path.
    QString exportar(const Database &desde, OrigenExportacion origen, const QString &carpeta)
    {
        respuestas = {QDir(carpeta).filePath(QStringLiteral("US000123.txt"))};
        const ResultadoExportacion r = correr(origen, todos(), 12, &desde);
        EXPECT_TRUE(r.controlEscrito) << r.error.toStdString();
        const QString ct = QDir(carpeta).filePath(QStringLiteral("CT000123.txt"));
        QStringList control;
        for (const QString &l : lineasDe(ct))
            control << IPS + l.mid(l.indexOf(u','));
        escribirLineas(ct, control);
        return ct;
    }

    // A database to load into, with the codes the set names.
    std::unique_ptr<BaseTemporal> destino()
    {
        auto b = BaseTemporal::crear(GetParam());
        Database &d = b->db();
        d.ejecutar(
            QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                           "VALUES (?, 'IPS A', '05001')"),
            {IPS});
        d.ejecutar(QStringLiteral(
            "INSERT INTO Administradoras_Salud (Cod_EAS, Nombre_EAS) VALUES ('12345', 'EPS UNO')"));
        d.ejecutar(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento) VALUES ('19943544-1')"));
        return b;
    }

    ParametrosCarga parametros()
    {
        ParametrosCarga p;
        p.TipoCargue = 1;
        p.TipoRipsCargue = QStringLiteral("G");
        p.FechaSistema = QDate(2024, 3, 5);
        p.CodUsuarioActual = QStringLiteral("OPER1");
        p.MunicipioUso = QStringLiteral("05001");
        p.dirDatos = datos.path();
        return p;
    }

    // The general load of one control file; the refusals, one a line.
    QString cargar(const Database &en, const QString &control, bool entero = true)
    {
        MonitorSinVentanas m;
        CargueRips carga(en, m, parametros());
        QString error;
        EXPECT_TRUE(carga.iniciar(&error)) << error.toStdString();
        carga.Cargue(control);
        if (entero) {
            EXPECT_TRUE(carga.resultado().cargado) << m.textoPasos().toStdString();
        }
        QString rechazos;
        for (int t = 0; t < kNumTiposArchivo; ++t) {
            const GrillaRechazos &g = carga.grillas().grilla(TipoArchivo(t));
            for (int f = 1; f < g.filas(); ++f)
                rechazos += codigoTipo(TipoArchivo(t)) + u' ' + g.celda(f, g.columnas() - 1) + u'\n';
        }
        return rechazos;
    }

    // The same set through the load without duplicate control (a mass run
    // of a list of one entry).
    void cargarSinControl(const Database &en, const QString &control)
    {
        escribirLineas(datos.filePath(kListaMasiva.toString()),
                       {IPS + QStringLiteral(", 05/03/2024, ") + QDir::toNativeSeparators(control)});
        ParametrosCarga p = parametros();
        p.TipoCargue = 2;
        p.CargueRipsMasivo = true;
        MonitorSinVentanas m;
        CargueRips carga(en, m, p, LoadVariant::SinControlDuplicados());
        ASSERT_TRUE(carga.iniciar());
        carga.CargueRipsMasivo();
    }

    QTemporaryDir datos;
};

// The contracted provider set (option 2) read back by the load into a fresh
// database gives the stored rows again, every one, the two identical
// medicine lines as two rows.
TEST_P(CargueDeVuelta, ElConjuntoContratadoSeCargaDeNuevo)
{
    dejarCargable();
    QTemporaryDir salida;
    const QString control = exportar(db(), OrigenExportacion::Contratado, salida.path());
    auto otra = destino();
    const QString rechazos = cargar(otra->db(), control);
    for (const auto &t : kTablas) {
        const QStringList columnas = columnasDe(t.item);
        const QStringList origen = filas(db(), t.tabla, columnas);
        EXPECT_FALSE(origen.isEmpty()) << t.tabla;
        EXPECT_EQ(filas(otra->db(), t.tabla, columnas).join(u'\n').toStdString(),
                  origen.join(u'\n').toStdString())
            << t.tabla << "\n"
            << rechazos.toStdString();
    }
}

// The set loaded, loaded again without duplicate control (its users,
// invoices and stays stored twice) and sent again as remission 000124 (its
// invoices refused as repeated, its other lines stored): the consolidated
// export (option 3) of that database, read back, gives each stored row of
// the remission once, each person and invoice once, and nothing of the
// remission sent again.
TEST_P(CargueDeVuelta, RecargaYRemisionReenviadaSeLeenComoSeGuardaron)
{
    dejarCargable();
    QTemporaryDir primera;
    const QString control = exportar(db(), OrigenExportacion::Contratado, primera.path());
    auto cargada = destino();
    const Database &origen = cargada->db();
    cargar(origen, control);
    cargarSinControl(origen, control);

    QTemporaryDir reenvio;
    QStringList controlReenvio;
    for (const QString &l : lineasDe(control)) {
        const QString archivo = l.section(u',', 2, 2);
        const QString nuevo = archivo.left(2) + QStringLiteral("000124");
        QFile::copy(QDir(primera.path()).filePath(archivo + QStringLiteral(".txt")),
                    QDir(reenvio.path()).filePath(nuevo + QStringLiteral(".txt")));
        controlReenvio << QString(l).replace(archivo, nuevo);
    }
    escribirLineas(QDir(reenvio.path()).filePath(QStringLiteral("CT000124.txt")), controlReenvio);
    cargar(origen, QDir(reenvio.path()).filePath(QStringLiteral("CT000124.txt")), false);

    // What the faults need: persons, invoices and stays stored twice, and
    // the lines of the remission sent again without their invoices.
    const QString R4 = IPS + QStringLiteral("000124");
    const auto cuenta = [&](const char *tabla, const QString &remision) {
        return origen
            .escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Remision = ?").arg(QLatin1String(tabla)),
                     {remision})
            .toInt();
    };
    ASSERT_EQ(cuenta("Rips_Usuario", R1),
              2 * filas(origen, "Rips_Usuario", columnasDe(kItemUS), R1, true).size());
    ASSERT_EQ(cuenta("Rips_Servicios_Facturados", R1), 4);
    ASSERT_EQ(cuenta("Rips_Urgencia", R1), 2);
    ASSERT_EQ(cuenta("Rips_Servicios_Facturados", R4), 0);
    ASSERT_GT(cuenta("Rips_Consulta", R4), 0);

    criterios.fechaInicio = criterios.fechaFin = QDate();
    QTemporaryDir segunda;
    const QString controlDeVuelta = exportar(origen, OrigenExportacion::Consolidado, segunda.path());
    // Option 3 ends each line with its remission: all of them R1's, and the
    // load reads the lines without it.
    for (const QString &l : lineasDe(controlDeVuelta)) {
        const QString ruta = QDir(segunda.path()).filePath(l.section(u',', 2, 2) + QStringLiteral(".txt"));
        QStringList sinRemision;
        for (const QString &dato : lineasDe(ruta)) {
            EXPECT_TRUE(dato.endsWith(u',' + R1)) << ruta.toStdString() << ": " << dato.toStdString();
            sinRemision << dato.left(dato.lastIndexOf(u','));
        }
        escribirLineas(ruta, sinRemision);
    }
    auto leida = destino();
    cargarSinControl(leida->db(), controlDeVuelta);
    for (const auto &t : kTablas) {
        const QStringList columnas = columnasDe(t.item);
        const bool unaVez = t.item == kItemUS || t.item == kItemAF;
        const QStringList guardadas = filas(origen, t.tabla, columnas, R1, unaVez);
        EXPECT_FALSE(guardadas.isEmpty()) << t.tabla;
        EXPECT_EQ(filas(leida->db(), t.tabla, columnas).join(u'\n').toStdString(),
                  guardadas.join(u'\n').toStdString())
            << t.tabla;
    }
}

} // namespace

NORVANE_EN_AMBOS_MOTORES(CargueDeVuelta);
