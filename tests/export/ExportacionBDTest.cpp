#include "PruebaExportacion.h"
#include "db/ProveedorCerrojos.h"
#include "db/Database.h"
#include "db/FilasValidacion.h"
#include "db/LecturaConsistente.h"
#include "db/SqlQuery.h"
#include "export/RemisionesEnCargue.h"
#include "export/RemisionesSinFactura.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace norvane;
using namespace norvane::prueba;

namespace {

class Exportacion : public PruebaExportacion
{
protected:
    QString rutaUS() { return ruta(QStringLiteral("US01.txt")); }

    QByteArray archivo(const char *nombre) { return leerArchivo(ruta(QLatin1String(nombre))); }

    // Rows that only the last columns tell apart, inserted against their
    // order, and keys that differ in letter case (invoice "f150", persons
    // "B55" and "a66"): the files must put them in byte order on every
    // engine, a NULL authorisation first.
    void agregarEmpates()
    {
        usuario(R1, "CC", "B55", "12345", "1", "SOTO", 20, "M", "C");
        usuario(R1, "CC", "a66", "12345", "1", "ARIAS", 25, "F", "C");
        factura(R1, "f150", "890123", "2024-01-02", f("2024-01-31"), "12345", 900, "C");
        consulta(R1, "f150", "CC", "B55", "2024-01-15", 1, 13, 100, 100, "C");
        const char *ac = "Rips_Consulta (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                         "Num_Documento, Fecha_Consulta, Num_Autorizacion, Cod_Consulta, Finalidad_Consulta, "
                         "Causa_Externa, Cod_Dx_Principal, Tipo_Dx_Principal, Valor_Consulta, Valor_Copago, "
                         "Neto_Pagar, Tipo_RIPS)";
        for (const QVariant &autorizacion : {QVariant(QStringLiteral("A1")), nulo()})
            insertar(ac, {R1, "I", "12345", "f150", IPS, "CC", "a66", f("2024-01-15"), autorizacion, "890201", 1, 13,
                          "J189", 1, 100, 0, 100, "C"});
        insertar(ac, {R1, "I", "12345", "f150", IPS, "CC", "a66", f("2024-01-15"), "A1", "890201", 1, 13, "A000", 1,
                      100, 0, 100, "C"});
        for (const char *dx : {"J189", "A000"}) {
            insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                     "Num_Documento, Fecha_Procedimiento, Cod_Procedimiento, Ambito_Realizacion, "
                     "Finalidad_Procedimiento, Personal_Atiende, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                     {R1, "I", "12345", "f150", IPS, "CC", "a66", f("2024-01-16"), "890201", 1, 2, 1, dx, 300, "C"});
            insertar("Rips_Urgencia (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                     "Num_Documento, Fecha_Ingreso, Hora_Ingreso, Causa_Externa, Cod_Dx_Salida, Destino_Salida, "
                     "Estado_Salida, Fecha_Salida_Obs, Hora_Salida_Obs, Tipo_RIPS)",
                     {R1, "I", "12345", "f150", IPS, "CC", "a66", f("2024-01-03"), "10:00", 13, dx, 1, 1,
                      f("2024-01-04"), "11:00", "C"});
            insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                     "Num_Documento, Via_Ingreso, Fecha_Ingreso, Hora_Ingreso, Causa_Externa, Cod_Dx_Ppal_In, "
                     "Cod_Dx_Ppal_Egreso, Estado_Salida, Fecha_Egreso, Hora_Egreso, Tipo_RIPS)",
                     {R1, "I", "12345", "f150", IPS, "CC", "a66", 1, f("2024-01-05"), "09:00", 13, "J189", dx, 1,
                      f("2024-01-07"), "12:00", "C"});
        }
        for (const char *sexo : {"M", "F"})
            insertar("Rips_Recien_Nacido (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, "
                     "Tipo_Documento_Madre, Num_Documento_Madre, Fecha_Nacimiento, Hora_Nacimiento, "
                     "Edad_Gestacional, Control_Prenatal, Sexo, Peso, Cod_Dx_RN, Tipo_RIPS)",
                     {R1, "I", "12345", "f150", IPS, "CC", "a66", f("2024-01-08"), "07:00", 39, 1, sexo, 3000, "P070",
                      "C"});
        for (int unidades : {20, 10})
            insertar("Rips_Medicamentos (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                     "Num_Documento, Num_Autorizacion, Cod_Medicamento, Tipo_Medicamento, Nombre_Generico, "
                     "Forma_Farmaceutica, Unidad_Medida, Num_Unidades, Valor_Unitario, Valor_Total, Tipo_RIPS)",
                     {R1, "I", "12345", "f150", IPS, "CC", "a66", "A3", "19943544-1", 1, "ACETAMINOFEN", "TABLETA",
                      "MG", unidades, 150, 150 * unidades, "C"});
        for (const char *nombre : {"JERINGA", "GASA"})
            insertar("Rips_Otros_Servicios (Remision, Origen_Rips, Num_Factura, Cod_IPS, Tipo_Documento, "
                     "Num_Documento, Num_Autorizacion, Tipo_Servicio, Cod_Servicio, Nombre_Servicio, Cantidad, "
                     "Valor_Unitario, Valor_Total, Tipo_RIPS)",
                     {R1, "I", "f150", IPS, "CC", "a66", "0", 1, "S01", nombre, 1, 100, 100, "C"});
        for (int valor : {900, 100})
            insertar("Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, Cod_Concepto, "
                     "Cantidad, Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Tipo_RIPS)",
                     {R1, "I", "f150", IPS, "01", 1, valor, valor, fh("2024-01-10T10:00:00"), "C"});
    }

    // One export of every file under an option: what it wrote, its log, the
    // statements it ran and, on the server, the rows it read of the stored
    // tables.
    struct Corrida
    {
        QMap<QString, QByteArray> archivos;
        QString pasos;
        qint64 sentencias = 0;
        qint64 filas = 0;
    };
    Corrida exportarYContar(int opcion)
    {
        const auto leidas = [&] { return filasDevueltas(db(), {QStringLiteral("rips\\_%")}); };
        QTemporaryDir salida;
        respuestas = {QDir(salida.path()).filePath(QStringLiteral("US01.txt"))};
        Corrida c;
        const qint64 sentencias = db().sentenciasEjecutadas();
        const qint64 filas = leidas();
        const ResultadoExportacion r = correr(OrigenExportacion(opcion), todos(), opcion == 2 ? 10 : 12);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        c.sentencias = db().sentenciasEjecutadas() - sentencias;
        c.filas = leidas() - filas;
        c.pasos = monitor.textoPasos();
        for (const QString &n : QDir(salida.path()).entryList(QDir::Files))
            c.archivos[n] = leerArchivo(QDir(salida.path()).filePath(n));
        return c;
    }

    // `copias` copies of every stored row of `tabla`, each column as `origen`
    // gives it (an expression over the row T and the copy's number N.n,
    // adding its bound values) or as stored when it gives nothing; the table
    // analysed after. Returns the rows added.
    qint64 copiarFilas(const QString &tabla, int copias,
                       const std::function<QString(const QString &columna, QVariantList &valores)> &origen)
    {
        SqlQuery q(db(), db().dialecto().limitar(QStringLiteral("SELECT * FROM ") + tabla, 1));
        q.exec();
        QStringList columnas, expresiones;
        QVariantList valores;
        for (int i = 0; i < q.record().count(); ++i) {
            const QString c = q.record().fieldName(i);
            columnas << c;
            const QString e = origen(c, valores);
            expresiones << (e.isEmpty() ? QStringLiteral("T.") + c : e);
        }
        q.terminar();
        const qint64 filas = copias * db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toLongLong();
        db().ejecutar(QStringLiteral("WITH RECURSIVE N(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM N WHERE n < %1) "
                                     "INSERT INTO ")
                              .arg(copias) +
                          tabla + u'(' + columnas.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                          expresiones.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla +
                          QStringLiteral(" T CROSS JOIN N"),
                      valores);
        db().dialecto().analizarTabla(db(), tabla);
        return filas;
    }

    // The export under `origen` runs, and its users file gets no user.
    void sinUsuariosQueEscribir(OrigenExportacion origen)
    {
        respuestas = {rutaUS()};
        const ResultadoExportacion r = correr(origen, todos());
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(r.RegistrosUS, 0);
    }

    // RemisionesSinFactura under `c`, and the engine's reads it made.
    std::pair<std::optional<QStringList>, qint64> sinFacturaYLecturas(const CriteriosExportacion &c)
    {
        const qint64 antes = lecturasDelMotor(db());
        const std::optional<QStringList> r = RemisionesSinFactura(db(), c, todos());
        return {r, lecturasDelMotor(db()) - antes};
    }

    // 2,000 copies of the rows of each table, in remissions of their own.
    void enOtrasRemisiones(const QStringList &tablas)
    {
        const Dialect &d = db().dialecto();
        const QString numero = QStringLiteral("CAST(N.n AS VARCHAR(10))");
        for (const QString &t : tablas)
            copiarFilas(t, 2000, [&](const QString &col, QVariantList &) {
                if (col.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0)
                    return d.concatenar({QStringLiteral("'OTRA'"), numero});
                return QString();
            });
    }

    // `personas` persons (documents 9000 on), each a user of entity 12345
    // with a consultation of invoice `factura` in `remision`, of RIPS type
    // `tipo`.
    void personasConConsulta(const QString &remision, const char *factura, int personas, const char *tipo)
    {
        for (int i = 0; i < personas; ++i) {
            const QByteArray nd = QByteArray::number(9000 + i);
            usuario(remision, "CC", nd.constData(), "12345", "1", "OTRO", 30, "M", tipo);
            consulta(remision, factura, "CC", nd.constData(), "2024-01-15", 1, 13, 10, 10, tipo);
        }
    }

    // Under the criteria, RemisionesSinFactura finds no remission, and
    // reads no more rows once 2,000 copies of the consultations, procedures
    // and invoices are stored in other remissions.
    void otrasRemisionesSinLeer()
    {
        const auto [antes, lecturasAntes] = sinFacturaYLecturas(criterios);
        enOtrasRemisiones({QStringLiteral("Rips_Consulta"), QStringLiteral("Rips_Procedimiento"),
                           QStringLiteral("Rips_Servicios_Facturados")});
        const auto [despues, lecturasDespues] = sinFacturaYLecturas(criterios);
        EXPECT_EQ(antes, QStringList());
        EXPECT_EQ(despues, QStringList());
        EXPECT_LT(lecturasDespues, lecturasAntes + 20) << lecturasAntes;
    }

    // The look-ups made so far in the users' indexes (PostgreSQL).
    qint64 busquedasDeUsuarios()
    {
        db().escalar(QStringLiteral("SELECT pg_stat_force_next_flush()"));
        return db()
            .escalar(QStringLiteral("SELECT COALESCE(SUM(pg_stat_get_numscans(i.indexrelid)), 0) FROM pg_index i "
                                    "WHERE i.indrelid = 'rips_usuario'::regclass"))
            .toLongLong();
    }

    // The users file's statement alone under the criteria: its rows
    // (remission|number) and the look-ups it made in the users' indexes
    // (PostgreSQL).
    std::pair<QStringList, qint64> usuariosYBusquedas()
    {
        const Condiciones k(criterios, db().dialecto());
        const Sentencia s = Descripcion(kItemUS)->sentencia(k, todos());
        const qint64 antes = busquedasDeUsuarios();
        const QStringList filas = filasDeUsuarios(s);
        return {filas, busquedasDeUsuarios() - antes};
    }

    // A users statement's rows, as remission|number.
    QStringList filasDeUsuarios(const Sentencia &s)
    {
        SqlQuery q(db(), s.sql());
        q.bindTodos(s.valores()).exec();
        QStringList filas;
        while (q.next())
            filas << q.value(0).toString() + u'|' + q.value(2).toString();
        q.terminar();
        return filas;
    }

    // A users statement's rows, as remission|number, and the engine's reads.
    std::pair<QStringList, qint64> filasYLecturas(const Sentencia &s)
    {
        const qint64 antes = lecturasDelMotor(db());
        const QStringList filas = filasDeUsuarios(s);
        return {filas, lecturasDelMotor(db()) - antes};
    }

    // The users file's statement under the criteria: its rows and reads.
    std::pair<QStringList, qint64> usuariosYLecturas()
    {
        return filasYLecturas(Descripcion(kItemUS)->sentencia(Condiciones(criterios, db().dialecto()), todos()));
    }

    // Under the consolidated option, with every line's invoice found (as
    // the export finds them): the persons of `tabla`'s lines in the period,
    // as the users file reads them.
    Sentencia personasDelPeriodo(const char *tabla, const char *fecha)
    {
        criterios.origen = OrigenExportacion::Consolidado;
        criterios.remisionesSinFactura = QStringList();
        Sentencia s(QStringLiteral("SELECT R.Tipo_Documento, R.Num_Documento, R.Remision FROM ") +
                    QLatin1String(tabla) + QStringLiteral(" R WHERE 1 = 1"));
        Condiciones(criterios, db().dialecto()).periodo(s, QStringLiteral("R.") + QLatin1String(fecha));
        return s;
    }

    // The lines of a written file, without their CR LF.
    QStringList lineas(const char *nombre)
    {
        QStringList l = QString::fromLatin1(archivo(nombre)).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
};

QString carpetaGolden(int opcion)
{
    return qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/exportacion/opcion%1").arg(opcion);
}

} // namespace

