/*
 * Carries out the load commands of the main window and lends their steps to the commands of the
 * load variants. A command checks the busy state and the level, gets a control file or a mass
 * list, fills m_parametros and then blocks in a modal window until the load is over and its
 * rejections have been seen. m_parametros is shared by these commands and outlives each load, so a
 * value must be written before the window copies it.
 */
#include "load/ui/ComandosCargue.h"

#include "ui/Anfitrion.h"
#include "ui/Ayuda.h"
#include "ui/DialogoComun.h"
#include "ui/VentanasProceso.h"
#include "load/ui/FrmInstitucion.h"
#include "load/ui/FrmIpsRips.h"
#include "load/ui/ListaCargue.h"

#include <QAction>

namespace norvane::ui {

namespace {

const QString kMenuGeneral = QStringLiteral("MnuArcRipsGeneral");
const QString kAyudaCargue = QStringLiteral("Ayuda2.hlp");
const QString kAyudaGeneral = QStringLiteral("Ayuda.hlp");

// Keeps a load's help from the start of a step to its end.
struct AyudaDeCargue
{
    // The destructor sets the general help, not the one found at the start. Two of these must not
    // be nested: the end of the inner one would take the load's help from the outer one.
    AyudaDeCargue() { FijarAyuda(kAyudaCargue); }
    ~AyudaDeCargue() { FijarAyuda(kAyudaGeneral); }
};

} // namespace

ComandosCargue::ComandosCargue(Anfitrion &principal)
    : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

bool ComandosCargue::ocupado() const
{
    return m_principal.ocupado();
}

int ComandosCargue::nivel(const QString &menu) const
{
    return m_niveles ? m_niveles(menu) : m_principal.nivelAcceso(menu);
}

// The mass flag goes as a pointer, so that the window reads it live and can clear it on closing.
// The consolidated flag is copied here and must be set before this call. The callbacks capture
// this object, so the window must not outlive it.
EntornoCargue ComandosCargue::entorno()
{
    EntornoCargue e;
    e.db = m_principal.db();
    e.ventanas = m_principal.ventanasProceso();
    e.sesion = &m_principal.sesion();
    e.CargueRipsMasivo = &m_principal.CargueRipsMasivo;
    e.CargueRipsConsolidado = m_principal.CargueRipsConsolidado;
    e.estado = [this](const QString &t) { m_principal.estado(t); };
    e.ocupado = [this](bool b) { fijarOcupado(b); };
    return e;
}

void ComandosCargue::fijarOcupado(bool ocupado)
{
    m_principal.fijarOcupado(ocupado);
}

QString ComandosCargue::SeleccionaArchivoImportar(const QString &aplicacion, const QString &tipoArchivo,
                                                  bool consulta)
{
    // F1 in the file dialog opens the load's page.
    AyudaDeCargue ayuda;
    // The qualifier reaches the free function; the bare name would find this member first.
    return ui::SeleccionaArchivoImportar(*m_principal.ventanasProceso(), aplicacion, tipoArchivo, consulta,
                                         m_principal.sesion().config.directorioDatos(), m_principal.ventanaPrincipal());
}

void ComandosCargue::abrirCargue(const QString &codInstitucion)
{
    ParametrosVentanaCargue p;
    p.TipoCargue = m_parametros.TipoCargue;
    p.TipoRipsCargue = m_parametros.TipoRipsCargue;
    p.ArchivoSeleccionado = m_parametros.ArchivoSeleccionado;
    FrmCargueImportar ventana(entorno(), p, m_principal.ventanaPrincipal());
    // Set before ejecutar, which copies it into the load's context before the engine starts.
    ventana.CodInstitucion = codInstitucion;
    ventana.ejecutar();
}

void ComandosCargue::abrirVariante(const ParametrosVentanaCargue &p, const CrearVentana &crear)
{
    AyudaDeCargue ayuda;
    // The window also has a Qt parent, but the unique_ptr deletes it on return, which takes it off
    // the parent's children. The help guard is declared first and so ends after the window is
    // gone.
    const std::unique_ptr<FrmCargueImportar> ventana = crear(entorno(), p, m_principal.ventanaPrincipal());
    ventana->ejecutar();
}

bool ComandosCargue::cargueMasivoVariante(bool consolidado, const ParametrosVentanaCargue &p,
                                          const CrearVentana &crear)
{
    // Both flags are set before the list window and the load window: entorno() copies the
    // consolidated one while abrirVariante makes the window.
    m_principal.CargueRipsMasivo = true;
    m_principal.CargueRipsConsolidado = consolidado;
    const bool lista = MostrarListaMasiva();
    if (lista) {
        // Written only once there is a list, so a cancelled run leaves the kind and letter of the
        // load before.
        m_parametros.TipoCargue = p.TipoCargue;
        m_parametros.TipoRipsCargue = p.TipoRipsCargue;
        abrirVariante(p, crear);
    } else {
        m_principal.ventanasProceso()->cerrar();
    }
    // Stale flags would send other windows' rejections to .Err reports.
    m_principal.CargueRipsMasivo = false;
    m_principal.CargueRipsConsolidado = false;
    return lista;
}

QString ComandosCargue::elegirControl(const QString &aplicacion)
{
    // The result goes straight into the shared parameters, so a cancelled choice also wipes the
    // file of the previous load.
    m_parametros.ArchivoSeleccionado = SeleccionaArchivoImportar(aplicacion, QStringLiteral("CT"), false);
    if (m_parametros.ArchivoSeleccionado.isEmpty()) {
        m_principal.ventanasProceso()->cerrar();
        FijarAyuda(kAyudaGeneral);
    }
    return m_parametros.ArchivoSeleccionado;
}

void ComandosCargue::cargueRips(bool masivo, int tipoCargue, const QString &letra)
{
    if (ocupado() || nivel(kMenuGeneral) < 5)
        return;
    m_principal.CargueRipsMasivo = masivo;
    // A plain load must not inherit the consolidated flag, which entorno() would hand to its
    // window.
    m_principal.CargueRipsConsolidado = false;
    if (masivo) {
        if (!MostrarListaMasiva()) {
            m_principal.ventanasProceso()->cerrar();
            FijarAyuda(kAyudaGeneral);
            return;
        }
    } else if (elegirControl(QStringLiteral("RIPS ")).isEmpty()) {
        return;
    }
    // Reached only with a file or a list chosen; a cancelled command keeps the previous kind and
    // letter.
    m_parametros.TipoCargue = tipoCargue;
    m_parametros.TipoRipsCargue = letra;
    AyudaDeCargue ayuda;
    abrirCargue();
}

bool ComandosCargue::MostrarListaMasiva()
{
    EntornoListaCargue e;
    e.rutaLista = RutaListaCargue(m_principal.sesion().config.directorioDatos());
    e.nivel = nivel(kMenuGeneral);
    e.logoEntidad = m_principal.sesion().config.LogoEntidad;
    e.estado = [this](const QString &t) { m_principal.estado(t); };
    AyudaDeCargue ayuda;
    // The list window answers through ArchivoSeleccionado, hence the test of that field after exec
    // instead of exec's result.
    FrmIpsRips lista(m_parametros.ArchivoSeleccionado, e, m_principal.ventanaPrincipal());
    lista.exec();
    return !m_parametros.ArchivoSeleccionado.isEmpty();
}

void ComandosCargue::MnuArcIndividual_Click() { cargueRips(false, 1, QStringLiteral("G")); }
void ComandosCargue::MnuArcMasivo_Click() { cargueRips(true, 2, QStringLiteral("G")); }
void ComandosCargue::MnuArcIndividualCont_Click() { cargueRips(false, 3, QStringLiteral("C")); }
void ComandosCargue::MnuArcMasivoCont_Click() { cargueRips(true, 4, QStringLiteral("C")); }
// The emergency loads reuse kinds 1 and 2 of the general ones; only the letter "U" tells them
// apart.
void ComandosCargue::MnuArcIndividualUrg_Click() { cargueRips(false, 1, QStringLiteral("U")); }
void ComandosCargue::MnuArcMasivoUrg_Click() { cargueRips(true, 2, QStringLiteral("U")); }

void ComandosCargue::afiliacion(const QString &menu, const QString &aplicacion, const QString &tipoArchivo,
                                int tipoCargue)
{
    if (ocupado() || nivel(menu) < 5)
        return;
    m_parametros.ArchivoSeleccionado = SeleccionaArchivoImportar(aplicacion, tipoArchivo, false);
    if (m_parametros.ArchivoSeleccionado.isEmpty()) {
        m_principal.ventanasProceso()->cerrar();
        FijarAyuda(kAyudaGeneral);
        return;
    }
    // The letter is left alone here, so the window receives the one of the last RIPS load.
    m_parametros.TipoCargue = tipoCargue;
    AyudaDeCargue ayuda;
    // Kinds 49 and 51 need an institution code, asked for before the load; kinds 10 and 12 open
    // the window with an empty one.
    if (tipoCargue == 49 || tipoCargue == 51) {
        FrmInstitucion institucion(*m_principal.db(), tipoCargue, m_principal.sesion().config.LogoEntidad,
                                   [this](const QString &t) { m_principal.estado(t); }, m_principal.ventanaPrincipal());
        if (institucion.exec() != QDialog::Accepted) {
            // The general help is not set by hand on this way out, because the guard above does
            // it.
            m_principal.ventanasProceso()->cerrar();
            return;
        }
        abrirCargue(institucion.codigoInstitucion());
        return;
    }
    abrirCargue();
}

void ComandosCargue::MnuArcImpCot_Click()
{
    afiliacion(QStringLiteral("MnuArcImpCot"), QStringLiteral("Afiliación EPS Cotizante"), QStringLiteral("CC"), 49);
}

void ComandosCargue::MnuArcImpBen_Click()
{
    afiliacion(QStringLiteral("MnuArcImpBen"), QStringLiteral("Afiliación EPS Beneficiario/Adicional"),
               QStringLiteral("BC"), 51);
}

void ComandosCargue::MnuArcImpActEPS_Click()
{
    afiliacion(QStringLiteral("MnuArcImpActEPS"), QStringLiteral("Actualización EPS"), QStringLiteral("MC"), 10);
}

void ComandosCargue::MnuArcImpNov_Click()
{
    afiliacion(QStringLiteral("MnuArcImpNov"), QStringLiteral("Novedad EPS"), QStringLiteral("NC"), 12);
}

ComandosCargue &ComandosDeCargue(Anfitrion &principal)
{
    // The constructor makes the object a child of the main window. That is how later calls find it
    // here, and the window deletes it.
    auto *c = principal.ventanaPrincipal()->findChild<ComandosCargue *>(QString(), Qt::FindDirectChildrenOnly);
    return c ? *c : *new ComandosCargue(principal);
}

ComandosCargue *RegistrarCargues(Anfitrion &principal)
{
    ComandosCargue *c = &ComandosDeCargue(principal);
    // To add a command, add its menu name and slot here. The function is meant to run once: the
    // object is shared, so a second call would connect each entry again and run its command twice
    // per click.
    const std::pair<const char *, void (ComandosCargue::*)()> comandos[] = {
        {"MnuArcIndividual", &ComandosCargue::MnuArcIndividual_Click},
        {"MnuArcMasivo", &ComandosCargue::MnuArcMasivo_Click},
        {"MnuArcIndividualCont", &ComandosCargue::MnuArcIndividualCont_Click},
        {"MnuArcMasivoCont", &ComandosCargue::MnuArcMasivoCont_Click},
        {"MnuArcIndividualUrg", &ComandosCargue::MnuArcIndividualUrg_Click},
        {"MnuArcMasivoUrg", &ComandosCargue::MnuArcMasivoUrg_Click},
        {"MnuArcImpCot", &ComandosCargue::MnuArcImpCot_Click},
        {"MnuArcImpBen", &ComandosCargue::MnuArcImpBen_Click},
        {"MnuArcImpActEPS", &ComandosCargue::MnuArcImpActEPS_Click},
        {"MnuArcImpNov", &ComandosCargue::MnuArcImpNov_Click},
    };
    for (const auto &[nombre, metodo] : comandos) {
        // An entry the menu lacks is skipped, and the others are still connected.
        if (QAction *a = principal.accion(QString::fromLatin1(nombre)))
            QObject::connect(a, &QAction::triggered, c, metodo);
    }
    return c;
}

} // namespace norvane::ui
