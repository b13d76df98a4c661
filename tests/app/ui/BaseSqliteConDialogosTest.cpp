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

#include <unistd.h>

namespace {

// One process of the program (see ProcesoPrograma.cpp).
class Programa
{
public:
    Programa()
    {
        m_proceso.setProgram(QStringLiteral(NORVANE_PROCESO_PROGRAMA));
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
// the database's folder, %2 the database, %3 a hard link to it elsewhere.
struct Accion
{
    const char *nombre;
    const char *orden;
};

void PrintTo(const Accion &a, std::ostream *os)
{
    *os << a.orden;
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

    EXPECT_EQ(programa->orden(QString::fromLatin1(GetParam().orden)
                                  .replace(QLatin1String("%1"), dir.path())
                                  .replace(QLatin1String("%2"), base)
                                  .replace(QLatin1String("%3"), enlace)), kOk);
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

// The load's and reception's choosers, the exports' save dialog, the
// database chooser of the set-up form, the print dialog's output box
// completing in the folder and naming the database or a hard link to it,
// and a hard link chosen for a load.
INSTANTIATE_TEST_SUITE_P(Acciones, DialogoSobreLaBase,
                         ::testing::Values(Accion{"abrir", "dialogo abrir %1"},
                                           Accion{"guardar", "dialogo guardar %1"},
                                           Accion{"bd", "dialogo bd %1"},
                                           Accion{"completarImpresion", "dialogo impresion %1"},
                                           Accion{"imprimirSobreLaBase", "imprimir %2"},
                                           Accion{"imprimirSobreUnEnlace", "imprimir %3"},
                                           Accion{"cargarUnEnlace", "elegir %3"}),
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

} // namespace
