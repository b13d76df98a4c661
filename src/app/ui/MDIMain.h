#pragma once

#include "app/Arranque.h"
#include "app/Perfil.h"
#include "common/Sesion.h"
#include "db/Migraciones.h"
#include "ui/Anfitrion.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;

namespace norvane {


// The main window: the start-up sequence, the menu tree with the operator's
// rights, the status bar, the operator switch and the two ways out.
//
// The windows of the other areas hang on the menu tree: accion(name) gives
// the entry's action to connect, nivelAcceso(name) the level in its tag.
class MDIMain : public QMainWindow, public ui::Anfitrion
{
    Q_OBJECT
public:
    struct Opciones
    {
        QString rutaIni;     // empty: RutaConfiguracion()
        QString rutaBloqueo; // empty: InstanciaUnica::rutaPorDefecto()
        // The schema steps the start applies; unset: the program's own.
        std::optional<QList<Migracion>> migraciones;
    };

    explicit MDIMain(QWidget *parent = nullptr);
    explicit MDIMain(Opciones opciones, QWidget *parent = nullptr);
    ~MDIMain() override;

    // The main window of the run, for the windows that write its status bar
    // or open as its children.
    static MDIMain *instancia();

    // The start-up sequence. False: the program ends (codigoSalida()).
    bool Iniciar();
    bool finalizado() const { return m_finalizado; }
    int codigoSalida() const { return m_codigoSalida; }
    // How the program ends once running (tests record it instead).
    void fijarSalida(std::function<void(int)> salir) { m_salir = std::move(salir); }

    // What the features use of this window.
    QWidget *ventanaPrincipal() override { return this; }
    QAction *accion(const QString &nombre) const override { return m_acciones.value(nombre); }
    int nivelAcceso(const QString &nombre) const override { return m_derechos.nivel(nombre); }
    void estado(const QString &texto) override;
    void mostrarAnimacion(bool visible) override;
    void fijarOcupado(bool ocupado) override;
    bool ocupado() const override { return m_ocupado; }
    ui::VentanasProceso *ventanasProceso() const override { return m_ventanas; }
    Database *db() const override { return m_db.get(); }
    Sesion &sesion() override { return m_sesion; }

    QMenu *menu(const QString &nombre) const { return m_menus.value(nombre); }
    QString textoPanel(int panel) const; // 1 to 5

    QMdiArea *areaMdi() const { return m_mdi; }
    // The busy indicator of the bottom panel, hidden until a run shows it.
    QProgressBar *AviFile() const { return m_avi; }

    // Menu commands of this window.
    void MnuArcSalir_Click();
    void MnuArcOperador_Click();
    void MnuArcClave_Click();
    void mnuAbNRV_Click();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void construirMenus();
    void construirVentana();
    bool conectar();
    bool ingresar();
    void OcultarMenus();
    void AplicarPerfil();
    void mostrarOperador();
    void colocarVentana();
    void cerrarVentanasDeProceso();
    void finalizar(int codigo);
    void avisar(const Mensaje &m);
    void errorInicio(const QString &texto);

    Opciones m_opciones;
    std::unique_ptr<InstanciaUnica> m_instancia;
    std::unique_ptr<Database> m_db;
    Sesion m_sesion;
    Derechos m_derechos;
    QHash<QString, QAction *> m_acciones;
    QHash<QString, QMenu *> m_menus;
    QMdiArea *m_mdi = nullptr;
    QProgressBar *m_avi = nullptr;
    ui::VentanasProceso *m_ventanas = nullptr;
    QLabel *m_paneles[5] = {};
    bool m_finalizado = false;
    bool m_ocupado = false;
    int m_codigoSalida = 0;
    std::function<void(int)> m_salir;
};

} // namespace norvane
