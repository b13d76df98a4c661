/*
 * Runs the shell through its real windows: first start, login, change of operator and password,
 * database set-up, exit, about box and help. The tests share a fixture that keeps settings, lock
 * file and new databases in a temporary folder and records the messages shown and the exit codes.
 * A start-up test first puts users and rights in a database and writes settings that name it, then
 * queues the answers to the expected modal windows on a Robot and calls Iniciar. The queue has to
 * be filled before that call, because the modal windows open inside it and the Robot's timer works
 * from their event loops. Other tests build a single window and drive it directly.
 */
#include "ui/Ayuda.h"
#include "app/ui/AboutBox.h"
#include "app/ui/CambioClave.h"
#include "app/ui/Inicio.h"
#include "app/ui/MDIMain.h"
#include "app/ui/VentanaAyuda.h"
#include "app/ui/frmBD.h"
#include "app/ConfiguracionBD.h"
#include "reception/ui/ComandosRecepcion.h"
#include "reception/ui/FrmDevolucionRips.h"
#include "reception/ui/FrmRecepcionRips.h"
#include "ui/DialogoComun.h"
#include "common/Claves.h"
#include "common/Utilidades.h"
#include "ui/Pasos.h"
#include "ui/Proceso.h"
#include "ui/VentanasProceso.h"
#include "db/Database.h"

#include "../Operadores.h"
#include "BaseDePrueba.h"
#include "MensajesDePrueba.h"
#include "Robot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

using namespace norvane;
using namespace norvane::prueba;

namespace {

bool conPostgres()
{
    return postgresDisponible();
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they are
// written in: it has to stand directly in the test body, before the database is created. A server
// that does not answer skips the test, unless NORVANE_REQUIRE_PG is set (even to an empty value),
// which makes it fail.
#define REQUIERE_POSTGRES()                                                                                  \
    do {                                                                                                     \
        if (!conPostgres()) {                                                                                \
            if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))                                             \
                FAIL() << "El servidor PostgreSQL de pruebas no responde";                                   \
            GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas";                                            \
        }                                                                                                    \
    } while (0)

// Returns object names in the order of the bar, so a comparison with a list checks the order of
// the menus as well as which ones show.
QStringList menusVisiblesDeLaBarra(MDIMain &w)
{
    QStringList l;
    for (QAction *a : w.menuBar()->actions()) {
        if (a->isVisible())
            l << a->objectName();
    }
    return l;
}

} // namespace

// GoogleTest builds a new fixture for each test, so the folder, the recorded messages and the
// SQLite database start fresh. The environment variables are the exception: they belong to the
// process and stay set until the next SetUp replaces them.
class Shell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Just the path is chosen here and no file is written. The new installation test depends
        // on the settings being absent, and the second copy test checks that they still are.
        ini = dir.filePath(QStringLiteral("Norvane.INI"));
        qputenv("NORVANE_INI", ini.toLocal8Bit());
        // A database that the program creates for itself lands under this folder: the new
        // installation test finds it at datos/norvane/norvane.db.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("datos")).toLocal8Bit());
        Inicializar(&mensajes);
    }

    // The messages shown (not the questions), in order.
    QList<MensajesDePrueba::Llamada> avisos() const
    {
        QList<MensajesDePrueba::Llamada> l;
        for (const auto &m : mensajes.llamadas()) {
            if (!m.pregunta)
                l << m;
        }
        return l;
    }
    // Indexes count questions alone, so preguntas()[1] is the second question even when notices
    // came between. The list is a copy built at the call; ask for it again after an action.
    QList<MensajesDePrueba::Llamada> preguntas() const
    {
        QList<MensajesDePrueba::Llamada> l;
        for (const auto &m : mensajes.llamadas()) {
            if (m.pregunta)
                l << m;
        }
        return l;
    }
    // Compares the whole text, not a part of it, and looks through the notices shown since the
    // test began, not just the last one. Questions do not count.
    bool dijo(const QString &texto) const
    {
        for (const auto &m : avisos()) {
            if (m.texto == texto)
                return true;
        }
        return false;
    }
    // Joins notices and questions alike, in order, to show in a failure message what the program
    // said.
    std::string textos() const
    {
        QStringList l;
        for (const auto &m : mensajes.llamadas())
            l << m.texto;
        return l.join(u'|').toStdString();
    }

    // Settings naming the database of the given parameters.
    void configurar(const ParametrosConexion &p)
    {
        Configuracion cfg;
        cfg.motor = p.motor;
        cfg.dirDatos = dir.filePath(QStringLiteral("datos/norvane"));
        if (p.motor == Motor::SQLite) {
            // For SQLite the file path is split in two: /tmp/x/prueba.db gives NombreDSN
            // "prueba.db" and rutaBD "/tmp/x". For a server, NombreDSN holds the database name.
            cfg.NombreDSN = QFileInfo(p.baseDatos).fileName();
            cfg.rutaBD = QFileInfo(p.baseDatos).absolutePath();
        } else {
            cfg.NombreDSN = p.baseDatos;
            cfg.servidor = p.servidor;
            cfg.puerto = p.puerto;
            cfg.UsuarioBD = p.usuario;
        }
        // A failed ASSERT returns from this helper and not from the test that called it, which
        // goes on with the failure recorded.
        ASSERT_TRUE(GuardarConexion(cfg, ini));
    }

    // Builds the window without starting it, so a test can act before Iniciar or leave that call
    // out. The exit callback holds a pointer to the fixture, so the window must not outlive the
    // test. Two windows from here use the same lock file.
    std::unique_ptr<MDIMain> ventana()
    {
        auto w =
            std::make_unique<MDIMain>(MDIMain::Opciones{ini, dir.filePath(QStringLiteral("norvane.lock"))});
        w->fijarSalida([this](int codigo) { salidas << codigo; });
        return w;
    }

    // A started main window on an SQLite database whose operators the test made.
    std::unique_ptr<MDIMain> iniciarComo(const QString &usuario, const QString &clave)
    {
        // The user has to be in the base already. The checks are EXPECT because ASSERT needs a
        // function that returns nothing; a failed start is therefore recorded and the window is
        // returned all the same.
        configurar(base->parametros());
        Robot r;
        r.cuando(QStringLiteral("Inicio"), ingresarComo(usuario, clave));
        auto w = ventana();
        const bool ok = w->Iniciar();
        EXPECT_TRUE(ok) << textos();
        EXPECT_TRUE(r.terminado());
        return w;
    }

    // Declared first and so destroyed last: the folder is removed once the other members are gone.
    QTemporaryDir dir;
    QString ini;
    MensajesDePrueba mensajes;
    QList<int> salidas;
    // Created with the fixture, before SetUp runs. The program does not know of it until
    // configurar writes its location to the settings, which is why a test of a new installation
    // can simply ignore it.
    std::unique_ptr<BaseTemporal> base = BaseTemporal::crear(MotorPrueba::SQLite, false);
};

