#include "BaseCargue.h"
#include "FallasServidor.h"

#include "common/LecturaAdelantada.h"
#include "common/LectorLineas.h"
#include "db/ProveedorCerrojos.h"
#include "db/CopiaPostgres.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/Calidad.h"
#include "load/readers/TablaLectura.h"
#include "load/readers/TurnoArchivo.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/ControlUnicidad.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

using namespace norvane;
using namespace norvane::prueba;

namespace {

class CargueCompleto : public PruebaCargue
{
protected:
    void SetUp() override
    {
        PruebaCargue::SetUp();
        insertar("Medicamento (Cod_Medicamento)", {QStringLiteral("19812345")});
    }
    // The fixture set copied to a folder of the test; the control file's path.
    QString copia(const QString &carpeta, const QString &control, const CarpetaEnvio *destino = nullptr)
    {
        return copiarConjunto(carpeta, control, destino ? *destino : envio);
    }
    void prevalidada()
    {
        insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Reporte, Estado)",
                 {QStringLiteral("050010000101000123V"), QStringLiteral("000123"), QStringLiteral("050010000101"),
                  fecha(2008, 5, 1), QStringLiteral("PV")});
    }
    QStringList almacenado() { return filasAlmacenadas(db()); }
    static QStringList almacenado(const Database &b) { return filasAlmacenadas(b); }
    qint64 filas(const char *tabla, const QString &remision)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla) +
                          QStringLiteral(" WHERE Remision = ?"),
                      {remision});
    }
    qint64 rechazos(int codigoReporte)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos WHERE Cod_Reporte = ? AND Cod_Usuario_Rpt = ?"),
                      {codigoReporte, QStringLiteral("OPER1")});
    }
    QStringList archivados(const QString &carpeta)
    {
        return QDir(datos.filePath(QStringLiteral("InformesRIPS/") + carpeta)).entryList(QDir::Files, QDir::Name);
    }

    CarpetaEnvio envio;
};

const QString kClave = QStringLiteral("050010000101000123");
const QString kPrevalidacion = QStringLiteral("050010000101000123V");

// The provider set: ten files, a pre-validated remission; a few lines of
// the users, invoices, grouped descriptions and consultations are refused.
TEST_P(CargueCompleto, EnvioDePrestador)
{
    insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Reporte, Estado)",
             {kPrevalidacion, QStringLiteral("000123"), QStringLiteral("050010000101"), fecha(2008, 5, 1),
              QStringLiteral("PV")});
    for (TipoArchivo t : {TipoArchivo::AF, TipoArchivo::US, TipoArchivo::AD, TipoArchivo::AC, TipoArchivo::AP,
                          TipoArchivo::AU, TipoArchivo::AH, TipoArchivo::AN, TipoArchivo::AM, TipoArchivo::AT})
        insertar("Rips_Remision_Archivos (Remision, Cod_Remision, Cod_Tabla, Archivo, Cod_Prestador)",
                 {kPrevalidacion, QStringLiteral("000123"), codigoTipo(t), QString(codigoTipo(t) + QStringLiteral("000123.TXT")),
                  QStringLiteral("050010000101")});
    const QString control = copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"));
    auto carga = cargar(control);
    ASSERT_TRUE(carga->resultado().cargado);

    const struct
    {
        const char *tabla;
        qint64 filas;
    } almacenadas[] = {{"Rips_Servicios_Facturados", 2}, {"Rips_Usuario", 3},        {"Rips_Descripcion_Agrupada", 2},
                       {"Rips_Consulta", 2},             {"Rips_Procedimiento", 1},  {"Rips_Urgencia", 1},
                       {"Rips_Hospitalizacion", 1},      {"Rips_Recien_Nacido", 1}, {"Rips_Medicamentos", 1},
                       {"Rips_Otros_Servicios", 1}};
    for (const auto &a : almacenadas)
        EXPECT_EQ(filas(a.tabla, kClave), a.filas) << a.tabla;
    // Every record carries the set's first invoice start date.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta WHERE Fecha_Factura = ?"), {fecha(2008, 5, 1)}),
              2);

    // Rejections: in the file grids and in Rpt_Rechazos by report code; the
    // control file had none.
    EXPECT_EQ(filasGrilla(carga->grillas().grilla(TipoArchivo::US), 15),
              (QStringList{QStringLiteral("4|Valor inválido en el campo 'Tipo de Documento'"), QStringLiteral("|")}));
    EXPECT_EQ(rechazos(2103165), 1);
    EXPECT_EQ(rechazos(2103167), 1);
    EXPECT_EQ(rechazos(2103166), 1);
    EXPECT_EQ(rechazos(2103168), 2);
    EXPECT_EQ(rechazos(2103160), 1);
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("|No han sido rechazados registros en el cargue")});

    // Quality rows of every file under the pre-validation, and its results.
    qint64 variables = 0;
    for (int t = 1; t < kNumTiposArchivo; ++t)
        variables += variablesArchivo(TipoArchivo(t)).size();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad WHERE Remision_Calidad = ?"), {kPrevalidacion}),
              variables);
    SqlQuery q(db(), QStringLiteral("SELECT Registros_Buenos, Registros_Rechazados, Calidad FROM Rips_Remision_Archivos "
                                    "WHERE Remision = ? AND Cod_Tabla = 'AF'"));
    q.bind(kPrevalidacion).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_NEAR(q.value(2).toDouble(), 2.0 / 3.0, 1e-9);

    // The pre-validated remission was loaded with rejections.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision WHERE Remision = ?"), {kPrevalidacion})
                  .toString(),
              QStringLiteral("RV"));
    EXPECT_EQ(archivados(QStringLiteral("050010000101/200805")).size(), 11);

    // Loaded again: the stored records are repeated, the quality rows
    // replaced.
    monitor.reiniciar();
    cargar(control);
    EXPECT_EQ(filas("Rips_Usuario", kClave), 3);
    EXPECT_TRUE(proceso().contains(QStringLiteral("Registros Repetidos                       :3")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad WHERE Remision_Calidad = ?"), {kPrevalidacion}),
              variables);
}

