// The start-up window while the database is upgraded or waits for another
// workstation: it paints, says what it waits for, and lets the operator leave.

#include "app/ui/MDIMain.h"
#include "common/Configuracion.h"
#include "common/Utilidades.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include "../Operadores.h"
#include "BaseDePrueba.h"
#include "MensajesDePrueba.h"
#include "Robot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <optional>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const char kVariableOtroEquipo[] = "NORVANE_PRUEBA_ARRANQUE_OTRO_EQUIPO";
const QString kEspera = QStringLiteral(
    "Otro equipo está actualizando la estructura de la base de datos. Esperando a que termine...");
const QString kPasoLargo =
    QStringLiteral("Actualizando la estructura de la base de datos: Paso largo de prueba...");
const QString kAplicacionOtroEquipo = QStringLiteral("consola de otro equipo");

// The program's steps and one more, running `sql`.
QList<Migracion> conPaso(const QString &id, const QString &descripcion, const QString &sql)
{
    QList<Migracion> lista = migracionesDelSistema();
    lista << Migracion{id, descripcion, [sql](ContextoMigracion &ctx) { ctx.ejecutar(sql); }};
    return lista;
}

QList<Migracion> conPasoCorto(const QString &sql = QStringLiteral("SELECT 1"))
{
    return conPaso(QStringLiteral("9992_paso_corto"), QStringLiteral("Paso corto de prueba"), sql);
}

QList<Migracion> conPasoLargo(int segundos)
{
    QList<Migracion> lista = migracionesDelSistema();
    lista << Migracion{QStringLiteral("9990_paso_largo"), QStringLiteral("Paso largo de prueba"),
                       [segundos](ContextoMigracion &ctx) {
                           ctx.ejecutar(QStringLiteral("CREATE TABLE Prueba_Paso_Largo (Id INTEGER)"));
                           ctx.ejecutar(QStringLiteral("SELECT pg_sleep(%1)").arg(segundos));
                       }};
    return lista;
}

// What a test sees of the start-up window, sampled by a timer of the GUI
// thread: it fires only while the event loop runs.
struct Observador
{
    QElapsedTimer reloj;
    QTimer timer;
    QString buscado;
    qint64 visto = -1;                    // ms from the start until lblEstado read `buscado`
    int disparosViendo = 0;               // timer shots while it read so
    QString bloqueo;                      // the last non-empty lblBloqueo
    QStringList cortadas;                 // wrapped lines cut by the window, seen
    std::function<void(QWidget *)> alVer; // once, on the first sight

    explicit Observador(QString texto) : buscado(std::move(texto))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { mirar(); });
        timer.start(10);
        reloj.start();
    }
    void mirar()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("frmArranque") || !w->isVisible())
                continue;
            const QString estado = w->findChild<QLabel *>(QStringLiteral("lblEstado"))->text();
            const QString b = w->findChild<QLabel *>(QStringLiteral("lblBloqueo"))->text();
            if (!b.isEmpty())
                bloqueo = b;
            // Every line of a wrapped text shows whole, inside the window.
            for (QLabel *l : w->findChildren<QLabel *>()) {
                if (!l->isVisible() || !l->wordWrap() || l->text().isEmpty())
                    continue;
                const QRect enVentana(l->mapTo(w, QPoint(0, 0)), l->size());
                if (l->height() < l->heightForWidth(l->width()) || !w->rect().contains(enVentana))
                    cortadas << l->objectName() + QStringLiteral(": ") + l->text();
            }
            if (estado != buscado)
                continue;
            ++disparosViendo;
            if (visto < 0) {
                visto = reloj.elapsed();
                if (alVer)
                    alVer(w);
            }
        }
    }
};

} // namespace

