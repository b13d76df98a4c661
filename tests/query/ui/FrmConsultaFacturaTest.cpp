/*
 * Drives the invoice consultation window as a user would, from the menu action to its closing,
 * with a small host object in place of the main window. The command opens a modal dialog, so the
 * checks run from a timer queued beforehand, inside the dialog's own event loop, and the test goes
 * on once the dialog has closed. Along the way the host records the status texts and the fixture's
 * message object records the messages, and both are compared with what the look-ups should have
 * produced.
 */
#include "query/ui/ComandosConsulta.h"
#include "query/ui/FrmConsultaFactura.h"
#include "ui/Anfitrion.h"
#include "ui/Ayuda.h"
#include "common/Utilidades.h"

#include "ComunReporte.h"
#include "DatosConsulta.h"
#include "MensajesDePrueba.h"
#include "TextosCortados.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

using namespace norvane;
using namespace norvane::consulta;
using namespace norvane::prueba;

namespace {

// The main window as the command sees it: one menu entry and a status text.
class AnfitrionDePrueba : public ui::Anfitrion
{
public:
    // The object name is the key by which accion() finds the menu entry; any other name gets null.
    explicit AnfitrionDePrueba(Database &db) : m_db(db) { m_accion.setObjectName(QStringLiteral("mnuDetalle")); }
    QWidget *ventanaPrincipal() override { return &m_ventana; }
    Database *db() const override { return &m_db; }
    Sesion &sesion() override { return m_sesion; }
    ui::VentanasProceso *ventanasProceso() const override { return nullptr; }
    QAction *accion(const QString &nombre) const override
    {
        // In a const method m_accion is const, but the interface returns a plain pointer, hence
        // the cast. The database needs none, because constness does not reach through a reference
        // member.
        return nombre == m_accion.objectName() ? const_cast<QAction *>(&m_accion) : nullptr;
    }
    int nivelAcceso(const QString &) const override { return 9; }
    void estado(const QString &texto) override { estados << texto; }
    void mostrarAnimacion(bool) override {}
    void fijarOcupado(bool) override {}
    bool ocupado() const override { return false; }

    QStringList estados;
    QAction m_accion;

private:
    Database &m_db;
    Sesion m_sesion;
    QWidget m_ventana;
};

class FrmConsultaFacturaTest : public PruebaConsulta
{
protected:
    void SetUp() override
    {
        PruebaConsulta::SetUp();
        Inicializar(&mensajes);
    }
    // Undoes SetUp in reverse: the message object is replaced first, then the database fixture is
    // taken down.
    void TearDown() override
    {
        Inicializar(&sinMensajes);
        PruebaConsulta::TearDown();
    }