// A line longer than any record (a damaged or minified file) is refused,
// its length named, and the next line is read and stored.
TEST_P(CargueCompleto, LineaDemasiadoLargaSeRechazaYSigue)
{
    const QString control = copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"));
    const QString ac = envio.ruta(QStringLiteral("AC000123.txt"));
    const QList<QByteArray> lineas = leerArchivo(ac).split('\n');
    ASSERT_GE(lineas.size(), 2);
    QFile f(ac);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lineas[0] + "\n" + lineas[1].left(6) + QByteArray(3 * 1024 * 1024, '9') + "\r\n" + lineas[1] + "\n");
    f.close();
    auto carga = cargar(control);
    EXPECT_EQ(filas("Rips_Consulta", kClave), 2);
    const GrillaRechazos &g = carga->grillas().grilla(TipoArchivo::AC);
    EXPECT_EQ(filasGrilla(g, g.columnas() - 1),
              (QStringList{QStringLiteral("2|") + kMsgLineaDemasiadoLarga, QStringLiteral("|")}));
    EXPECT_TRUE(kMsgLineaDemasiadoLarga.contains(QString::number(LectorLineas::kLargoMaximo)));
}

TEST_P(CargueCompleto, EnvioDeAdministradora)
{
    const QString clave = QStringLiteral("EPS001000457");
    auto carga = cargar(copia(QStringLiteral("eas"), QStringLiteral("CT000457.txt")));
    ASSERT_TRUE(carga->resultado().cargado);
    const struct
    {
        const char *tabla;
        qint64 filas;
    } almacenadas[] = {{"Rips_Usuario", 2},       {"Rips_Totales", 1},         {"Rips_Consulta", 1},
                       {"Rips_Urgencia", 1},      {"Rips_Procedimiento", 1},   {"Rips_Hospitalizacion", 1},
                       {"Rips_Recien_Nacido", 1}, {"Rips_Medicamentos", 1}};
    for (const auto &a : almacenadas)
        EXPECT_EQ(filas(a.tabla, clave), a.filas) << a.tabla;
    EXPECT_EQ(filasGrilla(carga->grillas().grilla(TipoArchivo::AC), 18),
              (QStringList{QStringLiteral("2|Código Consulta '999999' No Reconocido"), QStringLiteral("|")}));
    // The grids were laid out for this layout: the medicines' cause in its
    // column 17, the administrator's totals captioned.
    EXPECT_EQ(carga->grillas().estructura(), Estructura::EAS);
    EXPECT_EQ(carga->grillas().grilla(TipoArchivo::AM).columnas(), 18);
    EXPECT_EQ(carga->grillas().grilla(TipoArchivo::AF).celda(0, 2), QStringLiteral("Año"));
    EXPECT_EQ(rechazos(2103168), 1);
    // No quality statistics and no remission state in this layout.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad")), 0);
    EXPECT_FALSE(pasos().contains(QStringLiteral("no se registra su estado")));
    EXPECT_EQ(archivados(QStringLiteral("EPS001/200805")).size(), 9);
}

// Identification types of later rules and medicine codes of the revised
// list: a person with a special permit (PE) and a newborn with a birth
// certificate (CN) load in the "05" department, where the length rules of
// the other types apply, and their services follow.
TEST_P(CargueCompleto, TiposDeDocumentoYMedicamentosRevisados)
{
    prevalidada();
    const QString ips = QStringLiteral("050010000101");
    envio.escribir(
        QStringLiteral("AF000123.txt"),
        {ips +
         QStringLiteral(",IPS PRUEBA,NI,890900123,F0001,15/05/2008,01/05/2008,31/05/2008,EPS001,EPS UNO,"
                        "C01,POS,P01,0,0,0,35000")});
    envio.escribir(QStringLiteral("US000123.txt"),
                   {QStringLiteral("PE,947219301011990,EPS001,1,MORA,,ANA,,30,1,F,05,001,U"),
                    QStringLiteral("CN,20080510123,EPS001,1,MORA,,LUIS,,5,3,M,05,001,U")});
    envio.escribir(QStringLiteral("AC000123.txt"),
                   {QStringLiteral("F0001,") + ips +
                    QStringLiteral(",CN,20080510123,16/05/2008,,890201,10,13,J069,,,,1,25000,0,25000")});
    envio.escribir(
        QStringLiteral("AM000123.txt"),
        {QStringLiteral("F0001,") + ips + QStringLiteral(",PE,947219301011990,,33496-3,1,,,,,10,500,5000"),
         QStringLiteral("F0001,") + ips + QStringLiteral(",CN,20080510123,,7019-1,1,,,,,10,500,5000")});
    QStringList control;
    for (const auto &[archivo, n] :
         {std::pair{"AF000123", 1}, {"US000123", 2}, {"AC000123", 1}, {"AM000123", 2}})
        control << ips + QStringLiteral(",31/05/2008,") + QLatin1String(archivo) + u',' + QString::number(n);
    auto carga = cargar(envio.escribir(QStringLiteral("CT000123.txt"), control));
    ASSERT_TRUE(carga->resultado().cargado) << pasos().toStdString();

    // Nothing refused: the run's only rejection row says so.
    EXPECT_EQ(filasConsulta(db(), QStringLiteral("SELECT Causa_Rechazo FROM Rpt_Rechazos")),
              QStringList{QStringLiteral("No han sido rechazados registros en el cargue")});
    EXPECT_EQ(filasConsulta(
                  db(), QStringLiteral("SELECT Tipo_Documento, Num_Documento FROM Rips_Usuario ORDER BY 1")),
              (QStringList{QStringLiteral("CN|20080510123"), QStringLiteral("PE|947219301011990")}));
    EXPECT_EQ(filas("Rips_Consulta", kClave), 1);
    EXPECT_EQ(
        filasConsulta(
            db(), QStringLiteral("SELECT Tipo_Documento, Cod_Medicamento FROM Rips_Medicamentos ORDER BY 1")),
        (QStringList{QStringLiteral("CN|7019-1"), QStringLiteral("PE|33496-3")}));
}