// Every file of a whole run, byte for byte, for each origin option: the
// same bytes from both engines. Option 2 writes institution codes of 10
// characters.
TEST_P(Exportacion, ArchivosIgualesALosDeReferencia)
{
    agregarEmpates();
    for (int opcion = 0; opcion < 4; ++opcion) {
        SCOPED_TRACE(opcion);
        QTemporaryDir salida;
        respuestas = {QDir(salida.path()).filePath(QStringLiteral("US01.txt"))};
        const ResultadoExportacion r =
            correr(OrigenExportacion(opcion), todos(), opcion == 2 ? 10 : 12);
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        ASSERT_TRUE(r.controlEscrito);

        const QString golden = carpetaGolden(opcion);
        QStringList escritos = QDir(salida.path()).entryList(QDir::Files, QDir::Name);
        if (qEnvironmentVariableIsSet("NORVANE_REGENERAR") && GetParam() == MotorPrueba::SQLite) {
            QDir().mkpath(golden);
            for (const QString &n : escritos) {
                QFile::remove(golden + u'/' + n);
                QFile::copy(QDir(salida.path()).filePath(n), golden + u'/' + n);
            }
        }
        EXPECT_EQ(escritos, QDir(golden).entryList(QDir::Files, QDir::Name));
        for (const QString &n : escritos)
            EXPECT_EQ(leerArchivo(QDir(salida.path()).filePath(n)), leerArchivo(golden + u'/' + n))
                << n.toStdString();
    }
}

// Each criterion on the rows it selects.
TEST_P(Exportacion, CadaCriterioSeleccionaSusFilas)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(CriteriosExportacion &)> fijar;
        QStringList documentos; // of the consultations written, in order
    };
    const Caso casos[] = {
        {"periodo", [](CriteriosExportacion &) {}, {"1001", "1001"}},
        {"sin periodo",
         [](CriteriosExportacion &c) {
             c.fechaInicio = {};
             c.fechaFin = {};
         },
         {"1001", "1001", "2002"}},
        {"solo fin de periodo el día de la consulta",
         [](CriteriosExportacion &c) {
             c.fechaInicio = {};
             c.fechaFin = QDate(2024, 1, 10);
         },
         {"1001"}},
        {"municipio", [](CriteriosExportacion &c) { c.codMunicipio = 5001; }, {"1001", "1001"}},
        {"otro municipio", [](CriteriosExportacion &c) { c.codMunicipio = 68001; }, {}},
        {"institución", [](CriteriosExportacion &c) { c.codInstitucion = QStringLiteral("050010000101"); },
         {"1001", "1001"}},
        {"otra institución", [](CriteriosExportacion &c) { c.codInstitucion = QStringLiteral("050010000201"); }, {}},
        {"tipo de usuario", [](CriteriosExportacion &c) { c.tipoUsuario = 1; }, {"1001", "1001"}},
        {"desplazado", [](CriteriosExportacion &c) { c.tipoUsuario = 6; }, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        criterios = PruebaExportacion::criterios;
        criterios.fechaInicio = QDate(2024, 1, 1);
        criterios.fechaFin = QDate(2024, 1, 31);
        criterios.codMunicipio = 0;
        criterios.codInstitucion.clear();
        criterios.tipoUsuario = 0;
        caso.fijar(criterios);
        QFile::remove(ruta(QStringLiteral("AC01.txt")));
        respuestas = {rutaUS()};
        // Option 2 takes the contracted records; the consultation of 2002 lies
        // in February.
        const ResultadoExportacion r = correr(OrigenExportacion::Contratado, items({kItemCT, kItemUS, kItemAC}));
        ASSERT_TRUE(r.error.isEmpty());
        QStringList docs;
        for (const QString &l : lineas("AC01.txt"))
            docs << l.section(u',', 3, 3);
        EXPECT_EQ(docs, caso.documentos);
    }
}

// Option 1: the authority's own entity only, and users of type 4 whatever
// their RIPS type; option 0: the general records.
TEST_P(Exportacion, OpcionesDeAseguradorEligenSusRegistros)
{
    respuestas = {rutaUS()};
    correr(OrigenExportacion::MinisterioContratado, items({kItemCT, kItemUS, kItemAC}));
    EXPECT_EQ(lineas("US01.txt"), QStringList({"12345,CC,1001,1,,,30,1,F,05,001,U"}));
    // 3003 is of type 4 but not of the authority's entity.
    EXPECT_EQ(lineas("AC01.txt").size(), 2);

    respuestas = {rutaUS()};
    correr(OrigenExportacion::Generales, items({kItemCT, kItemUS, kItemAC}));
    EXPECT_EQ(lineas("US01.txt"), QStringList({"12345,CC,3003,4,1,9999,45,1,M,05,001,U"}));
}

// Emergencies and hospitalisation select by their exit dates; their users in
// US by the same dates, so each exported stay has its user.
TEST_P(Exportacion, CadaEstanciaTieneSuUsuario)
{
    respuestas = {rutaUS()};
    correr(OrigenExportacion::Contratado, items({kItemCT, kItemUS, kItemAU, kItemAH}));
    QSet<QString> usuarios;
    for (const QString &l : lineas("US01.txt"))
        usuarios << l.section(u',', 0, 1);
    const QStringList au = lineas("AU01.txt");
    const QStringList ah = lineas("AH01.txt");
    ASSERT_EQ(au.size(), 1); // the one still in observation has no exit date
    ASSERT_EQ(ah.size(), 1);
    for (const QString &l : au + ah)
        EXPECT_TRUE(usuarios.contains(l.section(u',', 2, 3))) << l.toStdString();
}

// The grouped descriptions loaded at 15:00 on the end day are inside the
// period.
TEST_P(Exportacion, FinDelPeriodoTomaElDiaEntero)
{
    respuestas = {rutaUS()};
    correr(OrigenExportacion::Contratado, items({kItemCT, kItemUS, kItemAC, kItemAD}));
    const QStringList ad = lineas("AD01.txt");
    EXPECT_TRUE(ad.contains(QStringLiteral("F100,050010000101,04,2,1000,2000"))) << ad.join(u'|').toStdString();
}

// Invoices: only for the provider options, by the service dates, each once.
TEST_P(Exportacion, FacturasPorLasFechasDeSusServicios)
{
    respuestas = {rutaUS()};
    ResultadoExportacion r = correr(OrigenExportacion::Consolidado, items({kItemCT, kItemUS, kItemAC, kItemAF}));
    QStringList facturas;
    for (const QString &l : lineas("AF01.txt"))
        facturas << l.section(u',', 4, 4);
    // F400's consultation is in February; F100 is named by several services.
    EXPECT_EQ(facturas, QStringList({"F100", "F200", "F300"}));

    // A user type: through the user rows of that type only.
    criterios.tipoUsuario = 4;
    respuestas = {rutaUS()};
    r = correr(OrigenExportacion::Consolidado, items({kItemCT, kItemUS, kItemAC, kItemAF}));
    facturas.clear();
    for (const QString &l : lineas("AF01.txt"))
        facturas << l.section(u',', 4, 4);
    EXPECT_EQ(facturas, QStringList({"F300"}));
}

// With or without a user type, the invoices file lists every invoice that a
// written line names: F500 carries only a medicine; F400, whose services are
// of February, a grouped description loaded in January.
TEST_P(Exportacion, CadaLineaTieneSuFactura)
{
    insertar(
        "Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, Cod_Concepto, Cantidad, "
        "Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Tipo_RIPS)",
        {R1, "I", "F400", IPS, "01", 1, 50, 50, fh("2024-01-25T08:00:00"), "C"});
    factura(R1, "F500", "890123", "2024-01-03", f("2024-01-31"), "12345", 150, "C");
    insertar("Rips_Medicamentos (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
             "Num_Documento, Num_Autorizacion, Cod_Medicamento, Tipo_Medicamento, Nombre_Generico, "
             "Forma_Farmaceutica, Unidad_Medida, Num_Unidades, Valor_Unitario, Valor_Total, Tipo_RIPS)",
             {R1, "I", "12345", "F500", IPS, "CC", "1001", "A4", "19943544-1", 1, "ACETAMINOFEN", "TABLETA", "MG", 1,
              150, 150, "C"});
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        criterios.tipoUsuario = tipo;
        respuestas = {rutaUS()};
        const ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        QSet<QString> facturas;
        for (const QString &l : lineas("AF01.txt"))
            facturas << l.section(u',', 4, 4);
        QSet<QString> nombradas;
        for (const char *n :
             {"AC01.txt", "AP01.txt", "AU01.txt", "AH01.txt", "AN01.txt", "AM01.txt", "AT01.txt", "AD01.txt"})
            for (const QString &l : lineas(n))
                nombradas << l.section(u',', 0, 0);
        EXPECT_TRUE(nombradas.contains(QStringLiteral("F500")));
        EXPECT_TRUE(nombradas.contains(QStringLiteral("F400")));
        EXPECT_TRUE(facturas.contains(nombradas)) << QStringList(nombradas.values()).join(u' ').toStdString();
    }
}

// Each stored medicine row is one line: the two identical ones of F100 are
// two dispensations, and a second user row of their person in the same
// remission neither repeats them nor changes the age they carry.
TEST_P(Exportacion, MedicamentosUnaLineaPorFilaGuardada)
{
    usuario(R1, "CC", "1001", "12345", "1", "PEÑA", 40, "F", "C");
    respuestas = {rutaUS()};
    const ResultadoExportacion r =
        correr(OrigenExportacion::MinisterioContratado, items({kItemCT, kItemUS, kItemAM}));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const QString linea = QStringLiteral("12345,050010000101,F100,CC,1001,30,1,ACETAMINOFEN,1,TABLETA,,MG,10,150,1500");
    EXPECT_EQ(lineas("AM01.txt"), QStringList({linea, linea}));
}

// A reload without duplicate control stores the users and invoices of a
// remission again, and may keep two different rows of one person: no file
// of any option changes, each stored service row is still one line and
// each person one user line.
TEST_P(Exportacion, RecargaSinControlNoRepiteLineas)
{
    agregarEmpates();
    const auto exportar = [this] {
        QList<QMap<QString, QByteArray>> conjuntos;
        for (int opcion = 0; opcion < 4; ++opcion) {
            QTemporaryDir salida;
            respuestas = {QDir(salida.path()).filePath(QStringLiteral("US01.txt"))};
            const ResultadoExportacion r = correr(OrigenExportacion(opcion), todos());
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            QMap<QString, QByteArray> archivos;
            for (const QString &n : QDir(salida.path()).entryList(QDir::Files))
                archivos[n] = leerArchivo(QDir(salida.path()).filePath(n));
            conjuntos << archivos;
        }
        return conjuntos;
    };
    const QList<QMap<QString, QByteArray>> antes = exportar();
    db().ejecutar(QStringLiteral("INSERT INTO Rips_Usuario SELECT * FROM Rips_Usuario"));
    db().ejecutar(
        QStringLiteral("INSERT INTO Rips_Servicios_Facturados SELECT * FROM Rips_Servicios_Facturados"));
    usuario(R1, "CC", "1001", "12345", "1", "PEÑA", 40, "F", "C");
    usuario(R1, "CC", "3003", "EPS002", "4", "DIAZ", 46, "M", "G");
    const QList<QMap<QString, QByteArray>> despues = exportar();
    for (int opcion = 0; opcion < 4; ++opcion) {
        SCOPED_TRACE(opcion);
        ASSERT_EQ(despues[opcion].keys(), antes[opcion].keys());
        for (auto it = antes[opcion].cbegin(); it != antes[opcion].cend(); ++it)
            EXPECT_EQ(despues[opcion].value(it.key()).toStdString(), it.value().toStdString())
                << it.key().toStdString();
    }
}

// The same files sent again as a new remission: the load refuses their
// invoices as repeated and stores the rest. No file writes a line of that
// remission, nor its person; the step log says what each file left out.
TEST_P(Exportacion, RemisionReenviadaNoSeExporta)
{
    const QString R3 = QStringLiteral("050010000101000125");
    for (const char *tabla :
         {"Rips_Usuario", "Rips_Consulta", "Rips_Procedimiento", "Rips_Urgencia", "Rips_Hospitalizacion",
          "Rips_Recien_Nacido", "Rips_Medicamentos", "Rips_Otros_Servicios", "Rips_Descripcion_Agrupada"}) {
        // R1's users and F100's lines (F200's stay) under the new number.
        const QString t = QLatin1String(tabla);
        db().ejecutar(QStringLiteral("CREATE TEMPORARY TABLE Copia AS SELECT * FROM %1 WHERE 1 = 0").arg(t));
        db().ejecutar(QStringLiteral("INSERT INTO Copia SELECT * FROM %1 WHERE Remision = ?").arg(t) +
                          (t == QLatin1String("Rips_Usuario")
                               ? QString()
                               : QStringLiteral(" AND Num_Factura IN ('F100', 'F200')")),
                      {t == QLatin1String("Rips_Hospitalizacion") ? R2 : R1});
        db().ejecutar(QStringLiteral("UPDATE Copia SET Remision = ?"), {R3});
        db().ejecutar(QStringLiteral("INSERT INTO %1 SELECT * FROM Copia").arg(t));
        db().ejecutar(QStringLiteral("DROP TABLE Copia"));
    }
    respuestas = {rutaUS()};
    const ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    for (const char *a : {"US01.txt", "AF01.txt", "AC01.txt", "AP01.txt", "AU01.txt", "AH01.txt", "AN01.txt",
                          "AM01.txt", "AT01.txt", "AD01.txt"}) {
        EXPECT_FALSE(lineas(a).isEmpty()) << a;
        for (const QString &l : lineas(a))
            EXPECT_FALSE(l.endsWith(R3)) << a << ": " << l.toStdString();
    }
    const struct
    {
        const char *palabra;
        int lineas;
    } dejadas[] = {{"Consulta", 1},        {"Procedimientos", 2},      {"Servicios de Urgencias", 1},
                   {"Hospitalización", 1}, {"Recién Nacidos", 2},      {"Medicamentos", 2},
                   {"Otros Servicios", 2}, {"Descripción Agrupada", 2}};
    for (const auto &d : dejadas)
        EXPECT_TRUE(monitor.textoPasos().contains(
            QStringLiteral(
                "\n   %1 de la remisión %2, registros no exportados porque su factura no está almacenada "
                "en esa remisión: %3\n")
                .arg(QString::fromUtf8(d.palabra), R3)
                .arg(d.lineas)))
            << d.palabra << "\n"
            << monitor.textoPasos().toStdString();
}

