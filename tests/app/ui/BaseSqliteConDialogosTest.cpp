// The program's SQLite database stays whole while its file dialogs list the
// database's folder: separate processes, as an office has them (the program,
// a second workstation's program, an SQL client).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// One process of the program (see ProcesoPrograma.cpp).
class Programa
{
public:
    explicit Programa(const QProcessEnvironment &entorno = QProcessEnvironment::systemEnvironment())
    {
        m_proceso.setProgram(QStringLiteral(NORVANE_PROCESO_PROGRAMA));
        m_proceso.setProcessEnvironment(entorno);
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start();
    }
    ~Programa()
    {
        if (m_proceso.state() != QProcess::NotRunning) {
            m_proceso.kill();
            m_proceso.waitForFinished();
        }
    }

    // Sends one command and returns its answer.
    std::string orden(const QString &linea)
    {
        m_proceso.write((linea + u'\n').toUtf8());
        while (!m_proceso.canReadLine())
            if (!m_proceso.waitForReadyRead(60000))
                return "sin respuesta a " + linea.toStdString();
        return m_proceso.readLine().trimmed().toStdString();
    }

    qint64 pid() const { return m_proceso.processId(); }

    // Ends through its own exit (the database closed as the program does).
    bool salir()
    {
        return orden(QStringLiteral("salir")) == "ok" && m_proceso.waitForFinished(60000) &&
               m_proceso.exitStatus() == QProcess::NormalExit && m_proceso.exitCode() == 0;
    }

private:
    QProcess m_proceso;
};

// Any SQL client: opens the database, runs the statements, closes it.
std::string cliente(const QString &base, const QString &sql)
{
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty())
        return "sin sqlite3 (tools/setup.sh lo instala)";
    QProcess p;
    p.start(sqlite3, {QStringLiteral("-cmd"), QStringLiteral(".timeout 10000"), base, sql});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "falló: " + p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toStdString();
}

std::string filas(const QString &base)
{
    return cliente(
        base,
        QStringLiteral("SELECT group_concat(Valor, ' ') FROM (SELECT Valor FROM Prueba ORDER BY Valor)"));
}

const std::string kOk = "ok";

// What the operator does while the program has its database open: %1 is
// the database's folder, %2 the database, %3 a hard link to it elsewhere;
// the load lock file made a link to the database first where `cargue`
// says, and the answer expected to begin as `respuesta` (%4 the lock file).
enum class CargueComo { Propio, Simbolico, Duro };

struct Accion
{
    const char *nombre;
    const char *orden;
    CargueComo cargue = CargueComo::Propio;
    const char *respuesta = "ok";
};

void PrintTo(const Accion &a, std::ostream *os)
{
    *os << a.orden;
}

// After an action of the program, which holds `base` with the row a1: it
// kept its locks on the database. A client sees the one row, then the
// program's next commit; the program's log is still there; the program sees
// the client's commit, and the client's row survives the program's exit,
// the database whole.
void siguenLosCerrojos(std::unique_ptr<Programa> &programa, const QString &base)
{
    EXPECT_EQ(cliente(base, QStringLiteral("SELECT count(*) FROM Prueba")), "1");
    ASSERT_EQ(programa->orden(QStringLiteral("insertar a2")), kOk);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("-wal"))) << "the program's log is still there";
    EXPECT_EQ(filas(base), "a1 a2") << "the client sees the program's commit";
    ASSERT_EQ(cliente(base, QStringLiteral("INSERT INTO Prueba (Valor) VALUES ('c1')")), "");
    EXPECT_EQ(programa->orden(QStringLiteral("filas")), "ok a1 a2 c1") << "the program sees the client's commit";
    ASSERT_TRUE(programa->salir());
    programa.reset();
    EXPECT_EQ(filas(base), "a1 a2 c1") << "the client's row survives the program's exit";
    EXPECT_EQ(cliente(base, QStringLiteral("PRAGMA integrity_check")), kOk);
}

class DialogoSobreLaBase : public ::testing::TestWithParam<Accion>
{
};