// A set with a missing data file and a malformed control line, cancelled
// while its procedures are read: the control file's rejections stay, the
// files read before the cancel keep their rows, and the remission records
// no state.
TEST_P(CargueCompleto, FaltantesMalformadoYCancelado)
{
    insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Reporte, Estado)",
             {kPrevalidacion, QStringLiteral("000123"), QStringLiteral("050010000101"), fecha(2008, 5, 1),
              QStringLiteral("PV")});
    const QString control = copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"));
    QFile::remove(envio.ruta(QStringLiteral("AM000123.txt")));
    QFile ct(control);
    ASSERT_TRUE(ct.open(QIODevice::Append));
    ct.write("050010000101,31/05/2008\r\n050010000101,31/05/2008,US000123,4\r\n");
    ct.close();
    monitor.alCeder([this](MonitorSinVentanas &m) {
        if (pasos().contains(QStringLiteral("Verificando Archivo de Procedimientos")))
            m.solicitarCancelacion();
    });
    auto carga = cargar(control);
    EXPECT_TRUE(carga->resultado().cancelado);
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              (QStringList{QStringLiteral("9|Archivo AM000123.txt No se Encuentra"),
                           QStringLiteral("11|Línea con 2 campos: una línea de control tiene cuatro (código, fecha de "
                                          "remisión, código de archivo y total de registros)"),
                           QStringLiteral("12|Archivo US000123.txt Repetido en el Control"),
                           QStringLiteral("|IMPORTACIÓN CANCELADA")}));
    EXPECT_EQ(filas("Rips_Usuario", kClave), 3);
    EXPECT_EQ(filas("Rips_Consulta", kClave), 2);
    EXPECT_EQ(filas("Rips_Procedimiento", kClave), 1);
    EXPECT_EQ(filas("Rips_Urgencia", kClave), 0);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision WHERE Remision = ?"), {kPrevalidacion})
                  .toString(),
              QStringLiteral("PV"));
}

// Two workstations load two submissions into one database at once: each
// data file waits for the other's instead of losing records to the lock.
TEST_P(CargueCompleto, DosCarguesALaVez)
{
    prevalidada();
    const QString otraClave = QStringLiteral("050010000201000124");
    insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Reporte, Estado)",
             {QString(otraClave + u'V'), QStringLiteral("000124"), QStringLiteral("050010000201"), fecha(2008, 5, 1),
              QStringLiteral("PV")});
    const QString primero = copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"));
    // The same set sent by the institution's other seat: no record in common.
    CarpetaEnvio otra;
    copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"), &otra);
    for (const QString &n : QDir(otra.carpeta()).entryList(QDir::Files)) {
        QFile f(otra.ruta(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray texto = f.readAll();
        f.close();
        f.remove();
        texto.replace("050010000101", "050010000201").replace("000123", "000124");
        QFile nuevo(otra.ruta(QString(n).replace(QStringLiteral("000123"), QStringLiteral("000124"))));
        ASSERT_TRUE(nuevo.open(QIODevice::WriteOnly));
        nuevo.write(texto);
    }
    struct Corrida
    {
        QString control, operador;
        int pausa; // ms after every line: the runs overlap
        MonitorSinVentanas monitor;
        bool detenido = true;
    } corridas[] = {{primero, QStringLiteral("OPER1"), 20, {}},
                    {otra.ruta(QStringLiteral("CT000124.txt")), QStringLiteral("OPER2"), 5, {}}};
    std::vector<std::thread> hilos;
    for (Corrida &c : corridas) {
        hilos.emplace_back([&c, this] {
            auto ap = Database::abrir(base().parametros());
            ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
            c.monitor.alCeder([&c](MonitorSinVentanas &) { QThread::msleep(c.pausa); });
            ParametrosCarga p = parametros();
            p.CodUsuarioActual = c.operador;
            CargueRips carga(*ap.db, c.monitor, p);
            ASSERT_TRUE(carga.iniciar());
            carga.Cargue(c.control);
            c.detenido = carga.detenido();
        });
    }
    for (std::thread &h : hilos)
        h.join();
    for (const Corrida &c : corridas) {
        EXPECT_FALSE(c.detenido);
        EXPECT_TRUE(c.monitor.textoPasos().contains(QStringLiteral("   Proceso Finalizado")));
        EXPECT_FALSE(c.monitor.textoPasos().contains(QStringLiteral("Error"))) << c.monitor.textoPasos().toStdString();
    }
    const struct
    {
        const char *tabla;
        qint64 filas;
    } almacenadas[] = {{"Rips_Servicios_Facturados", 2}, {"Rips_Usuario", 3},        {"Rips_Descripcion_Agrupada", 2},
                       {"Rips_Consulta", 2},             {"Rips_Procedimiento", 1},  {"Rips_Urgencia", 1},
                       {"Rips_Hospitalizacion", 1},      {"Rips_Recien_Nacido", 1}, {"Rips_Medicamentos", 1},
                       {"Rips_Otros_Servicios", 1}};
    for (const auto &a : almacenadas) {
        EXPECT_EQ(filas(a.tabla, kClave), a.filas) << a.tabla;
        EXPECT_EQ(filas(a.tabla, otraClave), a.filas) << a.tabla;
    }
}

// Nothing of the run catches it, as nothing survives a killed process.
struct Caida
{
};

// A load that dies in the middle of a data file leaves none of that file's
// rows; loaded again, it stores what an uninterrupted load stores.
TEST_P(CargueCompleto, CaidaEnMedioDeUnArchivo)
{
    prevalidada();
    const QString control = copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"));
    cargar(control);
    const QStringList entero = almacenado();
    ASSERT_FALSE(entero.isEmpty());
    for (const MapaTabla &m : todosLosMapas())
        db().ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(m.tabla));
    db().ejecutar(QStringLiteral("UPDATE Rips_Remision SET Estado = 'PV'"));

    int lineasDeConsulta = 0;
    monitor.alCeder([&](MonitorSinVentanas &) {
        if (pasos().contains(QStringLiteral("AC000123.txt")) && ++lineasDeConsulta == 2)
            throw Caida{};
    });
    {
        auto carga = std::make_unique<CargueRips>(db(), monitor, parametros());
        ASSERT_TRUE(carga->iniciar());
        EXPECT_THROW(carga->Cargue(control), Caida);
    }
    EXPECT_EQ(filas("Rips_Consulta", kClave), 0);
    EXPECT_EQ(filas("Rips_Usuario", kClave), 3);

    monitor.alCeder({});
    monitor.reiniciar();
    cargar(control);
    EXPECT_EQ(almacenado(), entero);
}