// Invoice F700 sent twice by the load without duplicate control: first in
// remission ...127, then again in ...126, whose copy is the current one
// (loaded last, though its number is the lower one). Each remission stores
// the invoice, its person 5005 and one service record of every kind. Every
// file writes the invoice once, with the current copy's value, and the
// records of the current copy only; the person once, as the current copy's
// remission stores her.
TEST_P(Exportacion, ReenvioSinControlSoloEscribeLaCopiaVigente)
{
    const QString vigente = QStringLiteral("050010000101000126");
    const QString reemplazada = QStringLiteral("050010000101000127");
    // In load order: the replaced copy first.
    const struct
    {
        const QString &remision;
        const char *cargada;
        int valor; // 9 or 7, the value of each record
        int edad;
    } envios[] = {{reemplazada, "2024-02-10T08:00:00", 7, 50}, {vigente, "2024-02-12T09:00:00", 9, 51}};
    for (const auto &e : envios) {
        const QString &rem = e.remision;
        const int v = e.valor;
        usuario(rem, "CC", "5005", "12345", "1", "MORA", e.edad, "M", "C");
        insertar("Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, Nombre_IPS, Tipo_Identificacion, "
                 "Num_Identificacion, Num_Factura, Fecha_Factura, Fecha_Inicio, Fecha_Final, Cod_EAS, Nombre_EAS, "
                 "Num_Contrato, Plan_Beneficios, Num_Poliza, Copago, Comision, Descuentos, Neto_Pagar_Contratante, "
                 "Tipo_RIPS, Fecha_Sistema)",
                 {rem, "I", IPS, " IPS A ", "NI", "890123", "F700", f("2024-01-31"), f("2024-01-08"), f("2024-01-31"),
                  "12345", "EPS UNO", " K-1 ", "POS", nulo(), 0, 0, 0, v * 100, "C", fh(e.cargada)});
        consulta(rem, "F700", "CC", "5005", "2024-01-09", 1, 13, v * 10, v * 10, "C");
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                 "Num_Documento, Fecha_Procedimiento, Num_Autorizacion, Cod_Procedimiento, Ambito_Realizacion, "
                 "Finalidad_Procedimiento, Personal_Atiende, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                 {rem, "I", "12345", "F700", IPS, "CC", "5005", f("2024-01-09"), "A2", "890201", 1, 2, 1, "J189",
                  v * 100, "C"});
        insertar("Rips_Medicamentos (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                 "Num_Documento, Num_Autorizacion, Cod_Medicamento, Tipo_Medicamento, Nombre_Generico, "
                 "Forma_Farmaceutica, Unidad_Medida, Num_Unidades, Valor_Unitario, Valor_Total, Tipo_RIPS)",
                 {rem, "I", "12345", "F700", IPS, "CC", "5005", "A3", "19943544-1", 1, "ACETAMINOFEN", "TABLETA", "MG",
                  v, 150, 150 * v, "C"});
        insertar("Rips_Otros_Servicios (Remision, Origen_Rips, Num_Factura, Cod_IPS, Tipo_Documento, "
                 "Num_Documento, Num_Autorizacion, Tipo_Servicio, Cod_Servicio, Nombre_Servicio, Cantidad, "
                 "Valor_Unitario, Valor_Total, Tipo_RIPS)",
                 {rem, "I", "F700", IPS, "CC", "5005", "0", 1, "S01", "JERINGA", v, 100, v * 100, "C"});
        insertar("Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, Cod_Concepto, "
                 "Cantidad, Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Tipo_RIPS)",
                 {rem, "I", "F700", IPS, "01", 1, v * 100, v * 100, fh("2024-01-09T10:00:00"), "C"});
    }
    ASSERT_EQ(db().escalar(QStringLiteral("SELECT Remision FROM Rips_Servicios_Facturados WHERE Num_Factura = "
                                          "'F700' AND Copia_Reemplazada = 1"))
                  .toString(),
              reemplazada);

    const QString r = u',' + vigente;
    // The consolidated files, with a period or without: the current copy alone.
    const QMap<QString, QStringList> consolidado = {
        {"US01.txt", {"CC,5005,12345,1,MORA,RUIZ,ANA,,51,1,M,05,001,U" + r}},
        {"AF01.txt", {"050010000101,IPS A,NI,890123,F700,31/01/2024,08/01/2024,31/01/2024,12345,EPS UNO,K-1,POS,,0,0,0,"
                      "900" + r}},
        {"AC01.txt", {"F700,050010000101,CC,5005,09/01/2024,A1,890201,01,13,J189,A000,,,1,90,0,90" + r}},
        {"AP01.txt", {"F700,050010000101,CC,5005,09/01/2024,A2,890201,1,2,1,J189,,,,900" + r}},
        {"AM01.txt", {"F700,050010000101,CC,5005,A3,19943544-1,1,ACETAMINOFEN,TABLETA,,MG,9,150,1350" + r}},
        {"AT01.txt", {"F700,050010000101,CC,5005,,1,S01,JERINGA,9,100,900" + r}},
        {"AD01.txt", {"F700,050010000101,01,1,900,900" + r}}};
    const struct
    {
        const char *nombre;
        OrigenExportacion origen;
        bool periodo;
        QMap<QString, QStringList> lineas; // of F700 and of 5005, by file
    } casos[] = {
        {"consolidado del periodo",
         OrigenExportacion::Consolidado,
         true,
         consolidado},
        {"consolidado sin periodo",
         OrigenExportacion::Consolidado,
         false,
         consolidado},
        // The entity's totals: F200's 700 and F700's 900 under concept 01.
        {"entidad del periodo",
         OrigenExportacion::MinisterioContratado,
         true,
         {{"US01.txt", {"12345,CC,5005,1,1,9999,51,1,M,05,001,U"}},
          {"AC01.txt", {"12345,050010000101,F700,CC,5005,09/01/2024,890201,01,13,J189,A000,,,1,90,0,90"}},
          {"AP01.txt", {"12345,050010000101,F700,CC,5005,09/01/2024,890201,1,2,1,J189,,,900"}},
          {"AM01.txt", {"12345,050010000101,F700,CC,5005,51,1,ACETAMINOFEN,1,TABLETA,,MG,9,150,1350"}},
          {"AX01.txt", {"12345,2024,03,1600,0,2000,5000,0,0,0,0,0,0,0,0,0,0"}}}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        criterios = PruebaExportacion::criterios;
        if (!caso.periodo) {
            criterios.fechaInicio = {};
            criterios.fechaFin = {};
        }
        QTemporaryDir salida;
        respuestas = {QDir(salida.path()).filePath(QStringLiteral("US01.txt"))};
        const ResultadoExportacion res = correr(caso.origen, todos());
        ASSERT_TRUE(res.error.isEmpty()) << res.error.toStdString();
        for (auto it = caso.lineas.cbegin(); it != caso.lineas.cend(); ++it) {
            QStringList escritas;
            const QString texto = QString::fromLatin1(leerArchivo(QDir(salida.path()).filePath(it.key())));
            for (const QString &l : texto.split(QStringLiteral("\r\n")))
                if (l.contains(QStringLiteral("F700")) || l.contains(QStringLiteral(",5005,")) ||
                    (it.key() == u"AX01.txt" && !l.isEmpty()))
                    escritas << l;
            EXPECT_EQ(escritas.join(u'\n').toStdString(), it.value().join(u'\n').toStdString())
                << it.key().toStdString();
        }
    }
}

// The remissions some of whose lines may lack their invoice under their own
// remission are found once per run, in its state. With none (the usual
// case) no writer looks a line's invoice up nor counts lines left out; with
// some, only their lines are, and the files and the step log are those of
// looking every line up. A line that names its invoice in other letters'
// case has it.
TEST_P(Exportacion, SoloSeBuscaLaFacturaDeLasRemisionesQuePuedenNoTenerla)
{
    const QString R3 = QStringLiteral("050010000101000125");
    const QString R4 = QStringLiteral("050010000101000126");
    const auto exportar = [this](const std::optional<QStringList> &remisiones) {
        QTemporaryDir salida;
        respuestas = {QDir(salida.path()).filePath(QStringLiteral("US01.txt"))};
        const ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        QMap<QString, QByteArray> archivos;
        for (const QString &n : QDir(salida.path()).entryList(QDir::Files))
            archivos[n] = leerArchivo(QDir(salida.path()).filePath(n));
        // What the files left out, as the step log says it.
        QStringList dejadas = monitor.textoPasos().split(u'\n').filter(QStringLiteral("no exportados"));
        // The statements of those remissions.
        CriteriosExportacion c = criterios;
        c.origen = OrigenExportacion::Consolidado;
        c.remisionesSinFactura = remisiones;
        const Condiciones k(c, db().dialecto());
        const bool porLinea = !remisiones || !remisiones->isEmpty();
        for (ItemArchivo item : {kItemUS, kItemAC, kItemAP, kItemAU, kItemAH, kItemAN, kItemAD}) {
            const QString sql =
                Descripcion(item)->sentencia(k, items({kItemAC, kItemAP, kItemAU, kItemAH, kItemAN})).sql();
            EXPECT_EQ(sql.contains(QLatin1String("Rips_Servicios_Facturados")), porLinea) << sql.toStdString();
        }
        for (ItemArchivo item : OrdenEjecucion())
            if (const DescripcionArchivo *d = Descripcion(item); d->sinFactura)
                EXPECT_EQ(d->sinFactura(k).vacia(), !porLinea) << d->letras.toStdString();
        return std::pair{archivos, dejadas};
    };
    struct Caso
    {
        const char *nombre;
        std::function<void()> hacer;
        std::optional<QStringList> remisiones;
    };
    const Caso casos[] = {
        {"todas con su factura", [] {}, QStringList()},
        {"reenviada, su factura en otra remisión",
         [&] {
             usuario(R3, "CC", "1001", "12345", "1", "PEÑA", 30, "F", "C");
             consulta(R3, "F100", "CC", "1001", "2024-01-22", 1, 13, 90, 90, "C");
         },
         QStringList{R3}},
        {"su factura en ninguna",
         [&] { db().ejecutar(QStringLiteral("DELETE FROM Rips_Servicios_Facturados WHERE Remision = ?"), {R2}); },
         QStringList{R2, R3}},
        {"su factura solo en filas de una validación",
         [&] {
             usuario(R4, "CC", "1001", "12345", "1", "PEÑA", 30, "F", "C");
             factura(R4, "F600", "890123", "2024-01-02", f("2024-01-31"), "12345", 60, "V");
             consulta(R4, "F600", "CC", "1001", "2024-01-23", 1, 13, 60, 60, "C");
         },
         QStringList{R2, R3, R4}},
        {"su factura con otras mayúsculas",
         [&] { consulta(R1, "f100", "CC", "1001", "2024-01-18", 1, 13, 80, 80, "C"); },
         QStringList{R1, R2, R3, R4}},
        {"una línea sin remisión",
         [&] {
             insertar("Rips_Consulta (Remision, Origen_Rips, Num_Factura, Cod_IPS, Tipo_Documento, Num_Documento, "
                      "Fecha_Consulta, Tipo_RIPS)",
                      {nulo(), "I", "F100", IPS, "CC", "1001", f("2024-01-24"), "C"});
         },
         std::nullopt},
    };
    QMap<QString, QByteArray> antes;
    QStringList dejadasAntes;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.hacer();
        CriteriosExportacion consolidado = criterios;
        consolidado.origen = OrigenExportacion::Consolidado;
        std::optional<QStringList> remisiones = RemisionesSinFactura(db(), consolidado, todos());
        if (remisiones)
            remisiones->sort();
        EXPECT_EQ(remisiones, caso.remisiones);
        // Without a period every stored line is matched, by another statement.
        CriteriosExportacion siempre = consolidado;
        siempre.fechaInicio = siempre.fechaFin = QDate();
        std::optional<QStringList> sinPeriodo = RemisionesSinFactura(db(), siempre, todos());
        if (sinPeriodo)
            sinPeriodo->sort();
        EXPECT_EQ(sinPeriodo, caso.remisiones);
        const auto [archivos, dejadas] = exportar(remisiones);
        if (!caso.remisiones) {
            // Every line looked up: the same files and the same log.
            EXPECT_EQ(archivos, antes);
            EXPECT_EQ(dejadas, dejadasAntes);
        }
        antes = archivos;
        dejadasAntes = dejadas;
    }
    EXPECT_TRUE(antes.value(QStringLiteral("AC01.txt")).contains("\nf100,050010000101,CC,1001,18/01/2024,"));
    EXPECT_EQ(dejadasAntes.filter(QStringLiteral(" Consulta de la remisión")),
              QStringList({"   Consulta de la remisión " + R2 + QStringLiteral(", registros no exportados porque su "
                                                                            "factura no está almacenada en esa "
                                                                            "remisión: 1"),
                           "   Consulta de la remisión " + R3 + QStringLiteral(", registros no exportados porque su "
                                                                            "factura no está almacenada en esa "
                                                                            "remisión: 1"),
                           "   Consulta de la remisión " + R4 + QStringLiteral(", registros no exportados porque su "
                                                                            "factura no está almacenada en esa "
                                                                            "remisión: 1")}));
}

