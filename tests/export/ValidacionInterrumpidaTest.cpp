// A validate-only run whose process dies in the middle of its set: the
// users and invoices it stored for its checks stay behind, but no export
// sees them, and the next load of the same operator removes them.

#include "db/ProveedorCerrojos.h"
#include "BaseDePrueba.h"
#include "MensajesDePrueba.h"

#include "common/MonitorProceso.h"
#include "export/ExportacionRips.h"
#include "load/checks/LoadContext.h"
#include "load/control/CargueRips.h"

#include <QThread>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The child process's parameters, one a line, and its exit when it dies.
const char kVariableHijo[] = "NORVANE_PRUEBA_VALIDACION_HIJO";
constexpr int kMuerto = 37;

ParametrosCarga parametros(int tipoCargue, const QString &letra, const QString &datos)
{
    ParametrosCarga p;
    p.TipoCargue = tipoCargue;
    p.TipoRipsCargue = letra;
    p.FechaSistema = QDate(2008, 6, 15);
    p.CodUsuarioActual = QStringLiteral("OPER1");
    p.MunicipioUso = QStringLiteral("05001");
    p.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD DE PRUEBA");
    p.dirDatos = datos;
    return p;
}

qint64 filasValidacion(const Database &db)
{
    return db.escalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Rips_Usuario WHERE Tipo_RIPS = 'V') + "
                                     "(SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Tipo_RIPS = 'V')"))
        .toLongLong();
}

// The same files with the same bytes; a file that differs is shown as text.
void mismosArchivos(const QMap<QString, QByteArray> &a, const QMap<QString, QByteArray> &b)
{
    EXPECT_EQ(a.keys(), b.keys());
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        EXPECT_EQ(it.value().toStdString(), b.value(it.key()).toStdString()) << it.key().toStdString();
}