// Input hygiene: a byte-order mark, UTF-8 text, control characters, a data
// file named twice and an empty control file.
TEST_P(CargueCompleto, EntradaSucia)
{
    prevalidada();
    const QString control = copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"));
    auto reescribir = [](const QString &ruta, const std::function<QByteArray(QByteArray)> &f) {
        QFile a(ruta);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        const QByteArray texto = f(a.readAll());
        a.close();
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(texto);
    };
    // The control file starts with a byte-order mark and names AC twice.
    reescribir(control, [](const QByteArray &t) -> QByteArray {
        return "\xEF\xBB\xBF" + t + "050010000101,31/05/2008,ac000123,3\r\n";
    });
    // The users written as UTF-8, with a NUL and a control character inside a name.
    reescribir(envio.ruta(QStringLiteral("US000123.txt")), [](const QByteArray &t) -> QByteArray {
        QString texto = DesdeWindows1252(t);
        texto.replace(QStringLiteral("JUAN"), QStringLiteral("JU") + QChar(0) + QChar(1) + QStringLiteral("AN"));
        return texto.toUtf8();
    });
    auto carga = cargar(control);
    ASSERT_TRUE(carga->resultado().cargado) << pasos().toStdString();
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("11|Archivo ac000123.txt Repetido en el Control")});
    EXPECT_EQ(filas("Rips_Consulta", kClave), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Primer_Apellido = ? AND "
                                    "Segundo_Apellido = ?"),
                     {QStringLiteral("PEÑA"), QStringLiteral("GÓMEZ")}),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Primer_Nombre = ?"), {QStringLiteral("JUAN")}),
              1);

    // An empty control file is refused, not a clean run.
    const QString vacio = envio.escribir(QStringLiteral("CT000999.txt"), {});
    monitor.reiniciar();
    auto otra = cargar(vacio);
    EXPECT_FALSE(otra->resultado().cargado);
    EXPECT_EQ(filasGrilla(otra->grillas().control()), QStringList{QStringLiteral("0|Archivo de control vacío")});
}

// Everything a run leaves that the load's ways must leave alike: the
// stored rows, the result grids, the rejection rows, the quality rows, the
// remission states and the process log.
struct Salida
{
    QStringList filas, grillas, rechazos, calidad, estados, proceso;
    bool operator==(const Salida &) const = default;
};

// How a run is made.
struct Forma
{
    bool porLotes = true;
    bool enHilos = true;
    // Cancels at that call of cederInterfaz (one per line read); 0: never.
    int cancelarEn = 0;
};

// The provider and administrator sets loaded into `b` (with the rows they
// need, and a unique index by which the database refuses a second
// consultation of a remission), and what they left there.
Salida correrEnvios(Database &b, const QStringList &controles, const Forma &forma,
                    const std::function<ParametrosCarga()> &parametros)
{
    sembrarEnvios(b);
    Salida s;
    int cesiones = 0;
    for (const QString &control : controles) {
        MonitorSinVentanas m;
        if (forma.cancelarEn)
            m.alCeder([&](MonitorSinVentanas &x) {
                if (++cesiones == forma.cancelarEn)
                    x.solicitarCancelacion();
            });
        CargueRips carga(b, m, parametros());
        if (!forma.porLotes)
            carga.almacenarRegistroPorRegistro();
        if (!forma.enHilos)
            carga.sinHilos();
        EXPECT_TRUE(carga.iniciar());
        carga.Cargue(control);
        auto volcar = [&s](const GrillaRechazos &g) {
            for (int f = 0; f < g.filas(); ++f)
                for (int c = 0; c < g.columnas(); ++c)
                    s.grillas << g.celda(f, c);
        };
        for (int k = 1; k < kNumTiposArchivo; ++k)
            volcar(carga.grillas().grilla(TipoArchivo(k)));
        volcar(carga.grillas().control());
        s.proceso << m.textoProceso();
    }
    s.filas = filasAlmacenadas(b);
    s.rechazos = filasConsulta(b, u"SELECT Cod_Reporte, Num_Linea, Causa_Rechazo FROM Rpt_Rechazos "
                                  "ORDER BY Cod_Reporte, Num_Linea, Causa_Rechazo"_qs);
    s.calidad = filasConsulta(b, u"SELECT Remision_Calidad, Cod_Tabla, Cod_Variable, Total_Validos, Total_Invalidos, "
                                 "Total_Vacios FROM Rips_Calidad ORDER BY 1, 2, 3"_qs);
    s.estados = filasConsulta(b, u"SELECT Remision, Estado FROM Rips_Remision ORDER BY Remision"_qs);
    return s;
}