// A remission whose load holds its lock on another connection is left out
// whole, and the step log says so; once the load ends it is exported. A load
// commits its files in its control file's order: with only its service files
// stored, no invoices or users yet, it is left out all the same (and, once
// released, still, for want of its invoices).
TEST_P(Exportacion, RemisionEnCargueNoSeExporta)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const auto conR2 = [this] {
        int n = 0;
        for (const char *a : {"US01.txt", "AF01.txt", "AC01.txt", "AH01.txt", "AD01.txt"})
            for (const QString &l : lineas(a))
                n += l.endsWith(R2) ? 1 : 0;
        return n;
    };
    for (const bool sinFacturasNiUsuarios : {false, true}) {
        SCOPED_TRACE(sinFacturasNiUsuarios);
        for (const QString &n : QDir(carpeta.path()).entryList(QDir::Files))
            QFile::remove(ruta(n));
        if (sinFacturasNiUsuarios) {
            db().ejecutar(QStringLiteral("DELETE FROM Rips_Servicios_Facturados WHERE Remision = ?"), {R2});
            db().ejecutar(QStringLiteral("DELETE FROM Rips_Usuario WHERE Remision = ?"), {R2});
        }
        auto cargue = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, R2);
        ASSERT_TRUE(cargue->intentar());
        respuestas = {rutaUS()};
        ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_EQ(conR2(), 0);
        EXPECT_FALSE(lineas("AF01.txt").isEmpty());
        EXPECT_TRUE(monitor.textoPasos().contains(QStringLiteral("   No se exporta la remisión ") + R2 +
                                                  QStringLiteral(": se está cargando en otro equipo")))
            << monitor.textoPasos().toStdString();

        cargue->liberar();
        respuestas = {rutaUS()};
        r = correr(OrigenExportacion::Consolidado, todos());
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        if (sinFacturasNiUsuarios) {
            // Released, its lines are still left out: their invoices are
            // stored under no remission of theirs.
            EXPECT_EQ(conR2(), 0);
            EXPECT_TRUE(monitor.textoPasos().contains(QStringLiteral("de la remisión ") + R2 +
                                                      QStringLiteral(", registros no exportados porque su factura")))
                << monitor.textoPasos().toStdString();
        } else {
            EXPECT_EQ(conR2(), 5);
        }
    }
}

// A load that holds its lock on another connection is named however few of
// its rows the selection holds: none stored at all, or only its users (not
// read by the look at the period's rows).
TEST_P(Exportacion, RemisionEnCargueSinFilasDelPeriodoSeNombra)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const struct
    {
        const char *caso;
        QString clave;
        bool conUsuario;
    } casos[] = {
        {"sin filas", QStringLiteral("050010000101000990"), false},
        {"solo sus usuarios", QStringLiteral("050010000101000991"), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.conUsuario)
            usuario(c.clave, "CC", "9100", "12345", "1", "MORA", 50, "F", "C");
        auto cargue = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, c.clave.toLower());
        ASSERT_TRUE(cargue->intentar());
        respuestas = {rutaUS()};
        const ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_TRUE(monitor.textoPasos().contains(QStringLiteral("   No se exporta la remisión ") + c.clave +
                                                  QStringLiteral(": se está cargando en otro equipo")))
            << monitor.textoPasos().toStdString();
    }
}

// The export reads the state of its start. A first load holding its lock
// with nothing committed yet commits invoices, users and consultations
// while the operator is in the save dialog, and another workstation adds a
// consultation to a stored remission: the files show none of it.
TEST_P(Exportacion, LeeElEstadoDeSuInicio)
{
    const QString R3 = QStringLiteral("050010000101000125");
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    exportadora = otra.db.get();
    auto cargue = db().dialecto().cerrojos().cerrojoRemision(db(), R3);
    ASSERT_TRUE(cargue->intentar());
    enDialogo = [&] {
        enDialogo = nullptr;
        usuario(R3, "CC", "5005", "12345", "1", "MORA", 50, "F", "C");
        factura(R3, "F500", "890123", "2024-01-02", f("2024-01-31"), "12345", 700, "C");
        consulta(R3, "F500", "CC", "5005", "2024-01-21", 1, 13, 700, 700, "C");
        consulta(R1, "F100", "CC", "1001", "2024-01-25", 1, 13, 90, 90, "C");
    };
    const auto posteriores = [this] {
        QStringList l;
        for (const char *a : {"US01.txt", "AF01.txt", "AC01.txt"})
            for (const QString &linea : lineas(a))
                if (linea.contains(QLatin1String("5005")) || linea.contains(QLatin1String("F500")) ||
                    linea.contains(QLatin1String("25/01/2024")))
                    l << linea;
        return l;
    };
    respuestas = {rutaUS()};
    ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_FALSE(lineas("AC01.txt").isEmpty());
    EXPECT_EQ(posteriores(), QStringList()) << posteriores().join(u'\n').toStdString();

    // The next export, begun after those commits and the load's end, has them.
    cargue->liberar();
    respuestas = {rutaUS()};
    r = correr(OrigenExportacion::Consolidado, todos());
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(posteriores().size(), 4) << posteriores().join(u'\n').toStdString();
}

namespace {

// The child's connection, statement and values, one a line; a value
// "fecha:aaaa-mm-dd" is that day in the engine's form.
const char kVariableHijo[] = "NORVANE_PRUEBA_EXPORTACION_HIJO";

// What the child does: one statement, committed, from another process.
TEST(ExportacionHijo, EjecutaUnaSentencia)
{
    const QStringList v = qEnvironmentVariable(kVariableHijo).split(u'\n');
    if (v.size() < 7)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    QVariantList valores;
    for (const QString &t : v.mid(7))
        valores << (t.startsWith(QLatin1String("fecha:"))
                        ? ap.db->dialecto().valorFecha(QDate::fromString(t.mid(6), Qt::ISODate))
                        : QVariant(t));
    ap.db->ejecutar(v[6], valores);
}

// Runs one statement in another process, as another workstation would.
void ejecutarEnOtroProceso(const ParametrosConexion &p, const QString &sql, const QStringList &valores)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(kVariableHijo),
                   (lineasDeConexion(p) << sql << valores).join(u'\n'));
    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ExportacionHijo.*")});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    ASSERT_EQ(hijo.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(hijo.exitCode(), 0) << hijo.readAllStandardOutput().toStdString();
}

// Children of the test below, each from its environment variable: one
// holds a remission's lock as a load does until its input closes; the
// others export again and again.
const char kVariableCargue[] = "NORVANE_PRUEBA_EXPORTACION_CARGUE";
const char kVariableExportador[] = "NORVANE_PRUEBA_EXPORTACION_EXPORTADOR";

TEST(ExportacionHijo, CargaHastaQueSeLeCierre)
{
    const QStringList v = qEnvironmentVariable(kVariableCargue).split(u'\n');
    if (v.size() < 7)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    auto c = ap.db->dialecto().cerrojos().cerrojoRemision(*ap.db, v[6]);
    ASSERT_TRUE(c->intentar());
    std::puts("tomado");
    std::fflush(stdout);
    char linea[16];
    while (std::fgets(linea, sizeof linea, stdin)) {
    }
}

// The connection, then the folder of the export without the load, its own
// folder, how many times and the remission under load. Exports the
// month's consolidated files (the fixture's criteria) each time, and
// prints how many named another remission as under load and how many
// wrote other files than the export without the load.
TEST(ExportacionHijo, ExportaUnaYOtraVez)
{
    const QStringList v = qEnvironmentVariable(kVariableExportador).split(u'\n');
    if (v.size() < 10)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    const QDir sinCargue(v[6]);
    const QDir propia(v[7]);
    static const QRegularExpression nombrada(QStringLiteral("No se exporta la remisión (\\S+):"));
    int malas = 0;
    int distintas = 0;
    QString ejemplo;
    for (int i = v[8].toInt(); i > 0; --i) {
        for (const QString &n : propia.entryList(QDir::Files))
            QFile::remove(propia.filePath(n));
        MonitorSinVentanas monitor;
        MensajesSinInterfaz mensajes;
        ExportacionRips e(*ap.db, monitor, mensajes,
                          [&](const PeticionGuardar &) { return propia.filePath(QStringLiteral("US01.txt")); });
        ParametrosExportacion p;
        p.criterios.fechaInicio = QDate(2024, 1, 1);
        p.criterios.fechaFin = QDate(2024, 1, 31);
        p.criterios.codEntidad = QStringLiteral("12345");
        p.criterios.origen = OrigenExportacion::Consolidado;
        p.criterios.digitosInstitucion = 12;
        SeleccionArchivos todos;
        todos.set();
        p.seleccion = RevisarSeleccion(p.criterios.origen, todos).seleccion;
        p.hoy = QDate(2024, 3, 5);
        e.IniciaVentanas();
        e.ejecutar(p);
        for (auto m = nombrada.globalMatch(monitor.textoPasos()); m.hasNext();) {
            const QString clave = m.next().captured(1);
            if (clave != v[9]) {
                ++malas;
                ejemplo = clave;
            }
        }
        bool igual = propia.entryList(QDir::Files) == sinCargue.entryList(QDir::Files);
        for (const QString &n : sinCargue.entryList(QDir::Files))
            igual = igual && leerArchivo(propia.filePath(n)) == leerArchivo(sinCargue.filePath(n));
        distintas += igual ? 0 : 1;
    }
    std::printf("malas %d distintas %d %s\n", malas, distintas, qPrintable(ejemplo));
}

} // namespace

// A load holds a remission in one process while exports run at once in
// others, again and again, over a month with many stored remissions: a
// look at the locks takes none, so no export names a remission nobody
// loads, and each writes the same files as the export without the load
// (the remission under load has no rows).
TEST_P(Exportacion, ExportacionesALaVezDuranteUnCargueSoloNombranLaCargada)
{
    const Dialect &d = db().dialecto();
    const QString numero = QStringLiteral("CAST(N.n AS VARCHAR(10))");
    for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Consulta", "Rips_Procedimiento"})
        copiarFilas(QLatin1String(t), 150, [&](const QString &c, QVariantList &) {
            if (c.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0)
                return d.concatenar({QStringLiteral("'0500100003010'"), numero});
            if (c.compare(QLatin1String("Num_Factura"), Qt::CaseInsensitive) == 0)
                return d.concatenar({QStringLiteral("T.") + c, QStringLiteral("'-'"), numero});
            return QString();
        });
    respuestas = {rutaUS()};
    const ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_TRUE(r.controlEscrito);
    ASSERT_FALSE(monitor.textoPasos().contains(QStringLiteral("No se exporta")));

    const QString cargada = QStringLiteral("050010000101009990");
    QProcess cargue;
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableCargue),
                       (lineasDeConexion(base().parametros()) << cargada).join(u'\n'));
        cargue.setProcessEnvironment(entorno);
        cargue.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ExportacionHijo.Carga*")});
        QByteArray salida;
        while (!salida.contains("tomado\n") && cargue.waitForReadyRead(60000))
            salida += cargue.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("tomado\n")) << salida.toStdString();
    }
    QTemporaryDir salidas;
    std::vector<std::unique_ptr<QProcess>> exportadores;
    for (int i = 0; i < 3; ++i) {
        const QString propia = salidas.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(propia));
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableExportador),
                       (lineasDeConexion(base().parametros())
                        << carpeta.path() << propia << QStringLiteral("12") << cargada)
                           .join(u'\n'));
        p->setProcessEnvironment(entorno);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ExportacionHijo.Exporta*")});
        exportadores.push_back(std::move(p));
    }
    for (auto &p : exportadores) {
        ASSERT_TRUE(p->waitForFinished(240000));
        const QString salida = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_TRUE(salida.contains(QStringLiteral("malas 0 distintas 0 \n"))) << salida.toStdString();
    }
    cargue.closeWriteChannel();
    ASSERT_TRUE(cargue.waitForFinished(60000));
}

// The look for remissions under load finds the period's remissions before
// the state is fixed, and again in it only when another session committed
// in between (where the engine tells): a remission stored meanwhile is
// named, an unrelated commit names nothing, and with no commit the period's
// rows are read once (300 remissions of the period here), not twice.
TEST_P(Exportacion, RemisionesEnCargueBuscadasDeNuevoSoloTrasOtroCommit)
{
    const Dialect &d = db().dialecto();
    const QString numero = QStringLiteral("CAST(N.n AS VARCHAR(10))");
    for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Consulta", "Rips_Procedimiento",
                          "Rips_Medicamentos", "Rips_Otros_Servicios"})
        copiarFilas(QLatin1String(t), 300, [&](const QString &c, QVariantList &) {
            if (c.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0)
                return d.concatenar({QStringLiteral("'OTRA'"), numero});
            if (c.compare(QLatin1String("Num_Factura"), Qt::CaseInsensitive) == 0)
                return d.concatenar({QStringLiteral("T.") + c, QStringLiteral("'-'"), numero});
            return QString();
        });
    const QString nueva = QStringLiteral("050010000101000999");
    // Another workstation loads a remission of no period meanwhile, named
    // each time (where no lock is held, the selection is not read at all:
    // RemisionesEnCargueSinLeerSuSeleccionSiNadieCarga).
    const QString otraCargada = QStringLiteral("050010000101000998");
    const struct
    {
        const char *caso;
        QString sql;
        QStringList valores;
        QStringList nombradas;
    } casos[] = {
        {"sin commit", {}, {}, {otraCargada}},
        {"commit ajeno", QStringLiteral("INSERT INTO Rips_Remision_Control (Cod_IPS, Periodo, Remision, Estado) "
                                        "VALUES (?, ?, ?, ?)"),
         {IPS, QStringLiteral("fecha:2024-01-01"), R1, QStringLiteral("C")}, {otraCargada}},
        {"remisión nueva", QStringLiteral("INSERT INTO Rips_Consulta (Remision, Origen_Rips, Cod_EAS, Num_Factura, "
                                          "Cod_IPS, Tipo_Documento, Num_Documento, Fecha_Consulta, Tipo_RIPS) "
                                          "VALUES (?, 'I', '12345', 'F900', ?, 'CC', '9001', ?, 'C')"),
         {nueva, IPS, QStringLiteral("fecha:2024-01-20")}, {otraCargada, nueva}},
    };
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    auto cargue = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, otraCargada);
    ASSERT_TRUE(cargue->intentar());
    QMap<QString, qint64> lecturas;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 antes = lecturasDelMotor(db());
        QStringList nombradas;
        {
            LecturaConsistente lectura(db());
            nombradas = RemisionesEnCargue(db(), lectura, criterios, [&] {
                if (!c.sql.isEmpty())
                    ejecutarEnOtroProceso(base().parametros(), c.sql, c.valores);
            });
        }
        lecturas[QLatin1String(c.caso)] = lecturasDelMotor(db()) - antes;
        EXPECT_EQ(nombradas, c.nombradas);
    }
    // The server tells no commit of one database alone: it looks again.
    if (db().producto() == Producto::SQLite)
        EXPECT_LT(lecturas[QStringLiteral("sin commit")] * 4, lecturas[QStringLiteral("commit ajeno")] * 3)
            << lecturas[QStringLiteral("sin commit")] << " " << lecturas[QStringLiteral("commit ajeno")];
}

