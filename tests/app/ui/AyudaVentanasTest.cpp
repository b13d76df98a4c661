// F1 in every window the program can open, walked as an operator reaches
// them: the start-up windows, every menu command an administrator sees and
// the windows their buttons open, with the program's own message boxes and
// file dialogs.

#include "app/ComandosPrograma.h"
#include "app/MenuPrincipal.h"
#include "app/ui/MDIMain.h"
#include "app/ui/VentanaAyuda.h"
#include "common/Configuracion.h"
#include "common/Utilidades.h"
#include "db/Database.h"
#include "reception/ui/FrmDevolucionRips.h"
#include "reception/ui/FrmRecepcionRips.h"
#include "ui/MensajesQt.h"

#include "MensajesDePrueba.h"
#include "Robot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kGeneral = QStringLiteral("qrc:/norvane/ayuda/Ayuda.html");

QString clase(const QObject *o)
{
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
}

bool dePrograma(const QObject *o)
{
    return QLatin1String(o->metaObject()->className()).startsWith(QLatin1String("norvane::"));
}

// Walks the windows as they open. Every window that shows is noted with the
// window it opened over; each modal one gets F1 where its focus is, then its
// steps (buttons that open other windows), then it is closed as an operator
// closes it: Sí to a question, the submission to a file chooser, the
// administrator's entries to the first-start and login windows.
class Paseo : public QObject
{
public:
    using Paso = std::function<void(QWidget *)>;

    explicit Paseo(QString envio) : m_envio(std::move(envio))
    {
        qApp->installEventFilter(this);
        connect(&m_reloj, &QTimer::timeout, this, &Paseo::mirar);
        m_reloj.start(10);
    }
    ~Paseo() override { qApp->removeEventFilter(this); }

    void pasos(const QString &ventana, Paso p) { m_pasos.insert(ventana, std::move(p)); }
    void cierre(const QString &ventana, Paso p) { m_cierres.insert(ventana, std::move(p)); }

    QSet<QString> clasesVistas;
    QStringList fallas;
    QStringList recorrido; // window (page) per handled window, for the failure text

private:
    struct Abierta
    {
        QPointer<QWidget> ventana;
        QPointer<QWidget> debajo;
        int vez = 0;
    };