// The other workstation, as a separate process: from a plain SQL session,
// holds the schema lock, or the municipalities' table in a transaction it
// leaves open, for the milliseconds it is told, printing "tomado" once it
// holds it.
TEST(ArranqueOtroEquipo, RetieneElEsquema)
{
    const QStringList v = qEnvironmentVariable(kVariableOtroEquipo).split(u'\n');
    if (v.size() < 8)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    if (ap.db->producto() == Producto::PostgreSQL)
        ap.db->escalar(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                       {kAplicacionOtroEquipo});
    std::optional<Transaccion> t;
    if (v[7] == QLatin1String("escritura")) {
        // Any other program writing an SQLite database: its write lock.
        ap.db->ejecutar(QStringLiteral("BEGIN IMMEDIATE"));
    } else if (v[7] == QLatin1String("tabla")) {
        t.emplace(*ap.db);
        ap.db->ejecutar(QStringLiteral("LOCK TABLE Municipio IN ACCESS EXCLUSIVE MODE"));
    } else {
        ap.db->escalar(ap.db->dialecto().bloquearEsquema());
    }
    std::puts("tomado");
    std::fflush(stdout);
    QThread::msleep(v[6].toULong());
}

class Arranque : public ::testing::Test
{
protected:
    virtual MotorPrueba motor() const { return MotorPrueba::PostgreSQL; }
    // The login the program's settings give (empty: the test server's).
    virtual QString usuarioPrograma() { return {}; }

    void SetUp() override
    {
        if (motor() == MotorPrueba::PostgreSQL && !postgresDisponible()) {
            if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
                FAIL() << "El servidor PostgreSQL de pruebas no responde";
            GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas";
        }
        base = BaseTemporal::crear(motor());
        crearUsuario(base->db(), QStringLiteral("ANA"), QStringLiteral("Clave1"), 1);
        ini = dir.filePath(QStringLiteral("Norvane.INI"));
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("datos")).toLocal8Bit());
        Inicializar(&mensajes);
        const ParametrosConexion p = base->parametros();
        Configuracion cfg;
        cfg.motor = p.motor;
        cfg.dirDatos = dir.filePath(QStringLiteral("datos/norvane"));
        cfg.NombreDSN = p.baseDatos;
        if (p.motor == Motor::SQLite) {
            cfg.NombreDSN = QFileInfo(p.baseDatos).fileName();
            cfg.rutaBD = QFileInfo(p.baseDatos).absolutePath();
        }
        cfg.servidor = p.servidor;
        cfg.puerto = p.puerto;
        cfg.UsuarioBD = usuarioPrograma().isEmpty() ? p.usuario : usuarioPrograma();
        cfg.TiempoEsperaConsulta = 1;
        ASSERT_TRUE(GuardarConexion(cfg, ini));
    }
    void TearDown() override
    {
        if (otroEquipo.state() != QProcess::NotRunning) {
            otroEquipo.kill();
            otroEquipo.waitForFinished();
        }
    }

    // Another workstation holds the schema lock for `ms`; with `que`
    // "tabla", the municipalities' table in an open transaction instead; with
    // "escritura", an SQLite database's write lock.
    void retenerEsquema(int ms, bool tabla = false) { retener(ms, tabla ? "tabla" : "esquema"); }
    void retener(int ms, const char *que)
    {
        QStringList lineas = lineasDeConexion(base->parametros());
        lineas << QString::number(ms) << QString::fromLatin1(que);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableOtroEquipo), lineas.join(u'\n'));
        otroEquipo.setProcessEnvironment(entorno);
        otroEquipo.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=ArranqueOtroEquipo.*")});
        QByteArray salida;
        while (!salida.contains("tomado") && otroEquipo.waitForReadyRead(30000))
            salida += otroEquipo.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("tomado")) << salida.toStdString();
    }

    std::unique_ptr<MDIMain> ventana(std::optional<QList<Migracion>> migraciones = {})
    {
        auto w = std::make_unique<MDIMain>(
            MDIMain::Opciones{ini, dir.filePath(QStringLiteral("norvane.lock")), std::move(migraciones)});
        w->fijarSalida([](int) {});
        return w;
    }

    std::string textos() const
    {
        QStringList l;
        for (const auto &m : mensajes.llamadas())
            l << m.texto;
        return l.join(u'|').toStdString();
    }

    QTemporaryDir dir;
    QString ini;
    MensajesDePrueba mensajes;
    std::unique_ptr<BaseTemporal> base;
    QProcess otroEquipo;
};