// With no remission under load where the engine tells it in one question,
// the look for remissions under load reads none of the stored rows, and the
// state is fixed by then: a load that commits right after is not in it. A
// lock taken before the state is fixed is still seen, and named, its
// remission in the selection or not, as is a load that commits its rows
// while holding it.
TEST_P(Exportacion, RemisionesEnCargueSinLeerSuSeleccionSiNadieCarga)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const QString consulta =
        QStringLiteral("INSERT INTO Rips_Consulta (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, "
                       "Tipo_Documento, Num_Documento, Fecha_Consulta, Tipo_RIPS) "
                       "VALUES (?, 'I', '12345', 'F900', ?, 'CC', '9001', ?, 'C')");
    const QString cargada = QStringLiteral("050010000101000997");
    const QString posterior = QStringLiteral("050010000101000996");
    const struct
    {
        const char *caso;
        QString tomada;     // the key locked before the state is fixed; none if empty
        QString confirmada; // the key a load locks and commits a consultation of
        bool antes;         // that load: before the state is fixed, or after the look
        QStringList nombradas;
    } casos[] = {
        {"nadie carga", {}, {}, true, {}},
        {"carga una del periodo", R1, {}, true, {R1}},
        {"carga una fuera de él", QStringLiteral("050010000101000998"), {}, true, {QStringLiteral("050010000101000998")}},
        {"confirma una nueva", {}, cargada, true, {cargada}},
        {"confirma tras la mirada", {}, posterior, false, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        std::unique_ptr<CerrojoRemision> cargue;
        const auto confirmar = [&] {
            cargue = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, c.confirmada);
            ASSERT_TRUE(cargue->intentar());
            ejecutarEnOtroProceso(base().parametros(), consulta,
                                  {c.confirmada, IPS, QStringLiteral("fecha:2024-01-20")});
        };
        const qint64 filas = filasDevueltas(db(), {QStringLiteral("rips\\_%")});
        qint64 paginas = lecturasDelMotor(db());
        QStringList nombradas;
        {
            LecturaConsistente lectura(db());
            nombradas = RemisionesEnCargue(db(), lectura, criterios, [&] {
                if (!c.tomada.isEmpty()) {
                    cargue = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, c.tomada);
                    ASSERT_TRUE(cargue->intentar());
                }
                if (!c.confirmada.isEmpty() && c.antes)
                    confirmar();
            });
            paginas = lecturasDelMotor(db()) - paginas;
            if (!c.antes) {
                confirmar();
                const QString sql = QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta WHERE Remision = ?");
                EXPECT_EQ(db().escalar(sql, {c.confirmada}).toInt(), 0);
            }
        }
        EXPECT_EQ(nombradas, c.nombradas);
        if (c.nombradas.isEmpty() && c.tomada.isEmpty() && c.antes) {
            EXPECT_EQ(filasDevueltas(db(), {QStringLiteral("rips\\_%")}) - filas, 0);
            // SQLite: the file's header and little else, none of the
            // tables' pages.
            if (db().producto() == Producto::SQLite)
                EXPECT_LT(paginas, 4);
        }
    }
}

// Remissions stored outside the period, one of them under load on another
// workstation: the export runs as many statements as before, with the
// period or without, and names the one under load either way.
TEST_P(Exportacion, SentenciasSegunLaSeleccionNoLasRemisionesAlmacenadas)
{
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    const auto correrCon = [this](bool conPeriodo) {
        criterios.fechaInicio = conPeriodo ? QDate(2024, 1, 1) : QDate();
        criterios.fechaFin = conPeriodo ? QDate(2024, 1, 31) : QDate();
        respuestas = {rutaUS()};
        const qint64 antes = db().sentenciasEjecutadas();
        const ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return db().sentenciasEjecutadas() - antes;
    };
    const auto remision = [](int i) { return QStringLiteral("0500100001019%1").arg(i, 5, 10, QLatin1Char('0')); };
    // Held from the first run on, before its remission is stored: every run
    // looks by the selection.
    auto cargue = otra.db->dialecto().cerrojos().cerrojoRemision(*otra.db, remision(3));
    ASSERT_TRUE(cargue->intentar());
    const qint64 conPeriodo = correrCon(true);
    const qint64 sinPeriodo = correrCon(false);
    for (int i = 0; i < 25; ++i) {
        const QString r = remision(i);
        const QByteArray factura = "G" + QByteArray::number(i);
        usuario(r, "CC", "9009", "12345", "1", "ROJAS", 40, "F", "C");
        this->factura(r, factura.constData(), "890123", "2023-06-01", f("2023-06-30"), "12345", 10, "C");
        consulta(r, factura.constData(), "CC", "9009", "2023-06-10", 1, 13, 10, 10, "C");
        insertar("Rips_Otros_Servicios (Remision, Origen_Rips, Num_Factura, Cod_IPS, Tipo_Documento, "
                 "Num_Documento, Num_Autorizacion, Tipo_Servicio, Cod_Servicio, Nombre_Servicio, Cantidad, "
                 "Valor_Unitario, Valor_Total, Tipo_RIPS)",
                 {r, "I", QString::fromLatin1(factura), IPS, "CC", "9009", "0", 1, "S09", "GASA", 1, 10, 10, "C"});
        insertar("Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, Cod_Concepto, Cantidad, "
                 "Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Tipo_RIPS)",
                 {r, "I", QString::fromLatin1(factura), IPS, "01", 1, 10, 10, fh("2023-06-02T10:00:00"), "C"});
    }
    const QString nombrada = QStringLiteral("   No se exporta la remisión ") + remision(3);

    EXPECT_EQ(correrCon(true), conPeriodo);
    EXPECT_TRUE(monitor.textoPasos().contains(nombrada)) << monitor.textoPasos().toStdString();
    EXPECT_EQ(correrCon(false), sinPeriodo);
    EXPECT_TRUE(monitor.textoPasos().contains(nombrada)) << monitor.textoPasos().toStdString();
    EXPECT_EQ(lineas("AC01.txt").filter(QStringLiteral("10/06/2023")).size(), 24);
}

// Years of remissions of the same provider stored outside the period: under
// every option the export writes the same files and log in as many
// statements, and reads about the rows it read before, not theirs (counted
// on the server: its planner matched every stored medicine, other service,
// grouped description and user to the period's invoices and lines).
TEST_P(Exportacion, FilasLeidasSegunLaSeleccionNoLasRemisionesAlmacenadas)
{
    const bool postgres = db().producto() == Producto::PostgreSQL;
    const Dialect &d = db().dialecto();
    QList<Corrida> antes;
    for (int opcion = 0; opcion < 4; ++opcion)
        antes << exportarYContar(opcion);

    // Each stored row copied under the remissions OTRA1 ... OTRA2000, with
    // invoice numbers of their own and every date in June 2022.
    const int otras = 2000;
    const QString numero = QStringLiteral("CAST(N.n AS VARCHAR(10))");
    const QString clave = d.concatenar({QStringLiteral("'OTRA'"), numero});
    qint64 filasOtras = 0;
    for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Consulta", "Rips_Procedimiento",
                          "Rips_Urgencia", "Rips_Hospitalizacion", "Rips_Recien_Nacido", "Rips_Medicamentos",
                          "Rips_Otros_Servicios", "Rips_Descripcion_Agrupada"}) {
        filasOtras += copiarFilas(QLatin1String(t), otras, [&](const QString &c, QVariantList &valores) {
            if (c.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0)
                return clave;
            if (c.compare(QLatin1String("Num_Factura"), Qt::CaseInsensitive) == 0)
                return d.concatenar({QStringLiteral("T.") + c, QStringLiteral("'-'"), numero});
            if (!c.startsWith(QLatin1String("Fecha_"), Qt::CaseInsensitive))
                return QString();
            valores << (c.compare(QLatin1String("Fecha_Sistema"), Qt::CaseInsensitive) == 0
                            ? d.valorFechaHora(QDateTime(QDate(2022, 6, 15), QTime(10, 0)))
                            : d.valorFecha(QDate(2022, 6, 15)));
            return QStringLiteral("?");
        });
    }

    for (int opcion = 0; opcion < 4; ++opcion) {
        SCOPED_TRACE(opcion);
        const Corrida despues = exportarYContar(opcion);
        EXPECT_EQ(despues.archivos, antes[opcion].archivos);
        EXPECT_EQ(despues.pasos, antes[opcion].pasos);
        EXPECT_EQ(despues.sentencias, antes[opcion].sentencias);
        // The period's rows, each read a few times; not the other years'.
        if (postgres)
            EXPECT_LT(despues.filas, antes[opcion].filas + filasOtras / 100) << filasOtras;
    }
}

// With an institution chosen, the period's invoices that drive the lines
// without a date of their own are the institution's: another provider's
// invoices of the same days, each with many lines, are not looked into.
TEST_P(Exportacion, FilasLeidasSegunLaInstitucionNoLasDeOtrosPrestadores)
{
    const bool postgres = db().producto() == Producto::PostgreSQL;
    const Dialect &d = db().dialecto();
    criterios.codInstitucion = IPS;
    QList<Corrida> antes;
    for (int opcion = 0; opcion < 4; ++opcion)
        antes << exportarYContar(opcion);

    // Each invoice copied under the remissions OTRA1 ... OTRA100 of provider
    // 999990000101, its medicines, other services and grouped descriptions
    // 40 times each, the descriptions loaded on a day out of the period.
    const int otras = 100, veces = 40;
    const QString numero = QStringLiteral("CAST((N.n - 1) % %1 + 1 AS VARCHAR(10))").arg(otras);
    qint64 lineasOtras = 0;
    for (const char *t : {"Rips_Servicios_Facturados", "Rips_Medicamentos", "Rips_Otros_Servicios",
                          "Rips_Descripcion_Agrupada"}) {
        const QString tabla = QLatin1String(t);
        const bool factura = tabla == QLatin1String("Rips_Servicios_Facturados");
        const qint64 filas =
            copiarFilas(tabla, factura ? otras : otras * veces, [&](const QString &c, QVariantList &valores) {
                if (c.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0)
                    return d.concatenar({QStringLiteral("'OTRA'"), numero});
                if (c.compare(QLatin1String("Cod_IPS"), Qt::CaseInsensitive) == 0)
                    return QStringLiteral("'999990000101'");
                if (factura || !c.startsWith(QLatin1String("Fecha_"), Qt::CaseInsensitive))
                    return QString();
                valores << d.valorFechaHora(QDateTime(QDate(2022, 6, 15), QTime(10, 0)));
                return QStringLiteral("?");
            });
        if (!factura)
            lineasOtras += filas;
    }

    for (int opcion = 0; opcion < 4; ++opcion) {
        SCOPED_TRACE(opcion);
        const Corrida despues = exportarYContar(opcion);
        EXPECT_EQ(despues.archivos, antes[opcion].archivos);
        EXPECT_EQ(despues.pasos, antes[opcion].pasos);
        // The other provider's invoices of the period may be read; their
        // lines are not.
        if (postgres)
            EXPECT_LT(despues.filas, antes[opcion].filas + lineasOtras / 10) << lineasOtras;
    }
}