// With no settings file, Iniciar takes the path of a new installation: it creates the SQLite
// database, asks for the first administrator and then for the login.
TEST_F(Shell, InstalacionNuevaCreaLaBasePideElAdministradorEIngresa)
{
    Robot r;
    // The steps run in the order queued. The password of the login step must be the one that
    // registrarAdministrador fills in, "Clave1".
    r.cuando(QStringLiteral("FrmAdministradorInicial"),
             registrarAdministrador(QStringLiteral("admin"), QStringLiteral("Ana Pérez"),
                                    QStringLiteral("05001")))
        .cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("admin"), QStringLiteral("Clave1")));
    auto w = ventana();
    ASSERT_TRUE(w->Iniciar()) << textos();
    EXPECT_TRUE(r.terminado()) << r.pendiente().toStdString();
    EXPECT_TRUE(avisos().isEmpty()) << textos();

    EXPECT_TRUE(QFile::exists(ini));
    EXPECT_EQ(w->db()->motor(), Motor::SQLite);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("datos/norvane/norvane.db"))));
    // The code was typed as "admin": the session holds it in capitals.
    EXPECT_EQ(w->sesion().operador.CodUsuarioActual, QStringLiteral("ADMIN"));
    EXPECT_TRUE(w->sesion().FechaSistema.isValid());
    // Every right: every grantable menu, with the highest level.
    for (const QString &m : menusOcultables())
        EXPECT_TRUE(w->accion(m)->isVisible()) << m.toStdString();
    EXPECT_EQ(w->nivelAcceso(QStringLiteral("MnuArcRipsGeneral")), 5);
    EXPECT_EQ(w->textoPanel(1), QStringLiteral("Listo"));
    EXPECT_EQ(w->textoPanel(3), QString());
    EXPECT_EQ(w->textoPanel(4), QStringLiteral("Ana Pérez"));
    EXPECT_FALSE(w->accion(QStringLiteral("mnuPublica"))->isVisible());
    EXPECT_FALSE(w->AviFile()->isVisible());
}

// An office names itself as the README shows, in the settings file that
// already reaches its database: the login window shows that name.
TEST_F(Shell, ElBloqueEntidadDelLeemeMuestraLaOficinaAlIngresar)
{
    // With NORVANE_SOURCE_DIR unset the path would be /README.md, and the test stops at the next
    // check unless that file exists.
    QFile leeme(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/README.md"));
    ASSERT_TRUE(leeme.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(leeme.readAll()).split(u'\n');
    // Compares whole lines, so the heading must stand alone with exactly four spaces before it. A
    // missing heading gives -1, which the next check catches.
    qsizetype i = lineas.indexOf(QStringLiteral("    [Entidad]"));
    ASSERT_GE(i, 0);
    // Starts with a line break so that the section cannot run on from the last line of the
    // settings. The loop takes lines while they keep the four-space indent, drops those spaces and
    // ends at the first line without them, a blank one included.
    QByteArray bloque = "\r\n";
    for (; i < lineas.size() && lineas[i].startsWith(QStringLiteral("    ")); ++i)
        bloque += lineas[i].mid(4).toUtf8() + "\r\n";

    crearUsuario(base->db(), QStringLiteral("ANA"), QStringLiteral("Clave1"), 1);
    configurar(base->parametros());
    QFile f(ini);
    // Appended after configurar has written the file, so that the connection stays in it. The
    // close below flushes the block to disk before Iniciar reads the settings.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bloque);
    f.close();

    QString oficina;
    Robot r;
    // The label is read before the login, because a login that succeeds closes the window. The
    // step then calls the one that ingresarComo returns, directly on the same window. It captures
    // by reference, which holds because oficina outlives the call to Iniciar.
    r.cuando(QStringLiteral("Inicio"), [&](QWidget *v) {
        oficina = v->findChild<QLabel *>(QStringLiteral("lblOficina"))->text();
        ingresarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"))(v);
    });
    auto w = ventana();
    EXPECT_TRUE(w->Iniciar()) << textos();
    EXPECT_TRUE(r.terminado());
    // Both values come from the README block, so a change to its example has to be made here too.
    EXPECT_EQ(oficina, QStringLiteral("Secretaría de Salud de Medellín"));
    EXPECT_EQ(w->sesion().config.CodEntidad, QStringLiteral("05001"));
}

// Tests the limit twice: on a login window shown on its own, where the count can be read after
// each attempt, and then through the start-up, where the third failure must stop the program.
TEST_F(Shell, TresIngresosFallidosTerminanElPrograma)
{
    crearUsuario(base->db(), QStringLiteral("OPER1"), QStringLiteral("Buena1"), 1);
    Inicio inicio(base->db(), Configuracion{});
    inicio.show();
    auto *clave = inicio.findChild<QLineEdit *>(QStringLiteral("txtClave"));

    // Enter on the password placeholder asks for the password, and the
    // placeholder comes back when the key is released.
    clave->setFocus();
    QTest::keyClick(clave, Qt::Key_Return);
    EXPECT_TRUE(dijo(QStringLiteral("Digite la Contraseña del Usuario")));
    // The placeholder is the real text of the box, not Qt's own placeholder property. That is why
    // text() returns it, and why the echo mode has to be Normal for it to be readable.
    EXPECT_EQ(clave->text(), QStringLiteral("Contraseña"));
    EXPECT_EQ(clave->echoMode(), QLineEdit::Normal);

    // Tries Mala1, Mala2 and Mala3. The count reads 1 after the first, so the Enter on the
    // placeholder above was not an attempt; terminar() turns true with the third and not before.
    for (int i = 1; i <= 3; ++i) {
        ingresarComo(QStringLiteral("oper1"), QStringLiteral("Mala") + QString::number(i))(&inicio);
        EXPECT_EQ(inicio.IntentosIngreso(), i);
        EXPECT_EQ(inicio.terminar(), i == 3);
    }
    EXPECT_EQ(avisos().last().texto,
              QStringLiteral("Demasiados Intentos Fallidos de Acceso.  Aplicación Finalizada"));
    EXPECT_EQ(avisos().last().titulo, QStringLiteral("Seguridad Norvane"));
    EXPECT_FALSE(inicio.isVisible());
    EXPECT_EQ(inicio.findChild<QLineEdit *>(QStringLiteral("txtUsuario"))->text(), QStringLiteral("OPER1"));

    // Through the start-up sequence the program does not start (once the
    // wait after the failures above has passed).
    base->db().ejecutar(QStringLiteral("DELETE FROM Intento_Ingreso"));
    configurar(base->parametros());
    Robot r;
    // The Robot removes a step when it runs it, so three attempts need three entries, even with
    // the same window name and the same password.
    for (int i = 0; i < 3; ++i)
        r.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("OPER1"), QStringLiteral("Otra")));
    auto w = ventana();
    EXPECT_FALSE(w->Iniciar());
    EXPECT_TRUE(r.terminado());
    EXPECT_TRUE(w->finalizado());
}