void compararSalidas(const Salida &a, const Salida &b)
{
    EXPECT_EQ(a.filas, b.filas);
    EXPECT_EQ(a.grillas, b.grillas);
    EXPECT_EQ(a.rechazos, b.rechazos);
    EXPECT_EQ(a.calidad, b.calidad);
    EXPECT_EQ(a.estados, b.estados);
    EXPECT_EQ(a.proceso, b.proceso);
}

// Stored in batches or record by record, the same submissions leave the
// same rows, rejections, counters, quality rows and remission states, also
// when the database refuses a record inside a batch.
TEST_P(CargueCompleto, PorLotesIgualQueRegistroPorRegistro)
{
    const QString ips = copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"));
    CarpetaEnvio otra;
    const QString eas = copia(QStringLiteral("eas"), QStringLiteral("CT000457.txt"), &otra);
    auto segunda = BaseTemporal::crear(GetParam());
    const auto p = [this] { return parametros(); };
    const qint64 copias = CopiaPostgres::lotesEnviados();
    const Salida lotes = correrEnvios(db(), {ips, eas}, Forma{true, true, 0}, p);
    // On PostgreSQL the batches went through COPY.
    if (GetParam() == prueba::MotorPrueba::PostgreSQL && CopiaPostgres::disponible())
        EXPECT_GT(CopiaPostgres::lotesEnviados(), copias + 3);
    const Salida registros = correrEnvios(segunda->db(), {ips, eas}, Forma{false, false, 0}, p);
    compararSalidas(lotes, registros);
    EXPECT_TRUE(lotes.grillas.join(u'\n').contains(kMsgErrorAlmacen)) << lotes.grillas.join(u'\n').toStdString();
}

// Lines read ahead on a thread of their own or on the run's thread alone:
// the same results, over files longer than the blocks read ahead, also when
// the operator cancels in the middle of a file (its lines already read keep
// their results, no later one is touched).
TEST_P(CargueCompleto, EnHilosIgualQueEnUnHilo)
{
    const QString ips = copia(QStringLiteral("ips"), QStringLiteral("CT000123.txt"));
    CarpetaEnvio otra;
    const QString eas = copia(QStringLiteral("eas"), QStringLiteral("CT000457.txt"), &otra);
    // The consultations and the users, many times over: repeated records,
    // refused ones and a file that crosses many blocks.
    for (const QString &archivo : {envio.ruta(QStringLiteral("AC000123.txt")), envio.ruta(QStringLiteral("US000123.txt")),
                                   otra.ruta(QStringLiteral("AC000457.txt"))}) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray texto = f.readAll();
        for (int k = 0; k < 2 * LecturaAdelantada::kLineas; ++k)
            f.write(texto);
    }
    const auto p = [this] { return parametros(); };
    // Not at all, in the users, in the provider's consultations.
    for (const int cancelarEn : {0, 1000, 3000}) {
        SCOPED_TRACE(cancelarEn);
        auto primera = BaseTemporal::crear(GetParam());
        auto segunda = BaseTemporal::crear(GetParam());
        const Salida enHilos = correrEnvios(primera->db(), {ips, eas}, Forma{true, true, cancelarEn}, p);
        const Salida enUno = correrEnvios(segunda->db(), {ips, eas}, Forma{true, false, cancelarEn}, p);
        compararSalidas(enHilos, enUno);
        EXPECT_EQ(enHilos.grillas.contains(QStringLiteral("IMPORTACIÓN CANCELADA")), cancelarEn != 0);
    }
}

// The provider set with its dates moved to 2012, the years whose detail
// rows a reload replaces; the control file's path. Loads of it take
// parametros2012().
QString envio2012(const CarpetaEnvio &destino)
{
    const QString control = copiarConjunto(QStringLiteral("ips"), QStringLiteral("CT000123.txt"), destino);
    for (const QString &n : QDir(destino.carpeta()).entryList(QDir::Files)) {
        QFile f(destino.ruta(n));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray texto = f.readAll();
        f.close();
        texto.replace("/2008", "/2012");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(texto);
    }
    return control;
}