// What the child does: a validate-only run of the set that ends as a killed
// process does, with no clean-up at all, once its users are stored.
TEST(ValidacionHijo, MuereTrasGuardarLosUsuarios)
{
    const QStringList v = qEnvironmentVariable(kVariableHijo).split(u'\n');
    if (v.size() < 8)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    const Database &db = *ap.db;
    MonitorSinVentanas monitor;
    monitor.alCeder([&db](MonitorSinVentanas &) {
        if (db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Tipo_RIPS = 'V'")).toLongLong() > 0)
            std::_Exit(kMuerto);
    });
    CargueRips carga(db, monitor, parametros(0, QStringLiteral("V"), v[7]), LoadVariant::SoloValidar());
    ASSERT_TRUE(carga.iniciar());
    carga.Cargue(v[6]);
}

class ValidacionInterrumpida : public ::testing::TestWithParam<MotorPrueba>
{
protected:
    void SetUp() override
    {
        if (GetParam() != MotorPrueba::SQLite && !postgresDisponible()) {
            if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
                FAIL() << "El servidor PostgreSQL de pruebas no responde";
            GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas";
        }
        const QDir origen(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/variantes/ips"));
        for (const QString &n : origen.entryList(QDir::Files))
            QFile::copy(origen.filePath(n), QDir(envio.path()).filePath(n));
        control = QDir(envio.path()).filePath(QStringLiteral("CT000123.txt"));
    }

    // A fresh database with the set's institution and medicine.
    std::unique_ptr<BaseTemporal> nuevaBase()
    {
        auto b = BaseTemporal::crear(GetParam());
        b->db().ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                                        "VALUES ('050010000101', 'IPS PRUEBA', '05001')"));
        b->db().ejecutar(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento) VALUES ('19812345')"));
        return b;
    }

    void cargar(const Database &db, int tipoCargue, const QString &letra, LoadVariant variante)
    {
        MonitorSinVentanas monitor;
        CargueRips carga(db, monitor, parametros(tipoCargue, letra, datos.path()), std::move(variante));
        ASSERT_TRUE(carga.iniciar());
        carga.Cargue(control);
        ASSERT_TRUE(carga.resultado().cargado) << monitor.textoPasos().toStdString();
        // When a load ran is no part of the comparison (the medicines file
        // merges identical lines stored in the same second).
        for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Consulta", "Rips_Procedimiento",
                              "Rips_Urgencia", "Rips_Hospitalizacion", "Rips_Recien_Nacido", "Rips_Medicamentos",
                              "Rips_Otros_Servicios", "Rips_Descripcion_Agrupada"})
            db.ejecutar(QStringLiteral("UPDATE %1 SET Fecha_Sistema = ? WHERE Tipo_RIPS <> 'V'").arg(QLatin1String(t)),
                        {db.dialecto().valorFechaHora(QDateTime(QDate(2008, 6, 15), QTime(12, 0)))});
    }

    // Runs the validation in a process of its own that dies halfway.
    int validarYMorir(BaseTemporal &b)
    {
        const ParametrosConexion p = b.parametros();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableHijo),
                       (lineasDeConexion(p) << control << datos.path()).join(u'\n'));
        QProcess hijo;
        hijo.setProcessEnvironment(entorno);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=ValidacionHijo.MuereTrasGuardarLosUsuarios")});
        if (!hijo.waitForFinished(300000))
            hijo.kill();
        // The server ends the dead process's session, and with it the
        // remission's lock, a moment after the process.
        for (int i = 0; i < 100 && b.db().dialecto().cerrojos().ocupada(b.db(), QStringLiteral("050010000101000123")); ++i)
            QThread::msleep(100);
        return hijo.exitStatus() == QProcess::NormalExit ? hijo.exitCode() : -1;
    }

    // Every file of a provider-layout export of every RIPS type, by name.
    QMap<QString, QByteArray> exportar(const Database &db)
    {
        QTemporaryDir salida;
        ParametrosExportacion p;
        p.criterios.origen = OrigenExportacion::Consolidado;
        p.criterios.fechaInicio = QDate(2008, 5, 1);
        p.criterios.fechaFin = QDate(2008, 5, 31);
        p.criterios.codEntidad = QStringLiteral("12345");
        SeleccionArchivos todos;
        todos.set();
        p.seleccion = RevisarSeleccion(p.criterios.origen, todos).seleccion;
        p.hoy = QDate(2008, 6, 15);
        MonitorSinVentanas monitor;
        MensajesDePrueba mensajes;
        const QString ruta = QDir(salida.path()).filePath(QStringLiteral("US000123.txt"));
        ExportacionRips e(db, monitor, mensajes, [&ruta](const PeticionGuardar &) { return ruta; });
        e.IniciaVentanas();
        const ResultadoExportacion r = e.ejecutar(p);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        EXPECT_TRUE(r.controlEscrito);
        QMap<QString, QByteArray> archivos;
        for (const QString &n : QDir(salida.path()).entryList(QDir::Files))
            archivos.insert(n, leerArchivo(QDir(salida.path()).filePath(n)));
        return archivos;
    }

    QTemporaryDir envio;
    QTemporaryDir datos;
    QString control;
};

// The set loaded for good, then validated by a process that is killed once
// its users are stored: the export does not change; once the next run of
// the operator (a validation or a load of the same set) has been, no row of
// the killed run is left and the export is the one without the killed run.
TEST_P(ValidacionInterrumpida, NoCambiaLaExportacionYLaSiguienteCorridaLimpia)
{
    const struct
    {
        const char *nombre;
        int tipoCargue;
        const char *letra;
        LoadVariant variante;
    } siguientes[] = {
        {"validación", 0, "V", LoadVariant::SoloValidar()},
        {"cargue general", 1, "G", LoadVariant::General()},
    };
    for (const auto &s : siguientes) {
        SCOPED_TRACE(s.nombre);
        auto sin = nuevaBase();
        cargar(sin->db(), 1, QStringLiteral("G"), LoadVariant::General());
        cargar(sin->db(), s.tipoCargue, QLatin1String(s.letra), s.variante);
        const QMap<QString, QByteArray> esperada = exportar(sin->db());
        ASSERT_FALSE(esperada.isEmpty());

        auto con = nuevaBase();
        const Database &db = con->db();
        cargar(db, 1, QStringLiteral("G"), LoadVariant::General());
        const QMap<QString, QByteArray> antes = exportar(db);
        ASSERT_EQ(validarYMorir(*con), kMuerto);
        ASSERT_GT(filasValidacion(db), 0);
        mismosArchivos(exportar(db), antes);

        cargar(db, s.tipoCargue, QLatin1String(s.letra), s.variante);
        EXPECT_EQ(filasValidacion(db), 0);
        mismosArchivos(exportar(db), esperada);
    }
}

NORVANE_EN_AMBOS_MOTORES(ValidacionInterrumpida);

} // namespace