// The login and the password change say their limit, and a longer password,
// typed or pasted, stays whole in the box and is refused with a message.
TEST_F(Shell, ClaveLargaSeRechazaSinRecortarla)
{
    crearUsuario(base->db(), QStringLiteral("ANA"), QStringLiteral("Clave1"), 1);
    // The 12 is the length of "Clave1Clave1", 6 + 6, and the 8 is the limit that the label of the
    // window announces.
    const QString mensaje =
        QStringLiteral("La contraseña admite máximo 8 caracteres y la digitada tiene 12. Digite una de 8 caracteres o menos.");
    Inicio inicio(base->db(), Configuracion{});
    inicio.show();
    EXPECT_EQ(inicio.findChild<QLabel *>(QStringLiteral("lblMaximoClave"))->text(), QStringLiteral("Máximo 8 caracteres"));
    auto *clave = inicio.findChild<QLineEdit *>(QStringLiteral("txtClave"));

    ingresarComo(QStringLiteral("ANA"), QStringLiteral("Clave1Clave1"))(&inicio);
    EXPECT_EQ(clave->text(), QStringLiteral("Clave1Clave1"));
    ASSERT_FALSE(avisos().isEmpty());
    EXPECT_EQ(avisos().last().texto, mensaje);
    // A password refused for its length is not a failed attempt and does not bring the user closer
    // to the limit of three.
    EXPECT_EQ(inicio.IntentosIngreso(), 0);
    EXPECT_TRUE(inicio.isVisible());

    // Pasted over the placeholder.
    clave->clear();
    // The box is empty after clear(); the key press and release make it put its placeholder back,
    // which is the state a user pastes over.
    QTest::keyClick(clave, Qt::Key_Backspace);
    ASSERT_EQ(clave->text(), QStringLiteral("Contraseña"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Clave1Clave1"));
    clave->setFocus();
    QTest::keyClick(clave, Qt::Key_V, Qt::ControlModifier);
    // Some platforms do not let a test own the clipboard. If the text cannot be read back, the
    // paste proves nothing and its checks are left out.
    if (QGuiApplication::clipboard()->text() == QStringLiteral("Clave1Clave1")) {
        EXPECT_EQ(clave->text(), QStringLiteral("Clave1Clave1"));
        QTest::keyClick(clave, Qt::Key_Return);
        EXPECT_EQ(avisos().last().texto, mensaje);
        // One refusal for the typed password and one for the pasted one: pasting alone adds no
        // message.
        EXPECT_EQ(avisos().size(), 2);
    }

    Operador ana;
    ana.CodUsuarioActual = QStringLiteral("ANA");
    CambioClave ventanaClave(base->db(), ana);
    ventanaClave.show();
    auto *maximo = ventanaClave.findChild<QLabel *>(QStringLiteral("lblMaximoClave"));
    EXPECT_EQ(maximo->text(), QStringLiteral("Las claves tienen máximo 8 caracteres."));
    // Measures the text in the label's own font, so a wording or a font that would be cut off at
    // the right edge fails here.
    EXPECT_LE(maximo->fontMetrics().horizontalAdvance(maximo->text()), maximo->width());
    // A single user was created, so the query needs no WHERE clause to find that password.
    const QString antes = base->db().escalar(QStringLiteral("SELECT Passw_Usuario FROM Usuario")).toString();
    escribirEn(&ventanaClave, "txtUsuario", QStringLiteral("ANA"));
    escribirEn(&ventanaClave, "txtClaveAct", QStringLiteral("Clave1"));
    auto *nueva = ventanaClave.findChild<QLineEdit *>(QStringLiteral("txtClaveNva"));
    nueva->setFocus();
    // Typed key by key, so a box that stopped taking characters at its limit would show it in the
    // text compared below. "Nueva12345" has 10 characters, the number in the message.
    QTest::keyClicks(nueva, QStringLiteral("Nueva12345"));
    escribirEn(&ventanaClave, "txtClaveConf", QStringLiteral("Nueva12345"));
    pulsar(&ventanaClave, "CmdAceptar");
    EXPECT_EQ(nueva->text(), QStringLiteral("Nueva12345"));
    EXPECT_EQ(avisos().last().texto, QStringLiteral("La nueva clave admite máximo 8 caracteres y la digitada tiene 10. "
                                                    "Digite una de 8 caracteres o menos."));
    EXPECT_TRUE(ventanaClave.isVisible());
    EXPECT_EQ(base->db().escalar(QStringLiteral("SELECT Passw_Usuario FROM Usuario")).toString(), antes);
}

TEST_F(Shell, CategoriaSinPerfilSoloVeArchivoYAcercaDe)
{
    crearUsuario(base->db(), QStringLiteral("OPER7"), QStringLiteral("Buena1"), 7,
                 QStringLiteral("Sin perfil"));
    // The right goes to category 1 while the operator is of category 7: rights exist in the
    // database, but none for this operator. The login still succeeds, with a notice.
    conceder(base->db(), 1, QStringLiteral("2103160"), 5);
    auto w = iniciarComo(QStringLiteral("OPER7"), QStringLiteral("Buena1"));
    ASSERT_TRUE(w);
    ASSERT_FALSE(avisos().isEmpty());
    EXPECT_EQ(avisos().last().texto, QStringLiteral("Categorías No Definidas en Norvane"));
    EXPECT_EQ(avisos().last().titulo, QStringLiteral("Ingreso de Operador"));
    EXPECT_EQ(menusVisiblesDeLaBarra(*w),
              (QStringList{QStringLiteral("MnuArchivo"), QStringLiteral("About")}));
    // These entries depend on a right and stay hidden; the ones in the next loop must show without
    // it, so that the operator can still log in as someone else, change the password, read the
    // about box or leave.
    for (const char *m : {"MnuArcImportar", "MnuAMmExp", "Linea00"})
        EXPECT_FALSE(w->accion(QString::fromLatin1(m))->isVisible()) << m;
    for (const char *m : {"MnuArcOperador", "MnuArcClave", "MnuArcSalir", "mnuAbNRV"})
        EXPECT_TRUE(w->accion(QString::fromLatin1(m))->isVisible()) << m;
}

// Rights belong to the category, not to the user: Ana is of category 1 and Luis of category 2, and
// they share no right. Whatever still shows of Ana's menus after the change is therefore a
// leftover.
TEST_F(Shell, CambioDeOperadorOcultaLosMenusDelAnterior)
{
    crearUsuario(base->db(), QStringLiteral("ANA"), QStringLiteral("Clave1"), 1, QStringLiteral("Ana"));
    crearUsuario(base->db(), QStringLiteral("LUIS"), QStringLiteral("Clave2"), 2, QStringLiteral("Luis"));
    conceder(base->db(), 1, QStringLiteral("2103160"), 5);
    conceder(base->db(), 1, QStringLiteral("3201000"), 4);
    conceder(base->db(), 2, QStringLiteral("3103010"), 5);

    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    ASSERT_TRUE(w);
    w->show();
    EXPECT_TRUE(w->accion(QStringLiteral("MnuArcRipsGeneral"))->isVisible());
    EXPECT_TRUE(w->accion(QStringLiteral("mnuAdmin"))->isVisible());
    EXPECT_EQ(w->nivelAcceso(QStringLiteral("MnuArcRipsGeneral")), 5);

    w->ventanasProceso()->mostrar();
    // QPointer turns null if its widget is deleted. The change of operator may delete these
    // windows or just hide them, and the checks below accept either.
    QPointer<QWidget> proceso = w->ventanasProceso()->proceso();
    QPointer<QWidget> pasos = w->ventanasProceso()->pasos();
    ASSERT_TRUE(proceso->isVisible());

    Robot r;
    // Queued before the click, because MnuArcOperador_Click shows the login as a modal window and
    // returns when it has closed.
    r.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("LUIS"), QStringLiteral("Clave2")));
    w->MnuArcOperador_Click();
    EXPECT_TRUE(r.terminado());
    EXPECT_FALSE(w->finalizado());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(!proceso || !proceso->isVisible()) << "the process window closes first";
    EXPECT_TRUE(!pasos || !pasos->isVisible());

    EXPECT_EQ(w->sesion().operador.codigo(), QStringLiteral("LUIS"));
    EXPECT_EQ(w->textoPanel(4), QStringLiteral("Luis"));
    EXPECT_FALSE(w->accion(QStringLiteral("MnuArcRipsGeneral"))->isVisible());
    EXPECT_FALSE(w->accion(QStringLiteral("mnuAdmin"))->isVisible());
    EXPECT_FALSE(w->accion(QStringLiteral("Linea02"))->isVisible());
    // Level 0 means no right. Ana had level 5 here, so a table of levels that was added to and not
    // rebuilt would still answer 5.
    EXPECT_EQ(w->nivelAcceso(QStringLiteral("MnuArcRipsGeneral")), 0)
        << "no level of the previous operator survives";
    EXPECT_EQ(w->nivelAcceso(QStringLiteral("mnuAdmRec")), 0);
    // Luis has one right, 3103010, and it makes these three entries visible; the level granted
    // with it, 5, is read back from MnuAMmExp.
    EXPECT_TRUE(w->accion(QStringLiteral("MnuArcImportar"))->isVisible());
    EXPECT_TRUE(w->accion(QStringLiteral("MnuAMmExp"))->isVisible());
    EXPECT_TRUE(w->accion(QStringLiteral("MnuArcMasivoContSinFact"))->isVisible());
    EXPECT_EQ(w->nivelAcceso(QStringLiteral("MnuAMmExp")), 5);
}