    static bool cuenta(QWidget *w)
    {
        return w->isWindow() && !qobject_cast<VentanaAyuda *>(w) && !(w->windowType() == Qt::Popup) &&
               !(w->windowType() == Qt::ToolTip) && !w->inherits("QMenu") && !w->inherits("QCompleter");
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!o->isWidgetType() || (e->type() != QEvent::Show && e->type() != QEvent::Hide))
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!cuenta(w))
            return false;
        if (e->type() == QEvent::Show) {
            clasesVistas << clase(w);
            Abierta a{w, m_visibles.isEmpty() ? nullptr : m_visibles.constLast().data(), ++m_veces[w]};
            m_visibles.removeAll(w);
            m_visibles << w;
            m_abiertas << a;
        } else {
            m_visibles.removeAll(w);
        }
        return false;
    }

    QString paginaConF1(QWidget *w)
    {
        QWidget *foco = w->focusWidget() ? w->focusWidget() : w;
        QTest::keyClick(foco, Qt::Key_F1);
        auto *ayuda = w->findChild<VentanaAyuda *>();
        if (!ayuda)
            return {};
        const QString pagina = ayuda->findChild<QTextBrowser *>()->source().toString();
        ayuda->close();
        return pagina;
    }

    void mirar()
    {
        if (m_ocupado)
            return;
        QWidget *w = QApplication::activeModalWidget();
        if (!w || qobject_cast<VentanaAyuda *>(w))
            return;
        const auto it = std::find_if(m_abiertas.begin(), m_abiertas.end(),
                                     [w](const Abierta &a) { return a.ventana == w; });
        if (it == m_abiertas.end())
            return;
        const Abierta a = *it;
        m_abiertas.erase(it);
        m_ocupado = true;
        revisar(a);
        m_ocupado = false;
        QTimer::singleShot(0, w, [this, w] { recorrer(w); });
    }

    void revisar(const Abierta &a)
    {
        QWidget *w = a.ventana;
        const QString nombre = clase(w) + (w->objectName().isEmpty() ? QString() : u' ' + w->objectName());
        const QString pagina = paginaConF1(w);
        // A window gone leaves its address to the next one.
        if (!m_paginas.contains(w))
            QObject::connect(w, &QObject::destroyed, this, [this, w] { m_paginas.remove(w); });
        m_paginas.insert(w, pagina);
        QWidget *debajo = a.debajo;
        const bool sobrePrincipal = !debajo || qobject_cast<MDIMain *>(debajo);
        recorrido << nombre + QStringLiteral(" -> ") + pagina;
        if (pagina.isEmpty())
            fallas << nombre + QStringLiteral(": F1 no abrió la ayuda");
        if (w->windowTitle().contains(QLatin1String("  ")))
            fallas << nombre + QStringLiteral(": título con dos espacios: ") + w->windowTitle();
        // Only the main window's own messages and dialogs may show its page,
        // the general one.
        if (pagina == kGeneral && (dePrograma(w) || !sobrePrincipal))
            fallas << nombre + QStringLiteral(": F1 abre la página general");
        // A message or a file dialog opens the page of the window under it.
        if (!dePrograma(w) && !sobrePrincipal && m_paginas.contains(debajo) && pagina != m_paginas.value(debajo))
            fallas << nombre + QStringLiteral(": F1 abre ") + pagina + QStringLiteral(", no la página de ") +
                          debajo->objectName() + QStringLiteral(" (") + m_paginas.value(debajo) + u')';
    }

    void recorrer(QWidget *w)
    {
        QPointer<QWidget> v(w);
        if (const auto p = m_pasos.value(w->objectName()))
            p(w);
        if (!v || !v->isVisible())
            return;
        if (const auto c = m_cierres.value(w->objectName())) {
            c(w);
        } else if (auto *m = qobject_cast<QMessageBox *>(w)) {
            QAbstractButton *b = nullptr;
            for (QAbstractButton *x : m->buttons())
                if (m->buttonRole(x) == QMessageBox::YesRole || m->buttonRole(x) == QMessageBox::AcceptRole)
                    b = b ? b : x;
            (b ? b : m->buttons().value(0))->click();
        } else if (auto *f = qobject_cast<QFileDialog *>(w); f && f->acceptMode() == QFileDialog::AcceptOpen) {
            f->selectFile(m_envio);
            static_cast<QDialog *>(f)->accept();
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            d->reject();
        }
        if (v && v->isVisible()) {
            fallas << clase(w) + u' ' + w->objectName() + QStringLiteral(": no se pudo cerrar");
            v->hide();
        }
    }

    QString m_envio;
    QTimer m_reloj;
    bool m_ocupado = false;
    QList<Abierta> m_abiertas;
    QList<QPointer<QWidget>> m_visibles;
    QHash<QWidget *, int> m_veces;
    QHash<QWidget *, QString> m_paginas;
    QHash<QString, Paso> m_pasos;
    QHash<QString, Paso> m_cierres;
};

// The window classes of the program's sources: every class that derives,
// directly or not, from QDialog.
QSet<QString> clasesDeVentana(const QString &raiz)
{
    static const QRegularExpression herencia(QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:\w+::)*(\w+))"));
    QHash<QString, QString> base;
    QDirIterator it(raiz, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (auto m = herencia.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
            const auto c = m.next();
            base.insert(c.captured(1), c.captured(2));
        }
    }
    QSet<QString> ventanas;
    for (auto i = base.cbegin(); i != base.cend(); ++i) {
        QString b = i.value();
        for (int n = 0; n < 10 && b != QLatin1String("QDialog") && base.contains(b); ++n)
            b = base.value(b);
        if (b == QLatin1String("QDialog"))
            ventanas << i.key();
    }
    return ventanas;
}

class AyudaVentanas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("datos")).toLocal8Bit());
        Inicializar(&ui::MensajesDelPrograma());
    }
    void TearDown() override { Inicializar(&sinMensajes); }

    std::unique_ptr<MDIMain> principal(const QString &ini)
    {
        qputenv("NORVANE_INI", ini.toLocal8Bit());
        auto w = std::make_unique<MDIMain>(MDIMain::Opciones{ini, dir.filePath(QStringLiteral("norvane.lock"))});
        w->fijarSalida([](int) {});
        RegistrarComandos(*w);
        return w;
    }

    QTemporaryDir dir;
    MensajesSinInterfaz sinMensajes;
};

} // namespace