// Two workstations load the same submission at once: the second waits for
// the first, says so, and the submission is stored once.
TEST_P(CargueCompleto, MismoEnvioDosVecesALaVez)
{
    ParametrosCarga p = parametros();
    p.FechaSistema = QDate(2012, 6, 15);
    const QString control = envio2012(envio);
    ASSERT_FALSE(control.isEmpty());
    const auto listado = [](const Database &b) {
        return filasConsulta(b, QStringLiteral("SELECT Cod_Usuario_Rpt, Cod_Reporte, Causa_Rechazo, Num_Linea FROM "
                                               "Rpt_Rechazos ORDER BY 1, 2, 3, 4"));
    };
    QStringList unaVez, listadoSeguido;
    {
        // The same set alone into another database: what one load stores.
        auto sola = BaseTemporal::crear(GetParam());
        ASSERT_TRUE(sola);
        Database &b = sola->db();
        for (const auto &[tabla, valores] :
             {std::pair<const char *, QVariantList>{"Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, "
                                                    "Cod_Institucion_Ant)",
                                                    {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"),
                                                     QStringLiteral("05001"), QStringLiteral("05001000011")}},
              {"Medicamento (Cod_Medicamento)", {QStringLiteral("19812345")}}})
            b.ejecutar(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                           .arg(QLatin1String(tabla), QStringList(valores.size(), QStringLiteral("?")).join(u',')),
                       valores);
        MonitorSinVentanas m;
        CargueRips carga(b, m, p);
        ASSERT_TRUE(carga.iniciar());
        carga.Cargue(control);
        unaVez = almacenado(b);
        // Loaded again after it: the operator's listing is the later load's.
        CargueRips otra(b, m, p);
        ASSERT_TRUE(otra.iniciar());
        otra.Cargue(control);
        listadoSeguido = listado(b);
    }
    ASSERT_FALSE(unaVez.isEmpty());
    ASSERT_FALSE(listadoSeguido.isEmpty());

    struct Corrida
    {
        QString operador;
        MonitorSinVentanas monitor;
        bool detenido = true;
    } corridas[] = {{QStringLiteral("OPER1"), {}}, {QStringLiteral("OPER1"), {}}};
    // Both runs ready, the second starts once the first holds the
    // remission, and the first goes slowly until the second is seen
    // waiting: the runs overlap.
    std::atomic<bool> primeraDentro = false;
    std::atomic<bool> segundaLista = false;
    std::atomic<bool> esperando = false;
    std::vector<std::thread> hilos;
    for (int i = 0; i < 2; ++i) {
        hilos.emplace_back([&, i, this] {
            Corrida &c = corridas[i];
            auto ap = Database::abrir(base().parametros());
            ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
            c.monitor.alCeder([&, i](MonitorSinVentanas &m) {
                if (i == 1) {
                    if (m.textoPasos().contains(QStringLiteral("Esperando a que termine el cargue")))
                        esperando = true;
                } else if (m.textoPasos().contains(QStringLiteral("Verificando transacciones"))) {
                    primeraDentro = true;
                    for (int espera = 0; espera < 200 && !esperando; ++espera)
                        QThread::msleep(10);
                }
            });
            ParametrosCarga propios = p;
            propios.CodUsuarioActual = c.operador;
            CargueRips carga(*ap.db, c.monitor, propios);
            ASSERT_TRUE(carga.iniciar());
            if (i == 1)
                segundaLista = true;
            while ((i == 1 && !primeraDentro) || (i == 0 && !segundaLista))
                QThread::msleep(5);
            carga.Cargue(control);
            c.detenido = carga.detenido();
        });
    }
    for (std::thread &h : hilos)
        h.join();
    int esperas = 0;
    for (const Corrida &c : corridas) {
        EXPECT_FALSE(c.detenido) << c.monitor.textoPasos().toStdString();
        EXPECT_TRUE(c.monitor.textoPasos().contains(QStringLiteral("   Proceso Finalizado")));
        if (c.monitor.textoPasos().contains(QStringLiteral(
                "      Esperando a que termine el cargue de la remisión 050010000101000123 en otro equipo")))
            ++esperas;
    }
    EXPECT_EQ(esperas, 1);
    EXPECT_TRUE(esperando) << corridas[0].monitor.textoPasos().toStdString() << "\n-----\n"
                          << corridas[1].monitor.textoPasos().toStdString();
    EXPECT_EQ(almacenado(), unaVez);
    // The operator's listing holds one load's rejections, as one after the
    // other leaves it.
    EXPECT_EQ(listado(db()), listadoSeguido);
}

// A code table held by another session past the 1 s time-out, or the
// connection lost, as the load starts: the step log says so in Spanish (a
// time-out names its seconds and QueryTimeout in Norvane.INI), the
// server's own words after it.
TEST_P(CargueCompleto, FallaDelServidorEnElRegistroDePasos)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite no corta lecturas por tiempo ni pierde la conexión";
    for (const prueba::FallaServidor &c : prueba::kFallasServidor) {
        SCOPED_TRACE(c.que);
        ParametrosConexion pc = base().parametros();
        pc.tiempoEspera = 1;
        auto ap = Database::abrir(pc);
        ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
        Transaccion t(db());
        prueba::provocarFalla(c, db(), *ap.db, QStringLiteral("Tipo_Documento"));
        MonitorSinVentanas m;
        CargueRips carga(*ap.db, m, parametros());
        EXPECT_FALSE(carga.iniciar());
        const QString pasos = m.textoPasos();
        EXPECT_TRUE(pasos.contains(QString::fromUtf8(c.explicacion))) << pasos.toStdString();
        // The server's words only: not the driver's English, nor the
        // statement quoted with its caret.
        for (const char *ajeno : {"Unable to", "QPSQL", "LINE ", "^"})
            EXPECT_FALSE(pasos.contains(QLatin1String(ajeno))) << ajeno << ": " << pasos;
        t.deshacer();
    }
}

// The fixture set under another remission number of the same sender: its
// files renamed and its control file naming them; the control file's path.
QString otraRemision(const QString &carpeta, const QString &control, const QString &numero, const QString &otro,
                     const CarpetaEnvio &destino)
{
    copiarConjunto(carpeta, control, destino);
    const QDir dir(destino.carpeta());
    for (const QString &n : dir.entryList(QDir::Files)) {
        if (!QFile::rename(dir.filePath(n), dir.filePath(QString(n).replace(numero, otro))))
            return {};
    }
    const QString nuevo = dir.filePath(QString(control).replace(numero, otro));
    QFile f(nuevo);
    if (!f.open(QIODevice::ReadWrite))
        return {};
    const QByteArray texto = f.readAll().replace(numero.toLatin1(), otro.toLatin1());
    f.resize(0);
    f.write(texto);
    return nuevo;
}