TEST_F(Shell, CambioDeClaveConClaveActualErradaSeRechaza)
{
    crearUsuario(base->db(), QStringLiteral("ANA"), QStringLiteral("Clave1"), 1);
    const QString antes = base->db().escalar(QStringLiteral("SELECT Passw_Usuario FROM Usuario")).toString();
    Operador ana;
    ana.CodUsuarioActual = QStringLiteral("ANA");

    CambioClave ventanaClave(base->db(), ana);
    ventanaClave.show();
    escribirEn(&ventanaClave, "txtUsuario", QStringLiteral("ana"));
    escribirEn(&ventanaClave, "txtClaveAct", QStringLiteral("Clave9"));
    escribirEn(&ventanaClave, "txtClaveNva", QStringLiteral("Nueva1"));
    escribirEn(&ventanaClave, "txtClaveConf", QStringLiteral("Nueva1"));
    pulsar(&ventanaClave, "CmdAceptar");
    ASSERT_FALSE(avisos().isEmpty());
    EXPECT_EQ(avisos().last().texto, QStringLiteral("Clave de Usuario No Valida."));
    EXPECT_TRUE(ventanaClave.isVisible());
    // The status text is back at rest after the refusal. Its two leading spaces are part of the
    // text compared.
    EXPECT_EQ(ventanaClave.findChild<QLabel *>(QStringLiteral("pd3Mensaje"))->text(),
              QStringLiteral("  Listo"));
    EXPECT_EQ(base->db().escalar(QStringLiteral("SELECT Passw_Usuario FROM Usuario")).toString(), antes);

    // The refusal leaves the other boxes filled, so correcting the current password is enough to
    // try again. The user code is still "ana" in small letters and is accepted for ANA.
    escribirEn(&ventanaClave, "txtClaveAct", QStringLiteral("Clave1"));
    pulsar(&ventanaClave, "CmdAceptar");
    EXPECT_EQ(avisos().last().texto, QStringLiteral("Clave Modificada Correctamente. !"));
    EXPECT_FALSE(ventanaClave.isVisible());
    // The stored value is tested with VerificarClave and not compared with the typed text, so the
    // check does not depend on the form in which passwords are stored.
    EXPECT_TRUE(
        VerificarClave(QStringLiteral("Nueva1"),
                       base->db().escalar(QStringLiteral("SELECT Passw_Usuario FROM Usuario")).toString()));
}