// With an institution chosen, its rows of the period are read, neither the
// years it sent before nor the other providers' rows of the period: each
// stored row copied for 200 other providers into the period, and for the
// institution 200 times into June 2022, leaves the files and the log as
// they were and adds about no read (pages on SQLite, rows on the server).
// Emergencies are left as they are: an index on their provider and exit
// date would draw the returns' report off the person's index.
TEST_P(Exportacion, FilasLeidasDelPrestadorEnElPeriodoNoDeSusOtrosAnios)
{
    const bool postgres = db().producto() == Producto::PostgreSQL;
    const Dialect &d = db().dialecto();
    criterios.codInstitucion = IPS;
    // The pages read on SQLite.
    const auto exportar = [&](int opcion) {
        const qint64 paginas = lecturasDelMotor(db());
        Corrida c = exportarYContar(opcion);
        if (!postgres)
            c.filas = lecturasDelMotor(db()) - paginas;
        return c;
    };
    QList<Corrida> antes;
    for (int opcion = 0; opcion < 4; ++opcion)
        antes << exportar(opcion);

    const int otros = 200;
    const QString numero = QStringLiteral("CAST(N.n AS VARCHAR(10))");
    const QString enElPeriodo = QStringLiteral("N.n <= %1").arg(otros);
    qint64 filasDelPrestador = 0;
    for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Consulta", "Rips_Procedimiento",
                          "Rips_Hospitalizacion", "Rips_Recien_Nacido", "Rips_Medicamentos", "Rips_Otros_Servicios",
                          "Rips_Descripcion_Agrupada"}) {
        const qint64 filas = copiarFilas(QLatin1String(t), 2 * otros, [&](const QString &c, QVariantList &valores) {
            if (c.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0)
                return d.concatenar({QStringLiteral("'OTRA'"), numero});
            if (c.compare(QLatin1String("Num_Factura"), Qt::CaseInsensitive) == 0)
                return d.concatenar({QStringLiteral("T.") + c, QStringLiteral("'-'"), numero});
            if (c.compare(QLatin1String("Cod_IPS"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("CASE WHEN %1 THEN %2 ELSE T.Cod_IPS END")
                    .arg(enElPeriodo, d.concatenar({QStringLiteral("'999990'"), numero}));
            if (!c.startsWith(QLatin1String("Fecha_"), Qt::CaseInsensitive))
                return QString();
            valores << (c.compare(QLatin1String("Fecha_Sistema"), Qt::CaseInsensitive) == 0
                            ? d.valorFechaHora(QDateTime(QDate(2022, 6, 15), QTime(10, 0)))
                            : d.valorFecha(QDate(2022, 6, 15)));
            return QStringLiteral("CASE WHEN %1 THEN T.%2 ELSE ? END").arg(enElPeriodo, c);
        });
        filasDelPrestador += filas / 2;
    }

    for (int opcion = 0; opcion < 4; ++opcion) {
        SCOPED_TRACE(opcion);
        const Corrida despues = exportar(opcion);
        EXPECT_EQ(despues.archivos, antes[opcion].archivos);
        EXPECT_EQ(despues.pasos, antes[opcion].pasos);
        // The pages SQLite reads; the server's rows are bounded by tests of
        // its own.
        if (!postgres)
            EXPECT_LT(despues.filas, antes[opcion].filas + filasDelPrestador / 10)
                << antes[opcion].filas << " " << filasDelPrestador;
    }
}

// Under the entity's option with a period, the users file looks its users
// up by the period's remissions, not once for each person of its lines: 60
// persons of another entity with a consultation each in the period add no
// look-up of users on PostgreSQL, where each look-up is forced one by one.
TEST_P(Exportacion, UsuariosDeLaEntidadBuscadosPorRemision)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite plans the join itself";
    criterios.origen = OrigenExportacion::MinisterioContratado;
    criterios.fechaInicio = QDate(2024, 1, 1);
    criterios.fechaFin = QDate(2024, 1, 31);
    const auto [antes, busquedasAntes] = usuariosYBusquedas();
    ASSERT_FALSE(antes.isEmpty());
    const int personas = 60;
    for (int i = 0; i < personas; ++i) {
        const QByteArray nd = QByteArray::number(9000 + i);
        usuario(R1, "CC", nd.constData(), "EPS999", "1", "OTRO", 30, "M", "C");
        consulta(R1, "F100", "CC", nd.constData(), "2024-01-15", 1, 13, 10, 10, "C");
    }
    const auto [despues, busquedasDespues] = usuariosYBusquedas();
    EXPECT_EQ(despues, antes);
    EXPECT_LT(busquedasDespues, busquedasAntes + personas / 2) << busquedasAntes;
}

// Under the contracted option with a period, a remission that holds no user
// of that type (general RIPS) costs the users file one look-up, not one per
// person of its lines: 60 persons of such a remission, each with a
// consultation in the period, add no look-up per person on PostgreSQL. The
// users of 2,000 other remissions make the users' indexes worth reading.
TEST_P(Exportacion, UsuariosDeRemisionesGeneralesNoBuscadosBajoLaOpcionContratada)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite plans the join itself";
    enOtrasRemisiones({QStringLiteral("Rips_Usuario")});
    criterios.origen = OrigenExportacion::Contratado;
    criterios.fechaInicio = QDate(2024, 1, 1);
    criterios.fechaFin = QDate(2024, 1, 31);
    const auto [antes, busquedasAntes] = usuariosYBusquedas();
    ASSERT_FALSE(antes.isEmpty());
    const QString general = QStringLiteral("050010000101000777");
    factura(general, "F700", "890123", "2024-01-01", f("2024-01-31"), "12345", 100, "G");
    const int personas = 60;
    personasConConsulta(general, "F700", personas, "G");
    for (const char *t : {"Rips_Usuario", "Rips_Consulta", "Rips_Servicios_Facturados"})
        db().dialecto().analizarTabla(db(), QLatin1String(t));
    const auto [despues, busquedasDespues] = usuariosYBusquedas();
    EXPECT_EQ(despues, antes);
    EXPECT_LT(busquedasDespues, busquedasAntes + personas / 2) << busquedasAntes;
}

// With a period, each person of the period's lines is looked up once in
// the users' index, not once per line: each look-up descends the index of
// every year's users (here 2,000 remissions' copies, outside the period),
// and 300 more consultations of a person already in the file cost the users
// file the reads of those lines, no look-up more.
TEST_P(Exportacion, UsuariosBuscadosUnaVezPorPersona)
{
    const Sentencia lineas = personasDelPeriodo("Rips_Consulta", "Fecha_Consulta");

    enOtrasRemisiones({QStringLiteral("Rips_Usuario")});
    const auto [antes, lecturasAntes] = usuariosYLecturas();
    ASSERT_FALSE(antes.isEmpty());
    const qint64 lineasAntes = filasYLecturas(lineas).second;
    const int mas = 300;
    for (int i = 0; i < mas; ++i)
        consulta(R1, "F100", "CC", "1001", "2024-01-15", 1, 13, 100, 100, "C");
    const qint64 lineasDespues = filasYLecturas(lineas).second;
    const auto [despues, lecturasDespues] = usuariosYLecturas();
    EXPECT_EQ(despues, antes);
    EXPECT_LT(lecturasDespues - lecturasAntes, lineasDespues - lineasAntes + mas / 2)
        << lecturasAntes << " " << lecturasDespues << " " << lineasAntes << " " << lineasDespues;
}

// With a period, a person with lines in several files is looked up once in
// the users' index, not once for each file: a procedure of each of 100
// persons who already have a consultation in the period costs the users
// file the reads of those procedures, no look-up more.
TEST_P(Exportacion, UsuariosBuscadosUnaVezPorPersonaEnTodosLosArchivos)
{
    const Dialect &d = db().dialecto();
    const Sentencia procedimientos = personasDelPeriodo("Rips_Procedimiento", "Fecha_Procedimiento");

    const int personas = 100;
    personasConConsulta(R1, "F100", personas, "C");
    for (const char *t : {"Rips_Usuario", "Rips_Consulta", "Rips_Procedimiento"})
        d.analizarTabla(db(), QLatin1String(t));
    const auto [antes, lecturasAntes] = usuariosYLecturas();
    ASSERT_GT(antes.size(), personas);
    const qint64 lineasAntes = filasYLecturas(procedimientos).second;
    for (int i = 0; i < personas; ++i)
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                 "Num_Documento, Fecha_Procedimiento, Cod_Procedimiento, Ambito_Realizacion, "
                 "Finalidad_Procedimiento, Personal_Atiende, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                 {R1, "I", "12345", "F100", IPS, "CC", QString::number(9000 + i), f("2024-01-16"), "890201", 1, 2,
                  1, "J189", 300, "C"});
    d.analizarTabla(db(), QStringLiteral("Rips_Procedimiento"));
    const qint64 lineasDespues = filasYLecturas(procedimientos).second;
    const auto [despues, lecturasDespues] = usuariosYLecturas();
    EXPECT_EQ(despues, antes);
    EXPECT_LT(lecturasDespues - lecturasAntes, lineasDespues - lineasAntes + personas / 2)
        << lecturasAntes << " " << lecturasDespues << " " << lineasAntes << " " << lineasDespues;
}

// The medicines of the period are read through its invoices' work table:
// the engine is told how small that table is, so that it looks each invoice
// up instead of first reading the index of every medicine stored (SQLite's
// Bloom filter), whatever other years hold.
TEST_P(Exportacion, MedicamentosLeidosPorLasFacturasDelPeriodo)
{
    const Dialect &d = db().dialecto();
    criterios.origen = OrigenExportacion::Consolidado;
    criterios.fechaInicio = QDate(2024, 1, 1);
    criterios.fechaFin = QDate(2024, 1, 31);
    // The medicines file's statement alone: its rows and the engine's reads.
    const auto medicamentos = [&] {
        const Condiciones k(criterios, d);
        const DescripcionArchivo *m = Descripcion(kItemAM);
        m->preparar(db(), k, todos());
        const Sentencia s = m->sentencia(k, todos());
        const qint64 antes = lecturasDelMotor(db());
        SqlQuery q(db(), s.sql());
        q.bindTodos(s.valores()).exec();
        QStringList filas;
        while (q.next())
            filas << q.value(QStringLiteral("Num_Factura")).toString() + u'|' + q.value(QStringLiteral("NumEdad")).toString();
        q.terminar();
        return std::pair{filas, lecturasDelMotor(db()) - antes};
    };
    const auto [antes, lecturasAntes] = medicamentos();
    ASSERT_FALSE(antes.isEmpty());
    const QString numero = QStringLiteral("CAST(N.n AS VARCHAR(10))");
    copiarFilas(QStringLiteral("Rips_Medicamentos"), 3000, [&](const QString &c, QVariantList &) {
        if (c.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0)
            return d.concatenar({QStringLiteral("'OTRA'"), numero});
        if (c.compare(QLatin1String("Num_Factura"), Qt::CaseInsensitive) == 0)
            return d.concatenar({QStringLiteral("T.") + c, QStringLiteral("'-'"), numero});
        return QString();
    });
    // As a load leaves the statistics of the tables it wrote.
    d.analizarTablas(db(), {QStringLiteral("Rips_Medicamentos")});
    const auto [despues, lecturasDespues] = medicamentos();
    EXPECT_EQ(despues, antes);
    EXPECT_LT(lecturasDespues, lecturasAntes + 20) << lecturasAntes;
}

// With a period, a file's lines look their person's user up once, not once
// (three times for the medicines' ages) for each line: 60 more lines of a
// person already in the file add no look-up of users on PostgreSQL, where
// each look-up is forced one by one.
TEST_P(Exportacion, UsuarioDeLasLineasBuscadoUnaVezPorPersona)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite reads the user of each line in its own pages";
    criterios.origen = OrigenExportacion::Consolidado;
    // As the export finds them: every line has its invoice.
    criterios.remisionesSinFactura = QStringList();
    const int lineas = 60;
    struct Caso
    {
        ItemArchivo item;
        const char *tabla;
        std::function<void(int)> linea;
    };
    const Caso casos[] = {
        {kItemAC, "Rips_Consulta", [&](int) { consulta(R1, "F100", "CC", "1001", "2024-01-15", 1, 13, 10, 10, "C"); }},
        {kItemAP, "Rips_Procedimiento",
         [&](int i) {
             insertar("Rips_Procedimiento (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                      "Num_Documento, Fecha_Procedimiento, Cod_Procedimiento, Ambito_Realizacion, "
                      "Finalidad_Procedimiento, Personal_Atiende, Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS)",
                      {R1, "I", "12345", "F100", IPS, "CC", "1001", f("2024-01-16"), "890201", 1, 2, 1, "J189", i,
                       "C"});
         }},
        {kItemAM, "Rips_Medicamentos",
         [&](int i) {
             insertar("Rips_Medicamentos (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, Tipo_Documento, "
                      "Num_Documento, Cod_Medicamento, Tipo_Medicamento, Nombre_Generico, Num_Unidades, "
                      "Valor_Unitario, Valor_Total, Tipo_RIPS)",
                      {R1, "I", "12345", "F100", IPS, "CC", "1001", "19943544-1", 1, "ACETAMINOFEN", 1 + i, 150,
                       150 * (1 + i), "C"});
         }},
        {kItemAT, "Rips_Otros_Servicios",
         [&](int i) {
             insertar("Rips_Otros_Servicios (Remision, Origen_Rips, Num_Factura, Cod_IPS, Tipo_Documento, "
                      "Num_Documento, Num_Autorizacion, Tipo_Servicio, Cod_Servicio, Nombre_Servicio, Cantidad, "
                      "Valor_Unitario, Valor_Total, Tipo_RIPS)",
                      {R1, "I", "F100", IPS, "CC", "1001", "0", 1, "S09", "GASA", 1 + i, 100, 100 * (1 + i), "C"});
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabla);
        // The file's statement alone: its lines (person and, for medicines,
        // the ages) and the look-ups of users it made.
        const auto leer = [&] {
            const Condiciones k(criterios, db().dialecto());
            const DescripcionArchivo *d = Descripcion(c.item);
            if (d->preparar)
                d->preparar(db(), k, todos());
            const Sentencia s = d->sentencia(k, todos());
            const qint64 antes = busquedasDeUsuarios();
            SqlQuery q(db(), s.sql());
            q.bindTodos(s.valores()).exec();
            QStringList filas;
            const bool edades = q.record().indexOf(QStringLiteral("NumEdad")) >= 0;
            while (q.next())
                filas << q.value(QStringLiteral("Num_Documento")).toString()
                             + (edades ? u'|' + q.value(QStringLiteral("NumEdad")).toString() + u'|'
                                             + q.value(QStringLiteral("TipEdad")).toString()
                                       : QString());
            q.terminar();
            return std::pair{filas, busquedasDeUsuarios() - antes};
        };
        const auto [antes, busquedasAntes] = leer();
        ASSERT_FALSE(antes.isEmpty());
        for (int i = 0; i < lineas; ++i)
            c.linea(i);
        db().dialecto().analizarTabla(db(), QLatin1String(c.tabla));
        const auto [despues, busquedasDespues] = leer();
        const QString persona = c.item == kItemAM ? QStringLiteral("1001|30|1") : QStringLiteral("1001");
        EXPECT_EQ(despues.size(), antes.size() + lineas);
        EXPECT_EQ(despues.count(persona), antes.count(persona) + lineas);
        EXPECT_LT(busquedasDespues, busquedasAntes + lineas / 2) << busquedasAntes;
    }
}