    // Finds a child by class and object name. A missing one is reported by name and null is
    // returned; ASSERT_NE cannot be used here because it needs a function that returns void.
    template <class T> static T *hijo(QWidget *w, const char *nombre)
    {
        T *h = w->findChild<T *>(QLatin1String(nombre));
        EXPECT_NE(h, nullptr) << nombre;
        return h;
    }
    // Fills in the form and presses Aceptar. The code's position in the code combo is used as the
    // position in the visible one, so both must list the document types in the same order. The
    // click runs its slots directly, so the result can be checked as soon as this returns.
    static void buscar(QWidget *w, const char *numero)
    {
        auto *tipo = hijo<QComboBox>(w, "CmbTipoDoc");
        auto *codigos = hijo<QComboBox>(w, "CmbCodTipoDoc");
        tipo->setCurrentIndex(codigos->findText(kCC));
        hijo<QLineEdit>(w, "txtNumDoc")->setText(s(numero));
        hijo<QPushButton>(w, "BtnAceptar")->click();
    }
    // Filtering hides rows without removing them, so rowCount() stays the same and only the rows
    // not hidden are counted.
    static int mostradas(QWidget *w, const char *grilla)
    {
        auto *t = hijo<QTableWidget>(w, grilla);
        int n = 0;
        for (int f = 0; f < t->rowCount(); ++f)
            n += t->isRowHidden(f) ? 0 : 1;
        return n;
    }
    static QStringList entradas(QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand to make the window react as it would to a user.
    static void elegir(QComboBox *c, int posicion)
    {
        c->setCurrentIndex(posicion);
        Q_EMIT c->activated(posicion);
    }
    void captura(QWidget *w, const QString &nombre)
    {
        const QString ruta = base().carpeta() + u'/' + nombre + QStringLiteral(".png");
        ASSERT_TRUE(w->grab().save(ruta));
        guardarSalida(ruta, nombre + QStringLiteral(".png"));
    }

    MensajesDePrueba mensajes, sinMensajes;
};

TEST_P(FrmConsultaFacturaTest, ConsultaFiltrosYSegundaPersonaDesdeElMenu)
{
    AnfitrionDePrueba anfitrion(db());
    ui::RegistrarConsulta(anfitrion);
    // A failed ASSERT inside the lambda leaves only the lambda, so this flag shows whether the
    // checks got to the end.
    bool revisada = false;
    // Must be queued before the action is triggered, since trigger() does not return while the
    // dialog is open.
    QTimer::singleShot(0, [&] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), s("frmConsultaFactura"));
        EXPECT_EQ(AyudaActual(), s("Ayuda1.hlp"));
        // The result is not used: the call itself checks that the widget exists with that class
        // and name.
        hijo<QLabel>(w, "Image1");
        hijo<QFrame>(w, "PnlMensaje");
        auto *tab = hijo<QTabWidget>(w, "tabRIPS");
        EXPECT_FALSE(tab->isEnabled());
        auto *ips = hijo<QComboBox>(w, "cmbIPS_0");
        auto *codigos = hijo<QComboBox>(w, "cmbIPS_1");
        auto *facturas = hijo<QComboBox>(w, "cmbNumFactura");
        auto *remisiones = hijo<QComboBox>(w, "cmbRemision");
        EXPECT_FALSE(ips->isEditable());
        EXPECT_FALSE(remisiones->isEnabled());

        buscar(w, "1001");
        EXPECT_TRUE(tab->isEnabled());
        EXPECT_EQ(tab->currentIndex(), 0);
        EXPECT_EQ(hijo<QTableWidget>(w, "grdRConsulta")->rowCount(), 2);
        EXPECT_EQ(hijo<QTableWidget>(w, "grdFactura")->rowCount(), 3);
        EXPECT_EQ(hijo<QTableWidget>(w, "grdFactura")->columnCount(), 18);
        EXPECT_EQ(entradas(remisiones), (QStringList{s("Todos"), s("R1"), s("R2")}));
        EXPECT_EQ(entradas(codigos), (QStringList{s("0"), kIps1, kIps2, kIps9}));
        EXPECT_EQ(remisiones->currentIndex(), -1);
        // The tab strip opens at its first tab; every tab's captions whole.
        EXPECT_EQ(TextosCortados(w), "");
        // Tab 0 was checked just above. Each of the others is made current before its texts are
        // measured.
        for (int t = 1; t < tab->count(); ++t) {
            tab->setCurrentIndex(t);
            EXPECT_EQ(TextosCortados(w), "") << tab->tabText(t).toStdString();
        }
        tab->setCurrentIndex(0);
        captura(w, s("consulta_facturas"));
        // Tabs follow the order of Grilla, so a grid's value is also its tab index.
        tab->setCurrentIndex(int(Grilla::Consulta));
        captura(w, s("consulta_consultas"));

        // Aceptar does nothing once a result is shown.
        hijo<QPushButton>(w, "BtnAceptar")->click();
        EXPECT_EQ(hijo<QTableWidget>(w, "grdRConsulta")->rowCount(), 2);