TEST_P(DialogoSobreLaBase, UnClienteQueAbreYCierraNoSeLlevaNingunaEscritura)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("norvane.db"));
    const QString enlace = dir.filePath(QStringLiteral("documentos/CT999999.txt"));
    auto programa = std::make_unique<Programa>();
    ASSERT_EQ(programa->orden(QStringLiteral("abrir ") + base), kOk);
    ASSERT_EQ(programa->orden(QStringLiteral("insertar a1")), kOk);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("documentos")));
    ASSERT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(enlace).constData()), 0);
    const QString cargue = base + QStringLiteral("-cargue");
    if (GetParam().cargue == CargueComo::Simbolico)
        ASSERT_TRUE(QFile::link(base, cargue));
    else if (GetParam().cargue == CargueComo::Duro)
        ASSERT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(cargue).constData()), 0);

    const std::string respuesta = programa->orden(QString::fromLatin1(GetParam().orden)
                                                      .replace(QLatin1String("%1"), dir.path())
                                                      .replace(QLatin1String("%2"), base)
                                                      .replace(QLatin1String("%3"), enlace));
    const std::string esperada = QString::fromUtf8(GetParam().respuesta).replace(QLatin1String("%4"), cargue).toStdString();
    EXPECT_EQ(respuesta.substr(0, esperada.size()), esperada) << respuesta;
    siguenLosCerrojos(programa, base);
}

// The load's and reception's choosers, the exports' save dialog, the
// database chooser of the set-up form, the print dialog's output box
// completing in the folder and naming the database or a hard link to it,
// a hard link chosen for a load, and a load's lock and the export's look
// with the load lock file a symbolic or a hard link to the database.
INSTANTIATE_TEST_SUITE_P(Acciones, DialogoSobreLaBase,
                         ::testing::Values(Accion{"abrir", "dialogo abrir %1"},
                                           Accion{"guardar", "dialogo guardar %1"},
                                           Accion{"bd", "dialogo bd %1"},
                                           Accion{"completarImpresion", "dialogo impresion %1"},
                                           Accion{"imprimirSobreLaBase", "imprimir %2"},
                                           Accion{"imprimirSobreUnEnlace", "imprimir %3"},
                                           Accion{"cargarUnEnlace", "elegir %3"},
                                           Accion{"cerrojoEnlaceSimbolico", "cerrojo EPS001-0001",
                                                  CargueComo::Simbolico,
                                                  "ok rechazado el archivo de bloqueo %4 es un enlace"},
                                           Accion{"cerrojoEnlaceDuro", "cerrojo EPS001-0001", CargueComo::Duro,
                                                  "ok rechazado el archivo de bloqueo %4 es un enlace"}),
                         [](const ::testing::TestParamInfo<Accion> &i) { return std::string(i.param.nombre); });

TEST(DosProgramasSobreLaBase, UnoMuestraUnDialogoYElOtroSaleSinQueSePierdaNada)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("norvane.db"));
    Programa uno;
    auto otro = std::make_unique<Programa>();
    ASSERT_EQ(uno.orden(QStringLiteral("abrir ") + base), kOk);
    ASSERT_EQ(otro->orden(QStringLiteral("abrir ") + base), kOk);
    ASSERT_EQ(uno.orden(QStringLiteral("insertar a1")), kOk);
    ASSERT_EQ(otro->orden(QStringLiteral("insertar b1")), kOk);

    ASSERT_EQ(uno.orden(QStringLiteral("dialogo abrir ") + dir.path()), kOk);
    ASSERT_TRUE(otro->salir());
    otro.reset();
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("-wal"))) << "the other's exit left the log in use";
    ASSERT_EQ(uno.orden(QStringLiteral("insertar a2")), kOk);

    // The other workstation starts again, writes and ends.
    Programa otraVez;
    ASSERT_EQ(otraVez.orden(QStringLiteral("abrir ") + base), kOk);
    ASSERT_EQ(otraVez.orden(QStringLiteral("insertar b2")), kOk);
    ASSERT_TRUE(otraVez.salir());
    ASSERT_EQ(uno.orden(QStringLiteral("insertar a3")), kOk);
    ASSERT_TRUE(uno.salir());

    EXPECT_EQ(filas(base), "a1 a2 a3 b1 b2");
    EXPECT_EQ(cliente(base, QStringLiteral("PRAGMA integrity_check")), kOk);
}