TEST_F(AyudaVentanas, CadaVentanaAbreSuPropiaPagina)
{
    // A submission for the load commands' file dialogs.
    const QString envio = dir.filePath(QStringLiteral("envio"));
    QDir().mkpath(envio);
    const QDir origen(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/cargue/ips"));
    for (const QString &f : origen.entryList(QDir::Files))
        QFile::copy(origen.filePath(f), QDir(envio).filePath(f));

    Paseo paseo(QDir(envio).filePath(QStringLiteral("CT000123.txt")));
    const auto pulsar = [](const char *boton) {
        return [boton](QWidget *w) {
            auto *b = w->findChild<QPushButton *>(QLatin1String(boton));
            if (b && b->isVisible() && b->isEnabled())
                b->click();
        };
    };
    paseo.pasos(QStringLiteral("FrmRecepcionRips"),
                [](QWidget *w) { static_cast<ui::FrmRecepcionRips *>(w)->btnBuscarRemision_Click(); });
    paseo.pasos(QStringLiteral("FrmDevolucionRips"),
                [](QWidget *w) { static_cast<ui::FrmDevolucionRips *>(w)->btnBuscar_Click(); });
    paseo.pasos(QStringLiteral("AboutBox"), pulsar("BtnSistema"));
    // The load window: the listing of its rejections, then Aceptar (and Sí).
    for (const char *v : {"FrmCargueImportar", "FrmCargueSinAlmacenar"}) {
        paseo.pasos(QLatin1String(v), pulsar("btnReporte"));
        paseo.cierre(QLatin1String(v), pulsar("BtnAceptar"));
    }
    paseo.cierre(QStringLiteral("FrmAdministradorInicial"),
                 registrarAdministrador(QStringLiteral("admin"), QStringLiteral("Ana Pérez"), QStringLiteral("05001")));
    paseo.cierre(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("admin"), QStringLiteral("Clave1")));

    // A server that does not answer: its message and the set-up form.
    {
        const QString ini = dir.filePath(QStringLiteral("servidor/Norvane.INI"));
        QDir().mkpath(QFileInfo(ini).absolutePath());
        ASSERT_TRUE(GuardarConexion(prueba::servidorQueNoResponde(), ini));
        EXPECT_FALSE(principal(ini)->Iniciar());
    }

    // A new installation: the first administrator, the login, and then every
    // command of the menus an administrator sees, the exit last.
    auto w = principal(dir.filePath(QStringLiteral("nueva/Norvane.INI")));
    ASSERT_TRUE(w->Iniciar()) << paseo.recorrido.join(u'\n').toStdString();
    w->resize(1280, 860);
    w->show();
    w->db()->ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                                     "VALUES (?, ?, ?)"),
                      {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"), QStringLiteral("05001")});
    const auto visible = [&](const QString &nombre) {
        for (QString n = nombre; !n.isEmpty();) {
            QAction *a = w->accion(n);
            if (!a || !a->isVisible())
                return false;
            const auto e = std::find_if(arbolMenus().cbegin(), arbolMenus().cend(),
                                        [&n](const EntradaMenu &x) { return x.nombre == n; });
            n = e == arbolMenus().cend() ? QString() : e->padre;
        }
        return true;
    };
    QStringList comandos;
    for (const EntradaMenu &e : arbolMenus())
        if (e.tipo == TipoEntrada::Comando && e.nombre != QLatin1String("MnuArcSalir") && visible(e.nombre))
            comandos << e.nombre;
    comandos << QStringLiteral("MnuArcSalir");
    EXPECT_GE(comandos.size(), 20);
    for (const QString &c : std::as_const(comandos)) {
        SCOPED_TRACE(c.toStdString());
        w->accion(c)->trigger();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(w->finalizado());
    EXPECT_TRUE(paseo.fallas.isEmpty()) << paseo.fallas.join(u'\n').toStdString() << "\n\nRecorrido:\n"
                                        << paseo.recorrido.join(u'\n').toStdString();

    // Every window class of the sources was reached, but those no visible
    // menu or button opens.
    const QSet<QString> sinAbrir{
        QStringLiteral("VentanaAyuda"),               // the help itself
        QStringLiteral("VentanaRemision"),            // base of the two reception windows
        QStringLiteral("FrmCargueConsImportar"),      // mass loads only: the window never shows
        QStringLiteral("FrmCargueImportarSinFactura"),
        QStringLiteral("FrmAlarmas"),                 // hidden menus
        QStringLiteral("FrmPreCargueE"),
        QStringLiteral("FrmInstitucion"),
        QStringLiteral("FrmImportacion"),
        QStringLiteral("VentanaArranque"),            // only while the start waits for the database
    };
    const QSet<QString> ventanas = clasesDeVentana(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/src"));
    EXPECT_GE(ventanas.size(), 25);
    for (const QString &v : ventanas) {
        if (!sinAbrir.contains(v)) {
            EXPECT_TRUE(paseo.clasesVistas.contains(v)) << v.toStdString() << " no se abrió en el recorrido";
        }
    }
}