// A step pending while another workstation holds the schema lock for
// three seconds, past the 1 s statement time-out: the window says so within
// a second, keeps painting while it waits, names who holds the lock, and the
// start applies the step and goes on to the login when the lock is given
// back.
TEST_F(Arranque, EsperaAlOtroEquipoPintandoYDiceQuienRetiene)
{
    retenerEsquema(3000);
    const QList<Migracion> lista = conPasoCorto();
    Robot r;
    r.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("ANA"), QStringLiteral("Clave1")));
    Observador o(kEspera);
    auto w = ventana(lista);
    EXPECT_TRUE(w->Iniciar()) << textos();
    EXPECT_TRUE(migracionesAplicadas(base->db()).contains(QStringLiteral("9992_paso_corto")));
    EXPECT_TRUE(r.terminado());
    ASSERT_GE(o.visto, 0) << "la ventana de inicio nunca mostró la espera";
    EXPECT_LT(o.visto, 1000);
    EXPECT_GT(o.disparosViendo, 50);
    EXPECT_TRUE(o.bloqueo.contains(QStringLiteral("«") + kAplicacionOtroEquipo + QStringLiteral("»")))
        << o.bloqueo.toStdString();
    EXPECT_TRUE(o.cortadas.isEmpty()) << o.cortadas.join(u'\n').toStdString();
    EXPECT_GE(o.reloj.elapsed(), 2500);
}

// A step that reads a table an SQL client holds in a transaction it left
// open: the window names the step, keeps painting, and says whose session,
// from where, with a transaction open and idle for how long.
TEST_F(Arranque, PasoQueEsperaUnaTransaccionAbiertaDiceDeQuien)
{
    retenerEsquema(3000, true);
    const QList<Migracion> lista = conPaso(QStringLiteral("9991_lee_municipios"),
                                           QStringLiteral("Lectura de municipios de prueba"),
                                           QStringLiteral("SELECT COUNT(*) FROM Municipio"));
    Robot r;
    r.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("ANA"), QStringLiteral("Clave1")));
    Observador o(
        QStringLiteral("Actualizando la estructura de la base de datos: Lectura de municipios de prueba..."));
    auto w = ventana(lista);
    EXPECT_TRUE(w->Iniciar()) << textos();
    ASSERT_GE(o.visto, 0) << "la ventana de inicio nunca nombró el paso";
    EXPECT_LT(o.visto, 1000);
    EXPECT_GT(o.disparosViendo, 50);
    EXPECT_TRUE(o.bloqueo.startsWith(QStringLiteral("Espera a la sesión «") + kAplicacionOtroEquipo +
                                     QStringLiteral("»")))
        << o.bloqueo.toStdString();
    EXPECT_TRUE(o.bloqueo.contains(QStringLiteral(" desde ") + base->parametros().servidor +
                                   QStringLiteral(", usuario ") + base->parametros().usuario +
                                   QStringLiteral(", con una transacción abierta e inactiva desde hace ")))
        << o.bloqueo.toStdString();
    EXPECT_TRUE(o.cortadas.isEmpty()) << o.cortadas.join(u'\n').toStdString();
    EXPECT_TRUE(migracionesAplicadas(base->db()).contains(QStringLiteral("9991_lee_municipios")));
}

// Alone on a database with one long step pending (three seconds, past the
// time-out): the window names the step from its start and keeps painting.
TEST_F(Arranque, NombraElPrimerPasoLargoMientrasCorre)
{
    Robot r;
    r.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("ANA"), QStringLiteral("Clave1")));
    Observador o(kPasoLargo);
    auto w = ventana(conPasoLargo(3));
    EXPECT_TRUE(w->Iniciar()) << textos();
    EXPECT_TRUE(r.terminado());
    ASSERT_GE(o.visto, 0) << "la ventana de inicio nunca nombró el paso";
    EXPECT_LT(o.visto, 1000);
    EXPECT_GT(o.disparosViendo, 50);
    EXPECT_TRUE(migracionesAplicadas(base->db()).contains(QStringLiteral("9990_paso_largo")));
}