// The window is not started here: leaving has to work with no database and no operator. The answer
// is set before each action, since the question is asked inside the call.
TEST_F(Shell, SalirYElCierrePreguntanAntesDeTerminar)
{
    auto w = ventana();
    w->show();

    mensajes.responder(false);
    w->MnuArcSalir_Click();
    ASSERT_EQ(preguntas().size(), 1);
    EXPECT_EQ(preguntas()[0].texto, QStringLiteral("¿Está seguro de que desea salir de Norvane?"));
    EXPECT_EQ(w->textoPanel(1), QStringLiteral(" Listo"));
    EXPECT_FALSE(w->finalizado());

    mensajes.responder(false);
    // close() returns false when the window refuses the close event. The window stays visible and
    // no exit code is recorded.
    EXPECT_FALSE(w->close());
    ASSERT_EQ(preguntas().size(), 2);
    EXPECT_EQ(preguntas()[1].texto, QStringLiteral("¿Realmente desea salir de la aplicación?"));
    EXPECT_EQ(preguntas()[1].titulo, QStringLiteral("Norvane - Módulo Administrador de Rips"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(salidas.isEmpty());

    mensajes.responder(true);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(w->finalizado());
    // The list holds a single 0: the refused attempts above added nothing to it.
    EXPECT_EQ(salidas, QList<int>{0});

    // Salir confirmed ends at once, with no further question.
    auto otra = ventana();
    mensajes.responder(true);
    otra->MnuArcSalir_Click();
    EXPECT_TRUE(otra->finalizado());
    EXPECT_EQ(otra->textoPanel(1), QStringLiteral("¿Finalizar Aplicación?"));
    // Two questions refused and one accepted on the first window, plus one accepted on this one,
    // make 4. The close() that follows must leave the count at 4, because the exit is already
    // confirmed.
    EXPECT_EQ(preguntas().size(), 4);
    EXPECT_TRUE(otra->close());
    EXPECT_EQ(preguntas().size(), 4);
}

TEST_F(Shell, UnaSegundaCopiaNoLeeNadaYTermina)
{
    // Takes the same lock file that ventana() gives the main window. It has to stay alive until
    // Iniciar has been refused, since it stands for the copy already running.
    InstanciaUnica primera(dir.filePath(QStringLiteral("norvane.lock")));
    ASSERT_TRUE(primera.adquirir());
    auto w = ventana();
    EXPECT_FALSE(w->Iniciar());
    ASSERT_EQ(avisos().size(), 1);
    EXPECT_EQ(avisos()[0].texto, QStringLiteral("¡Una copia de la aplicación está en ejecución!"));
    EXPECT_EQ(avisos()[0].titulo, QStringLiteral("test_app_ui"));
    EXPECT_FALSE(QFile::exists(ini)) << "no settings are read or written";
    EXPECT_FALSE(w->db());
}

TEST_F(Shell, ElFormularioCreaUnOrigenDeDatosOdbc)
{
    REQUIERE_POSTGRES();
    auto pg = BaseTemporal::crear(MotorPrueba::PostgreSQL, false);
    // Has to come before the form is built, so that "Existente" is among the sources it lists. It
    // also provides the odbc.ini in the test folder to which the new source is added.
    prepararOdbc(dir.path(), QStringLiteral("Existente"), pg->parametros().baseDatos);
    Configuracion vacia;
    ASSERT_TRUE(GuardarConexion(vacia, ini));

    frmBD f(vacia, ini);
    f.show();
    f.findChild<QRadioButton *>(QStringLiteral("optBdOdbc"))->click();
    auto *fuentes = f.findChild<QComboBox *>(QStringLiteral("cmbFuenteDatos"));
    EXPECT_GE(fuentes->findText(QStringLiteral("Existente")), 0) << "the data sources defined are listed";
    // The name is not in the list. setCurrentText accepts it because the box is editable; on a box
    // that is not, a text without a match changes nothing.
    fuentes->setCurrentText(QStringLiteral("NorvaneNueva"));
    auto *drivers = f.findChild<QComboBox *>(QStringLiteral("cmbControladorOdbc"));
    // Stops the test when the driver is not installed; otherwise findText would give -1, and
    // setting that index would clear the selection.
    ASSERT_GE(drivers->findText(QStringLiteral("PostgreSQL Unicode")), 0);
    drivers->setCurrentIndex(drivers->findText(QStringLiteral("PostgreSQL Unicode")));
    const ServidorPrueba s = servidorPostgres();
    escribirEn(&f, "txtServidorOdbc", s.host);
    f.findChild<QSpinBox *>(QStringLiteral("txtPuertoOdbc"))->setValue(s.puerto);
    escribirEn(&f, "txtBaseDatosOdbc", pg->parametros().baseDatos);
    escribirEn(&f, "txtUsuarioOdbc", s.usuario);
    pulsar(&f, "BtnAceptar");

    EXPECT_EQ(f.result(), QDialog::Accepted) << textos();
    QFile odbcIni(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(odbcIni.open(QIODevice::ReadOnly));
    const QByteArray contenido = odbcIni.readAll();
    EXPECT_TRUE(contenido.contains("[NorvaneNueva]")) << contenido.toStdString();
    EXPECT_TRUE(contenido.contains("[Existente]"));

    Configuracion leida;
    // Reads the file back into a new object and connects with it, so the test covers what was
    // saved and not just what the form held.
    LeerConfiguracion(leida, ini);
    EXPECT_EQ(leida.motor, Motor::ODBC);
    EXPECT_EQ(leida.NombreDSN, QStringLiteral("NorvaneNueva"));
    auto ap = Database::abrir(ParametrosConexion::desde(leida));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    // The engine in the settings is ODBC, the way to connect; the product is the server found
    // behind it.
    EXPECT_EQ(ap.db->producto(), Producto::PostgreSQL);
}

TEST_F(Shell, ServidorGuardadoEnElFormularioSeUsaEnElSiguienteInicio)
{
    REQUIERE_POSTGRES();
    auto pg = BaseTemporal::crear(MotorPrueba::PostgreSQL, false);
    // An empty connection is saved on purpose. Without a settings file the program would create
    // its own SQLite database, as in a new installation, and would not open the set-up form.
    ASSERT_TRUE(GuardarConexion(Configuracion{}, ini));

    const ServidorPrueba s = servidorPostgres();
    Robot r;
    r.cuando(QStringLiteral("frmBD"), [&](QWidget *f) {
        f->findChild<QRadioButton *>(QStringLiteral("optBdServidor"))->click();
        f->findChild<QComboBox *>(QStringLiteral("cmbServidor"))->setCurrentText(s.host);
        f->findChild<QSpinBox *>(QStringLiteral("txtPuerto"))->setValue(s.puerto);
        escribirEn(f, "txtBaseDatos", pg->parametros().baseDatos);
        escribirEn(f, "txtUsuarioSqlServer", s.usuario);
        pulsar(f, "BtnAceptar");
    });
    // The code tables the form's database lacks are filled while the
    // start-up window names the step and the event loop runs.
    int pasosVistos = 0;
    // This timer fires only if events are processed during the work, so counting its ticks shows
    // that the window was not frozen. A long step can be counted several times: more than 5 means
    // at least six sightings, not six different steps.
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        for (QWidget *v : QApplication::topLevelWidgets())
            if (v->objectName() == QLatin1String("frmArranque") && v->isVisible() &&
                v->findChild<QLabel *>(QStringLiteral("lblEstado"))
                    ->text()
                    .startsWith(QStringLiteral("Actualizando la estructura de la base de datos: ")))
                ++pasosVistos;
    });
    mirar.start(10);
    {
        // The inner scope destroys this window before the second start, which uses the same lock
        // file.
        auto w = ventana();
        EXPECT_FALSE(w->Iniciar()) << "the program ends after the set-up form";
        EXPECT_TRUE(r.terminado());
    }
    EXPECT_GT(pasosVistos, 5);
    ASSERT_FALSE(avisos().isEmpty());
    // Before it closes, the form says that the program ends and the next start uses the choice.
    EXPECT_EQ(avisos().last().texto, MensajeEleccionGuardada().texto) << textos();
    EXPECT_TRUE(avisos().last().texto.contains(QStringLiteral("se cerrará"))) << textos();
    EXPECT_TRUE(avisos().first().texto.startsWith(
        QStringLiteral("La base de datos no se encuentra configurada correctamente.\n\nCausa: ")))
        << avisos().first().texto.toStdString();
    EXPECT_EQ(avisos().first().titulo, QStringLiteral("Norvane - Módulo de Administrador de RIPS"));

    // The database chosen has no operators yet, so this start asks for the first administrator.
    // The earlier Robot still exists, but with its queue empty it does nothing.
    Robot r2;
    r2.cuando(QStringLiteral("FrmAdministradorInicial"),
              registrarAdministrador(QStringLiteral("jefe"), QStringLiteral("Jefe de Sistemas"),
                                     QStringLiteral("11001")))
        .cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("jefe"), QStringLiteral("Clave1")));
    auto w = ventana();
    ASSERT_TRUE(w->Iniciar()) << textos();
    EXPECT_TRUE(r2.terminado());
    EXPECT_EQ(w->db()->motor(), Motor::PostgreSQL);
    // Asks the server itself which database is open, so the check does not rest on the settings
    // the program has read.
    EXPECT_EQ(w->db()->escalar(QStringLiteral("SELECT current_database()")).toString(),
              pg->parametros().baseDatos);
    EXPECT_EQ(w->sesion().operador.codigo(), QStringLiteral("JEFE"));
}