// With a period, the lines' invoices are looked for under the lines' own
// remissions, each through the invoice's index on the remission: the
// invoices of the other remissions stored are never read, not even to build
// a filter over them (SQLite's Bloom filter over that whole index).
TEST_P(Exportacion, FacturasDeLasLineasBuscadasPorSusRemisiones)
{
    const Dialect &d = db().dialecto();
    CriteriosExportacion c = criterios;
    c.origen = OrigenExportacion::Consolidado;
    c.fechaInicio = QDate(2024, 1, 1);
    c.fechaFin = QDate(2024, 1, 31);
    const auto [antes, lecturasAntes] = sinFacturaYLecturas(c);
    const QString numero = QStringLiteral("CAST(N.n AS VARCHAR(10))");
    copiarFilas(QStringLiteral("Rips_Servicios_Facturados"), 3000, [&](const QString &col, QVariantList &valores) {
        if (col.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0)
            return d.concatenar({QStringLiteral("'OTRA'"), numero});
        if (!col.startsWith(QLatin1String("Fecha_"), Qt::CaseInsensitive))
            return QString();
        valores << d.valorFecha(QDate(2022, 6, 15));
        return QStringLiteral("?");
    });
    // As a load leaves the statistics of the tables it wrote.
    d.analizarTablas(db(), {QStringLiteral("Rips_Servicios_Facturados")});
    const auto [despues, lecturasDespues] = sinFacturaYLecturas(c);
    EXPECT_EQ(despues, antes);
    EXPECT_LT(lecturasDespues, lecturasAntes + 20) << lecturasAntes;
}

// Without a period, an option whose users file gets no user (an entity
// with none stored) writes nothing: the stored lines are not read to match
// their invoices, however many there are.
TEST_P(Exportacion, SinUsuariosDeLaOpcionNoSeLeenLasLineas)
{
    criterios.origen = OrigenExportacion::MinisterioContratado;
    criterios.codEntidad = QStringLiteral("99999");
    criterios.fechaInicio = criterios.fechaFin = QDate();
    otrasRemisionesSinLeer();
    sinUsuariosQueEscribir(OrigenExportacion::MinisterioContratado);
}

// With a period, an option whose users file gets no user (a user type none
// of the period's remissions holds) writes nothing: the medicines and other
// services under the period's invoices are not read to match their
// invoices, however many there are.
TEST_P(Exportacion, SinUsuariosDeLaOpcionEnElPeriodoNoSeLeenSusMedicamentos)
{
    criterios.origen = OrigenExportacion::Generales;
    criterios.tipoUsuario = 5;
    for (const char *t : {"Rips_Medicamentos", "Rips_Otros_Servicios"})
        copiarFilas(QLatin1String(t), 300, [](const QString &, QVariantList &) { return QString(); });
    const QStringList tablas = {QStringLiteral("rips\\_medicamentos"), QStringLiteral("rips\\_otros\\_servicios")};
    const qint64 filas = filasDevueltas(db(), tablas);
    EXPECT_EQ(RemisionesSinFactura(db(), criterios, todos()), QStringList());
    EXPECT_LT(filasDevueltas(db(), tablas) - filas, 30);
    sinUsuariosQueEscribir(OrigenExportacion::Generales);
}

// Once the look before the files has found no user the users file could
// list, that file's statement is not run: the export reads what the look
// reads, however many lines of other remissions are stored.
TEST_P(Exportacion, SinUsuariosDeLaOpcionNoSeLeeElArchivoDeUsuarios)
{
    const Dialect &d = db().dialecto();
    const QStringList tablas = {QStringLiteral("Rips_Usuario"), QStringLiteral("Rips_Consulta"),
                                QStringLiteral("Rips_Procedimiento"), QStringLiteral("Rips_Servicios_Facturados")};
    enOtrasRemisiones(tablas);
    d.analizarTablas(db(), tablas);
    const struct
    {
        OrigenExportacion origen;
        const char *entidad;
        int tipoUsuario;
        bool periodo;
    } casos[] = {
        {OrigenExportacion::MinisterioContratado, "99999", 0, false},
        {OrigenExportacion::Generales, "12345", 5, false},
        {OrigenExportacion::Generales, "12345", 5, true},
        {OrigenExportacion::Contratado, "12345", 5, true},
    };
    const CriteriosExportacion base = criterios;
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.origen) << " " << c.tipoUsuario << " " << c.periodo);
        criterios = base;
        criterios.origen = c.origen;
        criterios.codEntidad = QLatin1String(c.entidad);
        criterios.tipoUsuario = c.tipoUsuario;
        if (!c.periodo)
            criterios.fechaInicio = criterios.fechaFin = QDate();
        // SQLite matches the period's lines without looking for a user first.
        if (c.periodo && !Condiciones(criterios, d).buscaCadaFila())
            continue;
        bool sinUsuarios = false;
        qint64 lecturas = lecturasDelMotor(db());
        EXPECT_EQ(RemisionesSinFactura(db(), criterios, todos(), &sinUsuarios), QStringList());
        const qint64 busqueda = lecturasDelMotor(db()) - lecturas;
        EXPECT_TRUE(sinUsuarios);
        lecturas = lecturasDelMotor(db());
        sinUsuariosQueEscribir(c.origen);
        EXPECT_LT(lecturasDelMotor(db()) - lecturas, busqueda + 20) << busqueda;
    }
}

// With a period, under option 1 for an entity with no user that meets the
// option, the server reads no line of the period to gather their
// remissions, neither to match their invoices nor for the users file:
// however many lines of other remissions the period holds, the rows read
// stay those of the entity's users.
TEST_P(Exportacion, SinUsuariosDeLaEntidadNoSeLeenLasLineasDelPeriodo)
{
    criterios.origen = OrigenExportacion::MinisterioContratado;
    criterios.codEntidad = QStringLiteral("99999");
    if (!Condiciones(criterios, db().dialecto()).buscaCadaFila())
        GTEST_SKIP() << "only the server checks the period's remissions for a user before matching their lines";
    const auto [antes, lecturasAntes] = usuariosYLecturas();
    otrasRemisionesSinLeer();
    const auto [despues, lecturasDespues] = usuariosYLecturas();
    EXPECT_EQ(antes, QStringList());
    EXPECT_EQ(despues, QStringList());
    EXPECT_LT(lecturasDespues, lecturasAntes + 20) << lecturasAntes;
}

// Under option 1 without a period, where the lines are not matched file by
// file as they are read (PostgreSQL), only the lines of the entity's own
// users are looked at, as its writers select them, not every line of a
// remission that holds one of its users: another entity's user's line with
// its invoice stored nowhere leaves the remission out of doubt; a line of
// the entity's user without it puts it in.
TEST_P(Exportacion, SinPeriodoSoloLasLineasDeLosUsuariosDeLaEntidad)
{
    criterios.origen = OrigenExportacion::MinisterioContratado;
    criterios.fechaInicio = criterios.fechaFin = QDate();
    ASSERT_EQ(RemisionesSinFactura(db(), criterios, todos()), QStringList());
    usuario(R1, "CC", "7007", "EPS999", "1", "RUIZ", 40, "M", "C");
    consulta(R1, "F999", "CC", "7007", "2024-01-12", 1, 13, 50, 50, "C");
    const bool cadaArchivo = db().dialecto().copiaValoresDeSubconsulta();
    EXPECT_EQ(RemisionesSinFactura(db(), criterios, todos()), cadaArchivo ? QStringList{R1} : QStringList());
    consulta(R1, "F998", "CC", "1001", "2024-01-12", 1, 13, 50, 50, "C");
    EXPECT_EQ(RemisionesSinFactura(db(), criterios, todos()), QStringList{R1});
}

// Under option 1 every file of lines with their own date is matched only in
// the remissions with a user of the entity: those users are read once, not
// once for each of those files. Here the remission of the period has its
// consultations, procedures and emergencies in it, and 2,000 more users of
// another entity.
TEST_P(Exportacion, UsuariosDeLaEntidadLeidosUnaVezParaTodasLasLineas)
{
    const Dialect &d = db().dialecto();
    criterios.origen = OrigenExportacion::MinisterioContratado;
    const auto leido = [&](const std::function<void()> &f) {
        const qint64 antes = lecturasDelMotor(db());
        f();
        return lecturasDelMotor(db()) - antes;
    };
    std::optional<QStringList> remisiones;
    const auto buscar = [&] { return leido([&] { remisiones = RemisionesSinFactura(db(), criterios, todos()); }); };
    // One pass over the remission's users, as the look-up makes it: by the
    // remission, not by the entity's own index.
    const auto unaPasada = [&] {
        return leido([&] {
            SqlQuery q(db(), QStringLiteral("SELECT COUNT(*) FROM (SELECT ? AS Remision) P") +
                                 d.unirPorFila(QStringLiteral("Rips_Usuario"), QStringLiteral("U"),
                                               QStringLiteral("U.Remision = P.Remision")) +
                                 QStringLiteral(" WHERE ") + sinFilasValidacion(QStringLiteral("U")) +
                                 QStringLiteral(" AND U.Cod_EAS = ?"));
            q.bind(R1).bind(criterios.codEntidad).exec();
            q.next();
            q.terminar();
        });
    };
    const qint64 lecturasAntes = buscar();
    const std::optional<QStringList> antes = remisiones;
    const qint64 pasadaAntes = unaPasada();
    copiarFilas(QStringLiteral("Rips_Usuario"), 500, [&](const QString &c, QVariantList &valores) {
        if (c.compare(QLatin1String("Remision"), Qt::CaseInsensitive) == 0) {
            valores << R1;
            return QStringLiteral("?");
        }
        if (c.compare(QLatin1String("Cod_EAS"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("'EPS999'");
        if (c.compare(QLatin1String("Num_Documento"), Qt::CaseInsensitive) == 0)
            return d.concatenar({QStringLiteral("T.Num_Documento"), QStringLiteral("'-'"),
                                 QStringLiteral("CAST(N.n AS VARCHAR(10))")});
        return QString();
    });
    const qint64 pasada = unaPasada() - pasadaAntes;
    const qint64 lecturas = buscar() - lecturasAntes;
    EXPECT_EQ(remisiones, antes);
    ASSERT_GT(pasada, 0);
    EXPECT_LT(lecturas, pasada * 3 / 2) << pasada;
}

// Only the lines the option may write are matched to their invoices: a
// remission sent again, its contracted lines' invoice stored under another
// remission only, is named under the options that write contracted lines
// of its entity, and under no other. Either way the files and the log are
// those of an export that looks every line up.
TEST_P(Exportacion, FacturasBuscadasSegunLaOpcion)
{
    const QString R3 = QStringLiteral("050010000101000125");
    usuario(R3, "CC", "1001", "12345", "1", "PEÑA", 30, "F", "C");
    consulta(R3, "F100", "CC", "1001", "2024-01-22", 1, 13, 90, 90, "C");
    const auto exportar = [this](OrigenExportacion origen) {
        QTemporaryDir salida;
        respuestas = {QDir(salida.path()).filePath(QStringLiteral("US01.txt"))};
        const ResultadoExportacion r = correr(origen, todos(), 12);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        QMap<QString, QByteArray> archivos;
        for (const QString &n : QDir(salida.path()).entryList(QDir::Files))
            archivos[n] = leerArchivo(QDir(salida.path()).filePath(n));
        return std::pair{archivos, monitor.textoPasos().split(u'\n').filter(QStringLiteral("no exportados"))};
    };
    const struct
    {
        OrigenExportacion origen;
        const char *entidad;
        QStringList remisiones;
    } casos[] = {
        {OrigenExportacion::Generales, "12345", {}},
        {OrigenExportacion::MinisterioContratado, "12345", {R3}},
        {OrigenExportacion::MinisterioContratado, "99999", {}},
        {OrigenExportacion::Contratado, "12345", {R3}},
        {OrigenExportacion::Consolidado, "12345", {R3}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(int(caso.origen));
        SCOPED_TRACE(caso.entidad);
        criterios.codEntidad = QString::fromLatin1(caso.entidad);
        CriteriosExportacion c = criterios;
        c.origen = caso.origen;
        SeleccionArchivos seleccion = RevisarSeleccion(caso.origen, todos()).seleccion;
        std::optional<QStringList> remisiones = RemisionesSinFactura(db(), c, seleccion);
        ASSERT_TRUE(remisiones);
        remisiones->sort();
        EXPECT_EQ(*remisiones, caso.remisiones);
        const auto nombradas = exportar(caso.origen);
        // A line of the option without remission has every line looked up
        // (under option 1 a line is of the entity by its remission's users).
        if (caso.origen == OrigenExportacion::MinisterioContratado)
            continue;
        insertar("Rips_Consulta (Remision, Origen_Rips, Num_Factura, Cod_IPS, Tipo_Documento, Num_Documento, "
                 "Fecha_Consulta, Tipo_RIPS)",
                 {nulo(), "I", "F100", IPS, "CC", "1001", f("2024-01-24"),
                  caso.origen == OrigenExportacion::Generales ? "G" : "C"});
        EXPECT_EQ(RemisionesSinFactura(db(), c, seleccion), std::nullopt);
        EXPECT_EQ(exportar(caso.origen), nombradas);
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Consulta WHERE Remision IS NULL"));
    }
}

// The remissions whose lines may lack their invoice are named in the
// writers' statements up to kMaximoRemisionesSinFactura, which keeps every
// statement within the values an engine binds; one more, and every line is
// looked up. The log names every remission's lines left out either way.
TEST_P(Exportacion, RemisionesSinFacturaHastaLasQueUnaSentenciaNombra)
{
    const auto remision = [](int i) { return QStringLiteral("0500100001018%1").arg(i, 5, 10, QLatin1Char('0')); };
    const auto agregar = [&](int desde, int hasta) {
        Transaccion t(db());
        for (int i = desde; i < hasta; ++i) {
            usuario(remision(i), "CC", "1001", "12345", "1", "PEÑA", 30, "F", "C");
            consulta(remision(i), "F100", "CC", "1001", "2024-01-22", 1, 13, 90, 90, "C");
        }
        t.confirmar();
    };
    CriteriosExportacion c = criterios;
    c.origen = OrigenExportacion::Consolidado;
    c.codMunicipio = 5001;
    const auto dejadas = [this] {
        respuestas = {rutaUS()};
        const ResultadoExportacion r = correr(OrigenExportacion::Consolidado, todos());
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        return monitor.textoPasos().split(u'\n').filter(QStringLiteral("   Consulta de la remisión 0500100001018"));
    };

    agregar(0, kMaximoRemisionesSinFactura);
    std::optional<QStringList> remisiones = RemisionesSinFactura(db(), c, todos());
    ASSERT_TRUE(remisiones);
    EXPECT_EQ(remisiones->size(), kMaximoRemisionesSinFactura);
    EXPECT_EQ(dejadas().size(), kMaximoRemisionesSinFactura);
    c.remisionesSinFactura = remisiones;
    c.remisionesEnCargue = {R2};
    const Condiciones k(c, db().dialecto());
    for (ItemArchivo item : OrdenEjecucion()) {
        const DescripcionArchivo *d = Descripcion(item);
        EXPECT_LE(d->sentencia(k, todos()).valores().size(), 2100) << d->letras.toStdString();
        if (d->sinFactura)
            EXPECT_LE(d->sinFactura(k).valores().size(), 2100) << d->letras.toStdString();
    }

    agregar(kMaximoRemisionesSinFactura, kMaximoRemisionesSinFactura + 1);
    EXPECT_EQ(RemisionesSinFactura(db(), c, todos()), std::nullopt);
    EXPECT_EQ(dejadas().size(), kMaximoRemisionesSinFactura + 1);
}

// An insurer option writes the entity code at the head of every line: with
// none configured it stops before asking for a file, naming the setting.
// The provider options write "9999999999" in its place.
TEST_P(Exportacion, CodigoDeEntidadVacio)
{
    criterios.codEntidad.clear();
    for (int opcion = 0; opcion < 4; ++opcion) {
        SCOPED_TRACE(opcion);
        QTemporaryDir salida;
        peticiones.clear();
        mensajes.limpiar();
        respuestas = {QDir(salida.path()).filePath(QStringLiteral("US01.txt"))};
        const ResultadoExportacion r = correr(OrigenExportacion(opcion), items({kItemCT, kItemUS, kItemAC}));
        const QStringList escritos = QDir(salida.path()).entryList(QDir::Files);
        if (opcion >= 2) {
            EXPECT_TRUE(r.controlEscrito);
            EXPECT_TRUE(
                leerArchivo(QDir(salida.path()).filePath(QStringLiteral("CT01.txt"))).startsWith("9999999999,"));
            continue;
        }
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(peticiones.isEmpty());
        EXPECT_TRUE(escritos.isEmpty()) << escritos.join(u' ').toStdString();
        ASSERT_EQ(mensajes.llamadas().size(), 1);
        EXPECT_EQ(mensajes.llamadas()[0].icono, Icono::Advertencia);
        EXPECT_TRUE(mensajes.llamadas()[0].texto.contains(QStringLiteral("clave Codigo de la sección [Entidad] de "
                                                                         "Norvane.INI")))
            << mensajes.llamadas()[0].texto.toStdString();
    }
}

// Totals: 04 before 03; with no grouped description, fourteen zeros; the
// year and month are the run date's, not the period's.
TEST_P(Exportacion, TotalesPorConcepto)
{
    respuestas = {rutaUS()};
    correr(OrigenExportacion::MinisterioContratado, items({kItemCT, kItemAX, kItemUS, kItemAC}));
    EXPECT_EQ(lineas("AX01.txt").join(u'|').toStdString(), "12345,2024,03,700,0,2000,5000,0,0,0,0,0,0,0,0,0,0");

    db().ejecutar(QStringLiteral("DELETE FROM Rips_Descripcion_Agrupada"));
    respuestas = {rutaUS()};
    const ResultadoExportacion r = correr(OrigenExportacion::Generales, items({kItemCT, kItemAX, kItemUS, kItemAC}));
    EXPECT_EQ(lineas("AX01.txt"), QStringList({"12345,2024,03,0,0,0,0,0,0,0,0,0,0,0,0,0,0"}));
    EXPECT_EQ(r.escritores[kItemAX].leidos, 1);
    EXPECT_TRUE(lineas("CT01.txt").contains(QStringLiteral("12345,05/03/2024,AX01,1")));
}

// The run's logs and counters, and the save dialog: a refused name shows
// the dialog again with that name; the folder carries over to the next run.
TEST_P(Exportacion, PasosDeLaCorrida)
{
    respuestas = {ruta(QStringLiteral("us01.txt")), rutaUS()};
    const ResultadoExportacion r = correr(OrigenExportacion::Contratado, items({kItemCT, kItemUS, kItemAC}));
    ASSERT_EQ(peticiones.size(), 2);
    EXPECT_EQ(peticiones[0].titulo, QStringLiteral("Exportar Archivo Usuarios de los Servicios de la Salud"));
    EXPECT_EQ(peticiones[0].nombrePropuesto, QStringLiteral("US000001.txt"));
    EXPECT_EQ(peticiones[1].nombrePropuesto, ruta(QStringLiteral("us01.txt")));
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].titulo, QStringLiteral("Norvane"));

    EXPECT_EQ(monitor.textoPasos(),
              QStringLiteral("\nSecuencia de Pasos para Exportación\n   Seleccionando registros a exportar"
                             "\nSecuencia de Pasos para Exportación de Usuarios de los Servicios de la Salud"
                             "\n   Selección de Nombre de Archivo\n   Abriendo Archivo"
                             "\n   Cerrando Archivo Usuarios\n   Generando Estadística Usuarios"
                             "\n   Cerrando Archivo Consulta\n   Generando Estadística Consulta"
                             "\n   Cerrando Archivo Control\n   Generando Estadística Control"));
    const QString proceso = monitor.textoProceso();
    EXPECT_TRUE(proceso.startsWith(QStringLiteral(
        "\nRealizando Exportación de Usuarios...\nEstadístico Final Usuarios"
        "\n   Total Registros Leídos                             :1"
        "\n   Total Registros Exportados                      :1"
        "\n   Comas o saltos de línea cambiados por blancos    :1"
        "\nRealizando Exportación de Consulta ...\nEstadístico Final Consulta")))
        << proceso.toStdString();
    EXPECT_TRUE(proceso.endsWith(QStringLiteral("\n\n\nGeneración de Archivo(s) Finalizada.")));
    EXPECT_TRUE(monitor.botonImprimirVisible());
    EXPECT_FALSE(monitor.contadoresVisibles());
    EXPECT_EQ(r.escritores[kItemCT].exportados, 2);
    EXPECT_EQ(lineas("CT01.txt"),
              QStringList({"9999999999,05/03/2024,US01,1", "9999999999,05/03/2024,AC01,2"}));

    peticiones.clear();
    correr(OrigenExportacion::Contratado, items({kItemCT, kItemUS, kItemAC}));
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].carpetaInicial, carpeta.path());
}