// "Salir" during the wait and during a long step: the program ends within
// seconds, without a message, and the step it was running is not applied.
TEST_F(Arranque, SalirDejaLaBaseComoEstaba)
{
    struct Caso
    {
        const char *nombre;
        bool otroEquipo;
        QString texto;
    };
    for (const Caso &c :
         {Caso{"esperando al otro equipo", true, kEspera}, Caso{"en un paso largo", false, kPasoLargo}}) {
        SCOPED_TRACE(c.nombre);
        if (c.otroEquipo)
            retenerEsquema(60000);
        Observador o(c.texto);
        o.alVer = [](QWidget *v) {
            QTimer::singleShot(200, v, [v] {
                auto *salir = v->findChild<QPushButton *>(QStringLiteral("cmdSalir"));
                ASSERT_TRUE(salir) << "la ventana de inicio no ofrece Salir";
                salir->click();
            });
        };
        auto w = ventana(conPasoLargo(60));
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_FALSE(w->Iniciar());
        EXPECT_LT(reloj.elapsed(), 10000);
        EXPECT_GE(o.visto, 0);
        EXPECT_TRUE(mensajes.llamadas().isEmpty()) << textos();
        EXPECT_FALSE(migracionesAplicadas(base->db()).contains(QStringLiteral("9990_paso_largo")));
        EXPECT_FALSE(base->db().existeTabla(QStringLiteral("Prueba_Paso_Largo")));
        TearDown();
    }
}

namespace {

const QString kEsperaEscritura =
    QStringLiteral("Otro equipo o programa está escribiendo en la base de datos. Esperando a que termine...");

// The last step, long on SQLite (a few seconds of counting); `fin` takes the
// moment its long statement ended, before the step goes on.
QList<Migracion> conUltimoPasoLargoSqlite(std::atomic<qint64> *fin, const QElapsedTimer *reloj)
{
    QList<Migracion> lista = migracionesDelSistema();
    lista << Migracion{QStringLiteral("9990_paso_largo"), QStringLiteral("Paso largo de prueba"),
                       [fin, reloj](ContextoMigracion &ctx) {
                           ctx.ejecutar(QStringLiteral("CREATE TABLE Prueba_Paso_Largo (Id INTEGER)"));
                           ctx.ejecutar(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                                       "FROM c WHERE x < 15000000) SELECT COUNT(*) FROM c"));
                           *fin = reloj->elapsed();
                           ctx.ejecutar(QStringLiteral("INSERT INTO Prueba_Paso_Largo (Id) VALUES (1)"));
                       }};
    return lista;
}

} // namespace

class ArranqueSqlite : public Arranque
{
protected:
    MotorPrueba motor() const override { return MotorPrueba::SQLite; }
};

// A step pending while another program holds the SQLite database's write
// lock for three seconds, past the 1 s statement time-out: the window says
// so within a second and keeps painting, and the start applies the step and
// goes on to the login once the lock is given back.
TEST_F(ArranqueSqlite, EsperaLaEscrituraDeOtroProgramaPintando)
{
    retener(3000, "escritura");
    const QList<Migracion> lista = conPasoCorto(QStringLiteral("CREATE TABLE Prueba_Paso_Corto (Id INTEGER)"));
    Robot r;
    r.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("ANA"), QStringLiteral("Clave1")));
    Observador o(kEsperaEscritura);
    auto w = ventana(lista);
    EXPECT_TRUE(w->Iniciar()) << textos();
    EXPECT_TRUE(r.terminado());
    ASSERT_GE(o.visto, 0) << "la ventana de inicio nunca mostró la espera";
    EXPECT_LT(o.visto, 1000);
    EXPECT_GT(o.disparosViendo, 50);
    EXPECT_TRUE(o.cortadas.isEmpty()) << o.cortadas.join(u'\n').toStdString();
    EXPECT_GE(o.reloj.elapsed(), 2500);
    EXPECT_TRUE(migracionesAplicadas(base->db()).contains(QStringLiteral("9992_paso_corto")));
}