// A server that does not answer opens the set-up form; entries that do not
// open a database either are never saved over the settings in use.
TEST_F(Shell, ServidorQueNoRespondeAbreElFormularioSinPerderLaConfiguracion)
{
    ASSERT_TRUE(GuardarConexion(prueba::servidorQueNoResponde(), ini));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Keeps the file byte for byte, so that the comparison at the end also notices a file
    // rewritten with the same values in another order.
    const QByteArray antes = f.readAll();
    f.close();

    Robot r;
    r.cuando(QStringLiteral("frmBD"), [&](QWidget *w) {
        w->findChild<QRadioButton *>(QStringLiteral("optBdServidor"))->click();
        w->findChild<QComboBox *>(QStringLiteral("cmbServidor"))->setCurrentText(QStringLiteral("127.0.0.1"));
        // Port 2 and the database "otra" differ from port 1 and "rips" in the settings, so each
        // notice shows by its text which of the two attempts it speaks of.
        w->findChild<QSpinBox *>(QStringLiteral("txtPuerto"))->setValue(2);
        escribirEn(w, "txtBaseDatos", QStringLiteral("otra"));
        escribirEn(w, "txtUsuarioSqlServer", QStringLiteral("norvane"));
        // Set inside the step and before the click, because the question comes up while BtnAceptar
        // is still being handled. Answering no ends the set-up; a yes would leave the form waiting
        // with no step to close it.
        mensajes.responder(false); // no more set-up: leave
        pulsar(w, "BtnAceptar");
    });
    auto w = ventana();
    EXPECT_FALSE(w->Iniciar());
    EXPECT_TRUE(r.terminado()) << "the set-up form was not shown";
    ASSERT_FALSE(avisos().isEmpty());
    // The server, port and database of the settings, and the driver's cause.
    EXPECT_TRUE(avisos().first().texto.startsWith(
        QStringLiteral("No se ha obtenido respuesta del servidor de base de datos\n\n"
                       "Servidor: 127.0.0.1, puerto: 1, base de datos: rips.\nCausa: ")))
        << avisos().first().texto.toStdString();
    // Aceptar on entries that do not open says which server and why, before
    // asking whether to go on configuring.
    ASSERT_EQ(avisos().size(), 2) << textos();
    EXPECT_TRUE(avisos().last().texto.startsWith(
        QStringLiteral("No se ha obtenido respuesta del servidor de base de datos\n\n"
                       "Servidor: 127.0.0.1, puerto: 2, base de datos: otra.\nCausa: ")))
        << avisos().last().texto.toStdString();
    // "Causa: " takes 7 characters, so a size above its position + 8 means that at least two
    // characters of cause follow it. The wording depends on the driver and is not compared.
    EXPECT_GT(avisos().last().texto.size(), avisos().last().texto.indexOf(QStringLiteral("Causa: ")) + 8);
    ASSERT_FALSE(preguntas().isEmpty());
    EXPECT_TRUE(preguntas().last().texto.startsWith(
        QStringLiteral("La base de datos no se encuentra configurada correctamente.")));

    // The file was closed after the first read, so opening it again starts from the beginning and
    // sees what is on disk now.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes) << "the settings in use were overwritten";
}