        struct Caso
        {
            QComboBox *combo;
            int posicion;
            int facturas, usuarios, consultas, servicios;
        };
        // The choices build on one another, each starting from the state the previous one left.
        // For R2, the invoice grid keeps F2 and F3, one of the two user rows remains, and the
        // consultation and service rows, all under R1, are hidden.
        const Caso casos[] = {
            {ips, 2, 1, 2, 0, 0},         // IPS DOS: F2 only
            {facturas, 1, 1, 2, 2, 2},    // F1, the institution back to "Todos"
            {remisiones, 2, 2, 1, 0, 0},  // R2 also narrows the user rows
            {remisiones, 0, 3, 2, 2, 2},  // Todos
            {codigos, 1, 1, 2, 2, 2},     // the hidden code list moves its name with it
        };
        for (const Caso &c : casos) {
            elegir(c.combo, c.posicion);
            EXPECT_EQ(mostradas(w, "grdFactura"), c.facturas) << c.combo->objectName().toStdString() << c.posicion;
            EXPECT_EQ(mostradas(w, "grdUsuario"), c.usuarios) << c.posicion;
            EXPECT_EQ(mostradas(w, "grdRConsulta"), c.consultas) << c.posicion;
            EXPECT_EQ(mostradas(w, "grdServicios"), c.servicios) << c.posicion;
        }
        // The last choice was made in the code combo, yet the name combo must have moved to the
        // same position, IPS UNO.
        EXPECT_EQ(ips->currentIndex(), 1);
        EXPECT_EQ(facturas->currentIndex(), 0);
        EXPECT_EQ(remisiones->currentIndex(), 0);

        // Cancelar clears for a second person; 3003 has no user row.
        hijo<QPushButton>(w, "BtnCancelar")->click();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(hijo<QTableWidget>(w, "grdRConsulta")->rowCount(), 0);
        EXPECT_FALSE(ips->isEnabled());
        buscar(w, "3003");
        ASSERT_EQ(mensajes.llamadas().size(), 1);
        EXPECT_EQ(mensajes.llamadas()[0].texto, kNoEncontrado);
        EXPECT_FALSE(tab->isEnabled());
        // After a failed search the number stays locked, so Cancelar has to be pressed before the
        // next one.
        EXPECT_FALSE(hijo<QLineEdit>(w, "txtNumDoc")->isEnabled());
        hijo<QPushButton>(w, "BtnCancelar")->click();
        buscar(w, "2002");
        EXPECT_EQ(hijo<QTableWidget>(w, "grdNacido")->rowCount(), 2);
        // The first press clears the result of 2002 and the second, with nothing left to clear,
        // closes the window and lets trigger() return.
        hijo<QPushButton>(w, "BtnCancelar")->click();
        hijo<QPushButton>(w, "BtnCancelar")->click();  // query mode: closes
        revisada = true;
    });
    anfitrion.m_accion.trigger();
    EXPECT_TRUE(revisada);
    // Three look-ups: 1001, 3003 (not found) and 2002.
    const QString informacion = s("Cargando Informacion...");
    // Three texts on opening, a pair for each look-up and a last "Listo". The extra press of
    // Aceptar over a shown result must add no pair. The blank in " Listo" is part of the expected
    // text.
    EXPECT_EQ(anfitrion.estados,
              (QStringList{s("Cargando Consulta Detallada..."), s("Cargando Municipios..."), s(" Listo"), informacion,
                           s("Listo"), informacion, s("Listo"), informacion, s("Listo"), s("Listo")}));
    // The help file changes while the window is open and must be back to the general one
    // afterwards.
    EXPECT_EQ(AyudaActual(), s("Ayuda.hlp"));
}

// A TEST_P runs only once its suite is instantiated, so without this line the test above would not
// run on either engine.
NORVANE_EN_AMBOS_MOTORES(FrmConsultaFacturaTest);

} // namespace