// Each writer of the program, handed a symbolic link named like the file it
// writes that points at the open database, its log or its load lock file:
// refused with the message the dialogs give, nothing written through the
// link, and the database whole with every row.
TEST(EscritoresSobreLaBase, NingunoEscribeEnLosArchivosDeLaBase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("norvane.db"));
    Programa programa;
    ASSERT_EQ(programa.orden(QStringLiteral("abrir ") + base), kOk);
    ASSERT_EQ(programa.orden(QStringLiteral("insertar a1")), kOk);
    ASSERT_EQ(programa.orden(QStringLiteral("insertar a2")), kOk);
    {
        // The load lock file as a load leaves it: a slot with its key.
        QFile cargue(base + QStringLiteral("-cargue"));
        ASSERT_TRUE(cargue.open(QIODevice::WriteOnly));
        cargue.write(QByteArray("EPS001-0001").leftJustified(64, '\0'));
    }
    const auto contenido = [](const QString &ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se lee)");
    };

    // The writer, and where it writes in its folder (rechazos: under the
    // data folder it is given).
    const struct
    {
        const char *escritor;
        const char *archivo;
    } escritores[] = {
        {"exportacion", "CT000001.txt"},
        {"lista", "CargueMasivo.lst"},
        {"ajustes", "Norvane.INI"},
        {"trabajo", "Trabajo.pdf"},
        {"pdf", "Reporte.pdf"},
        {"rechazos", "Rechazos/EPS001/00_0000/EPS001_CT000001.Err"},
    };
    int n = 0;
    for (const auto &e : escritores) {
        for (const char *sufijo : {"", "-wal", "-cargue"}) {
            const QString objetivo = base + QLatin1String(sufijo);
            SCOPED_TRACE(std::string(e.escritor) + " -> norvane.db" + sufijo);
            ASSERT_TRUE(QFileInfo::exists(objetivo));
            const QString carpeta = dir.filePath(QStringLiteral("escritor%1").arg(++n));
            const QString enlace = carpeta + u'/' + QLatin1String(e.archivo);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(enlace).absolutePath()));
            ASSERT_TRUE(QFile::link(objetivo, enlace));
            const QByteArray antes = contenido(objetivo);

            const bool rechazos = QLatin1String(e.escritor) == QLatin1String("rechazos");
            EXPECT_EQ(programa.orden(QStringLiteral("escribir %1 %2")
                                         .arg(QLatin1String(e.escritor), rechazos ? carpeta : enlace)),
                      "ok rechazado El archivo «" + enlace.toStdString() +
                          "» es de la base de datos del programa: elija otro archivo.");
            EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), objetivo) << "the link stays as it was";
            EXPECT_EQ(contenido(objetivo), antes) << "nothing written through it";
            EXPECT_EQ(QDir(QFileInfo(enlace).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      QStringList{QFileInfo(enlace).fileName()})
                << "no file left beside it";
        }
    }
    // And where the file is the writer's own, each writes it.
    for (const auto &e : escritores) {
        const QString carpeta = dir.filePath(QStringLiteral("propio%1").arg(++n));
        const QString archivo = carpeta + u'/' + QLatin1String(e.archivo);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(archivo).absolutePath()));
        const bool rechazos = QLatin1String(e.escritor) == QLatin1String("rechazos");
        EXPECT_EQ(programa.orden(QStringLiteral("escribir %1 %2")
                                     .arg(QLatin1String(e.escritor), rechazos ? carpeta : archivo)),
                  "ok escrito")
            << e.escritor;
        EXPECT_TRUE(QFileInfo(archivo).isFile()) << e.escritor;
    }

    EXPECT_EQ(cliente(base, QStringLiteral("PRAGMA integrity_check")), kOk);
    EXPECT_EQ(filas(base), "a1 a2");
    EXPECT_EQ(programa.orden(QStringLiteral("insertar a3")), kOk);
    EXPECT_EQ(programa.orden(QStringLiteral("filas")), "ok a1 a2 a3");
    ASSERT_TRUE(programa.salir());
    EXPECT_EQ(filas(base), "a1 a2 a3");
    EXPECT_EQ(cliente(base, QStringLiteral("PRAGMA integrity_check")), kOk);
}

QByteArray bytesDe(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se lee)");
}