TEST_F(Shell, AcercaDeMuestraLaVersionYLosCreditos)
{
    auto w = ventana();
    AboutBox a(w.get());
    a.show();
    // Heights are written in twips, 15 to a pixel: 2520 / 15 = 168 pixels.
    EXPECT_EQ(a.height(), 2520 / 15);
    pulsar(&a, "BtnDetalles");
    EXPECT_EQ(a.height(), 4965 / 15);
    EXPECT_TRUE(a.temporizador()->isActive());
    pulsar(&a, "BtnDetalles");
    // The division is between integers: 2900 / 15 gives 193, against 168 at first and 331 when
    // open.
    EXPECT_EQ(a.height(), 2900 / 15) << "the second click collapses to 2900 twips, not to the first height";
    EXPECT_FALSE(a.temporizador()->isActive());

    // The list scrolls up and enters again from below after its last line.
    PanelCreditos *c = a.creditos();
    c->reiniciar();
    EXPECT_EQ(c->PosicionCreditos(), c->height());
    int vueltas = 0;
    while (c->LineaInicial() != 35 && vueltas++ < 100000)
        c->avanzar();
    ASSERT_EQ(c->LineaInicial(), 35);
    while (c->LineaInicial() == 35 && vueltas++ < 100000)
        c->avanzar();
    EXPECT_EQ(c->LineaInicial(), 1);
    EXPECT_EQ(c->PosicionCreditos(), c->height());
    EXPECT_EQ(PanelCreditos::Creditos().size(), 35);
    // Of the 35 lines, 11 are empty and separate the groups, which leaves 24 with text.
    EXPECT_EQ(PanelCreditos::Creditos().count(QString()), 11);

    // Read from the running test program. The year is matched by its first two digits, so the
    // check does not tie the test to one date. The path below names a file that is not there and
    // must give the fixed line.
    const QString v = AboutBox::lineaVersion(QCoreApplication::applicationFilePath());
    EXPECT_TRUE(v.startsWith(QStringLiteral("Versión 5.4.2 "))) << v.toStdString();
    EXPECT_TRUE(v.contains(QStringLiteral(" de 20"))) << v.toStdString();
    EXPECT_EQ(AboutBox::lineaVersion(dir.filePath(QStringLiteral("NorvaneRIPS.exe"))),
              QStringLiteral("Versión 1.0  Noviembre 1999"));
}

TEST_F(Shell, PantallaPrincipalTrasElIngreso)
{
    crearUsuario(base->db(), QStringLiteral("MARTA"), QStringLiteral("Clave1"), 3,
                 QStringLiteral("Marta Rojas"));
    // Rights for category 3, that of the operator above. Together they bring up the Administración
    // and Reportes menus beside the two that need no right.
    for (const char *p : {"2103160", "2103200", "3201000", "3203000", "3501000", "3502000"})
        conceder(base->db(), 3, QString::fromLatin1(p), 5);
    auto w = iniciarComo(QStringLiteral("MARTA"), QStringLiteral("Clave1"));
    ASSERT_TRUE(w);
    w->resize(1100, 720);
    w->show();
    EXPECT_EQ(menusVisiblesDeLaBarra(*w),
              (QStringList{QStringLiteral("MnuArchivo"), QStringLiteral("mnuAdmin"),
                           QStringLiteral("mnuReportes"), QStringLiteral("About")}));

    // The window with Archivo > Importar > RIPS - General opened over it.
    QImage imagen = w->grab().toImage();
    QMenu *archivo = w->menu(QStringLiteral("MnuArchivo"));
    QMenu *importar = w->menu(QStringLiteral("MnuArcImportar"));
    QMenu *general = w->menu(QStringLiteral("MnuArcRipsGeneral"));
    // actionGeometry answers in the coordinates of the menu bar. They are mapped to the window,
    // whose top left corner is also that of the image.
    const QRect barra = w->menuBar()->actionGeometry(archivo->menuAction());
    const QPoint origen = w->menuBar()->mapTo(w.get(), barra.bottomLeft());
    archivo->popup(w->mapToGlobal(origen));
    QPainter p(&imagen);
    // Open menus are windows of their own, and grab() on the main window does not include them.
    // Each is drawn separately and painted at the place where it would open.
    p.drawPixmap(origen, archivo->grab());
    const QRect filaImportar = archivo->actionGeometry(importar->menuAction());
    // The submenu starts 4 pixels inside the right edge of its parent, level with its row: a menu
    // 200 wide with the row at 46 puts it at (196, 46) from the menu's corner.
    const QPoint pImportar = origen + QPoint(archivo->width() - 4, filaImportar.top());
    importar->popup(w->mapToGlobal(pImportar));
    p.drawPixmap(pImportar, importar->grab());
    const QRect filaGeneral = importar->actionGeometry(general->menuAction());
    const QPoint pGeneral = pImportar + QPoint(importar->width() - 4, filaGeneral.top());
    p.drawPixmap(pGeneral, general->grab());
    // The painter has to finish before the image is saved.
    p.end();
    archivo->hide();
    importar->hide();

    // Relative to the test program and not to the temporary folder, so the picture remains after
    // the run.
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/../../../pantallas");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(imagen.save(carpeta + QStringLiteral("/MDIMain.png")));
    EXPECT_EQ(w->textoPanel(4), QStringLiteral("Marta Rojas"));
}