// Two remissions of one sender that share their invoices (or totals) and
// service lines, loaded at once from two workstations: each file whose
// duplicate control looks beyond its remission is stored once, under the
// remission that stored it first; the other load waits for its table's
// turn, says so once, and finds the rows already reported.
TEST_P(CargueCompleto, FacturasCompartidasEntreRemisionesALaVez)
{
    const struct
    {
        const char *carpeta, *control, *numero, *otro;
        TipoArchivo tipo;
        const char *tabla;
        // Rows of the second load's grid of the file refused as already
        // reported (the administrator totals report none).
        qsizetype reportadas;
    } casos[] = {{"ips", "CT000123.txt", "000123", "000124", TipoArchivo::AF, "Rips_Servicios_Facturados", 2},
                 {"eas", "CT000457.txt", "000457", "000458", TipoArchivo::AF, "Rips_Totales", 0},
                 {"ips", "CT000123.txt", "000123", "000124", TipoArchivo::AU, "Rips_Urgencia", 1},
                 {"ips", "CT000123.txt", "000123", "000124", TipoArchivo::AH, "Rips_Hospitalizacion", 1},
                 {"eas", "CT000457.txt", "000457", "000458", TipoArchivo::AN, "Rips_Recien_Nacido", 1}};
    const auto sembrar = [](Database &b) {
        b.ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, "
                                  "Cod_Institucion_Ant) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"), QStringLiteral("05001"),
                    QStringLiteral("05001000011")});
        b.ejecutar(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento) VALUES (?)"), {QStringLiteral("19812345")});
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tabla);
        const QString tabla = QLatin1String(caso.tabla);
        const Estructura estructura = QByteArray(caso.carpeta) == "ips" ? Estructura::IPS : Estructura::EAS;
        const QString paso = QString::fromUtf16(tablaLectura(estructura).fila(caso.tipo)->textoPaso);
        const QString espera = caso.tipo == TipoArchivo::AF ? kMsgEsperaFacturas : kMsgEsperaArchivo + codigoTipo(caso.tipo);
        const auto filasTabla = [&tabla](const Database &b) {
            QStringList l = filasAlmacenadas(b);
            l.removeIf([&tabla](const QString &f) { return !f.startsWith(tabla + u'|'); });
            return l;
        };
        CarpetaEnvio primeraEnvio, segundaEnvio;
        const QString controles[] = {
            copiarConjunto(QLatin1String(caso.carpeta), QLatin1String(caso.control), primeraEnvio),
            otraRemision(QLatin1String(caso.carpeta), QLatin1String(caso.control), QLatin1String(caso.numero),
                         QLatin1String(caso.otro), segundaEnvio)};
        ASSERT_FALSE(controles[1].isEmpty());
        QStringList unaVez;
        {
            // The first set alone: what the table holds after it.
            auto sola = BaseTemporal::crear(GetParam());
            ASSERT_TRUE(sola);
            sembrar(sola->db());
            MonitorSinVentanas m;
            CargueRips carga(sola->db(), m, parametros());
            ASSERT_TRUE(carga.iniciar());
            carga.Cargue(controles[0]);
            unaVez = filasTabla(sola->db());
        }
        ASSERT_FALSE(unaVez.isEmpty());

        auto compartida = BaseTemporal::crear(GetParam());
        ASSERT_TRUE(compartida);
        Database &b = compartida->db();
        sembrar(b);
        // Another workstation holds the table's turn until the second load
        // has reached the file; the second stays there until the first is
        // inside the same file, holding the turn, its rows not yet
        // committed. Without the turn the second load's file would be open,
        // uncommitted, when the first one's starts.
        auto otroEquipo = b.dialecto().cerrojos().cerrojo(b, TurnoArchivo::clave(tabla), EspacioCerrojo::Facturas);
        ASSERT_TRUE(otroEquipo->intentar());
        std::atomic<bool> segundaLista = false;
        std::atomic<bool> primeraDentro = false;
        const auto esperar = [](const std::atomic<bool> &a) {
            for (int i = 0; i < 1000 && !a; ++i)
                QThread::msleep(10);
        };
        MonitorSinVentanas monitores[2];
        QStringList grillaSegunda;
        bool detenida[2] = {true, true};
        const auto correr = [&](int i) {
            auto ap = Database::abrir(compartida->parametros());
            ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
            monitores[i].alCeder([&, i](MonitorSinVentanas &m) {
                const bool enArchivo = m.textoPasos().contains(paso) || m.textoPasos().contains(espera);
                if (i == 0 && enArchivo) {
                    primeraDentro = true;
                } else if (i == 1 && enArchivo && !segundaLista) {
                    segundaLista = true;
                    esperar(primeraDentro);
                }
            });
            CargueRips carga(*ap.db, monitores[i], parametros());
            ASSERT_TRUE(carga.iniciar());
            carga.Cargue(controles[i]);
            detenida[i] = carga.detenido();
            if (i == 1) {
                const GrillaRechazos &g = carga.grillas().grilla(caso.tipo);
                for (int f = 1; f < g.filas(); ++f) {
                    QStringList celdas;
                    for (int c = 0; c < g.columnas(); ++c)
                        celdas << g.celda(f, c);
                    grillaSegunda << celdas.join(u'|');
                }
            }
        };
        std::thread segunda(correr, 1);
        esperar(segundaLista);
        EXPECT_TRUE(segundaLista);
        otroEquipo->liberar();
        std::thread primera(correr, 0);
        primera.join();
        segunda.join();

        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(detenida[i]) << monitores[i].textoPasos().toStdString();
            EXPECT_TRUE(monitores[i].textoPasos().contains(QStringLiteral("   Proceso Finalizado")));
            EXPECT_EQ(monitores[i].textoPasos().count(u'\n' + espera), i == 1 ? 1 : 0)
                << monitores[i].textoPasos().toStdString();
        }
        EXPECT_EQ(filasTabla(b), unaVez);
        EXPECT_EQ(grillaSegunda.filter(kMsgRegistroYaReportado).size(), caso.reportadas)
            << grillaSegunda.join(u'\n').toStdString();
    }
}