// Counts the openings of a file by any process, under any name, while it
// lives: the kernel's report, read when asked.
class AperturasDe
{
public:
    explicit AperturasDe(const QString &archivo) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(archivo).constData(), IN_OPEN);
    }
    ~AperturasDe()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int cuantas() const
    {
        int n = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t leidos; (leidos = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char *p = buffer; p < buffer + leidos; p += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(p)->len)
                n += (reinterpret_cast<inotify_event *>(p)->mask & IN_OPEN) != 0;
        return n;
    }
    bool valida() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Whether the process holds a POSIX lock on the file, as the kernel lists
// its locks: by device and inode, whatever name the file has.
bool tieneCerrojo(qint64 pid, const QString &archivo)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(archivo).constData(), &st) != 0)
        return false;
    const QString archivoEnLista = QStringLiteral("%1:%2:%3")
                                       .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                                       .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                                       .arg(quint64(st.st_ino));
    QFile cerrojos(QStringLiteral("/proc/locks"));
    if (!cerrojos.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &linea : cerrojos.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 0 EOF"; a waiter has "->".
        const QStringList campos = QString::fromLatin1(linea).simplified().split(u' ');
        if (campos.size() > 5 && campos[1] != QLatin1String("->") && campos[4].toLongLong() == pid &&
            campos[5] == archivoEnLista)
            return true;
    }
    return false;
}

// A print to a file in a window that prints through the print dialog, its
// name made a link to the open database after it was typed and before
// Imprimir: refused with one real message box, which the operator closes
// with Aceptar; the dialog's own check never follows (the kernel reports no
// opening of the database, the program still holds its lock on it, the
// link stays as it was), by mouse and by keyboard, with a symbolic and a
// hard link. A name of its own is printed, as a PDF; an existing one is
// asked about once, kept on No and replaced on Sí. Then the program keeps
// its locks: a client's commit survives its exit.
class ImpresionSobreLaBase : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ImpresionSobreLaBase, TrasElRechazoNadaAbreElNombre)
{
    const QString desde = QLatin1String(GetParam());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("norvane.db"));
    auto programa = std::make_unique<Programa>();
    ASSERT_EQ(programa->orden(QStringLiteral("abrir ") + base), kOk);
    ASSERT_EQ(programa->orden(QStringLiteral("insertar a1")), kOk);
    ASSERT_TRUE(tieneCerrojo(programa->pid(), base)) << "the open database is locked by the program";

    int n = 0;
    for (const char *enlace : {"simbolico", "duro"}) {
        for (const char *entrada : {"raton", "teclado"}) {
            SCOPED_TRACE(std::string(enlace) + " " + entrada);
            const QString archivo = dir.filePath(QStringLiteral("Reporte%1.pdf").arg(++n));
            const AperturasDe aperturas(base);
            ASSERT_TRUE(aperturas.valida());
            EXPECT_EQ(programa->orden(QStringLiteral("imprimir %1 %2 %3 %4 %5")
                                          .arg(desde, archivo, base, QLatin1String(enlace), QLatin1String(entrada))),
                      "ok El archivo «" + archivo.toStdString() +
                          "» es de la base de datos del programa: elija otro archivo.");
            EXPECT_EQ(aperturas.cuantas(), 0) << "the database was opened through the link";
            EXPECT_TRUE(tieneCerrojo(programa->pid(), base)) << "the program lost its lock";
            if (QLatin1String(enlace) == QLatin1String("duro"))
                EXPECT_EQ(QFileInfo(archivo).size(), QFileInfo(base).size());
            else
                EXPECT_EQ(QFileInfo(archivo).symLinkTarget(), base);
        }
    }

    const QString propio = dir.filePath(QStringLiteral("Propio.pdf"));
    EXPECT_EQ(programa->orden(QStringLiteral("imprimir %1 %2 -").arg(desde, propio)), kOk);
    EXPECT_TRUE(bytesDe(propio).startsWith("%PDF")) << propio.toStdString();
    const std::string pregunta = "ok Propio.pdf ya existe.\\n¿Desea reemplazarlo?";
    {
        QFile f(propio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("propio");
    }
    EXPECT_EQ(programa->orden(QStringLiteral("imprimir %1 %2 - teclado").arg(desde, propio)), pregunta);
    EXPECT_EQ(bytesDe(propio), "propio") << "No keeps the file";
    EXPECT_EQ(programa->orden(QStringLiteral("imprimir %1 %2 - si").arg(desde, propio)), pregunta);
    EXPECT_TRUE(bytesDe(propio).startsWith("%PDF")) << "Sí replaces it";

    siguenLosCerrojos(programa, base);
}