// "Salir" on SQLite while another program holds the write lock, and during
// the last step, a long statement of its own: the program ends, without a
// message, within two seconds of the click or of the statement's end, and
// the step is not recorded: its table is gone with it.
TEST_F(ArranqueSqlite, SalirTerminaElProgramaSinElPasoEnCurso)
{
    for (const bool esperando : {true, false}) {
        SCOPED_TRACE(esperando ? "esperando la escritura de otro programa" : "en el último paso");
        if (esperando)
            retener(60000, "escritura");
        QElapsedTimer reloj;
        std::atomic<qint64> fin{-1};
        qint64 salida = -1;
        Observador o(esperando ? kEsperaEscritura : kPasoLargo);
        o.alVer = [&](QWidget *v) {
            QTimer::singleShot(200, v, [&, v] {
                auto *salir = v->findChild<QPushButton *>(QStringLiteral("cmdSalir"));
                ASSERT_TRUE(salir) << "la ventana de inicio no ofrece Salir";
                salida = reloj.elapsed();
                salir->click();
            });
        };
        // A start that goes on is answered, so that the test ends.
        Robot r;
        r.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("ANA"), QStringLiteral("Clave1")));
        auto w = ventana(conUltimoPasoLargoSqlite(&fin, &reloj));
        reloj.start();
        EXPECT_FALSE(w->Iniciar());
        const qint64 terminado = reloj.elapsed();
        ASSERT_GE(salida, 0) << "Salir no se pulsó";
        if (esperando) {
            EXPECT_LT(terminado - salida, 2000);
        } else {
            ASSERT_GT(fin.load(), salida) << "the step ended before Salir: nothing was tried";
            EXPECT_LT(terminado - fin.load(), 2000);
        }
        EXPECT_TRUE(mensajes.llamadas().isEmpty()) << textos();
        EXPECT_FALSE(migracionesAplicadas(base->db()).contains(QStringLiteral("9990_paso_largo")));
        EXPECT_FALSE(base->db().existeTabla(QStringLiteral("Prueba_Paso_Largo")));
        TearDown();
    }
}

// The program connects as a login of its own; the other workstation's
// session, IT's console as the server's superuser over TCP, holds the schema
// lock. The server shows that session to the program's login without its
// address and state: the window says only what it shows, and that the
// server's administrator can tell more; and it grows to show the line whole.
class ArranqueConOtroUsuario : public Arranque
{
protected:
    QString usuarioPrograma() override
    {
        if (m_usuario.isEmpty())
            m_usuario = QStringLiteral("norvane_programa_%1").arg(QCoreApplication::applicationPid());
        return m_usuario;
    }
    void SetUp() override
    {
        Arranque::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Database &db = base->db();
        db.ejecutar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_usuario));
        db.ejecutar(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_usuario));
        for (const char *sql : {"GRANT ALL ON SCHEMA public TO %1", "GRANT ALL ON ALL TABLES IN SCHEMA public TO %1",
                                "GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1"})
            db.ejecutar(QString::fromLatin1(sql).arg(m_usuario));
    }
    void TearDown() override
    {
        Arranque::TearDown();
        if (base && !m_usuario.isEmpty()) {
            try {
                base->db().ejecutar(QStringLiteral("DROP OWNED BY %1").arg(m_usuario));
                base->db().ejecutar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_usuario));
            } catch (const DbError &) {
            }
        }
    }

    QString m_usuario;
};

TEST_F(ArranqueConOtroUsuario, DiceDelQueRetieneSoloLoQueElServidorMuestra)
{
    retenerEsquema(3000);
    const QList<Migracion> lista = conPasoCorto();
    Robot r;
    r.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("ANA"), QStringLiteral("Clave1")));
    Observador o(kEspera);
    auto w = ventana(lista);
    w->Iniciar();
    ASSERT_GE(o.visto, 0) << "la ventana de inicio nunca mostró la espera";
    EXPECT_TRUE(o.bloqueo.startsWith(QStringLiteral("Espera a la sesión «") + kAplicacionOtroEquipo +
                                     QStringLiteral("» (proceso ")))
        << o.bloqueo.toStdString();
    EXPECT_TRUE(o.bloqueo.endsWith(QStringLiteral("), usuario ") + base->parametros().usuario +
                                   QStringLiteral(" (desde dónde se conecta y qué hace no lo muestra el servidor al "
                                                  "usuario de conexión del programa: el administrador del servidor "
                                                  "de base de datos puede verlo).")))
        << o.bloqueo.toStdString();
    EXPECT_FALSE(o.bloqueo.contains(QStringLiteral("conectada en el propio servidor"))) << o.bloqueo.toStdString();
    EXPECT_TRUE(o.cortadas.isEmpty()) << o.cortadas.join(u'\n').toStdString();
}