// A reload whose data file gives nothing to replace the stored rows with
// (missing, empty, or no line of it accepted) keeps that table's rows and
// says so; the files that bring rows replace theirs as before.
TEST_P(CargueCompleto, RecargaSinArchivoConservaLoAlmacenado)
{
    ParametrosCarga p = parametros();
    p.FechaSistema = QDate(2012, 6, 15);
    const QString control = envio2012(envio);
    ASSERT_FALSE(control.isEmpty());
    cargar(control, p);
    // The rows of the tables a reload replaces.
    const auto detalle = [this] {
        QStringList l = almacenado();
        l.removeIf([](const QString &f) {
            return !f.startsWith(QLatin1String("Rips_Consulta|")) && !f.startsWith(QLatin1String("Rips_Medicamentos|")) &&
                   !f.startsWith(QLatin1String("Rips_Procedimiento|")) &&
                   !f.startsWith(QLatin1String("Rips_Otros_Servicios|"));
        });
        return l;
    };
    const QStringList primera = detalle();
    ASSERT_EQ(filas("Rips_Consulta", kClave), 2);
    ASSERT_EQ(filas("Rips_Medicamentos", kClave), 1);

    const QString ac = envio.ruta(QStringLiteral("AC000123.txt"));
    const QString am = envio.ruta(QStringLiteral("AM000123.txt"));
    const QByteArray acOriginal = leerArchivo(ac);
    const QByteArray amOriginal = leerArchivo(am);
    const auto escribir = [](const QString &ruta, const QByteArray &bytes) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    const struct
    {
        const char *caso;
        std::function<void()> preparar;
        const char *tabla;
        QString motivo;
    } casos[] = {
        {"falta", [&] { QFile::remove(ac); }, "Rips_Consulta",
         QStringLiteral("no se encuentra el archivo AC000123.txt")},
        {"vacio", [&] { escribir(ac, {}); }, "Rips_Consulta", QStringLiteral("el archivo AC000123.txt está vacío")},
        {"ilegible", [&] { escribir(am, QByteArray("\x8F\xFE\x01\x9D\xC3\x28\xA0\x00\xFF\r\n\xEE\x80\x9F\r\n", 16)); },
         "Rips_Medicamentos", QStringLiteral("ninguna línea del archivo AM000123.txt fue aceptada")},
    };
    for (const auto &c : casos) {
        escribir(ac, acOriginal);
        escribir(am, amOriginal);
        c.preparar();
        monitor.reiniciar();
        cargar(control, p);
        EXPECT_EQ(detalle(), primera) << c.caso;
        EXPECT_TRUE(pasos().contains(QStringLiteral("Se conservan los %1 registros almacenados en %2 de la remisión "
                                                    "050010000101000123: ")
                                         .arg(filas(c.tabla, kClave))
                                         .arg(QLatin1String(c.tabla)) +
                                     c.motivo))
            << c.caso << pasos().toStdString();
        EXPECT_TRUE(pasos().contains(QStringLiteral("   Proceso Finalizado"))) << c.caso;
    }
}

// PostgreSQL: the stored rows a reload replaces are held by another
// session's open transaction (another load's duplicate control, say): the
// reload says once that it waits, and for what, and replaces them once the
// other commits. SQLite takes the write lock with the file, and says so there.
TEST_P(CargueCompleto, RecargaEsperaFilasDeOtraTransaccion)
{
    if (db().dialecto().abrirEsperaAcotada(QStringLiteral("p"), 1, 1).isEmpty())
        GTEST_SKIP() << "el motor espera al abrir la transacción del archivo";
    ParametrosCarga p = parametros();
    p.FechaSistema = QDate(2012, 6, 15);
    const QString control = envio2012(envio);
    ASSERT_FALSE(control.isEmpty());
    cargar(control, p);
    const QStringList primera = almacenado();
    ASSERT_EQ(filas("Rips_Consulta", kClave), 2);

    std::atomic<bool> tomada = false;
    std::thread otro([&] {
        auto ap = Database::abrir(base().parametros());
        ASSERT_TRUE(ap.db);
        ASSERT_TRUE(ap.db->qsql().transaction());
        ap.db->ejecutar(QStringLiteral("SELECT Remision FROM Rips_Consulta WHERE Remision = ? FOR UPDATE"), {kClave});
        tomada = true;
        QThread::msleep(TransaccionEscritura::kPrimeraEspera + 1000);
        ASSERT_TRUE(ap.db->qsql().commit());
    });
    while (!tomada)
        QThread::msleep(10);
    monitor.reiniciar();
    cargar(control, p);
    otro.join();
    EXPECT_EQ(pasos().count(QStringLiteral("Esperando la base de datos")), 1) << pasos().toStdString();
    EXPECT_TRUE(pasos().contains(kMsgEsperaEscritura + QStringLiteral(" (borrado de la remisión tras sus facturas)")))
        << pasos().toStdString();
    EXPECT_TRUE(pasos().contains(QStringLiteral("   Proceso Finalizado"))) << pasos().toStdString();
    EXPECT_EQ(almacenado(), primera);
}

NORVANE_EN_AMBOS_MOTORES(CargueCompleto);

} // namespace