// F1 reaches a modal window (a shortcut of the main window does not) and
// opens that window's own page over it, where it can be read and closed.
TEST_F(Shell, F1EnUnaVentanaModalAbreSuPagina)
{
    auto w = ventana();
    QDialog modal(w.get());
    // The page is chosen by object name, so a plain dialog with this name is enough; the real
    // reception window is not needed.
    modal.setObjectName(QStringLiteral("FrmRecepcionRips"));
    auto *campo = new QLineEdit(&modal);
    QWidget *padre = nullptr;
    QString texto;
    // Queued before exec(), which does not return until the dialog closes; the delay of 0 makes it
    // run as soon as that loop starts. It rejects the dialog whether or not the help opened, so
    // the test cannot hang.
    QTimer::singleShot(0, [&] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // Sent to the box inside the dialog, where the focus would be, so F1 has to work from a
        // child and not just on the window itself.
        QApplication::sendEvent(campo, &f1);
        if (auto *ayuda = modal.findChild<VentanaAyuda *>()) {
            // Stays null if no help opens, which fails the check below. The parent matters: a help
            // window that did not belong to the modal dialog would be blocked by it.
            padre = ayuda->parentWidget();
            texto = ayuda->findChild<QTextBrowser *>()->toPlainText();
        }
        modal.reject();
    });
    modal.exec();
    EXPECT_EQ(padre, &modal);
    EXPECT_TRUE(texto.contains(QStringLiteral("Serie De Volumen"))) << texto.toStdString();

    // The windows of an office's first week have a page each.
    for (const char *v : {"FrmRecepcionRips", "FrmIPS", "FrmPrestacionServicios", "frmExportaRIPS", "FrmReportesSalud",
                          "frmExportaUsuarios", "FrmEstadisticoRips", "frmConsultaFactura"}) {
        QWidget ventanaDe;
        ventanaDe.setObjectName(QLatin1String(v));
        EXPECT_EQ(paginaAyudaDe(&ventanaDe), QStringLiteral(":/norvane/ayuda/%1.html").arg(QLatin1String(v)));
    }
}

// The steps a window opens over itself (the search of remissions, a file
// dialog) have no page of their own: F1 there opens the page of the window
// under them, whichever window that is.
TEST_F(Shell, F1EnUnPasoModalAbreLaPaginaDeLaVentanaQueLoAbrio)
{
    crearUsuario(base->db(), QStringLiteral("ANA"), QStringLiteral("Clave1"), 1, QStringLiteral("Ana"));
    conceder(base->db(), 1, QStringLiteral("3201000"), 5);
    conceder(base->db(), 1, QStringLiteral("3203000"), 5);
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    ASSERT_TRUE(w);
    // Connects the reception commands to the main window; it has to come before the menu entries
    // are triggered below.
    ui::RegistrarRecepcion(*w);
    w->show();
    const auto rechazar = [](QWidget *v) { static_cast<QDialog *>(v)->reject(); };

    // Each window: F1 on it, then on the step it opens over itself.
    const struct
    {
        // A null menu marks a window that no entry opens here; the loop then shows a plain dialog
        // under that name. The casts in abrirPaso hold because the Robot passes a window only when
        // its object name is the one in the same row.
        const char *menu;
        const char *ventana;
        const char *paso;
        std::function<void(QWidget *)> abrirPaso;
        const char *pagina;
    } casos[] = {
        {"mnuAdmRec", "FrmRecepcionRips", "FrmBusqueda",
         [](QWidget *v) { static_cast<ui::FrmRecepcionRips *>(v)->btnBuscarRemision_Click(); },
         "Recepción de Archivos RIPS"},
        {"mnuAdmDev", "FrmDevolucionRips", "FrmBusqueda",
         [](QWidget *v) { static_cast<ui::FrmDevolucionRips *>(v)->btnBuscar_Click(); },
         "Certificación Cargue de Archivos RIPS"},
        {nullptr, "frmExportaRIPS", "dlgCommonDialog",
         [](QWidget *v) {
             ui::PeticionGuardar p;
             p.titulo = QStringLiteral("Exportar");
             ui::DialogoComun::instancia().guardar(p, v);
         },
         "Criterios Para Exportación"},
    };
    for (const auto &c : casos) {
        QString enVentana, enPaso;
        Robot r;
        r.cuando(QString::fromLatin1(c.ventana),
                 [&](QWidget *v) {
                     enVentana = ayudaConF1(v);
                     // Opening the step is put off until this one has returned. The Robot ignores
                     // its timer while a step runs, so a modal window opened right here would wait
                     // for a step that cannot start. With v as context, the call is dropped if the
                     // window is gone.
                     QTimer::singleShot(0, v, [&c, v] { c.abrirPaso(v); });
                 })
            .cuando(QString::fromLatin1(c.paso),
                    [&](QWidget *v) {
                        // F1 is pressed while the step is on top, and closing it makes the window
                        // below active again, which lets the third entry run. For the first row
                        // the order is FrmRecepcionRips, FrmBusqueda, FrmRecepcionRips.
                        enPaso = ayudaConF1(v);
                        rechazar(v);
                    })
            .cuando(QString::fromLatin1(c.ventana), rechazar);
        if (c.menu) {
            // Does not return until the window has closed, so the three steps have run by the time
            // the queue is checked.
            w->accion(QString::fromLatin1(c.menu))->trigger();
        } else {
            // A stand-in for the export window, whose save dialog opens over it.
            QDialog exporta(w.get());
            exporta.setObjectName(QString::fromLatin1(c.ventana));
            exporta.exec();
        }
        EXPECT_TRUE(r.terminado()) << c.ventana << ": " << r.pendiente().toStdString();
        // Decoded as UTF-8 because the titles have accents; the object names are plain ASCII, for
        // which fromLatin1 is enough.
        const QString pagina = QString::fromUtf8(c.pagina);
        EXPECT_TRUE(enVentana.startsWith(pagina)) << c.ventana << ": " << enVentana.left(80).toStdString();
        EXPECT_TRUE(enPaso.startsWith(pagina)) << c.paso << " de " << c.ventana << ": " << enPaso.left(80).toStdString();
    }
}

TEST_F(Shell, LaAyudaAbreLaPaginaDelArea)
{
    // The current help file is state of the whole process, not of the fixture. The last line of
    // the test sets it to Ayuda.hlp so that tests run afterwards do not inherit this area.
    FijarAyuda(QStringLiteral("Ayuda2.hlp"));
    EXPECT_EQ(AyudaActual(), QStringLiteral("Ayuda2.hlp"));
    // An area without its own page gets the general one.
    EXPECT_EQ(paginaAyuda(), QStringLiteral(":/norvane/ayuda/Ayuda.html"));
    ASSERT_TRUE(QFile::exists(paginaAyuda()));

    auto w = ventana();
    VentanaAyuda *ayuda = VentanaAyuda::mostrar(w.get());
    ASSERT_TRUE(ayuda);
    EXPECT_TRUE(ayuda->findChild<QTextBrowser *>()->toPlainText().contains(QStringLiteral("Cambio de clave")));
    ayuda->close();
    FijarAyuda(QStringLiteral("Ayuda.hlp"));
}