// The name proposed passes the name rule and follows the control files
// already in the folder; a name typed without extension is that text file.
TEST_P(Exportacion, NombrePropuestoYNombreSinExtension)
{
    EXPECT_EQ(NombrePropuesto(carpeta.path(), QStringLiteral("US")), QStringLiteral("US000001.txt"));
    for (const char *viejo : {"CT000007.txt", "ct000003.TXT", "CT12.txt", "US000009.txt"}) {
        QFile f(ruta(QLatin1String(viejo)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString propuesto = NombrePropuesto(carpeta.path(), QStringLiteral("US"));
    EXPECT_EQ(propuesto, QStringLiteral("US000008.txt"));
    EXPECT_TRUE(RevisarNombreArchivo(ruta(propuesto), QStringLiteral("US")).vacio());

    ExportacionRips::DirectorioExportacion() = carpeta.path();
    respuestas = {ruta(QStringLiteral("US0309"))};
    correr(OrigenExportacion::Contratado, items({kItemCT, kItemUS, kItemAC}));
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].nombrePropuesto, propuesto);
    EXPECT_TRUE(mensajes.llamadas().isEmpty()) << "el nombre sin extensión no se rechaza";
    EXPECT_EQ(lineas("CT0309.txt"),
              QStringList({"9999999999,05/03/2024,US0309,1", "9999999999,05/03/2024,AC0309,2"}));
    EXPECT_EQ(lineas("US0309.txt").size(), 1);
}

// A cancelled save dialog writes nothing and says so, and only that: the
// users on screen are not "no records", nor is the run a finished one.
TEST_P(Exportacion, GuardadoCanceladoNoEscribe)
{
    respuestas = {ruta(QStringLiteral("U.txt"))}; // refused, then cancelled
    const ResultadoExportacion r = correr(OrigenExportacion::Generales, items({kItemCT, kItemUS, kItemAC}));
    EXPECT_EQ(r.RegistrosUS, 0);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(mensajes.llamadas().size(), 1); // the refused name
    EXPECT_TRUE(mensajes.llamadas()[0].texto.startsWith(QStringLiteral("La longitud del archivo")));
    const QString proceso = monitor.textoProceso();
    EXPECT_TRUE(proceso.endsWith(QStringLiteral("\n\n\nExportación cancelada; no se escribió ningún archivo")))
        << proceso.toStdString();
    EXPECT_FALSE(proceso.contains(QStringLiteral("Finalizada"))) << proceso.toStdString();
    EXPECT_FALSE(monitor.contadoresVisibles());
}

// A file of the set's name left by an earlier run is not listed in the
// control file; the step log names it. A cancel flag left set by a load does
// not cut the count.
TEST_P(Exportacion, ArchivoAnteriorNoEntraAlControl)
{
    {
        QFile viejo(ruta(QStringLiteral("AP01.txt")));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("viejo\r\n");
    }
    monitor.solicitarCancelacion();
    criterios.codInstitucion = QStringLiteral("050010000101");
    criterios.fechaInicio = QDate(2024, 1, 12); // no procedure on or after the 12th
    respuestas = {rutaUS()};
    correr(OrigenExportacion::Generales, items({kItemCT, kItemUS, kItemAC, kItemAP}));
    EXPECT_EQ(archivo("AP01.txt"), QByteArray("viejo\r\n"));
    EXPECT_EQ(lineas("CT01.txt"), QStringList({"12345,05/03/2024,US01,1", "12345,05/03/2024,AC01,1"}));
    EXPECT_TRUE(monitor.textoPasos().contains(
        QStringLiteral("   Archivo de una exportación anterior, no incluido en el control: AP01.txt")));
}

// A statement the database refuses stops the run: logged, shown, no control
// file, and the failing writer leaves no file.
TEST_P(Exportacion, FallaDeBaseDetieneSinControl)
{
    db().ejecutar(QStringLiteral("ALTER TABLE Rips_Descripcion_Agrupada RENAME COLUMN Cod_Concepto TO Concepto_Anterior"));
    respuestas = {rutaUS()};
    const ResultadoExportacion r =
        correr(OrigenExportacion::Contratado, items({kItemCT, kItemUS, kItemAC, kItemAD, kItemAT}));
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(r.controlEscrito);
    EXPECT_TRUE(QFile::exists(ruta(QStringLiteral("AC01.txt"))));
    EXPECT_FALSE(QFile::exists(ruta(QStringLiteral("AD01.txt"))));
    EXPECT_FALSE(QFile::exists(ruta(QStringLiteral("AT01.txt"))));
    EXPECT_FALSE(QFile::exists(ruta(QStringLiteral("CT01.txt"))));
    ASSERT_FALSE(mensajes.llamadas().isEmpty());
    EXPECT_EQ(mensajes.llamadas().last().icono, Icono::Critico);
    EXPECT_TRUE(monitor.textoProceso().contains(QStringLiteral("Exportación detenida: ")));
    EXPECT_FALSE(monitor.animando());
}

// A failure before the files (the look at the stored users and remissions):
// the box says in Spanish that nothing was written, once, with the cause; no
// file is asked for or written. A lock wait reads as such, without the
// statement quoted or the driver's English.
TEST_P(Exportacion, FallaAntesDeLosArchivosDiceQueNoSeEscribioNada)
{
    const bool pg = db().producto() == Producto::PostgreSQL;
    const struct
    {
        const char *que;
        bool soloPostgres;
        const char *causa;
    } casos[] = {
        {"tabla que falta", false, ""},
        {"espera de un bloqueo", true,
         "otro equipo o sesión tiene bloqueados los datos que la sentencia necesita, y la espera por ellos se agotó"},
    };
    for (const auto &c : casos) {
        if (c.soloPostgres && !pg)
            continue;
        SCOPED_TRACE(c.que);
        ParametrosConexion p = base().parametros();
        p.tiempoEspera = 1;
        auto ap = Database::abrir(p);
        ASSERT_TRUE(ap.db) << ap.detalle;
        Transaccion t(db());
        if (c.soloPostgres)
            db().ejecutar(QStringLiteral("LOCK TABLE Rips_Usuario IN ACCESS EXCLUSIVE MODE"));
        else
            db().ejecutar(QStringLiteral("ALTER TABLE Rips_Servicios_Facturados RENAME TO Rips_Facturados_Aparte"));
        if (!c.soloPostgres)
            t.confirmar();
        mensajes.limpiar();
        peticiones.clear();
        respuestas = {rutaUS()};
        const ResultadoExportacion r = correr(OrigenExportacion::Contratado, todos(), 12, ap.db.get());
        t.deshacer();
        if (!c.soloPostgres)
            db().ejecutar(QStringLiteral("ALTER TABLE Rips_Facturados_Aparte RENAME TO Rips_Servicios_Facturados"));
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(peticiones.isEmpty()) << "a file was asked for";
        EXPECT_FALSE(QFile::exists(rutaUS()));
        ASSERT_EQ(mensajes.llamadas().size(), 1);
        const QString texto = mensajes.llamadas()[0].texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("La exportación se detuvo por un error y no se escribió ningún "
                                                    "archivo:\n\nError de base de datos ")))
            << texto;
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.causa))) << texto;
        for (const char *ajeno : {"LINE ", "^", "QPSQL", "QSQLITE", "Unable to"})
            EXPECT_FALSE(texto.contains(QLatin1String(ajeno))) << ajeno << ": " << texto;
    }
}

NORVANE_EN_AMBOS_MOTORES(Exportacion);