// The report viewer, its Vista preliminar and the job log.
INSTANTIATE_TEST_SUITE_P(Ventanas, ImpresionSobreLaBase, ::testing::Values("visor", "preliminar", "trabajo"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// Where a program started from here keeps its settings (config/) and its
// data (datos/): in the folder, as a fresh installation there.
QProcessEnvironment entornoEn(const QTemporaryDir &dir)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.remove(QStringLiteral("NORVANE_INI"));
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("datos")));
    return entorno;
}

// The program's first start with its settings file a symbolic link to its
// database, or with NORVANE_INI naming the database itself: the start ends
// saying why, before it reads or writes anything, and the database keeps
// every byte.
TEST(ArranqueSobreLaBase, LaConfiguracionQueEsLaBaseNiSeLeeNiSeEscribe)
{
    for (const bool porVariable : {false, true}) {
        SCOPED_TRACE(porVariable ? "NORVANE_INI" : "enlace");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcessEnvironment entorno = entornoEn(dir);
        const QString carpeta = dir.filePath(QStringLiteral("datos/norvane"));
        const QString base = carpeta + QStringLiteral("/norvane.db");
        ASSERT_TRUE(QDir().mkpath(carpeta));
        {
            Programa antes(entorno);
            ASSERT_EQ(antes.orden(QStringLiteral("abrir ") + base), kOk);
            ASSERT_EQ(antes.orden(QStringLiteral("insertar a1")), kOk);
            ASSERT_TRUE(antes.salir());
        }
        QString ini = base;
        if (porVariable) {
            entorno.insert(QStringLiteral("NORVANE_INI"), base);
        } else {
            ini = dir.filePath(QStringLiteral("config/norvane/Norvane.INI"));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
            ASSERT_TRUE(QFile::link(base, ini));
        }
        const QByteArray bytes = bytesDe(base);

        Programa programa(entorno);
        const std::string respuesta = programa.orden(QStringLiteral("arrancar"));
        EXPECT_EQ(respuesta.rfind("ok terminado El archivo de configuración «" + ini.toStdString() + "» ", 0), 0u)
            << respuesta;
        EXPECT_NE(respuesta.find("no lo lee ni lo escribe"), std::string::npos) << respuesta;
        ASSERT_TRUE(programa.salir());
        EXPECT_EQ(bytesDe(base), bytes) << "the database keeps every byte";
        EXPECT_EQ(cliente(base, QStringLiteral("PRAGMA integrity_check")), kOk);
        EXPECT_EQ(filas(base), "a1");
    }
}

// The program's first start with its settings file a symbolic link to where
// it would create its database: the start ends with one message that says
// why and what to do, before anything is created or written; the link stays.
TEST(ArranqueSobreLaBase, LaConfiguracionQueLlevaADondeIriaLaBaseSeDiceUnaVez)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QProcessEnvironment entorno = entornoEn(dir);
    const QString base = dir.filePath(QStringLiteral("datos/norvane/norvane.db"));
    const QString ini = dir.filePath(QStringLiteral("config/norvane/Norvane.INI"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    ASSERT_TRUE(QFile::link(base, ini));

    Programa programa(entorno);
    EXPECT_EQ(programa.orden(QStringLiteral("arrancar")),
              "ok terminado El archivo de configuración «" + ini.toStdString() + "» lleva a «" + base.toStdString() +
                  "», donde el programa crea su base de datos: el programa no lo lee ni lo escribe, para no dañar "
                  "esa base de datos. Quite ese enlace, o indique otro archivo de configuración con la variable "
                  "NORVANE_INI.");
    ASSERT_TRUE(programa.salir());
    EXPECT_FALSE(QFileInfo::exists(base)) << "the database was created";
    EXPECT_EQ(QFileInfo(ini).symLinkTarget(), base);
}

} // namespace
